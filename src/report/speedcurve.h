#pragma once
// The read speed over a check, for the reports' curve: the bytes read by
// each moment. A point every so often, at most kMostPoints however long
// the check: when there would be more, every other one goes and the step
// doubles, so memory stays flat.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "scan/fileobserver.h"

namespace zodizede::report {

struct SpeedPoint {
  double seconds = 0;      // since the first block came
  std::int64_t bytes = 0;  // read by then
};

inline constexpr std::size_t kMostPoints = 512;

class SpeedCurve final : public FileObserver {
 public:
  // On the walk's thread.
  void BlockRead(const char* data, std::size_t size) override;
  void WalkEnded(bool complete) override;

  // Once the walk has ended: the first point is (0, 0).
  const std::vector<SpeedPoint>& Points() const noexcept { return points_; }

 private:
  using Clock = std::chrono::steady_clock;
  void Add(Clock::time_point now);

  std::vector<SpeedPoint> points_;
  Clock::time_point first_{};
  Clock::time_point last_{};
  Clock::duration step_ = std::chrono::milliseconds(50);
  std::int64_t bytes_ = 0;
};

}  // namespace zodizede::report
