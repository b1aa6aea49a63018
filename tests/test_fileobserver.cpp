// What the walk tells its file observers: every file read once, lists asked
// for first read first, the very bytes read, where a failing file fails, and
// an end for every start, a stopped file's too.
#include <gtest/gtest.h>

#include <unistd.h>

#include <map>

#include "check/checkrun.h"
#include "recording_display.h"
#include "support.h"

namespace zodizede {
namespace {

using testing::RecordingDisplay;
using testing::TempDir;

// One entry holds what the observer is told about a single file between its start and its end, so
// that a test can compare it with the file on disk. The observer adds an entry when a file starts,
// and the calls that follow fill the last entry, which relies on a file's blocks and end arriving
// before the next file starts. The tests register the observer before Execute and look at its two
// vectors afterwards.
struct Seen {
  std::string relativePath;
  std::int64_t sizeAtStart = -1;
  std::string bytes;
  FileEnd end;
  bool ended = false;
};

class RecordingObserver : public FileObserver {
 public:
  bool OrdersFiles() const override { return true; }
  // The whole name is compared, so sub/SHA256SUMS comes before sub/b only if the walk passes the
  // name without its directory.
  bool ReadFirst(std::string_view name) const override { return name == "SHA256SUMS"; }
  void DirectoryEntered(std::string_view relativePath) override {
    events.push_back("dir " + std::string(relativePath));
  }
  void EntrySkipped(std::string_view relativePath) override {
    events.push_back("skip " + std::string(relativePath));
  }
  void FileStarted(const FileStart& file) override {
    events.push_back("file " + std::string(file.relativePath));
    // The path is copied into a string of its own, so the entry does not depend on how long the
    // walk keeps the viewed characters.
    files.push_back({std::string(file.relativePath), file.size, {}, {}, false});
  }
  // Needs an earlier FileStarted, as back() on an empty vector is undefined.
  void BlockRead(const char* data, std::size_t size) override { files.back().bytes.append(data, size); }
  void FileEnded(const FileEnd& end) override {
    files.back().end = end;
    files.back().ended = true;
    // Calling an empty std::function throws, hence the test; the hook runs last so that it finds
    // the entry complete.
    if (onFileEnded) onFileEnded();
  }
  void WalkEnded(bool complete) override { events.push_back(complete ? "end complete" : "end cut short"); }

  std::vector<std::string> events;
  std::vector<Seen> files;
  std::function<void()> onFileEnded;
};

TEST(FileObserver, EveryFileOnceListsFirstWithTheBytesRead) {
  TempDir source;
  testing::MakeTree(source.Path(),
                    {{"a.dat", 200000}, {"SHA256SUMS", 70}, {"sub/b", 65536}, {"sub/SHA256SUMS", 5}});
  ASSERT_EQ(::symlink("a.dat", source.Path("link").c_str()), 0);

  RecordingDisplay display;
  RecordingObserver observer;
  CheckRun job(CheckTarget::Directory(source.Path(), "TEST"), testing::Unverified(""), display);
  job.Observe(observer);
  job.Execute();
  ASSERT_EQ(job.Outcome(), Outcome::Checked);

  // The list comes before the other files of its directory, whatever the listing order.
  const auto at = [&](const std::string& event) {
    // A missing event yields the index events.size(), one past the last valid one.
    return std::find(observer.events.begin(), observer.events.end(), event) - observer.events.begin();
  };
  // The root's relative path is empty, which leaves only the prefix and its space.
  EXPECT_EQ(observer.events.front(), "dir ");
  EXPECT_LT(at("file SHA256SUMS"), at("file a.dat"));
  EXPECT_LT(at("dir sub"), at("file sub/SHA256SUMS"));
  EXPECT_LT(at("file sub/SHA256SUMS"), at("file sub/b"));
  // Passes wherever the link was reported, since only a missing event has an index equal to the
  // size.
  EXPECT_LT(at("skip link"), static_cast<long>(observer.events.size()));
  EXPECT_EQ(observer.events.back(), "end complete");

  // A file read twice would add a fifth entry, and so would following the link.
  ASSERT_EQ(observer.files.size(), 4u);
  for (const Seen& seen : observer.files) {
    SCOPED_TRACE(seen.relativePath);
    const std::string content = testing::ReadFile(source.Path(seen.relativePath));
    EXPECT_TRUE(seen.ended);
    EXPECT_EQ(seen.bytes, content);
    EXPECT_EQ(seen.sizeAtStart, static_cast<std::int64_t>(content.size()));
    EXPECT_TRUE(seen.end.complete);
    EXPECT_FALSE(seen.end.failed);
    EXPECT_EQ(seen.end.bytesRead, static_cast<std::int64_t>(content.size()));
    EXPECT_EQ(seen.end.firstBadOffset, -1);
  }
}

TEST(FileObserver, FailingFileTellsWhereItFailedAndHandsOnlyTheGoodBytes) {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source;
  testing::WriteFile(source.Path("big"), 5 * 65536);
  // This is offset 143360, three 4096-byte pages into the third block, so up to 12288 good bytes
  // of that block may arrive before the error.
  const std::uint64_t badStart = 2 * 65536 + 3 * 4096;
  testing::FaultFs fs(source.Path(), {testing::Fault::Eio("/big", badStart, badStart + 1)});

  RecordingDisplay display;
  RecordingObserver observer;
  CheckRun job(CheckTarget::Directory(fs.MountPoint(), "TEST"), testing::Unverified(""), display);
  job.Observe(observer);
  job.Execute();
  ASSERT_EQ(job.Outcome(), Outcome::ReadErrors);
  ASSERT_EQ(observer.files.size(), 1u);
  const Seen& big = observer.files.front();
  EXPECT_TRUE(big.end.failed);
  EXPECT_FALSE(big.end.complete);
  // Never past the bad byte, and within the block that holds it.
  EXPECT_LE(big.end.firstBadOffset, static_cast<std::int64_t>(badStart));
  EXPECT_GE(big.end.firstBadOffset, static_cast<std::int64_t>(2 * 65536));
  EXPECT_EQ(big.end.bytesRead, big.end.firstBadOffset);
  // The expected length comes from the reported offset, so the comparison holds wherever from
  // 131072 to 143360 the failure is placed.
  EXPECT_EQ(big.bytes, testing::PatternBytes(0, static_cast<std::size_t>(big.end.firstBadOffset)));
}

TEST(FileObserver, StoppedFileStillEnds) {
  TempDir source;
  testing::MakeTree(source.Path(), {{"a", 4 * 65536}});
  RecordingDisplay display;
  RecordingObserver observer;
  CheckRun job(CheckTarget::Directory(source.Path(), "TEST"), testing::Unverified(""), display);
  job.Observe(observer);
  // Stop after the first block of the first file.
  display.onStep = [&](const testing::DisplayStep& step) {
    // One block of 65536 bytes out of 262144 is 25 percent, so the stop is requested from inside
    // Execute, while the file is still open to further reads.
    if (step.kind == testing::DisplayStep::Progress && step.state.FilePercent == 25) job.Stop();
  };
  job.Execute();
  ASSERT_EQ(job.Outcome(), Outcome::Stopped);
  ASSERT_EQ(observer.files.size(), 1u);
  EXPECT_TRUE(observer.files.front().ended);
  EXPECT_FALSE(observer.files.front().end.complete);
  // A stop leaves the file incomplete without counting as a read failure.
  EXPECT_FALSE(observer.files.front().end.failed);
  EXPECT_EQ(observer.files.front().end.bytesRead, 65536);
  EXPECT_EQ(observer.events.back(), "end cut short");
}

}  // namespace
}  // namespace zodizede
