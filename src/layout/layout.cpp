#include "layout/layout.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string_view>

#include "layout/answer.h"
#include "layout/texts.h"

namespace zodizede::layout {
namespace {

constexpr const char* kHelperName = "zodizede-layout";

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

Layout Unnamed(const char* why) {
  Layout layout;
  layout.why = why;
  return layout;
}

// Beside the running program (the build tree, a relocated install), else
// where the package puts it.
std::string FindHelper(const LayoutOptions& options) {
  if (!options.helper.empty()) return options.helper;
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const auto beside = self.parent_path() / kHelperName;
    if (access(beside.c_str(), X_OK) == 0) return beside;
  }
  return std::string(ZODIZEDE_LIBEXEC_DIR) + "/" + kHelperName;
}

// A block device or an image file, read-only; a FIFO or a terminal is not
// waited on, and nothing else is taken.
int OpenDevice(const std::string& device) {
  const int fd = open(device.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !(S_ISBLK(st.st_mode) || S_ISREG(st.st_mode)) ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

struct Run {
  bool started = false;
  bool exitedWell = false;
  bool answerTooLong = false;
  std::string answer;
};

// Runs the helper with the device as descriptor 3, hands it the request,
// and takes its answer until it ends, the answer outgrows its bound, or
// the time is up: then it is killed. Always reaped.
Run RunHelper(const std::string& helper, int device, const std::string& request, const Bounds& bounds) {
  Run run;
  // A socket for the request, so that a helper gone before it read all of
  // it is a failed send here and not a SIGPIPE.
  int requestPair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, requestPair) != 0) return run;
  Descriptor requestOurs(requestPair[0]), requestTheirs(requestPair[1]);
  int answerPipe[2];
  if (pipe2(answerPipe, O_CLOEXEC) != 0) return run;
  Descriptor answerOurs(answerPipe[0]), answerTheirs(answerPipe[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, requestTheirs.Get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, answerTheirs.Get(), STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, device, 3);
  const std::string memory = "--memory=" + std::to_string(bounds.memoryBytes);
  const auto seconds = std::chrono::ceil<std::chrono::seconds>(bounds.time).count();
  const std::string cpu = "--seconds=" + std::to_string(std::max<long long>(1, seconds));
  char* const argv[] = {const_cast<char*>(helper.c_str()), const_cast<char*>(memory.c_str()),
                        const_cast<char*>(cpu.c_str()), nullptr};
  char* const environment[] = {nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, helper.c_str(), &actions, nullptr, argv, environment);
  posix_spawn_file_actions_destroy(&actions);
  requestTheirs.Close();
  answerTheirs.Close();
  if (spawned != 0) return run;
  run.started = true;

  const auto deadline = std::chrono::steady_clock::now() + bounds.time;
  std::string_view unsent = request;
  fcntl(requestOurs.Get(), F_SETFL, O_NONBLOCK);
  bool timedOut = false;
  char buffer[65536];
  while (true) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd fds[2] = {{answerOurs.Get(), POLLIN, 0}, {requestOurs.Get(), POLLOUT, 0}};
    const int ready =
        poll(fds, unsent.empty() ? 1 : 2, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    if (!unsent.empty() && fds[1].revents != 0) {
      const ssize_t n = send(requestOurs.Get(), unsent.data(), unsent.size(), MSG_NOSIGNAL);
      if (n > 0) unsent.remove_prefix(static_cast<std::size_t>(n));
      if (n < 0 && errno != EAGAIN && errno != EINTR) unsent = {};
      if (unsent.empty()) requestOurs.Close();
    }
    if (fds[0].revents != 0) {
      const ssize_t n = read(answerOurs.Get(), buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // the helper's end of its answer
      run.answer.append(buffer, static_cast<std::size_t>(n));
      if (run.answer.size() > bounds.answerBytes) {
        run.answerTooLong = true;
        break;
      }
    }
  }
  // A helper that closed its output may still not end: it is waited for
  // until the deadline, no longer.
  int status = 0;
  bool ended = false;
  while (!timedOut && !run.answerTooLong && !ended) {
    const pid_t waited = waitpid(pid, &status, WNOHANG);
    ended = waited == pid || (waited < 0 && errno != EINTR);
    if (!ended && std::chrono::steady_clock::now() >= deadline) timedOut = true;
    if (!ended && !timedOut) usleep(2000);
  }
  if (!ended) {
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  run.exitedWell = !timedOut && !run.answerTooLong && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

}  // namespace

Layout WhatRangesHold(const std::string& device, const std::vector<Range>& ranges,
                      const LayoutOptions& options) {
  Descriptor fd(OpenDevice(device));
  if (fd.Get() < 0) return Unnamed(kDeviceUnreadable);
  return WhatRangesHold(fd.Get(), ranges, options);
}

Layout WhatRangesHold(int device, const std::vector<Range>& ranges, const LayoutOptions& options) {
  const std::vector<Range> asked = Normalized(ranges);
  struct stat st {};
  const int flags = fcntl(device, F_GETFL);
  if (fstat(device, &st) != 0 || !(S_ISBLK(st.st_mode) || S_ISREG(st.st_mode)) || flags < 0 ||
      (flags & O_ACCMODE) != O_RDONLY || (flags & O_DIRECT) != 0)
    return Unnamed(kDeviceUnreadable);
  const Run run = RunHelper(FindHelper(options), device, WriteRequest(asked), options.bounds);
  if (!run.started) return Unnamed(kHelperMissing);
  if (!run.exitedWell) return Unnamed(kStructuresUnreadable);
  auto layout = ReadAnswer(run.answer, asked, kHoldingLimit);
  if (!layout) return Unnamed(kStructuresUnreadable);
  if (layout->fileSystem.empty()) return Unnamed(kNoKnownFileSystem);
  layout->named = true;
  return std::move(*layout);
}

}  // namespace zodizede::layout
