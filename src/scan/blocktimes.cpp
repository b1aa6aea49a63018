#include "scan/blocktimes.h"

#include <algorithm>

namespace zodizede {

std::int64_t BlockTimes::Typical() const noexcept {
  if (count_ == 0) return 0;
  std::array<std::int64_t, kTypicalBlockWindow> sorted = recent_;
  const auto end = sorted.begin() + static_cast<std::ptrdiff_t>(count_);
  const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>((count_ - 1) / 2);
  std::nth_element(sorted.begin(), middle, end);
  return *middle;
}

}  // namespace zodizede
