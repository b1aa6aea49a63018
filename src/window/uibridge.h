#pragma once
// Hands work from the scan job's thread to the UI thread and waits for it.
// Unlike a blocking queued connection it can be closed: a window that is
// closing releases the job at once, and every call made after that returns
// without touching a widget. That keeps the UI thread free to wait for the
// job without a deadlock.

#include <QObject>

class QSocketNotifier;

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

  // UI thread: the calls are run on the thread that makes the bridge.
  explicit UiBridge(QObject* parent = nullptr);
  ~UiBridge() override;

  // Job thread: runs `step` on the UI thread and returns when it has run, or
  // at once (without running it) when the bridge is or becomes closed.
  void Run(const std::function<void()>& step);

  // Job thread: runs `start` on the UI thread, then waits until the UI calls
  // the Done it was given (for a notice: when it is dismissed), or until the
  // bridge is closed.
  void RunUntilDone(const std::function<void(const Done&)>& start);

  // UI thread; for good. Releases every waiting and later call.
  void Close();
  bool Closed() const;

 private:
  struct Call {
    const std::function<void(const Done&)>* start = nullptr;  // valid while its caller waits
    bool finished = false;
  };

  // UI thread: runs the calls handed over.
  void Deliver();

  // The job wakes the UI thread through an eventfd: nothing of Qt's crosses
  // the threads, and everything the two share passes under this lock (the
  // calls, and so the scan state they read).
  int wakeFd_ = -1;
  QSocketNotifier* wakeNotifier_ = nullptr;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::shared_ptr<Call>> calls_;
  bool closed_ = false;
};

}  // namespace zodizede::window
