#pragma once
// What a surface scan found where: the whole device as ranges of byte
// offsets, each good, slow, unreadable or untried. Neighbours of one status
// are one range, so the map grows with the number of damaged places, not
// with the size of the device.

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "scan/mapfile.h"

namespace zodizede::surface {

enum class Status : std::uint8_t { Untried, Good, Slow, Unreadable };

// Its name in --json and the summary's words: "untried", "good", ...
std::string_view StatusName(Status status) noexcept;

// Bytes [begin, begin + length) of the device.
struct Range {
  std::int64_t begin = 0;
  std::int64_t length = 0;
  Status status = Status::Untried;
  bool operator==(const Range&) const = default;
};

class SurfaceMap {
 public:
  // A device of size bytes, none of them tried yet.
  explicit SurfaceMap(std::int64_t size = 0);

  // [begin, end) now has status; clipped to the device.
  void Mark(std::int64_t begin, std::int64_t end, Status status);

  std::int64_t Size() const noexcept { return size_; }
  // Every range, ascending, covering the device without gaps.
  std::vector<Range> Ranges() const;
  // Only those of one status.
  std::vector<Range> Ranges(Status status) const;
  std::int64_t Bytes(Status status) const;
  std::size_t RangeCount() const noexcept { return pieces_.size(); }

  // The map as ddrescue's mapfile of source: read ('+') for good and slow,
  // bad sector ('-') for unreadable, not tried ('?') for the rest.
  std::string Mapfile(std::string_view source) const;

 private:
  struct Piece {
    std::int64_t end = 0;
    Status status = Status::Untried;
  };
  // A piece boundary at x, splitting the piece that holds it.
  void Cut(std::int64_t x);

  std::int64_t size_ = 0;
  std::map<std::int64_t, Piece> pieces_;  // by begin
};

}  // namespace zodizede::surface
