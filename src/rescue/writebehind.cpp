#include "rescue/writebehind.h"

#include <unistd.h>

#include <xxhash.h>

#include <cerrno>

namespace zodizede {

WriteBehind::~WriteBehind() {
  if (!thread_.joinable()) return;
  queue_.Close();
  thread_.join();
}

void WriteBehind::Write(int fd, std::int64_t offset, const char* data, std::size_t size, XXH3_state_s* hash) {
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  Block& block = queue_.Acquire();
  block = {fd, offset, data, size, hash};
  queue_.Publish(block);
}

WriteBehind::Failure WriteBehind::Drain() {
  if (!thread_.joinable()) return {};
  // Every block back: the writer touches failure_ no more until the next.
  queue_.WaitReleased();
  const Failure failure = failure_;
  failure_ = {};
  return failure;
}

void WriteBehind::Run() {
  while (Block* block = queue_.Take()) {
    if (block->hash != nullptr) XXH3_128bits_update(block->hash, block->data, block->size);
    // After a failed write nothing more of that copy is written: what it
    // holds stays what the job is told.
    std::int64_t at = block->offset;
    const char* data = block->data;
    std::size_t size = block->size;
    while (failure_.error == 0 && size > 0) {
      const ssize_t n = ::pwrite(block->fd, data, size, at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        failure_ = {n < 0 ? errno : ENOSPC, block->offset};
        break;
      }
      data += n;
      size -= static_cast<std::size_t>(n);
      at += n;
    }
    queue_.Release(*block);
  }
}

}  // namespace zodizede
