#pragma once
// Writes a copy's blocks on a thread of its own, so that the copy is
// written while the walk waits for the medium's next bytes: a rescue then
// costs what its reads cost, as a copy does. The blocks are the walk's own
// buffers (no copy); the walk waits only when kDepth of them still wait
// here, which keeps every one of them as it came (kBlocksKept).

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <thread>

#include "platform/boundedqueue.h"
#include "scan/fileobserver.h"

struct XXH3_state_s;

namespace zodizede {

class WriteBehind {
 public:
  // Blocks handed over and not yet written, at most.
  static constexpr std::size_t kDepth = 8;
  static_assert(kDepth <= kBlocksKept, "the walk keeps a block as it came only this long");

  WriteBehind() = default;
  ~WriteBehind();  // writes what it was handed, then ends its thread
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Job thread: size bytes at data to be written at offset of fd, and added
  // to hash where it is not null. Waits only while kDepth blocks wait.
  void Write(int fd, std::int64_t offset, const char* data, std::size_t size, XXH3_state_s* hash);

  // Job thread: waits until every block handed over is written. The first
  // write that failed since the last Drain, if any: its errno, and the
  // offset from which nothing was written (-1 when every write went in).
  struct Failure {
    int error = 0;
    std::int64_t from = -1;
  };
  Failure Drain();

 private:
  struct Block {
    int fd = -1;
    std::int64_t offset = 0;
    const char* data = nullptr;
    std::size_t size = 0;
    XXH3_state_s* hash = nullptr;
  };
  void Run();

  BoundedQueue<Block, kDepth> queue_;
  std::thread thread_;  // started by the first block
  // The writer's own until Drain has seen every block back.
  Failure failure_;
};

}  // namespace zodizede
