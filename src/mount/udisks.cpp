#include "mount/udisks.h"

#include <sys/sysmacros.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QList>
#include <QVariantMap>

namespace zodizede::mount {

namespace {

// Why UDisks2 could not mount or unmount it, where it says nothing itself.
constexpr const char* kUdisksUnknownDevice =
    QT_TRANSLATE_NOOP("zodizede::Texts", "UDisks2 does not know the device");
constexpr const char* kUdisksGone = QT_TRANSLATE_NOOP("zodizede::Texts", "UDisks2 is gone");
constexpr const char* kCannotEject =
    QT_TRANSLATE_NOOP("zodizede::Texts", "the drive cannot eject its medium");

// One of the reasons above, in the user's language where the program has
// installed one (as the displays' phrasebooks say it).
std::string Said(const char* text) {
  return QCoreApplication::translate("zodizede::Texts", text).toLocal8Bit().toStdString();
}

const QString kService = QStringLiteral("org.freedesktop.UDisks2");
const QString kManagerPath = QStringLiteral("/org/freedesktop/UDisks2/Manager");
const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");

// Listing and property reads answer at once; a mount waits for polkit's
// prompt and for a slow disc to spin up.
constexpr int kQueryTimeoutMs = 25000;
constexpr int kMountTimeoutMs = 300000;

// Errors that mean nobody serves UDisks2 on this bus.
bool ServiceMissing(const QDBusMessage& reply) {
  const QString name = reply.errorName();
  return name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
         name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
         name == QLatin1String("org.freedesktop.DBus.Error.Disconnected") ||
         name.startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn."));
}

struct Lookup {
  MountStatus status = MountStatus::Failed;  // Mounted here: found
  QString path;
  std::string error;
};

// The UDisks2 object of the block device with this number: found by number,
// not by name, so that whatever /dev calls it, it is this device.
Lookup FindBlockObject(QDBusConnection& bus, unsigned major, unsigned minor) {
  Lookup found;
  if (!bus.isConnected()) {
    found.status = MountStatus::NoService;
    return found;
  }
  QDBusMessage list = QDBusMessage::createMethodCall(kService, kManagerPath,
                                                     QStringLiteral("org.freedesktop.UDisks2.Manager"),
                                                     QStringLiteral("GetBlockDevices"));
  list << QVariantMap{};
  const QDBusMessage reply = bus.call(list, QDBus::Block, kQueryTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
    found.status = ServiceMissing(reply) ? MountStatus::NoService : MountStatus::Failed;
    found.error = reply.errorMessage().toStdString();
    return found;
  }
  const auto paths = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().first());
  const qulonglong wanted = makedev(major, minor);
  for (const QDBusObjectPath& path : paths) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        kService, path.path(), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kBlock << QStringLiteral("DeviceNumber");
    const QDBusMessage value = bus.call(get, QDBus::Block, kQueryTimeoutMs);
    if (value.type() != QDBusMessage::ReplyMessage || value.arguments().isEmpty()) continue;
    if (value.arguments().first().value<QDBusVariant>().variant().toULongLong() == wanted) {
      found.status = MountStatus::Mounted;
      found.path = path.path();
      return found;
    }
  }
  found.error = Said(kUdisksUnknownDevice);
  return found;
}

// A property of an object; invalid when it has none (or no such interface).
QVariant Property(QDBusConnection& bus, const QString& path, const QString& interface, const QString& name) {
  QDBusMessage get = QDBusMessage::createMethodCall(
      kService, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  get << interface << name;
  const QDBusMessage value = bus.call(get, QDBus::Block, kQueryTimeoutMs);
  if (value.type() != QDBusMessage::ReplyMessage || value.arguments().isEmpty()) return {};
  return value.arguments().first().value<QDBusVariant>().variant();
}

}  // namespace

MountResult MountReadOnly(unsigned major, unsigned minor) {
  MountResult result;
  QDBusConnection bus = QDBusConnection::systemBus();
  const Lookup block = FindBlockObject(bus, major, minor);
  if (block.status != MountStatus::Mounted) {
    result.status = block.status;
    result.error = block.error;
    return result;
  }
  QDBusMessage mount =
      QDBusMessage::createMethodCall(kService, block.path, kFilesystem, QStringLiteral("Mount"));
  // Read-only, as nothing is ever written to a medium under check; polkit
  // may ask the person for a password.
  mount << QVariantMap{{QStringLiteral("options"), QStringLiteral("ro")},
                       {QStringLiteral("auth.no_user_interaction"), false}};
  const QDBusMessage reply = bus.call(mount, QDBus::Block, kMountTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
    result.status = ServiceMissing(reply) ? MountStatus::NoService : MountStatus::Failed;
    result.error = reply.errorMessage().toStdString();
    return result;
  }
  result.status = MountStatus::Mounted;
  result.mountPoint = reply.arguments().first().toString().toStdString();
  return result;
}

std::string Unmount(unsigned major, unsigned minor) {
  QDBusConnection bus = QDBusConnection::systemBus();
  const Lookup block = FindBlockObject(bus, major, minor);
  if (block.status != MountStatus::Mounted) return block.error.empty() ? Said(kUdisksGone) : block.error;
  QDBusMessage unmount =
      QDBusMessage::createMethodCall(kService, block.path, kFilesystem, QStringLiteral("Unmount"));
  unmount << QVariantMap{{QStringLiteral("auth.no_user_interaction"), false}};
  const QDBusMessage reply = bus.call(unmount, QDBus::Block, kMountTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage) return reply.errorMessage().toStdString();
  return {};
}

std::string Eject(unsigned major, unsigned minor) {
  QDBusConnection bus = QDBusConnection::systemBus();
  const Lookup block = FindBlockObject(bus, major, minor);
  if (block.status != MountStatus::Mounted) return block.error.empty() ? Said(kUdisksGone) : block.error;
  const QString loop = QStringLiteral("org.freedesktop.UDisks2.Loop");
  QDBusMessage eject;
  if (Property(bus, block.path, loop, QStringLiteral("BackingFile")).isValid()) {
    eject = QDBusMessage::createMethodCall(kService, block.path, loop, QStringLiteral("Delete"));
  } else {
    const QString drive =
        Property(bus, block.path, kBlock, QStringLiteral("Drive")).value<QDBusObjectPath>().path();
    const QString driveInterface = QStringLiteral("org.freedesktop.UDisks2.Drive");
    if (drive.isEmpty() || drive == QLatin1String("/") ||
        !Property(bus, drive, driveInterface, QStringLiteral("Ejectable")).toBool())
      return Said(kCannotEject);
    eject = QDBusMessage::createMethodCall(kService, drive, driveInterface, QStringLiteral("Eject"));
  }
  eject << QVariantMap{{QStringLiteral("auth.no_user_interaction"), false}};
  const QDBusMessage reply = bus.call(eject, QDBus::Block, kMountTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage) return reply.errorMessage().toStdString();
  return {};
}

}  // namespace zodizede::mount
