#include "platform/volume.h"

#include <sys/statvfs.h>

#include <cstdlib>
#include <filesystem>

#include "platform/devicelabel.h"
#include "platform/mounttable.h"
#include "platform/strings.h"

namespace zodizede {

namespace {

// The path as the mount table spells it: symbolic links resolved on the
// machine itself, ".", ".." and repeated slashes removed in a captured tree.
std::string MountTableSpelling(const std::string& path, const SystemRoot& root) {
  if (root.IsMachine()) {
    if (char* resolved = realpath(path.c_str(), nullptr)) {
      std::string out = resolved;
      std::free(resolved);
      return out;
    }
  }
  std::string out = std::filesystem::path(path).lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

}  // namespace

VolumeInformation GetVolumeInformation(const std::string& rootPath, const SystemRoot& root) {
  VolumeInformation info;
  if (rootPath.empty() || rootPath[0] != '/') return info;
  const std::vector<mounts::Mount> table = mounts::ReadMountTable(root);
  const mounts::Mount* mount = mounts::FindMountContaining(table, MountTableSpelling(rootPath, root));
  if (mount == nullptr) return info;
  info.fsType = mount->fsType;
  info.source = mount->source;
  info.mountPoint = mount->target;
  info.fsRoot = mount->fsRoot;
  const DeviceLabel found = LookUpDeviceLabel(root, mount->source, mount->device, mount->fsType);
  info.label = found.label;
  info.uuid = found.uuid;
  info.labelFromDevice = !info.label.empty();
  if (info.label.empty()) info.label = LastPathComponent(mount->target);
  return info;
}

std::optional<std::int64_t> GetUsedBytes(const std::string& rootPath) {
  struct statvfs vfs {};
  if (statvfs(rootPath.c_str(), &vfs) != 0) return std::nullopt;
  // Guarded so that a file system reporting more free than total blocks
  // gives 0, not a wrapped-around size.
  const std::uint64_t usedBlocks =
      vfs.f_blocks >= vfs.f_bfree ? std::uint64_t{vfs.f_blocks} - vfs.f_bfree : 0;
  return static_cast<std::int64_t>(usedBlocks * std::uint64_t{vfs.f_frsize});
}

}  // namespace zodizede
