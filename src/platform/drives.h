#pragma once
// The machine's drives as the drive selector and the command-line tool see
// them. Every /sys, /proc and /dev path is read below one root, so that a
// captured tree replays in tests.

#include <cstdint>
#include <optional>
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
  bool hasMedium = false;      // false for an empty tray or a card reader without card
  std::string mountPoint;      // empty when not mounted
  std::string fsType;          // from the mount table, else from the device
  std::string label;           // volume label; the mount point's last component when unknown
  std::int64_t sizeBytes = 0;  // the medium's size; 0 without a medium
  std::string vendor;          // the drive's maker and model as it reports them:
  std::string model;           // "SanDisk", "Cruzer Blade"; "" where unknown
};

// Every block device and partition that is a drive of interest or not,
// in device-name order; loop, dm, md, zram, nbd and ram devices never appear.
// Optical and removable drives carry that kind; the rest are Other.
std::vector<Drive> ListDrives(const SystemRoot& root = {});

// The drives the window offers: optical and removable only, in device-name
// order (the last one is the default selection).
std::vector<Drive> CheckableDrives(const SystemRoot& root = {});

// A block device a person names, whether or not the list offers it (a loop
// device over a disc image, a fixed disk's partition, a card reader the
// kernel calls fixed), with this device number; nothing when there is none.
std::optional<Drive> DriveOfDeviceNumber(unsigned major, unsigned minor, const SystemRoot& root = {});

// The drive selected when nothing else was chosen: the last one with a
// mounted medium, or else the last one; -1 for an empty list.
int DefaultDriveIndex(const std::vector<Drive>& drives);

// A drive as it is now, from /sys and the mount table alone: reads no
// device, so a drive that does not answer cannot hold it up.
struct DriveNow {
  bool present = false;    // still in /sys
  bool hasMedium = false;  // a disc or card is in it
  unsigned major = 0;      // its device number
  unsigned minor = 0;
  std::string mountPoint;  // "" when not mounted
};
DriveNow CurrentDriveState(const std::string& name, const SystemRoot& root = {});

// The /sys directory of the whole disk that holds the block device with
// this number (a partition's disk, or the disk itself); "" for a device
// that is no block device (tmpfs, FUSE, NFS) or is not found.
std::string DiskOfDevice(unsigned major, unsigned minor, const SystemRoot& root = {});

// Where the drive with this kernel name ("sr0", "sdb1") is mounted now;
// "" when it is not mounted or has gone.
std::string CurrentMountPoint(const std::string& name, const SystemRoot& root = {});

const char* DriveKindName(DriveKind kind);  // "cdrom", "removable", "other"

}  // namespace zodizede
