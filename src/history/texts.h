#pragma once
// The words of the history of checks (text/phrasebook.h for the marks):
// what changed since the medium's check before, how a recorded check
// ended, and the notices and lines that tell it.

#include <array>
#include <cstddef>

#include "history/record.h"
#include "surface/comparison.h"
#include "text/phrasebook.h"

namespace zodizede {

// Per kind of change: counted, and heading the list of those files.
struct ChangeTexts {
  history::ChangeKind kind;
  CountedText count;
  const char* heading;
};
inline constexpr ChangeTexts kChangeTexts[] = {
    {history::ChangeKind::NewlyUnreadable,
     {"1 file can no longer be read",
      QT_TRANSLATE_N_NOOP("zodizede::Texts", "%n files can no longer be read")},
     QT_TRANSLATE_NOOP("zodizede::Texts", "Can no longer be read:")},
    {history::ChangeKind::ReadableAgain,
     {"1 file can be read again", QT_TRANSLATE_N_NOOP("zodizede::Texts", "%n files can be read again")},
     QT_TRANSLATE_NOOP("zodizede::Texts", "Can be read again:")},
    {history::ChangeKind::NewlyWeak,
     {"1 file became weak (hard to read)",
      QT_TRANSLATE_N_NOOP("zodizede::Texts", "%n files became weak (hard to read)")},
     QT_TRANSLATE_NOOP("zodizede::Texts", "Became weak (hard to read):")},
    {history::ChangeKind::Silent,
     {"1 file changed although its size and date did not",
      QT_TRANSLATE_N_NOOP("zodizede::Texts", "%n files changed although their size and date did not")},
     QT_TRANSLATE_NOOP("zodizede::Texts", "Changed although size and date did not:")},
    {history::ChangeKind::Modified,
     {"1 file modified", QT_TRANSLATE_N_NOOP("zodizede::Texts", "%n files modified")},
     QT_TRANSLATE_NOOP("zodizede::Texts", "Modified:")},
    {history::ChangeKind::Missing,
     {"1 file missing", QT_TRANSLATE_N_NOOP("zodizede::Texts", "%n files missing")},
     QT_TRANSLATE_NOOP("zodizede::Texts", "Missing:")},
    {history::ChangeKind::Added,
     {"1 file added", QT_TRANSLATE_N_NOOP("zodizede::Texts", "%n files added")},
     QT_TRANSLATE_NOOP("zodizede::Texts", "Added:")},
    {history::ChangeKind::NewlyMismatched,
     {"1 file no longer matches the checksum lists",
      QT_TRANSLATE_N_NOOP("zodizede::Texts", "%n files no longer match the checksum lists")},
     QT_TRANSLATE_NOOP("zodizede::Texts", "No longer match the checksum lists:")},
};

// How a recorded check ended, for the outcomes the record keeps: the lists
// of checks (the window's dialog, zodizede-check --history). English says
// the record's own words.
struct OutcomeTexts {
  Outcome outcome;
  const char* text;
};
inline constexpr OutcomeTexts kOutcomeTexts[] = {
    {Outcome::Checked, QT_TRANSLATE_NOOP("zodizede::Texts", "checked")},
    {Outcome::ReadErrors, QT_TRANSLATE_NOOP("zodizede::Texts", "read errors")},
    {Outcome::WalkFailed, QT_TRANSLATE_NOOP("zodizede::Texts", "failed")},
    {Outcome::Stopped, QT_TRANSLATE_NOOP("zodizede::Texts", "stopped")},
};

// The tables are looked up by position: each row sits where its key says.
constexpr bool KeyedInOrder() {
  for (std::size_t i = 0; i < std::size(kChangeTexts); ++i)
    if (kChangeTexts[i].kind != history::kChangeKinds[i]) return false;
  for (std::size_t i = 0; i < std::size(kOutcomeTexts); ++i)
    if (static_cast<std::size_t>(kOutcomeTexts[i].outcome) != i) return false;
  return true;
}
static_assert(std::size(kChangeTexts) == history::kChangeKinds.size(), "a text for every kind of change");
static_assert(static_cast<std::size_t>(history::kChangeKinds[0]) == 1, "kinds are counted from 1");
static_assert(KeyedInOrder(), "each row where its kind or outcome says");

// A check's changes where it was the medium's first, or nothing changed.
inline constexpr const char* kHistoryFirstCheck = QT_TRANSLATE_NOOP("zodizede::Texts", "first check");
inline constexpr const char* kHistoryNoChanges = QT_TRANSLATE_NOOP("zodizede::Texts", "none");
// After the files a list of changes has room for.
inline constexpr CountedText kMoreFiles = {"... and 1 more",
                                           QT_TRANSLATE_N_NOOP("zodizede::Texts", "... and %Ln more")};
// The summary's line when anything changed since the check before (%s:
// its date, then the changes).
inline constexpr const char* kHistorySinceFormat =
    QT_TRANSLATE_NOOP("zodizede::Texts", "Since the check of %s: %s");
// A check the record could not take: why (%s), and the window's warning.
inline constexpr const char* kHistoryNotRecordedFormat =
    QT_TRANSLATE_NOOP("zodizede::Texts", "this check is not recorded: %s");
inline constexpr const char* kHistoryUnknownVolume = QT_TRANSLATE_NOOP(
    "zodizede::Texts", "the volume could not be told apart from others; this check is not recorded");
inline constexpr const char* kHistoryWarningFormat =
    QT_TRANSLATE_NOOP("zodizede::Texts", "The history of checks: %s");

// A surface scan against the medium's one before: the ranges that shifted,
// counted per shift, in kShifts' order.
struct ShiftTexts {
  surface::Shift shift;
  CountedText count;
};
inline constexpr ShiftTexts kShiftTexts[] = {
    {surface::Shift::NewlyBad,
     {"1 range newly unreadable", QT_TRANSLATE_N_NOOP("zodizede::Texts", "%n ranges newly unreadable")}},
    {surface::Shift::NewlySlow,
     {"1 range newly slow", QT_TRANSLATE_N_NOOP("zodizede::Texts", "%n ranges newly slow")}},
    {surface::Shift::ReadableAgain,
     {"1 range readable again", QT_TRANSLATE_N_NOOP("zodizede::Texts", "%n ranges readable again")}},
};
// The line a recorded surface scan gets (%s: the scan before's date, then
// the counts or kSurfaceNothingNew).
inline constexpr const char* kSurfaceSinceFormat =
    QT_TRANSLATE_NOOP("zodizede::Texts", "Since the surface scan of %s: %s");
inline constexpr const char* kSurfaceNothingNew =
    QT_TRANSLATE_NOOP("zodizede::Texts", "nothing newly unreadable or slow");
inline constexpr const char* kSurfaceFirstScan =
    QT_TRANSLATE_NOOP("zodizede::Texts", "The first surface scan of this medium in the history.");
// %s: the scan before's date and its device's size in bytes.
inline constexpr const char* kSurfaceOtherSizeFormat = QT_TRANSLATE_NOOP(
    "zodizede::Texts", "The surface scan of %s read a device of another size (%s bytes): not compared.");
// A surface scan the record could not take: why (%s).
inline constexpr const char* kSurfaceNotRecordedFormat =
    QT_TRANSLATE_NOOP("zodizede::Texts", "this surface scan is not recorded: %s");
inline constexpr const char* kSurfaceUnknownMedium =
    QT_TRANSLATE_NOOP("zodizede::Texts",
                      "the medium could not be told apart from others (its file system gives no UUID); this "
                      "surface scan is not recorded");

}  // namespace zodizede
