#include "drive.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zodizede::faultfs {

namespace {

constexpr double kMB = 1e6;
constexpr double kCdSpeed = 75 * 2048;                    // 1x: 75 sectors of 2,048 bytes a second
constexpr double kDvdSpeed = 1'385'000;                   // 1x: 11.08 Mbit/s
constexpr std::uint64_t kCdBytes = 360'000ULL * 2048;     // 80 minutes
constexpr std::uint64_t kDvdBytes = 2'295'104ULL * 2048;  // single layer, 4.7 GB

constexpr DriveProfile kProfiles[] = {
    // Flash has no head: a read elsewhere costs one command's latency.
    {"usb2", 30 * kMB, Zones::Flat, 0, 0, 16'000'000'000ULL, 0.0005, 0.0005},
    // 16x at the rim, spun at constant angular velocity.
    {"dvd", 16 * kDvdSpeed, Zones::Cav, 24, 58, kDvdBytes, 0.055, 0.190},
    {"cd", 48 * kCdSpeed, Zones::Cav, 25, 58, kCdBytes, 0.070, 0.160},
};

}  // namespace

const DriveProfile* FindDriveProfile(std::string_view name) {
  for (const DriveProfile& p : kProfiles)
    if (p.name == name) return &p;
  return nullptr;
}

std::string StatsLine(const DriveStats& s) {
  char line[256];
  std::snprintf(line, sizeof line,
                "requests=%llu bytes=%llu seeks=%llu seek_bytes=%llu through_bytes=%llu seconds=%.6f",
                static_cast<unsigned long long>(s.requests), static_cast<unsigned long long>(s.bytes),
                static_cast<unsigned long long>(s.seeks), static_cast<unsigned long long>(s.seekBytes),
                static_cast<unsigned long long>(s.throughBytes), s.seconds);
  return line;
}

double DriveModel::Rate(std::uint64_t offset) const {
  if (profile_.zones == Zones::Flat) return profile_.outerRate;
  // The spiral's area grows with the bytes before it: the radius at an
  // offset follows from the share of the full medium's area, and the rate
  // from the radius.
  const double share = std::min(1.0, static_cast<double>(offset) / static_cast<double>(profile_.capacity));
  const double r2 = profile_.innerRadius * profile_.innerRadius;
  const double radius = std::sqrt(r2 + (profile_.outerRadius * profile_.outerRadius - r2) * share);
  return profile_.outerRate * radius / profile_.outerRadius;
}

double DriveModel::SeekTime(std::uint64_t distance) const {
  const double share = std::min(1.0, static_cast<double>(distance) / static_cast<double>(profile_.capacity));
  return profile_.seekShortest + (profile_.seekFullStroke - profile_.seekShortest) * share;
}

double DriveModel::Read(std::uint64_t offset, std::uint64_t size) {
  double seconds = 0;
  if (offset > head_) {
    // A short skip forward costs less read on than sought over.
    const std::uint64_t gap = offset - head_;
    const double through = static_cast<double>(gap) / Rate(head_);
    const double seek = SeekTime(gap);
    if (through <= seek) {
      seconds += through;
      totals_.throughBytes += gap;
    } else {
      seconds += seek;
      ++totals_.seeks;
      totals_.seekBytes += gap;
    }
  } else if (offset < head_) {
    seconds += SeekTime(head_ - offset);
    ++totals_.seeks;
    totals_.seekBytes += head_ - offset;
  }
  seconds += static_cast<double>(size) / Rate(offset);
  head_ = offset + size;
  ++totals_.requests;
  totals_.bytes += size;
  totals_.seconds += seconds;
  return seconds;
}

}  // namespace zodizede::faultfs
