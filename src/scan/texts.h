#pragma once
// Every text a check shows or writes, in one place: the notices, the status
// line, the progress figures and the scan log's lines. The engine hands the
// displays enums; each display maps them to these texts (and to its own
// icons), so no text is ever compared to find out what happened.
//
// The engine speaks English: the log keeps these words. The window and
// zodizede-check show the translation of each text marked with
// QT_TRANSLATE_NOOP (translations/texts.h); the mark is Qt Linguist's, so
// that its tools find the texts here, where they live. The engine itself
// has no Qt.

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x  // as Qt defines it
#endif

namespace zodizede {

inline constexpr const char* kApplicationTitle = "Zodizede";

// What a check tells the person watching it once its walk has ended.
enum class Notice {
  Failed,      // no medium, the root could not be entered, or the walk failed or was stopped
  Checked,     // the walk reached its end
  ReadErrors,  // after Checked, when some files failed to read
};

// Also the log's closing line of a walk that failed; the spelling is kept.
inline constexpr const char* kNotSuccessful = QT_TRANSLATE_NOOP("zodizede::Texts", "Operation was not successfull.");

constexpr const char* NoticeText(Notice notice) {
  switch (notice) {
    case Notice::Failed: return kNotSuccessful;
    case Notice::Checked: return QT_TRANSLATE_NOOP("zodizede::Texts", "Disk checked.");
    case Notice::ReadErrors: return QT_TRANSLATE_NOOP("zodizede::Texts", "There were errors. See ravide.log for details.");
  }
  return kNotSuccessful;
}

// The caption of every notice box.
inline constexpr const char* kNoticeCaption = QT_TRANSLATE_NOOP("zodizede::Texts", "Info");

// The status line before the first check, at a walk's end, and after Stop.
inline constexpr const char* kStatusReady = QT_TRANSLATE_NOOP("zodizede::Texts", "Ready");
inline constexpr const char* kStatusDone = QT_TRANSLATE_NOOP("zodizede::Texts", "Done");
inline constexpr const char* kStatusStopping = QT_TRANSLATE_NOOP("zodizede::Texts", "PLEASE WAIT, terminating the scan");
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
inline constexpr const char* kLogWalked = "All done";
inline constexpr const char* kLogFailed = kNotSuccessful;

// The read-errors notice as the command-line tool gives it, naming the log
// this run really wrote instead of the default file name.
inline constexpr const char* kReadErrorsNoLog = QT_TRANSLATE_NOOP("zodizede::Texts", "There were errors. No log was written.");
inline constexpr const char* kReadErrorsLogUnwritableFormat =
    QT_TRANSLATE_NOOP("zodizede::Texts", "There were errors. The log %s could not be written.");
inline constexpr const char* kReadErrorsSeeLogFormat =
    QT_TRANSLATE_NOOP("zodizede::Texts", "There were errors. See %s for details.");

}  // namespace zodizede
