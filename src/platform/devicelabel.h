#pragma once
// A block device's volume label and file-system type, from its superblock
// or the udev database.

#include <map>
#include <string>
#include <string_view>

#include "platform/systemroot.h"

namespace zodizede {

struct DeviceLabel {
  std::string label;
  std::string fsType;
  std::string uuid;  // the file system's UUID (a serial number on FAT, a date on ISO 9660)
};

// What the device's superblock (when the node under the root is a readable
// block device, and it answers within three seconds) or else the udev
// database says of label, type and UUID. Empty fields where neither knows.
// mountedAs: the type the kernel mounted it as, if any (see ProbeSuperblock).
DeviceLabel LookUpDeviceLabel(const SystemRoot& root, const std::string& devicePath, DeviceNumber device,
                              const std::string& mountedAs = {});

// The properties ("ID_MODEL" -> "Cruzer_Blade") of a block device in the
// udev database under the root; empty where udevd does not run.
std::map<std::string, std::string> UdevProperties(const SystemRoot& root, DeviceNumber device);

// What the superblock of node says, read now however long it takes: a block
// device node (root, or a member of group disk or cdrom, may read one) or
// an image file. false when it cannot be read or holds no file system known.
// mountedAs, the type the kernel mounted node as ("ext4"), has the types it
// can be looked for first, at their places only: the same answer with far
// fewer reads of the medium.
bool ProbeSuperblock(const std::string& node, DeviceLabel& out, std::string_view mountedAs = {});
// The same through a descriptor open for reading (a device UDisks2 opened
// for a user who may not open its node); the descriptor stays open.
bool ProbeSuperblock(int fd, DeviceLabel& out);

// udev's *_ENC form with unsafe bytes as \xNN ("MY\x20STICK") decoded.
std::string DecodeUdevHex(const std::string& text);

}  // namespace zodizede
