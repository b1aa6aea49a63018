#include "layout/collector.h"

#include <algorithm>
#include <cstdint>

#include "layout/answer.h"

namespace zodizede::layout {
namespace {

// The first asked range that ends after `at`.
std::vector<Range>::const_iterator FirstEndingAfter(const std::vector<Range>& asked, std::int64_t at) {
  return std::upper_bound(asked.begin(), asked.end(), at,
                          [](std::int64_t a, const Range& r) { return a < r.end; });
}

}  // namespace

Collector::Collector(std::vector<Range> asked) : asked_(std::move(asked)) {}

bool Collector::Meets(const Range& extent) const {
  const auto it = FirstEndingAfter(asked_, extent.begin);
  return it != asked_.end() && it->begin < extent.end && extent.begin < extent.end;
}

void Collector::Add(const Range& extent, const Holding& what) {
  for (auto it = FirstEndingAfter(asked_, extent.begin); it != asked_.end() && it->begin < extent.end; ++it) {
    if (Full()) return;
    Holding part = what;
    part.range = {std::max(extent.begin, it->begin), std::min(extent.end, it->end)};
    if (part.range.begin >= part.range.end) continue;
    const std::int64_t into = part.range.begin - extent.begin;
    part.fileOffset = part.fileOffset > INT64_MAX - into ? INT64_MAX : part.fileOffset + into;
    holdings_.push_back(std::move(part));
  }
}

bool Collector::Full() const { return holdings_.size() >= kHoldingLimit; }

std::vector<Range> Collector::Gaps() const {
  std::vector<Range> held;
  held.reserve(holdings_.size());
  for (const Holding& h : holdings_) held.push_back(h.range);
  std::sort(held.begin(), held.end(), [](const Range& a, const Range& b) { return a.begin < b.begin; });
  std::vector<Range> gaps;
  auto next = held.begin();
  for (const Range& r : asked_) {
    std::int64_t at = r.begin;
    // Holdings never leave their asked range, so those before r.end lie in r.
    for (; next != held.end() && next->begin < r.end; ++next) {
      if (next->begin > at) gaps.push_back({at, next->begin});
      at = std::max(at, next->end);
    }
    if (at < r.end) gaps.push_back({at, r.end});
  }
  return gaps;
}

Layout Collector::Take(std::string fileSystem) {
  Layout layout;
  layout.fileSystem = std::move(fileSystem);
  std::stable_sort(holdings_.begin(), holdings_.end(),
                   [](const Holding& a, const Holding& b) { return a.range.begin < b.range.begin; });
  // What continues where the one before ends is one holding: the blocks of
  // a table, a file's consecutive runs, unused space.
  for (Holding& h : holdings_) {
    if (!layout.holdings.empty()) {
      Holding& last = layout.holdings.back();
      const bool same = last.kind == h.kind && last.path == h.path && last.structure == h.structure &&
                        last.listing == h.listing;
      // A file's piece continues it only where its offset does; the rest
      // may also overlap (two anchors naming the same sequence).
      const bool continues = h.kind == HoldingKind::File
                                 ? last.range.end == h.range.begin &&
                                       last.fileOffset + (last.range.end - last.range.begin) == h.fileOffset
                                 : h.range.begin <= last.range.end;
      if (same && continues) {
        last.range.end = std::max(last.range.end, h.range.end);
        last.listingCut = last.listingCut || h.listingCut;
        continue;
      }
    }
    layout.holdings.push_back(std::move(h));
  }
  holdings_.clear();
  layout.named = true;
  return layout;
}

}  // namespace zodizede::layout
