#pragma once
// zodizede-check --surface: a surface scan of a drive's device from the
// terminal, its summary, its JSON document and its ddrescue mapfile.

#include <string>

#include "platform/systemroot.h"

namespace zodizede::cli {

struct SurfaceCommand {
  std::string target;   // a block device, a drive's name ("sdb") or a mount point
  std::string mapfile;  // "" for none
  bool json = false;
  bool quiet = false;
  SystemRoot root;
  std::string history;  // the record in use (a file or a server), "" for none
};

// "history FILE: why", for the one line the record's trouble gets; a
// server named without its password.
std::string HistoryProblem(const std::string& history, const std::string& why);

// Runs the scan to its end, a stop signal or a failure; the exit status.
int RunSurface(const SurfaceCommand& command);

// The block device a TARGET names: a device node as it is, a drive's name
// as its device, a mount point as the device mounted there. "" when it
// names none; error then says why, in one line.
std::string SurfaceDevice(const std::string& target, const SystemRoot& root, std::string& error);

}  // namespace zodizede::cli
