#pragma once
// Hands work from the scan job's thread to the UI thread. Two kinds:
//
// - Frames: the job publishes its newest state (kept by the caller, under
//   the caller's lock) and says so with FrameDue(), which never waits. The UI thread
//   shows the newest state at most once per frame, so a job that publishes
//   thousands of times a second costs the window sixty redraws, and the
//   reading never waits for the window.
// - Calls: Run and RunUntilDone wait until the UI thread has carried them out
//   (a notice until it is dismissed). A due frame is shown first, so that a
//   call finds the window up to date.
//
// Unlike a blocking queued connection the bridge can be closed: a window that
// is closing releases the job at once, and nothing is shown after that. That
// keeps the UI thread free to wait for the job without a deadlock.

#include <QObject>

class QSocketNotifier;
class QTimer;

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace zodizede::window {

class UiBridge : public QObject {
 public:
  // Called on the UI thread to say that a started piece of work has finished.
  using Done = std::function<void()>;

  // The shortest time between two frames: about the screen's refresh.
  static constexpr std::chrono::milliseconds kFrame{16};

  // UI thread: the calls are run on the thread that makes the bridge.
  explicit UiBridge(QObject* parent = nullptr);
  ~UiBridge() override;

  // UI thread, before a job starts: what takes the newest published state
  // and shows it.
  void SetFrame(std::function<void()> showNewest);

  // Job thread: newer state has been published. Returns at once; the UI
  // thread is woken unless a frame is due already.
  void FrameDue();

  // Job thread: runs `step` on the UI thread and returns when it has run, or
  // at once (without running it) when the bridge is or becomes closed.
  void Run(const std::function<void()>& step);

  // Job thread: runs `start` on the UI thread, then waits until the UI calls
  // the Done it was given (for a notice: when it is dismissed), or until the
  // bridge is closed.
  void RunUntilDone(const std::function<void(const Done&)>& start);

  // UI thread; for good. Releases every waiting and later call; no frame is
  // shown after it.
  void Close();
  bool Closed() const;

 private:
  struct Call {
    const std::function<void(const Done&)>* start = nullptr;  // valid while its caller waits
    bool finished = false;
  };

  // UI thread: wakes up for frames and calls.
  void Deliver();
  // UI thread: shows the newest state if a frame is due.
  void ShowFrame();
  void Wake();

  // The job wakes the UI thread through an eventfd: nothing of Qt's crosses
  // the threads. The calls pass under this lock; the published state under
  // its publisher's.
  int wakeFd_ = -1;
  QSocketNotifier* wakeNotifier_ = nullptr;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::shared_ptr<Call>> calls_;
  bool closed_ = false;

  // Set by the job when it publishes, cleared by the UI thread just before
  // it takes the state: a publication after the clearing wakes it again.
  std::atomic<bool> frameDue_{false};
  std::function<void()> showNewest_;
  // Holds back a frame that would come sooner than kFrame after the last.
  QTimer* frameTimer_ = nullptr;
  std::chrono::steady_clock::time_point lastFrame_{};
};

}  // namespace zodizede::window
