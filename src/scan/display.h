#pragma once
// What a check tells the person watching it. The window and the
// command-line tool each implement this; the job calls it from its own thread.
//
// Three calls wait: Ask returns the person's answer, ShowNotice returns when
// the person has dismissed the notice, RunEnded when the display has taken
// in the end of the run. Every
// other call may return before anything is shown, so that the reading never
// waits for a screen: an implementation copies what it needs from the state
// and strings it is given during the call (they change once it returns), and
// may show only the newest of steps that follow each other faster than a
// screen can show them. Everything a call before a waiting call gave is shown
// by the time the waiting call is carried out.

#include <cstdint>
#include <string>

#include "log/scanlog.h"
#include "scan/scanstate.h"
#include "scan/texts.h"
#include "text/phrasebook.h"

namespace zodizede {

// A step of the status line: the volume's used space once it is measured,
// then the end of the walk. Each display says it in its own words
// (StatusText: the used megabytes, "650", or "Done").
struct Status {
  enum class Kind { UsedSpace, Done };
  Kind kind = Kind::Done;
  std::int64_t usedBytes = 0;  // UsedSpace
};

// A notice at the end of a check, as book said it.
struct EndNotice {
  Notice kind = Notice::Failed;
  std::string text;
  std::string details;  // the files it is about, to read on request; "" for none
  std::string logPath;  // ReadErrors, Summary: the log the check was asked to write ("" for none)
  LogOpenResult log = LogOpenResult::Failed;  // ReadErrors, Summary: whether it wrote it
  // Something is wrong (a file unreadable, slow, differing, worse than
  // before; the walk failed; the record or the log not kept): a warning,
  // not a piece of information.
  bool warns = false;
};

// A question the job asks before anything is read, as book said it.
struct Question {
  enum class Kind {
    // The rescue folder holds the rescue of another medium: fill its holes
    // from this one (Combine), or leave it (Cancel)?
    CombineRescue,
  };
  Kind kind = Kind::CombineRescue;
  std::string text;
};

class ScanDisplay {
 public:
  virtual ~ScanDisplay() = default;

  // A medium nobody had mounted was mounted for the check, at mountPoint.
  virtual void ShowMounted(const std::string& device, const std::string& mountPoint) {
    (void)device;
    (void)mountPoint;
  }
  // The volume's "%s (%s)" description, once a job that had to find its
  // volume has found it.
  virtual void ShowVolume(const std::string& description) { (void)description; }
  // Before a file's first block, after each full block and at a file's end;
  // once more when the walk has reached its end (Walked set).
  virtual void UpdateProgress(const ScanState& state) = 0;
  // After entering the root and each subdirectory; path is its full path.
  // The job has already written the directory's line to the log.
  virtual void ShowCurrentDirectory(const ScanState& state, const std::string& path) = 0;
  // The status line: the used space, then the walk's end.
  virtual void SetStatus(const Status& status) = 0;
  // The application title; "Zodizede" at the end of the walk.
  virtual void SetTitle(const std::string& text) = 0;
  // How the texts the job composes for this display are said (the notices'
  // texts and details); called on the job's thread.
  virtual const Phrasebook& Book() const { return EnglishPhrasebook(); }
  // Waits for the person's answer to question: true to go ahead. A display
  // that asks nobody (zodizede-check, which takes its answers as options)
  // says no.
  virtual bool Ask(const Question& question) {
    (void)question;
    return false;
  }
  // One of the end notices, in their order; returns when the person has
  // dismissed it. A display without room for the details shows the text alone.
  virtual void ShowNotice(const EndNotice& notice) = 0;
  // The run is over: Check back on, Stop off. Last call of every run.
  virtual void RunEnded() = 0;

  // A file failed to read; fullPath is below RootPath. For reports that
  // want more than the log's name; optional.
  virtual void ReadFailed(const std::string& fullPath) { (void)fullPath; }
};

}  // namespace zodizede
