#pragma once
// What the scan asks of a mounted volume before it walks it.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/systemroot.h"

namespace zodizede {

struct VolumeInformation {
  std::string label;             // empty when unknown
  std::string fsType;            // empty when unknown
  bool labelFromDevice = false;  // false: label is the mount point's name, or empty
  std::string uuid;              // the file system's UUID; empty when it has none or it is unknown
  std::string source;            // what the mount table says is mounted: "/dev/sdb1", "host:/share"
  std::string mountPoint;        // the mount that holds rootPath
  std::string fsRoot;            // the part of the file system mounted there: "/" for all of it
};

// Label, file-system type and UUID of the volume mounted at (or containing)
// rootPath, from the mount table and, where the device is readable, its
// superblock (else the udev database). Fields stay empty where nothing is
// known.
VolumeInformation GetVolumeInformation(const std::string& rootPath, const SystemRoot& root = {});

// Bytes in use on the file system holding rootPath (statvfs, 64-bit), or
// nothing when it cannot be measured (no such path, no medium).
std::optional<std::int64_t> GetUsedBytes(const std::string& rootPath);

}  // namespace zodizede
