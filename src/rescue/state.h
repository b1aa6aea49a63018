#pragma once
// What a rescue folder knows of the rescue it holds, kept in the folder
// itself (.zodizede-rescue/state) so that a rescue can be continued there,
// on any machine: which medium, which files are whole or in part, with
// their size, time and the fingerprint of each whole copy. A plain,
// versioned, line-based file, read as hostile: the folder may be edited or
// crafted.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zodizede {

// The state file's name in the hidden folder, and its version.
inline constexpr const char* kRescueStateFile = "state";
inline constexpr int kRescueStateVersion = 1;

struct RescuedFile {
  bool whole = false;           // else in part: its mapfile says which bytes
  std::int64_t size = 0;        // as the medium had it
  std::int64_t modifiedNs = 0;  // as the medium had it, and as its copy has it
  std::string fingerprint;      // XXH3-128 of a whole copy, 32 hex digits; "" when none
};

struct RescueState {
  std::string medium;                        // the identity of the medium first rescued
  std::vector<std::string> sources;          // every other medium combined in since
  std::map<std::string, RescuedFile> files;  // by path below the volume's root, as bytes
};

// The file's text: a header line with the version, the medium, then a line
// per file.
std::string RescueStateText(const RescueState& state);

// Nothing when text is not a state of this version (or has no medium).
// Lines that are not what this version writes (a name that leaves the
// folder, a size no file has, a line too long) are left out: those files
// are read again.
std::optional<RescueState> ReadRescueState(std::string_view text);

// A path below the root as the walk gives it: relative, no empty, "." or
// ".." part, within PATH_MAX.
bool SafeRelativePath(std::string_view path);

}  // namespace zodizede
