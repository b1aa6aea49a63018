// How long a drive takes to answer a read: the bandwidth of the zone the
// read lies in, and the head's move from where the last read ended. The
// fault filesystem sleeps that long (tests/faultfs/README.md: the model and
// where its figures come from).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zodizede::faultfs {

// How the rate changes across the medium. A disc spun at constant linear
// velocity reads at one rate everywhere; at constant angular velocity the
// track passes faster under the head the farther out it lies.
enum class Zones { Flat, Cav };

struct DriveProfile {
  std::string_view name;
  double outerRate;  // bytes a second at the outer edge (Flat: everywhere)
  Zones zones;
  double innerRadius;      // mm where data begins (Cav only)
  double outerRadius;      // mm where a full medium's data ends (Cav only)
  std::uint64_t capacity;  // bytes of a full medium: seek distances are shares of it
  double seekShortest;     // seconds for the shortest seek (settling, a rotation)
  double seekFullStroke;   // seconds from the first byte to the last
};

// "usb2", "dvd", "cd"; nullptr for any other name.
const DriveProfile* FindDriveProfile(std::string_view name);

struct DriveStats {
  std::uint64_t requests = 0;
  std::uint64_t bytes = 0;         // bytes asked for
  std::uint64_t seeks = 0;         // head moves
  std::uint64_t seekBytes = 0;     // the distance of all of them
  std::uint64_t throughBytes = 0;  // skipped forward by reading on, not seeking
  double seconds = 0;              // the time the drive spent answering
};

// One line of key=value pairs, the stats file's and the exit's.
std::string StatsLine(const DriveStats& stats);

class DriveModel {
 public:
  explicit DriveModel(const DriveProfile& profile) : profile_(profile) {}

  // Seconds the drive takes for `size` bytes at `offset`, counted in the
  // totals; the head then rests at the read's end.
  double Read(std::uint64_t offset, std::uint64_t size);

  const DriveStats& Totals() const { return totals_; }

  double Rate(std::uint64_t offset) const;
  double SeekTime(std::uint64_t distance) const;

 private:
  const DriveProfile& profile_;
  std::uint64_t head_ = 0;
  DriveStats totals_;
};

}  // namespace zodizede::faultfs
