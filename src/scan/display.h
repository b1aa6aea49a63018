#pragma once
// What a check tells the person watching it. The window and the
// command-line tool each implement this; the job calls it from its own thread.
//
// Two calls wait: ShowNotice returns when the person has dismissed the
// notice, RunEnded when the display has taken in the end of the run. Every
// other call may return before anything is shown, so that the reading never
// waits for a screen: an implementation copies what it needs from the state
// and strings it is given during the call (they change once it returns), and
// may show only the newest of steps that follow each other faster than a
// screen can show them. Everything a call before a waiting call gave is shown
// by the time the waiting call is carried out.

#include <string>

#include "scan/phrasebook.h"
#include "scan/scanstate.h"
#include "scan/texts.h"

namespace zodizede {

class ScanDisplay {
 public:
  virtual ~ScanDisplay() = default;

  // The volume's "%s (%s)" description, once a job that had to find its
  // volume has found it.
  virtual void ShowVolume(const std::string& description) { (void)description; }
  // Before a file's first block, after each full block and at a file's end;
  // once more when the walk has reached its end (Walked set).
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
  // How the texts the job composes for this display are said (the files
  // notices' texts and details); called on the job's thread.
  virtual const Phrasebook& Book() const { return EnglishPhrasebook(); }
  // A notice about files (the damaged ones of ReadErrors, the slow ones of
  // SlowFiles): its text as shown (in Book()'s words), with their count, and their list to read
  // on request. A display without room for the list shows the notice alone.
  virtual void ShowFilesNotice(Notice notice, const std::string& text, const std::string& details) {
    (void)text;
    (void)details;
    ShowNotice(notice);
  }
  // In place of the Failed notice when the check could not begin for a
  // reason its target gave: no drive, no medium, a medium not mounted. The
  // text says why and what to do; a display that has no room for it shows
  // the Failed notice.
  virtual void ShowUnavailable(const std::string& reason) {
    (void)reason;
    ShowNotice(Notice::Failed);
  }
  // The run is over: Check back on, Stop off. Last call of every run.
  virtual void RunEnded() = 0;

  // A file failed to read; fullPath is below RootPath. For reports that
  // want more than the log's name; optional.
  virtual void ReadFailed(const std::string& fullPath) { (void)fullPath; }
};

}  // namespace zodizede
