#pragma once
// The machine's drives as the drive selector and the command-line tool see
// them. Every /sys, /proc and /dev path is read below one root, so that a
// captured tree replays in tests.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/systemroot.h"

namespace zodizede {

enum class DriveKind {
  CdRom,      // optical drive, listed with or without a disc
  Removable,  // USB stick, card reader, SD card
  Other,      // fixed disks and everything else
};

struct Drive {
  std::string device;  // "/dev/sr0", "/dev/sdb1" (below the root's /dev)
  std::string name;    // kernel name: "sr0", "sdb1"
  DriveKind kind = DriveKind::Other;
  bool hasMedium = false;  // false for an empty tray or a card reader without card
  std::string mountPoint;  // empty when not mounted
  std::string fsType;      // from the mount table, else from the device
  std::string label;       // volume label; the mount point's last component when unknown
  std::int64_t sizeBytes = 0;
};

// Every block device and partition that is a drive of interest or not,
// in device-name order; loop, dm, md, zram, nbd and ram devices never appear.
// Optical and removable drives carry that kind; the rest are Other.
std::vector<Drive> ListDrives(const SystemRoot& root = {});

// The drives the window offers: optical and removable only, in device-name
// order (the last one is the default selection).
std::vector<Drive> CheckableDrives(const SystemRoot& root = {});

// Where the drive with this kernel name ("sr0", "sdb1") is mounted now, from
// /sys and the mount table alone; "" when it is not mounted or has gone.
// Reads no device, so a drive that does not answer cannot hold it up.
std::string CurrentMountPoint(const std::string& name, const SystemRoot& root = {});

const char* DriveKindName(DriveKind kind);  // "cdrom", "removable", "other"

}  // namespace zodizede
