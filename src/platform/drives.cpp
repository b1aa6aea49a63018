#include "platform/drives.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

#include "platform/devicelabel.h"
#include "platform/mounttable.h"
#include "platform/strings.h"

namespace zodizede {

const char* DriveKindName(DriveKind kind) {
  switch (kind) {
    case DriveKind::CdRom: return "cdrom";
    case DriveKind::Removable: return "removable";
    case DriveKind::Other: return "other";
  }
  return "other";
}

namespace {

namespace fs = std::filesystem;

// ---- Parsing: pure decisions on what /sys says -----------------------------

// Block devices that are made by software, never a medium in a drive, and
// the eMMC boot and replay-protected areas that sit beside the user area.
bool IsNeverADrive(const std::string& name) {
  for (const char* prefix : {"loop", "dm-", "md", "zram", "nbd", "ram"})
    if (name.starts_with(prefix)) return true;
  if (name.starts_with("mmcblk") &&
      (name.find("boot") != std::string::npos || name.find("rpmb") != std::string::npos))
    return true;
  return false;
}

// removable: the disk's "removable" attribute; deviceType: device/type, the
// SCSI peripheral type ("5" is optical) or the MMC card type ("SD", "MMC").
// A USB hard disk says removable 0 and stays Other, as a fixed disk.
DriveKind KindOfDisk(const std::string& name, const std::string& removable, const std::string& deviceType) {
  if (name.starts_with("sr") || deviceType == "5") return DriveKind::CdRom;
  // SD cards in built-in readers say removable 0; soldered eMMC says "MMC".
  if (name.starts_with("mmcblk")) return deviceType == "SD" ? DriveKind::Removable : DriveKind::Other;
  return removable == "1" ? DriveKind::Removable : DriveKind::Other;
}

// The size attribute counts 512-byte sectors whatever the device's block size.
std::int64_t ParseSizeBytes(const std::string& sectors) {
  std::uint64_t count = 0;
  const char* end = sectors.data() + sectors.size();
  const auto [stop, error] = std::from_chars(sectors.data(), end, count);
  if (error != std::errc{} || stop != end || count > std::uint64_t{INT64_MAX} / 512) return 0;
  return static_cast<std::int64_t>(count * 512);
}

// Runs of digits compare by value, so "sdb2" comes before "sdb10" and "sdb"
// before "sdb1". Kernel names carry no leading zeros, so a longer run of
// digits is the larger number.
bool NaturalLess(const std::string& a, const std::string& b) {
  const auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (isDigit(a[i]) && isDigit(b[j])) {
      std::size_t endA = i, endB = j;
      while (endA < a.size() && isDigit(a[endA])) ++endA;
      while (endB < b.size() && isDigit(b[endB])) ++endB;
      if (endA - i != endB - j) return endA - i < endB - j;
      const int order = a.compare(i, endA - i, b, j, endB - j);
      if (order != 0) return order < 0;
      i = endA;
      j = endB;
    } else {
      if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
      ++i;
      ++j;
    }
  }
  return a.size() - i < b.size() - j;
}

// ---- Gathering: reading the tree below the root ----------------------------

// Names of the directories in dir, in no particular order; a directory
// symlink (as every /sys/block entry is) counts as a directory.
std::vector<std::string> SubdirectoryNames(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(dir, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_directory(typeError)) names.push_back(it->path().filename().string());
  }
  return names;
}

// Whether name is a partition of the disk whose /sys directory is diskDir.
bool IsPartitionOf(const SystemRoot& root, const std::string& diskDir, const std::string& name) {
  std::error_code ec;
  return fs::exists(root.Join(diskDir + "/" + name + "/partition"), ec);
}

// Partitions are the disk's subdirectories that carry a "partition" attribute.
std::vector<std::string> PartitionNames(const SystemRoot& root, const std::string& diskDir) {
  std::vector<std::string> partitions;
  for (const std::string& name : SubdirectoryNames(root.Join(diskDir)))
    if (IsPartitionOf(root, diskDir, name)) partitions.push_back(name);
  return partitions;
}

// The /sys directory of a block device: "/sys/block/sdb" or "/sys/block/sdb/sdb1".
std::string SysDirectory(const std::string& disk, const std::string& partition = {}) {
  return "/sys/block/" + disk + (partition.empty() ? "" : "/" + partition);
}

// Maker and model: what the disk's device says in /sys (SCSI INQUIRY
// fields, blank-padded; an MMC card has only a name), else what udev has
// (from the USB descriptors).
void GatherMakeAndModel(const SystemRoot& root, const std::string& diskDir, DeviceNumber number,
                        Drive& drive) {
  drive.vendor = root.ReadAttribute(diskDir, "device/vendor");
  drive.model = root.ReadAttribute(diskDir, "device/model");
  if (drive.model.empty()) drive.model = root.ReadAttribute(diskDir, "device/name");
  if (!drive.vendor.empty() && !drive.model.empty()) return;
  const std::map<std::string, std::string> udev = UdevProperties(root, number);
  const auto value = [&](const std::string& key) {
    auto found = udev.find(key + "_ENC");
    std::string text = found != udev.end() ? DecodeUdevHex(found->second) : std::string();
    if (found == udev.end() && (found = udev.find(key)) != udev.end()) text = found->second;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
  };
  if (drive.vendor.empty()) drive.vendor = value("ID_VENDOR");
  if (drive.model.empty()) drive.model = value("ID_MODEL");
}

Drive GatherDrive(const SystemRoot& root, const std::vector<mounts::Mount>& mountTable,
                  const std::string& name, const std::string& sysDir, const std::string& diskDir,
                  DriveKind kind) {
  Drive drive;
  drive.name = name;
  const std::string node = "/dev/" + name;
  drive.device = root.Join(node);
  drive.kind = kind;
  drive.sizeBytes = ParseSizeBytes(root.ReadAttribute(sysDir, "size"));
  drive.hasMedium = drive.sizeBytes > 0;

  DeviceNumber number;
  if (!ParseDeviceNumber(root.ReadAttribute(sysDir, "dev"), number)) number = {};
  if (const mounts::Mount* mount = mounts::FindDeviceMount(mountTable, number, node)) {
    drive.mountPoint = mount->target;
    drive.fsType = mount->fsType;
  }
  // An empty tray or reader is not opened: there is nothing to probe.
  if (drive.hasMedium) {
    const DeviceLabel found = LookUpDeviceLabel(root, node, number);
    drive.label = found.label;
    if (drive.fsType.empty()) drive.fsType = found.fsType;
  }
  if (drive.label.empty() && !drive.mountPoint.empty()) drive.label = LastPathComponent(drive.mountPoint);
  GatherMakeAndModel(root, diskDir, number, drive);
  return drive;
}

}  // namespace

std::vector<Drive> ListDrives(const SystemRoot& root) {
  std::vector<Drive> drives;
  const std::vector<mounts::Mount> mountTable = mounts::ReadMountTable(root);
  for (const std::string& disk : SubdirectoryNames(root.Join("/sys/block"))) {
    if (IsNeverADrive(disk)) continue;
    const std::string diskDir = SysDirectory(disk);
    const DriveKind kind = KindOfDisk(disk, root.ReadAttribute(diskDir, "removable"),
                                      root.ReadAttribute(diskDir, "device/type"));
    // A partitioned disk holds its volumes in the partitions; an unpartitioned
    // one (an optical disc, a superfloppy stick, an empty reader) is the volume.
    const std::vector<std::string> partitions = PartitionNames(root, diskDir);
    if (partitions.empty()) drives.push_back(GatherDrive(root, mountTable, disk, diskDir, diskDir, kind));
    for (const std::string& partition : partitions)
      drives.push_back(
          GatherDrive(root, mountTable, partition, SysDirectory(disk, partition), diskDir, kind));
  }
  std::sort(drives.begin(), drives.end(),
            [](const Drive& a, const Drive& b) { return NaturalLess(a.name, b.name); });
  return drives;
}

int DefaultDriveIndex(const std::vector<Drive>& drives) {
  for (std::size_t i = drives.size(); i-- > 0;)
    if (drives[i].hasMedium && !drives[i].mountPoint.empty()) return static_cast<int>(i);
  return static_cast<int>(drives.size()) - 1;
}

std::optional<Drive> DriveOfDeviceNumber(unsigned major, unsigned minor, const SystemRoot& root) {
  if (major == 0) return std::nullopt;
  std::error_code ec;
  const std::string sysDir = "/sys/dev/block/" + std::to_string(major) + ":" + std::to_string(minor);
  const fs::path real = fs::canonical(root.Join(sysDir), ec);
  if (ec) return std::nullopt;
  const bool partition = fs::exists(real / "partition", ec);
  const std::string name = real.filename().string();
  const std::string diskName = partition ? real.parent_path().filename().string() : name;
  // The kernel resolves the link before "..": the partition's disk.
  const std::string diskDir = partition ? sysDir + "/.." : sysDir;
  const DriveKind kind = KindOfDisk(diskName, root.ReadAttribute(diskDir, "removable"),
                                    root.ReadAttribute(diskDir, "device/type"));
  return GatherDrive(root, mounts::ReadMountTable(root), name, sysDir, diskDir, kind);
}

DriveNow CurrentDriveState(const std::string& name, const SystemRoot& root) {
  DriveNow now;
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return now;
  std::string sysDir;
  for (const std::string& disk : SubdirectoryNames(root.Join("/sys/block"))) {
    if (disk == name) {
      sysDir = SysDirectory(disk);
      break;
    }
    if (IsPartitionOf(root, SysDirectory(disk), name)) {
      sysDir = SysDirectory(disk, name);
      break;
    }
  }
  // A device named on the command line need not be a drive of the list (a
  // loop device over an image): the kernel lists every block device here.
  std::error_code ec;
  if (sysDir.empty() && fs::exists(root.Join("/sys/class/block/" + name + "/dev"), ec))
    sysDir = "/sys/class/block/" + name;
  if (sysDir.empty()) return now;  // the drive has gone
  now.present = true;
  now.hasMedium = ParseSizeBytes(root.ReadAttribute(sysDir, "size")) > 0;
  DeviceNumber number;
  if (!ParseDeviceNumber(root.ReadAttribute(sysDir, "dev"), number)) number = {};
  now.major = number.major;
  now.minor = number.minor;
  const std::vector<mounts::Mount> mountTable = mounts::ReadMountTable(root);
  const mounts::Mount* mount = mounts::FindDeviceMount(mountTable, number, "/dev/" + name);
  if (mount != nullptr) now.mountPoint = mount->target;
  return now;
}

std::string CurrentMountPoint(const std::string& name, const SystemRoot& root) {
  return CurrentDriveState(name, root).mountPoint;
}

std::vector<Drive> CheckableDrives(const SystemRoot& root) {
  std::vector<Drive> checkable;
  for (Drive& drive : ListDrives(root))
    if (drive.kind == DriveKind::CdRom || drive.kind == DriveKind::Removable)
      checkable.push_back(std::move(drive));
  return checkable;
}

std::string DiskOfDevice(unsigned major, unsigned minor, const SystemRoot& root) {
  if (major == 0) return {};  // anonymous devices: no disk behind them
  std::error_code ec;
  const fs::path link = root.Join("/sys/dev/block/" + std::to_string(major) + ":" + std::to_string(minor));
  fs::path dir = fs::canonical(link, ec);
  if (ec) return {};
  if (fs::exists(dir / "partition", ec)) dir = dir.parent_path();
  return dir.string();
}

}  // namespace zodizede
