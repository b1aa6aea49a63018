// The job publishes what the window shows and reads on; the window shows the
// newest of it once a frame. A window that is slow, or not running its event
// loop at all, must not hold up the reading, and must still end up showing
// the right counts and title.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "applicationtitle.h"
#include "core.h"
#include "harness.h"
#include "scan/progress.h"

namespace zodizede {
namespace {

using namespace std::chrono_literals;
using app::TForm1;
using testing::ClickOk;
using testing::TestVolume;
using testing::WaitUntil;

TForm1::Options Machine(const std::string& root) {
  TForm1::Options options;
  options.systemRoot.path = root;
  return options;
}

// `count` files of 1-4 KiB spread over `directories` directories, added to
// the volume's source. Returns their bytes.
std::int64_t AddSmallFiles(const TestVolume& volume, int count, int directories) {
  std::int64_t total = 0;
  for (int d = 0; d < directories; ++d) testing::MakeDirs(volume.Source("d" + std::to_string(d)));
  for (int i = 0; i < count; ++i) {
    const std::uint64_t size = 1024 + (i * 997) % 3072;
    testing::WriteFile(volume.Source("d" + std::to_string(i % directories) + "/f" + std::to_string(i)), size);
    total += std::int64_t(size);
  }
  return total;
}

// Bytes the fault filesystem's server has read from its source: every byte
// the job reads passes through it, as the job drops each file's cached pages.
std::int64_t ServerBytesRead(pid_t server) {
  std::ifstream io("/proc/" + std::to_string(server) + "/io");
  std::string key;
  std::int64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

// Presses OK on each notice until the run has ended; returns their texts.
QStringList AnswerNotices(TForm1& form) {
  QStringList texts;
  while (form.ScanRunning() && texts.size() < 5) {
    QMessageBox* box = nullptr;
    WaitUntil([&] { return (box = testing::VisibleBox("Notice")) != nullptr || !form.ScanRunning(); }, 60s);
    if (box == nullptr) break;
    texts << box->text();
    ClickOk(box);
  }
  EXPECT_TRUE(WaitUntil([&] { return !form.ScanRunning(); }, 60s));
  return texts;
}

// What a finished check of `files` files and `bytes` bytes without a failed
// read leaves in the window.
void ExpectFinished(TForm1& form, int files, std::int64_t bytes) {
  EXPECT_EQ(form.Cell(2, 1), QStringLiteral("TESTVOL (vfat)"));
  EXPECT_EQ(form.Cell(1, 2), QString::fromStdString(FilesText(files)));
  EXPECT_EQ(form.Cell(2, 2), QString::fromStdString(MegabytesText(bytes)));
  EXPECT_EQ(form.Cell(2, 3), QStringLiteral("0"));
  EXPECT_EQ(form.ProgressFile->value(), 100);
  EXPECT_EQ(form.Status->text(), QStringLiteral("Done"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Zodizede"));
  EXPECT_EQ(app::ApplicationTitle::Get(), QStringLiteral("Zodizede"));
  EXPECT_TRUE(form.cmdCheck->isEnabled());
  EXPECT_FALSE(form.cmdStop->isEnabled());
}

TEST(WindowFrames, JobReadsEveryFileWhileTheWindowRunsNoEventLoop) {
  ZODIZEDE_REQUIRE_FUSE();
  TestVolume volume({{"top", 8 * 65536}});
  const std::int64_t bytes = 8 * 65536 + AddSmallFiles(volume, 300, 6);
  TForm1 form(Machine(volume.Root()));
  form.LogPath = volume.LogPath();
  form.show();
  const pid_t server = volume.ServerPid();
  const std::int64_t before = ServerBytesRead(server);
  ASSERT_GE(before, 0);

  QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
  // The UI thread is held from here until the job has read every byte (or
  // for half a minute, the case of a job that waits for the window): no
  // event is processed, so no display step can be carried out meanwhile.
  QElapsedTimer held;
  held.start();
  bool readAll = false;
  while (!readAll && held.elapsed() < 30000) {
    std::this_thread::sleep_for(5ms);
    readAll = ServerBytesRead(server) - before >= bytes;
  }
  EXPECT_TRUE(readAll) << "the job read " << ServerBytesRead(server) - before << " of " << bytes
                       << " bytes while the window ran no event loop for " << held.elapsed() << " ms";
  // Nothing was shown while the UI thread was held.
  EXPECT_EQ(form.Cell(1, 1), QStringLiteral("Scanning..."));

  EXPECT_EQ(AnswerNotices(form), QStringList{QString::fromLatin1(kNoticeChecked)});
  ExpectFinished(form, 301, bytes);
}

TEST(WindowFrames, ManySmallFilesWhileTheUiThreadIsKeptBusy) {
  ZODIZEDE_REQUIRE_FUSE();
  TestVolume volume({{"top", 3 * 65536 + 5}});
  const int directories = 12;
  const std::int64_t bytes = 3 * 65536 + 5 + AddSmallFiles(volume, 1500, directories);
  TForm1 form(Machine(volume.Root()));
  form.LogPath = volume.LogPath();
  form.show();
  QSignalSpy titles(&form, &QWidget::windowTitleChanged);

  // Every pass of the event loop spends 30 ms on other work: the window
  // shows a frame now and then, far fewer than the job publishes.
  QTimer busy;
  QObject::connect(&busy, &QTimer::timeout, [] {
    QElapsedTimer spent;
    spent.start();
    while (spent.elapsed() < 30) {
    }
  });
  busy.start(0);
  QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
  const QStringList notices = AnswerNotices(form);
  busy.stop();

  EXPECT_EQ(notices, QStringList{QString::fromLatin1(kNoticeChecked)});
  ExpectFinished(form, 1501, bytes);
  // The title carried the volume bar's position on the way.
  ASSERT_GE(titles.count(), 2);
  EXPECT_TRUE(titles.at(0).at(0).toString().endsWith(QStringLiteral("% Zodizede")));
  EXPECT_EQ(titles.last().at(0).toString(), QStringLiteral("Zodizede"));

  // The log is the job's alone: every directory once, then the closing line.
  std::ifstream in(volume.LogPath());
  std::stringstream log;
  log << in.rdbuf();
  for (int d = 0; d < directories; ++d) {
    const std::string line = "DIR:   " + volume.MountPoint() + "/d" + std::to_string(d) + "\n";
    const auto at = log.str().find(line);
    EXPECT_NE(at, std::string::npos) << line;
    EXPECT_EQ(log.str().find(line, at + 1), std::string::npos) << line;
  }
  EXPECT_TRUE(log.str().ends_with("All done\n")) << log.str();
}

}  // namespace
}  // namespace zodizede
