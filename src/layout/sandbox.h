#pragma once
// The helper's confinement, entered before it parses a byte of the medium:
// bounded memory and processor time, no files written, no core, and a
// seccomp filter that lets it read the descriptors it has and write its
// answer, and kills it on anything else (opening a file, a socket, running
// a program).

#include <cstdint>

namespace zodizede::layout {

struct SandboxLimits {
  std::uint64_t memoryBytes = 1024ull << 20;
  unsigned cpuSeconds = 30;
};

// False when a limit or the filter could not be set: the helper then
// parses nothing.
bool EnterSandbox(const SandboxLimits& limits);

}  // namespace zodizede::layout
