// zodizede: the window that checks a CD, DVD, USB stick or memory card for
// readability.

#include <QApplication>
#include <QMessageBox>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "scan/progress.h"
#include "translations/translations.h"
#include "version.h"
#include "window/applicationtitle.h"
#include "window/mainwindow.h"
#include "window/surfaceview.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("zodizede"));
  QApplication::setApplicationVersion(QStringLiteral(ZODIZEDE_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral("zodizede"));
  zodizede::InstallTranslations();
  zodizede::window::ApplicationTitle::Set(QString::fromLatin1(zodizede::kApplicationTitle));

  try {
    const int status = zodizede::window::RunMainWindow();
    // A surface scan whose view was closed during a read that never returns
    // (a drive that does not answer) still has its thread: told to stop, it
    // ends within a request unless the read hangs. One that hangs must not
    // meet the teardown of Qt's objects (its device was opened through
    // UDisks2 over D-Bus, perhaps): the program ends here, and the kernel
    // ends the thread and closes its descriptor.
    if (!zodizede::window::SurfaceDialog::ScansEnded(std::chrono::seconds(2))) {
      std::fflush(nullptr);
      std::_Exit(status);
    }
    return status;
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, QString::fromLatin1(zodizede::kApplicationTitle),
                          QString::fromLocal8Bit(error.what()));
    return 1;
  }
}
