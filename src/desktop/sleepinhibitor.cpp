#include "desktop/sleepinhibitor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <utility>

namespace zodizede::desktop {

namespace {
// A logind that does not answer within this long is taken for none.
constexpr int kTimeoutMs = 5000;
}  // namespace

QString CheckReason() {
  return QCoreApplication::translate("zodizede::desktop", "Checking a volume for readability");
}

SleepInhibitor::SleepInhibitor(QString who, QObject* parent) : QObject(parent), who_(std::move(who)) {}

SleepInhibitor::~SleepInhibitor() { Release(); }

void SleepInhibitor::Acquire(const QString& why) {
  if (pending_ != nullptr || Held()) return;
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) return;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
      QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
  call << QStringLiteral("sleep:idle") << who_ << why << QStringLiteral("block");
  pending_ = new QDBusPendingCallWatcher(bus.asyncCall(call, kTimeoutMs), this);
  connect(pending_, &QDBusPendingCallWatcher::finished, this, &SleepInhibitor::Answered);
}

void SleepInhibitor::Answered(QDBusPendingCallWatcher* watcher) {
  if (watcher != pending_) return;
  pending_ = nullptr;
  const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *watcher;
  // An error (no logind, not allowed) leaves the machine as it was.
  if (reply.isValid()) lock_ = reply.value();
  watcher->deleteLater();
}

void SleepInhibitor::Release() {
  // An answer still to come is dropped with its descriptor, unread.
  delete std::exchange(pending_, nullptr);
  lock_ = QDBusUnixFileDescriptor();
}

void SleepInhibitor::WaitForAnswer() {
  if (pending_ == nullptr) return;
  pending_->waitForFinished();
  // The answer is normally taken on the way out of waitForFinished.
  if (pending_ != nullptr) Answered(pending_);
}

}  // namespace zodizede::desktop
