// The matrix's cases for the window: a real main window on the offscreen
// platform, driven through its buttons, and the whole program as a child.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "common.h"
#include "machine.h"
#include "matrix.h"
#include "window.h"
#include "window/mainwindow.h"

namespace zodizede::faults {

using namespace std::chrono_literals;
using testing::AnswerNotices;
using testing::Fault;
using testing::Machine;
using testing::WaitUntil;
using window::TForm1;

namespace {

using Notices = std::vector<testing::Notice>;
// Which notices come tells how the check ended. kFailed stands for a check that did not get
// through: a dead medium, a stop, a directory that could not be listed. kChecked and kCheckedWrong
// stand for one that did, and kErrors follows the latter where files failed to read. These are
// references because binding one does not need the notice to be constructed yet, so start-up order
// does not matter.
const testing::Notice& kFailed = testing::kNoticeFailed;
const testing::Notice& kChecked = testing::kNoticeChecked;
const testing::Notice& kCheckedWrong = testing::kNoticeCheckedWrong;
const testing::Notice& kErrors = testing::kNoticeErrors;
// The summary after them, of one file that failed.
const testing::Notice kOneUnreadable{QStringLiteral("1 file could not be read"), QMessageBox::Warning};

// Check on, Stop off, no job left.
void ExpectAtRest(TForm1& form) {
  EXPECT_FALSE(form.ScanRunning());
  EXPECT_TRUE(form.cmdCheck->isEnabled());
  EXPECT_FALSE(form.cmdStop->isEnabled());
  // The job object may outlive the moment the scan stops counting as running, so it gets up to 5 s
  // to go, with the event loop turning meanwhile.
  EXPECT_TRUE(WaitUntil([&] { return form.CurrentScan == nullptr; }, 5s));
}

}  // namespace

// A medium that dies in the middle of a file ends the whole check, unlike a file that merely
// cannot be read: the file is logged as an error, the walk stops there and the closing line
// reports failure. The file that was being read is still counted, hence the summary of one
// unreadable file after kFailed.
void MediumDiesWindow() {
  ZODIZEDE_REQUIRE_FUSE();
  TestVolume volume({{"a", 100 * 1024}, {"dir/big", 8 * kBlock}, {"dir/after", 10}, {"dir/sub/later", 10}},
                    {Fault::Die("/dir/big", 3 * kBlock)});
  TForm1 form(Machine(volume.Root()));
  form.LogPath = volume.LogPath();
  form.show();
  const auto start = std::chrono::steady_clock::now();
  QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
  // The wait is far longer than the limit checked below, so a slow end is reported as a missed
  // limit and not as a missing box.
  QMessageBox* notice = testing::WaitForBox("Notice", 60s);
  ASSERT_NE(notice, nullptr);
  EXPECT_LT(std::chrono::steady_clock::now() - start, kPrompt);
  EXPECT_EQ(AnswerNotices(form), (Notices{kFailed, kOneUnreadable}));
  ExpectAtRest(form);
  EXPECT_EQ(form.Status->text(), QStringLiteral("Done"));
  EXPECT_EQ(form.Cell(2, 3), QStringLiteral("1"));
  const std::vector<std::string> body = LogBody(volume.LogPath());
  ASSERT_GE(body.size(), 2u);
  // Just the last two lines are compared, because the order in which the listing gives the other
  // entries is not fixed.
  EXPECT_EQ(std::vector<std::string>(body.end() - 2, body.end()),
            (std::vector<std::string>{"ERROR: big", "Operation was not successfull."}));
  // This relies on a directory's own files being read before its subdirectories are entered:
  // dir/big kills the medium, so dir/sub is not reached.
  EXPECT_EQ(std::count(body.begin(), body.end(), "DIR:   " + volume.MountPoint() + "/dir/sub"), 0);
}

// Stop cannot interrupt a read that hangs in the system. The case goes through the stages in
// order: the read hangs, the window still works, Stop is acknowledged but the check stays, and the
// check ends once the read is released.
void HangStopWindow() {
  ZODIZEDE_REQUIRE_FUSE();
  TestVolume volume({{"big", 8 * kBlock}, {"sub/later", 10}}, {Fault::Hang("/big", 2 * kBlock)});
  TForm1 form(Machine(volume.Root()));
  form.LogPath = volume.LogPath();
  form.show();
  QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
  // Two blocks read, the third never answers.
  ASSERT_TRUE(WaitUntil([&] { return form.ProgressFile->value() == 25; }, 30s));
  // Two of eight blocks make 25 %. Seeing the same figure 300 ms later shows that the read is
  // stuck there and was not just passing.
  QTest::qWait(300);
  EXPECT_EQ(form.ProgressFile->value(), 25);

  // The window goes on working: its event loop runs and a box opens and closes.
  form.About1->trigger();
  QMessageBox* about = testing::WaitForBox("AboutBox", 2s);
  ASSERT_NE(about, nullptr);
  testing::ClickOk(about);

  // mouseClick delivers its events directly, so the time it takes is the time the Stop handler
  // takes. The handler may ask the job to end but must not wait for it, or the window would freeze
  // along with the read.
  const auto pressed = std::chrono::steady_clock::now();
  QTest::mouseClick(form.cmdStop, Qt::LeftButton);
  EXPECT_LT(std::chrono::steady_clock::now() - pressed, 500ms);
  EXPECT_EQ(form.Status->text(), QStringLiteral("PLEASE WAIT, terminating the scan"));
  // Until the system gives the read up, the check cannot end.
  QTest::qWait(500);
  EXPECT_TRUE(form.ScanRunning());
  EXPECT_EQ(testing::VisibleBox("Notice"), nullptr);

  // The time is taken from the release, since the check has no way to end earlier. The aborted
  // read then comes back as a failure, which is why big is counted as unreadable although Stop was
  // pressed.
  const auto released = std::chrono::steady_clock::now();
  volume.Fs().Abort();
  ASSERT_NE(testing::WaitForBox("Notice", 60s), nullptr);
  EXPECT_LT(std::chrono::steady_clock::now() - released, kPrompt);
  EXPECT_EQ(AnswerNotices(form), (Notices{kFailed, kOneUnreadable}));
  ExpectAtRest(form);
  EXPECT_EQ(form.Status->text(), QStringLiteral("Done"));
  const std::vector<std::string> body = LogBody(volume.LogPath());
  ASSERT_FALSE(body.empty());
  EXPECT_EQ(body.back(), "Operation was not successfull.");
}

// Closing the window during a hung read has two halves: the window leaves the screen at once,
// while the process stays until its job has ended and the log has its closing line.
void HangCloseProgram() {
  ZODIZEDE_REQUIRE_FUSE();
  TestVolume volume({{"big", 8 * kBlock}, {"sub/later", 10}}, {Fault::Hang("/big", 2 * kBlock)});
  const std::unique_ptr<testing::Process> started = testing::StartCloseChild("quarter", volume);
  testing::Process& child = *started;
  // Both answers end the wait, so a window that stayed visible fails at the comparison below
  // instead of after 60 s. The newline is part of the search so that a half-received line is not
  // taken for an answer.
  const auto closeTold = [&] {
    const std::string out = child.Out();
    return out.find("hidden\n") != std::string::npos || out.find("visible\n") != std::string::npos;
  };
  ASSERT_TRUE(testing::WaitFor([&] { return closeTold() || !child.Running(); }, 60s)) << child.Err();
  // Off the screen at once, while the read still holds the program.
  EXPECT_EQ(child.Out(), "closing\nhidden\n") << child.Err();
  std::this_thread::sleep_for(500ms);
  // Leaving now would cut the job off before it could finish the log, so the child must still be
  // there half a second later.
  EXPECT_TRUE(child.Running());

  const auto released = std::chrono::steady_clock::now();
  volume.Fs().Abort();
  const testing::RunResult result = child.Wait(60s);
  EXPECT_LT(std::chrono::steady_clock::now() - released, kPrompt);
  EXPECT_TRUE(result.exited) << "signal " << result.signal << "\n" << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // The last line is written after the release, so finding it proves that the program waited for
  // its job before it exited with 0.
  const std::vector<std::string> body = LogBody(volume.LogPath());
  ASSERT_FALSE(body.empty());
  EXPECT_EQ(body.back(), "Operation was not successfull.");
}

// A directory that cannot be listed ends the check as failed, since what lies below it is unknown.
// It is no file error, though: the error count stays 0 and no summary of unreadable files follows.
void ListingFailsHalfwayDownWindow() {
  ZODIZEDE_REQUIRE_FUSE();
  // One directory per level, so the order is fixed: c cannot be listed.
  TestVolume volume({{"top", 10}, {"a/f", 100}, {"a/b/f", 100}, {"a/b/c/f", 100}, {"a/b/c/d/f", 100}},
                    {Fault::ReaddirFail("/a/b/c")});
  TForm1 form(Machine(volume.Root()));
  form.LogPath = volume.LogPath();
  QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
  EXPECT_EQ(AnswerNotices(form), Notices{kFailed});
  ExpectAtRest(form);
  // top, a/f and a/b/f are counted; the files in c and d are not, as the walk ends at c.
  EXPECT_EQ(form.Cell(1, 2), QStringLiteral("3 files"));
  EXPECT_EQ(form.Cell(2, 3), QStringLiteral("0"));
  const std::string root = volume.MountPoint();
  // The line for c is there although its listing failed: a directory is logged before it is
  // listed, so the log shows where the walk broke off.
  EXPECT_EQ(LogBody(volume.LogPath()),
            (std::vector<std::string>{"DIR:   " + root, "DIR:   " + root + "/a", "DIR:   " + root + "/a/b",
                                      "DIR:   " + root + "/a/b/c", "Operation was not successfull."}));
}

// A file that cannot be opened costs only itself: it is logged and counted among the 3 files, and
// the walk goes on to "All done".
void OpenFailsWindow() {
  ZODIZEDE_REQUIRE_FUSE();
  TestVolume volume({{"a", 1000}, {"dir/locked", 70000}, {"dir/ok", 10}}, {Fault::OpenFail("/dir/locked")});
  TForm1 form(Machine(volume.Root()));
  form.LogPath = volume.LogPath();
  QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
  EXPECT_EQ(AnswerNotices(form), (Notices{kCheckedWrong, kErrors, kOneUnreadable}));
  ExpectAtRest(form);
  EXPECT_EQ(form.Cell(1, 2), QStringLiteral("3 files"));
  EXPECT_EQ(form.Cell(2, 3), QStringLiteral("1"));
  const std::string root = volume.MountPoint();
  EXPECT_EQ(LogBody(volume.LogPath()), (std::vector<std::string>{"DIR:   " + root, "DIR:   " + root + "/dir",
                                                                 "ERROR: locked", "All done"}));
}

void ScratchedFileWindow() {
  ZODIZEDE_REQUIRE_FUSE();
  // Read through the page cache, as a disc is: the failure is found to the page.
  TestVolume volume({{"ok", 1000}, {"photos/scratched.jpg", 4 * kBlock}},
                    {Fault::Eio("/photos/scratched.jpg", kBlock + 5000, kBlock + 5001)}, {.pageCache = true});
  TForm1 form(Machine(volume.Root()));
  form.LogPath = volume.LogPath();
  QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
  QStringList details;
  EXPECT_EQ(AnswerNotices(form, [&](QMessageBox* box) { details << box->detailedText(); }),
            (Notices{kCheckedWrong, kErrors, kOneUnreadable}));
  ExpectAtRest(form);
  // One entry for each notice, in order: the first two carry no details, the summary does. The
  // fault lies at byte 65536 + 5000 = 70536, and the 4096-byte page holding it starts at 17 * 4096
  // = 69632, so that is how far the file reads. 69632 of 262144 is 26.56 %, shown without its
  // fraction.
  EXPECT_EQ(details,
            (QStringList{QString(), QString(),
                         QStringLiteral("Damaged files:\n") + QString::fromStdString(volume.MountPoint()) +
                             QStringLiteral("/photos/scratched.jpg: reads to byte 69632 of 262144 "
                                            "(26%)\n\nLog: ") +
                             QString::fromStdString(volume.LogPath())}));
  // The log keeps its lines.
  const std::string root = volume.MountPoint();
  EXPECT_EQ(LogBody(volume.LogPath()),
            (std::vector<std::string>{"DIR:   " + root, "DIR:   " + root + "/photos", "ERROR: scratched.jpg",
                                      "All done"}));
}

// A slow block is no read error: the notice kErrors does not come and the file is not called
// unreadable. The check still counts as one that found something wrong, and its summary warns of
// wear.
void SlowBlockWindow() {
  ZODIZEDE_REQUIRE_FUSE();
  // The delay covers a single byte at 8 * 65536 = 524288, so exactly the block that starts there
  // is slow.
  TestVolume volume({{"a/photo.jpg", 16 * kBlock}, {"a/fine", 4 * kBlock}},
                    {Fault::Slow("/a/photo.jpg", 8 * kBlock, 8 * kBlock + 1, 700000)});
  TForm1 form(Machine(volume.Root()));
  form.LogPath = volume.LogPath();
  QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
  QStringList details, captions;
  EXPECT_EQ(
      AnswerNotices(form,
                    [&](QMessageBox* box) {
                      details << box->detailedText();
                      captions << box->windowTitle();
                    }),
      (Notices{kCheckedWrong,
               {QStringLiteral("1 file was slow to read. The medium may be wearing out: copy your files "
                               "from it soon."),
                QMessageBox::Warning}}));
  ExpectAtRest(form);
  ASSERT_EQ(details.size(), 2);
  EXPECT_EQ(captions.last(), QStringLiteral("Info"));
  // "Slow to read:", "<path>: slowest block 0.7 s at byte 524288, 1 slow block", the log.
  const QString log = QStringLiteral("\nLog: ") + QString::fromStdString(volume.LogPath());
  ASSERT_TRUE(details.last().startsWith(QStringLiteral("Slow to read:\n"))) << details.last().toStdString();
  ASSERT_TRUE(details.last().endsWith(log)) << details.last().toStdString();
  // The heading with its newline is 14 characters long. What is left between it and the log is the
  // list of slow files.
  const QString line = details.last().mid(14, details.last().size() - 14 - log.size());
  EXPECT_TRUE(line.startsWith(QString::fromStdString(volume.MountPoint()) +
                              QStringLiteral("/a/photo.jpg: slowest block ")))
      << line.toStdString();
  // The seconds are left out of both comparisons because the measured time varies from run to run;
  // the byte and the number of blocks do not.
  EXPECT_TRUE(line.endsWith(QStringLiteral(" s at byte 524288, 1 slow block\n"))) << line.toStdString();
  // Each file takes one line, so a single newline means that a/fine was not listed as slow.
  EXPECT_EQ(line.count(QLatin1Char('\n')), 1);
}

// A log that cannot be written must not stop the check: both files are still counted, and the
// notice names the log that is missing. The mount is read-only because file permissions would not
// hold root back.
void LogPlaceReadOnlyWindow() {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_ROOT();
  // One file has to fail, since it is the notice about errors that mentions the log.
  TestVolume volume({{"a", 1000}, {"b", 70000}}, {Fault::Eio("/b", 0, 1)});
  Tmpfs readOnly;
  readOnly.RemountReadOnly();
  TForm1 form(Machine(volume.Root()));
  form.LogPath = readOnly.Path("ravide.log");
  QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
  // Not "See ravide.log": there is none to see.
  EXPECT_EQ(AnswerNotices(form),
            (Notices{kCheckedWrong,
                     {QStringLiteral("There were errors. The log ") + QString::fromStdString(form.LogPath) +
                          QStringLiteral(" could not be written."),
                      QMessageBox::Warning},
                     kOneUnreadable}));
  ExpectAtRest(form);
  EXPECT_EQ(form.Cell(1, 2), QStringLiteral("2 files"));
  EXPECT_FALSE(Exists(form.LogPath));
}

// Looking up one drive must not hold up the check of another. A second drive whose reads hang
// appears after the window was built; Check has to start at once, and the list has to keep
// following the machine.
void AnotherDriveHangsWindow() {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_LOOP();
  TestVolume volume({{"a", 100 * 1024}});
  testing::TempDir otherSource;
  testing::WriteFile(otherSource.Path("disc"), std::uint64_t{1} << 20);
  testing::FaultFs other(otherSource.Path(), {Fault::Hang("/disc", 0)});
  // The other drive's device: a loop device over a file whose reads hang, so
  // whatever probes it for a label waits until the hang is released.
  const testing::RunResult attach =
      testing::Run({"losetup", "--read-only", "--find", "--show", other.Path("disc")}, 30s);
  ASSERT_EQ(attach.exitCode, 0) << attach.err;
  const std::string loop = attach.out.substr(0, attach.out.find('\n'));
  struct Detach {
    std::string device;
    ~Detach() { testing::Run({"losetup", "--detach", device}, 30s); }
  } detach{loop};
  // Released at the latest after a while, so that a window that does wait
  // for the drive fails this case instead of hanging it.
  std::atomic<bool> done{false}, released{false};
  // Up to 300 waits of 100 ms give the window 30 s. The flag is set only if that time ran out,
  // which the last expectation uses to tell that nothing needed the release.
  std::thread release([&] {
    for (int i = 0; i < 300 && !done; ++i) std::this_thread::sleep_for(100ms);
    released = !done;
    other.Abort();
  });
  // Locals are destroyed in reverse order, and that order matters: the form goes first, then this
  // joins the thread, which aborts the hung file system, and only then is the loop device
  // detached, when no read on it hangs any more. It also covers the early returns of the ASSERT
  // macros, as destroying a thread that was not joined would end the process.
  struct Join {
    std::atomic<bool>& done;
    std::thread& thread;
    ~Join() {
      done = true;
      thread.join();
    }
  } join{done, release};

  TForm1 form(Machine(volume.Root()));
  form.LogPath = volume.LogPath();
  form.show();
  ASSERT_EQ(form.cmdDrives->count(), 1);

  // The drive comes in after the list was drawn.
  const std::string root = volume.Root();
  testing::WriteDisk(root, {"sdy", "8:240"});
  testing::MakeDirs(root + "/dev");
  // The machine tree's device is a link to the real loop device, so opening it leads to the
  // hanging file.
  ASSERT_EQ(::symlink(loop.c_str(), (root + "/dev/sdy").c_str()), 0);

  const auto pressed = std::chrono::steady_clock::now();
  QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
  EXPECT_LT(std::chrono::steady_clock::now() - pressed, 2s) << "Check waited for the other drive";
  EXPECT_EQ(AnswerNotices(form), Notices{kChecked});
  ExpectAtRest(form);
  EXPECT_EQ(form.Cell(2, 1), QStringLiteral("TESTVOL (vfat)"));
  EXPECT_EQ(form.Cell(1, 2), QStringLiteral("1 file"));

  // The list still follows the machine: the hung drive is listed without its
  // label once the lookup gives up on it, and a stick plugged in afterwards
  // shows up, while the hung drive's first read has still not returned.
  testing::WriteDisk(root, {"sdx", "8:256"});
  // Three entries: the volume under check, the hung sdy and the new sdx.
  EXPECT_TRUE(WaitUntil([&] { return form.cmdDrives->count() == 3; }, 15s))
      << "the list stopped following the machine: " << form.cmdDrives->count() << " entries";
  // The selection must stay on the user's drive while entries are added around it.
  EXPECT_TRUE(form.cmdDrives->currentText().contains(QStringLiteral("/dev/sdz")))
      << form.cmdDrives->currentText().toStdString();
  EXPECT_FALSE(released) << "the list needed the hung read released";
}

// However fast the buttons are pressed, one job runs at a time, and a stopped run leaves nothing
// behind in the counts of the next.
void RapidCheckStopCheckWindow() {
  ZODIZEDE_REQUIRE_FUSE();
  TestVolume volume({{"big", 16 * kBlock}, {"d/small", 1000}}, {Fault::Slow("/big", 20000)});
  TForm1 form(Machine(volume.Root()));
  form.LogPath = volume.LogPath();
  form.show();
  // Watches, all through the test, how many jobs have the large file open.
  int mostOpen = 0;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout,
                   [&] { mostOpen = std::max(mostOpen, OpenCount(::getpid(), volume.Fs().Path("big"))); });
  // The timer fires only while the event loop runs, which it does during the waits and while
  // notices are answered.
  watch.start(1);

  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
    const CheckRun* job = form.CurrentScan.get();
    ASSERT_NE(job, nullptr);
    QTest::mouseClick(form.cmdStop, Qt::LeftButton);
    // Check again at once, by the button and behind its back: not taken.
    QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
    // Calling the handler directly gets past a disabled button, so the handler itself has to
    // refuse while a job exists.
    form.cmdCheckClick();
    EXPECT_EQ(form.CurrentScan.get(), job);
    if (round % 2 == 1) QTest::qWait(100);  // sometimes in the middle of the file
    EXPECT_EQ(AnswerNotices(form), Notices{kFailed});
    EXPECT_FALSE(form.cmdStop->isEnabled());
    // Check is taken again the moment the run has ended.
  }
  QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
  EXPECT_EQ(AnswerNotices(form), Notices{kChecked});
  ExpectAtRest(form);
  watch.stop();
  // From zero: the counts of one whole check.
  EXPECT_EQ(form.Cell(1, 2), QStringLiteral("2 files"));
  // 16 * 65536 + 1000 = 1049576 bytes, just over 1 MiB. Bytes carried over from the five stopped
  // rounds would raise the figure.
  EXPECT_EQ(form.Cell(2, 2), QStringLiteral(" 1.0 MB"));
  EXPECT_EQ(form.Cell(2, 3), QStringLiteral("0"));
  // Exactly 1 says two things: the watch did catch the file open, and two jobs did not hold it at
  // once.
  EXPECT_EQ(mostOpen, 1);
  EXPECT_EQ(LogBody(volume.LogPath()).back(), "All done");
}

// Stop stays available while the final notices are shown, but by then the walk is over. Pressing
// it at each notice changes the status for the moment, not the result: the same notices come and
// the log still ends with "All done".
void StopDuringFinalNoticesWindow() {
  ZODIZEDE_REQUIRE_FUSE();
  TestVolume volume({{"a", 1000}, {"b", 70000}}, {Fault::Eio("/b", kBlock, kBlock + 1)});
  TForm1 form(Machine(volume.Root()));
  form.LogPath = volume.LogPath();
  QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
  const Notices notices = AnswerNotices(form, [&](QMessageBox*) {
    // A failed ASSERT here leaves just this callback; the case itself goes on.
    ASSERT_TRUE(form.cmdStop->isEnabled());
    QTest::mouseClick(form.cmdStop, Qt::LeftButton);
    EXPECT_EQ(form.Status->text(), QStringLiteral("PLEASE WAIT, terminating the scan"));
  });
  EXPECT_EQ(notices, (Notices{kCheckedWrong, kErrors, kOneUnreadable}));
  ExpectAtRest(form);
  EXPECT_EQ(form.Status->text(), QStringLiteral("Done"));
  EXPECT_EQ(form.Cell(2, 3), QStringLiteral("1"));
  EXPECT_EQ(LogBody(volume.LogPath()).back(), "All done");
}

// With no drive to check, the button leads to one notice, even with Stop and a second Check
// pressed straight after it. The rounds show that the window recovers each time.
void NoDriveWindow() {
  testing::TempDir machine, logDir;
  testing::WriteMachine(machine.Path(), testing::kRootMountLine, {});
  const std::string logPath = logDir.Path("ravide.log");
  testing::WriteFile(logPath, std::string_view("earlier\n"));
  TForm1 form(Machine(machine.Path()));
  form.LogPath = logPath;
  ASSERT_EQ(form.cmdDrives->count(), 0);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
    QTest::mouseClick(form.cmdStop, Qt::LeftButton);
    QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
    EXPECT_EQ(AnswerNotices(form), (Notices{{QString::fromLatin1(kNoDriveNotice), QMessageBox::Warning}}));
    ExpectAtRest(form);
  }
  EXPECT_EQ(form.cmdDrives->placeholderText(), QString::fromLatin1(kNoDrivePlaceholder));
  // The earlier log survives: the file must not be emptied until there is something to check.
  EXPECT_EQ(testing::ReadFile(logPath), "earlier\n");
}

// A drive without a usable medium gets a notice that says why and, where it helps, what to do. No
// check starts, so no log is created.
void NothingMountedWindow() {
  testing::TempDir machine, logDir;
  // An empty card reader, and a stick nobody mounted.
  testing::WriteMachine(machine.Path(), testing::kRootMountLine,
                        {{"sdb", "8:224", true, 0}, {"sdc", "8:225", true, 2048}});
  TForm1::Options options = Machine(machine.Path());
  options.mountMedia = false;  // as where no UDisks2 runs
  TForm1 form(options);
  form.LogPath = logDir.Path("ravide.log");
  ASSERT_EQ(form.cmdDrives->count(), 2);
  const QString expected[] = {
      QStringLiteral("There is no medium in /dev/sdb."),
      QStringLiteral(
          "The medium in /dev/sdc is not mounted, and there is no UDisks2 service to mount it. Mount it "
          "with the file manager, or as root: mount -o ro /dev/sdc /mnt, then check it again."),
  };
  for (int drive = 0; drive < 2; ++drive) {
    SCOPED_TRACE(drive);
    form.cmdDrives->setCurrentIndex(drive);
    QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
    QString shown = expected[drive];
    // The command's spaces do not break the line.
    const QString command = QStringLiteral("mount -o ro /dev/sdc /mnt");
    // Notices are compared as exact text, so the expected one needs the same no-break spaces. The
    // text for sdb does not hold the command and stays as it is.
    shown.replace(command, QString(command).replace(QLatin1Char(' '), QChar(0x00A0)));
    EXPECT_EQ(AnswerNotices(form), (Notices{{shown, QMessageBox::Warning}}));
    ExpectAtRest(form);
  }
  EXPECT_FALSE(Exists(form.LogPath));
}

}  // namespace zodizede::faults
