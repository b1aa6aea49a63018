#pragma once
// The built zodizede-check, run to its end in a working directory.

#include <chrono>
#include <string>
#include <vector>

#include "support.h"

namespace zodizede::testing {

inline RunResult CheckTool(std::vector<std::string> args, const std::string& workingDirectory) {
  args.insert(args.begin(), ZODIZEDE_CHECK_PROGRAM);
  RunOptions options;
  options.workingDirectory = workingDirectory;
  return Run(args, std::chrono::seconds(60), options);
}

}  // namespace zodizede::testing
