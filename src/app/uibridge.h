#pragma once
// Hands work from the scan job's thread to the UI thread and waits for it.
// Unlike a blocking queued connection it can be closed: a window that is
// closing releases the job at once, and every call made after that returns
// without touching a widget. That keeps the UI thread free to wait for the
// job without a deadlock.

#include <QObject>

#include <condition_variable>
#include <functional>
#include <mutex>

namespace zodizede::app {

class UiBridge : public QObject {
 public:
  // Called on the UI thread to say that a started piece of work has finished.
  using Done = std::function<void()>;

  explicit UiBridge(QObject* parent = nullptr) : QObject(parent) {}

  // Job thread: runs `step` on the UI thread and returns when it has run, or
  // at once (without running it) when the bridge is or becomes closed.
  void Run(const std::function<void()>& step);

  // Job thread: runs `start` on the UI thread, then waits until the UI calls
  // the Done it was given (for a notice: when it is dismissed), or until the
  // bridge is closed.
  void RunUntilDone(const std::function<void(const Done&)>& start);

  // Any thread; for good. Releases every waiting and later call.
  void Close();
  bool Closed() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool closed_ = false;
};

}  // namespace zodizede::app
