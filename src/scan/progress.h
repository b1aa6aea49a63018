#pragma once
// The texts of a display step, shared by every display so that the window
// and the command-line tool show the same numbers.

#include <cstdint>
#include <string>

#include "scan/display.h"
#include "scan/scanstate.h"
#include "scan/texts.h"

namespace zodizede {

inline constexpr std::int64_t kMegabyte = 1024 * 1024;

// BytesRead * 100 / UsedBytes, kept within 0-100; 0 while UsedBytes is 0.
int VolumePercent(std::int64_t bytesRead, std::int64_t usedBytes);
// What the display shows as read: the files done plus the part of the
// current file read so far, so that one large file moves the count.
std::int64_t BytesDone(const ScanState& state);
// The volume bar's position: VolumePercent of BytesDone, and 100 once the
// walk has reached its end (the used space counts the file system's own
// data, which no file holds).
int VolumePercent(const ScanState& state);
// Megabytes a second; 0 for no time.
double MegabytesPerSecond(std::int64_t bytes, double seconds);
// "42% Zodizede"
std::string ProgressTitle(int volumePercent);
// "%4.1f MB": " 0.0 MB", " 1.5 MB", "650.0 MB"
std::string MegabytesText(std::int64_t bytes);
// "%d files" (no singular: "1 files")
std::string FilesText(std::int32_t files);
// Used size in whole megabytes, truncated: "650"
std::string UsedMegabytesText(std::int64_t usedBytes);
// The status line in English: the used megabytes ("650"), or "Done".
std::string StatusText(const Status& status);
// "%s (%s)" from label and type; with only one of them known, that one.
std::string VolumeDescription(const std::string& label, const std::string& fsType);

}  // namespace zodizede
