// Fake machine trees: the /sys/block, /proc/self/mountinfo and
// /run/udev/data files the drive list and the volume information read,
// written below a directory that the programs then take as their system
// root. The one writer of such trees for the tests, bench/ and
// scripts/screenshot (through zodizede-fake-machine). Captured trees of real
// machines live in tests/fixtures/sysroot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zodizede::testing {

// A block device in /sys/block/<name>.
struct FakeDisk {
  std::string name;   // "sdz"
  std::string devno;  // "8:224"
  bool removable = true;
  std::uint64_t sectors = 2048;  // 512-byte sectors
};

// The root file system line every fake machine starts its mount table with.
inline constexpr const char* kRootMountLine = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n";

// One mountinfo line mounting `devno` (read-only) at `mountPoint`, with the
// mount point escaped as the kernel does.
std::string MountLine(const std::string& devno, const std::string& mountPoint, const std::string& fsType,
                      const std::string& source);

// Writes <root>/proc/self/mountinfo and one /sys/block entry per disk.
void WriteMachine(const std::string& root, const std::string& mountinfo, const std::vector<FakeDisk>& disks);
// Adds (or replaces) one /sys/block entry, as when a drive is plugged in.
void WriteDisk(const std::string& root, const FakeDisk& disk);
// What udev knows of a device: its label and file system type.
void WriteUdevLabel(const std::string& root, const std::string& devno, const std::string& label,
                    const std::string& fsType);

inline constexpr const char* kSingleDrive = "sdz";
inline constexpr const char* kSingleDriveDevno = "8:224";

// The machine the window tests, the benchmark and the screenshot use: one
// removable disk (by default "sdz", 8:224) is the only drive, mounted at
// `mountPoint`; with a label, udev knows it by that label.
void WriteSingleDriveMachine(const std::string& root, const std::string& mountPoint,
                             const std::string& fsType, const std::string& label = "",
                             const FakeDisk& disk = {kSingleDrive, kSingleDriveDevno});

}  // namespace zodizede::testing
