#include "history/record.h"

namespace zodizede::history {

const char* ChangeName(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::NewlyUnreadable: return "newly_unreadable";
    case ChangeKind::ReadableAgain: return "readable_again";
    case ChangeKind::NewlyWeak: return "newly_weak";
    case ChangeKind::Silent: return "silent_change";
    case ChangeKind::Modified: return "modified";
    case ChangeKind::Missing: return "missing";
    case ChangeKind::Added: return "added";
    case ChangeKind::NewlyMismatched: return "newly_mismatched";
  }
  return "";
}

bool IsWorse(ChangeKind kind) {
  return kind == ChangeKind::NewlyUnreadable || kind == ChangeKind::NewlyWeak || kind == ChangeKind::Silent ||
         kind == ChangeKind::NewlyMismatched;
}

std::int64_t ChangeCounts::Worse() const {
  std::int64_t sum = 0;
  for (const ChangeKind kind : kChangeKinds)
    if (IsWorse(kind)) sum += (*this)[kind];
  return sum;
}

std::int64_t ChangeCounts::Total() const {
  std::int64_t sum = 0;
  for (const std::int64_t n : byKind) sum += n;
  return sum;
}

}  // namespace zodizede::history
