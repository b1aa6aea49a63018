#pragma once
// Every text a check shows or writes, in one place: the notices, the status
// line, the progress figures and the scan log's lines. The engine hands the
// displays enums; each display maps them to these texts (and to its own
// icons), so no text is ever compared to find out what happened.
//
// The engine speaks English: the log keeps these words. The window and
// zodizede-check show the translation of each text marked with
// QT_TRANSLATE_NOOP, or QT_TRANSLATE_N_NOOP for a text with a count
// (translations/texts.h); the marks are Qt Linguist's, so that its tools
// find the texts here, where they live. What the engine composes for a
// display (a notice's details) it says through the display's phrasebook
// (phrasebook.h). The engine itself has no Qt.

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x  // as Qt defines it
#endif
#ifndef QT_TRANSLATE_N_NOOP
#define QT_TRANSLATE_N_NOOP(scope, x) x  // likewise
#endif

namespace zodizede {

inline constexpr const char* kApplicationTitle = "Zodizede";

// What a check tells the person watching it once its walk has ended, in
// this order (check/notices.h).
enum class Notice {
  Failed,          // the root could not be entered, or the walk failed or was stopped
  Unavailable,     // in place of Failed: nothing to check (no drive, no medium, not mounted), and why
  Checked,         // the walk reached its end
  ReadErrors,      // after Checked, when some files failed to read
  // Last, at most once: what else the check found, a line per kind (files
  // unreadable, slow, differing from a checksum list, changed since the
  // check before, the record's and the log's trouble), and one list of the
  // files behind them.
  Summary,
};

// Also the log's closing line of a walk that failed; the spelling is kept.
inline constexpr const char* kNotSuccessful =
    QT_TRANSLATE_NOOP("zodizede::Texts", "Operation was not successfull.");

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

// A text with a count (%n), as English says it for one and for any other
// count. The displays show the translation of `other`, the text marked for
// the translators, in the form the count takes in the user's language.
struct CountedText {
  const char* one;
  const char* other;
};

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

// The checksum notice: the files that differ from the medium's checksum
// lists, those named by them and missing (after the first sentence, "them"
// are the lists), and the headings of its details.
inline constexpr CountedText kChecksumDiffer = {
    "1 file differs from the checksum lists on the medium.",
    QT_TRANSLATE_N_NOOP("zodizede::Texts", "%n files differ from the checksum lists on the medium.")};
inline constexpr CountedText kChecksumMissing = {
    "1 file named by the checksum lists on the medium is missing.",
    QT_TRANSLATE_N_NOOP("zodizede::Texts",
                        "%n files named by the checksum lists on the medium are missing.")};
inline constexpr CountedText kChecksumAlsoMissing = {
    "1 file named by them is missing.",
    QT_TRANSLATE_N_NOOP("zodizede::Texts", "%n files named by them are missing.")};
inline constexpr const char* kChecksumDifferHeading = QT_TRANSLATE_NOOP("zodizede::Texts", "Differ:");
inline constexpr const char* kChecksumMissingHeading = QT_TRANSLATE_NOOP("zodizede::Texts", "Missing:");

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

// The scan log.
inline constexpr const char* kLogFileName = "ravide.log";
inline constexpr const char* kLogHeaderFormat = "Zodizede log of %s, size %s MB\n\n";
inline constexpr const char* kLogDirectoryPrefix = "DIR:   ";
inline constexpr const char* kLogErrorPrefix = "ERROR: ";
// A file that read but differs from a checksum list of the volume.
inline constexpr const char* kLogMismatchPrefix = "MISMATCH: ";
inline constexpr const char* kLogWalked = "All done";
inline constexpr const char* kLogFailed = kNotSuccessful;

// The read-errors notice as the command-line tool gives it, naming the log
// this run really wrote instead of the default file name, or saying why
// there is none (one of the texts below).
inline constexpr const char* kReadErrorsSeeLogFormat =
    QT_TRANSLATE_NOOP("zodizede::Texts", "There were errors. See %s for details.");
inline constexpr const char* kReadErrorsWithoutLogFormat =
    QT_TRANSLATE_NOOP("zodizede::Texts", "There were errors. %s");

// Why a check has no log to point to (the tool's messages, the details of
// the window's read-errors notice), and where the log is.
inline constexpr const char* kNoLogWritten = QT_TRANSLATE_NOOP("zodizede::Texts", "No log was written.");
inline constexpr const char* kLogUnwritableFormat =
    QT_TRANSLATE_NOOP("zodizede::Texts", "The log %s could not be written.");
inline constexpr const char* kLogInUseFormat =
    QT_TRANSLATE_NOOP("zodizede::Texts", "The log %s is in use by another check; this check wrote none.");
inline constexpr const char* kLogDetailsFormat = QT_TRANSLATE_NOOP("zodizede::Texts", "Log: %s");
inline constexpr const char* kOpenLog = QT_TRANSLATE_NOOP("zodizede::Texts", "Open Log");

// Check with nothing to check: the empty drive list's placeholder, and the
// notice.
inline constexpr const char* kNoDrivePlaceholder =
    QT_TRANSLATE_NOOP("zodizede::Texts", "No CD, DVD, USB or card drive found");
inline constexpr const char* kNoDriveNotice = QT_TRANSLATE_NOOP(
    "zodizede::Texts",
    "There is no CD, DVD, USB or card drive to check. Insert a disc, or plug in a USB stick or a card "
    "reader, and choose it in the Drive list.");
// A drive that cannot be checked as it is (%s: its device).
inline constexpr const char* kNoMediumFormat =
    QT_TRANSLATE_NOOP("zodizede::Texts", "There is no medium in %s.");
inline constexpr const char* kNotMountedFormat = QT_TRANSLATE_NOOP(
    "zodizede::Texts",
    "The medium in %s is not mounted, and there is no UDisks2 service to mount it. Mount it with the file "
    "manager, or as root: mount -o ro %s /mnt, then check it again.");
// Why UDisks2 could not mount or unmount it, where it says nothing itself.
inline constexpr const char* kUdisksUnknownDevice =
    QT_TRANSLATE_NOOP("zodizede::Texts", "UDisks2 does not know the device");
inline constexpr const char* kUdisksGone = QT_TRANSLATE_NOOP("zodizede::Texts", "UDisks2 is gone");
inline constexpr const char* kMountFailedFormat =
    QT_TRANSLATE_NOOP("zodizede::Texts", "The medium in %s is not mounted and could not be mounted: %s");

// The history of checks. What changed since the medium's check before, per
// kind of change in the order of history::ChangeKind: counted, and heading
// the list of those files.
struct ChangeTexts {
  CountedText count;
  const char* heading;
};
inline constexpr ChangeTexts kChangeTexts[] = {
    {{"1 file can no longer be read", QT_TRANSLATE_N_NOOP("zodizede::Texts", "%n files can no longer be read")},
     QT_TRANSLATE_NOOP("zodizede::Texts", "Can no longer be read:")},
    {{"1 file can be read again", QT_TRANSLATE_N_NOOP("zodizede::Texts", "%n files can be read again")},
     QT_TRANSLATE_NOOP("zodizede::Texts", "Can be read again:")},
    {{"1 file became weak (hard to read)", QT_TRANSLATE_N_NOOP("zodizede::Texts", "%n files became weak (hard to read)")},
     QT_TRANSLATE_NOOP("zodizede::Texts", "Became weak (hard to read):")},
    {{"1 file changed although its size and date did not",
      QT_TRANSLATE_N_NOOP("zodizede::Texts", "%n files changed although their size and date did not")},
     QT_TRANSLATE_NOOP("zodizede::Texts", "Changed although size and date did not:")},
    {{"1 file modified", QT_TRANSLATE_N_NOOP("zodizede::Texts", "%n files modified")},
     QT_TRANSLATE_NOOP("zodizede::Texts", "Modified:")},
    {{"1 file missing", QT_TRANSLATE_N_NOOP("zodizede::Texts", "%n files missing")},
     QT_TRANSLATE_NOOP("zodizede::Texts", "Missing:")},
    {{"1 file added", QT_TRANSLATE_N_NOOP("zodizede::Texts", "%n files added")},
     QT_TRANSLATE_NOOP("zodizede::Texts", "Added:")},
    {{"1 file no longer matches the checksum lists",
      QT_TRANSLATE_N_NOOP("zodizede::Texts", "%n files no longer match the checksum lists")},
     QT_TRANSLATE_NOOP("zodizede::Texts", "No longer match the checksum lists:")},
};
// How a recorded check ended, in the order of history::Outcome, and a
// check's changes where it was the medium's first or nothing changed: the
// lists of checks (the window's dialog, zodizede-check --history): words
// for people; the record and the JSON keep their own (OutcomeName).
inline constexpr const char* kOutcomeTexts[] = {
    QT_TRANSLATE_NOOP("zodizede::Texts", "checked"), QT_TRANSLATE_NOOP("zodizede::Texts", "read errors"),
    QT_TRANSLATE_NOOP("zodizede::Texts", "failed"), QT_TRANSLATE_NOOP("zodizede::Texts", "stopped")};
inline constexpr const char* kHistoryFirstCheck = QT_TRANSLATE_NOOP("zodizede::Texts", "first check");
inline constexpr const char* kHistoryNoChanges = QT_TRANSLATE_NOOP("zodizede::Texts", "none");
// After the files a list of changes has room for.
inline constexpr CountedText kMoreFiles = {"... and 1 more", QT_TRANSLATE_N_NOOP("zodizede::Texts", "... and %Ln more")};
// The summary's line when anything changed since the check before (%s:
// its date, then the changes).
inline constexpr const char* kHistorySinceFormat = QT_TRANSLATE_NOOP("zodizede::Texts", "Since the check of %s: %s");
// A check the record could not take: why (%s), and the window's warning.
inline constexpr const char* kHistoryNotRecordedFormat =
    QT_TRANSLATE_NOOP("zodizede::Texts", "this check is not recorded: %s");
inline constexpr const char* kHistoryUnknownVolume = QT_TRANSLATE_NOOP(
    "zodizede::Texts", "the volume could not be told apart from others; this check is not recorded");
inline constexpr const char* kHistoryWarningFormat = QT_TRANSLATE_NOOP("zodizede::Texts", "The history of checks: %s");

}  // namespace zodizede
