// The first bytes of a medium, where its file system keeps its label, type
// and UUID: probed as the volume information probes a device, and made into
// the identity the record files the medium's checks under.

#include <unistd.h>

#include <string>

#include "fuzzing.h"
#include "history/identity.h"
#include "platform/devicelabel.h"
#include "platform/volume.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zodizede;
  // In memory, not on disk: a probe reads the image many times over.
  const int fd = fuzz::MemoryFile("superblock", fuzz::Text(data, size));
  if (fd < 0) return 0;
  DeviceLabel label;
  const bool found = ProbeSuperblock("/proc/self/fd/" + std::to_string(fd), label);
  ::close(fd);
  if (!found) return 0;

  VolumeInformation info;
  info.label = label.label;
  info.labelFromDevice = !label.label.empty();
  info.fsType = label.fsType;
  info.uuid = label.uuid;
  info.source = "/dev/sdb1";
  info.mountPoint = zodizede::fuzz::ScratchFolder();
  info.fsRoot = "/";
  const history::VolumeIdentity id = history::IdentifyVolume(info.mountPoint, info);
  ZODIZEDE_REQUIRE(!id.key.empty());
  ZODIZEDE_REQUIRE(id.uuid.empty() || id.key == "uuid:" + label.fsType + ":" + label.uuid);
  ZODIZEDE_REQUIRE(id.label == label.label && id.fsType == label.fsType);
  return 0;
}
