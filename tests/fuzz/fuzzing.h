#pragma once
// What every fuzz target shares: a promise that must hold for any input
// (broken, it aborts, and libFuzzer keeps the input), and a folder of the
// process's own for the readers that take a path.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace zodizede::fuzz {

#define ZODIZEDE_REQUIRE(condition)                                                        \
  do {                                                                                     \
    if (!(condition)) {                                                                    \
      std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                        \
    }                                                                                      \
  } while (false)

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A folder made once per process under $TMPDIR, removed at its exit.
const std::string& ScratchFolder();

// Writes bytes to path (made anew, parent folders made); false when it cannot.
bool WriteFile(const std::string& path, std::string_view bytes);

// The bytes as a file in memory (the readers that take a device read it many
// times over): its descriptor, -1 when it cannot be made. The caller closes it.
int MemoryFile(const char* name, std::string_view bytes);

}  // namespace zodizede::fuzz
