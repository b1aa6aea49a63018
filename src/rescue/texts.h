#pragma once
// The words of a rescue: why a folder is refused, and what the summary
// says of the files saved.

#include "text/phrasebook.h"

namespace zodizede {

// Why a rescue folder is refused before anything is read (%s: the folder,
// then the system's reason where there is one).
inline constexpr const char* kRescueOnVolumeFormat = QT_TRANSLATE_NOOP(
    "zodizede::Texts",
    "The rescue folder %s lies on the medium being checked: choose a folder on another drive.");
inline constexpr const char* kRescueNotWritableFormat =
    QT_TRANSLATE_NOOP("zodizede::Texts", "The rescue folder %s cannot be written: %s");
// The folder holds a rescue, but what it says of it cannot be read (a
// damaged or edited state file, one of a newer version).
inline constexpr const char* kRescueStateUnreadableFormat =
    QT_TRANSLATE_NOOP("zodizede::Texts",
                      "The rescue folder %s holds a rescue whose record (.zodizede-rescue/state) cannot be "
                      "read: choose another folder.");
// The folder holds the rescue of another medium.
inline constexpr const char* kRescueOtherMediumFormat = QT_TRANSLATE_NOOP(
    "zodizede::Texts",
    "The rescue folder %s holds the rescue of another medium: choose another folder, or combine the two "
    "on purpose (zodizede-check --combine) where this medium is a copy of that one.");
// The folder holds the rescue of another medium, and the person was asked
// whether to combine this one with it and said no.
inline constexpr const char* kRescueCombineDeclinedFormat = QT_TRANSLATE_NOOP(
    "zodizede::Texts",
    "The rescue folder %s holds the rescue of another medium and was left as it was: nothing was read.");
// The question before combining, in lines: what the folder holds (%s: the
// folder), which medium that is where the record of checks knows it (%s:
// its label, else how the record knows it; then the date of its last
// check), and what combining does.
inline constexpr const char* kRescueCombineHeldFormat =
    QT_TRANSLATE_NOOP("zodizede::Texts", "The rescue folder %s holds the rescue of another medium.");
inline constexpr const char* kRescueCombineKnownFormat =
    QT_TRANSLATE_NOOP("zodizede::Texts", "That medium is %s, last checked on %s.");
inline constexpr const char* kRescueCombineWhat = QT_TRANSLATE_NOOP(
    "zodizede::Texts",
    "Combining fills the holes of its copies from this medium, only where a file's size and date agree "
    "and every byte both media read is the same; files that differ are left as they are and named at the "
    "end. Combine only where this medium is a copy of that one.");

// The summary's lines of a rescue.
inline constexpr CountedText kRescuedWhole = {"1 file saved whole",
                                              QT_TRANSLATE_N_NOOP("zodizede::Texts", "%n files saved whole")};
inline constexpr CountedText kRescuedInPart = {
    "1 file saved in part", QT_TRANSLATE_N_NOOP("zodizede::Texts", "%n files saved in part")};
inline constexpr CountedText kRescuedNone = {"1 file not saved",
                                             QT_TRANSLATE_N_NOOP("zodizede::Texts", "%n files not saved")};
// "%s (%s of their bytes)": the files saved in part, then the share ("42%").
inline constexpr const char* kRescuedShareFormat =
    QT_TRANSLATE_NOOP("zodizede::Texts", "%s (%s of their bytes)");
// "Rescued into %s: %s": the folder, then the counts.
inline constexpr const char* kRescueLineFormat = QT_TRANSLATE_NOOP("zodizede::Texts", "Rescued into %s: %s");
// The destination filled up: %s the megabytes it still needs.
inline constexpr const char* kRescueFullFormat = QT_TRANSLATE_NOOP(
    "zodizede::Texts", "The rescue folder is full: the files not saved need %s MB more room there.");
// A resumed rescue: files the folder held whole already, not read again,
// so not checked this time.
inline constexpr CountedText kRescueAlreadyWhole = {
    "1 file was not read again: the rescue folder holds it whole already",
    QT_TRANSLATE_N_NOOP("zodizede::Texts",
                        "%n files were not read again: the rescue folder holds them whole already")};
// A combine: files left as the folder had them.
inline constexpr CountedText kRescueNotCombined = {
    "1 file was left as the rescue folder had it: this medium's differs in size, date or bytes",
    QT_TRANSLATE_N_NOOP(
        "zodizede::Texts",
        "%n files were left as the rescue folder had them: this medium's differ in size, date "
        "or bytes")};
// A combine: the folder's copies that agreed with this medium, filled
// where it read what they lacked.
inline constexpr CountedText kRescueCombined = {
    "1 file combined with the rescue folder's copy",
    QT_TRANSLATE_N_NOOP("zodizede::Texts", "%n files combined with the rescue folder's copies")};
// The details' list of the files left as the folder had them, each with
// why (%s: the path).
inline constexpr const char* kRescueNotCombinedHeading =
    QT_TRANSLATE_NOOP("zodizede::Texts", "Left as the rescue folder had them:");
inline constexpr const char* kNotCombinedSizeOrTimeFormat =
    QT_TRANSLATE_NOOP("zodizede::Texts", "%s: another size or date on this medium");
inline constexpr const char* kNotCombinedBytesFormat =
    QT_TRANSLATE_NOOP("zodizede::Texts", "%s: other bytes on this medium where both read");
// The folder's record of the rescue could not be written (%s: why).
inline constexpr const char* kRescueStateNotWrittenFormat = QT_TRANSLATE_NOOP(
    "zodizede::Texts",
    "The rescue folder's record could not be written (%s): a later rescue reads again what it "
    "would have known.");
// Files or entries the rescue could not write (names the folder's file
// system cannot hold, ...) and entries it does not copy (FIFOs, sockets,
// devices, file systems mounted inside the volume).
inline constexpr CountedText kRescueNotWritten = {
    "1 name could not be written in the rescue folder",
    QT_TRANSLATE_N_NOOP("zodizede::Texts", "%n names could not be written in the rescue folder")};
inline constexpr CountedText kRescueSkipped = {
    "1 entry not copied (a FIFO, socket, device or another file system)",
    QT_TRANSLATE_N_NOOP("zodizede::Texts",
                        "%n entries not copied (FIFOs, sockets, devices or other file systems)")};

}  // namespace zodizede
