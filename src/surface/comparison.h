#pragma once
// A surface scan's map against the same medium's scan before: where it got
// worse and where it got better, over the parts both scans tried.

#include <cstdint>
#include <string_view>
#include <vector>

#include "surface/map.h"

namespace zodizede::surface {

enum class Shift : std::uint8_t {
  NewlyBad,       // unreadable now, read (good or slow) before
  NewlySlow,      // slow now, good before
  ReadableAgain,  // read now (good or slow), unreadable before
};
inline constexpr Shift kShifts[] = {Shift::NewlyBad, Shift::NewlySlow, Shift::ReadableAgain};

// Its name in --json: "newly_bad", "newly_slow", "readable_again".
std::string_view ShiftName(Shift shift) noexcept;

struct ShiftedRange {
  std::int64_t begin = 0;
  std::int64_t length = 0;
  Shift shift = Shift::NewlyBad;
  bool operator==(const ShiftedRange&) const = default;
};

// The places whose status shifted from before to now, ascending, neighbours
// of one shift joined. Both are a map's ranges (ascending, without gaps);
// what either left untried is not compared, nor anything past the shorter
// of the two (a device of another size is not compared at all: the caller
// says so).
std::vector<ShiftedRange> Compare(const std::vector<Range>& before, const std::vector<Range>& now);

}  // namespace zodizede::surface
