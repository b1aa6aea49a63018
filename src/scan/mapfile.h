#pragma once
// GNU ddrescue's mapfile: ranges of a file or a device and how their reads
// went, as text that ddrescue and ddrescuelog read. A rescued file's map and
// a surface scan's map are both written here, so the format has one home.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zodizede {

// ddrescue's status characters.
enum class MapStatus : char {
  Finished = '+',    // read
  NonTried = '?',    // not tried (a stop, a skip, a read that never got there)
  NonTrimmed = '*',  // failed in a large read, edges not yet tried alone
  NonScraped = '/',  // failed, its inside not yet tried sector by sector
  BadSector = '-',   // failed after every try
};

struct MapRange {
  std::int64_t begin = 0;
  std::int64_t length = 0;
  MapStatus status = MapStatus::NonTried;
};

// Where the reading stood: ddrescue's current position and status line
// (the pass is always 1: one pass over the ranges).
struct MapPosition {
  std::int64_t at = 0;
  MapStatus status = MapStatus::NonTried;
};

// The mapfile: a comment naming what was read (control characters escaped,
// so that it stays one line), the position line, then ranges in ascending
// order, neighbours of one status joined into one line. Empty ranges are
// left out; ranges must not overlap.
std::string MapfileText(std::string_view source, MapPosition position, const std::vector<MapRange>& ranges);

// A mapfile's ranges, read as hostile text (a rescue folder may be edited
// or crafted): comment and blank lines skipped, the position line, then
// "pos size status" lines, ascending and not overlapping, each within
// limit bytes. Nothing when any line is not that.
std::optional<std::vector<MapRange>> ReadMapfile(std::string_view text, std::int64_t limit);

}  // namespace zodizede
