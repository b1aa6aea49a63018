/*
 * Chooses which ranges of a scan's map get names and finds the holdings that meet a range.
 * RangesToName converts begin and length into begin and end.
 */
#include "surface/names.h"

namespace zodizede::surface {

std::vector<layout::Range> RangesToName(const SurfaceMap& map, Ending ending) {
  std::vector<layout::Range> ranges;
  for (const Range& range : map.Ranges()) {
    const bool named = range.status == Status::Unreadable || range.status == Status::Slow ||
                       (range.status == Status::Untried && ending == Ending::Complete);
    if (named) ranges.push_back({range.begin, range.begin + range.length});
  }
  return ranges;
}

// The pointers lead into names, which must outlive them unchanged.
std::vector<const layout::Holding*> HoldingsIn(const layout::Layout& names, const Range& range) {
  std::vector<const layout::Holding*> found;
  for (const layout::Holding& holding : names.holdings) {
    if (holding.range.begin >= range.begin + range.length) break;  // sorted by where they begin
    // No break on a miss: holdings are ordered by begin, so a later one can still reach into
    // range.
    if (holding.range.end > range.begin) found.push_back(&holding);
  }
  return found;
}

}  // namespace zodizede::surface
