#pragma once
// The checksum notice's words (text/phrasebook.h for the marks): the files
// that differ from the medium's checksum lists, those named by them and
// missing (after the first sentence, "them" are the lists), and the
// headings of its details.

#include "text/phrasebook.h"

namespace zodizede {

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

}  // namespace zodizede
