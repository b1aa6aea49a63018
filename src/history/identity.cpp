#include "history/identity.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <dirent.h>
#include <fcntl.h>
#include <xxhash.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/devicelabel.h"
#include "platform/mounttable.h"

namespace zodizede::history {

namespace {

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

std::string RealPath(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : path;
}

// The part of the file system rootPath shows, "" for all of it: the mount's
// own root (a bind mount of a subdirectory) plus the way from the mount
// point down to rootPath.
std::string PathInFileSystem(const std::string& rootPath, const VolumeInformation& info) {
  std::string below;
  const std::string real = RealPath(rootPath);
  if (info.mountPoint == "/")
    below = real;
  else if (StartsWith(real, info.mountPoint))
    below = real.substr(info.mountPoint.size());
  std::string inside = info.fsRoot == "/" ? std::string() : info.fsRoot;
  inside += below;
  while (!inside.empty() && inside.back() == '/') inside.pop_back();
  return inside;
}

// A source that names where the files live, as network and many FUSE file
// systems give it; "tmpfs", "none" or a program's name say nothing.
bool SourceNamesAPlace(const std::string& source) {
  return source.find(':') != std::string::npos ||
         (!source.empty() && source.front() == '/' && !StartsWith(source, "/dev/"));
}

// File systems that are never written once made: their size, inode count
// and root time stay as they were made.
bool ReadOnlyByNature(const std::string& fsType) {
  for (const char* type : {"squashfs", "erofs", "cramfs", "iso9660", "udf", "romfs"})
    if (fsType == type) return true;
  return false;
}

// Names, sizes and times of the entries of a directory, in name order, as
// one XXH3-64 in hex: what tells apart two read-only images of one size made
// in the same second. Only the listing and its entries' inodes are read.
std::string ListingFingerprint(const std::string& dir) {
  struct Close {
    void operator()(DIR* d) const { ::closedir(d); }
  };
  std::unique_ptr<DIR, Close> listing(::opendir(dir.c_str()));
  if (!listing) return "-";
  std::vector<std::string> entries;
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (::fstatat(::dirfd(listing.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) st = {};
    entries.push_back(name + '\0' + std::to_string(st.st_size) + '\0' + std::to_string(st.st_mtim.tv_sec) +
                      '\0' + std::to_string(st.st_mtim.tv_nsec));
  }
  std::sort(entries.begin(), entries.end());
  XXH3_state_t* state = XXH3_createState();
  if (state == nullptr) return "-";
  XXH3_64bits_reset(state);
  for (const std::string& entry : entries) XXH3_64bits_update(state, entry.data(), entry.size() + 1);
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(XXH3_64bits_digest(state)));
  XXH3_freeState(state);
  return hex;
}

}  // namespace

VolumeIdentity IdentifyVolume(const std::string& rootPath, const VolumeInformation& info) {
  VolumeIdentity id;
  if (info.mountPoint.empty()) return id;
  id.label = info.labelFromDevice ? info.label : std::string();
  id.fsType = info.fsType;
  id.uuid = info.uuid;
  struct statvfs vfs {};
  const bool measured = ::statvfs(rootPath.c_str(), &vfs) == 0;
  if (measured) id.sizeBytes = static_cast<std::int64_t>(std::uint64_t{vfs.f_blocks} * vfs.f_frsize);

  if (!info.uuid.empty()) {
    id.key = "uuid:" + info.fsType + ":" + info.uuid;
  } else if (StartsWith(info.source, "/dev/") && ReadOnlyByNature(info.fsType) && measured) {
    // Without a UUID the file system itself must say which it is; a
    // read-only image keeps these for good.
    struct stat st {};
    if (::stat(info.mountPoint.c_str(), &st) != 0) return id;
    const std::int64_t rootTime = std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    id.key = "fs:" + info.fsType + ":" + std::to_string(id.sizeBytes) + ":" + std::to_string(vfs.f_files) +
             ":" + std::to_string(rootTime) + ":" + ListingFingerprint(info.mountPoint);
  } else if (SourceNamesAPlace(info.source)) {
    id.key = "source:" + info.fsType + ":" + info.source;
  } else {
    id.key = "path:" + RealPath(rootPath);
    return id;
  }
  id.key += PathInFileSystem(rootPath, info);
  return id;
}

VolumeIdentity IdentifyDevice(const std::string& device, int fd, const SystemRoot& root) {
  struct stat node {};
  const bool numbered =
      (fd >= 0 ? ::fstat(fd, &node) : ::stat(device.c_str(), &node)) == 0 && S_ISBLK(node.st_mode);
  if (numbered) {
    const DeviceNumber number{major(node.st_rdev), minor(node.st_rdev)};
    const std::vector<mounts::Mount> table = mounts::ReadMountTable(root);
    const mounts::Mount* mount = mounts::FindDeviceMount(table, number, device);
    if (mount != nullptr && mount->fsRoot == "/")
      return IdentifyVolume(mount->target, GetVolumeInformation(mount->target, root));
  }
  VolumeIdentity id;
  DeviceLabel found;
  if (!(fd >= 0 ? ProbeSuperblock(fd, found) : ProbeSuperblock(device, found)) || found.uuid.empty() ||
      found.fsType.empty())
    return id;
  id.label = found.label;
  id.fsType = found.fsType;
  id.uuid = found.uuid;
  id.key = "uuid:" + found.fsType + ":" + found.uuid;
  return id;
}

}  // namespace zodizede::history
