#pragma once
// A surface scan in the record: kept under its medium's identity, and
// compared with the medium's surface scan before it.

#include <optional>
#include <string>
#include <vector>

#include "history/record.h"
#include "surface/comparison.h"
#include "text/phrasebook.h"

namespace zodizede::history {

struct SurfaceHistory {
  bool recorded = false;
  // The medium's surface scan before this one; none for its first.
  std::optional<SurfaceRecord> previous;
  // Compared: the scan before read a device of this size.
  bool compared = false;
  std::vector<surface::ShiftedRange> shifts;

  // The one line of a scan the record did not take, as book says it; ""
  // when it was recorded.
  std::string Warning(const Phrasebook& book = EnglishPhrasebook()) const;
  // What changed since the scan before, in a line: since when and how
  // many ranges of each shift; the first scan, or one not compared and
  // why. "" when nothing was recorded.
  std::string Summary(const Phrasebook& book = EnglishPhrasebook()) const;

  const char* warning = nullptr;  // texts.h's, filled in with warningReason
  std::string warningReason;
};

// Records scan (a finished or stopped one) in store and compares it with
// the medium's surface scan before. A scan whose medium cannot be told
// apart (scan.volume.key empty) is not recorded.
SurfaceHistory RecordSurfaceScan(HistoryStore& store, SurfaceRecord scan);

}  // namespace zodizede::history
