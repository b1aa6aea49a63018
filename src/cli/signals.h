#pragma once
// SIGINT and SIGTERM as a stop request. The signals are blocked in every
// thread and taken by one thread of ours with sigwait, so that nothing runs
// in a signal handler. The first asks the job to stop; a job held by a read
// that never returns cannot, so a second one ends the process at once.

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <functional>
#include <thread>

namespace zodizede::cli {

class StopSignals {
 public:
  // Blocks the signals in the calling thread; every thread started after
  // this inherits the mask. Call before any other thread is started.
  StopSignals();
  ~StopSignals();  // ends the waiting thread
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Starts waiting; onStop runs on the waiting thread for the first signal.
  // Any further one ends the process with _exit(forcedExitStatus).
  void Watch(std::function<void(int)> onStop, int forcedExitStatus);
  // The first stop signal taken, or 0.
  int Received() const noexcept { return received_.load(); }

 private:
  sigset_t set_{};
  std::atomic<int> received_{0};
  std::atomic<bool> ending_{false};
  std::thread thread_;
};

}  // namespace zodizede::cli
