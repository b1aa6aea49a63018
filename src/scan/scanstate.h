#pragma once
// The counters a check keeps and the display shows.

#include <cstdint>
#include <string>

namespace zodizede {

struct ScanState {
  std::string CurrentFile;     // name of the file being checked, without its path
  std::int64_t BytesRead = 0;  // sizes of all files whose check has ended, less what a resumed rescue held
  std::int64_t FileBytesRead = 0;  // bytes of the current file read so far; 0 once it has ended
  std::int32_t FilesChecked = 0;   // files whose check has begun
  std::int32_t FilePercent = 0;    // 0-100 within the current file; kept across files
  std::int32_t ErrorCount = 0;     // failed reads
  std::int64_t UsedBytes = 0;      // space in use on the volume, measured at the start
  std::string RootPath;            // mount point (or directory) being checked
  bool Walked = false;             // the walk reached its end: every file was read
};

}  // namespace zodizede
