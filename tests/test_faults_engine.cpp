// The engine against media that fail: read errors, directories that cannot
// be listed, files that cannot be opened, all through the real kernel. That
// a check reads the device, not the page cache, is the fault matrix's
// SecondCheckBypassesPageCache.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "check/checkrun.h"
#include "recording_display.h"
#include "scan/walk.h"
#include "support.h"

namespace zodizede {
namespace {

using testing::DisplayStep;
using testing::Fault;
using testing::FaultFs;
using testing::RecordingDisplay;
using testing::TempDir;

constexpr std::uint64_t kBlock = kBlockSize;

std::string Header(const std::string& description, const RecordingDisplay& display) {
  return "Zodizede log of " + description + ", size " + display.Texts(DisplayStep::Status).front() +
         " MB\n\n";
}

TEST(FaultyMedium, LogOfADiscWithOneUnreadableFile) {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source, logDir;
  testing::MakeTree(source.Path(), {{"BAD.DAT", 4 * kBlock}, {"SETUP/", 0}, {"SETUP/OK.TXT", 10}});
  FaultFs fs(source.Path(), {Fault::Eio("/BAD.DAT", 2 * kBlock, 2 * kBlock + 1)});  // the third block
  RecordingDisplay display;
  CheckRun job(CheckTarget::Directory(fs.MountPoint(), "MYDISC (fuse)"),
               testing::Unverified(logDir.Path("ravide.log")), display);
  job.Execute();

  EXPECT_EQ(job.Outcome(), Outcome::ReadErrors);
  EXPECT_EQ(job.State().ErrorCount, 1);
  EXPECT_EQ(job.State().FilesChecked, 2);
  EXPECT_EQ(job.State().BytesRead, static_cast<std::int64_t>(4 * kBlock + 10));  // the whole size counts
  EXPECT_EQ(testing::ReadFile(logDir.Path("ravide.log")),
            Header("MYDISC (fuse)", display) + "DIR:   " + fs.MountPoint() +
                "\nERROR: BAD.DAT\nDIR:   " + fs.MountPoint() + "/SETUP\nAll done\n");
  // Blocks one and two were read, the third failed, the fourth was not tried.
  std::vector<int> badFile;
  for (const auto& s : display.Progress()) {
    if (s.CurrentFile == "BAD.DAT") badFile.push_back(s.FilePercent);
  }
  EXPECT_EQ(badFile, (std::vector<int>{0, 25, 50, 100}));
  EXPECT_EQ(display.Texts(DisplayStep::Notice),
            (std::vector<std::string>{"Disk checked.", "There were errors. See ravide.log for details.",
                                      "1 file could not be read"}));
  for (const auto& step : display.steps) {
    if (step.kind == DisplayStep::Notice) {
      EXPECT_NE(step.notice, Notice::Failed);
    }
  }
  EXPECT_EQ(display.Texts(DisplayStep::Failed), std::vector<std::string>{fs.MountPoint() + "/BAD.DAT"});
}

TEST(FaultyMedium, FailuresTable) {
  ZODIZEDE_REQUIRE_FUSE();
  struct Case {
    const char* what;
    std::vector<Fault> faults;
    Outcome outcome;
    int errors;
    std::int64_t bytesRead;
    std::string logTail;  // after the header; <root> stands for the mount point
  };
  const std::int64_t all = 3 * kBlock + 100 + 7;
  const Case cases[] = {
      {"tail fails",
       {Fault::Eio("/a/big", 3 * kBlock, 3 * kBlock + 1)},
       Outcome::ReadErrors,
       1,
       all,
       "DIR:   <root>\nDIR:   <root>/a\nERROR: big\nAll done\n"},
      {"open fails",
       {Fault::OpenFail("/a/big")},
       Outcome::ReadErrors,
       1,
       all - (3 * kBlock + 100),
       "DIR:   <root>\nDIR:   <root>/a\nERROR: big\nAll done\n"},
      {"root cannot be opened", {Fault::ListFail("/")}, Outcome::RootFailed, 0, 0, ""},  // no log at all
      {"root listing breaks off",
       {Fault::ReaddirFail("/")},
       Outcome::WalkFailed,
       0,
       0,
       "DIR:   <root>\nOperation was not successfull.\n"},
      {"subdirectory cannot be opened",
       {Fault::ListFail("/a")},
       Outcome::WalkFailed,
       0,
       7,
       "DIR:   <root>\nOperation was not successfull.\n"},
      {"subdirectory listing breaks off",
       {Fault::ReaddirFail("/a")},
       Outcome::WalkFailed,
       0,
       7,
       "DIR:   <root>\nDIR:   <root>/a\nOperation was not successfull.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir source, logDir;
    testing::MakeTree(source.Path(), {{"top", 7}, {"a/big", 3 * kBlock + 100}});
    FaultFs fs(source.Path(), c.faults);
    RecordingDisplay display;
    CheckRun job(CheckTarget::Directory(fs.MountPoint(), "X (fuse)"),
                 testing::Unverified(logDir.Path("ravide.log")), display);
    job.Execute();
    EXPECT_EQ(job.Outcome(), c.outcome);
    EXPECT_EQ(job.State().ErrorCount, c.errors);
    EXPECT_EQ(job.State().BytesRead, c.bytesRead);
    const auto notices = display.Texts(DisplayStep::Notice);
    ASSERT_FALSE(notices.empty());
    const bool walked = c.outcome == Outcome::Checked || c.outcome == Outcome::ReadErrors;
    EXPECT_EQ(notices.front(), walked ? "Disk checked." : "Operation was not successfull.");
    if (c.logTail.empty()) {
      EXPECT_NE(::access(logDir.Path("ravide.log").c_str(), F_OK), 0);
      continue;
    }
    std::string tail = c.logTail;
    for (std::size_t at; (at = tail.find("<root>")) != std::string::npos;)
      tail.replace(at, 6, fs.MountPoint());
    EXPECT_EQ(testing::ReadFile(logDir.Path("ravide.log")), Header("X (fuse)", display) + tail);
  }
}

TEST(FaultyMedium, ShortReadsBeforeAnErrorLandInTheRightBlock) {
  // Without direct I/O the kernel reads a failing range page by page: the
  // 64 KiB read comes back short, and only the next read fails.
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source;
  testing::MakeTree(source.Path(), {{"f", 4 * kBlock}});
  FaultFs fs(source.Path(), {Fault::Eio("/f", kBlock + 8192, kBlock + 8193)});
  RecordingDisplay display;
  CheckRun job(CheckTarget::Directory(fs.MountPoint(), ""), testing::Unverified(""), display);
  job.Execute();
  EXPECT_EQ(job.State().ErrorCount, 1);
  std::vector<int> percents;
  for (const auto& s : display.Progress())
    if (!s.Walked) percents.push_back(s.FilePercent);
  EXPECT_EQ(percents, (std::vector<int>{0, 25, 100}));
}

// A log whose disk fills up during the check lacks lines: the check must
// not point to it as its log.
TEST(FaultyMedium, ALogCutShortByAFullDiskIsNotPointedTo) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_ROOT();
  TempDir source, logDir;
  // Enough directories that their lines outgrow the one page left.
  testing::MakeTree(source.Path(), {{"bad", kBlock}});
  for (int i = 0; i < 200; ++i)
    ASSERT_EQ(::mkdir(source.Path("directory-with-a-long-name-" + std::to_string(i)).c_str(), 0755), 0);
  FaultFs fs(source.Path(), {Fault::Eio("/bad", 0, 1)});
  ASSERT_EQ(::mount("tmpfs", logDir.Path().c_str(), "tmpfs", 0, "size=8k"), 0) << std::strerror(errno);
  const std::shared_ptr<void> unmount(nullptr, [&](void*) { ::umount2(logDir.Path().c_str(), MNT_DETACH); });
  testing::WriteFile(logDir.Path("filler"), 4096);

  RecordingDisplay display;
  CheckRun job(CheckTarget::Directory(fs.MountPoint(), "FULL (fuse)"),
               testing::Unverified(logDir.Path("ravide.log")), display);
  job.Execute();
  EXPECT_EQ(job.Outcome(), Outcome::ReadErrors);
  EXPECT_EQ(job.Report().log, LogOpenResult::Cut);
  // The errors notice says so in place of pointing to the log, and the
  // summary's list of files ends with it.
  std::string headline, details;
  for (const DisplayStep& step : display.steps) {
    if (step.kind == DisplayStep::Notice && step.notice == Notice::ReadErrors) headline = step.text;
    if (step.kind == DisplayStep::Notice && step.notice == Notice::Summary) details = step.details;
  }
  const std::string cut = "The log " + logDir.Path("ravide.log") + " could not be written.";
  EXPECT_EQ(headline, "There were errors. " + cut);
  EXPECT_TRUE(details.ends_with("\n\n" + cut)) << details;
}

}  // namespace
}  // namespace zodizede
