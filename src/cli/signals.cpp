#include "cli/signals.h"

#include <unistd.h>

#include <utility>

namespace zodizede::cli {

// SIGUSR1 only wakes the waiting thread when we end it.
constexpr int kWakeSignal = SIGUSR1;

StopSignals::StopSignals() {
  sigemptyset(&set_);
  sigaddset(&set_, SIGINT);
  sigaddset(&set_, SIGTERM);
  sigaddset(&set_, kWakeSignal);
  pthread_sigmask(SIG_BLOCK, &set_, nullptr);
}

StopSignals::~StopSignals() {
  if (thread_.joinable()) {
    ending_ = true;
    pthread_kill(thread_.native_handle(), kWakeSignal);
    thread_.join();
  }
}

void StopSignals::Watch(std::function<void(int)> onStop, int forcedExitStatus) {
  thread_ = std::thread([this, onStop = std::move(onStop), forcedExitStatus] {
    for (;;) {
      int signal = 0;
      if (sigwait(&set_, &signal) != 0) continue;
      if (signal == kWakeSignal) {
        if (ending_) return;
        continue;
      }
      int none = 0;
      // The stop is already pending: whoever sends another wants out now.
      // The log is line-buffered, so what it holds stays; exit_group also
      // ends a thread waiting killably in a read that does not return.
      if (!received_.compare_exchange_strong(none, signal)) ::_exit(forcedExitStatus);
      onStop(signal);
    }
  });
}

}  // namespace zodizede::cli
