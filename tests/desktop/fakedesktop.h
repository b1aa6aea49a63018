#pragma once
// Stand-ins for logind and the notification server, on their own connection
// to the test's private bus: they record each call, hand out real inhibitor
// descriptors (the write end of a pipe, so that the test sees when every
// copy is closed) and click notifications as a user would.

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace zodizede::testing {

class FakeLogind : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
 public:
  struct Inhibition {
    QString what, who, why, mode;
    int readEnd = -1;  // of the pipe whose write end was handed out
  };
  ~FakeLogind() override;

  std::vector<Inhibition> calls;
  // Whether every copy of the i-th lock's descriptor has been closed.
  bool Released(std::size_t i) const;

 public slots:
  QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why,
                                  const QString& mode);
};

class FakeNotifications : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
 public:
  struct Notification {
    QString appName;
    uint replacesId = 0;
    QString icon, summary, body;
    QStringList actions;
    QVariantMap hints;
    int timeout = 0;
    uint id = 0;  // the one given back
  };
  explicit FakeNotifications(QDBusConnection bus) : bus_(std::move(bus)) {}

  std::vector<Notification> shown;
  // The user clicks notification `id` (action "default": the notification
  // itself).
  void Invoke(uint id, const QString& action = QStringLiteral("default"));

 public slots:
  uint Notify(const QString& appName, uint replacesId, const QString& icon, const QString& summary,
              const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout);
  QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }

 private:
  QDBusConnection bus_;
  uint next_ = 1;
};

// Both services, or one of them, under their well-known names; gone when
// destroyed.
class FakeDesktop {
 public:
  enum Services { kLogind = 1, kNotifications = 2, kBoth = 3 };
  explicit FakeDesktop(int services = kBoth);
  ~FakeDesktop();
  FakeDesktop(const FakeDesktop&) = delete;
  FakeDesktop& operator=(const FakeDesktop&) = delete;

  // All names taken (false: no bus, or a name already owned).
  bool Ready() const { return ready_; }

  FakeLogind logind;
  FakeNotifications notifications;

 private:
  QDBusConnection bus_;
  bool ready_ = false;
};

}  // namespace zodizede::testing
