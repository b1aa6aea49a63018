/*
 * Records a surface scan through the store and tells the result in one line. RecordSurfaceScan
 * fills a SurfaceHistory once; Warning and Summary only read it, and Summary stays empty where a
 * warning was set.
 */
#include "history/surfacehistory.h"

#include <utility>

#include "history/texts.h"

namespace zodizede::history {

std::string SurfaceHistory::Warning(const Phrasebook& book) const {
  return warning == nullptr ? std::string() : FillIn(book.Say(warning).c_str(), {warningReason});
}

std::string SurfaceHistory::Summary(const Phrasebook& book) const {
  if (!recorded) return {};
  if (!previous) return book.Say(kSurfaceFirstScan);
  const std::string date = book.Date(previous->startedUnix);
  if (!compared)
    return FillIn(book.Say(kSurfaceOtherSizeFormat).c_str(), {date, std::to_string(previous->deviceBytes)});
  std::string counts;
  for (const ShiftTexts& texts : kShiftTexts) {
    std::int64_t ranges = 0;
    // Each match adds 1. Two newly bad ranges and one readable again give two counts joined by ",
    // ", in the order of kShiftTexts; a shift without ranges gets no part.
    for (const surface::ShiftedRange& range : shifts) ranges += range.shift == texts.shift;
    if (ranges == 0) continue;
    if (!counts.empty()) counts += ", ";
    counts += book.Say(texts.count, ranges);
  }
  if (counts.empty()) counts = book.Say(kSurfaceNothingNew);
  return FillIn(book.Say(kSurfaceSinceFormat).c_str(), {date, counts});
}

SurfaceHistory RecordSurfaceScan(HistoryStore& store, SurfaceRecord scan) {
  SurfaceHistory history;
  if (scan.volume.key.empty()) {
    history.warning = kSurfaceUnknownMedium;
    return history;
  }
  // Copied before the store is handed scan, so that the comparison below rests on the scan as it
  // came in, whatever the call leaves in it.
  const std::int64_t size = scan.deviceBytes;
  const std::vector<surface::Range> now = scan.ranges;
  if (!store.RecordSurfaceScan(scan, history.previous)) {
    history.warning = kSurfaceNotRecordedFormat;
    history.warningReason = store.Problem();
    return history;
  }
  history.recorded = true;
  // Another size is another device under the same file system (an image
  // written to a larger stick): its places are not this one's.
  if (history.previous && history.previous->deviceBytes == size) {
    history.compared = true;
    history.shifts = surface::Compare(history.previous->ranges, now);
  }
  return history;
}

}  // namespace zodizede::history
