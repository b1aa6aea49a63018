#pragma once
// Mounting a medium the way file managers do: through the UDisks2 system
// service (org.freedesktop.UDisks2) on the system bus, so that an ordinary
// user may mount where polkit allows it, with its prompt where it asks for
// one. Needs a QCoreApplication; the calls block the calling thread (not
// the UI thread: a prompt may take its time).

#include <chrono>
#include <string>

#include "check/medium.h"

namespace zodizede::mount {

// How long a mount is waited for. With a person at the screen: long
// enough for polkit's password prompt and a slow disc to spin up. With
// nobody there (a batch), no prompt will be answered: a drive spins up and
// reads a healthy disc's file system structures within some tens of
// seconds, and a minute leaves a slow drive room to do so while a mount
// that never comes holds the stack up no longer.
inline constexpr std::chrono::seconds kAttendedMountWait{300};
inline constexpr std::chrono::seconds kUnattendedMountWait{60};

// Mounts the block device with this device number read-only; a service
// that has not answered within `wait` is given up, and the error says so.
MountResult MountReadOnly(unsigned major, unsigned minor, std::chrono::seconds wait = kAttendedMountWait);

// Unmounts it again; "" when done, else why not.
std::string Unmount(unsigned major, unsigned minor);

// Ejects the medium of the block device with this number through its
// drive (Drive.Eject); a loop device, which has no drive, is deleted, its
// image let go. "" when done, else why not: a drive that cannot eject
// (most card readers) says so.
std::string Eject(unsigned major, unsigned minor);

// A block device opened for reading by UDisks2 (OpenForBackup), for a
// user who may not open it by its name: polkit may ask. The descriptor
// (close-on-exec, read-only) is the caller's to close; -1 with why not.
struct OpenedDevice {
  int fd = -1;
  MountStatus status = MountStatus::Failed;  // Mounted: opened
  std::string error;
};
OpenedDevice OpenForBackup(unsigned major, unsigned minor);

// The two above, for a check (check/medium.h).
class UdisksMounter final : public Mounter {
 public:
  explicit UdisksMounter(std::chrono::seconds mountWait = kAttendedMountWait) : mountWait_(mountWait) {}
  MountResult MountReadOnly(unsigned major, unsigned minor) override {
    return mount::MountReadOnly(major, minor, mountWait_);
  }
  std::string Unmount(unsigned major, unsigned minor) override { return mount::Unmount(major, minor); }

 private:
  std::chrono::seconds mountWait_;
};

}  // namespace zodizede::mount
