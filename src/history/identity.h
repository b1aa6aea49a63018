#pragma once
// Which volume a check read, told so that the same medium is recognised in
// any drive and at any mount point, and two media are never taken for one.

#include <cstdint>
#include <string>

#include "platform/systemroot.h"
#include "platform/volume.h"

namespace zodizede::history {

struct VolumeIdentity {
  // What the history files the volume's checks under. Built, in this order
  // of preference, from:
  //   "uuid:<type>:<uuid>"  the file system's UUID (FAT: its serial number;
  //                         ISO 9660: its creation time, shared by copies of
  //                         one image, which hold the same files)
  //   "fs:<type>:<bytes>:<inodes>:<root mtime ns>:<root listing>"  a
  //                         read-only file system (squashfs, erofs, a disc)
  //                         on a device, without UUID: its size, its number
  //                         of inodes, its root's time and a fingerprint of
  //                         the names, sizes and times in its root, all fixed
  //                         when the image was made
  //   "source:<type>:<source>"  a network or FUSE file system whose source
  //                         names a place ("host:/share", "user@host:/dir")
  //   "path:<directory>"    anything else (tmpfs, a source without a place,
  //                         a writable device whose UUID cannot be read): the
  //                         directory itself; moved elsewhere it starts anew
  // followed by "/<path below the file system's root>" when the check reads
  // a directory inside the volume, or a bind mount of a part of it. Empty
  // when rootPath is not mounted anywhere known.
  std::string key;
  std::string label;  // the file system's own label; empty when it has none
  std::string fsType;
  std::string uuid;
  std::int64_t sizeBytes = 0;  // the file system's size
};

// The identity of the volume holding rootPath (an absolute directory),
// from the facts GetVolumeInformation found for it and statvfs/stat of it.
VolumeIdentity IdentifyVolume(const std::string& rootPath, const VolumeInformation& info);

// The identity of the file system on a block device, for work that reads
// the device without mounting it (a surface scan), so that it is filed
// with the checks of the same medium: mounted, the identity a check there
// gets; else "uuid:<type>:<uuid>" as the superblock gives them (read
// through fd when it is open, else by the node's name), the file system's
// size unknown (0). Empty key where the superblock has no UUID or cannot be
// read: without mounting, nothing else tells the medium apart.
VolumeIdentity IdentifyDevice(const std::string& device, int fd, const SystemRoot& root = {});

}  // namespace zodizede::history
