#pragma once
// One check as the programs run it, wired in the one right order: the
// medium found (and mounted for the check where nobody has), the walk with
// its log, the checksum lists verified from the walk's reads, the record of
// checks fed and compared, the end notices, the medium released, and one
// report of it all. The window, zodizede-check and the tests run this.

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "check/medium.h"
#include "check/report.h"
#include "history/record.h"
#include "history/recorder.h"
#include "rescue/rescuer.h"
#include "scan/display.h"
#include "scan/scanthread.h"
#include "verify/verifier.h"

namespace zodizede {

// What to check: a drive, looked up as it is when the check starts (its
// medium may have changed since it was chosen), or a directory as it is.
struct CheckTarget {
  std::string name;               // as reported: the drive's device, else the directory
  std::string driveName;          // "sr0", "sdb1"; "" for a directory
  std::string rootPath;           // a directory, walked as it is
  std::string volumeDescription;  // for a directory; "" to read it from the volume
  // Why there is nothing to check (no drive), told in place of the failure.
  std::string problem;
  // How the check ends when a directory target has no rootPath.
  Outcome unavailable = Outcome::NoMedium;
  SystemRoot root;

  static CheckTarget Directory(std::string path, std::string description = {});
  static CheckTarget Drive(std::string driveName, SystemRoot root = {});
};

struct CheckOptions {
  std::string logPath;  // "" writes no log
  bool verify = true;   // compare files with the checksum lists on the medium
  bool mapDamage = false;
  // Where the check is recorded and compared; null for nowhere. Must
  // outlive the run. historyPath: how the record is named to the person.
  history::HistoryStore* history = nullptr;
  std::string historyPath;
  // Mounts a medium nobody mounted; null: the notice says how to mount it.
  Mounter* mounter = nullptr;
  // Rescue every file read into this folder (on another drive); "" for no
  // rescue. A rescue maps damaged files as mapDamage does, then tries each
  // failed page rescueRetries times more.
  std::string rescueFolder;
  int rescueRetries = kDefaultRescueRetries;
  // The number the collection's catalogue knows the medium by, kept with
  // the check in the record and the reports; "" for none. Checked by the
  // caller (history::CheckCatalogueId).
  std::string catalogueId;
  // A rescue folder holding the rescue of another medium is filled from
  // this one where the two agree, instead of refused.
  bool rescueCombine = false;
};

class CheckRun {
 public:
  CheckRun(CheckTarget target, CheckOptions options, ScanDisplay& display);
  ~CheckRun();  // asks a running check to stop and joins it

  CheckRun(const CheckRun&) = delete;
  CheckRun& operator=(const CheckRun&) = delete;

  // Another listener to every file the walk reads, after the verifier and
  // the recorder; before Start. Must outlive the run.
  void Observe(FileObserver& observer) { job_.Observe(observer); }

  void Start();    // on a thread of its own
  void Execute();  // on the calling thread
  void Stop() noexcept { job_.Terminate(); }
  bool Stopping() const noexcept { return job_.Terminated(); }
  void WaitFor() { job_.WaitFor(); }

  // NotRun until the run tells its end; safe to read from any thread.
  zodizede::Outcome Outcome() const noexcept { return job_.Outcome(); }
  // The counters as the walk left them; read only between runs or inside a
  // display step.
  const ScanState& State() const noexcept { return job_.State(); }
  // Whole once the run has told its end (from the first end notice on) and
  // after it; the outcome alone is NotRun until then.
  const CheckReport& Report() const noexcept { return report_; }

 private:
  class Relay;
  ScanTarget Find();
  std::string CombineQuestion(const std::string& heldMedium) const;
  void Ended(zodizede::Outcome outcome, const std::string& problem);

  CheckTarget target_;
  CheckOptions options_;
  ScanDisplay& display_;
  std::unique_ptr<Relay> relay_;
  Verifier verifier_;
  std::unique_ptr<history::HistoryRecorder> recorder_;
  std::unique_ptr<Rescuer> rescuer_;
  std::string mountedAt_;
  std::string unmountError_;
  std::chrono::steady_clock::time_point started_;
  CheckReport report_;
  ScanThread job_;  // last: destroyed (stopped and joined) first
};

}  // namespace zodizede
