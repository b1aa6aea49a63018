#pragma once
// A look-up that may wait (the record on a server, a device that is slow to
// answer), run on a thread of its own so that the window never does, its
// result handed to the UI thread by a timer. No Qt object crosses the
// threads; the destructor waits for the thread.

#include <QObject>
#include <QTimer>

#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace zodizede::window {

template <typename Result>
class Lookup {
 public:
  // done runs on the UI thread, with owner alive, once the work has ended.
  Lookup(QObject* owner, std::function<void(Result&)> done)
      : done_(std::move(done)), poll_(new QTimer(owner)) {
    poll_->setInterval(20);
    QObject::connect(poll_, &QTimer::timeout, owner, [this] { Take(); });
  }
  ~Lookup() {
    if (thread_.joinable()) thread_.join();
  }
  Lookup(const Lookup&) = delete;
  Lookup& operator=(const Lookup&) = delete;

  // Starts work after the previous look-up has ended; what that one found
  // and was not taken yet is dropped.
  void Start(std::function<Result()> work) {
    if (thread_.joinable()) thread_.join();
    {
      std::lock_guard lock(mutex_);
      result_.reset();
    }
    poll_->start();
    thread_ = std::thread([this, work = std::move(work)] {
      Result result = work();
      std::lock_guard lock(mutex_);
      result_ = std::move(result);
    });
  }

 private:
  void Take() {
    std::optional<Result> taken;
    {
      std::lock_guard lock(mutex_);
      taken.swap(result_);
    }
    if (!taken) return;
    poll_->stop();
    thread_.join();
    done_(*taken);
  }

  std::function<void(Result&)> done_;
  QTimer* poll_;
  std::mutex mutex_;
  std::optional<Result> result_;
  std::thread thread_;
};

}  // namespace zodizede::window
