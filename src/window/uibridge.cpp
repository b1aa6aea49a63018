#include "window/uibridge.h"

#include <QSocketNotifier>
#include <QTimer>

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
  frameTimer_ = new QTimer(this);
  frameTimer_->setSingleShot(true);
  frameTimer_->setTimerType(Qt::PreciseTimer);
  connect(frameTimer_, &QTimer::timeout, this, &UiBridge::ShowFrame);
}

UiBridge::~UiBridge() {
  delete wakeNotifier_;
  ::close(wakeFd_);
}

void UiBridge::SetFrame(std::function<void()> showNewest) { showNewest_ = std::move(showNewest); }

void UiBridge::Wake() {
  const std::uint64_t one = 1;
  while (::write(wakeFd_, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

void UiBridge::FrameDue() {
  // One wake-up per frame at most: the rest find the flag set.
  if (!frameDue_.exchange(true)) Wake();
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
  Wake();
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return call->finished || closed_; });
}

void UiBridge::ShowFrame() {
  frameTimer_->stop();
  if (!frameDue_.exchange(false)) return;
  lastFrame_ = std::chrono::steady_clock::now();
  if (!Closed() && showNewest_) showNewest_();
}

void UiBridge::Deliver() {
  std::uint64_t count = 0;
  while (::read(wakeFd_, &count, sizeof count) < 0 && errno == EINTR) {
  }
  if (Closed()) return;
  if (frameDue_.load() && !frameTimer_->isActive()) {
    const auto since = std::chrono::steady_clock::now() - lastFrame_;
    if (since >= kFrame)
      ShowFrame();
    else
      frameTimer_->start(std::chrono::duration_cast<std::chrono::milliseconds>(kFrame - since));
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
    // What the job published before the call is shown before it.
    ShowFrame();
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
  frameTimer_->stop();
  changed_.notify_all();
}

bool UiBridge::Closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

}  // namespace zodizede::window
