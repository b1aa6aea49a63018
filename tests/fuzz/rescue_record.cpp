// A rescue folder's record of its rescue and a damaged file's mapfile beside
// it: the folder may be edited or crafted, so both are read as hostile. The
// first byte picks which; the rest is the file.

#include <string>

#include "fuzzing.h"
#include "rescue/state.h"
#include "scan/mapfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zodizede;
  if (size == 0) return 0;
  const std::string_view text = zodizede::fuzz::Text(data + 1, size - 1);
  if (data[0] % 2 == 0) {
    // Every file it names stays below the folder, and it reads back as written.
    const std::optional<RescueState> state = ReadRescueState(text);
    if (!state) return 0;
    ZODIZEDE_REQUIRE(!state->medium.empty());
    for (const auto& [path, file] : state->files) {
      ZODIZEDE_REQUIRE(SafeRelativePath(path));
      ZODIZEDE_REQUIRE(file.size >= 0);
      ZODIZEDE_REQUIRE(file.fingerprint.empty() || file.fingerprint.size() == 32);
    }
    const std::optional<RescueState> again = ReadRescueState(RescueStateText(*state));
    ZODIZEDE_REQUIRE(again && again->medium == state->medium && again->sources == state->sources &&
                     again->files.size() == state->files.size());
    return 0;
  }
  // Ranges ascending, apart, within the file, whatever the lines say.
  const std::int64_t limit = std::int64_t{1} << (data[0] % 63);
  const std::optional<std::vector<MapRange>> map = ReadMapfile(text, limit);
  if (!map) return 0;
  std::int64_t at = 0;
  for (const MapRange& r : *map) {
    ZODIZEDE_REQUIRE(r.begin >= at && r.length > 0 && r.begin + r.length <= limit);
    at = r.begin + r.length;
  }
  return 0;
}
