#pragma once
// What the matrix's runners share.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "check/checkrun.h"
#include "recording_display.h"
#include "scan/walk.h"
#include "support.h"

namespace zodizede::faults {

inline constexpr std::uint64_t kBlock = kBlockSize;

struct JobResult {
  Outcome outcome = Outcome::NotRun;
  ScanState state;
  std::chrono::steady_clock::duration took{};
  bool ended = false;  // within the deadline
};

// Runs a whole check on its own thread, as the programs do, and waits for it
// at most `deadline`. A job still running then is a test failure (and is
// told to stop, then joined, which may wait for the medium).
JobResult RunJob(const std::string& root, const std::string& logPath, ScanDisplay& display,
                 std::chrono::seconds deadline, const std::string& description = "TEST (fuse)");

// The log's lines after its two-line header.
std::vector<std::string> LogBody(const std::string& path);

using testing::Exists;
using testing::Lines;
using testing::OpenCount;
using testing::Replace;
using testing::TestVolume;
using testing::Tmpfs;

// The built zodizede-check.
std::string CheckProgram();

}  // namespace zodizede::faults
