/*
 * Builds a throwaway machine for the window tests and drives the message boxes they meet. A
 * volume's files go into a source directory, a fault filesystem serves them, and a fake proc, sys
 * and udev tree describes that mount as a disk. The box helpers find boxes by object name and poll
 * through WaitUntil, which keeps Qt's events running.
 */
#include "harness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace zodizede::testing {

namespace {
// The path needs a slash, as the part before the last one is created as the directory.
void WriteText(const std::string& path, const std::string& text) {
  const auto slash = path.rfind('/');
  MakeDirs(path.substr(0, slash));
  std::ofstream(path) << text;
}
}  // namespace

void WriteMachine(const std::string& root, const std::string& mountinfo,
                  const std::vector<std::pair<std::string, std::string>>& disks) {
  WriteText(root + "/proc/self/mountinfo", mountinfo);
  int minor = 224;
  for (const auto& [name, removable] : disks) {
    const std::string dir = root + "/sys/block/" + name;
    // Minors count up in list order: the first disk is 8:224, the second 8:225.
    WriteText(dir + "/dev", "8:" + std::to_string(minor++) + "\n");
    WriteText(dir + "/removable", removable + "\n");
    WriteText(dir + "/size", "2048\n");
  }
}

TestVolume::TestVolume(std::initializer_list<std::pair<std::string_view, std::uint64_t>> tree,
                       const std::vector<Fault>& faults, bool quietSource) {
  // The mount comes before MakeTree, or it would hide the files written there.
  if (quietSource) {
    if (::mount("zodizede-test", source_.Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=32m,mode=0755") != 0)
      throw std::runtime_error(std::string("cannot mount a tmpfs: ") + std::strerror(errno));
    tmpfs_ = true;
  }
  MakeTree(source_.Path(), tree);
  fs_ = std::make_unique<FaultFs>(source_.Path(), faults);
  // sdz is the only disk, so it gets 8:224.
  WriteMachine(sysroot_.Path(),
               "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
               "40 22 8:224 / " + fs_->MountPoint() + " ro,relatime shared:2 - vfat /dev/sdz ro\n",
               {{"sdz", "1"}});
  // The device number must match the one in mountinfo and in the disk's dev file.
  WriteText(sysroot_.Path("run/udev/data/b8:224"), "E:ID_FS_LABEL=TESTVOL\nE:ID_FS_TYPE=vfat\n");
}

TestVolume::~TestVolume() {
  // Members are destroyed only after this body, so the filesystem serving source_ is ended by hand
  // before the tmpfs goes.
  fs_.reset();
  if (tmpfs_) ::umount2(source_.Path().c_str(), MNT_DETACH);
}

QMessageBox* VisibleBox(const char* name) {
  for (QWidget* widget : QApplication::allWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box && box->isVisible() && box->objectName() == QLatin1String(name)) return box;
  }
  return nullptr;
}

QMessageBox* WaitForBox(const char* name, std::chrono::milliseconds timeout) {
  QMessageBox* found = nullptr;
  // The condition also stores the box, so a timeout leaves found null.
  WaitUntil([&] { return (found = VisibleBox(name)) != nullptr; }, timeout);
  return found;
}

void ClickOk(QMessageBox* box) {
  QAbstractButton* ok = box->button(QMessageBox::Ok);
  // A failed assertion returns only from this function; the caller runs on.
  ASSERT_NE(ok, nullptr);
  ok->click();
  // The box deletes itself on close.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  return QTest::qWaitFor(condition, int(timeout.count()));
}

}  // namespace zodizede::testing
