// zodizede-bench-window: one check of a mount point through the real main
// window, with every display step the window makes: offscreen, or on the
// platform QT_QPA_PLATFORM names (xcb on an X server). The window
// is given a machine tree whose only drive is mounted at that path (written
// by the tests' support library, tests/support/machine.h), Check is pressed,
// every notice is answered with OK, and the program exits when the run has
// ended. Prints the seconds from Check to the end of the walk (the
// first notice; what follows is the person's answer), the files and the
// failed reads, tab-separated.

#include <QApplication>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include <unistd.h>

#include "machine.h"
#include "window.h"
#include "window/mainwindow.h"

namespace {

namespace fs = std::filesystem;

int Usage() {
  std::fprintf(stderr, "Usage: zodizede-bench-window MOUNT_POINT [FS_TYPE [LOG_FILE]]\n");
  return 64;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) return Usage();
  const std::string mountPoint = argv[1];
  const std::string fsType = argc > 2 ? argv[2] : "ext4";
  const std::string logPath = argc > 3 ? argv[3] : "";

  // No display is needed unless asked for; the offscreen platform paints
  // into memory.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);

  std::error_code ec;
  const fs::path machine =
      fs::temp_directory_path(ec) / ("zodizede-bench-window." + std::to_string(getpid()));
  try {
    if (ec) throw std::runtime_error("no temporary directory");
    zodizede::testing::WriteSingleDriveMachine(machine.string(), mountPoint, fsType);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zodizede-bench-window: cannot write the machine tree under %s: %s\n",
                 machine.c_str(), error.what());
    return 2;
  }

  int status = 0;
  {
    zodizede::window::TForm1::Options options;
    options.systemRoot.path = machine.string();
    zodizede::window::TForm1 form(options);
    form.LogPath = logPath;
    form.show();

    zodizede::testing::NoticeAnswerer answerer;
    application.installEventFilter(&answerer);

    const std::optional<zodizede::Drive> drive = form.cmdDrives->SelectedDrive();
    if (!drive || drive->mountPoint != mountPoint) {
      std::fprintf(stderr, "zodizede-bench-window: the window does not offer %s\n", mountPoint.c_str());
      status = 2;
    } else {
      const auto started = std::chrono::steady_clock::now();
      double seconds = 0;
      form.cmdCheckClick();
      QTimer poll;
      QObject::connect(&poll, &QTimer::timeout, [&] {
        if (form.ScanRunning()) return;
        seconds = std::chrono::duration<double>(answerer.firstShown - started).count();
        QApplication::quit();
      });
      poll.start(20);
      QApplication::exec();
      form.WaitForScan();
      std::printf("%.3f\t%s\t%s\n", seconds, qPrintable(form.Cell(1, 2)), qPrintable(form.Cell(2, 3)));
      // A clean check ends with the one notice that says so.
      if (answerer.texts !=
          QStringList{QString::fromLatin1(zodizede::NoticeText(zodizede::Notice::Checked))}) {
        std::fprintf(stderr, "zodizede-bench-window: notices: %s\n",
                     qPrintable(answerer.texts.join(QStringLiteral(" | "))));
        status = 1;
      }
    }
  }
  fs::remove_all(machine, ec);
  return status;
}
