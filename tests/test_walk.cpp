// The check engine on real trees: the walk's order, counts and display
// steps, the log and stop. Trees made to trap a walker, deep and wide trees,
// log places that cannot be written and second checks are cases of the
// fault matrix (tests/faults/engine_cases.cpp).
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "check/checkrun.h"
#include "recording_display.h"
#include "scan/progress.h"
#include "scan/walk.h"
#include "support.h"

namespace zodizede {
namespace {

using testing::DisplayStep;
using testing::ImageType;
using testing::LoopImage;
using testing::RecordingDisplay;
using testing::TempDir;

constexpr std::int64_t kBlock = kBlockSize;

struct CheckResult {
  ScanState state;
  Outcome outcome;
};

// Runs a whole check on this thread, so the display sees every step in order.
CheckResult Check(const std::string& root, const std::string& logPath, RecordingDisplay& display,
                  bool stopFirst = false, const std::string& description = "TEST (ext4)") {
  CheckRun job(CheckTarget::Directory(root, description), testing::Unverified(logPath), display);
  if (stopFirst) job.Stop();
  job.Execute();
  return {job.State(), job.Outcome()};
}

// The steps of the files, without the one that marks the walk's end.
std::vector<int> FilePercents(const RecordingDisplay& display) {
  std::vector<int> out;
  for (const auto& s : display.Progress())
    if (!s.Walked) out.push_back(s.FilePercent);
  return out;
}

// The used megabytes the job showed first in the status line.
std::string UsedText(const RecordingDisplay& display) { return display.Texts(DisplayStep::Status).front(); }

TEST(Walk, DisplayStepsAndCountsPerFileSize) {
  struct Case {
    std::uint64_t size;
    std::vector<int> percents;            // FilePercent at each display step of the file
    std::vector<std::int64_t> bytesDone;  // BytesDone there: the blocks read so far count
  };
  const Case cases[] = {
      {131072, {0, 50, 100, 100}, {0, kBlock, 2 * kBlock, 2 * kBlock}},  // two full blocks, no tail
      {100, {0, 100}, {0, 100}},                                         // a tail only
      {0, {0, 100}, {0, 0}},                                             // nothing to read, still counted
      {3 * kBlock + 1, {0, 33, 66, 100, 100}, {0, kBlock, 2 * kBlock, 3 * kBlock, 3 * kBlock + 1}},
  };
  for (const auto& c : cases) {
    TempDir root;
    testing::WriteFile(root.Path("f"), c.size);
    RecordingDisplay display;
    const auto result = Check(root.Path(), "", display);
    EXPECT_EQ(FilePercents(display), c.percents) << c.size;
    const std::vector<ScanState> steps = display.Progress();
    ASSERT_EQ(steps.size(), c.percents.size() + 1) << c.size;
    std::vector<std::int64_t> bytesDone;
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) bytesDone.push_back(BytesDone(steps[i]));
    EXPECT_EQ(bytesDone, c.bytesDone) << c.size;
    // One more step once the walk is over: the volume bar ends full, though
    // the used space (the file system's own blocks) is more than the file.
    EXPECT_TRUE(steps.back().Walked);
    EXPECT_LT(VolumePercent(steps.back().BytesRead, steps.back().UsedBytes), 100) << c.size;
    EXPECT_EQ(VolumePercent(steps.back()), 100);
    EXPECT_EQ(result.state.FilesChecked, 1);
    EXPECT_EQ(result.state.BytesRead, static_cast<std::int64_t>(c.size));
    EXPECT_EQ(result.state.ErrorCount, 0);
    EXPECT_EQ(result.outcome, Outcome::Checked);
  }
}

TEST(Walk, OrderNoticesAndLog) {
  TempDir root;
  testing::MakeTree(
      root.Path(),
      {{"a.txt", 10}, {"SETUP/", 0}, {"SETUP/setup.exe", 70000}, {"SETUP/DATA/x.cab", 5}, {"DOCS/", 0}});
  TempDir logDir;
  const std::string logPath = logDir.Path("ravide.log");
  RecordingDisplay display;
  const auto result = Check(root.Path(), logPath, display, false, "MYDISC (ext4)");

  EXPECT_EQ(result.outcome, Outcome::Checked);
  EXPECT_EQ(result.state.FilesChecked, 3);
  EXPECT_EQ(result.state.BytesRead, 70015);

  // Files of a directory come before its subdirectories, depth first.
  std::vector<std::string> order;
  for (const auto& step : display.steps) {
    if (step.kind == DisplayStep::Directory) order.push_back("DIR " + step.text);
    if (step.kind == DisplayStep::Progress && !step.state.Walked &&
        (order.empty() || order.back() != step.state.CurrentFile))
      order.push_back(step.state.CurrentFile);
  }
  const std::string r = root.Path();
  const auto setupFirst = std::vector<std::string>{
      "DIR " + r,          "a.txt", "DIR " + r + "/SETUP", "setup.exe", "DIR " + r + "/SETUP/DATA", "x.cab",
      "DIR " + r + "/DOCS"};
  const auto docsFirst = std::vector<std::string>{"DIR " + r,
                                                  "a.txt",
                                                  "DIR " + r + "/DOCS",
                                                  "DIR " + r + "/SETUP",
                                                  "setup.exe",
                                                  "DIR " + r + "/SETUP/DATA",
                                                  "x.cab"};
  EXPECT_TRUE(order == setupFirst || order == docsFirst) << ::testing::PrintToString(order);

  EXPECT_EQ(display.Texts(DisplayStep::Notice), std::vector<std::string>{"Disk checked."});
  EXPECT_EQ(display.Texts(DisplayStep::Title), std::vector<std::string>{"Zodizede"});
  const auto statuses = display.Texts(DisplayStep::Status);
  ASSERT_EQ(statuses.size(), 2u);
  EXPECT_EQ(statuses.back(), "Done");
  EXPECT_EQ(display.steps.back().kind, DisplayStep::Ended);

  std::string expected = "Zodizede log of MYDISC (ext4), size " + statuses.front() + " MB\n\n";
  for (const auto& line : order)
    if (line.rfind("DIR ", 0) == 0) expected += "DIR:   " + line.substr(4) + "\n";
  expected += "All done\n";
  EXPECT_EQ(testing::ReadFile(logPath), expected);
}

// The files a walk reads, in the order it reads them.
class ReadOrder final : public FileObserver {
 public:
  void FileStarted(const FileStart& file) override { paths.emplace_back(file.relativePath); }
  std::vector<std::string> paths;
};

std::vector<std::string> ReadOrderOf(const std::string& root) {
  TempDir logDir;
  RecordingDisplay display;
  ReadOrder order;
  CheckRun job(CheckTarget::Directory(root, "TEST"), testing::Unverified(logDir.Path("ravide.log")), display);
  job.Observe(order);
  job.Execute();
  EXPECT_EQ(job.Outcome(), Outcome::Checked) << root;
  EXPECT_EQ(job.State().ErrorCount, 0) << root;
  return order.paths;
}

// The names of a directory as it lists them, and by their listed inode numbers.
std::vector<std::string> Listed(const std::string& dir, bool byInode) {
  std::vector<std::pair<ino_t, std::string>> entries;
  DIR* d = ::opendir(dir.c_str());
  EXPECT_NE(d, nullptr) << dir;
  while (const dirent* e = d ? ::readdir(d) : nullptr)
    if (e->d_type == DT_REG) entries.emplace_back(e->d_ino, e->d_name);
  if (d) ::closedir(d);
  if (byInode)
    std::stable_sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<std::string> names;
  for (auto& [inode, name] : entries) names.push_back(name);
  return names;
}

// paths (below the image's root) in the order their first blocks lie, as
// the file system's own tool reads them from the unmounted image.
std::vector<std::string> InPlaceOrder(const LoopImage& image, const std::vector<std::string>& paths) {
  std::string commands;
  for (const std::string& path : paths) commands += "bmap /" + path + " 0\n";
  const testing::RunResult bmap =
      testing::Run({"sh", "-c", "printf \"$1\" | debugfs -f - \"$2\"", "sh", commands, image.ImageFile()},
                   std::chrono::seconds(30));
  EXPECT_EQ(bmap.exitCode, 0) << bmap.err;
  // It echoes each command, then answers it with a line of the block alone.
  std::vector<std::pair<long long, std::string>> blocks;
  std::istringstream lines(bmap.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line.find_first_not_of("0123456789") != std::string::npos) continue;
    if (blocks.size() == paths.size()) break;
    blocks.emplace_back(std::stoll(line), paths[blocks.size()]);
  }
  EXPECT_EQ(blocks.size(), paths.size()) << bmap.out;
  std::sort(blocks.begin(), blocks.end());
  std::vector<std::string> ordered;
  for (const auto& [block, path] : blocks) ordered.push_back(path);
  return ordered;
}

// A directory's files are read where their data lie one after the other,
// not in the listing's hash order nor in inode order: files made in one
// order and written in the other, one at a time to the disk.
TEST(Walk, FilesReadInTheOrderTheirDataLieOnTheMedium) {
  ZODIZEDE_REQUIRE_LOOP();
  ZODIZEDE_REQUIRE_PROGRAM("mkfs.ext4");
  TempDir source;
  testing::MakeTree(source.Path(), {{"d/", 0}});
  LoopImage image(ImageType::Ext4, source.Path());
  image.Unmount();
  image.Mount(true);
  std::vector<std::string> made;
  for (int i = 0; i < 40; ++i) {
    made.push_back("file" + std::to_string(100 + i));
    testing::WriteFile(image.Path("d/" + made.back()), 0);
  }
  std::vector<std::string> written(made.rbegin(), made.rend());
  for (const std::string& name : written) {
    const int fd = ::open(image.Path("d/" + name).c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << name;
    const std::string bytes = testing::PatternBytes(0, 8192);
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    EXPECT_EQ(::fsync(fd), 0);  // its blocks given now, after those written before
    ::close(fd);
  }
  image.Unmount();
  std::vector<std::string> paths;
  for (const std::string& name : made) paths.push_back("d/" + name);
  const std::vector<std::string> expected = InPlaceOrder(image, paths);
  image.Mount();
  ASSERT_EQ(Listed(image.Path("d"), true), made);
  ASSERT_NE(Listed(image.Path("d"), false), written);  // hash order
  ASSERT_NE(expected.front(), "d/" + made.front());    // not inode order

  EXPECT_EQ(ReadOrderOf(image.MountPoint()), expected);
}

// Subdirectories too are entered where they lie, not in the listing's hash
// order: the tool that makes the image lays each directory out before the
// files in it, so a walk in that order goes on over the medium.
TEST(Walk, SubdirectoriesEnteredInTheOrderTheyLieOnTheMedium) {
  ZODIZEDE_REQUIRE_LOOP();
  ZODIZEDE_REQUIRE_PROGRAM("mkfs.ext4");
  TempDir source;
  std::vector<std::string> directories;
  for (int i = 0; i < 30; ++i) {
    directories.push_back("folder" + std::to_string(10 + i));
    ASSERT_EQ(::mkdir(source.Path(directories.back()).c_str(), 0755), 0);
    testing::WriteFile(source.Path(directories.back() + "/data"), 3000);
  }
  LoopImage image(ImageType::Ext4, source.Path());
  image.Unmount();
  std::vector<std::string> expected;
  for (const std::string& directory : InPlaceOrder(image, directories))
    expected.push_back(directory + "/data");
  image.Mount();
  std::vector<std::string> listed;
  DIR* root = ::opendir(image.MountPoint().c_str());
  ASSERT_NE(root, nullptr);
  while (const dirent* e = ::readdir(root))
    if (e->d_type == DT_DIR && std::string(e->d_name).starts_with("folder"))
      listed.push_back(std::string(e->d_name) + "/data");
  ::closedir(root);
  ASSERT_NE(listed, expected);  // hash order

  EXPECT_EQ(ReadOrderOf(image.MountPoint()), expected);
}

// Where the file system cannot say where data lie (no FIEMAP), the files are
// read in inode order, without a failure.
TEST(Walk, FilesReadInInodeOrderWithoutFiemap) {
  TempDir source;
  for (int i = 0; i < 40; ++i) testing::WriteFile(source.Path("file" + std::to_string(100 + i)), 5000);
  const auto readInInodeOrder = [](const std::string& root) {
    const std::vector<std::string> read = ReadOrderOf(root);
    ASSERT_EQ(read.size(), 40u);
    EXPECT_EQ(read, Listed(root, true));
  };
  if (testing::FuseMissing().empty()) {
    SCOPED_TRACE("FUSE");
    testing::FaultFs fs(source.Path());
    readInInodeOrder(fs.MountPoint());
  }
  if (testing::LoopMissing().empty() && testing::ProgramMissing("mksquashfs").empty()) {
    SCOPED_TRACE("squashfs");
    LoopImage image(ImageType::Squashfs, source.Path());
    readInInodeOrder(image.MountPoint());
  }
}

// The files are put in order a bounded number at a time: a directory of
// more files than that still has each read once.
TEST(Walk, EveryFileOfALargeDirectoryReadOnce) {
  TempDir root;
  const std::size_t count = kFilesOrderedAtOnce * 2 + 3;
  for (std::size_t i = 0; i < count; ++i) testing::WriteFile(root.Path("f" + std::to_string(i)), i % 3);
  const std::vector<std::string> read = ReadOrderOf(root.Path());
  EXPECT_EQ(read.size(), count);
  EXPECT_EQ(std::set<std::string>(read.begin(), read.end()).size(), count);
}

TEST(Walk, EmptyRootIsWalked) {
  // A Linux listing of an empty directory is not a failure.
  TempDir root;
  RecordingDisplay display;
  const auto result = Check(root.Path(), "", display);
  EXPECT_EQ(result.outcome, Outcome::Checked);
  EXPECT_EQ(display.Texts(DisplayStep::Notice), std::vector<std::string>{"Disk checked."});
}

TEST(Walk, NoMediumFailsBeforeTheLogIsTouched) {
  TempDir logDir;
  const std::string logPath = logDir.Path("ravide.log");
  testing::WriteFile(logPath, std::string_view("previous log\n"));
  for (const std::string& root : {std::string(), logDir.Path("not-there")}) {
    RecordingDisplay display;
    const auto result = Check(root, logPath, display);
    EXPECT_EQ(result.outcome, Outcome::NoMedium) << root;
    ASSERT_EQ(display.steps.size(), 2u);
    EXPECT_EQ(display.steps[0].text, "Operation was not successfull.");
    EXPECT_EQ(display.steps[0].notice, Notice::Failed);
    EXPECT_EQ(display.steps[1].kind, DisplayStep::Ended);
    EXPECT_EQ(testing::ReadFile(logPath), "previous log\n");
  }
}

TEST(Walk, StopDuringALargeFile) {
  TempDir root, logDir;
  testing::MakeTree(root.Path(), {{"big", 40 * kBlock}, {"sub/later", 10}});
  const std::string logPath = logDir.Path("ravide.log");
  RecordingDisplay display;
  CheckRun job(CheckTarget::Directory(root.Path(), "TEST (ext4)"), testing::Unverified(logPath), display);
  display.onStep = [&job](const DisplayStep& step) {
    if (step.kind == DisplayStep::Progress && step.state.FilePercent == 10) job.Stop();
  };
  job.Execute();
  EXPECT_EQ(job.Outcome(), Outcome::Stopped);
  // The block after the stop is not read and the file makes no further step.
  EXPECT_EQ(FilePercents(display).back(), 10);
  EXPECT_EQ(job.State().BytesRead, 0);
  EXPECT_EQ(display.Texts(DisplayStep::Notice), std::vector<std::string>{"Operation was not successfull."});
  const std::string log = testing::ReadFile(logPath);
  EXPECT_EQ(log.substr(log.rfind("DIR:")), "DIR:   " + root.Path() + "\nOperation was not successfull.\n");
}

TEST(Walk, StopBeforeTheWalkStillWritesTheLog) {
  TempDir root, logDir;
  testing::MakeTree(root.Path(), {{"f", 10}});
  const std::string logPath = logDir.Path("ravide.log");
  RecordingDisplay display;
  const auto result = Check(root.Path(), logPath, display, /*stopFirst=*/true, "DISC (squashfs)");
  EXPECT_EQ(result.outcome, Outcome::Stopped);
  EXPECT_EQ(result.state.FilesChecked, 0);
  EXPECT_EQ(testing::ReadFile(logPath), "Zodizede log of DISC (squashfs), size " + UsedText(display) +
                                            " MB\n\nDIR:   " + root.Path() +
                                            "\nOperation was not successfull.\n");
}

TEST(Walk, SparseFileOverFourGigabytesIsReadToTheEnd) {
  TempDir root;
  const std::uint64_t size = (std::uint64_t{5} << 30) + 123;
  testing::WriteSparseFile(root.Path("huge"), size);
  // Count the steps instead of keeping 80,000 of them.
  struct Counting : RecordingDisplay {
    std::size_t progress = 0;
    ScanState last;
    void UpdateProgress(const ScanState& s) override {
      ++progress;
      last = s;
    }
  } counting;
  CheckRun countingJob(CheckTarget::Directory(root.Path(), ""), testing::Unverified(""), counting);
  countingJob.Execute();
  EXPECT_EQ(countingJob.State().BytesRead, static_cast<std::int64_t>(size));
  EXPECT_EQ(counting.progress, (size >> 16) + 3);  // the file's steps, then the walk's end
  EXPECT_EQ(counting.last.FilePercent, 100);
}

}  // namespace
}  // namespace zodizede
