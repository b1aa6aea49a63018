#pragma once
// N items passed from one producer thread to one consumer thread and back.
// The producer takes a free item, fills it and hands it over; the consumer
// takes the handed-over items in the order they came, works on each outside
// the lock and gives it back. The producer waits only when all N are with
// the consumer, which bounds memory whatever the amount of work, and the
// items are reused with what they hold (buffers stay allocated).

#include <array>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace zodizede {

template <typename T, std::size_t N>
class BoundedQueue {
 public:
  BoundedQueue() {
    for (std::size_t i = 0; i < N; ++i) free_[i] = &items_[i];
  }
  BoundedQueue(const BoundedQueue&) = delete;
  BoundedQueue& operator=(const BoundedQueue&) = delete;

  // The producer's: a free item, waiting until the consumer gives one back.
  // The item given back last comes first: where the consumer keeps up, the
  // producer touches only an item or two (each new page costs a fault).
  T& Acquire() {
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [this] { return freeCount_ > 0; });
    return *free_[--freeCount_];
  }

  // The producer's: an item it acquired, to the consumer.
  void Publish(T& item) {
    {
      std::lock_guard lock(mutex_);
      handed_[(first_ + handedCount_) % N] = &item;
      ++handedCount_;
      ++unreleased_;
    }
    filled_.notify_one();
  }

  // The producer's: waits until the consumer has given back every item
  // handed over.
  void WaitReleased() {
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [this] { return unreleased_ == 0; });
  }

  // The producer's: no more items come; the consumer still gets those
  // handed over.
  void Close() {
    {
      std::lock_guard lock(mutex_);
      closing_ = true;
    }
    filled_.notify_one();
  }

  // The consumer's: the item handed over first, waiting for one; null once
  // the queue is closed and none is left.
  T* Take() {
    std::unique_lock lock(mutex_);
    filled_.wait(lock, [this] { return handedCount_ > 0 || closing_; });
    if (handedCount_ == 0) return nullptr;
    T* item = handed_[first_];
    first_ = (first_ + 1) % N;
    --handedCount_;
    return item;
  }

  // The consumer's: an item it took, back to the producer.
  void Release(T& item) {
    {
      std::lock_guard lock(mutex_);
      free_[freeCount_++] = &item;
      --unreleased_;
    }
    freed_.notify_one();
  }

 private:
  std::array<T, N> items_{};
  std::mutex mutex_;
  std::condition_variable filled_;  // an item was handed over, or closing
  std::condition_variable freed_;   // an item came back
  std::array<T*, N> free_{};        // a stack: the last given back on top
  std::size_t freeCount_ = N;
  std::array<T*, N> handed_{};  // a ring, oldest at first_
  std::size_t first_ = 0;
  std::size_t handedCount_ = 0;
  std::size_t unreleased_ = 0;  // handed over and not given back yet
  bool closing_ = false;
};

}  // namespace zodizede
