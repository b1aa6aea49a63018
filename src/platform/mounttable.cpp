/*
 * Turns mountinfo into a table of plain values and finds in it the mount that belongs to a device
 * or holds a path. Both searches make one pass in file order, so a later line can displace an
 * earlier one, and they return a pointer into the caller's table, which must outlive it unchanged.
 * The watch is separate: it holds its own descriptor on the same file.
 */
#include "platform/mounttable.h"

#include <fcntl.h>
#include <libmount/libmount.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/strings.h"

namespace zodizede::mounts {

std::vector<Mount> ReadMountTable(const SystemRoot& root) {
  std::vector<Mount> table;
  libmnt_table* parsed = mnt_new_table();
  if (parsed == nullptr) return table;
  const std::string file = root.Join("/proc/self/mountinfo");
  if (mnt_table_parse_file(parsed, file.c_str()) == 0) {
    libmnt_iter* it = mnt_new_iter(MNT_ITER_FORWARD);
    libmnt_fs* fs = nullptr;
    while (it != nullptr && mnt_table_next_fs(parsed, it, &fs) == 0) {
      const dev_t devno = mnt_fs_get_devno(fs);
      table.push_back({{major(devno), minor(devno)},
                       TextOf(mnt_fs_get_root(fs)),
                       TextOf(mnt_fs_get_target(fs)),
                       TextOf(mnt_fs_get_fstype(fs)),
                       TextOf(mnt_fs_get_source(fs))});
    }
    mnt_free_iter(it);
  }
  // The strings belong to libmount's table, so the loop copies them before this releases it.
  mnt_unref_table(parsed);
  return table;
}

const Mount* FindDeviceMount(const std::vector<Mount>& table, DeviceNumber device,
                             const std::string& devicePath) {
  const bool knownNumber = device.Known();
  const Mount* best = nullptr;
  for (const Mount& m : table) {
    // Number 0:0 counts as unknown; the source name alone then decides.
    const bool same = (knownNumber && m.device == device) || m.source == devicePath;
    if (!same) continue;
    // Newer lines win, but a mount of the whole file system beats one of a
    // subdirectory (bind mount, subvolume) whatever the order.
    if (best == nullptr || m.fsRoot == "/" || best->fsRoot != "/") best = &m;
  }
  return best;
}

const Mount* FindMountContaining(const std::vector<Mount>& table, const std::string& path) {
  const Mount* best = nullptr;
  for (const Mount& m : table) {
    const std::string& t = m.target;
    // The slash check keeps "/media/a" from claiming "/media/ab", where path[8] is 'b'.
    const bool contains =
        path == t || t == "/" || (path.starts_with(t) && path.size() > t.size() && path[t.size()] == '/');
    // An empty target would pass the test above for an absolute path, as path[0] is '/'.
    if (!contains || t.empty()) continue;
    // Longest target wins; among equal ones the newest (it hides the others).
    if (best == nullptr || t.size() >= best->target.size()) best = &m;
  }
  return best;
}

MountTableWatch::MountTableWatch(const SystemRoot& root)
    : fd_(::open(root.Join("/proc/self/mountinfo").c_str(), O_RDONLY | O_CLOEXEC)) {}

MountTableWatch::~MountTableWatch() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace zodizede::mounts
