#pragma once
// Why the ranges of a device could not be named, in the words a display
// shows (text/phrasebook.h).

#include "text/phrasebook.h"

namespace zodizede::layout {

inline constexpr const char* kDeviceUnreadable =
    QT_TRANSLATE_NOOP("zodizede::Texts", "The device could not be opened for reading its file system.");
inline constexpr const char* kHelperMissing = QT_TRANSLATE_NOOP(
    "zodizede::Texts", "The program that reads file systems (zodizede-layout) could not be started.");
inline constexpr const char* kStructuresUnreadable =
    QT_TRANSLATE_NOOP("zodizede::Texts", "The file system's structures could not be read.");
inline constexpr const char* kNoKnownFileSystem =
    QT_TRANSLATE_NOOP("zodizede::Texts", "The medium holds no file system whose structures could be read.");

}  // namespace zodizede::layout
