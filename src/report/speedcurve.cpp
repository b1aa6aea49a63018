/*
 * Counts bytes as blocks arrive and records the running total at intervals; BlockRead and
 * WalkEnded both go through Add, which does the thinning.
 */
#include "report/speedcurve.h"

namespace zodizede::report {

void SpeedCurve::BlockRead(const char* data, std::size_t size) {
  (void)data;
  const Clock::time_point now = Clock::now();
  if (points_.empty()) {
    // The first block starts the clock; its bytes show up in the next point.
    first_ = last_ = now;
    points_.push_back({});
  }
  bytes_ += static_cast<std::int64_t>(size);
  if (now - last_ >= step_) Add(now);
}

void SpeedCurve::WalkEnded(bool complete) {
  (void)complete;
  // Records what came after the last step, so the curve ends at the full count.
  if (!points_.empty() && points_.back().bytes != bytes_) Add(Clock::now());
}

void SpeedCurve::Add(Clock::time_point now) {
  last_ = now;
  points_.push_back({std::chrono::duration<double>(now - first_).count(), bytes_});
  if (points_.size() < kMostPoints) return;
  // Every other point from the first on; the newest stays as the last.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < points_.size(); i += 2) points_[kept++] = points_[i];
  // At 512 points the even indexes keep 256, and the newest, index 511, makes 257.
  if (points_.size() % 2 == 0) points_[kept++] = points_.back();
  points_.resize(kept);
  step_ *= 2;
}

}  // namespace zodizede::report
