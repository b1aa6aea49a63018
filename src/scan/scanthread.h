#pragma once
// One check of one volume, run on a thread of its own.

#include <pthread.h>

#include <atomic>
#include <functional>
#include <string>

#include "log/scanlog.h"
#include "scan/damagereport.h"
#include "scan/display.h"
#include "scan/fileobserver.h"
#include "scan/outcome.h"
#include "scan/scanstate.h"
#include "scan/texts.h"

namespace zodizede {

// The volume a check reads: its mount point ("" fails like a drive without a
// medium) and the "%s (%s)" description for the log header.
struct ScanTarget {
  std::string rootPath;
  std::string volumeDescription;
  // Why rootPath is "" (no drive, no medium, not mounted), told in the
  // notice in place of "Operation was not successfull."; "" keeps that one.
  std::string problem;
  // How a check of this target ends when rootPath cannot be measured.
  Outcome unavailable = Outcome::NoMedium;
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
  // What the displays are told once the walk is over (or the check could not
  // begin) and the target is released, before the log's closing line: the
  // end notices. Called on the job's thread with the run's outcome and the
  // target's problem; before Start. Without it the run ends without notices.
  void OnEnd(std::function<void(Outcome, const std::string& problem)> tell) { tell_ = std::move(tell); }
  // Reads a damaged file on past its failures to its end (zodizede-check
  // --map); before Start. Off, a file's read ends at its first failure.
  void MapDamage(bool on) noexcept { mapDamage_ = on; }
  // With MapDamage: the passes after the map, each failed page tried
  // retries times more (WalkOptions::scrape); before Start.
  void Scrape(int retries) noexcept {
    scrape_ = true;
    retries_ = retries;
  }
  // What an earlier rescue holds, not to be read again (WalkOptions::held);
  // before Start, outliving the run.
  void Hold(HeldBytes* held) noexcept { held_ = held; }
  // The damaged and weak files of the last run; read only between runs or
  // inside a display step.
  const DamageReport& Damage() const noexcept { return damage_; }

  void Start();    // runs Execute on a new thread, with a deep stack
  void Execute();  // the whole run, on the calling thread
  void Terminate() noexcept { terminated_.store(true, std::memory_order_relaxed); }
  // Whether Terminate was called: tells a stopped check from a failed one.
  bool Terminated() const noexcept { return terminated_.load(std::memory_order_relaxed); }
  void WaitFor();  // joins the thread started by Start

  // Read only between runs or inside a display step.
  const ScanState& State() const noexcept { return state_; }
  zodizede::Outcome Outcome() const noexcept { return outcome_.load(); }
  // Whether the run entered the volume's root and began its walk.
  bool Entered() const noexcept { return entered_.load(); }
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
  bool scrape_ = false;
  int retries_ = 0;
  HeldBytes* held_ = nullptr;
  std::atomic<bool> terminated_{false};
  std::function<void(zodizede::Outcome, const std::string&)> tell_;
  std::atomic<zodizede::Outcome> outcome_{zodizede::Outcome::NotRun};
  std::atomic<LogOpenResult> logOpen_{LogOpenResult::Failed};
  std::atomic<bool> entered_{false};
  pthread_t thread_{};
  bool started_ = false;
};

}  // namespace zodizede
