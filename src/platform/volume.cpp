#include "platform/volume.h"

#include <blkid/blkid.h>
#include <libmount/libmount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <chrono>
#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/mounts.h"

namespace zodizede {
namespace mounts {
namespace {

std::string Text(const char* s) { return s ? s : ""; }

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

bool IsMachineRoot(const SystemRoot& root) { return root.path.empty() || root.path == "/"; }

// The superblock of a block device node, when we may read it (root, or a
// member of group disk or cdrom).
bool ProbeSuperblock(const std::string& node, DeviceLabel& out) {
  blkid_probe probe = blkid_new_probe_from_filename(node.c_str());
  if (probe == nullptr) return false;
  blkid_probe_enable_superblocks(probe, 1);
  blkid_probe_set_superblocks_flags(probe, BLKID_SUBLKS_LABEL | BLKID_SUBLKS_TYPE);
  bool found = false;
  if (blkid_do_safeprobe(probe) == 0) {
    const char* value = nullptr;
    if (blkid_probe_lookup_value(probe, "LABEL", &value, nullptr) == 0) out.label = Text(value);
    if (blkid_probe_lookup_value(probe, "TYPE", &value, nullptr) == 0) out.fsType = Text(value);
    found = true;
  }
  blkid_free_probe(probe);
  return found;
}

// How long a label lookup waits for a medium. Reading a superblock takes
// milliseconds; a scratched disc or a dying stick can keep the read going for
// minutes, and neither the drive list nor a check should wait that long for
// a label that udev or the mount point can give instead.
constexpr std::chrono::seconds kProbeWait{3};

struct PendingProbe {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  bool found = false;
  DeviceLabel label;
};

// Probes still waiting for their device, by node: such a device is not
// probed again until its earlier read returns, so a drive that does not
// answer holds one thread, not one per lookup. Never destroyed, as a probe
// may outlive the program's static objects.
struct ProbesInFlight {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<PendingProbe>> byNode;
};
ProbesInFlight& InFlight() {
  static ProbesInFlight* const probes = new ProbesInFlight;
  return *probes;
}

// ProbeSuperblock on a thread of its own, given up after kProbeWait. Only a
// block device is probed: a missing node or any other file costs no thread.
bool ProbeSuperblockInTime(const std::string& node, DeviceLabel& out) {
  struct stat st {};
  if (stat(node.c_str(), &st) != 0 || !S_ISBLK(st.st_mode)) return false;
  ProbesInFlight& inFlight = InFlight();
  auto probe = std::make_shared<PendingProbe>();
  {
    std::lock_guard lock(inFlight.mutex);
    if (!inFlight.byNode.emplace(node, probe).second) return false;  // still waiting from before
  }
  std::thread([node, probe, &inFlight] {
    DeviceLabel label;
    const bool found = ProbeSuperblock(node, label);
    {
      std::lock_guard lock(inFlight.mutex);
      inFlight.byNode.erase(node);
    }
    std::lock_guard lock(probe->mutex);
    probe->label = std::move(label);
    probe->found = found;
    probe->done = true;
    probe->finished.notify_all();
  }).detach();
  std::unique_lock lock(probe->mutex);
  if (!probe->finished.wait_for(lock, kProbeWait, [&] { return probe->done; })) return false;
  if (probe->found) out = probe->label;
  return probe->found;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The udev database entry of a block device, where udevd runs: it is
// readable by every user, unlike the device node.
bool ReadUdevDatabase(const SystemRoot& root, DeviceNumber device, DeviceLabel& out) {
  const std::map<std::string, std::string> properties = UdevProperties(root, device);
  if (properties.empty()) return false;
  const auto value = [&](const char* key) {
    const auto found = properties.find(key);
    return found != properties.end() ? found->second : std::string();
  };
  out.fsType = value("ID_FS_TYPE");
  // The plain form has spaces turned into underscores; the encoded one is exact.
  const std::string encoded = DecodeUdevHex(value("ID_FS_LABEL_ENC"));
  out.label = !encoded.empty() ? encoded : value("ID_FS_LABEL");
  return true;
}

}  // namespace

std::string DecodeUdevHex(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
      const int high = HexDigit(text[i + 2]);
      const int low = HexDigit(text[i + 3]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 3;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::map<std::string, std::string> UdevProperties(const SystemRoot& root, DeviceNumber device) {
  std::map<std::string, std::string> properties;
  if (device == DeviceNumber{}) return properties;
  std::ifstream in(root.Join("/run/udev/data/b" + std::to_string(device.major) + ":" +
                             std::to_string(device.minor)));
  std::string line;
  while (std::getline(in, line)) {
    if (!StartsWith(line, "E:")) continue;
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) properties[line.substr(2, equals - 2)] = line.substr(equals + 1);
  }
  return properties;
}

bool ParseDeviceNumber(const std::string& text, DeviceNumber& out) {
  const char* end = text.data() + text.size();
  DeviceNumber parsed;
  const auto [colon, majorError] = std::from_chars(text.data(), end, parsed.major);
  if (majorError != std::errc{} || colon == end || *colon != ':') return false;
  const auto [stop, minorError] = std::from_chars(colon + 1, end, parsed.minor);
  if (minorError != std::errc{} || stop != end) return false;
  out = parsed;
  return true;
}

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
                       Text(mnt_fs_get_root(fs)),
                       Text(mnt_fs_get_target(fs)),
                       Text(mnt_fs_get_fstype(fs)),
                       Text(mnt_fs_get_source(fs))});
    }
    mnt_free_iter(it);
  }
  mnt_unref_table(parsed);
  return table;
}

const Mount* FindDeviceMount(const std::vector<Mount>& table, DeviceNumber device,
                             const std::string& devicePath) {
  const bool knownNumber = !(device == DeviceNumber{});
  const Mount* best = nullptr;
  for (const Mount& m : table) {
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
    const bool contains =
        path == t || t == "/" ||
        (StartsWith(path, t) && path.size() > t.size() && path[t.size()] == '/');
    if (!contains || t.empty()) continue;
    // Longest target wins; among equal ones the newest (it hides the others).
    if (best == nullptr || t.size() >= best->target.size()) best = &m;
  }
  return best;
}

DeviceLabel LookUpDeviceLabel(const SystemRoot& root, const std::string& devicePath,
                              DeviceNumber device) {
  DeviceLabel found;
  if (StartsWith(devicePath, "/dev/") && ProbeSuperblockInTime(root.Join(devicePath), found))
    return found;
  if (!(device == DeviceNumber{})) ReadUdevDatabase(root, device, found);
  return found;
}

std::string LastPathComponent(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  const std::size_t slash = trimmed.rfind('/');
  return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

}  // namespace mounts

namespace {

// The path as the mount table spells it: symbolic links resolved on the
// machine itself, ".", ".." and repeated slashes removed in a captured tree.
std::string MountTableSpelling(const std::string& path, const SystemRoot& root) {
  if (mounts::IsMachineRoot(root)) {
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
  const mounts::Mount* mount =
      mounts::FindMountContaining(table, MountTableSpelling(rootPath, root));
  if (mount == nullptr) return info;
  info.fsType = mount->fsType;
  info.label = mounts::LookUpDeviceLabel(root, mount->source, mount->device).label;
  if (info.label.empty()) info.label = mounts::LastPathComponent(mount->target);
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
