#pragma once
// Desktop notifications (org.freedesktop.Notifications on the session bus):
// one notification at a time, each replacing the one before, with the
// program's icon; clicking it runs `activated`. Without a session bus or a
// notification server nothing is shown and nothing is said.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QDBusPendingCallWatcher;

namespace zodizede::desktop {

// The pixels of an icon as the "image-data" hint carries them: 8 bits per
// sample, RGBA or RGB rows of rowStride bytes.
struct NotificationImage {
  int width = 0;
  int height = 0;
  int rowStride = 0;
  bool hasAlpha = true;
  QByteArray data;
};

class Notifier : public QObject {
  Q_OBJECT
 public:
  // appName: shown as the sender. iconName: the icon theme's name of the
  // program's icon, and desktopEntry the desktop entry's name (without
  // .desktop), both for servers that look them up.
  Notifier(QString appName, QString iconName, QString desktopEntry, QObject* parent = nullptr);
  ~Notifier() override;

  // Shows a notification; the pixels, when given, are the icon shown.
  void Show(const QString& summary, const QString& body, const NotificationImage& image = {});

  // The server's id of our notification on screen; 0 while none is known.
  uint ShownId() const { return shown_; }

  // Called when the user clicks our last notification.
  std::function<void()> activated;

 private Q_SLOTS:
  void OnActionInvoked(uint id, const QString& action);
  void OnClosed(uint id, uint reason);

 private:
  void Answered(QDBusPendingCallWatcher* watcher);

  QString appName_;
  QString iconName_;
  QString desktopEntry_;
  bool listening_ = false;
  uint shown_ = 0;  // the server's id of our notification on screen; 0: none
};

}  // namespace zodizede::desktop
