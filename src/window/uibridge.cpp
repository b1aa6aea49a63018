#include "window/uibridge.h"

#include <QSocketNotifier>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace zodizede::window {

UiBridge::UiBridge(QObject* parent) : QObject(parent) {
  wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  // Without it no display step could ever run; nothing to go on with.
  if (wakeFd_ < 0) throw std::runtime_error("eventfd failed: cannot hand work to the window");
  wakeNotifier_ = new QSocketNotifier(wakeFd_, QSocketNotifier::Read, this);
  connect(wakeNotifier_, &QSocketNotifier::activated, this, &UiBridge::Deliver);
}

UiBridge::~UiBridge() {
  delete wakeNotifier_;
  ::close(wakeFd_);
}

void UiBridge::Run(const std::function<void()>& step) {
  RunUntilDone([&step](const Done& done) {
    step();
    done();
  });
}

void UiBridge::RunUntilDone(const std::function<void(const Done&)>& start) {
  // Shared with the UI side: a notice may be dismissed after a closed bridge
  // has let this call return.
  auto call = std::make_shared<Call>();
  call->start = &start;
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    calls_.push_back(call);
  }
  const std::uint64_t one = 1;
  while (::write(wakeFd_, &one, sizeof one) < 0 && errno == EINTR) {
  }
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return call->finished || closed_; });
}

void UiBridge::Deliver() {
  std::uint64_t count = 0;
  while (::read(wakeFd_, &count, sizeof count) < 0 && errno == EINTR) {
  }
  for (;;) {
    std::shared_ptr<Call> call;
    {
      std::lock_guard lock(mutex_);
      // Closing empties the queue; its callers have returned already.
      if (closed_ || calls_.empty()) return;
      call = std::move(calls_.front());
      calls_.pop_front();
    }
    (*call->start)([this, call] {
      {
        std::lock_guard lock(mutex_);
        call->finished = true;
      }
      changed_.notify_all();
    });
  }
}

void UiBridge::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    calls_.clear();
  }
  changed_.notify_all();
}

bool UiBridge::Closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

}  // namespace zodizede::window
