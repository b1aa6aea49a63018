// The history of checks on real volumes: what a check records, which
// volume it is filed under, what the next check of that volume finds
// changed, and that a record that cannot be kept never changes the check.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <xxhash.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <map>
#include <set>

#include "oldrecords.h"
#include "recorded_check.h"

namespace zodizede {
namespace {

using history::ChangeKind;
using testing::Fault;
using testing::FaultFs;
using testing::ImageType;
using testing::LoopImage;
using testing::OldCheck;
using testing::OldRow;
using testing::TempDir;
using testing::WriteVersion1Record;
using testing::WriteVersion2Record;

using testing::ChangeList;
using CheckRun = testing::RecordedCheck;

CheckRun Check(const std::string& root, const std::string& historyPath, int stopAtPercent = -1) {
  return testing::CheckRecorded(root, historyPath, stopAtPercent);
}

std::string KeyOf(const std::string& root) {
  return history::IdentifyVolume(root, GetVolumeInformation(root)).key;
}

// A plain query of the record, as another program would make it.
std::int64_t Query(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::int64_t value = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
  }
  sqlite3_close_v2(db);
  return value;
}

std::string Hex(const void* data, std::size_t size) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < size; ++i) {
    const auto byte = static_cast<const unsigned char*>(data)[i];
    out += digits[byte >> 4];
    out += digits[byte & 15];
  }
  return out;
}

std::string Fingerprint(const std::string& content) {
  XXH128_canonical_t canonical;
  XXH128_canonicalFromHash(&canonical, XXH3_128bits(content.data(), content.size()));
  return Hex(canonical.digest, sizeof canonical.digest);
}

#define REQUIRE_IMAGE(type)                                                           \
  do {                                                                                \
    ZODIZEDE_REQUIRE_LOOP();                                                          \
    ZODIZEDE_REQUIRE_PROGRAM((type) == ImageType::Ext4 ? "mkfs.ext4" : "mksquashfs"); \
  } while (0)

TEST(History, FirstCheckRecordsEveryFileWithItsFingerprint) {
  for (const ImageType type : {ImageType::Ext4, ImageType::Squashfs}) {
    SCOPED_TRACE(type == ImageType::Ext4 ? "ext4" : "squashfs");
    REQUIRE_IMAGE(type);
    TempDir source, data;
    testing::MakeTree(source.Path(), {{"a.bin", 200000}, {"sub/b.bin", 65536}, {"sub/empty", 0}});
    LoopImage image(type, source.Path());
    const std::string file = data.Path("history.sqlite");

    // In a folder that exists, under a usual umask.
    const mode_t umask = ::umask(022);
    const CheckRun run = Check(image.MountPoint(), file);
    ::umask(umask);
    ASSERT_EQ(run.outcome, Outcome::Checked);
    EXPECT_EQ(run.warning, "");
    ASSERT_TRUE(run.recorded);
    EXPECT_EQ(run.recorded->previousId, 0);
    // It names every file of the medium: only its owner reads it.
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_FALSE(run.previous);
    EXPECT_EQ(run.recorded->files, 3);
    EXPECT_EQ(run.recorded->bytesRead, 265536);
    EXPECT_EQ(run.recorded->outcome, Outcome::Checked);
    EXPECT_EQ(run.recorded->volume.fsType, type == ImageType::Ext4 ? "ext4" : "squashfs");
    EXPECT_EQ(run.recorded->volume.label, type == ImageType::Ext4 ? "ZODITEST" : "");
    EXPECT_EQ(run.recorded->volume.key.rfind(type == ImageType::Ext4 ? "uuid:ext4:" : "fs:squashfs:", 0), 0u)
        << run.recorded->volume.key;

    // The file is ours, in WAL mode, and holds each file's fingerprint of
    // the bytes as they are.
    EXPECT_EQ(Query(file, "PRAGMA application_id"), 0x5a6f6469);
    EXPECT_EQ(Query(file, "PRAGMA user_version"), 5);
    EXPECT_EQ(Query(file, "SELECT count(*) FROM checked_files"), 3);
    for (const std::string path : {"a.bin", "sub/b.bin", "sub/empty"}) {
      SCOPED_TRACE(path);
      const std::string content = testing::ReadFile(source.Path(path));
      EXPECT_EQ(Query(file, "SELECT count(*) FROM checked_files WHERE path = '" + path +
                                "' AND status = 0 AND bytes_read = " + std::to_string(content.size()) +
                                " AND hex(fingerprint) = upper('" + Fingerprint(content) + "')"),
                1);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
  }
}

// A record whose differences cannot be read (damaged, or altered by another
// program) lists no checks and says why, rather than checks that found no
// change.
TEST(History, ChecksWhoseChangesCannotBeCountedAreNotListed) {
  TempDir volume, data;
  testing::MakeTree(volume.Path(), {{"a", 10}});
  const std::string file = data.Path("history.sqlite");
  ASSERT_EQ(Check(volume.Path(), file).outcome, Outcome::Checked);
  const std::unique_ptr<history::HistoryStore> store = history::OpenSqliteHistory(file);
  ASSERT_EQ(store->Checks("").size(), 1u) << store->Problem();

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "ALTER TABLE changes RENAME TO elsewhere", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  EXPECT_TRUE(store->Checks("").empty());
  EXPECT_NE(store->Problem(), "");
}

// The first block of an ext4 file, from debugfs, and the file system's block size.
std::uint64_t ImageOffsetOf(const std::string& image, const std::string& path) {
  const auto blocks = testing::Run({"debugfs", "-R", "blocks /" + path, image}, std::chrono::seconds(30));
  const auto stats = testing::Run({"debugfs", "-R", "stats", image}, std::chrono::seconds(30));
  if (!blocks.exited || blocks.exitCode != 0 || !stats.exited)
    throw std::runtime_error("debugfs: " + blocks.err);
  const std::size_t at = stats.out.find("Block size:");
  if (at == std::string::npos) throw std::runtime_error("debugfs stats without a block size");
  const std::uint64_t blockSize = std::stoull(stats.out.substr(at + 11));
  return std::stoull(blocks.out) * blockSize;
}

TEST(History, ByteChangedOnTheMediumIsThatFilesSilentChange) {
  REQUIRE_IMAGE(ImageType::Ext4);
  ZODIZEDE_REQUIRE_PROGRAM("debugfs");
  TempDir source, data;
  testing::MakeTree(source.Path(), {{"a.bin", 100000}, {"sub/b.bin", 100000}, {"sub/c.bin", 5000}});
  LoopImage image(ImageType::Ext4, source.Path());
  const std::string file = data.Path("history.sqlite");
  const CheckRun first = Check(image.MountPoint(), file);
  ASSERT_TRUE(first.recorded) << first.warning;

  // One byte inside b.bin's data, written to the image behind the file
  // system's back: size, time and every other file stay as they were.
  image.Unmount();
  const std::uint64_t offset = ImageOffsetOf(image.ImageFile(), "sub/b.bin") + 1234;
  {
    std::fstream img(image.ImageFile(), std::ios::in | std::ios::out | std::ios::binary);
    img.seekg(static_cast<std::streamoff>(offset));
    const char was = static_cast<char>(img.get());
    img.seekp(static_cast<std::streamoff>(offset));
    img.put(static_cast<char>(was ^ 0x5a));
    ASSERT_TRUE(img.good());
  }
  image.Mount();

  const CheckRun second = Check(image.MountPoint(), file);
  ASSERT_EQ(second.outcome, Outcome::Checked);
  ASSERT_TRUE(second.recorded) << second.warning;
  EXPECT_EQ(second.recorded->previousId, first.recorded->id);
  ASSERT_TRUE(second.previous);
  EXPECT_EQ(second.previous->files, 3);
  EXPECT_EQ(second.changes, (ChangeList{{ChangeKind::Silent, {"sub/b.bin"}}}));
  EXPECT_EQ(second.recorded->changes.Total(), 1);
  EXPECT_EQ(second.recorded->changes.Worse(), 1);

  // The record holds b.bin as each check found it; a third check, finding
  // everything as the second left it, writes no file's row.
  EXPECT_EQ(Query(file, "SELECT count(DISTINCT fingerprint) FROM checked_files WHERE path = 'sub/b.bin'"), 2);
  const std::int64_t rows =
      Query(file, "SELECT (SELECT count(*) FROM files) + (SELECT count(*) FROM earlier_files)");
  EXPECT_EQ(rows, 4);
  const CheckRun third = Check(image.MountPoint(), file);
  ASSERT_TRUE(third.recorded) << third.warning;
  EXPECT_EQ(third.changes, ChangeList{});
  EXPECT_EQ(Query(file, "SELECT (SELECT count(*) FROM files) + (SELECT count(*) FROM earlier_files)"), rows);
  EXPECT_EQ(
      Query(file,
            "SELECT count(*) FROM checked_files WHERE check_id = " + std::to_string(third.recorded->id) +
                " AND fingerprint = (SELECT fingerprint FROM checked_files WHERE path = 'sub/b.bin'"
                " AND check_id = " +
                std::to_string(second.recorded->id) + ")"),
      1);
}

TEST(History, WrittenFilesAreModifiedAddedAndMissingNotSilent) {
  REQUIRE_IMAGE(ImageType::Ext4);
  TempDir source, data;
  testing::MakeTree(source.Path(),
                    {{"a.bin", 100000}, {"same-size.bin", 7000}, {"gone.bin", 10}, {"kept", 3}});
  LoopImage image(ImageType::Ext4, source.Path());
  const std::string file = data.Path("history.sqlite");
  ASSERT_TRUE(Check(image.MountPoint(), file).recorded);
  // Another medium in the same record has new.bin already: on this one it
  // is still added.
  TempDir other;
  testing::MakeTree(other.Path(), {{"new.bin", 5}});
  ASSERT_TRUE(Check(other.Path(), file).recorded);

  image.Unmount();
  image.Mount(true);
  testing::WriteFile(image.Path("a.bin"), std::string(100, 'x'));           // new size and time
  testing::WriteFile(image.Path("same-size.bin"), std::string(7000, 'y'));  // new content and time
  struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, image.Path("same-size.bin").c_str(), times, 0), 0);
  ASSERT_EQ(::unlink(image.Path("gone.bin").c_str()), 0);
  testing::WriteFile(image.Path("new.bin"), 10);
  image.Unmount();
  image.Mount();

  const CheckRun second = Check(image.MountPoint(), file);
  ASSERT_TRUE(second.recorded) << second.warning;
  EXPECT_EQ(second.changes, (ChangeList{{ChangeKind::Modified, {"a.bin", "same-size.bin"}},
                                        {ChangeKind::Missing, {"gone.bin"}},
                                        {ChangeKind::Added, {"new.bin"}}}));
  EXPECT_EQ(second.recorded->changes.Worse(), 0);
}

TEST(History, UnreadableThenReadableAgainAndAStopComparedOnlyAsFarAsRead) {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source, data;
  testing::MakeTree(source.Path(), {{"big", 4 * 65536}, {"sub/b.bin", 3 * 65536}, {"sub/c", 100}});
  const std::string file = data.Path("history.sqlite");
  // A source that names a place: the same volume wherever it is mounted.
  testing::FaultFsOptions options;
  options.fsName = "testhost:" + source.Path();
  const auto check = [&](const std::vector<Fault>& faults, int stopAtPercent = -1) {
    FaultFs fs(source.Path(), faults, options);
    return Check(fs.MountPoint(), file, stopAtPercent);
  };

  const CheckRun clean = check({});
  ASSERT_TRUE(clean.recorded) << clean.warning;
  EXPECT_EQ(clean.recorded->volume.key, "source:fuse.zodizede-faultfs:testhost:" + source.Path());

  const CheckRun failing = check({Fault::Eio("/sub/b.bin", 2 * 65536 + 10, 2 * 65536 + 11)});
  ASSERT_EQ(failing.outcome, Outcome::ReadErrors);
  ASSERT_TRUE(failing.recorded) << failing.warning;
  EXPECT_EQ(failing.recorded->outcome, Outcome::ReadErrors);
  EXPECT_EQ(failing.changes, (ChangeList{{ChangeKind::NewlyUnreadable, {"sub/b.bin"}}}));

  // Stopped within the first file: recorded as stopped; what it never
  // reached is neither missing nor readable again.
  const CheckRun stopped = check({}, 25);
  ASSERT_EQ(stopped.outcome, Outcome::Stopped);
  ASSERT_TRUE(stopped.recorded) << stopped.warning;
  EXPECT_EQ(stopped.recorded->outcome, Outcome::Stopped);
  EXPECT_FALSE(stopped.recorded->walkedAll);
  EXPECT_EQ(stopped.changes, ChangeList{});

  // The file the stop cut short keeps the row of the check that last read
  // it whole, fingerprint and all: bytes changed behind the checks' back
  // (same size, same time) are still found.
  {
    struct stat was {};
    ASSERT_EQ(::stat(source.Path("big").c_str(), &was), 0);
    std::fstream big(source.Path("big"), std::ios::in | std::ios::out | std::ios::binary);
    big.seekg(3 * 65536 + 5);
    const char byte = static_cast<char>(big.get());
    big.seekp(3 * 65536 + 5);
    big.put(static_cast<char>(byte ^ 0x5a));
    big.close();
    const timespec times[2] = {was.st_atim, was.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, source.Path("big").c_str(), times, 0), 0);
  }

  // After a stopped check nothing counts as added; b.bin, which it never
  // reached, is compared with the check that last read it, which saw it
  // fail: it reads past its bad place now.
  const CheckRun after = check({});
  ASSERT_TRUE(after.recorded);
  EXPECT_EQ(after.recorded->previousId, stopped.recorded->id);
  EXPECT_EQ(after.changes,
            (ChangeList{{ChangeKind::ReadableAgain, {"sub/b.bin"}}, {ChangeKind::Silent, {"big"}}}));
  const CheckRun failingAgain = check({Fault::Eio("/sub/b.bin", 70000, 70001)});
  EXPECT_EQ(failingAgain.changes, (ChangeList{{ChangeKind::NewlyUnreadable, {"sub/b.bin"}}}));
  const CheckRun readable = check({});
  EXPECT_EQ(readable.changes, (ChangeList{{ChangeKind::ReadableAgain, {"sub/b.bin"}}}));
}

// Large files are fingerprinted on a thread of their own from the walk's
// buffers: each fingerprint is that of the file's bytes, whether the file
// ends read, fails (a damage map reading on into the same buffers) or is
// stopped, and the files after it, taken on the walk's thread, are not
// disturbed.
TEST(History, LargeFilesFingerprintedBesideTheWalk) {
  ZODIZEDE_REQUIRE_FUSE();
  constexpr std::uint64_t kMiB = 1 << 20;
  TempDir source, data;
  testing::MakeTree(source.Path(), {{"a", 100000},
                                    {"big", 4 * kMiB},
                                    {"huge", 9 * kMiB + 4321},
                                    {"sub/after", 70000},
                                    {"sub/large", 5 * kMiB - 1},
                                    {"sub/zz", 4 * kMiB + 1}});
  const std::set<std::string> all{"a", "big", "huge", "sub/after", "sub/large", "sub/zz"};
  testing::FaultFsOptions options;
  options.fsName = "testhost:" + source.Path();
  const std::string file = data.Path("history.sqlite");
  const auto check = [&](const std::vector<Fault>& faults, bool map, int stopAtPercent = -1) {
    FaultFs fs(source.Path(), faults, options);
    TempDir work;
    testing::RecordingDisplay display;
    const std::unique_ptr<history::HistoryStore> store = history::OpenHistory(file);
    CheckOptions checkOptions;
    checkOptions.logPath = work.Path("ravide.log");
    checkOptions.history = store.get();
    checkOptions.historyPath = file;
    checkOptions.mapDamage = map;
    zodizede::CheckRun job(CheckTarget::Directory(fs.MountPoint(), "TEST"), std::move(checkOptions), display);
    display.onStep = [&](const testing::DisplayStep& step) {
      if (step.kind == testing::DisplayStep::Progress && step.state.CurrentFile == "huge" &&
          step.state.FilePercent == stopAtPercent)
        job.Stop();
    };
    job.Execute();
    EXPECT_EQ(job.Report().history.warning, "");
    EXPECT_TRUE(job.Report().history.recorded);
    return job.Report().history.recorded ? job.Report().history.recorded->id : 0;
  };
  const auto fingerprinted = [&](std::int64_t id, const std::set<std::string>& paths) {
    for (const std::string& path : paths) {
      SCOPED_TRACE(path);
      const std::string content = testing::ReadFile(source.Path(path));
      EXPECT_EQ(Query(file, "SELECT count(*) FROM checked_files WHERE check_id = " + std::to_string(id) +
                                " AND path = '" + path + "' AND status = 0 AND hex(fingerprint) = upper('" +
                                Fingerprint(content) + "')"),
                1);
    }
  };

  fingerprinted(check({}, false), all);

  const std::uint64_t bad = 6 * kMiB + 10;
  std::set<std::string> others = all;
  others.erase("huge");
  for (const bool map : {false, true}) {
    SCOPED_TRACE(map ? "mapped" : "not mapped");
    const std::int64_t id = check({Fault::Eio("/huge", bad, bad + 1)}, map);
    EXPECT_EQ(Query(file, "SELECT first_bad_offset / 4096 FROM checked_files WHERE check_id = " +
                              std::to_string(id) + " AND path = 'huge' AND fingerprint IS NULL"),
              static_cast<std::int64_t>(bad / 4096));
    fingerprinted(id, others);
  }

  // Stopped halfway through the large file: what was read before it stands.
  const std::int64_t stopped = check({}, false, 50);
  EXPECT_EQ(Query(file, "SELECT count(*) FROM checked_files WHERE check_id = " + std::to_string(stopped) +
                            " AND path = 'huge' AND fingerprint IS NULL"),
            1);
  fingerprinted(check({}, false), all);
}

// A damaged directory that names a file twice: the walk checks it twice,
// the record keeps one row for it, whether its path is new to the record
// or known, and the check is recorded all the same.
TEST(History, FileListedTwiceIsRecordedOnce) {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source, data;
  testing::MakeTree(source.Path(), {{"a", 100}, {"sub/b.bin", 3 * 65536}, {"sub/c", 100}, {"sub/d", 10}});
  const std::string file = data.Path("history.sqlite");
  testing::FaultFsOptions options;
  options.fsName = "testhost:" + source.Path();
  const auto check = [&](const std::vector<Fault>& faults) {
    FaultFs fs(source.Path(), faults, options);
    return Check(fs.MountPoint(), file);
  };
  const std::vector<Fault> twice = {Fault::ListedTwice("/sub/b.bin"), Fault::ListedTwice("/sub/d")};

  const CheckRun first = check(twice);  // paths new to the record
  ASSERT_EQ(first.outcome, Outcome::Checked);
  ASSERT_TRUE(first.recorded) << first.warning;
  EXPECT_EQ(first.recorded->files, 6);  // as the walk counted them
  EXPECT_EQ(Query(file, "SELECT count(*) FROM paths"), 4);
  EXPECT_EQ(Query(file, "SELECT count(*) FROM checked_files WHERE check_id = " +
                            std::to_string(first.recorded->id)),
            4);

  const CheckRun clean = check({});
  ASSERT_TRUE(clean.recorded) << clean.warning;
  EXPECT_EQ(clean.changes, ChangeList{});

  // Known paths listed twice, one of them changed since, and a file gone:
  // the files listed twice make up for the missing one in number only.
  testing::WriteFile(source.Path("sub/d"), std::string(20, 'x'));
  ASSERT_EQ(::unlink(source.Path("sub/c").c_str()), 0);
  const CheckRun again = check(twice);
  ASSERT_TRUE(again.recorded) << again.warning;
  EXPECT_EQ(again.changes, (ChangeList{{ChangeKind::Modified, {"sub/d"}}, {ChangeKind::Missing, {"sub/c"}}}));
  EXPECT_EQ(Query(file, "SELECT count(*) FROM checked_files WHERE check_id = " +
                            std::to_string(again.recorded->id)),
            3);
}

// What the block timing and the checksum lists find goes into each file's row: a slow
// block makes a file weak, a checksum list's verdict its mismatch; the next
// check compares both.
TEST(History, NewlyWeakAndNewlyMismatchedOnAFaultVolume) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_PROGRAM("sha256sum");
  TempDir source, data;
  constexpr std::uint64_t kBlock = 65536;
  testing::MakeTree(source.Path(), {{"photo.jpg", 4 * kBlock}, {"listed.txt", 3000}, {"unlisted.txt", 100}});
  const testing::RunResult sums = testing::Run(
      {"sh", "-c", "cd \"$1\" && sha256sum photo.jpg listed.txt > SHA256SUMS", "sh", source.Path()},
      std::chrono::seconds(30));
  ASSERT_EQ(sums.exitCode, 0) << sums.err;
  const std::string file = data.Path("history.sqlite");
  testing::FaultFsOptions options;
  options.fsName = "testhost:" + source.Path();

  const CheckRun clean = [&] {
    FaultFs fs(source.Path(), {}, options);
    return Check(fs.MountPoint(), file);
  }();
  ASSERT_EQ(clean.outcome, Outcome::Checked);
  ASSERT_TRUE(clean.recorded) << clean.warning;
  const std::string first =
      " FROM checked_files WHERE check_id = " + std::to_string(clean.recorded->id) + " AND path = ";
  EXPECT_EQ(Query(file, "SELECT weak" + first + "'photo.jpg'"), 0);
  EXPECT_EQ(Query(file, "SELECT checksum_mismatch" + first + "'listed.txt'"), 0);
  EXPECT_EQ(Query(file, "SELECT checksum_mismatch IS NULL" + first + "'unlisted.txt'"), 1);

  // listed.txt: other bytes under the same size and time, as a failing
  // medium would give them; photo.jpg: one block the drive had to retry.
  struct stat st {};
  ASSERT_EQ(::stat((source.Path() + "/listed.txt").c_str(), &st), 0);
  testing::WriteFile(source.Path() + "/listed.txt", std::string(3000, 'x'));
  const timespec times[2] = {st.st_atim, st.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, (source.Path() + "/listed.txt").c_str(), times, 0), 0);
  const CheckRun worse = [&] {
    FaultFs fs(source.Path(), {Fault::Slow("/photo.jpg", 2 * kBlock, 2 * kBlock + 1, 700000)}, options);
    return Check(fs.MountPoint(), file);
  }();
  ASSERT_TRUE(worse.recorded) << worse.warning;
  EXPECT_EQ(worse.recorded->weakFiles, 1);
  EXPECT_EQ(worse.recorded->checksumMismatches, 1);
  EXPECT_EQ(worse.changes, (ChangeList{{ChangeKind::NewlyWeak, {"photo.jpg"}},
                                       {ChangeKind::Silent, {"listed.txt"}},
                                       {ChangeKind::NewlyMismatched, {"listed.txt"}}}));
  EXPECT_EQ(worse.recorded->changes.Worse(), 3);

  // Weak again and still differing: nothing new.
  const CheckRun same = [&] {
    FaultFs fs(source.Path(), {Fault::Slow("/photo.jpg", 2 * kBlock, 2 * kBlock + 1, 700000)}, options);
    return Check(fs.MountPoint(), file);
  }();
  ASSERT_TRUE(same.recorded) << same.warning;
  EXPECT_EQ(same.changes, ChangeList{});

  // A list that now names the untouched unlisted.txt with another sum: its
  // row, as the check before left it, takes the verdict; not listed before,
  // it is no newly mismatched file.
  testing::WriteFile(source.Path() + "/SHA256SUMS", testing::ReadFile(source.Path("SHA256SUMS")) +
                                                        std::string(64, '0') + "  unlisted.txt\n");
  const CheckRun listed = [&] {
    FaultFs fs(source.Path(), {Fault::Slow("/photo.jpg", 2 * kBlock, 2 * kBlock + 1, 700000)}, options);
    return Check(fs.MountPoint(), file);
  }();
  ASSERT_TRUE(listed.recorded) << listed.warning;
  EXPECT_EQ(listed.changes, (ChangeList{{ChangeKind::Modified, {"SHA256SUMS"}}}));
  const std::string last =
      " FROM checked_files WHERE check_id = " + std::to_string(listed.recorded->id) + " AND path = ";
  EXPECT_EQ(Query(file, "SELECT checksum_mismatch" + last + "'unlisted.txt'"), 1);
  EXPECT_EQ(Query(file, "SELECT checksum_mismatch" + last + "'listed.txt'"), 1);
  EXPECT_EQ(Query(file, "SELECT weak" + last + "'photo.jpg'"), 1);
  EXPECT_EQ(Query(file, "SELECT count(*) FROM checked_files WHERE check_id = " +
                            std::to_string(listed.recorded->id)),
            4);
}

// The row an older version kept for a file of fs read as `content`.
OldRow RowOf(const FaultFs& fs, const std::string& path, const std::string& content) {
  struct stat st {};
  EXPECT_EQ(::stat(fs.Path(path).c_str(), &st), 0) << path;
  return OldRow{path, st.st_size, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
                Fingerprint(content)};
}

// A record kept by the version before is carried over by the next check,
// which is compared with that record's last check as with any other; and
// forgetting a medium works on such a record as well.
TEST(History, RecordOfTheVersionBeforeIsCarriedOver) {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source, data;
  testing::MakeTree(source.Path(), {{"same.bin", 70000}, {"sub/changed.bin", 3000}, {"sub/new.bin", 10}});
  testing::FaultFsOptions options;
  options.fsName = "testhost:" + source.Path();
  FaultFs fs(source.Path(), {}, options);
  const std::string key = KeyOf(fs.MountPoint());
  // The old check read changed.bin with other bytes under its size and
  // time, and a file that is gone now; new.bin came after it.
  const std::vector<OldRow> rows = {RowOf(fs, "same.bin", testing::ReadFile(source.Path("same.bin"))),
                                    RowOf(fs, "sub/changed.bin", std::string(3000, 'y')),
                                    {"gone.bin", 5, 1600000000000000000, Fingerprint("gone!")}};

  const std::string file = data.Path("history.sqlite");
  WriteVersion1Record(file, key, fs.MountPoint(), rows);
  auto store = history::OpenSqliteHistory(file);
  ASSERT_EQ(store->Checks(key).size(), 1u) << store->Problem();  // read as it is

  const CheckRun run = Check(fs.MountPoint(), file);
  ASSERT_TRUE(run.recorded) << run.warning;
  EXPECT_EQ(run.recorded->previousId, 7);
  EXPECT_EQ(run.changes, (ChangeList{{ChangeKind::Silent, {"sub/changed.bin"}},
                                     {ChangeKind::Missing, {"gone.bin"}},
                                     {ChangeKind::Added, {"sub/new.bin"}}}));
  EXPECT_EQ(Query(file, "PRAGMA user_version"), 5);
  EXPECT_EQ(
      Query(file,
            "SELECT count(*) FROM checked_files WHERE check_id = 7 AND status = 0 AND bytes_read = size"),
      3);
  EXPECT_EQ(
      Query(file, "SELECT count(*) FROM checked_files WHERE check_id = " + std::to_string(run.recorded->id)),
      3);
  std::vector<history::Change> old;
  ASSERT_TRUE(store->ForEachChange(7, [&](const history::Change& c) { old.push_back(c); }));
  ASSERT_EQ(old.size(), 1u);
  EXPECT_EQ(old[0].path, "same.bin");
  EXPECT_EQ(old[0].kind, ChangeKind::Modified);

  // Forgotten straight from the old version's record: no trace of it left.
  const std::string other = data.Path("other.sqlite");
  WriteVersion1Record(other, key, fs.MountPoint(), rows);
  auto otherStore = history::OpenSqliteHistory(other);
  ASSERT_TRUE(otherStore->Forget(key)) << otherStore->Problem();
  EXPECT_TRUE(otherStore->Checks(key).empty());
  EXPECT_EQ(otherStore->Problem(), "");
  for (const char* table : {"volumes", "checks", "paths", "files", "changes"})
    EXPECT_EQ(Query(other, std::string("SELECT count(*) FROM ") + table), 0) << table;
}

// Version 2 stored every check's rows. Carried over, each file keeps the
// row of the last check that met it, unless a later check that walked the
// whole medium did not find it; the checks before keep theirs for reading.
TEST(History, RecordOfVersion2KeepsEachFilesLastRow) {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source, data;
  testing::MakeTree(source.Path(), {{"a.bin", 70000}, {"sub/b.bin", 3000}});
  testing::FaultFsOptions options;
  options.fsName = "testhost:" + source.Path();
  FaultFs fs(source.Path(), {}, options);
  const std::string key = KeyOf(fs.MountPoint());
  const OldRow a = RowOf(fs, "a.bin", testing::ReadFile(source.Path("a.bin")));
  const OldRow b = RowOf(fs, "sub/b.bin", testing::ReadFile(source.Path("sub/b.bin")));
  const OldRow otherB = RowOf(fs, "sub/b.bin", std::string(3000, 'y'));
  const OldRow c{"c.bin", 5, 1600000000000000000, Fingerprint("gone!")};
  // The second check read b.bin with other bytes and no longer found c.bin;
  // the third stopped after a.bin.
  const std::string file = data.Path("history.sqlite");
  WriteVersion2Record(file, key, fs.MountPoint(),
                      {{1, true, {a, b, c}}, {2, true, {a, otherB}}, {3, false, {a}}});

  const CheckRun run = Check(fs.MountPoint(), file);
  ASSERT_TRUE(run.recorded) << run.warning;
  EXPECT_EQ(Query(file, "PRAGMA user_version"), 5);
  EXPECT_EQ(run.recorded->previousId, 3);
  EXPECT_EQ(run.changes, (ChangeList{{ChangeKind::Silent, {"sub/b.bin"}}}));
  const auto filesOf = [&](std::int64_t check, const std::string& where = "1") {
    return Query(file, "SELECT count(*) FROM checked_files WHERE check_id = " + std::to_string(check) +
                           " AND " + where);
  };
  EXPECT_EQ(filesOf(1), 3);
  EXPECT_EQ(filesOf(1, "path = 'sub/b.bin' AND fingerprint = x'" + b.fingerprint + "'"), 1);
  EXPECT_EQ(filesOf(2), 2);
  EXPECT_EQ(filesOf(2, "path = 'sub/b.bin' AND fingerprint = x'" + otherB.fingerprint + "'"), 1);
  EXPECT_EQ(filesOf(3), 2);  // b.bin as the check before found it
  EXPECT_EQ(filesOf(run.recorded->id), 2);
  EXPECT_EQ(filesOf(run.recorded->id, "path = 'sub/b.bin' AND fingerprint = x'" + b.fingerprint + "'"), 1);
}

// The person's id for a medium: one line of at most 256 bytes, any bytes
// otherwise, as a catalogue or a barcode scanner gives it.
TEST(History, CatalogueIdIsOneLineOfBoundedLength) {
  using history::CatalogueIdFault;
  const struct {
    std::string id;
    CatalogueIdFault fault;
  } cases[] = {
      {"LP-0042", CatalogueIdFault::None},
      {"Schrank 3 / Fach \xc3\x9f \xe2\x80\x94 \"A\",;=+-@", CatalogueIdFault::None},
      {"\xff\xfe not UTF-8", CatalogueIdFault::None},
      {std::string(256, '9'), CatalogueIdFault::None},
      {"", CatalogueIdFault::Empty},
      {std::string(257, '9'), CatalogueIdFault::TooLong},
      {"0042\n", CatalogueIdFault::ControlCharacter},
      {"0042\r", CatalogueIdFault::ControlCharacter},
      {"a\tb", CatalogueIdFault::ControlCharacter},
      {std::string("a\0b", 3), CatalogueIdFault::ControlCharacter},
      {"\x1b[31mred", CatalogueIdFault::ControlCharacter},
      {"a\x7f", CatalogueIdFault::ControlCharacter},
      {"a\xc2\x85"
       "b",
       CatalogueIdFault::ControlCharacter},  // NEL, a line end to some
      {"a\xc2\xa0"
       "b",
       CatalogueIdFault::None},  // no-break space
  };
  for (const auto& c : cases)
    EXPECT_EQ(history::CheckCatalogueId(c.id), c.fault) << ::testing::PrintToString(c.id);
}

// Path numbers are shared by every medium. One forgotten while a check of
// another medium runs takes the paths only it had, numbers this check had
// already looked up; a third check may have given those numbers to other
// paths meanwhile. The check's files must still be filed under their names.
TEST(History, PathsForgottenWhileACheckRunsKeepTheirNames) {
  TempDir data;
  const std::string file = data.Path("history.sqlite");
  auto store = history::OpenSqliteHistory(file);
  const auto record = [&](const std::string& key, const std::vector<std::string>& paths) {
    auto writer = store->BeginCheck({key, "", "vfat", "", 0});
    for (const std::string& path : paths) {
      history::FileRecord row;
      row.path = path;
      row.size = 1;
      writer->Add(row);
    }
    return writer;
  };
  const auto commit = [&](history::CheckWriter& writer, const std::string& key) {
    history::CheckSummary check;
    check.volume = {key, "", "vfat", "", 0};
    EXPECT_TRUE(writer.Commit(check)) << writer.Problem();
    return check.id;
  };
  commit(*record("uuid:old", {"DCIM/1.JPG", "DCIM/2.JPG"}), "uuid:old");

  // Finds both paths known, under the old medium's numbers: the rows after
  // them fill every batch the writer can hold, so that it has looked up the
  // first ones before Add returns.
  std::vector<std::string> paths = {"DCIM/1.JPG", "DCIM/2.JPG", "DCIM/3.JPG"};
  for (int i = 0; i < 17 * 1024; ++i) paths.push_back("more/" + std::to_string(i));
  auto running = record("uuid:new", paths);
  ASSERT_TRUE(store->Forget("uuid:old")) << store->Problem();
  const std::int64_t other = commit(*record("uuid:other", {"a", "b"}), "uuid:other");  // the freed numbers
  const std::int64_t check = commit(*running, "uuid:new");

  const auto pathsOf = [&](std::int64_t id) {
    std::set<std::string> names;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, ("SELECT path FROM checked_files WHERE check_id = " + std::to_string(id)).c_str(),
                       -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
      names.insert(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    return names;
  };
  EXPECT_EQ(pathsOf(check), (std::set<std::string>(paths.begin(), paths.end())));
  EXPECT_EQ(pathsOf(other), (std::set<std::string>{"a", "b"}));
  EXPECT_EQ(Query(file, "SELECT count(*) FROM paths"), static_cast<std::int64_t>(paths.size()) + 2);

  // A medium forgotten while it is checked again: the files found as they
  // were went with its record, so this check is not recorded either.
  commit(*record("uuid:twice", {"x", "y"}), "uuid:twice");
  auto again = record("uuid:twice", {"x", "y"});
  ASSERT_TRUE(store->Forget("uuid:twice")) << store->Problem();
  history::CheckSummary forgotten;
  forgotten.volume = {"uuid:twice", "", "vfat", "", 0};
  EXPECT_FALSE(again->Commit(forgotten));
  EXPECT_EQ(again->Problem(), "its medium was forgotten during the check");
  EXPECT_TRUE(store->Checks("uuid:twice").empty());
}

TEST(History, SameLabelToldApartSameImageElsewhereRecognised) {
  for (const ImageType type : {ImageType::Ext4, ImageType::Squashfs}) {
    SCOPED_TRACE(type == ImageType::Ext4 ? "ext4" : "squashfs");
    REQUIRE_IMAGE(type);
    TempDir one, two, elsewhere, data;
    // Two media with the same label and the same names; byte-identical
    // images would be copies of one medium, which share their history.
    testing::MakeTree(one.Path(), {{"a", 1000}, {"dir/b", 2000}});
    testing::MakeTree(two.Path(), {{"a", 1001}, {"dir/b", 2000}});
    LoopImage first(type, one.Path());  // both labelled ZODITEST (ext4)
    LoopImage second(type, two.Path());
    const std::string file = data.Path("history.sqlite");

    const CheckRun a = Check(first.MountPoint(), file);
    const CheckRun b = Check(second.MountPoint(), file);
    ASSERT_TRUE(a.recorded && b.recorded) << a.warning << b.warning;
    EXPECT_NE(a.recorded->volume.key, b.recorded->volume.key);
    EXPECT_EQ(b.recorded->previousId, 0);

    // The first image in another drive (loop device) at another place.
    first.Unmount();
    first.Mount(false, elsewhere.Path());
    const CheckRun again = Check(elsewhere.Path(), file);
    ASSERT_TRUE(again.recorded) << again.warning;
    EXPECT_EQ(again.recorded->volume.key, a.recorded->volume.key);
    EXPECT_EQ(again.recorded->previousId, a.recorded->id);
    EXPECT_EQ(again.changes, ChangeList{});
    // A directory inside the volume has a history of its own.
    EXPECT_EQ(KeyOf(elsewhere.Path("dir")), a.recorded->volume.key + "/dir");
  }
}

// Another tree with the same names numbered the paths in its walk's order,
// so this volume's walk meets its files in an order of its own; and another
// program has put the record back to a rollback journal. Each later check
// is still compared file by file with the one before, and a file gone from
// among unchanged ones is missing once, not carried on with theirs.
TEST(History, ComparedInAnyOrderAndInARecordWithoutWriteAheadLog) {
  REQUIRE_IMAGE(ImageType::Ext4);
  REQUIRE_IMAGE(ImageType::Squashfs);
  TempDir source, data;
  for (int i = 100; i < 140; ++i)
    testing::WriteFile(source.Path(std::string("f").append(std::to_string(i))), i);
  LoopImage sorted(ImageType::Squashfs, source.Path());  // lists its names sorted
  LoopImage image(ImageType::Ext4, source.Path());       // in the order of their hashes
  const std::string file = data.Path("history.sqlite");
  ASSERT_TRUE(Check(sorted.MountPoint(), file).recorded);
  ASSERT_TRUE(Check(image.MountPoint(), file).recorded);

  const auto rewrite = [&](const std::string& name, const std::string& removed = "") {
    image.Unmount();
    image.Mount(true);
    testing::WriteFile(image.Path(name), 7);
    if (!removed.empty()) {
      ASSERT_EQ(::unlink(image.Path(removed).c_str()), 0);
    }
    image.Unmount();
    image.Mount();
  };
  rewrite("f107", "f120");
  const CheckRun second = Check(image.MountPoint(), file);
  ASSERT_TRUE(second.recorded) << second.warning;
  EXPECT_EQ(second.changes, (ChangeList{{ChangeKind::Modified, {"f107"}}, {ChangeKind::Missing, {"f120"}}}));

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  const int rc = sqlite3_exec(db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
  sqlite3_close_v2(db);
  ASSERT_EQ(rc, SQLITE_OK);
  rewrite("f131");
  const CheckRun third = Check(image.MountPoint(), file);
  ASSERT_TRUE(third.recorded) << third.warning;
  EXPECT_EQ(third.recorded->previousId, second.recorded->id);
  EXPECT_EQ(third.changes, (ChangeList{{ChangeKind::Modified, {"f131"}}}));
}

}  // namespace
}  // namespace zodizede
