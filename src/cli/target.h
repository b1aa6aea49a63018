#pragma once
// What a TARGET on the command line names: a drive, a mount point or a
// directory.

#include <optional>
#include <string>

#include "platform/drives.h"

namespace zodizede::cli {

struct Target {
  std::string name;      // as reported: the device of a drive, else the directory
  std::string rootPath;  // what the check walks; "" when the drive cannot be checked
  std::string problem;   // why rootPath is "": "has no medium", "is not mounted"
  std::optional<Drive> drive;
};

// A TARGET without a slash that names a drive ("sr0", "sdb1") is that
// drive; a path to a block device is the drive with that device number,
// listed or not (a loop device, a fixed disk's partition);
// a directory is checked as it is (its real path). Nothing when arg names
// none of these; error then says why, in one line.
std::optional<Target> ResolveTarget(const std::string& arg, std::string& error, const SystemRoot& root = {});

// The drive the window selects by default: the last optical or removable
// drive with a mounted medium, else the last one. Nothing when there is none.
std::optional<Target> DefaultTarget(const SystemRoot& root = {});

}  // namespace zodizede::cli
