// zodizede-check --rescue: the files of a volume written to a folder on
// another drive from the check's own reads, damaged files with zeros where
// nothing reads and a mapfile that ddrescuelog reads.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "checktool.h"
#include "support.h"

namespace zodizede {
namespace {

using namespace std::chrono_literals;
using testing::CheckTool;
using testing::Fault;
using testing::FaultFs;
using testing::PatternBytes;
using testing::ReadFile;
using testing::RunResult;
using testing::TempDir;
using testing::Tmpfs;

const bool kEnglish = [] {
  unsetenv("LANGUAGE");
  return setenv("LC_ALL", "C.UTF-8", 1) == 0;
}();

QJsonObject Json(const std::string& text) {
  return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

std::string Str(const QJsonValue& value) { return value.toString().toStdString(); }

// What ddrescuelog -t says was rescued, in bytes; -1 when it says nothing
// we can read.
std::int64_t DdrescuelogRescued(const std::string& mapfile) {
  const RunResult result = testing::Run({"ddrescuelog", "-t", mapfile}, 30s);
  std::smatch match;
  static const std::regex rescued(R"(rescued:\s+(\d+) B)");
  if (!result.exited || result.exitCode != 0 || !std::regex_search(result.out, match, rescued)) {
    ADD_FAILURE() << "ddrescuelog -t " << mapfile << ":\n" << result.out << result.err;
    return -1;
  }
  return std::stoll(match[1]);
}

struct Damaged {
  const char* name;
  std::int64_t size;
  std::vector<std::pair<std::int64_t, std::int64_t>> bad;  // reads touching these fail
};

// Several damaged ranges in one file, one at its start, one over its end,
// one file where nothing reads at all.
const Damaged kDamaged[] = {
    {"bad.bin", 400000, {{65536, 69632}, {200000, 212000}}},
    {"sub/edges.bin", 150000, {{0, 100}, {147456, 150000}}},
    {"sub/dead.bin", 20000, {{0, 20000}}},
};

// The pages the faults touch: what can never be had through the page cache.
std::int64_t LostBytes(const Damaged& d) {
  std::int64_t lost = 0;
  for (const auto& [begin, end] : d.bad)
    lost += std::min(d.size, (end + 4095) / 4096 * 4096) - begin / 4096 * 4096;
  return lost;
}

bool Lost(const Damaged& d, std::int64_t at) {
  for (const auto& [begin, end] : d.bad)
    if (at >= begin / 4096 * 4096 && at < (end + 4095) / 4096 * 4096) return true;
  return false;
}

TEST(Rescue, EveryFileFromTheSameReadsDamagedOnesWithZerosAndAMapfile) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_ROOT();
  ZODIZEDE_REQUIRE_PROGRAM("ddrescuelog");
  TempDir source, work;
  testing::MakeTree(source.Path(),
                    {{"a.bin", 150000}, {"sub/b.bin", 70000}, {"sub/empty", 0}, {"sub/deep/c", 5000}});
  std::vector<Fault> faults;
  for (const Damaged& d : kDamaged) {
    testing::WriteFile(source.Path(d.name), static_cast<std::uint64_t>(d.size));
    for (const auto& [begin, end] : d.bad)
      faults.push_back(Fault::Eio(std::string("/") + d.name, static_cast<std::uint64_t>(begin),
                                  static_cast<std::uint64_t>(end)));
  }
  // A name of raw bytes, a read-only file with an old date, a link that
  // must be copied as a link (its target does not exist), a FIFO.
  testing::WriteFile(source.Path("sub/caf\xe9\x01.txt"), "bytes");
  ASSERT_EQ(::chmod(source.Path("sub/deep/c").c_str(), 0444), 0);
  const timespec old[2] = {{0, UTIME_OMIT}, {1000000000, 5}};
  ASSERT_EQ(::utimensat(AT_FDCWD, source.Path("sub/deep/c").c_str(), old, 0), 0);
  ASSERT_EQ(::symlink("../../nowhere", source.Path("sub/link").c_str()), 0);
  ASSERT_EQ(::mkfifo(source.Path("sub/fifo").c_str(), 0644), 0);
  ASSERT_EQ(::utimensat(AT_FDCWD, source.Path("sub/deep").c_str(), old, 0), 0);
  FaultFs fs(source.Path(), faults, {.pageCache = true});
  Tmpfs dest;

  const RunResult result = CheckTool(
      {"--no-log", "--no-history", "--json", "--rescue=" + dest.Path(), fs.MountPoint()}, work.Path());
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 1) << result.err;
  const QJsonObject report = Json(result.out);
  const QJsonObject rescue = report["rescue"].toObject();
  ASSERT_FALSE(rescue.isEmpty()) << result.out;
  EXPECT_EQ(Str(rescue["folder"]), dest.Path());
  EXPECT_EQ(rescue["files_whole"].toInt(), 5);
  EXPECT_EQ(rescue["files_in_part"].toInt(), 2);
  EXPECT_EQ(rescue["files_not_saved"].toInt(), 1);
  EXPECT_EQ(rescue["links"].toInt(), 1);
  ASSERT_EQ(rescue["skipped"].toArray().size(), 1);
  EXPECT_EQ(Str(rescue["skipped"].toArray()[0]), fs.Path("sub/fifo"));

  // Whole files byte for byte, names byte for byte, modes and dates kept.
  for (const char* name : {"a.bin", "sub/b.bin", "sub/empty", "sub/deep/c", "sub/caf\xe9\x01.txt"})
    EXPECT_EQ(ReadFile(dest.Path(name)), ReadFile(source.Path(name))) << name;
  struct stat copy {};
  ASSERT_EQ(::stat(dest.Path("sub/deep/c").c_str(), &copy), 0);
  EXPECT_EQ(copy.st_mode & 07777, 0444u);
  EXPECT_EQ(copy.st_mtim.tv_sec, 1000000000);
  EXPECT_EQ(copy.st_mtim.tv_nsec, 5);
  ASSERT_EQ(::stat(dest.Path("sub/deep").c_str(), &copy), 0);
  EXPECT_EQ(copy.st_mtim.tv_sec, 1000000000) << "a directory's date, set after its files went in";
  char target[64] = {};
  ASSERT_EQ(::readlink(dest.Path("sub/link").c_str(), target, sizeof target - 1), 13);
  EXPECT_STREQ(target, "../../nowhere");
  EXPECT_FALSE(testing::Exists(dest.Path("sub/fifo")));

  // Damaged files: every byte that read, zeros where nothing did, and a
  // mapfile whose rescued size ddrescuelog reads as the report gives it.
  const QJsonArray partial = rescue["partial_files"].toArray();
  ASSERT_EQ(partial.size(), 3) << "the file of which nothing read has its copy and mapfile too";
  std::int64_t saved = 0;
  for (const Damaged& d : kDamaged) {
    SCOPED_TRACE(d.name);
    QJsonObject file;
    for (const QJsonValue& v : partial)
      if (Str(v.toObject()["path"]) == fs.Path(d.name)) file = v.toObject();
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(file["size"].toInteger(), d.size);
    EXPECT_EQ(file["bytes_saved"].toInteger(), d.size - LostBytes(d));
    saved += file["bytes_saved"].toInteger();
    const std::string copyBytes = ReadFile(dest.Path(d.name));
    ASSERT_EQ(static_cast<std::int64_t>(copyBytes.size()), d.size);
    const std::string original = PatternBytes(0, static_cast<std::size_t>(d.size));
    std::int64_t wrong = 0;
    for (std::int64_t at = 0; at < d.size; ++at)
      if (copyBytes[at] != (Lost(d, at) ? '\0' : original[at])) ++wrong;
    EXPECT_EQ(wrong, 0);
    const std::string mapfile = Str(file["mapfile"]);
    EXPECT_EQ(mapfile.rfind(dest.Path(".zodizede-rescue/"), 0), 0u) << mapfile;
    EXPECT_EQ(DdrescuelogRescued(mapfile), file["bytes_saved"].toInteger());
  }
  EXPECT_EQ(rescue["bytes_saved_in_part"].toInteger(), saved);

  // The summary says it the same way, without --json.
  TempDir again;
  const RunResult said =
      CheckTool({"--no-log", "--no-history", "--rescue=" + again.Path(), fs.MountPoint()}, work.Path());
  EXPECT_NE(
      said.err.find("Rescued into " + again.Path() +
                    ": 5 files saved whole, 2 files saved in part (95% of their bytes), 1 file not saved"),
      std::string::npos)
      << said.err;
  EXPECT_NE(said.err.find("1 entry not copied"), std::string::npos) << said.err;

  // A rescue into the same folder again never replaces a damaged file's
  // copy with one that is not whole: the earlier copy may hold bytes (from
  // another drive) that this one lacks. Whole copies are written again.
  const std::string filled(4096, 'X');
  {
    const int fd = ::open(dest.Path("bad.bin").c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, filled.data(), filled.size(), 65536), 4096);
    ::close(fd);
  }
  // With the folder's record the other damaged copies are continued in
  // place; bad.bin's, changed since (its time is not the record's), is left.
  // Without a record (a folder of an earlier version) every one is left.
  for (const bool record : {true, false}) {
    SCOPED_TRACE(record ? "with the folder's record" : "without it");
    if (!record) ASSERT_EQ(::unlink(dest.Path(".zodizede-rescue/state").c_str()), 0);
    ASSERT_EQ(::unlink(dest.Path("a.bin").c_str()), 0);
    const RunResult over = CheckTool(
        {"--no-log", "--no-history", "--json", "--rescue=" + dest.Path(), fs.MountPoint()}, work.Path());
    EXPECT_EQ(over.exitCode, 2) << over.err;
    EXPECT_EQ(ReadFile(dest.Path("bad.bin")).substr(65536, 4096), filled);
    EXPECT_EQ(ReadFile(dest.Path("a.bin")), ReadFile(source.Path("a.bin")));
    std::vector<std::string> left;
    for (const QJsonValue& v : Json(over.out)["rescue"].toObject()["not_written"].toArray()) {
      EXPECT_EQ(Str(v.toObject()["error"]), "File exists");
      left.push_back(Str(v.toObject()["path"]));
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, record ? std::vector<std::string>{fs.Path("bad.bin")}
                           : (std::vector<std::string>{fs.Path("bad.bin"), fs.Path("sub/dead.bin"),
                                                       fs.Path("sub/edges.bin")}));
    EXPECT_FALSE(testing::Exists(dest.Path(".zodizede-rescue/copy.part")));
  }
}

// A dead zone: the map skips over most of it; a rescue then goes over what
// was skipped page by page, so that nothing stays untried and every byte
// around the zone is saved.
TEST(Rescue, WhatTheMapSkippedIsReadPageByPage) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_ROOT();
  ZODIZEDE_REQUIRE_PROGRAM("ddrescuelog");
  TempDir source, work;
  // Under 1 MB saved: ddrescuelog -t gives it in bytes.
  constexpr std::int64_t kSize = 1 << 20, kDeadBegin = 256 << 10, kDeadEnd = 768 << 10;
  testing::WriteFile(source.Path("disc.iso"), kSize);
  FaultFs fs(source.Path(), {Fault::Eio("/disc.iso", kDeadBegin, kDeadEnd)}, {.pageCache = true});
  const auto damaged = [](const RunResult& result) {
    return Json(result.out)["damaged_files"].toArray()[0].toObject();
  };
  const RunResult map =
      CheckTool({"--no-log", "--no-history", "--json", "--map", fs.MountPoint()}, work.Path());
  ASSERT_FALSE(damaged(map)["untried"].toArray().isEmpty()) << "the map skips: nothing to show otherwise";

  Tmpfs dest;
  for (const char* retries : {"--retries=0", "--retries=1"}) {
    SCOPED_TRACE(retries);
    const RunResult result =
        CheckTool({"--no-log", "--no-history", "--json", retries, "--rescue=" + dest.Path(), fs.MountPoint()},
                  work.Path());
    ASSERT_TRUE(result.exited) << result.err;
    const QJsonObject file = damaged(result);
    EXPECT_TRUE(file["untried"].toArray().isEmpty()) << result.out;
    const QJsonArray unreadable = file["unreadable"].toArray();
    ASSERT_EQ(unreadable.size(), 1) << result.out;
    EXPECT_EQ(unreadable[0].toArray()[0].toInteger(), kDeadBegin);
    EXPECT_EQ(unreadable[0].toArray()[1].toInteger(), kDeadEnd);
    const QJsonObject saved = Json(result.out)["rescue"].toObject()["partial_files"].toArray()[0].toObject();
    EXPECT_EQ(saved["bytes_saved"].toInteger(), kSize - (kDeadEnd - kDeadBegin));
    EXPECT_EQ(DdrescuelogRescued(Str(saved["mapfile"])), kSize - (kDeadEnd - kDeadBegin));
    ASSERT_EQ(::unlink(dest.Path("disc.iso").c_str()), 0);  // a copy that is not whole is not replaced
  }
  const RunResult bad = CheckTool({"--retries=x", "--rescue=" + dest.Path(), fs.MountPoint()}, work.Path());
  EXPECT_EQ(bad.exitCode, 64);
}

}  // namespace
}  // namespace zodizede
