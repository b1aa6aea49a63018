// A medium's file system structures, read as the layout helper reads them:
// the image as its open device, every byte of it asked. The helper's answer
// must be one the engine takes whole.

#include <unistd.h>

#include "fuzzing.h"
#include "layout/answer.h"
#include "layout/layout.h"
#include "layout/reader.h"

// The helper reads under an address-space limit, where an allocation of a
// size the library took from the medium fails and the library says so; the
// sanitizer would report it instead of failing it. So here too it fails,
// from 128 MiB on: a library that fills a block near the helper's limit
// takes a fraction of a second there but many seconds under the sanitizer.
static_assert(zodizede::layout::Bounds{}.memoryBytes > 128ull << 20);
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1:max_allocation_size_mb=128";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zodizede;
  // In memory: the libraries read the image many times over.
  const int fd = fuzz::MemoryFile("layout", fuzz::Text(data, size));
  if (fd < 0) return 0;
  const std::vector<layout::Range> asked = {{0, static_cast<std::int64_t>(size) + 4096}};
  const layout::Layout found = layout::ReadLayout(fd, static_cast<std::int64_t>(size), asked);
  ::close(fd);
  const auto answer = layout::ReadAnswer(layout::WriteAnswer(found), asked, layout::kHoldingLimit);
  ZODIZEDE_REQUIRE(answer);
  ZODIZEDE_REQUIRE(answer->holdings.size() == found.holdings.size());
  return 0;
}
