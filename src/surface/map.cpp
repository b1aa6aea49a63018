/*
 * Keeps the device as an ordered map of pieces, keyed by begin and holding end and status, that
 * tile it without gaps or overlap. Mark keeps that true by cutting at both edges, replacing what
 * lies between and joining equal neighbours. The queries walk the pieces in order, and Mapfile
 * folds the four statuses into the three a mapfile needs.
 */
#include "surface/map.h"

#include <algorithm>
#include <iterator>

namespace zodizede::surface {

std::string_view StatusName(Status status) noexcept {
  switch (status) {
    case Status::Good: return "good";
    case Status::Slow: return "slow";
    case Status::Unreadable: return "unreadable";
    case Status::Untried: break;
  }
  return "untried";
}

// A size of zero or less leaves no pieces, and Mark then clips every range away.
SurfaceMap::SurfaceMap(std::int64_t size) : size_(std::max<std::int64_t>(size, 0)) {
  if (size_ > 0) pieces_.emplace(0, Piece{size_, Status::Untried});
}

void SurfaceMap::Cut(std::int64_t x) {
  // The piece before the first one that begins after x is the only one that can hold x. An
  // existing boundary at x, or x at the device's end, changes nothing.
  auto it = pieces_.upper_bound(x);
  if (it == pieces_.begin()) return;
  --it;
  if (it->first < x && it->second.end > x) {
    pieces_.emplace_hint(std::next(it), x, Piece{it->second.end, it->second.status});
    it->second.end = x;
  }
}

void SurfaceMap::Mark(std::int64_t begin, std::int64_t end, Status status) {
  begin = std::max<std::int64_t>(begin, 0);
  end = std::min(end, size_);
  if (end <= begin) return;
  // Both cuts come before the erase, so that the pieces beginning in [begin, end) are exactly the
  // ones to replace. With 100 untried bytes, marking 20 to 50 cuts them into 0-20, 20-50 and
  // 50-100, and only the middle piece goes.
  Cut(begin);
  Cut(end);
  auto it = pieces_.erase(pieces_.lower_bound(begin), pieces_.lower_bound(end));
  it = pieces_.emplace_hint(it, begin, Piece{end, status});
  // Joined with its neighbours of the same status: one range per run.
  if (const auto next = std::next(it); next != pieces_.end() && next->second.status == status) {
    it->second.end = next->second.end;
    pieces_.erase(next);
  }
  if (it != pieces_.begin()) {
    const auto previous = std::prev(it);
    if (previous->second.status == status) {
      // This end may already include the next piece, so a match on both sides turns three pieces
      // into one.
      previous->second.end = it->second.end;
      pieces_.erase(it);
    }
  }
}

std::vector<Range> SurfaceMap::Ranges() const {
  std::vector<Range> ranges;
  ranges.reserve(pieces_.size());
  for (const auto& [begin, piece] : pieces_) ranges.push_back({begin, piece.end - begin, piece.status});
  return ranges;
}

std::vector<Range> SurfaceMap::Ranges(Status status) const {
  std::vector<Range> ranges;
  for (const auto& [begin, piece] : pieces_)
    if (piece.status == status) ranges.push_back({begin, piece.end - begin, piece.status});
  return ranges;
}

std::int64_t SurfaceMap::Bytes(Status status) const {
  std::int64_t bytes = 0;
  for (const auto& [begin, piece] : pieces_)
    if (piece.status == status) bytes += piece.end - begin;
  return bytes;
}

std::string SurfaceMap::Mapfile(std::string_view source) const {
  std::vector<MapRange> ranges;
  ranges.reserve(pieces_.size());
  MapPosition position{size_, MapStatus::Finished};
  for (const auto& [begin, piece] : pieces_) {
    MapStatus status = MapStatus::NonTried;
    if (piece.status == Status::Good || piece.status == Status::Slow) status = MapStatus::Finished;
    if (piece.status == Status::Unreadable) status = MapStatus::BadSector;
    // Where reading would go on: the first range never tried.
    if (status == MapStatus::NonTried && position.status == MapStatus::Finished)
      position = {begin, MapStatus::NonTried};
    ranges.push_back({begin, piece.end - begin, status});
  }
  return MapfileText(source, position, ranges);
}

}  // namespace zodizede::surface
