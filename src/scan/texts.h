#pragma once
// The texts of a check as the job and its displays show it: the notices,
// the status line, the progress figures, the damaged and slow files. The
// engine hands the displays enums; each display maps them to these texts
// (and to its own icons), so no text is ever compared to find out what
// happened. The other layers keep their texts beside them (log/texts.h,
// verify/texts.h, history/texts.h, ...); text/phrasebook.h says how all
// of them are marked for the translators and said.

#include "log/texts.h"
#include "text/phrasebook.h"

namespace zodizede {

inline constexpr const char* kApplicationTitle = "Zodizede";

// What a check tells the person watching it once its walk has ended, in
// this order (check/notices.h).
enum class Notice {
  Failed,       // the root could not be entered, or the walk failed or was stopped
  Unavailable,  // in place of Failed: nothing to check (no drive, no medium, not mounted), and why
  Checked,      // the walk reached its end
  ReadErrors,   // after Checked, when some files failed to read
  // Last, at most once: what else the check found, a line per kind (files
  // unreadable, slow, differing from a checksum list, changed since the
  // check before, the record's and the log's trouble), and one list of the
  // files behind them.
  Summary,
};

constexpr const char* NoticeText(Notice notice) {
  switch (notice) {
    case Notice::Failed: return kNotSuccessful;
    case Notice::Checked: return QT_TRANSLATE_NOOP("zodizede::Texts", "Disk checked.");
    case Notice::ReadErrors:
      return QT_TRANSLATE_NOOP("zodizede::Texts", "There were errors. See ravide.log for details.");
    case Notice::Unavailable:
    case Notice::Summary: break;  // composed with what was found
  }
  return kNotSuccessful;
}

// The summary's line for the files that read only slowly.
inline constexpr CountedText kSlowFiles = {
    "1 file was slow to read. The medium may be wearing out: copy your files from it soon.",
    QT_TRANSLATE_N_NOOP(
        "zodizede::Texts",
        "%n files were slow to read. The medium may be wearing out: copy your files from it soon.")};

// The summary's line for the files that failed to read.
inline constexpr CountedText kUnreadableFiles = {
    "1 file could not be read", QT_TRANSLATE_N_NOOP("zodizede::Texts", "%n files could not be read")};
// Heading the slow files in the summary's list.
inline constexpr const char* kSlowFilesHeading = QT_TRANSLATE_NOOP("zodizede::Texts", "Slow to read:");

// The lists behind a notice's details: the damaged files with how much of
// each reads, the slow files with their slowest block (FillIn's %s: the
// file's path, then the numbers).
inline constexpr const char* kDamagedFilesHeading = QT_TRANSLATE_NOOP("zodizede::Texts", "Damaged files:");
// Read up to its first failure, exact to the page (direct reads found it),
// or only to the page cache's folio around it; read on past its failures
// with a map: all that still reads.
inline constexpr const char* kDamagedFileFormat =
    QT_TRANSLATE_NOOP("zodizede::Texts", "%s: reads to byte %s of %s (%s%)");
inline constexpr const char* kDamagedFileRoughFormat = QT_TRANSLATE_NOOP(
    "zodizede::Texts", "%s: reads to about byte %s of %s (%s%); the file system tells no finer");
inline constexpr const char* kMappedFileFormat =
    QT_TRANSLATE_NOOP("zodizede::Texts", "%s: %s of %s bytes still read (%s%), unreadable from byte %s");
inline constexpr const char* kUnopenedFileFormat =
    QT_TRANSLATE_NOOP("zodizede::Texts", "%s: could not be opened");
inline constexpr CountedText kSlowFileFormat = {
    "%s: slowest block %s s at byte %s, 1 slow block",
    QT_TRANSLATE_N_NOOP("zodizede::Texts", "%s: slowest block %s s at byte %s, %n slow blocks")};

// The caption of every notice box.
inline constexpr const char* kNoticeCaption = QT_TRANSLATE_NOOP("zodizede::Texts", "Info");

// The status line before the first check, at a walk's end, and after Stop.
inline constexpr const char* kStatusReady = QT_TRANSLATE_NOOP("zodizede::Texts", "Ready");
inline constexpr const char* kStatusDone = QT_TRANSLATE_NOOP("zodizede::Texts", "Done");
inline constexpr const char* kStatusStopping =
    QT_TRANSLATE_NOOP("zodizede::Texts", "PLEASE WAIT, terminating the scan");
// The current-file cell from Check until the first file.
inline constexpr const char* kScanning = QT_TRANSLATE_NOOP("zodizede::Texts", "Scanning...");

// Progress figures (printf formats); the displays show
// translations/texts.h's, with plural forms and the locale's numbers.
inline constexpr const char* kMegabytesFormat = "%4.1f MB";  // " 1.5 MB"
inline constexpr const char* kFilesFormat = "%d files";      // no singular: "1 files"

// Check with nothing to check: the empty drive list's placeholder, and the
// notice.
inline constexpr const char* kNoDrivePlaceholder =
    QT_TRANSLATE_NOOP("zodizede::Texts", "No CD, DVD, USB or card drive found");
inline constexpr const char* kNoDriveNotice = QT_TRANSLATE_NOOP(
    "zodizede::Texts",
    "There is no CD, DVD, USB or card drive to check. Insert a disc, or plug in a USB stick or a card "
    "reader, and choose it in the Drive list.");

}  // namespace zodizede
