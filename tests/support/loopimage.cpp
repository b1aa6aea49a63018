#include "internal.h"
#include "support.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>

namespace zodizede::testing {

using detail::Throw;
using detail::ThrowErrno;

namespace {

std::uint64_t g_treeBytes = 0;

int CountEntry(const char*, const struct stat* st, int, FTW*) {
  // Round every entry up to a 4 KiB block plus room for its inode.
  g_treeBytes += (static_cast<std::uint64_t>(st->st_size) + 4095) / 4096 * 4096 + 4096;
  return 0;
}

std::uint64_t Ext4SizeFor(const std::string& dir) {
  g_treeBytes = 0;
  if (nftw(dir.c_str(), CountEntry, 16, FTW_PHYS) != 0) ThrowErrno("walk " + dir);
  const std::uint64_t mib = 1 << 20;
  std::uint64_t size = g_treeBytes + g_treeBytes / 4 + 32 * mib;  // journal and metadata
  return (size + mib - 1) / mib * mib;
}

std::string Checked(const std::vector<std::string>& argv) {
  const RunResult r = Run(argv, std::chrono::minutes(5));
  if (!r.exited || r.exitCode != 0)
    Throw(argv[0] + " failed (exit " + std::to_string(r.exitCode) + "): " + r.err + r.out);
  return r.out;
}

}  // namespace

LoopImage::LoopImage(ImageType type, const std::string& sourceDir, LoopImageOptions options)
    : image_(work_.Path("image")), mountPoint_(work_.Path("mnt")) {
  const std::string missing = LoopMissing();
  if (!missing.empty()) Throw("LoopImage needs " + missing);
  if (mkdir(mountPoint_.c_str(), 0755) != 0) ThrowErrno("mkdir " + mountPoint_);

  const char* fsType = nullptr;
  if (type == ImageType::Ext4) {
    fsType = "ext4";
    const std::uint64_t size = options.sizeBytes ? options.sizeBytes : Ext4SizeFor(sourceDir);
    WriteSparseFile(image_, size);
    Checked({"mkfs.ext4", "-q", "-F", "-L", options.label, "-d", sourceDir, image_});
  } else {
    fsType = "squashfs";
    // Uncompressed and without shared fragments, so every byte of a file
    // is a byte read from the device, as on ext4.
    Checked({"mksquashfs", sourceDir, image_, "-noappend", "-no-progress", "-noD", "-no-fragments"});
  }

  std::vector<std::string> losetup{"losetup", "--find", "--show", "--read-only"};
  if (options.directIo) losetup.push_back("--direct-io=on");
  losetup.push_back(image_);
  device_ = Checked(losetup);
  while (!device_.empty() && (device_.back() == '\n' || device_.back() == ' ')) device_.pop_back();
  if (device_.rfind("/dev/loop", 0) != 0) Throw("losetup printed no device: " + device_);

  if (!options.mount) return;
  if (mount(device_.c_str(), mountPoint_.c_str(), fsType, MS_RDONLY | MS_NODEV | MS_NOSUID, nullptr) != 0) {
    const int saved = errno;
    Run({"losetup", "--detach", device_}, std::chrono::seconds(30));
    errno = saved;
    ThrowErrno("mount " + device_ + " (" + fsType + ") on " + mountPoint_);
  }
  mounted_ = true;
}

LoopImage::~LoopImage() {
  if (mounted_ && umount2(mountPoint_.c_str(), 0) != 0) umount2(mountPoint_.c_str(), MNT_DETACH);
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

std::uint64_t LoopImage::SectorsRead() const {
  const std::string stat = "/sys/block/" + device_.substr(device_.rfind('/') + 1) + "/stat";
  std::ifstream in(stat);
  std::uint64_t readIos = 0, readMerges = 0, sectors = 0;
  if (!(in >> readIos >> readMerges >> sectors)) Throw("cannot read " + stat);
  return sectors;
}

}  // namespace zodizede::testing
