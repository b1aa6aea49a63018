#pragma once
// What the window tests share: a volume the window can be pointed at, and
// ways to wait for and answer the window's boxes.

#include <QMessageBox>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "support.h"

namespace zodizede::testing {

// A tree served by the fault filesystem, plus a captured-style machine tree
// whose only drive is a removable disk "sdz" mounted there, labelled
// TESTVOL, type vfat. A window given Root() lists it and checks the mount.
class TestVolume {
 public:
  TestVolume(std::initializer_list<std::pair<std::string_view, std::uint64_t>> tree,
             const std::vector<Fault>& faults = {});

  const std::string& Root() const { return sysroot_.Path(); }
  const std::string& MountPoint() const { return fs_->MountPoint(); }
  std::string LogPath() const { return logDir_.Path("ravide.log"); }
  std::string Source(std::string_view relative) const { return source_.Path(relative); }

 private:
  TempDir source_;
  TempDir sysroot_;
  TempDir logDir_;
  std::unique_ptr<FaultFs> fs_;
};

// Writes a machine tree under root: the given mountinfo and one block
// device per (name, "removable") pair.
void WriteMachine(const std::string& root, const std::string& mountinfo,
                  const std::vector<std::pair<std::string, std::string>>& disks);

// The visible message box with this object name ("Notice", "AboutBox"), or
// nullptr. Processes events until one shows or the time is up.
QMessageBox* WaitForBox(const char* name, std::chrono::milliseconds timeout = std::chrono::seconds(20));
// Any visible box with this name right now.
QMessageBox* VisibleBox(const char* name);
// Presses the box's OK button.
void ClickOk(QMessageBox* box);

// Takes the place of the desktop's browser for an address scheme:
//   QDesktopServices::setUrlHandler(scheme, &catcher, "open");
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  void open(const QUrl& url) { opened.append(url); }
};

// Processes events until condition() holds; false on timeout.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(20));

}  // namespace zodizede::testing
