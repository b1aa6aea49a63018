#pragma once
// The scan log: a plain-text record of the directories a check walked and
// the files that failed to read. Each check that enters its root replaces
// the previous log.

#include <cstdio>
#include <string>
#include <string_view>

#include "text/phrasebook.h"

namespace zodizede {

// "<current directory>/ravide.log", fixed once at start-up so that the log
// lies where the program was started whatever is checked; "" when the
// current directory cannot be told (then no log is written).
std::string DefaultLogPath();

// Names as the file system gives their bytes, but with control characters
// written as \n, \t, \r or \xHH, so that one entry stays one line, and a
// backslash written as \\, so that every escaped name maps back to exactly
// one name.
std::string EscapeControlCharacters(std::string_view text);

// How opening a log went.
enum class LogOpenResult {
  Opened,
  InUse,   // another check holds the log's lock: nothing was written to it
  Failed,  // no path, or it cannot be created or written
  Cut,     // opened, but a write failed (a full disk): the log is not whole
};

// Why a check has no log to point to, in one sentence naming shownPath (the
// log's path as the reader is shown it; "" when no log was asked for), from
// texts.h as book says it; "" when Opened.
std::string LogNotWrittenText(LogOpenResult result, const std::string& shownPath, const Phrasebook& book);

class ScanLog {
 public:
  ScanLog() = default;
  ~ScanLog();  // closes without a closing line
  ScanLog(const ScanLog&) = delete;
  ScanLog& operator=(const ScanLog&) = delete;

  // Creates or truncates the log at path and holds an exclusive lock on it
  // until Finish or destruction, so that two checks never mix their lines
  // in one file: a log another check holds is left untouched (InUse). A
  // symbolic link there is not followed (the open fails instead), nor does
  // a FIFO block it. Unless Opened, every later write is skipped.
  LogOpenResult Open(const std::string& path);
  bool IsOpen() const noexcept { return file_ != nullptr; }

  // "Zodizede log of %s, size %s MB" and an empty line.
  void Header(const std::string& volumeDescription, const std::string& usedMegabytes);
  // "DIR:   %s": a directory the walk entered, by full path.
  void Directory(const std::string& path);
  // "ERROR: %s": a file that failed to read, by name.
  void Error(const std::string& name);
  // "MISMATCH: %s": a file that read well but differs from a checksum list
  // of the volume, by name, among the ERROR: lines of its directory.
  void Mismatch(const std::string& name);
  // "All done" or "Operation was not successfull.", then the log is closed.
  void Finish(bool walked);
  // Writes out what is buffered; false once any write has failed.
  bool Flush();
  // Whether a write failed since Open: the log lacks lines.
  bool Failed() const noexcept { return failed_; }

 private:
  void Line(const char* prefix, std::string_view text);
  std::FILE* file_ = nullptr;
  bool failed_ = false;  // sticky: a log that lost a line stays incomplete
};

}  // namespace zodizede
