// zodizede: the window that checks a CD, DVD, USB stick or memory card for
// readability.

#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include <exception>

#include "applicationtitle.h"
#include "core.h"
#include "scan/progress.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("zodizede"));
  QApplication::setApplicationVersion(QStringLiteral(ZODIZEDE_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral("zodizede"));
  QApplication::setWindowIcon(
      QIcon::fromTheme(QStringLiteral("zodizede"), QIcon(QStringLiteral(":/zodizede/zodizede.png"))));
  zodizede::app::ApplicationTitle::Set(QString::fromLatin1(zodizede::kApplicationTitle));

  try {
    zodizede::app::TForm1 form;
    form.show();
    QApplication::exec();
    // A check still running was told to stop when the window closed; the
    // window is off the screen while it winds down.
    form.WaitForScan();
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, QString::fromLatin1(zodizede::kApplicationTitle),
                          QString::fromLocal8Bit(error.what()));
    return 1;
  }
  return 0;
}
