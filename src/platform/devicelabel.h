#pragma once
// A block device's volume label and file-system type, from its superblock
// or the udev database.

#include <string>

#include "platform/systemroot.h"

namespace zodizede {

struct DeviceLabel {
  std::string label;
  std::string fsType;
};

// What the device's superblock (when the node under the root is a readable
// block device, and it answers within three seconds) or else the udev
// database says of label and type. Empty fields where neither knows.
DeviceLabel LookUpDeviceLabel(const SystemRoot& root, const std::string& devicePath, DeviceNumber device);

}  // namespace zodizede
