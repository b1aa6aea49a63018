#pragma once
// The words the window and zodizede-check use for what the history found.

#include <cstdint>
#include <string>
#include <vector>

#include "history/record.h"
#include "text/phrasebook.h"

namespace zodizede::history {

// "2026-12-15 10:20", local time (the JSON's; the displays say
// Phrasebook::Date).
std::string DateText(std::int64_t unixSeconds);
// How a check ended, as the lists of checks show it: "checked", "read errors".
std::string OutcomeText(Outcome outcome, const Phrasebook& book = EnglishPhrasebook());
// "2 files can no longer be read", "1 file changed although its size and date did not".
std::string ChangeCountText(ChangeKind kind, std::int64_t count,
                            const Phrasebook& book = EnglishPhrasebook());
// "Can no longer be read:", heading a list of files.
std::string ChangeHeading(ChangeKind kind, const Phrasebook& book = EnglishPhrasebook());
// The counts of one check's differences, one ChangeCountText per kind that
// occurs, worse ones first, joined by separator; "" when nothing changed.
// Said through book: English, or the user's language in the programs.
std::string ChangeSummary(const ChangeCounts& counts, const std::string& separator,
                          const Phrasebook& book = EnglishPhrasebook());

// The files of a check's differences, escaped as in the log, under a
// heading per kind, worse ones first; at most listed of them, then how many
// more there are.
std::string ChangeDetails(const std::vector<Change>& changes, const Phrasebook& book = EnglishPhrasebook(),
                          std::size_t listed = 1000);

}  // namespace zodizede::history
