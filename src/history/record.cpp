/*
 * Helpers for the record's plain values: reading stored numbers back, naming and weighing changes,
 * summing their counts and checking a catalogue id. They keep no state between calls.
 */
#include "history/record.h"

#include <unistd.h>

namespace zodizede::history {

surface::Status SurfaceStatus(std::int64_t stored) {
  using surface::Status;
  // Compares numbers before any conversion, so an unknown one never becomes a Status.
  for (const Status status : {Status::Untried, Status::Good, Status::Slow, Status::Unreadable})
    if (stored == static_cast<int>(status)) return status;
  return Status::Untried;
}

std::string ThisStation() {
  char name[256] = {};
  // One byte less than the buffer is offered, so the zeroed last byte ends a name that was cut
  // off.
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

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

// With 2 Silent, 1 NewlyWeak and 5 Modified, this gives 3 and Total gives 8.
std::int64_t ChangeCounts::Worse() const {
  std::int64_t sum = 0;
  for (const ChangeKind kind : kChangeKinds)
    if (IsWorse(kind)) sum += (*this)[kind];
  return sum;
}

CatalogueIdFault CheckCatalogueId(std::string_view id) {
  if (id.empty()) return CatalogueIdFault::Empty;
  if (id.size() > kMaxCatalogueIdBytes) return CatalogueIdFault::TooLong;
  for (std::size_t i = 0; i < id.size(); ++i) {
    const auto byte = static_cast<unsigned char>(id[i]);
    // C0, DEL, and C1 as UTF-8 writes it (U+0080 to U+009F).
    if (byte < 0x20 || byte == 0x7f) return CatalogueIdFault::ControlCharacter;
    if (byte == 0xc2 && i + 1 < id.size() && static_cast<unsigned char>(id[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(id[i + 1]) <= 0x9f)
      return CatalogueIdFault::ControlCharacter;
  }
  return CatalogueIdFault::None;
}

std::int64_t ChangeCounts::Total() const {
  std::int64_t sum = 0;
  for (const std::int64_t n : byKind) sum += n;
  return sum;
}

}  // namespace zodizede::history
