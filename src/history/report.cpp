/*
 * Puts a check's time, outcome and differences into words. The differences become either counts or
 * a list of files, and both forms go over their input twice, worse kinds first, taking their
 * wording from one table through the phrasebook.
 */
#include "history/report.h"

#include <ctime>

#include "history/texts.h"
#include "text/escape.h"

namespace zodizede::history {

std::string DateText(std::int64_t unixSeconds) {
  // The JSON's format stays to the minute, as scripts read it.
  const std::time_t time = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  // A time that cannot be converted is given as its bare number of seconds.
  if (localtime_r(&time, &local) == nullptr) return std::to_string(unixSeconds);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

std::string OutcomeText(Outcome outcome, const Phrasebook& book) {
  const auto at = static_cast<std::size_t>(outcome);
  // The record keeps only the outcomes of a walk; any other is named as JSON names it.
  if (at >= std::size(kOutcomeTexts)) return std::string(OutcomeName(outcome));
  return book.Say(kOutcomeTexts[at].text);
}

std::string ChangeCountText(ChangeKind kind, std::int64_t count, const Phrasebook& book) {
  // The table has no entry for kind 0: kind 1 takes entry 0, so kind 0 must not come here.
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

std::string ChangeDetails(const std::vector<Change>& changes, const Phrasebook& book, std::size_t listed) {
  std::string out;
  std::size_t shown = 0;
  for (const bool worse : {true, false}) {
    bool any = false;
    ChangeKind current{};
    for (const Change& change : changes) {
      if (IsWorse(change.kind) != worse || shown >= listed) continue;
      ++shown;
      // The heading follows a change of kind from one listed file to the next, so changes must
      // come grouped by kind or headings repeat. The flag gives each pass its first heading.
      if (!any || change.kind != current) {
        if (!out.empty()) out += '\n';
        out += ChangeHeading(change.kind, book);
        out += '\n';
        current = change.kind;
        any = true;
      }
      out += "  ";
      out += EscapeControlCharacters(change.path);
      out += '\n';
    }
  }
  // With 1200 changes and listed at 1000, shown stops at 1000 and this line says 200.
  if (changes.size() > shown) {
    out += '\n';
    out += book.Say(kMoreFiles, static_cast<std::int64_t>(changes.size() - shown));
    out += '\n';
  }
  return out;
}

}  // namespace zodizede::history
