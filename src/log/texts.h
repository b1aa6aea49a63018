#pragma once
// The scan log's words, and what a check says about its log: where it is,
// or why there is none. The log's lines stay English (machines read them);
// the sentences are marked for the translators (text/phrasebook.h).

#include "text/phrasebook.h"

namespace zodizede {

// The log's closing line of a walk that failed, and the notice of a check
// that failed; the spelling is kept.
inline constexpr const char* kNotSuccessful =
    QT_TRANSLATE_NOOP("zodizede::Texts", "Operation was not successfull.");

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

}  // namespace zodizede
