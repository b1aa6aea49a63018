#pragma once
// The mount table, read through libmount, and the watch that tells of its
// changes. Shared by the drive list and the volume information.

#include <string>
#include <vector>

#include "platform/systemroot.h"

namespace zodizede::mounts {

// One line of mountinfo, with the escapes (\040, \011, \134, ...) decoded.
struct Mount {
  DeviceNumber device;
  std::string fsRoot;  // "/" unless a bind mount or subvolume shows part of the file system
  std::string target;  // mount point
  std::string fsType;
  std::string source;  // "/dev/sdb1", "tmpfs", "server:/share"
};

// <root>/proc/self/mountinfo in file order (oldest mount first). Lines that
// cannot be parsed are skipped; a missing file gives an empty table.
std::vector<Mount> ReadMountTable(const SystemRoot& root);

// The mount of a block device: the newest whose file-system root is "/"
// (the whole file system), else the newest at all. nullptr when unmounted.
// devicePath is the device node's name in the machine ("/dev/sdb1"); it
// matches where the table's device number does not (btrfs gives an
// anonymous one).
const Mount* FindDeviceMount(const std::vector<Mount>& table, DeviceNumber device,
                             const std::string& devicePath);

// The mount whose target is path, or else the one containing it (longest
// target that is a leading run of whole components). path must be absolute
// and without "." or ".." components.
const Mount* FindMountContaining(const std::vector<Mount>& table, const std::string& path);

// Any mount or unmount makes an open mountinfo report POLLPRI: the
// descriptor to poll (for an exception, in Qt's terms) until the table changes.
class MountTableWatch {
 public:
  explicit MountTableWatch(const SystemRoot& root);
  ~MountTableWatch();
  MountTableWatch(const MountTableWatch&) = delete;
  MountTableWatch& operator=(const MountTableWatch&) = delete;

  // -1 when the table could not be opened: then nothing is told.
  int Fd() const noexcept { return fd_; }

 private:
  int fd_ = -1;
};

}  // namespace zodizede::mounts
