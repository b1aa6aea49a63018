/*
 * Plays logind and the notification service on the session bus, so that a test can see what a
 * program asks of them. FakeDesktop opens one named connection and registers the chosen objects
 * and service names on it; calls then land in Inhibit and Notify, which record their arguments.
 * Released and Invoke serve the test: one tells whether a lock was let go, the other sends a
 * chosen action back as a signal.
 */
#include "fakedesktop.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace zodizede::testing {

namespace {
const QString kConnection = QStringLiteral("fake-desktop");
}  // namespace

FakeLogind::~FakeLogind() {
  for (const Inhibition& call : calls)
    if (call.readEnd >= 0) ::close(call.readEnd);
}

// The lock is a pipe's write end; the read end stays in calls. Once the last copy of the write end
// is closed, the read end hangs up. If no pipe can be made, nothing is recorded.
QDBusUnixFileDescriptor FakeLogind::Inhibit(const QString& what, const QString& who, const QString& why,
                                            const QString& mode) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return {};
  calls.push_back({what, who, why, mode, ends[0]});
  // The reply carries a copy; ours goes at once, as logind keeps none.
  QDBusUnixFileDescriptor handed(ends[1]);
  ::close(ends[1]);
  return handed;
}

// The zero timeout makes this a look at the present state, without waiting.
bool FakeLogind::Released(std::size_t i) const {
  pollfd p{calls.at(i).readEnd, POLLIN, 0};
  return ::poll(&p, 1, 0) == 1 && (p.revents & POLLHUP) != 0;
}

uint FakeNotifications::Notify(const QString& appName, uint replacesId, const QString& icon,
                               const QString& summary, const QString& body, const QStringList& actions,
                               const QVariantMap& hints, int timeout) {
  // A replacement keeps the id it was given; otherwise the counter hands out the next one.
  const uint id = replacesId != 0 ? replacesId : next_++;
  shown.push_back({appName, replacesId, icon, summary, body, actions, hints, timeout, id});
  return id;
}

void FakeNotifications::Invoke(uint id, const QString& action) {
  QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                   QStringLiteral("org.freedesktop.Notifications"),
                                                   QStringLiteral("ActionInvoked"));
  signal << id << action;
  bus_.send(signal);
}

FakeDesktop::FakeDesktop(int services)
    : notifications(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnection)),
      bus_(QDBusConnection(kConnection)) {
  if (!bus_.isConnected()) return;
  ready_ = true;
  if (services & kLogind) {
    // The object is registered before the name, so a client that sees the service appear finds it
    // answering.
    ready_ = ready_ &&
             bus_.registerObject(QStringLiteral("/org/freedesktop/login1"), &logind,
                                 QDBusConnection::ExportAllSlots) &&
             bus_.registerService(QStringLiteral("org.freedesktop.login1"));
  }
  if (services & kNotifications) {
    ready_ = ready_ &&
             bus_.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &notifications,
                                 QDBusConnection::ExportAllSlots) &&
             bus_.registerService(QStringLiteral("org.freedesktop.Notifications"));
  }
}

FakeDesktop::~FakeDesktop() {
  bus_.unregisterService(QStringLiteral("org.freedesktop.login1"));
  bus_.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
  bus_.unregisterObject(QStringLiteral("/org/freedesktop/login1"));
  bus_.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
  QDBusConnection::disconnectFromBus(kConnection);
}

}  // namespace zodizede::testing
