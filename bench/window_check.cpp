// zodizede-bench-window: one check of a mount point through the real main
// window, offscreen, with every display step the window makes. The window
// is given a machine tree whose only drive is mounted at that path, Check is
// pressed, every notice is answered with OK, and the program exits when the
// run has ended. Prints the seconds from Check to the end of the walk (the
// first notice; what follows is the person's answer), the files and the
// failed reads, tab-separated.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "window/mainwindow.h"

namespace {

namespace fs = std::filesystem;

// Mount-table fields escape blanks and backslashes as octal.
std::string EscapeMountField(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\\') {
      char code[5];
      std::snprintf(code, sizeof code, "\\%03o", static_cast<unsigned char>(c));
      out += code;
    } else {
      out += c;
    }
  }
  return out;
}

bool WriteText(const fs::path& path, const std::string& text) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path);
  out << text;
  return static_cast<bool>(out.flush());
}

// A machine whose only drive, the removable disk "sdz", is mounted at
// mountPoint, so that the drive selector offers exactly that volume.
bool WriteMachine(const fs::path& root, const std::string& mountPoint, const std::string& fsType) {
  return WriteText(root / "proc/self/mountinfo",
                   "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                   "40 22 8:224 / " + EscapeMountField(mountPoint) + " ro,relatime shared:2 - " +
                       fsType + " /dev/sdz ro\n") &&
         WriteText(root / "sys/block/sdz/dev", "8:224\n") &&
         WriteText(root / "sys/block/sdz/removable", "1\n") &&
         WriteText(root / "sys/block/sdz/size", "2048\n");
}

// Answers every notice as soon as it shows, as a person pressing OK would.
class NoticeAnswerer : public QObject {
 public:
  using QObject::QObject;
  QStringList texts;
  std::chrono::steady_clock::time_point firstShown{};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("Notice")) {
      if (auto* box = qobject_cast<QMessageBox*>(watched)) {
        if (texts.isEmpty()) firstShown = std::chrono::steady_clock::now();
        texts << box->text();
        QTimer::singleShot(0, box, [box] {
          if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
        });
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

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

  // No display is needed; the offscreen platform paints into memory.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);

  std::error_code ec;
  const fs::path machine = fs::temp_directory_path(ec) / ("zodizede-bench-window." + std::to_string(getpid()));
  if (ec || !WriteMachine(machine, mountPoint, fsType)) {
    std::fprintf(stderr, "zodizede-bench-window: cannot write the machine tree under %s\n", machine.c_str());
    return 2;
  }

  int status = 0;
  {
    zodizede::window::TForm1 form(zodizede::window::TForm1::Options{zodizede::SystemRoot{machine.string()}});
    form.LogPath = logPath;
    form.show();

    NoticeAnswerer answerer;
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
      if (answerer.texts != QStringList{QString::fromLatin1(zodizede::NoticeText(zodizede::Notice::Checked))}) {
        std::fprintf(stderr, "zodizede-bench-window: notices: %s\n", qPrintable(answerer.texts.join(QStringLiteral(" | "))));
        status = 1;
      }
    }
  }
  fs::remove_all(machine, ec);
  return status;
}
