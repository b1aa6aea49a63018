#include "history/report.h"

#include <ctime>

#include "scan/texts.h"

namespace zodizede::history {

static_assert(std::size(kChangeTexts) == kChangeKinds.size(), "a text for every kind of change");

std::string DateText(std::int64_t unixSeconds) {
  const std::time_t time = static_cast<std::time_t>(unixSeconds);
  std::tm local {};
  if (localtime_r(&time, &local) == nullptr) return std::to_string(unixSeconds);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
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
