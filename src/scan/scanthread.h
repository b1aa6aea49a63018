#pragma once
// One check of one volume, run on a thread of its own.

#include <pthread.h>

#include <atomic>
#include <functional>
#include <string>

#include "scan/damagereport.h"
#include "log/scanlog.h"
#include "scan/display.h"
#include "scan/fileobserver.h"
#include "scan/scanstate.h"
#include "scan/texts.h"

namespace zodizede {

// How a run ended.
enum class ScanOutcome {
  NotRun,             // still running or never started
  NoMedium,           // used space could not be measured: no medium, not mounted
  RootFailed,         // the root could not be entered
  WalkFailed,         // a directory could not be listed or entered, or stopped
  Checked,            // walked, every file read
  CheckedWithErrors,  // walked, some reads failed
};

// The volume a check reads: its mount point ("" fails like a drive without a
// medium) and the "%s (%s)" description for the log header.
struct ScanTarget {
  std::string rootPath;
  std::string volumeDescription;
  // Why rootPath is "" (no drive, no medium, not mounted), told in the
  // notice in place of "Operation was not successfull."; "" keeps that one.
  std::string problem;
  // Undoes what finding the target did (unmounts a medium mounted for the
  // check). Run once on the job's thread when the walk is over or the check
  // has failed, with nothing on the volume held open, before the notices.
  std::function<void()> release;
};

class ScanThread {
 public:
  // logPath: where the scan log goes; "" for none.
  ScanThread(std::string rootPath, std::string volumeDescription, std::string logPath, ScanDisplay& display);
  // The target is found first thing on the job's thread, and shown with
  // ScanDisplay::ShowVolume: finding a mount point, a label or a file-system
  // type may read a device, and a device that does not answer must hold up
  // the job, never the caller.
  ScanThread(std::function<ScanTarget()> findTarget, std::string logPath, ScanDisplay& display);
  ~ScanThread();  // asks a running job to stop and joins it

  ScanThread(const ScanThread&) = delete;
  ScanThread& operator=(const ScanThread&) = delete;

  // Adds a listener to every file the walk reads (damage details, checksum
  // lists, history). Before Start; the observer must outlive the run.
  void Observe(FileObserver& observer) { observers_.Add(observer); }
  // Reads a damaged file on past its failures to its end (zodizede-check
  // --map); before Start. Off, a file's read ends at its first failure.
  void MapDamage(bool on) noexcept { mapDamage_ = on; }
  // The damaged and weak files of the last run; read only between runs or
  // inside a display step.
  const DamageReport& Damage() const noexcept { return damage_; }

  void Start();    // runs Execute on a new thread, with a deep stack
  void Execute();  // the whole run, on the calling thread
  void Terminate() noexcept { terminated_.store(true, std::memory_order_relaxed); }
  void WaitFor();  // joins the thread started by Start

  // Read only between runs or inside a display step.
  const ScanState& State() const noexcept { return state_; }
  ScanOutcome Outcome() const noexcept { return outcome_.load(); }
  // Whether this run created its log: a log left at the place by an earlier
  // run, or one that could not be written, must not be pointed to.
  const std::string& LogPath() const noexcept { return logPath_; }
  bool LogOpened() const noexcept { return logOpen_.load() == LogOpenResult::Opened; }
  // How this run's log came out: InUse when another check was writing the
  // same log, which is then left to that check. Failed before the run opens
  // its log.
  LogOpenResult LogOpen() const noexcept { return logOpen_.load(); }

 private:
  ScanState state_;
  std::function<ScanTarget()> findTarget_;
  std::string volumeDescription_;
  std::string logPath_;
  ScanDisplay& display_;
  FileObservers observers_;
  DamageReport damage_;
  bool mapDamage_ = false;
  std::atomic<bool> terminated_{false};
  std::atomic<ScanOutcome> outcome_{ScanOutcome::NotRun};
  std::atomic<LogOpenResult> logOpen_{LogOpenResult::Failed};
  pthread_t thread_{};
  bool started_ = false;
};

}  // namespace zodizede
