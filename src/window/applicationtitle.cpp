#include "window/applicationtitle.h"

#include <QPointer>
#include <QWidget>

#include "scan/progress.h"

namespace zodizede::window {

namespace {
QPointer<QWidget> mainWindow;
QString title = QString::fromLatin1(kApplicationTitle);
}  // namespace

void ApplicationTitle::SetMainWindow(QWidget* window) {
  mainWindow = window;
  if (mainWindow) mainWindow->setWindowTitle(title);
}

void ApplicationTitle::Set(const QString& text) {
  // Called at every display step: an unchanged title is not sent to the
  // window system again.
  if (text == title) return;
  title = text;
  if (mainWindow) mainWindow->setWindowTitle(title);
}

}  // namespace zodizede::window
