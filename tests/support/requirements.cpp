/*
 * Tells tests whether the machine has what they need, by probing devices, rights and programs in
 * turn and naming the first thing missing.
 */
#include "support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace zodizede::testing {

bool InCi() {
  // Only the exact text "true" counts; CI=1 does not.
  const char* ci = getenv("CI");
  return ci && std::strcmp(ci, "true") == 0;
}

bool IsRoot() { return geteuid() == 0; }

std::string FaultFsProgram() { return ZODIZEDE_FAULTFS_PROGRAM; }

std::string FuseMissing() {
  // Opening the device, rather than looking for its node, also catches missing rights or an absent
  // driver.
  int fd = open("/dev/fuse", O_RDWR | O_CLOEXEC);
  if (fd < 0) return std::string("FUSE (/dev/fuse: ") + std::strerror(errno) + ")";
  close(fd);
  if (access(FaultFsProgram().c_str(), X_OK) != 0) return "the fault filesystem program " + FaultFsProgram();
  // Root can mount directly; other users need this helper.
  if (!IsRoot() && FindProgram("fusermount3").empty()) return "fusermount3 (package fuse3) or root";
  return "";
}

std::string LoopMissing() {
  if (!IsRoot()) return "root, for loop devices and mounts";
  if (access("/dev/loop-control", R_OK | W_OK) != 0) return "loop devices (/dev/loop-control)";
  if (FindProgram("losetup").empty()) return "losetup (package mount)";
  return "";
}

std::string ProgramMissing(std::string_view program) {
  if (!FindProgram(program).empty()) return "";
  return "the program " + std::string(program);
}

}  // namespace zodizede::testing
