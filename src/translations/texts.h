#pragma once
// What the window and zodizede-check show of a check, in the user's language
// and with the locale's numbers. The engine's own texts (each layer's
// texts.h) stay as they are for the scan log, which machines read.

#include <QString>

#include <cstdint>
#include <string>

#include "layout/layout.h"
#include "surface/map.h"
#include "text/phrasebook.h"

namespace zodizede {

class Texts {
 public:
  // One of the engine's marked texts (QT_TRANSLATE_NOOP with the context
  // "zodizede::Texts", text/phrasebook.h) in the user's language. Only
  // those: what the engine found (a name, a number) is never looked up.
  static QString Engine(const char* text);
  // "1 file", "3 files"
  static QString Files(std::int64_t files);
  // "1 read error", "0 read errors"
  static QString ReadErrors(std::int64_t errors);
  // Megabytes with one decimal, at least four characters wide: " 1.5 MB"
  static QString Megabytes(std::int64_t bytes);
  // The engine's phrasebook in the user's language, in the locale's
  // encoding (as names and paths are): for the texts the engine composes.
  static const Phrasebook& Book();
  // What one holding of a surface scan's range is, on one line: "file /A/B,
  // its bytes 0 to 4095", "directory /A, which lists: B, C", "the ext4 file
  // system's inode table", ...
  static QString Holding(const layout::Holding& holding, const std::string& fileSystem);
  // Device bytes [begin, end) in bytes and sectors: "bytes 0 to 1,023
  // (sectors 0 to 1)".
  static QString DeviceBytes(std::int64_t begin, std::int64_t end, std::int64_t sector);
  // A surface scan's counts at its end: "47.9 MB of 48.0 MB read, slow
  // ranges: 1, unreadable ranges: 1, 5.0 s, 9.5 MB/s".
  static QString SurfaceCounts(const surface::SurfaceMap& map, double seconds);
};

}  // namespace zodizede
