#pragma once
// Which ranges of a surface scan's map are worth naming from the file
// system's structures, and the names that meet one range: one answer for
// every display of a scan.

#include <vector>

#include "layout/layout.h"
#include "surface/map.h"
#include "surface/surfacescan.h"

namespace zodizede::surface {

// What failed or was slow, and what a dead zone left untried when the scan
// went to its end (a stop leaves the rest of the device untried: naming it
// all would say nothing).
std::vector<layout::Range> RangesToName(const SurfaceMap& map, Ending ending);

// The holdings of names that overlap range (both sorted by where they begin).
std::vector<const layout::Holding*> HoldingsIn(const layout::Layout& names, const Range& range);

}  // namespace zodizede::surface
