// zodizede-check --rescue: the files of a volume written to a folder on
// another drive from the check's own reads, damaged files with zeros where
// nothing reads and a mapfile that ddrescuelog reads; a rescue continued in
// the folder of an earlier one (after a kill, a full folder, from a second
// copy of the medium), and a folder whose record was crafted.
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
#include <thread>
#include <vector>

#include "checktool.h"
#include "support.h"

namespace zodizede {
namespace {

using namespace std::chrono_literals;
using testing::CheckTool;
using testing::Fault;
using testing::FaultFs;
using testing::FaultFsOptions;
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

// What ddrescuelog -t says was rescued and is still bad, in bytes.
std::pair<std::int64_t, std::int64_t> Ddrescuelog(const std::string& mapfile) {
  const RunResult result = testing::Run({"ddrescuelog", "-t", mapfile}, 30s);
  std::smatch rescued, bad;
  static const std::regex kRescued(R"(rescued:\s+(\d+) B)"), kBad(R"(bad-sector:\s+(\d+) B)");
  if (!result.exited || result.exitCode != 0 || !std::regex_search(result.out, rescued, kRescued)) {
    ADD_FAILURE() << "ddrescuelog -t " << mapfile << ":\n" << result.out << result.err;
    return {-1, -1};
  }
  const bool saysBad = std::regex_search(result.out, bad, kBad);
  return {std::stoll(rescued[1]), saysBad ? std::stoll(bad[1]) : -1};
}

std::int64_t DdrescuelogRescued(const std::string& mapfile) { return Ddrescuelog(mapfile).first; }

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
    if (!record) {
      ASSERT_EQ(::unlink(dest.Path(".zodizede-rescue/state").c_str()), 0);
    }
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

// Two files' bytes alike; else where they first differ, not the bytes.
::testing::AssertionResult SameBytes(const std::string& a, const std::string& b) {
  const std::string x = ReadFile(a), y = ReadFile(b);
  if (x == y) return ::testing::AssertionSuccess();
  const auto at = std::mismatch(x.begin(), x.end(), y.begin(), y.end()).first - x.begin();
  return ::testing::AssertionFailure() << a << " (" << x.size() << " bytes) and " << b << " (" << y.size()
                                       << " bytes) differ from byte " << at;
}

// A medium known by its source wherever it is mounted: a second mount of
// the same name is the same medium, of another name a copy of it.
FaultFsOptions Medium(const std::string& name) {
  FaultFsOptions options;
  options.pageCache = true;
  options.fsName = "disc:/" + name;
  return options;
}

// Every read of these files fails: were one read again, it would show.
std::vector<Fault> Unreadable(const std::vector<std::pair<std::string, std::int64_t>>& files) {
  std::vector<Fault> faults;
  for (const auto& [name, size] : files)
    faults.push_back(Fault::Eio("/" + name, 0, static_cast<std::uint64_t>(size)));
  return faults;
}

TEST(RescueResume, KilledHalfwayThenResumedGivesTheSameFilesAndReadsNoWholeFileAgain) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_ROOT();
  ZODIZEDE_REQUIRE_PROGRAM("ddrescuelog");
  TempDir source, work;
  // The root's files are read before the subdirectory's, where the slow
  // file holds the rescue long enough to be killed in it.
  const std::vector<std::pair<std::string, std::int64_t>> root = {
      {"a.bin", 150000}, {"b.bin", 70000}, {"c.txt", 10}, {"bad.bin", 200000}};
  for (const auto& [name, size] : root)
    testing::WriteFile(source.Path(name), static_cast<std::uint64_t>(size));
  testing::MakeTree(source.Path(), {{"z/", 0}});
  testing::WriteFile(source.Path("z/slow.bin"), 2 << 20);
  testing::WriteFile(source.Path("z/after.bin"), 30000);
  const Fault hole = Fault::Eio("/bad.bin", 65536, 69632);

  Tmpfs dest, whole;
  {
    FaultFs fs(source.Path(), {hole, Fault::Slow("/z/slow.bin", 300000)}, Medium("one"));
    testing::Process rescue(
        {ZODIZEDE_CHECK_PROGRAM, "--no-log", "--no-history", "--rescue=" + dest.Path(), fs.MountPoint()},
        [&] {
          testing::RunOptions in;
          in.workingDirectory = work.Path();
          return in;
        }());
    // Killed once the root's files are in the folder's record and the slow one is being copied.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    bool inRecord = false;
    while (!inRecord && std::chrono::steady_clock::now() < deadline && rescue.Running()) {
      const std::string state = testing::Exists(dest.Path(".zodizede-rescue/state"))
                                    ? ReadFile(dest.Path(".zodizede-rescue/state"))
                                    : std::string();
      inRecord = testing::Exists(dest.Path(".zodizede-rescue/copy.part"));
      for (const auto& [name, size] : root)
        inRecord = inRecord && state.find(" " + name + "\n") != std::string::npos;
      if (!inRecord) std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(inRecord) << "the rescue ended or stalled before its slow file: " << rescue.Err();
    ASSERT_TRUE(rescue.Running());
    rescue.Signal(SIGKILL);
    EXPECT_EQ(rescue.Wait(10s).signal, SIGKILL);
  }
  EXPECT_FALSE(testing::Exists(dest.Path("z/slow.bin"))) << "a copy killed halfway is never in the tree";

  // The same medium again, in a drive where the root's files no longer read at all.
  std::vector<Fault> again = Unreadable(root);
  FaultFs fs(source.Path(), again, Medium("one"));
  const RunResult resumed = CheckTool(
      {"--no-log", "--no-history", "--json", "--rescue=" + dest.Path(), fs.MountPoint()}, work.Path());
  ASSERT_TRUE(resumed.exited) << resumed.err;
  EXPECT_EQ(resumed.exitCode, 1) << resumed.err;
  const QJsonObject report = Json(resumed.out);
  const QJsonObject rescue = report["rescue"].toObject();
  EXPECT_EQ(rescue["files_already_whole"].toInt(), 3) << resumed.out;
  EXPECT_EQ(rescue["bytes_already_whole"].toInteger(), 150000 + 70000 + 10);
  EXPECT_EQ(rescue["files_whole"].toInt(), 2) << "the subdirectory's files";
  EXPECT_EQ(report["read_errors"].toInt(), 1) << "only the hole of bad.bin was read, and failed again";
  EXPECT_EQ(report["bytes_read"].toInteger(), (2 << 20) + 30000 + 4096) << "no byte the folder held was read";

  // The same files as a rescue that was never interrupted.
  {
    FaultFs plain(source.Path(), {hole}, Medium("one"));
    const RunResult once =
        CheckTool({"--no-log", "--no-history", "--rescue=" + whole.Path(), plain.MountPoint()}, work.Path());
    EXPECT_EQ(once.exitCode, 1) << once.err;
  }
  for (const char* name : {"a.bin", "b.bin", "c.txt", "bad.bin", "z/slow.bin", "z/after.bin"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(SameBytes(dest.Path(name), whole.Path(name)));
    struct stat resumedCopy {
    }, onceCopy{};
    ASSERT_EQ(::stat(dest.Path(name).c_str(), &resumedCopy), 0);
    ASSERT_EQ(::stat(whole.Path(name).c_str(), &onceCopy), 0);
    EXPECT_EQ(resumedCopy.st_mtim.tv_nsec, onceCopy.st_mtim.tv_nsec);
    EXPECT_EQ(resumedCopy.st_mode, onceCopy.st_mode);
  }
  EXPECT_EQ(Ddrescuelog(dest.Path(".zodizede-rescue/maps/bad.bin.map")),
            Ddrescuelog(whole.Path(".zodizede-rescue/maps/bad.bin.map")));

  // A finished rescue resumed reads no file's bytes at all but its hole.
  const RunResult done = CheckTool(
      {"--no-log", "--no-history", "--json", "--rescue=" + dest.Path(), fs.MountPoint()}, work.Path());
  EXPECT_EQ(Json(done.out)["rescue"].toObject()["files_already_whole"].toInt(), 5) << done.out;
  EXPECT_EQ(Json(done.out)["bytes_read"].toInteger(), 4096);
  const RunResult said =
      CheckTool({"--no-log", "--no-history", "--rescue=" + dest.Path(), fs.MountPoint()}, work.Path());
  EXPECT_NE(said.err.find("5 files were not read again: the rescue folder holds them whole already"),
            std::string::npos)
      << said.err;
}

// Two copies of a disc with scratches in other places: rescued one after
// the other into one folder, every file whole. A copy whose file has other
// bytes, or another size, leaves the folder's file as it was, named.
TEST(RescueResume, SecondCopyFillsTheHolesWhereBothAgree) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_ROOT();
  ZODIZEDE_REQUIRE_PROGRAM("ddrescuelog");
  TempDir first, second, work;
  testing::MakeTree(first.Path(), {{"x.bin", 300000},
                                   {"sub/y.bin", 200000},
                                   {"conflict.bin", 100000},
                                   {"resized.bin", 50000},
                                   {"same.txt", 100}});
  // The second copy: the same files, times and sizes, but for two.
  ASSERT_TRUE(testing::Run({"cp", "-a", first.Path() + "/.", second.Path()}, 30s).exitCode == 0);
  {
    const int fd = ::open(second.Path("conflict.bin").c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "XXXX", 4, 90000), 4);
    ::close(fd);
    testing::WriteFile(second.Path("resized.bin"), 60000);
    struct stat st {};
    ASSERT_EQ(::stat(first.Path("conflict.bin").c_str(), &st), 0);
    const timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, second.Path("conflict.bin").c_str(), times, 0), 0);
  }
  const std::vector<Fault> scratchesOne = {
      Fault::Eio("/x.bin", 0, 8192), Fault::Eio("/sub/y.bin", 100000, 120000),
      Fault::Eio("/conflict.bin", 0, 4096), Fault::Eio("/resized.bin", 0, 4096)};
  const std::vector<Fault> scratchesTwo = {Fault::Eio("/x.bin", 200000, 210000),
                                           Fault::Eio("/sub/y.bin", 0, 4096),
                                           Fault::Eio("/conflict.bin", 8192, 12288)};
  Tmpfs dest;
  {
    FaultFs one(first.Path(), scratchesOne, Medium("one"));
    const RunResult result = CheckTool(
        {"--no-log", "--no-history", "--json", "--rescue=" + dest.Path(), one.MountPoint()}, work.Path());
    EXPECT_EQ(Json(result.out)["rescue"].toObject()["files_in_part"].toInt(), 4) << result.out;
  }
  const std::string conflictBefore = ReadFile(dest.Path("conflict.bin"));
  const std::string resizedBefore = ReadFile(dest.Path("resized.bin"));

  FaultFs two(second.Path(), scratchesTwo, Medium("two"));
  // Another medium: refused before anything is read, unless asked to combine.
  const RunResult refused = CheckTool(
      {"--no-log", "--no-history", "--json", "--rescue=" + dest.Path(), two.MountPoint()}, work.Path());
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_EQ(Json(refused.out)["files_checked"].toInt(), 0);
  EXPECT_NE(refused.err.find("holds the rescue of another medium"), std::string::npos) << refused.err;

  const RunResult combined = CheckTool(
      {"--no-log", "--no-history", "--json", "--combine", "--rescue=" + dest.Path(), two.MountPoint()},
      work.Path());
  ASSERT_TRUE(combined.exited) << combined.err;
  EXPECT_EQ(combined.exitCode, 2) << "files were left out: " << combined.err;
  const QJsonObject rescue = Json(combined.out)["rescue"].toObject();
  EXPECT_TRUE(rescue["combined"].toBool());
  EXPECT_EQ(rescue["files_whole"].toInt(), 2) << combined.out;
  EXPECT_EQ(rescue["files_combined"].toInt(), 2) << "x.bin and sub/y.bin: " << combined.out;
  EXPECT_EQ(rescue["files_already_whole"].toInt(), 1) << "same.txt";
  std::vector<std::pair<std::string, std::string>> left;
  for (const QJsonValue& v : rescue["not_combined"].toArray())
    left.emplace_back(Str(v.toObject()["path"]), Str(v.toObject()["reason"]));
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::pair<std::string, std::string>>{
                      {two.Path("conflict.bin"), "bytes"}, {two.Path("resized.bin"), "size_or_time"}}));

  for (const char* name : {"x.bin", "sub/y.bin", "same.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(SameBytes(dest.Path(name), first.Path(name)));
  }
  for (const char* name : {"x.bin", "sub/y.bin"}) {
    const std::string map = dest.Path(std::string(".zodizede-rescue/maps/") + name + ".map");
    const std::int64_t size = static_cast<std::int64_t>(ReadFile(first.Path(name)).size());
    EXPECT_EQ(Ddrescuelog(map), std::make_pair(size, std::int64_t{0})) << name << ": no bad sector left";
  }
  EXPECT_TRUE(ReadFile(dest.Path("conflict.bin")) == conflictBefore) << "the folder's conflict.bin changed";
  EXPECT_TRUE(ReadFile(dest.Path("resized.bin")) == resizedBefore) << "the folder's resized.bin changed";
  const RunResult said = CheckTool(
      {"--no-log", "--no-history", "--combine", "--rescue=" + dest.Path(), two.MountPoint()}, work.Path());
  EXPECT_NE(said.err.find("2 files were left as the rescue folder had them"), std::string::npos) << said.err;
}

// The folder fills up; once room is made the same rescue goes on where it
// stopped, and what it saved whole before is not read again.
TEST(RescueResume, FullFolderThenRoomMadeGoesOnWhereItStopped) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_ROOT();
  TempDir source, work;
  std::vector<std::pair<std::string, std::int64_t>> files;
  for (int i = 0; i < 6; ++i) files.emplace_back("f" + std::to_string(i) + ".bin", 120000);
  for (const auto& [name, size] : files)
    testing::WriteFile(source.Path(name), static_cast<std::uint64_t>(size));
  Tmpfs small("1m");
  testing::WriteFile(small.Path("filler"), 600000);

  std::int64_t savedBefore = 0;
  {
    FaultFs fs(source.Path(), {}, Medium("full"));
    const RunResult result = CheckTool(
        {"--no-log", "--no-history", "--json", "--rescue=" + small.Path(), fs.MountPoint()}, work.Path());
    EXPECT_EQ(result.exitCode, 2) << result.err;
    const QJsonObject rescue = Json(result.out)["rescue"].toObject();
    EXPECT_TRUE(rescue["full"].toBool()) << result.out;
    savedBefore = rescue["files_whole"].toInt();
    EXPECT_GT(savedBefore, 0);
    EXPECT_LT(savedBefore, 6);
  }
  ASSERT_EQ(::unlink(small.Path("filler").c_str()), 0);
  // What was saved whole no longer reads: the rescue must not need it.
  std::vector<std::pair<std::string, std::int64_t>> saved;
  for (const auto& [name, size] : files) {
    struct stat st {};
    if (::stat(small.Path(name).c_str(), &st) == 0 && st.st_size == size &&
        SameBytes(small.Path(name), source.Path(name)))
      saved.emplace_back(name, size);
  }
  ASSERT_EQ(static_cast<std::int64_t>(saved.size()), savedBefore);
  // The folder's record says which of them are whole, as far as the full
  // folder still let it be written (it is written now and then, not after
  // every file): those are not read again, a copy it does not name is.
  std::vector<std::pair<std::string, std::int64_t>> recorded;
  for (const std::string& line : testing::Lines(ReadFile(small.Path(".zodizede-rescue/state"))))
    for (const auto& file : saved)
      if (line.starts_with("whole ") && line.ends_with(" " + file.first)) recorded.push_back(file);
  ASSERT_FALSE(recorded.empty());
  FaultFs fs(source.Path(), Unreadable(recorded), Medium("full"));
  const RunResult resumed = CheckTool(
      {"--no-log", "--no-history", "--json", "--rescue=" + small.Path(), fs.MountPoint()}, work.Path());
  EXPECT_EQ(resumed.exitCode, 0) << resumed.err;
  const QJsonObject rescue = Json(resumed.out)["rescue"].toObject();
  const auto recordedCount = static_cast<std::int64_t>(recorded.size());
  EXPECT_EQ(rescue["files_already_whole"].toInt(), recordedCount) << resumed.out;
  EXPECT_EQ(rescue["files_whole"].toInt(), 6 - recordedCount);
  for (const auto& [name, size] : files) EXPECT_TRUE(SameBytes(small.Path(name), source.Path(name))) << name;
}

// A large file the folder fills up in the middle of (its blocks written
// several at a time): its copy holds exactly the bytes the report says it
// saved, each as the medium has it.
TEST(RescueResume, FolderFullWithinALargeFileSavesWhatItSays) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_ROOT();
  TempDir source, work;
  testing::WriteFile(source.Path("big.bin"), 3 << 20);
  Tmpfs small("1m");
  FaultFs fs(source.Path(), {}, Medium("big"));
  const RunResult result = CheckTool(
      {"--no-log", "--no-history", "--json", "--rescue=" + small.Path(), fs.MountPoint()}, work.Path());
  EXPECT_EQ(result.exitCode, 2) << result.err;
  const QJsonObject rescue = Json(result.out)["rescue"].toObject();
  EXPECT_TRUE(rescue["full"].toBool()) << result.out;
  const QJsonArray partial = rescue["partial_files"].toArray();
  ASSERT_EQ(partial.size(), 1) << result.out;
  const std::int64_t saved = partial[0].toObject()["bytes_saved"].toInteger();
  EXPECT_GT(saved, 0);
  EXPECT_LT(saved, 3 << 20);
  const std::string copy = ReadFile(small.Path("big.bin"));
  ASSERT_GE(static_cast<std::int64_t>(copy.size()), saved);
  EXPECT_TRUE(copy.substr(0, static_cast<std::size_t>(saved)) ==
              ReadFile(source.Path("big.bin")).substr(0, static_cast<std::size_t>(saved)));
}

// A crafted record: names that lead out of the folder, absurd sizes, long
// lines are left out (those files are read and saved again); nothing
// outside the folder is touched. One that is not a record refuses the folder.
TEST(RescueResume, CraftedRecordIsReadSafely) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_ROOT();
  TempDir source, work, outside;
  testing::MakeTree(source.Path(), {{"a.bin", 70000}, {"sub/b.bin", 5000}});
  Tmpfs dest;
  FaultFs fs(source.Path(), {}, Medium("crafted"));
  const RunResult first =
      CheckTool({"--no-log", "--no-history", "--rescue=" + dest.Path(), fs.MountPoint()}, work.Path());
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const std::string state = dest.Path(".zodizede-rescue/state");
  std::string text = ReadFile(state);
  const std::string medium = text.substr(
      text.find("\nmedium ") + 1, text.find('\n', text.find("\nmedium ") + 1) - text.find("\nmedium "));
  const std::size_t b = text.rfind("\nwhole ", text.find(" sub/b.bin\n"));
  ASSERT_NE(b, std::string::npos) << text;
  // b.bin said to be in part, with its true size and time: its mapfile is looked for.
  const std::string partB = "part" + text.substr(b + 6, text.find(" sub/b.bin\n") + 11 - b - 6);
  testing::WriteFile(outside.Path("victim"), "keep");
  // The other lines replaced by lies about the files and about places outside.
  const std::string relative = "../../../../../../.." + outside.Path("victim");
  testing::WriteFile(state, "zodizede-rescue 1\n" + medium + "whole 4 0 - " + relative + "\npart 4 0 - " +
                                relative + "\nwhole 9223372036854775807 0 - a.bin\nwhole 70000 0 - " +
                                std::string(40000, 'a') + "\n" + partB);
  // Its mapfile's folder a link out of the rescue folder: never followed.
  ASSERT_EQ(::mkdir(dest.Path(".zodizede-rescue/maps").c_str(), 0755), 0);
  ASSERT_EQ(::symlink(outside.Path().c_str(), dest.Path(".zodizede-rescue/maps/sub").c_str()), 0);
  testing::WriteFile(outside.Path("b.bin.map"), "# Mapfile\n0x0 +\n0x0 0x1388 +\n");
  ::unlink(dest.Path("a.bin").c_str());
  const RunResult crafted = CheckTool(
      {"--no-log", "--no-history", "--json", "--rescue=" + dest.Path(), fs.MountPoint()}, work.Path());
  EXPECT_EQ(crafted.exitCode, 0) << crafted.err;
  EXPECT_EQ(Json(crafted.out)["rescue"].toObject()["files_already_whole"].toInt(), 0) << crafted.out;
  EXPECT_EQ(Json(crafted.out)["rescue"].toObject()["files_whole"].toInt(), 2) << crafted.out;
  EXPECT_TRUE(SameBytes(dest.Path("a.bin"), source.Path("a.bin")));
  EXPECT_TRUE(SameBytes(dest.Path("sub/b.bin"), source.Path("sub/b.bin")));
  EXPECT_EQ(ReadFile(outside.Path("victim")), "keep");
  EXPECT_EQ(ReadFile(outside.Path("b.bin.map")), "# Mapfile\n0x0 +\n0x0 0x1388 +\n");

  // Not a record at all, or one that is a link: the folder is refused before reading.
  for (const bool link : {false, true}) {
    SCOPED_TRACE(link ? "a link" : "garbage");
    ::unlink(state.c_str());
    if (link)
      ASSERT_EQ(::symlink(outside.Path("victim").c_str(), state.c_str()), 0);
    else
      testing::WriteFile(state, std::string(1 << 20, '\xff'));
    const RunResult refused = CheckTool(
        {"--no-log", "--no-history", "--json", "--rescue=" + dest.Path(), fs.MountPoint()}, work.Path());
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(Json(refused.out)["files_checked"].toInt(), 0);
    EXPECT_NE(refused.err.find("cannot be read: choose another folder"), std::string::npos) << refused.err;
    EXPECT_EQ(ReadFile(outside.Path("victim")), "keep");
  }
}

}  // namespace
}  // namespace zodizede
