// Task-bar progress as a desktop sees it: the Update signals on a real
// session bus (the test runs under dbus-run-session), caught by a second
// connection the way a dock listens.

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDeadlineTimer>
#include <QObject>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support.h"
#include "window/taskbarprogress.h"

using zodizede::window::TaskbarProgress;
using namespace zodizede::testing;
using namespace std::chrono_literals;

namespace {

struct Update {
  QString path;
  QString appUri;
  bool visible = false;
  std::optional<double> progress;
};

class Listener : public QObject {
  Q_OBJECT
 public:
  Listener() : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("listener"))) {
    connected_ = bus_.isConnected() &&
                 bus_.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                              QStringLiteral("Update"), this, SLOT(OnUpdate(QDBusMessage)));
  }
  ~Listener() override { QDBusConnection::disconnectFromBus(QStringLiteral("listener")); }

  bool Connected() const { return connected_; }

  // The updates for one desktop entry received so far, in order.
  std::vector<Update> For(const QString& desktopId) const {
    std::vector<Update> out;
    for (const Update& u : updates_)
      if (u.appUri == QStringLiteral("application://") + desktopId + QStringLiteral(".desktop"))
        out.push_back(u);
    return out;
  }

  // Runs the event loop until `count` updates for desktopId are in.
  bool WaitFor(const QString& desktopId, std::size_t count) {
    const QDeadlineTimer deadline(10s);
    while (For(desktopId).size() < count) {
      if (deadline.hasExpired()) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
  }

 private slots:
  void OnUpdate(const QDBusMessage& message) {
    Update update;
    update.path = message.path();
    const QList<QVariant> args = message.arguments();
    if (args.size() == 2) {
      update.appUri = args[0].toString();
      const QVariantMap properties = qdbus_cast<QVariantMap>(args[1]);
      update.visible = properties.value(QStringLiteral("progress-visible")).toBool();
      if (properties.contains(QStringLiteral("progress")))
        update.progress = properties.value(QStringLiteral("progress")).toDouble();
    }
    updates_.push_back(update);
  }

 private:
  QDBusConnection bus_;
  bool connected_ = false;
  std::vector<Update> updates_;
};

#define REQUIRE_SESSION_BUS()                                                                            \
  ZODIZEDE_REQUIRE(                                                                                      \
      std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr && QDBusConnection::sessionBus().isConnected(), \
      "a session bus (run the test under dbus-run-session, Debian package dbus)")

// Signals of one connection arrive in order: once the sentinel's update is
// in, every update sent before it is in too, and nothing more will come.
void Settle(Listener& listener) {
  TaskbarProgress sentinel(QStringLiteral("sentinel"));
  sentinel.Show(1);
  ASSERT_TRUE(listener.WaitFor(QStringLiteral("sentinel"), 1)) << "the sentinel's update never arrived";
}

}  // namespace

// What goes out for each call: changes only, the value as a fraction, the
// visibility, on our object path and for our desktop entry.
TEST(TaskbarProgress, SendsChangesOnly) {
  REQUIRE_SESSION_BUS();
  Listener listener;
  ASSERT_TRUE(listener.Connected());

  struct Step {
    std::optional<int> show;     // empty: Hide()
    std::optional<double> sent;  // the progress sent; -1: a hide; empty: nothing sent
  };
  const Step steps[] = {
      {{}, {}},    // hidden already
      {0, 0.0},    // first show, at 0
      {0, {}},     // same value
      {42, 0.42},  //
      {42, {}},    //
      {250, 1.0},  // kept within 0-100
      {100, {}},   // the same 100 after that
      {{}, -1.0},  // hide
      {{}, {}},    // hidden already
      {-5, 0.0},   // shown again, at 0 (a hide in between: sent although 0 was sent before)
      {{}, -1.0},  //
  };
  std::vector<double> expected;
  {
    // A program that set no desktop file name: no entry to show progress on.
    TaskbarProgress unnamed{QString()};
    TaskbarProgress progress(QStringLiteral("zodizede"));
    for (const Step& step : steps) {
      if (step.show) {
        progress.Show(*step.show);
        unnamed.Show(*step.show);
      } else {
        progress.Hide();
        unnamed.Hide();
      }
      if (step.sent) expected.push_back(*step.sent);
    }
    Settle(listener);
  }
  EXPECT_TRUE(listener.For(QString()).empty()) << "sent without a desktop entry";

  const std::vector<Update> updates = listener.For(QStringLiteral("zodizede"));
  ASSERT_EQ(updates.size(), expected.size());
  for (std::size_t i = 0; i < updates.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(updates[i].path, QString::fromLatin1(TaskbarProgress::kObjectPath));
    if (expected[i] < 0) {
      EXPECT_FALSE(updates[i].visible);
    } else {
      EXPECT_TRUE(updates[i].visible);
      ASSERT_TRUE(updates[i].progress.has_value());
      EXPECT_DOUBLE_EQ(*updates[i].progress, expected[i]);
    }
  }
}

// A window closed mid-check: the bar must not stay on the dock after the
// program has ended. The child shows 30 % and exits at once.
TEST(TaskbarProgress, HiddenWhenTheProgramEnds) {
  REQUIRE_SESSION_BUS();
  Listener listener;
  ASSERT_TRUE(listener.Connected());

  const RunResult run = zodizede::testing::Run(
      {QCoreApplication::applicationFilePath().toStdString(), "--show-and-exit=ending"}, 30s);
  ASSERT_TRUE(run.exited) << run.err;
  ASSERT_EQ(run.exitCode, 0) << run.err;

  ASSERT_TRUE(listener.WaitFor(QStringLiteral("ending"), 2));
  const std::vector<Update> updates = listener.For(QStringLiteral("ending"));
  EXPECT_TRUE(updates[0].visible);
  EXPECT_DOUBLE_EQ(updates[0].progress.value_or(-1), 0.30);
  EXPECT_FALSE(updates[1].visible);
}

// Without a session bus the window works as ever: no failure, no message.
TEST(TaskbarProgress, NoBusIsQuiet) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> set;
    std::vector<std::string> unset;
  };
  const Case cases[] = {
      {"bus address of a socket that is not there",
       {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus"}},
       {"DISPLAY"}},
      {"no bus address and no display", {}, {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunOptions options;
    options.environment = c.set;
    options.unsetEnvironment = c.unset;
    const RunResult run = zodizede::testing::Run(
        {QCoreApplication::applicationFilePath().toStdString(), "--show-and-exit=quiet"}, 30s, options);
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
  }
}

int main(int argc, char** argv) {
  // The child of the tests above: a program that shows progress and ends.
  const std::string prefix = "--show-and-exit=";
  if (argc == 2 && std::string(argv[1]).rfind(prefix, 0) == 0) {
    QCoreApplication application(argc, argv);
    TaskbarProgress progress(QString::fromStdString(std::string(argv[1]).substr(prefix.size())));
    progress.Show(30);
    return 0;
  }
  QCoreApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

#include "test_taskbarprogress.moc"
