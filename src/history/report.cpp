#include "history/report.h"

#include <ctime>

namespace zodizede::history {

std::string DateText(std::int64_t unixSeconds) {
  const std::time_t time = static_cast<std::time_t>(unixSeconds);
  std::tm local {};
  if (localtime_r(&time, &local) == nullptr) return std::to_string(unixSeconds);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

std::string ChangeCountText(ChangeKind kind, std::int64_t count) {
  const std::string files = std::to_string(count) + (count == 1 ? " file " : " files ");
  switch (kind) {
    case ChangeKind::NewlyUnreadable: return files + "can no longer be read";
    case ChangeKind::ReadableAgain: return files + "can be read again";
    case ChangeKind::NewlyWeak: return files + "became weak (hard to read)";
    case ChangeKind::Silent: return files + "changed although " + (count == 1 ? "its" : "their") + " size and date did not";
    case ChangeKind::Modified: return files + "modified";
    case ChangeKind::Missing: return files + "missing";
    case ChangeKind::Added: return files + "added";
    case ChangeKind::NewlyMismatched: return files + "no longer " + (count == 1 ? "matches" : "match") + " the checksum lists";
  }
  return files;
}

std::string ChangeHeading(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::NewlyUnreadable: return "Can no longer be read:";
    case ChangeKind::ReadableAgain: return "Can be read again:";
    case ChangeKind::NewlyWeak: return "Became weak (hard to read):";
    case ChangeKind::Silent: return "Changed although size and date did not:";
    case ChangeKind::Modified: return "Modified:";
    case ChangeKind::Missing: return "Missing:";
    case ChangeKind::Added: return "Added:";
    case ChangeKind::NewlyMismatched: return "No longer match the checksum lists:";
  }
  return {};
}

std::string ChangeSummary(const ChangeCounts& counts, const std::string& separator) {
  std::string out;
  for (const bool worse : {true, false}) {
    for (const ChangeKind kind : kChangeKinds) {
      if (IsWorse(kind) != worse || counts[kind] == 0) continue;
      if (!out.empty()) out += separator;
      out += ChangeCountText(kind, counts[kind]);
    }
  }
  return out;
}

}  // namespace zodizede::history
