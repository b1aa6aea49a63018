/*
 * Sends Notify calls over the session bus without waiting for the answers, and keeps in shown_ the
 * id the server answers with. That id ties the calls together: the next call passes it on to
 * replace the notification, a click counts only if it carries it, and its closing sets it back to
 * 0. Answers and signals arrive through the event loop.
 */
#include "desktop/notifier.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

#include <utility>

namespace zodizede::desktop {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// The action a click on the notification itself invokes.
const QString kDefaultAction = QStringLiteral("default");

}  // namespace

}  // namespace zodizede::desktop

// The "image-data" hint: (iiibiiay) width, height, row stride, alpha, bits
// per sample, channels, pixels.
QDBusArgument& operator<<(QDBusArgument& argument, const zodizede::desktop::NotificationImage& image) {
  // The order and types written here must match that signature field by field: with alpha the two
  // ints before the pixels are 8 and 4, without it 8 and 3.
  argument.beginStructure();
  argument << image.width << image.height << image.rowStride << image.hasAlpha << 8
           << (image.hasAlpha ? 4 : 3) << image.data;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, zodizede::desktop::NotificationImage& image) {
  // Read only to get to the pixels behind them, then dropped: the writer derives both anew.
  int bitsPerSample = 0;
  int channels = 0;
  argument.beginStructure();
  argument >> image.width >> image.height >> image.rowStride >> image.hasAlpha >> bitsPerSample >> channels >>
      image.data;
  argument.endStructure();
  return argument;
}

Q_DECLARE_METATYPE(zodizede::desktop::NotificationImage)

namespace zodizede::desktop {

Notifier::Notifier(QString appName, QString iconName, QString desktopEntry, QObject* parent)
    : QObject(parent),
      appName_(std::move(appName)),
      iconName_(std::move(iconName)),
      desktopEntry_(std::move(desktopEntry)) {
  // Without this registration QtDBus cannot marshal the image inside the hints' QVariant.
  qDBusRegisterMetaType<NotificationImage>();
}

Notifier::~Notifier() = default;

void Notifier::Show(const QString& summary, const QString& body, const NotificationImage& image) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  // Listening from the first notification on: a program that never shows
  // one adds no match rules to the bus.
  if (!listening_) {
    listening_ = true;
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                SLOT(OnActionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                SLOT(OnClosed(uint, uint)));
  }
  QVariantMap hints;
  if (!desktopEntry_.isEmpty()) hints.insert(QStringLiteral("desktop-entry"), desktopEntry_);
  if (!image.data.isEmpty()) hints.insert(QStringLiteral("image-data"), QVariant::fromValue(image));
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  // The server picks its own time to hide it (-1).
  call << appName_ << shown_ << iconName_ << summary << body << QStringList{kDefaultAction, appName_} << hints
       << -1;
  // Being a child of the notifier, a watcher still unanswered is destroyed with it.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, &Notifier::Answered);
}

void Notifier::Answered(QDBusPendingCallWatcher* watcher) {
  const QDBusPendingReply<uint> reply = *watcher;
  if (reply.isValid()) shown_ = reply.value();
  watcher->deleteLater();
}

void Notifier::OnActionInvoked(uint id, const QString& action) {
  // The match rules name no id, so signals about other programs' notifications can arrive here
  // too; the id tells ours apart.
  if (id != 0 && id == shown_ && action == kDefaultAction && activated) activated();
}

void Notifier::OnClosed(uint id, uint) {
  // The next Show then passes 0, which asks the server for a new notification instead of a
  // replacement.
  if (id == shown_) shown_ = 0;
}

}  // namespace zodizede::desktop
