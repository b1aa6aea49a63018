#pragma once
// What a check tells the person watching it. The window and the
// command-line tool each implement this; the job calls it from its own thread
// and every call returns only when it has been carried out (a display step),
// so an implementation may read the state it is given without a lock for the
// length of the call.

#include <string>

#include "scan/scanstate.h"
#include "scan/texts.h"

namespace zodizede {

class ScanDisplay {
 public:
  virtual ~ScanDisplay() = default;

  // The volume's "%s (%s)" description, once a job that had to find its
  // volume has found it.
  virtual void ShowVolume(const std::string& description) { (void)description; }
  // Before a file's first block, after each full block and at a file's end.
  virtual void UpdateProgress(const ScanState& state) = 0;
  // After entering the root and each subdirectory; path is its full path.
  // The job has already written the directory's line to the log.
  virtual void ShowCurrentDirectory(const ScanState& state, const std::string& path) = 0;
  // The status line: used megabytes, then "Done".
  virtual void SetStatus(const std::string& text) = 0;
  // The application title; "Zodizede" at the end of the walk.
  virtual void SetTitle(const std::string& text) = 0;
  // Returns when the person has dismissed it.
  virtual void ShowNotice(Notice notice) = 0;
  // The run is over: Check back on, Stop off. Last call of every run.
  virtual void RunEnded() = 0;

  // A file failed to read; fullPath is below RootPath. For reports that
  // want more than the log's name; optional.
  virtual void ReadFailed(const std::string& fullPath) { (void)fullPath; }
};

}  // namespace zodizede
