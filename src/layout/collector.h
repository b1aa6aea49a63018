#pragma once
// The holdings of the asked ranges as the readers find what the device
// holds: each extent found is cut to the asked ranges it meets (a binary
// search in the sorted ranges, so one pass over a file system's extents
// costs no table of its blocks), and what nothing claimed is left as gaps.

#include <cstdint>
#include <vector>

#include "layout/layout.h"

namespace zodizede::layout {

class Collector {
 public:
  explicit Collector(std::vector<Range> asked);  // normalized

  // Whether [begin, end) meets an asked range.
  bool Meets(const Range& extent) const;
  // `what` over each part of `extent` inside an asked range; a file's
  // offset is that of extent.begin, moved to where each part begins.
  void Add(const Range& extent, const Holding& what);
  // The parts of the asked ranges that nothing added holds, in order.
  std::vector<Range> Gaps() const;
  bool Full() const;
  Layout Take(std::string fileSystem);

 private:
  std::vector<Range> asked_;
  std::vector<Holding> holdings_;
};

}  // namespace zodizede::layout
