#include "history/shelf.h"

#include "text/phrasebook.h"

namespace zodizede::history {

const char* ConditionName(Condition condition) {
  switch (condition) {
    // The words of --json and the terminal's table; the window translates them.
    case Condition::Good: return QT_TRANSLATE_NOOP("zodizede::Texts", "good");
    case Condition::Weak: return QT_TRANSLATE_NOOP("zodizede::Texts", "weak");
    case Condition::Damaged: return QT_TRANSLATE_NOOP("zodizede::Texts", "damaged");
    case Condition::Changed: return QT_TRANSLATE_NOOP("zodizede::Texts", "changed");
    case Condition::Unchecked: return QT_TRANSLATE_NOOP("zodizede::Texts", "unchecked");
  }
  return "";
}

Condition ConditionOf(const CheckSummary& check) {
  if (check.readErrors > 0 || check.checksumMismatches > 0) return Condition::Damaged;
  if (check.changes[ChangeKind::Silent] > 0) return Condition::Changed;
  if (check.weakFiles > 0) return Condition::Weak;
  if (!check.walkedAll) return Condition::Unchecked;
  return Condition::Good;
}

std::vector<Medium> Shelf(HistoryStore& store) {
  std::vector<Medium> media;
  // Grouped by volume, oldest first: a volume's last check ends its group.
  for (const CheckSummary& check : store.Checks("")) {
    if (media.empty() || media.back().last.volume.key != check.volume.key) media.emplace_back();
    Medium& medium = media.back();
    medium.last = check;
    ++medium.checks;
    // A check given no id leaves the medium known by the one it had.
    if (!check.catalogueId.empty()) medium.catalogueId = check.catalogueId;
  }
  for (Medium& medium : media) {
    medium.condition = ConditionOf(medium.last);
    medium.worse = medium.last.previousId != 0 && medium.last.changes.Worse() > 0;
  }
  return media;
}

bool IsDue(const Medium& medium, std::int64_t days, std::int64_t nowUnix) {
  return medium.worse || medium.last.startedUnix <= nowUnix - days * 86400;
}

}  // namespace zodizede::history
