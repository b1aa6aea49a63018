/*
 * Builds disk images in a temporary folder, attaches them to loop devices with losetup and mounts
 * them for tests. LoopImage attaches its image file directly, while DamagedDisk and FaultyDevice
 * put a FaultFs between the image and the loop device, so that reads of chosen byte ranges pass
 * through the faults. Setup runs from image to device to mount, and teardown goes the other way,
 * since a mount keeps its device busy. Outside tools go through Checked where a failure must end
 * the setup, and through plain Run where cleanup has to carry on.
 */
#include "internal.h"
#include "support.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace zodizede::testing {

using detail::Throw;
using detail::ThrowErrno;

namespace {

// nftw hands its callback no user pointer, so the running total has to live outside it. Two walks
// at the same time would mix their sums.
std::uint64_t g_treeBytes = 0;

// A file of 1 byte counts 4096 + 4096 = 8192 bytes, an empty one just the 4096 for its inode.
int CountEntry(const char*, const struct stat* st, int, FTW*) {
  // Round every entry up to a 4 KiB block plus room for its inode.
  g_treeBytes += (static_cast<std::uint64_t>(st->st_size) + 4095) / 4096 * 4096 + 4096;
  // Any other value would stop the walk and come back as nftw's result, which Ext4SizeFor treats
  // as an error.
  return 0;
}

// Adds a quarter and 32 MiB to the counted bytes, then rounds up to a whole MiB: a tree counted as
// 8 MiB gives 8 + 2 + 32 = 42 MiB.
std::uint64_t Ext4SizeFor(const std::string& dir) {
  g_treeBytes = 0;
  // FTW_PHYS counts symbolic links as themselves, so a link can neither pull in a tree outside dir
  // nor loop.
  if (nftw(dir.c_str(), CountEntry, 16, FTW_PHYS) != 0) ThrowErrno("walk " + dir);
  const std::uint64_t mib = 1 << 20;
  std::uint64_t size = g_treeBytes + g_treeBytes / 4 + 32 * mib;  // journal and metadata
  return (size + mib - 1) / mib * mib;
}

// Returns the program's standard output. A program that did not exit by itself fails here just
// like one with a non-zero exit code.
std::string Checked(const std::vector<std::string>& argv) {
  const RunResult r = Run(argv, std::chrono::minutes(5));
  if (!r.exited || r.exitCode != 0)
    Throw(argv[0] + " failed (exit " + std::to_string(r.exitCode) + "): " + r.err + r.out);
  return r.out;
}

// Attaches path read-only with direct I/O; the loop device's name.
std::string AttachReadOnly(const std::string& path, unsigned sectorSize = 0) {
  std::vector<std::string> losetup{"losetup", "--find", "--show", "--read-only", "--direct-io=on"};
  // Zero leaves the option out, so losetup uses its own default sector size.
  if (sectorSize != 0) {
    losetup.push_back("--sector-size");
    losetup.push_back(std::to_string(sectorSize));
  }
  losetup.push_back(path);
  std::string device = Checked(losetup);
  while (!device.empty() && (device.back() == '\n' || device.back() == ' ')) device.pop_back();
  // rfind from position 0 can match only at the start, which makes this a prefix test.
  if (device.rfind("/dev/loop", 0) != 0) Throw("losetup printed no device: " + device);
  return device;
}

// Whether the loop device still holds the image at path: a device that a
// test had deleted may have been given to another image since.
bool HoldsImage(const std::string& device, const std::string& path) {
  // For "/dev/loop3" this reads /sys/block/loop3/loop/backing_file.
  std::ifstream in("/sys/block/" + device.substr(device.rfind('/') + 1) + "/loop/backing_file");
  std::string held;
  struct stat a {
  }, b{};
  // Device and inode numbers identify the file however its path is spelled. If the device has no
  // backing file or either stat fails, the answer is false and the caller leaves the device alone.
  return std::getline(in, held) && ::stat(held.c_str(), &a) == 0 && ::stat(path.c_str(), &b) == 0 &&
         a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Called from destructors, so exceptions end here and the exit code is ignored. An empty name
// means there is nothing to detach.
void Detach(const std::string& device) {
  if (device.empty()) return;
  try {
    Run({"losetup", "--detach", device}, std::chrono::seconds(30));
  } catch (const std::exception&) {
  }
}

}  // namespace

// Prepares the image, attaches it read-only and mounts it if asked. The initializers read work_,
// so it must be declared before image_ and mountPoint_ in the class.
LoopImage::LoopImage(ImageType type, const std::string& sourceDir, LoopImageOptions options)
    : options_(options), image_(work_.Path("image")), mountPoint_(work_.Path("mnt")) {
  const std::string missing = LoopMissing();
  if (!missing.empty()) Throw("LoopImage needs " + missing);
  if (mkdir(mountPoint_.c_str(), 0755) != 0) ThrowErrno("mkdir " + mountPoint_);

  if (type == ImageType::Ext4) {
    fsType_ = "ext4";
    // A size of zero means one computed from the source tree.
    const std::uint64_t size = options.sizeBytes ? options.sizeBytes : Ext4SizeFor(sourceDir);
    WriteSparseFile(image_, size);
    Checked({"mkfs.ext4", "-q", "-F", "-L", options.label, "-d", sourceDir, image_});
  } else if (type == ImageType::Blank) {
    // Takes no content from sourceDir and sets no fsType_; without a given size the image is 4
    // MiB.
    WriteSparseFile(image_, options.sizeBytes ? options.sizeBytes : 4 << 20);
  } else {
    fsType_ = "squashfs";
    // Uncompressed and without shared fragments, so every byte of a file
    // is a byte read from the device, as on ext4.
    Checked({"mksquashfs", sourceDir, image_, "-noappend", "-no-progress", "-noD", "-no-fragments"});
  }

  Attach(false);
  if (options.mount) MountAttached(false, {});
}

// Overwrites device_, so a device held from before must be detached first, as Mount does.
void LoopImage::Attach(bool writable) {
  std::vector<std::string> losetup{"losetup", "--find", "--show"};
  if (!writable) losetup.push_back("--read-only");
  if (options_.directIo) losetup.push_back("--direct-io=on");
  losetup.push_back(image_);
  device_ = Checked(losetup);
  while (!device_.empty() && (device_.back() == '\n' || device_.back() == ' ')) device_.pop_back();
  if (device_.rfind("/dev/loop", 0) != 0) Throw("losetup printed no device: " + device_);
}

// Expects a device from Attach. If the mount fails it gives that device back before throwing,
// because a constructor that throws gets no destructor call to do it.
void LoopImage::MountAttached(bool writable, const std::string& at) {
  mountedAt_ = at.empty() ? mountPoint_ : at;
  const unsigned long flags = (writable ? 0 : MS_RDONLY) | MS_NODEV | MS_NOSUID;
  if (mount(device_.c_str(), mountedAt_.c_str(), fsType_.c_str(), flags, nullptr) != 0) {
    // Run may change errno, and the message below has to name the mount's failure.
    const int saved = errno;
    const std::string device = std::move(device_);
    device_.clear();
    Run({"losetup", "--detach", device}, std::chrono::seconds(30));
    errno = saved;
    ThrowErrno("mount " + device + " (" + fsType_ + ") on " + mountedAt_);
  }
  mounted_ = true;
}

// Whether a loop device is read-only is set when it is attached. The device left by the
// constructor therefore can't serve a writable mount, and a new one is attached in either case.
void LoopImage::Mount(bool writable, const std::string& at) {
  if (mounted_) Throw("LoopImage::Mount: mounted already");
  // An image attached without a mount is attached again, as asked.
  if (!device_.empty()) Checked({"losetup", "--detach", device_});
  Attach(writable);
  MountAttached(writable, at);
}

void LoopImage::Unmount() {
  if (!mounted_) return;
  if (umount2(mountedAt_.c_str(), 0) != 0) ThrowErrno("umount " + mountedAt_);
  // Cleared before the detach: if that throws, the destructor won't unmount a second time, but
  // still finds device_ set and tries the detach again.
  mounted_ = false;
  Checked({"losetup", "--detach", device_});
  device_.clear();
}

LoopImage::~LoopImage() {
  // A busy mount is detached lazily instead, so that it leaves the directory tree before the
  // temporary folder goes.
  if (mounted_ && umount2(mountedAt_.c_str(), 0) != 0) umount2(mountedAt_.c_str(), MNT_DETACH);
  if (device_.empty() || !HoldsImage(device_, image_)) return;
  // With the mount only detached lazily the kernel clears the device once
  // its last user goes.
  try {
    Run({"losetup", "--detach", device_}, std::chrono::seconds(30));
  } catch (const std::exception&) {
  }
}

std::string LoopImage::Path(std::string_view relative) const {
  return mountPoint_ + "/" + std::string(relative);
}

// The first three fields of the stat file are reads completed, reads merged and sectors read.
// Sectors here are 512 bytes whatever the device's own sector size, so a 4096-byte read adds 8.
// The count is a running total; the difference of two calls gives the reads between them.
std::uint64_t LoopImage::SectorsRead() const {
  const std::string stat = "/sys/block/" + device_.substr(device_.rfind('/') + 1) + "/stat";
  std::ifstream in(stat);
  std::uint64_t readIos = 0, readMerges = 0, sectors = 0;
  if (!(in >> readIos >> readMerges >> sectors)) Throw("cannot read " + stat);
  return sectors;
}

// The image must be finished before debugfs can tell where each file lies, and those places must
// be known before FaultFs is created with them. Only then is the image attached, through FaultFs,
// and mounted.
DamagedDisk::DamagedDisk(const std::string& sourceDir, const std::vector<FileFault>& faults)
    : mountPoint_(work_.Path("mnt")) {
  const std::string missing = LoopMissing();
  if (!missing.empty()) Throw("DamagedDisk needs " + missing);
  const std::string images = work_.Path("images");
  if (mkdir(images.c_str(), 0755) != 0 || mkdir(mountPoint_.c_str(), 0755) != 0) ThrowErrno("mkdir");
  const std::string image = images + "/disk.ext4";
  WriteSparseFile(image, Ext4SizeFor(sourceDir));
  // The block size is fixed because the arithmetic below relies on kBlock; mkfs.ext4 may choose
  // smaller blocks for a small file system.
  Checked({"mkfs.ext4", "-q", "-F", "-b", "4096", "-L", "DAMAGED", "-d", sourceDir, image});

  // Each file range becomes the image ranges of the blocks that hold it.
  constexpr std::uint64_t kBlock = 4096;
  std::vector<Fault> placed;
  for (const FileFault& fault : faults) {
    // debugfs prints the file's block numbers in file order, so the position in `blocks` is the
    // block's index within the file.
    std::istringstream listed(Checked({"debugfs", "-R", "blocks /" + fault.path, image}));
    std::vector<std::uint64_t> blocks;
    for (std::uint64_t block = 0; listed >> block;) blocks.push_back(block);
    // Cuts the range at block borders, as neighbouring file blocks may lie apart in the image.
    // With blocks 100, 205, 300, the range 5000 to 9000 becomes 840584 to 843776 in block 205 and
    // 1228800 to 1229608 in block 300.
    for (std::uint64_t at = fault.begin; at < fault.end;) {
      const std::uint64_t index = at / kBlock;
      if (index >= blocks.size())
        Throw("DamagedDisk: " + fault.path + " has no block at " + std::to_string(at));
      const std::uint64_t to = std::min(fault.end, (index + 1) * kBlock);
      // The distance from a file offset to its image offset. It may wrap below zero when the block
      // number is less than the index, but adding `at` wraps it back, as the type is unsigned.
      const std::uint64_t base = blocks[index] * kBlock - index * kBlock;
      placed.push_back(fault.slowMicros > 0
                           ? Fault::Slow("/disk.ext4", base + at, base + to, fault.slowMicros)
                           : Fault::Eio("/disk.ext4", base + at, base + to));
      // The loop device maps the image from its first byte, so image offsets are device offsets
      // too.
      deviceRanges_.emplace_back(base + at, base + to);
      at = to;
    }
  }
  fs_ = std::make_unique<FaultFs>(images, placed, FaultFsOptions{.directIoAll = true});
  // Attached by its path inside FaultFs; the path below `images` would bypass the faults.
  device_ = AttachReadOnly(fs_->Path("disk.ext4"));
  if (mount(device_.c_str(), mountPoint_.c_str(), "ext4", MS_RDONLY | MS_NODEV | MS_NOSUID, nullptr) != 0)
    ThrowErrno("mount " + device_);
  mounted_ = true;
}

DamagedDisk::~DamagedDisk() {
  // The destructor's body runs before the members are destroyed, so fs_ still serves the image
  // while the mount and the device let go of it.
  if (mounted_ && umount2(mountPoint_.c_str(), 0) != 0) umount2(mountPoint_.c_str(), MNT_DETACH);
  Detach(device_);
}

namespace {

// The folder the fault file system serves, with `image` made in it.
std::string ImagesFolder(const TempDir& work, const std::function<void(const std::string& image)>& make) {
  const std::string missing = LoopMissing();
  if (!missing.empty()) Throw("FaultyDevice needs " + missing);
  const std::string images = work.Path("images");
  if (mkdir(images.c_str(), 0755) != 0) ThrowErrno("mkdir " + images);
  // kImage starts with the slash that joins it to the folder; the constructors cut it off again
  // for FaultFs::Path.
  make(images + FaultyDevice::kImage);
  return images;
}

}  // namespace

// Unlike DamagedDisk, the faults are passed on unchanged, as there is no file system whose blocks
// would need looking up.
FaultyDevice::FaultyDevice(std::uint64_t size, const std::vector<Fault>& faults, unsigned sectorSize) {
  const std::string images = ImagesFolder(work_, [&](const std::string& image) { WriteFile(image, size); });
  fs_ = std::make_unique<FaultFs>(images, faults, FaultFsOptions{.directIoAll = true});
  device_ = AttachReadOnly(fs_->Path(std::string_view(kImage).substr(1)), sectorSize);
}

// Works on a copy, so the source file is left as it was.
FaultyDevice::FaultyDevice(const std::string& source, const std::vector<Fault>& faults, unsigned sectorSize) {
  const std::string images = ImagesFolder(work_, [&](const std::string& image) {
    std::error_code error;
    if (!std::filesystem::copy_file(source, image, error)) Throw("copy " + source + ": " + error.message());
  });
  fs_ = std::make_unique<FaultFs>(images, faults, FaultFsOptions{.directIoAll = true});
  device_ = AttachReadOnly(fs_->Path(std::string_view(kImage).substr(1)), sectorSize);
}

// Detaches while fs_ still exists, since members are destroyed after this body.
FaultyDevice::~FaultyDevice() { Detach(device_); }

}  // namespace zodizede::testing
