#pragma once
// Which block reads were slow, and how a damaged file is read on past its
// failures: every threshold of both in one place. The manual's "Weak files"
// and "Damage map" sections give the reasons; keep them in step.

#include <array>
#include <cstddef>
#include <cstdint>

namespace zodizede {

// A read is slow when it took at least kSlowBlockFloorNs and at least
// kSlowBlockFactor times the check's typical block time. A drive that has to
// retry a sector takes from half a second (flash, re-reading with other
// levels) to many seconds (optical, slowing down and re-seeking); a healthy
// read of 64 KiB takes milliseconds, and a seek, a layer change or a spin-up
// stays under the floor. The factor keeps a medium that is slow all over (an
// old drive, a USB 1.1 reader) from making every file weak.
inline constexpr std::int64_t kSlowBlockFloorNs = 500'000'000;
inline constexpr std::int64_t kSlowBlockFactor = 10;
// The typical block time is the median of the last this many reads that
// succeeded, the current one included, so that it follows a medium whose
// speed changes from its inner to its outer tracks.
inline constexpr std::size_t kTypicalBlockWindow = 63;

// The damage map reads in pages past a failure: the finest unit a buffered
// read tells apart.
inline constexpr std::int64_t kMapPage = 4096;
// After this many failed reads in a row (a 64 KiB block's pages: a scratch
// over a few sectors is mapped page by page) it stops trying every page and
// skips ahead, first by kMapFirstSkip, doubling with every further failure up
// to kMapLargestSkip, as rescue tools do over a dead zone; afterwards it reads
// back into each skipped range from its end up to the first failure. On a
// medium whose every failed read costs a second, a 1 GiB dead zone then costs
// tens of reads instead of a quarter of a million.
inline constexpr int kMapFailuresBeforeSkip = 16;
inline constexpr std::int64_t kMapFirstSkip = 64 * 1024;
inline constexpr std::int64_t kMapLargestSkip = std::int64_t{256} << 20;

// The block times of one check.
class BlockTimes {
 public:
  // Adds the time of a read that succeeded; true when it was slow.
  bool Slow(std::int64_t ns) noexcept {
    recent_[next_] = ns;
    next_ = (next_ + 1) % recent_.size();
    if (count_ < recent_.size()) ++count_;
    // The median is asked for only past the floor, so a healthy read costs
    // one comparison.
    return ns >= kSlowBlockFloorNs && ns >= kSlowBlockFactor * Typical();
  }
  // The lower median of the recent reads; 0 before the first.
  std::int64_t Typical() const noexcept;

 private:
  std::array<std::int64_t, kTypicalBlockWindow> recent_{};
  std::size_t next_ = 0;
  std::size_t count_ = 0;
};

}  // namespace zodizede
