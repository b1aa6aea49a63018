#include "platform/devicelabel.h"

#include <blkid/blkid.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/strings.h"

namespace zodizede {

namespace {

// The type names libblkid may give a file system the kernel mounted under
// `mounted` (its ext4 driver mounts ext2 and ext3 too; a UDF bridge disc
// holds both its file systems); empty for a type not listed here, FUSE's
// among them, which says nothing of what lies on the device.
std::vector<const char*> TypesMountedAs(std::string_view mounted) {
  if (mounted == "ext2" || mounted == "ext3" || mounted == "ext4") return {"ext2", "ext3", "ext4", "ext4dev"};
  if (mounted == "iso9660" || mounted == "udf") return {"iso9660", "udf"};
  if (mounted == "vfat" || mounted == "msdos") return {"vfat"};
  for (const char* same : {"exfat", "btrfs", "xfs", "squashfs", "f2fs", "hfsplus", "erofs", "nilfs2"})
    if (mounted == same) return {same};
  return {};
}

// What the probe found, of the types only where given, freed whatever it found.
bool Probe(blkid_probe probe, DeviceLabel& out, std::vector<const char*> only) {
  blkid_probe_enable_superblocks(probe, 1);
  blkid_probe_set_superblocks_flags(probe, BLKID_SUBLKS_LABEL | BLKID_SUBLKS_TYPE | BLKID_SUBLKS_UUID);
  if (!only.empty()) {
    only.push_back(nullptr);
    blkid_probe_filter_superblocks_type(probe, BLKID_FLTR_ONLYIN, const_cast<char**>(only.data()));
  }
  bool found = false;
  if (blkid_do_safeprobe(probe) == 0) {
    const char* value = nullptr;
    if (blkid_probe_lookup_value(probe, "LABEL", &value, nullptr) == 0) out.label = TextOf(value);
    if (blkid_probe_lookup_value(probe, "TYPE", &value, nullptr) == 0) out.fsType = TextOf(value);
    if (blkid_probe_lookup_value(probe, "UUID", &value, nullptr) == 0) out.uuid = TextOf(value);
    found = true;
  }
  blkid_free_probe(probe);
  return found;
}

}  // namespace

bool ProbeSuperblock(const std::string& node, DeviceLabel& out, std::string_view mountedAs) {
  // Every type libblkid knows is looked for at its own places, some at the
  // device's end: on an optical disc some thirty seeks, a second or more.
  // Where the kernel says what it mounted, that type is looked for alone;
  // where it is not found there, everywhere, as without the hint.
  const std::vector<const char*> types = TypesMountedAs(mountedAs);
  if (!types.empty()) {
    blkid_probe probe = blkid_new_probe_from_filename(node.c_str());
    if (probe != nullptr && Probe(probe, out, types)) return true;
  }
  blkid_probe probe = blkid_new_probe_from_filename(node.c_str());
  return probe != nullptr && Probe(probe, out, {});
}

bool ProbeSuperblock(int fd, DeviceLabel& out) {
  blkid_probe probe = blkid_new_probe();
  if (probe == nullptr) return false;
  if (blkid_probe_set_device(probe, fd, 0, 0) != 0) {
    blkid_free_probe(probe);
    return false;
  }
  return Probe(probe, out, {});
}

namespace {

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
bool ProbeSuperblockInTime(const std::string& node, const std::string& mountedAs, DeviceLabel& out) {
  struct stat st {};
  if (stat(node.c_str(), &st) != 0 || !S_ISBLK(st.st_mode)) return false;
  ProbesInFlight& inFlight = InFlight();
  auto probe = std::make_shared<PendingProbe>();
  {
    std::lock_guard lock(inFlight.mutex);
    if (!inFlight.byNode.emplace(node, probe).second) return false;  // still waiting from before
  }
  std::thread([node, mountedAs, probe, &inFlight] {
    DeviceLabel label;
    const bool found = ProbeSuperblock(node, label, mountedAs);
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
  out.uuid = value("ID_FS_UUID");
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
  if (!device.Known()) return properties;
  std::ifstream in(
      root.Join("/run/udev/data/b" + std::to_string(device.major) + ":" + std::to_string(device.minor)));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.starts_with("E:")) continue;
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) properties[line.substr(2, equals - 2)] = line.substr(equals + 1);
  }
  return properties;
}

DeviceLabel LookUpDeviceLabel(const SystemRoot& root, const std::string& devicePath, DeviceNumber device,
                              const std::string& mountedAs) {
  DeviceLabel found;
  if (devicePath.starts_with("/dev/") && ProbeSuperblockInTime(root.Join(devicePath), mountedAs, found))
    return found;
  if (device.Known()) ReadUdevDatabase(root, device, found);
  return found;
}

}  // namespace zodizede
