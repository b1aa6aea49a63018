// zodizede-fake-machine: writes the single-drive machine tree of
// machine.h below ROOT, for scripts that cannot link the test support
// (scripts/screenshot binds its sys/block over the real one).
#include <cstdio>
#include <exception>
#include <string>

#include "machine.h"

int main(int argc, char** argv) {
  if (argc < 4 || argc > 7) {
    std::fprintf(stderr, "Usage: zodizede-fake-machine ROOT MOUNT_POINT FS_TYPE [DEVNO [SECTORS [LABEL]]]\n");
    return 64;
  }
  zodizede::testing::FakeDisk disk{zodizede::testing::kSingleDrive, zodizede::testing::kSingleDriveDevno};
  try {
    if (argc > 4) disk.devno = argv[4];
    if (argc > 5) disk.sectors = std::stoull(argv[5]);
    zodizede::testing::WriteSingleDriveMachine(argv[1], argv[2], argv[3], argc > 6 ? argv[6] : "", disk);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zodizede-fake-machine: %s\n", error.what());
    return 1;
  }
  return 0;
}
