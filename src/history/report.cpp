#include "history/report.h"

#include "scan/texts.h"

namespace zodizede::history {

static_assert(std::size(kChangeTexts) == kChangeKinds.size(), "a text for every kind of change");
static_assert(std::size(kOutcomeTexts) == 4, "a text for every outcome");

std::string DateText(std::int64_t unixSeconds) { return EnglishPhrasebook().Date(unixSeconds); }

std::string OutcomeText(Outcome outcome, const Phrasebook& book) {
  return book.Say(kOutcomeTexts[static_cast<std::size_t>(outcome)]);
}

std::string ChangeCountText(ChangeKind kind, std::int64_t count, const Phrasebook& book) {
  return book.Say(kChangeTexts[static_cast<std::size_t>(kind) - 1].count, count);
}

std::string ChangeHeading(ChangeKind kind, const Phrasebook& book) {
  return book.Say(kChangeTexts[static_cast<std::size_t>(kind) - 1].heading);
}

std::string ChangeSummary(const ChangeCounts& counts, const std::string& separator, const Phrasebook& book) {
  std::string out;
  for (const bool worse : {true, false}) {
    for (const ChangeKind kind : kChangeKinds) {
      if (IsWorse(kind) != worse || counts[kind] == 0) continue;
      if (!out.empty()) out += separator;
      out += ChangeCountText(kind, counts[kind], book);
    }
  }
  return out;
}

}  // namespace zodizede::history
