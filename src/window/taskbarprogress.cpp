#include "window/taskbarprogress.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

#include <algorithm>

namespace zodizede::window {

namespace {

constexpr const char* kInterface = "com.canonical.Unity.LauncherEntry";

}  // namespace

TaskbarProgress::TaskbarProgress(const QString& desktopId)
    : appUri_(desktopId.isEmpty()
                  ? QString()
                  : QStringLiteral("application://") + desktopId + QStringLiteral(".desktop")) {}

TaskbarProgress::~TaskbarProgress() {
  if (!visible_) return;
  Hide();
  // Signals leave from the bus connection's own thread; a round trip to the
  // bus makes sure the hide went out before the program ends. Only when a
  // bus is there (the call would fail at once anyway).
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (bus.isConnected())
    bus.call(QDBusMessage::createMethodCall(
                 QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                 QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")),
             QDBus::Block, 1000);
}

void TaskbarProgress::Show(int percent) {
  percent = std::clamp(percent, 0, 100);
  if (visible_ && percent == percent_) return;
  visible_ = true;
  percent_ = percent;
  Send(true);
}

void TaskbarProgress::Hide() {
  if (!visible_) return;
  visible_ = false;
  Send(false);
}

void TaskbarProgress::Send(bool visible) {
  // Without a desktop entry no task bar knows where the progress belongs.
  if (appUri_.isEmpty()) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  QDBusMessage message = QDBusMessage::createSignal(
      QString::fromLatin1(kObjectPath), QString::fromLatin1(kInterface), QStringLiteral("Update"));
  QVariantMap properties;
  properties.insert(QStringLiteral("progress-visible"), visible);
  if (visible) properties.insert(QStringLiteral("progress"), percent_ / 100.0);
  message << appUri_ << properties;
  bus.send(message);
}

}  // namespace zodizede::window
