// zodizede-layout: says what ranges of a device hold, for WhatRangesHold.
// The device comes open as descriptor 3, the ranges on standard input, the
// answer goes to standard output (layout/answer.h). It confines itself
// before it reads a byte of the medium; whatever the medium does to the
// libraries can end it, never reach further.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "layout/answer.h"
#include "layout/reader.h"
#include "layout/sandbox.h"

namespace {

constexpr int kDevice = 3;
// A request of some ten thousand ranges.
constexpr std::size_t kRequestBytes = 1 << 20;
constexpr std::size_t kRequestRanges = 1 << 16;

std::int64_t DeviceSize() {
  struct stat st {};
  if (fstat(kDevice, &st) != 0) return -1;
  if (S_ISREG(st.st_mode)) return st.st_size;
  std::uint64_t bytes = 0;
  if (S_ISBLK(st.st_mode) && ioctl(kDevice, BLKGETSIZE64, &bytes) == 0)
    return static_cast<std::int64_t>(bytes);
  return -1;
}

bool WriteAll(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(STDOUT_FILENO, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string ReadRequestText() {
  std::string text;
  char buffer[65536];
  while (text.size() < kRequestBytes) {
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

// Ends the process at once, by the system call itself: what the libraries
// left is the kernel's to free, and a sanitized build's own _exit and exit
// (its leak check, its signal stack) make calls the filter refuses.
[[noreturn]] void End(int status) {
  syscall(SYS_exit_group, status);
  __builtin_unreachable();
}

bool NumberOption(std::string_view arg, std::string_view name, std::uint64_t& value) {
  if (!arg.starts_with(name)) return false;
  arg.remove_prefix(name.size());
  return std::from_chars(arg.data(), arg.data() + arg.size(), value).ec == std::errc();
}

}  // namespace

// A sanitized build cannot bound its address space (its shadow memory is
// reserved far beyond any bound), and reports an allocation too large to
// make where the C library returns null. Its allocations are bounded
// instead, and fail as they fail under the bound: the libraries allocate
// sizes read from the medium and cope when that fails. Other builds ignore it.
static_assert(zodizede::layout::SandboxLimits{}.memoryBytes == 1024ull << 20);
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1:max_allocation_size_mb=1024";
}

int main(int argc, char** argv) {
  // Whatever the caller's process left open beyond the device is not ours,
  // and the libraries' complaints go nowhere (a file written to would end
  // the helper under its limits).
  close_range(kDevice + 1, ~0U, 0);
  if (const int null = open("/dev/null", O_WRONLY | O_CLOEXEC); null >= 0) {
    dup2(null, STDERR_FILENO);
    close(null);
  }
  zodizede::layout::SandboxLimits limits;
  bool tryOpen = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::uint64_t value = 0;
    if (NumberOption(arg, "--memory=", value))
      limits.memoryBytes = value;
    else if (NumberOption(arg, "--seconds=", value))
      limits.cpuSeconds = static_cast<unsigned>(value);
    else if (arg == "--try-open")  // shows that the filter is on: the open kills the helper
      tryOpen = true;
    else
      return 2;
  }
  const std::int64_t size = DeviceSize();
  if (size < 0) return 2;
  // The libraries turn a medium's times into local time: a fixed zone, read
  // now, so that no zone file is looked at after the filter.
  setenv("TZ", "UTC0", 1);
  tzset();
  if (!zodizede::layout::EnterSandbox(limits)) return 3;
  if (tryOpen) open("/", O_RDONLY | O_CLOEXEC);

  const auto request = zodizede::layout::ReadRequest(ReadRequestText(), kRequestRanges);
  if (!request) End(2);
  const auto layout = zodizede::layout::ReadLayout(kDevice, size, *request);
  End(WriteAll(zodizede::layout::WriteAnswer(layout)) ? 0 : 1);
}
