#include "uibridge.h"

#include <QMetaObject>

#include <memory>

namespace zodizede::app {

void UiBridge::Run(const std::function<void()>& step) {
  RunUntilDone([&step](const Done& done) {
    step();
    done();
  });
}

void UiBridge::RunUntilDone(const std::function<void(const Done&)>& start) {
  // Shared with the UI side: a notice may be dismissed after a closed bridge
  // has let this call return.
  auto finished = std::make_shared<bool>(false);
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
  }
  // `start` is only touched while this thread still waits for it: once
  // closed, the queued call returns before looking at it.
  QMetaObject::invokeMethod(
      this,
      [this, finished, &start] {
        {
          std::lock_guard lock(mutex_);
          if (closed_) return;
        }
        start([this, finished] {
          {
            std::lock_guard lock(mutex_);
            *finished = true;
          }
          changed_.notify_all();
        });
      },
      Qt::QueuedConnection);
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return *finished || closed_; });
}

void UiBridge::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  changed_.notify_all();
}

bool UiBridge::Closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

}  // namespace zodizede::app
