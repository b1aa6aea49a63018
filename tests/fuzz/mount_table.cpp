// The mount table as the kernel writes it, but any bytes: names of mount
// points and sources come from whoever mounted them. Read through the
// library as the drive list reads it, then searched as the volume
// information searches it.

#include <string>

#include "fuzzing.h"
#include "platform/mounttable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zodizede;
  const SystemRoot root{zodizede::fuzz::ScratchFolder() + "/mounts"};
  if (!zodizede::fuzz::WriteFile(root.Join("/proc/self/mountinfo"), zodizede::fuzz::Text(data, size)))
    return 0;
  const std::vector<mounts::Mount> table = mounts::ReadMountTable(root);
  for (const mounts::Mount& mount : table) {
    const mounts::Mount* found = mounts::FindDeviceMount(table, mount.device, mount.source);
    ZODIZEDE_REQUIRE(found != nullptr);
    ZODIZEDE_REQUIRE(found->device == mount.device || found->source == mount.source);
    if (mount.target.empty() || mount.target.front() != '/') continue;
    const mounts::Mount* holder = mounts::FindMountContaining(table, mount.target);
    ZODIZEDE_REQUIRE(holder != nullptr && holder->target.size() >= 1);
    ZODIZEDE_REQUIRE(holder->target.size() >= mount.target.size() || holder->target == "/");
    const mounts::Mount* below = mounts::FindMountContaining(table, mount.target + "/below");
    ZODIZEDE_REQUIRE(below != nullptr);
  }
  return 0;
}
