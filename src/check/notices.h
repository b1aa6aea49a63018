#pragma once
// The end notices of a check, built from its report in one place for every
// display: what the walk came to ("Disk checked." or "Operation was not
// successfull."), that files failed to read, and one summary of everything
// else the check found, in that order; each warns when something is wrong.

#include <string>
#include <vector>

#include "check/report.h"
#include "scan/display.h"
#include "text/phrasebook.h"

namespace zodizede {

// One line of the summary: a kind of finding with its count.
struct SummaryLine {
  enum Kind {
    Unreadable,
    Slow,
    Differ,
    Missing,
    Changes,
    NotRecorded,
    LogNotWritten,
    Rescued,
    RescueFull,
    RescueNotWritten,
    RescueAlreadyWhole,
    RescueCombined,
    RescueNotCombined,
    RescueStateNotWritten,
    RescueSkipped
  } kind;
  std::string text;
  bool wrong = false;  // a fault of the medium, the record or the log; not e.g. files added
};

// The summary's lines, in this order: files unreadable, slow, differing
// from a checksum list, missing from it, changes since the check before,
// the record's warning, the log not written (when no read-errors notice
// says so already), then a rescue's: what was saved, a full folder, names
// it could not hold, files held whole already, combined and left as they
// were, the folder's record not written, entries not copied. Empty when there is nothing to add to the
// outcome.
std::vector<SummaryLine> SummaryLines(const CheckReport& report, const Phrasebook& book);

// Whether anything about the check is wrong: the walk failed, files failed
// or differ, or a summary line is.
bool SomethingWrong(const CheckReport& report, const Phrasebook& book);

std::vector<EndNotice> EndNotices(const CheckReport& report, const Phrasebook& book);

}  // namespace zodizede
