/*
 * Holds the report page's wording as English strings marked for translation. QT_TRANSLATE_NOOP
 * leaves the string as it is and lets Qt's tools collect it under the given context; the page
 * looks up the translation later through Phrasebook::Say. Context and English text together
 * identify a translation, so rewording a string here detaches its existing translations.
 */
#pragma once
// The report page's words; the notices it repeats keep their own homes.

#include "text/phrasebook.h"

namespace zodizede::report {

// The place takes the medium's description, or the check's target when there is none.
inline constexpr const char* kPageTitleFormat = QT_TRANSLATE_NOOP("zodizede::Texts", "Check of %s");
inline constexpr const char* kMediumHeading = QT_TRANSLATE_NOOP("zodizede::Texts", "Medium");
inline constexpr const char* kIdentityHeading = QT_TRANSLATE_NOOP("zodizede::Texts", "Identity");
inline constexpr const char* kCatalogueHeading = QT_TRANSLATE_NOOP("zodizede::Texts", "Catalogue number");
inline constexpr const char* kTargetHeading = QT_TRANSLATE_NOOP("zodizede::Texts", "Drive or folder");
inline constexpr const char* kDateHeading = QT_TRANSLATE_NOOP("zodizede::Texts", "Date");
inline constexpr const char* kStationHeading = QT_TRANSLATE_NOOP("zodizede::Texts", "Station");
inline constexpr const char* kProgramHeading = QT_TRANSLATE_NOOP("zodizede::Texts", "Program");
inline constexpr const char* kOutcomeHeading = QT_TRANSLATE_NOOP("zodizede::Texts", "Outcome");
inline constexpr const char* kFilesHeading = QT_TRANSLATE_NOOP("zodizede::Texts", "Files read");
inline constexpr const char* kBytesHeading = QT_TRANSLATE_NOOP("zodizede::Texts", "Bytes read");
inline constexpr const char* kErrorsHeading = QT_TRANSLATE_NOOP("zodizede::Texts", "Read errors");
inline constexpr const char* kTimeHeading = QT_TRANSLATE_NOOP("zodizede::Texts", "Time");
inline constexpr const char* kSpeedHeading = QT_TRANSLATE_NOOP("zodizede::Texts", "Speed");
// The place takes the number; the s after it is the unit.
inline constexpr const char* kSecondsFormat = QT_TRANSLATE_NOOP("zodizede::Texts", "%s s");
inline constexpr const char* kSpeedFormat = QT_TRANSLATE_NOOP("zodizede::Texts", "%s MB/s");
inline constexpr const char* kRecordHeading = QT_TRANSLATE_NOOP("zodizede::Texts", "Record of checks");
inline constexpr const char* kFindingsHeading = QT_TRANSLATE_NOOP("zodizede::Texts", "Findings");
inline constexpr const char* kCurveHeading =
    QT_TRANSLATE_NOOP("zodizede::Texts", "Read speed over the check");
// The first place takes the fastest speed as a bare figure, the second the total with its MB
// already attached.
inline constexpr const char* kCurveCaptionFormat =
    QT_TRANSLATE_NOOP("zodizede::Texts", "MB/s (up to %s) over the megabytes read (%s in all)");
// Stands in for the curve when there are fewer than two points or no bytes.
inline constexpr const char* kNothingRead = QT_TRANSLATE_NOOP("zodizede::Texts", "Nothing was read.");

}  // namespace zodizede::report
