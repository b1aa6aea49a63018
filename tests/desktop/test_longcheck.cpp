// A long check as the desktop sees it: logind's sleep lock held while the
// window or zodizede-check reads and closed when the check ends, and the
// notification that tells a window in the background how the check ended.
// logind and the notification server are stand-ins (fakedesktop.h) on the
// test's private bus, which also serves as the system bus here.

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

#include "desktop/notifier.h"
#include "desktop/sleepinhibitor.h"
#include "fakedesktop.h"
#include "support.h"
#include "translations/translations.h"
#include "window.h"
#include "window/mainwindow.h"

namespace zodizede {
namespace {

using namespace std::chrono_literals;
using desktop::Notifier;
using desktop::SleepInhibitor;
using testing::FakeDesktop;
using testing::Fault;
using testing::TestVolume;
using testing::WaitUntil;
using window::TForm1;

#define REQUIRE_PRIVATE_BUS()                                                                            \
  ZODIZEDE_REQUIRE(                                                                                      \
      std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr && QDBusConnection::sessionBus().isConnected(), \
      "a private bus (run the test under dbus-run-session, Debian package dbus)")

// Messages Qt would print (a bus that is not there must stay unmentioned).
std::vector<QString>* messages = nullptr;
void Record(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (messages) messages->push_back(text);
}

TEST(SleepLock, HeldUntilReleased) {
  REQUIRE_PRIVATE_BUS();
  FakeDesktop fake(FakeDesktop::kLogind);
  ASSERT_TRUE(fake.Ready());

  SleepInhibitor inhibitor(QStringLiteral("Zodizede"));
  inhibitor.Acquire(QStringLiteral("Checking a volume"));
  inhibitor.Acquire(QStringLiteral("again"));  // one lock per check
  ASSERT_TRUE(WaitUntil([&] { return inhibitor.Held(); }, 10s));
  ASSERT_EQ(fake.logind.calls.size(), 1u);
  const auto& call = fake.logind.calls[0];
  EXPECT_EQ(call.what, QStringLiteral("sleep:idle"));
  EXPECT_EQ(call.who, QStringLiteral("Zodizede"));
  EXPECT_EQ(call.why, QStringLiteral("Checking a volume"));
  EXPECT_EQ(call.mode, QStringLiteral("block"));
  EXPECT_FALSE(fake.logind.Released(0));

  inhibitor.Release();
  EXPECT_FALSE(inhibitor.Held());
  EXPECT_TRUE(fake.logind.Released(0));
  inhibitor.Release();  // twice is harmless

  // Released before logind has answered: the answer's descriptor is closed
  // unread when it comes.
  inhibitor.Acquire(QStringLiteral("short"));
  inhibitor.Release();
  ASSERT_TRUE(WaitUntil([&] { return fake.logind.calls.size() == 2; }, 10s));
  EXPECT_TRUE(WaitUntil([&] { return fake.logind.Released(1); }, 10s));
  EXPECT_FALSE(inhibitor.Held());

  // A program without an event loop waits for the answer.
  {
    SleepInhibitor blocking(QStringLiteral("Zodizede"));
    blocking.Acquire(QStringLiteral("tool"));
    // The stand-in answers on this thread's event loop: run it meanwhile.
    ASSERT_TRUE(WaitUntil([&] { return fake.logind.calls.size() == 3; }, 10s));
    blocking.WaitForAnswer();
    EXPECT_TRUE(blocking.Held());
  }
  // The reply that carried the descriptor goes with the event loop's next turn.
  EXPECT_TRUE(WaitUntil([&] { return fake.logind.Released(2); }, 10s)) << "destroyed with the lock held";
}

// No logind on the bus, or no bus at all: no lock, nothing printed.
TEST(SleepLock, NoLogindIsQuiet) {
  REQUIRE_PRIVATE_BUS();
  std::vector<QString> printed;
  messages = &printed;
  const QtMessageHandler previous = qInstallMessageHandler(Record);
  {
    FakeDesktop fake(FakeDesktop::kNotifications);  // a bus without logind
    SleepInhibitor inhibitor(QStringLiteral("Zodizede"));
    inhibitor.Acquire(QStringLiteral("Checking a volume"));
    inhibitor.WaitForAnswer();
    EXPECT_FALSE(inhibitor.Held());
    inhibitor.Release();
  }
  qInstallMessageHandler(previous);
  messages = nullptr;
  EXPECT_TRUE(printed.empty()) << printed.front().toStdString();
}

TEST(Notification, ShownReplacedAndClicked) {
  REQUIRE_PRIVATE_BUS();
  FakeDesktop fake(FakeDesktop::kNotifications);
  ASSERT_TRUE(fake.Ready());

  Notifier notifier(QStringLiteral("Zodizede"), QStringLiteral("zodizede"), QStringLiteral("zodizede"));
  int clicks = 0;
  notifier.activated = [&] { ++clicks; };
  desktop::NotificationImage image;
  image.width = 2;
  image.height = 1;
  image.rowStride = 8;
  image.data = QByteArray("\xff\x00\x00\xff\x00\xff\x00\xff", 8);
  notifier.Show(QStringLiteral("Disk checked."), QStringLiteral("3 files"), image);
  ASSERT_TRUE(WaitUntil([&] { return fake.notifications.shown.size() == 1; }, 10s));
  // A copy: the next notification may move the recorded ones.
  const testing::FakeNotifications::Notification first = fake.notifications.shown[0];
  EXPECT_EQ(first.appName, QStringLiteral("Zodizede"));
  EXPECT_EQ(first.replacesId, 0u);
  EXPECT_EQ(first.icon, QStringLiteral("zodizede"));
  EXPECT_EQ(first.summary, QStringLiteral("Disk checked."));
  EXPECT_EQ(first.body, QStringLiteral("3 files"));
  EXPECT_TRUE(first.actions.size() >= 2 && first.actions[0] == QStringLiteral("default"));
  EXPECT_EQ(first.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("zodizede"));
  // The icon's pixels, as (iiibiiay).
  const QDBusArgument pixels = first.hints.value(QStringLiteral("image-data")).value<QDBusArgument>();
  EXPECT_EQ(pixels.currentSignature(), QStringLiteral("(iiibiiay)"));
  int width = 0, height = 0, stride = 0, bits = 0, channels = 0;
  bool alpha = false;
  QByteArray data;
  pixels.beginStructure();
  pixels >> width >> height >> stride >> alpha >> bits >> channels >> data;
  pixels.endStructure();
  EXPECT_EQ(std::vector<int>({width, height, stride, bits, channels}), std::vector<int>({2, 1, 8, 8, 4}));
  EXPECT_TRUE(alpha);
  EXPECT_EQ(data, image.data);

  // The next one replaces it, once the server has said which one it is.
  ASSERT_TRUE(WaitUntil([&] { return notifier.ShownId() == first.id; }, 10s));
  notifier.Show(QStringLiteral("Operation was not successfull."), QString());
  ASSERT_TRUE(WaitUntil([&] { return fake.notifications.shown.size() == 2; }, 10s));
  const uint id = fake.notifications.shown[1].id;
  EXPECT_EQ(fake.notifications.shown[1].replacesId, first.id);

  // Clicks: only the notification itself, only ours, raise the window.
  fake.notifications.Invoke(id + 100);
  fake.notifications.Invoke(id, QStringLiteral("other"));
  fake.notifications.Invoke(id);
  EXPECT_TRUE(WaitUntil([&] { return clicks > 0; }, 10s));
  QTest::qWait(200);
  EXPECT_EQ(clicks, 1);
}

// Answers the window's notices until its run has ended.
void AnswerNotices(TForm1& form) {
  while (form.ScanRunning()) {
    QMessageBox* box = nullptr;
    WaitUntil([&] { return (box = testing::VisibleBox("Notice")) != nullptr || !form.ScanRunning(); }, 30s);
    if (box == nullptr) break;
    testing::ClickOk(box);
  }
}

// The window: the lock is held from Check to the end of the walk, the end
// is announced only when the window is in the background, and a click on
// the announcement brings the window back.
TEST(LongCheck, Window) {
  REQUIRE_PRIVATE_BUS();
  ZODIZEDE_REQUIRE_FUSE();
  FakeDesktop fake;
  ASSERT_TRUE(fake.Ready());
  // 16 blocks of 30 ms: time to look while it reads.
  TestVolume volume({{"slow", 1 << 20}, {"quick", 1000}}, {Fault::Slow("/slow", 30000)});
  TForm1::Options options;
  options.systemRoot.path = volume.Root();
  TForm1 form(options);
  form.LogPath = volume.LogPath();
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

  // In front: locked while reading, unlocked at the end, nothing announced.
  form.cmdCheck->click();
  ASSERT_TRUE(WaitUntil([&] { return fake.logind.calls.size() == 1; }, 10s));
  EXPECT_EQ(fake.logind.calls[0].what, QStringLiteral("sleep:idle"));
  EXPECT_EQ(fake.logind.calls[0].mode, QStringLiteral("block"));
  EXPECT_FALSE(fake.logind.calls[0].why.isEmpty());
  ASSERT_TRUE(WaitUntil([&] { return form.ProgressFile->value() > 0; }, 20s));
  EXPECT_FALSE(fake.logind.Released(0)) << "released while reading";
  QMessageBox* notice = testing::WaitForBox("Notice", 30s);
  ASSERT_NE(notice, nullptr);
  // The walk is over: the machine may sleep even while the notice waits.
  EXPECT_TRUE(fake.logind.Released(0));
  AnswerNotices(form);
  QTest::qWait(200);
  EXPECT_TRUE(fake.notifications.shown.empty());

  // In the background: the end is announced, with the window's icon.
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.cmdCheck->click();
  ASSERT_TRUE(WaitUntil([&] { return fake.logind.calls.size() == 2; }, 10s));
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  ASSERT_TRUE(WaitUntil([&] { return fake.notifications.shown.size() == 1; }, 30s));
  EXPECT_TRUE(fake.logind.Released(1));
  const testing::FakeNotifications::Notification shown = fake.notifications.shown[0];
  EXPECT_EQ(shown.summary, QStringLiteral("Disk checked."));
  EXPECT_EQ(shown.body, QStringLiteral("2 files, 1.0 MB read, 0 read errors"));
  EXPECT_EQ(shown.icon, QStringLiteral("zodizede"));
  EXPECT_TRUE(shown.hints.contains(QStringLiteral("image-data")));

  fake.notifications.Invoke(shown.id);
  EXPECT_TRUE(WaitUntil([&] { return form.isActiveWindow(); }, 10s));
  AnswerNotices(form);

  // Stopped: the lock goes too.
  form.cmdCheck->click();
  ASSERT_TRUE(WaitUntil([&] { return fake.logind.calls.size() == 3; }, 10s));
  ASSERT_TRUE(WaitUntil([&] { return form.ProgressFile->value() > 0; }, 20s));
  form.cmdStop->click();
  ASSERT_NE(testing::WaitForBox("Notice", 30s), nullptr);
  EXPECT_TRUE(fake.logind.Released(2));
  AnswerNotices(form);
}

// zodizede-check holds the lock while it reads and lets go when it ends.
TEST(LongCheck, Tool) {
  REQUIRE_PRIVATE_BUS();
  ZODIZEDE_REQUIRE_FUSE();
  FakeDesktop fake(FakeDesktop::kLogind);
  ASSERT_TRUE(fake.Ready());
  testing::TempDir source;
  testing::MakeTree(source.Path(), {{"slow", 1 << 20}});
  testing::FaultFs fs(source.Path(), {Fault::Slow("/slow", 30000)});

  testing::Process tool({ZODIZEDE_CHECK, "--no-log", "--quiet", fs.MountPoint()});
  // The stand-in answers on this thread: keep its event loop going.
  ASSERT_TRUE(WaitUntil([&] { return fake.logind.calls.size() == 1; }, 10s)) << tool.Err();
  EXPECT_EQ(fake.logind.calls[0].who, QStringLiteral("Zodizede"));
  EXPECT_EQ(fake.logind.calls[0].what, QStringLiteral("sleep:idle"));
  EXPECT_EQ(fake.logind.calls[0].mode, QStringLiteral("block"));
  QTest::qWait(100);
  EXPECT_TRUE(tool.Running());
  EXPECT_FALSE(fake.logind.Released(0));
  ASSERT_TRUE(WaitUntil([&] { return !tool.Running(); }, 60s));
  const testing::RunResult run = tool.Wait(10s);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "Disk checked.\n");  // and nothing of the bus
  EXPECT_TRUE(fake.logind.Released(0));

  // Without any bus it checks as ever and says nothing of it.
  testing::RunOptions noBus;
  noBus.environment = {{"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/bus"}};
  const testing::RunResult bare =
      testing::Run({ZODIZEDE_CHECK, "--no-log", "--quiet", source.Path()}, 60s, noBus);
  EXPECT_EQ(bare.exitCode, 0);
  EXPECT_EQ(bare.err, "Disk checked.\n");
}

}  // namespace
}  // namespace zodizede

int main(int argc, char** argv) {
  // logind lives on the system bus: here that is the test's private bus.
  if (const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS"))
    setenv("DBUS_SYSTEM_BUS_ADDRESS", session, 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  unsetenv("LANGUAGE");
  setenv("LC_ALL", "C.UTF-8", 1);  // the texts below are English
  QApplication application(argc, argv);
  zodizede::InstallTranslations();
  QGuiApplication::setDesktopFileName(QStringLiteral("zodizede"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
