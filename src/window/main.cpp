// zodizede: the window that checks a CD, DVD, USB stick or memory card for
// readability.

#include <QApplication>
#include <QMessageBox>

#include <exception>

#include "scan/progress.h"
#include "translations/translations.h"
#include "version.h"
#include "window/applicationtitle.h"
#include "window/mainwindow.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("zodizede"));
  QApplication::setApplicationVersion(QStringLiteral(ZODIZEDE_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral("zodizede"));
  zodizede::InstallTranslations();
  zodizede::window::ApplicationTitle::Set(QString::fromLatin1(zodizede::kApplicationTitle));

  try {
    return zodizede::window::RunMainWindow();
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, QString::fromLatin1(zodizede::kApplicationTitle),
                          QString::fromLocal8Bit(error.what()));
    return 1;
  }
}
