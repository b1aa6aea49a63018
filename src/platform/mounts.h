#pragma once
// The mount table and the label look-ups that both the drive list and the
// volume information need. Implemented in volume.cpp; not part of the
// platform interface.

#include <map>
#include <string>
#include <vector>

#include "platform/drives.h"

namespace zodizede::mounts {

struct DeviceNumber {
  unsigned major = 0;
  unsigned minor = 0;
  bool operator==(const DeviceNumber&) const = default;
};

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

// "8:17" -> {8, 17}; false on anything else.
bool ParseDeviceNumber(const std::string& text, DeviceNumber& out);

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

struct DeviceLabel {
  std::string label;
  std::string fsType;
};

// What the device's superblock (when the node under the root is a readable
// block device, and it answers within a few seconds) or else the udev
// database says of label and type. Empty fields where neither knows.
DeviceLabel LookUpDeviceLabel(const SystemRoot& root, const std::string& devicePath,
                              DeviceNumber device);

// The properties ("ID_MODEL" -> "Cruzer_Blade") of a block device in the
// udev database under the root; empty where udevd does not run.
std::map<std::string, std::string> UdevProperties(const SystemRoot& root, DeviceNumber device);

// udev's *_ENC form with unsafe bytes as \xNN ("MY\x20STICK") decoded.
std::string DecodeUdevHex(const std::string& text);

// "/media/user/MY STICK" -> "MY STICK"; "/" -> "".
std::string LastPathComponent(const std::string& path);

}  // namespace zodizede::mounts
