/*
 * Mounts throwaway tmpfs file systems and builds test volumes: a file tree served through a
 * fault-injecting mount that a fake machine lists as its drive.
 */
#include <sys/mount.h>

#include "internal.h"
#include "machine.h"
#include "support.h"

namespace zodizede::testing {

Tmpfs::Tmpfs(const std::string& size) {
  const std::string options = "size=" + size + ",mode=0755";
  if (::mount("zodizede-test", dir_.Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
    detail::ThrowErrno("cannot mount a tmpfs");
}

// A lazy detach, so files still open there do not make it fail with EBUSY.
Tmpfs::~Tmpfs() { ::umount2(dir_.Path().c_str(), MNT_DETACH); }

void Tmpfs::RemountReadOnly() {
  // A remount replaces the flags, so nosuid and nodev must be repeated or they are dropped.
  if (::mount(nullptr, dir_.Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
              nullptr) != 0)
    detail::ThrowErrno("cannot remount the tmpfs read-only");
}

TestVolume::TestVolume(std::initializer_list<std::pair<std::string_view, std::uint64_t>> tree,
                       const std::vector<Fault>& faults, FaultFsOptions options, bool quietSource) {
  if (quietSource) quiet_ = std::make_unique<Tmpfs>();
  const std::string source = quiet_ ? quiet_->Path() : source_.Path();
  MakeTree(source, tree);
  fs_ = std::make_unique<FaultFs>(source, faults, options);
  // Names the fault mount, not the source, so reads meet the faults.
  WriteSingleDriveMachine(sysroot_.Path(), fs_->MountPoint(), "vfat", "TESTVOL");
}

}  // namespace zodizede::testing
