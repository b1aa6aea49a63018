#include "mount/udisks.h"

#include <fcntl.h>
#include <sys/sysmacros.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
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
constexpr const char* kUdisksNoDescriptor =
    QT_TRANSLATE_NOOP("zodizede::Texts", "UDisks2 gave no descriptor of the device");
constexpr const char* kUdisksNoAnswer =
    QT_TRANSLATE_NOOP("zodizede::Texts", "UDisks2 did not answer within %1 seconds");

// One of the reasons above, in the user's language where the program has
// installed one (as the displays' phrasebooks say it).
std::string Said(const char* text) {
  return QCoreApplication::translate("zodizede::Texts", text).toLocal8Bit().toStdString();
}

const QString kService = QStringLiteral("org.freedesktop.UDisks2");
const QString kManagerPath = QStringLiteral("/org/freedesktop/UDisks2/Manager");
const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");

// Listing and property reads answer at once; a mount, an unmount and an
// eject wait for polkit's prompt and for a slow disc to spin up.
constexpr int kQueryTimeoutMs = 25000;
constexpr int kMountTimeoutMs = int(std::chrono::milliseconds(kAttendedMountWait).count());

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

// A property of an object; invalid when it has none (or no such interface).
QVariant Property(QDBusConnection& bus, const QString& path, const QString& interface, const QString& name) {
  QDBusMessage get = QDBusMessage::createMethodCall(
      kService, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  get << interface << name;
  const QDBusMessage value = bus.call(get, QDBus::Block, kQueryTimeoutMs);
  if (value.type() != QDBusMessage::ReplyMessage || value.arguments().isEmpty()) return {};
  return value.arguments().first().value<QDBusVariant>().variant();
}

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
    const QVariant number = Property(bus, path.path(), kBlock, QStringLiteral("DeviceNumber"));
    if (number.isValid() && number.toULongLong() == wanted) {
      found.status = MountStatus::Mounted;
      found.path = path.path();
      return found;
    }
  }
  found.error = Said(kUdisksUnknownDevice);
  return found;
}

// A call of a method of the block device's object that may wait for
// polkit's prompt: its reply with at least one value, or why there is none.
struct Answer {
  MountStatus status = MountStatus::Failed;  // Mounted: answered
  QDBusMessage reply;
  std::string error;
};

Answer CallOnDevice(unsigned major, unsigned minor, const QString& interface, const QString& method,
                    const QVariantMap& options, std::chrono::seconds wait = kAttendedMountWait) {
  Answer answer;
  QDBusConnection bus = QDBusConnection::systemBus();
  const Lookup block = FindBlockObject(bus, major, minor);
  if (block.status != MountStatus::Mounted) {
    answer.status = block.status;
    answer.error = block.error;
    return answer;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(kService, block.path, interface, method);
  call << options;
  answer.reply = bus.call(call, QDBus::Block, int(std::chrono::milliseconds(wait).count()));
  if (answer.reply.type() != QDBusMessage::ReplyMessage || answer.reply.arguments().isEmpty()) {
    answer.status = ServiceMissing(answer.reply) ? MountStatus::NoService : MountStatus::Failed;
    answer.error = answer.reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply")
                       ? QCoreApplication::translate("zodizede::Texts", kUdisksNoAnswer)
                             .arg(wait.count())
                             .toLocal8Bit()
                             .toStdString()
                       : answer.reply.errorMessage().toStdString();
    return answer;
  }
  answer.status = MountStatus::Mounted;
  return answer;
}

}  // namespace

MountResult MountReadOnly(unsigned major, unsigned minor, std::chrono::seconds wait) {
  // Read-only, as nothing is ever written to a medium under check; polkit
  // may ask the person for a password.
  const Answer answer = CallOnDevice(major, minor, kFilesystem, QStringLiteral("Mount"),
                                     {{QStringLiteral("options"), QStringLiteral("ro")},
                                      {QStringLiteral("auth.no_user_interaction"), false}},
                                     wait);
  MountResult result;
  result.status = answer.status;
  result.error = answer.error;
  if (answer.status == MountStatus::Mounted)
    result.mountPoint = answer.reply.arguments().first().toString().toStdString();
  return result;
}

OpenedDevice OpenForBackup(unsigned major, unsigned minor) {
  const Answer answer = CallOnDevice(major, minor, kBlock, QStringLiteral("OpenForBackup"),
                                     {{QStringLiteral("auth.no_user_interaction"), false}});
  OpenedDevice opened;
  opened.status = answer.status;
  opened.error = answer.error;
  if (answer.status != MountStatus::Mounted) return opened;
  // The message's descriptor closes with it: a copy of our own.
  const auto received = qdbus_cast<QDBusUnixFileDescriptor>(answer.reply.arguments().first());
  opened.fd = received.isValid() ? fcntl(received.fileDescriptor(), F_DUPFD_CLOEXEC, 0) : -1;
  if (opened.fd < 0) {
    opened.status = MountStatus::Failed;
    opened.error = Said(kUdisksNoDescriptor);
  }
  return opened;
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
