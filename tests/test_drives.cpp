// Drive listing and volume information, against captured /sys + mountinfo
// trees (tests/fixtures/sysroot/<machine>) and against a real loop-mounted
// ext4 volume.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/devicelabel.h"
#include "platform/drives.h"
#include "platform/volume.h"
#include "support.h"

namespace zodizede {
namespace {

std::string MachineRoot(const std::string& machine) {
  return std::string(ZODIZEDE_FIXTURES) + "/sysroot/" + machine;
}

// name, kind, medium, mount point, file-system type, label
using DriveRow = std::tuple<std::string, std::string, bool, std::string, std::string, std::string>;

std::vector<DriveRow> Rows(const std::vector<Drive>& drives) {
  std::vector<DriveRow> rows;
  for (const Drive& d : drives)
    rows.emplace_back(d.name, DriveKindName(d.kind), d.hasMedium, d.mountPoint, d.fsType, d.label);
  return rows;
}

std::vector<std::string> Names(const std::vector<Drive>& drives) {
  std::vector<std::string> names;
  for (const Drive& d : drives) names.push_back(d.name);
  return names;
}

// A desktop with a fixed SATA disk and NVMe, a USB stick, a USB hard disk, a
// superfloppy stick, an empty card reader, two optical drives (one empty),
// an SD card, an eMMC with its boot areas, and the usual software devices.
// Its mountinfo has escaped names, a bind mount of the stick and a line
// that is not a mount at all.
TEST(ListDrives, DesktopMachineListsEveryVolumeWithKindMountAndLabel) {
  const std::vector<DriveRow> expected = {
      {"mmcblk0p1", "removable", true, "/media/user/CARD\tTAB", "vfat", "CARD\tTAB"},
      // Not mounted: label and type from the udev database.
      {"mmcblk0p2", "removable", true, "", "ext4", "rootfs"},
      {"mmcblk1p1", "other", true, "", "", ""},
      {"nvme0n1p1", "other", true, "/home", "ext4", "home"},
      {"sda1", "other", true, "/boot/efi", "vfat", "efi"},
      {"sda2", "other", true, "/", "ext4", ""},
      // The newer bind mount of a subdirectory (/srv/photos) does not hide the
      // stick's own mount point.
      {"sdb1", "removable", true, "/media/user/MY STICK", "vfat", "MY STICK"},
      // USB hard disk: removable 0 keeps it a fixed disk. Label from udev,
      // with its escaped space, rather than the mount point's name.
      {"sdc1", "other", true, "/media/user/Backup", "ext4", "Backup Disk"},
      {"sdd", "removable", true, "/media/user/FLOPPY", "vfat", "FLOPPY"},
      {"sde", "removable", false, "", "", ""},
      {"sr0", "cdrom", false, "", "", ""},
      {"sr1", "cdrom", true, "/media/user/Back\\slash", "iso9660", "Back\\slash"},
  };
  const std::vector<Drive> drives = ListDrives({MachineRoot("desktop")});
  EXPECT_EQ(Rows(drives), expected);
}

TEST(ListDrives, DevicePathAndSizeComeFromTheRoot) {
  const std::string root = MachineRoot("desktop");
  const std::vector<Drive> drives = ListDrives({root + "/"});
  ASSERT_EQ(drives.size(), 12u);
  const Drive& stick = drives[6];
  ASSERT_EQ(stick.name, "sdb1");
  EXPECT_EQ(stick.device, root + "/dev/sdb1");
  EXPECT_EQ(stick.sizeBytes, std::int64_t{31258624} * 512);
  // 3.9 TB: more than 32 bits of bytes.
  EXPECT_EQ(drives[7].sizeBytes, std::int64_t{3907027120} * 512);
  EXPECT_EQ(drives[10].sizeBytes, 0);  // sr0, no disc
}

struct CheckableCase {
  std::string machine;
  std::vector<std::string> names;
  std::string selected;  // chosen when nobody chose: the last with a mounted medium, else the last
};
void PrintTo(const CheckableCase& c, std::ostream* os) { *os << c.machine; }

class CheckableDrivesOf : public ::testing::TestWithParam<CheckableCase> {};

TEST_P(CheckableDrivesOf, OnlyOpticalAndRemovableInDeviceOrder) {
  const std::vector<Drive> drives = CheckableDrives({MachineRoot(GetParam().machine)});
  EXPECT_EQ(Names(drives), GetParam().names);
  const int selected = DefaultDriveIndex(drives);
  EXPECT_EQ(selected < 0 ? std::string() : drives[std::size_t(selected)].name, GetParam().selected);
}

INSTANTIATE_TEST_SUITE_P(
    Machines, CheckableDrivesOf,
    ::testing::Values(
        CheckableCase{"desktop", {"mmcblk0p1", "mmcblk0p2", "sdb1", "sdd", "sde", "sr0", "sr1"}, "sr1"},
        // A floppy (removable, no partitions, not mounted) and an optical drive
        // besides a fixed disk: both, the optical drive last.
        CheckableCase{"floppy-and-cdrom", {"fd0", "sr0"}, "sr0"},
        // A mounted stick, a card reader's four empty slots, and a disc
        // nobody mounted: the stick, not the last drive.
        CheckableCase{"card-reader", {"sdb1", "sdc", "sdd", "sde", "sdf", "sr0"}, "sdb1"},
        CheckableCase{"fixed-and-network", {}, ""}, CheckableCase{"no-such-machine", {}, ""}),
    [](const ::testing::TestParamInfo<CheckableCase>& info) {
      std::string name = info.param.machine;
      for (char& c : name)
        if (c == '-') c = '_';
      return name;
    });

// Vendor and model from the disk's device in /sys (a partition takes its
// disk's), else from the udev database; the medium's size from /sys.
TEST(ListDrives, CardReaderMachineNamesEachDrivesMakeAndItsMediumsSize) {
  using Row = std::tuple<std::string, std::string, std::string, bool, std::int64_t>;
  const std::vector<Row> expected = {
      {"sda1", "ATA", "Samsung SSD 870", true, std::int64_t{500116144} * 512},
      {"sdb1", "SanDisk", "Cruzer Blade", true, std::int64_t{31264768} * 512},
      {"sdc", "Generic-", "SD/MMC", false, 0},
      {"sdd", "Generic-", "Compact Flash", false, 0},
      {"sde", "Generic-", "SM/xD-Picture", false, 0},
      {"sdf", "Generic-", "MS/MS-Pro", false, 0},
      {"sr0", "HL-DT-ST", "DVDRAM GH24NSD1", true, std::int64_t{1331200} * 512},
  };
  std::vector<Row> rows;
  for (const Drive& d : ListDrives({MachineRoot("card-reader")}))
    rows.emplace_back(d.name, d.vendor, d.model, d.hasMedium, d.sizeBytes);
  EXPECT_EQ(rows, expected);
}

TEST(ListDrives, FixedAndNetworkMachineHasOnlyOtherDrives) {
  const std::vector<DriveRow> expected = {
      {"nvme0n1p1", "other", true, "/data", "xfs", "data"},
      {"sda1", "other", true, "/", "ext4", ""},
      {"sda2", "other", true, "/home", "ext4", "home"},
  };
  EXPECT_EQ(Rows(ListDrives({MachineRoot("fixed-and-network")})), expected);
}

struct VolumeCase {
  std::string path;
  std::string label;
  std::string fsType;
};
void PrintTo(const VolumeCase& c, std::ostream* os) { *os << '"' << c.path << '"'; }

class VolumeOnDesktop : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(VolumeOnDesktop, LabelAndTypeOfTheMountHoldingThePath) {
  const VolumeInformation info = GetVolumeInformation(GetParam().path, {MachineRoot("desktop")});
  EXPECT_EQ(info.label, GetParam().label);
  EXPECT_EQ(info.fsType, GetParam().fsType);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, VolumeOnDesktop,
    ::testing::Values(VolumeCase{"/media/user/MY STICK", "MY STICK", "vfat"},
                      VolumeCase{"/media/user/MY STICK/DCIM/100", "MY STICK", "vfat"},
                      VolumeCase{"/media/user/MY STICK/", "MY STICK", "vfat"},
                      VolumeCase{"/media/user/MY STICK/../MY STICK", "MY STICK", "vfat"},
                      // A name that merely begins like a mount point is not inside it.
                      VolumeCase{"/media/user/MY STICKER", "", "ext4"},
                      VolumeCase{"/media/user/Backup", "Backup Disk", "ext4"},
                      VolumeCase{"/media/user/CARD\tTAB", "CARD\tTAB", "vfat"},
                      VolumeCase{"/media/user/Back\\slash/README.TXT", "Back\\slash", "iso9660"},
                      VolumeCase{"/srv/photos", "photos", "vfat"}, VolumeCase{"relative/path", "", ""}));

// ---- A real volume ----------------------------------------------------------

namespace support = zodizede::testing;

std::int64_t UsedBytesOfImageHolding(const std::string& tree, const std::string& label) {
  support::LoopImage image(support::ImageType::Ext4, tree, {label, true, 32 << 20});
  const std::optional<std::int64_t> used = GetUsedBytes(image.MountPoint());
  EXPECT_TRUE(used.has_value());
  return used.value_or(-1);
}

TEST(RealVolume, LabelAndTypeComeFromTheSuperblockOfTheMountHoldingThePath) {
  ZODIZEDE_REQUIRE_LOOP();
  ZODIZEDE_REQUIRE_PROGRAM("mkfs.ext4");
  support::TempDir tree;
  support::MakeTree(tree.Path(), {{"sub/dir/", 0}});
  const std::string label = "ZDZ VOL";
  support::LoopImage image(support::ImageType::Ext4, tree.Path(), {label, true, 32 << 20});
  support::TempDir outside;
  std::filesystem::create_directory_symlink(image.MountPoint(), outside.Path("link"));

  // The mount point itself, a directory inside, and a symbolic link to the
  // mount point from another file system. The label is the superblock's,
  // not the mount point's name.
  for (const std::string& path : {image.MountPoint(), image.Path("sub/dir"), outside.Path("link")}) {
    const VolumeInformation info = GetVolumeInformation(path);
    EXPECT_EQ(info.label, label) << path;
    EXPECT_EQ(info.fsType, "ext4") << path;
  }
  EXPECT_NE(GetVolumeInformation(outside.Path()).label, label);

  // The loop device behind it is never a drive.
  for (const Drive& d : ListDrives()) EXPECT_NE(d.name.rfind("loop", 0), 0u) << d.name;
}

// The label lookup of a mounted volume looks for the type the kernel
// mounted it as first, at that type's places only: for every file system
// made by its own tool, it must give what the probe for every type gives,
// a mounted type that does not match included.
TEST(RealVolume, LabelLookedUpForTheMountedTypeIsTheOneEveryTypeGives) {
  struct Case {
    const char* name;
    const char* program;
    std::string make;  // a shell command making $1 from the folder $2
    std::vector<const char*> mountedAs;
  };
  const std::vector<Case> cases = {
      {"ext4", "mkfs.ext4", "mkfs.ext4 -q -L 'ZDZ EXT4' \"$1\" 4M", {"ext4", "vfat"}},
      {"ext2", "mkfs.ext2", "mkfs.ext2 -q -L ZDZEXT2 \"$1\" 4M", {"ext4", "ext2"}},
      {"FAT32",
       "mkfs.vfat",
       "truncate -s 40M \"$1\" && mkfs.vfat -F 32 -n ZDZFAT \"$1\" >/dev/null",
       {"vfat"}},
      {"exFAT", "mkfs.exfat", "truncate -s 8M \"$1\" && mkfs.exfat -L ZDZEXFAT \"$1\" >/dev/null", {"exfat"}},
      {"ISO 9660",
       "xorriso",
       "xorriso -as mkisofs -quiet -r -J -V ZDZ_ISO -o \"$1\" \"$2\" 2>/dev/null",
       {"iso9660", "udf"}},
      {"UDF",
       "mkudffs",
       "truncate -s 8M \"$1\" && mkudffs --label=ZDZUDF \"$1\" >/dev/null",
       {"udf", "iso9660"}},
      {"UDF bridge",
       "genisoimage",
       "genisoimage -quiet -udf -R -J -V ZDZ_BRIDGE -o \"$1\" \"$2\"",
       {"iso9660", "udf"}},
      {"squashfs", "mksquashfs", "mksquashfs \"$2\" \"$1\" -quiet -noappend >/dev/null", {"squashfs"}},
  };
  support::TempDir dir;
  support::MakeTree(dir.Path("tree"), {{"a.txt", 3000}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!testing::ProgramMissing(c.program).empty()) continue;
    const std::string image = dir.Path(std::string(c.program) + ".img");
    const testing::RunResult made =
        testing::Run({"sh", "-c", c.make, "sh", image, dir.Path("tree")}, std::chrono::seconds(60));
    ASSERT_EQ(made.exitCode, 0) << made.err;
    DeviceLabel everyType;
    ASSERT_TRUE(ProbeSuperblock(image, everyType));
    EXPECT_FALSE(everyType.fsType.empty());
    for (const char* mounted : c.mountedAs) {
      DeviceLabel first;
      ASSERT_TRUE(ProbeSuperblock(image, first, mounted)) << mounted;
      EXPECT_EQ(std::tie(first.label, first.fsType, first.uuid),
                std::tie(everyType.label, everyType.fsType, everyType.uuid))
          << mounted;
    }
  }
}

TEST(RealVolume, UsedBytesGrowByWhatTheFilesHold) {
  ZODIZEDE_REQUIRE_LOOP();
  ZODIZEDE_REQUIRE_PROGRAM("mkfs.ext4");
  support::TempDir empty, full;
  constexpr std::int64_t kFileBytes = 4 << 20;
  support::WriteFile(full.Path("data.bin"), kFileBytes);
  const std::int64_t usedEmpty = UsedBytesOfImageHolding(empty.Path(), "EMPTY");
  const std::int64_t usedFull = UsedBytesOfImageHolding(full.Path(), "FULL");
  EXPECT_GT(usedEmpty, 0);
  EXPECT_GE(usedFull - usedEmpty, kFileBytes);
  EXPECT_LT(usedFull - usedEmpty, kFileBytes + (1 << 20));  // the data plus a little metadata
}

TEST(RealVolume, UsedBytesOfAMissingPathIsUnknown) {
  EXPECT_FALSE(GetUsedBytes("/nonexistent/zodizede/volume").has_value());
}

}  // namespace
}  // namespace zodizede
