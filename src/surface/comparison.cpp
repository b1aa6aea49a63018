/*
 * Finds where one medium got worse or better between two scans. Compare cuts both range lists into
 * overlaps, ShiftOf judges each overlap by its pair of statuses, and ShiftName gives the result
 * its output word.
 */
#include "surface/comparison.h"

#include <algorithm>
#include <optional>

namespace zodizede::surface {

namespace {

bool Read(Status status) { return status == Status::Good || status == Status::Slow; }

// No shift for equal statuses, for slow turned good, or when either side is Untried.
std::optional<Shift> ShiftOf(Status before, Status now) {
  if (now == Status::Unreadable && Read(before)) return Shift::NewlyBad;
  if (now == Status::Slow && before == Status::Good) return Shift::NewlySlow;
  if (Read(now) && before == Status::Unreadable) return Shift::ReadableAgain;
  return std::nullopt;
}

}  // namespace

std::string_view ShiftName(Shift shift) noexcept {
  switch (shift) {
    case Shift::NewlyBad: return "newly_bad";
    case Shift::NewlySlow: return "newly_slow";
    case Shift::ReadableAgain: break;
  }
  return "readable_again";
}

std::vector<ShiftedRange> Compare(const std::vector<Range>& before, const std::vector<Range>& now) {
  std::vector<ShiftedRange> shifted;
  std::size_t b = 0, n = 0;
  // Both lists walked at once, piece by piece where their ranges overlap.
  while (b < before.size() && n < now.size()) {
    const Range& x = before[b];
    const Range& y = now[n];
    const std::int64_t begin = std::max(x.begin, y.begin);
    const std::int64_t end = std::min(x.begin + x.length, y.begin + y.length);
    if (end > begin) {
      if (const std::optional<Shift> shift = ShiftOf(x.status, y.status)) {
        // Good 0-50 and slow 50-100 before, unreadable 0-100 now: two overlaps, joined here into
        // one NewlyBad range of length 100.
        if (!shifted.empty() && shifted.back().shift == *shift &&
            shifted.back().begin + shifted.back().length == begin)
          shifted.back().length = end - shifted.back().begin;
        else
          shifted.push_back({begin, end - begin, *shift});
      }
    }
    // Drops the range that ends first. On equal ends b moves alone; the next pass then finds an
    // empty overlap and moves n.
    if (x.begin + x.length <= y.begin + y.length)
      ++b;
    else
      ++n;
  }
  return shifted;
}

}  // namespace zodizede::surface
