// Drive listing and volume information, against captured /sys + mountinfo
// trees (tests/fixtures/sysroot/<machine>) and against a real loop-mounted
// ext4 volume.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/drives.h"
#include "platform/volume.h"

extern char** environ;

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
};

class CheckableDrivesOf : public testing::TestWithParam<CheckableCase> {};

TEST_P(CheckableDrivesOf, OnlyOpticalAndRemovableInDeviceOrder) {
  EXPECT_EQ(Names(CheckableDrives({MachineRoot(GetParam().machine)})), GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(
    Machines, CheckableDrivesOf,
    testing::Values(
        CheckableCase{"desktop", {"mmcblk0p1", "mmcblk0p2", "sdb1", "sdd", "sde", "sr0", "sr1"}},
        // A floppy (removable, no partitions, not mounted) and an optical drive
        // besides a fixed disk: both, the optical drive last.
        CheckableCase{"floppy-and-cdrom", {"fd0", "sr0"}},
        CheckableCase{"fixed-and-network", {}},
        CheckableCase{"no-such-machine", {}}),
    [](const testing::TestParamInfo<CheckableCase>& info) {
      std::string name = info.param.machine;
      for (char& c : name)
        if (c == '-') c = '_';
      return name;
    });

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

class VolumeOnDesktop : public testing::TestWithParam<VolumeCase> {};

TEST_P(VolumeOnDesktop, LabelAndTypeOfTheMountHoldingThePath) {
  const VolumeInformation info = GetVolumeInformation(GetParam().path, {MachineRoot("desktop")});
  EXPECT_EQ(info.label, GetParam().label);
  EXPECT_EQ(info.fsType, GetParam().fsType);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, VolumeOnDesktop,
    testing::Values(
        VolumeCase{"/media/user/MY STICK", "MY STICK", "vfat"},
        VolumeCase{"/media/user/MY STICK/DCIM/100", "MY STICK", "vfat"},
        VolumeCase{"/media/user/MY STICK/", "MY STICK", "vfat"},
        VolumeCase{"/media/user/MY STICK/../MY STICK", "MY STICK", "vfat"},
        // A name that merely begins like a mount point is not inside it.
        VolumeCase{"/media/user/MY STICKER", "", "ext4"},
        VolumeCase{"/media/user/Backup", "Backup Disk", "ext4"},
        VolumeCase{"/media/user/CARD\tTAB", "CARD\tTAB", "vfat"},
        VolumeCase{"/media/user/Back\\slash/README.TXT", "Back\\slash", "iso9660"},
        VolumeCase{"/srv/photos", "photos", "vfat"},
        VolumeCase{"relative/path", "", ""}));

// ---- A real volume ----------------------------------------------------------

bool RunQuietly(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A 32 MiB ext4 image with a label, loop-mounted at a directory whose name
// has a space (so the real mountinfo escapes it).
class LoopMountedExt4 {
 public:
  static constexpr const char* kLabel = "ZDZ VOL";

  LoopMountedExt4() {
    char pattern[] = "/tmp/zodizede-volume-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
      failure_ = "cannot create a temporary directory";
      return;
    }
    dir_ = pattern;
    const std::string image = dir_ + "/image.ext4";
    mountPoint_ = dir_ + "/mount point";
    std::filesystem::create_directory(mountPoint_);
    {
      std::ofstream out(image);
    }
    std::filesystem::resize_file(image, 32 << 20);
    if (!RunQuietly({"mkfs.ext4", "-q", "-F", "-L", kLabel, image})) {
      failure_ = "mkfs.ext4 failed or is missing (package e2fsprogs)";
      return;
    }
    if (!RunQuietly({"mount", "-o", "loop", image, mountPoint_})) {
      failure_ = "mount -o loop failed (no loop devices?)";
      return;
    }
    mounted_ = true;
  }

  ~LoopMountedExt4() {
    if (mounted_) RunQuietly({"umount", mountPoint_});
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

  const std::string& failure() const { return failure_; }
  const std::string& dir() const { return dir_; }
  const std::string& mountPoint() const { return mountPoint_; }

 private:
  std::string dir_, mountPoint_, failure_;
  bool mounted_ = false;
};

bool InCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string(ci) == "true";
}

#define REQUIRE_OR_SKIP(condition, reason)           \
  do {                                               \
    if (!(condition)) {                              \
      if (InCi()) GTEST_FAIL() << "required in CI: " << (reason); \
      GTEST_SKIP() << (reason);                      \
    }                                                \
  } while (0)

TEST(RealVolume, LabelTypeAndUsedBytesOfALoopMountedExt4) {
  REQUIRE_OR_SKIP(geteuid() == 0, "loop mounts need root");
  LoopMountedExt4 volume;
  REQUIRE_OR_SKIP(volume.failure().empty(), volume.failure());
  const std::string& mp = volume.mountPoint();

  // The label comes from the superblock, not from the directory's name.
  VolumeInformation info = GetVolumeInformation(mp);
  EXPECT_EQ(info.label, LoopMountedExt4::kLabel);
  EXPECT_EQ(info.fsType, "ext4");

  // A directory inside, and a symbolic link to the mount point from outside.
  std::filesystem::create_directories(mp + "/sub/dir");
  std::filesystem::create_directory_symlink(mp, volume.dir() + "/link");
  for (const std::string& path : {mp + "/sub/dir", volume.dir() + "/link"}) {
    info = GetVolumeInformation(path);
    EXPECT_EQ(info.label, LoopMountedExt4::kLabel) << path;
    EXPECT_EQ(info.fsType, "ext4") << path;
  }
  // The directory holding the mount point is on another file system.
  EXPECT_NE(GetVolumeInformation(volume.dir()).label, LoopMountedExt4::kLabel);

  const std::optional<std::int64_t> before = GetUsedBytes(mp);
  ASSERT_TRUE(before.has_value());
  constexpr std::int64_t kWritten = 4 << 20;
  {
    std::ofstream out(mp + "/data.bin", std::ios::binary);
    const std::string block(1 << 20, 'z');
    for (int i = 0; i < kWritten / (1 << 20); ++i) out << block;
  }
  sync();
  const std::optional<std::int64_t> after = GetUsedBytes(mp);
  ASSERT_TRUE(after.has_value());
  EXPECT_GE(*after - *before, kWritten);
  EXPECT_LT(*after - *before, kWritten + (1 << 20));  // data plus a little metadata

  // The loop device behind it is never a drive.
  for (const Drive& d : ListDrives()) EXPECT_NE(d.name.rfind("loop", 0), 0u) << d.name;
}

TEST(RealVolume, UsedBytesOfAMissingPathIsUnknown) {
  EXPECT_FALSE(GetUsedBytes("/nonexistent/zodizede/volume").has_value());
}

}  // namespace
}  // namespace zodizede
