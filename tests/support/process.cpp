/*
 * Starts programs as child processes for tests, waits for them and gathers what they wrote and how
 * they ended. The Process constructor finds the program, prepares its arguments and environment,
 * forks, and returns only once exec has succeeded; otherwise it throws. The child writes into two
 * memory files, which the parent can read at any time. After construction Poll alone reaps the
 * child and keeps its result in status_, which Signal, Running, Wait and the destructor go by.
 */
#include "internal.h"
#include "support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

extern char** environ;

namespace zodizede::testing {

using detail::Throw;
using detail::ThrowErrno;

std::string FindProgram(std::string_view program) {
  const std::string name(program);
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : "";
  std::string dirs = getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin";
  // Tests run by plain users often lack the sbin directories where
  // mkfs.ext4 and losetup live.
  dirs += ":/usr/sbin:/sbin";
  std::size_t start = 0;
  // For "/a:/usr/sbin:/sbin" the passes start at 0, 3 and 13; the last sets start to 19, past the
  // size of 18, which ends the loop. Empty entries are skipped, not taken as the current
  // directory.
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = dirs.substr(start, end - start);
    if (!dir.empty()) {
      const std::string candidate = dir + "/" + name;
      struct stat st {};
      // Directories can pass X_OK too, hence the check for a regular file.
      if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
        return candidate;
    }
    start = end + 1;
  }
  return "";
}

namespace {

// Reads with pread because the child shares this descriptor's file offset: moving it would make
// the child's next write land elsewhere.
std::string ReadWhole(int fd) {
  std::string content;
  char buf[65536];
  for (off_t offset = 0;;) {
    ssize_t n = pread(fd, buf, sizeof buf, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    content.append(buf, static_cast<std::size_t>(n));
    offset += n;
  }
  return content;
}

int MemFile(const char* name) {
  int fd = memfd_create(name, MFD_CLOEXEC);
  if (fd < 0) ThrowErrno("memfd_create");
  return fd;
}

}  // namespace

Process::Process(const std::vector<std::string>& argv, const RunOptions& options) {
  if (argv.empty()) Throw("Process: no program given");
  const std::string program = FindProgram(argv[0]);
  if (program.empty()) Throw("Process: program not found: " + argv[0]);

  // Everything the child needs is prepared here: between fork and exec
  // only async-signal-safe calls are allowed (the test process has threads).
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string key = entry.substr(0, entry.find('='));
    // An inherited entry is dropped when its name is set or unset by the options. Those to set are
    // added afterwards, so a name in both ends up set.
    bool replaced = options.environment.count(key) > 0;
    for (const std::string& gone : options.unsetEnvironment) replaced = replaced || gone == key;
    if (!replaced) envStrings.push_back(entry);
  }
  for (const auto& [key, value] : options.environment) envStrings.push_back(key + "=" + value);
  std::vector<char*> env;
  // Pointers are taken only now that envStrings is complete, since its growth would move the
  // strings.
  for (const std::string& e : envStrings) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);

  outFd_ = MemFile("stdout");
  errFd_ = MemFile("stderr");
  int inFd = -1;
  if (options.input.empty()) {
    inFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  } else {
    inFd = MemFile("stdin");
    if (write(inFd, options.input.data(), options.input.size()) != static_cast<ssize_t>(options.input.size()))
      ThrowErrno("write stdin");
    // The child inherits the offset too; without the rewind it would see end of file at once.
    lseek(inFd, 0, SEEK_SET);
  }
  int report[2];
  // Close-on-exec makes this pipe tell the outcome: a successful exec closes the child's end and
  // the parent reads 0 bytes, a failure sends the errno.
  if (inFd < 0 || pipe2(report, O_CLOEXEC) != 0) ThrowErrno("Process: setup");
  const char* cwd = options.workingDirectory.empty() ? nullptr : options.workingDirectory.c_str();

  pid_ = fork();
  if (pid_ < 0) ThrowErrno("fork");
  if (pid_ == 0) {
    int err = 0;
    // dup2 leaves close-on-exec off on 0, 1 and 2, so these copies survive exec while the
    // originals close.
    if (dup2(inFd, 0) < 0 || dup2(outFd_, 1) < 0 || dup2(errFd_, 2) < 0) err = errno;
    if (!err && cwd && chdir(cwd) != 0) err = errno;
    if (!err) {
      execve(program.c_str(), args.data(), env.data());
      err = errno;
    }
    ssize_t ignored = write(report[1], &err, sizeof err);
    (void)ignored;
    // _exit skips the exit handlers and stdio buffers copied from the test process.
    _exit(127);
  }
  // Must come before the read below, which would otherwise never see end of file.
  close(report[1]);
  close(inFd);
  int childErr = 0;
  ssize_t n;
  do n = read(report[0], &childErr, sizeof childErr);
  while (n < 0 && errno == EINTR);
  close(report[0]);
  if (n == static_cast<ssize_t>(sizeof childErr)) {
    execFailed_ = true;
    int status = 0;
    // Reaped here because the throw below keeps the destructor from running.
    waitpid(pid_, &status, 0);
    status_ = status;
    errno = childErr;
    ThrowErrno("exec " + program);
  }
}

Process::~Process() {
  if (!status_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    Wait(std::chrono::seconds(5));
  }
  if (outFd_ >= 0) close(outFd_);
  if (errFd_ >= 0) close(errFd_);
}

std::string Process::Out() const { return ReadWhole(outFd_); }
std::string Process::Err() const { return ReadWhole(errFd_); }

void Process::Signal(int sig) {
  // Once reaped, the pid may belong to another process, so nothing is sent.
  if (!status_) kill(pid_, sig);
}

bool Process::Poll() {
  if (status_) return true;
  int status = 0;
  // waitpid can deliver the status only once, so it is kept for later calls.
  pid_t r = waitpid(pid_, &status, WNOHANG);
  if (r == pid_) status_ = status;
  return status_.has_value();
}

bool Process::Running() { return !Poll(); }

RunResult Process::Wait(std::chrono::milliseconds timeout) {
  RunResult result;
  result.started = !execFailed_;
  if (!WaitFor([this] { return Poll(); }, timeout)) {
    result.timedOut = true;
    kill(pid_, SIGKILL);
    // A process blocked in the kernel (a FUSE read nobody answers) dies
    // only once that read is released; do not wait for ever.
    WaitFor([this] { return Poll(); }, std::chrono::seconds(5));
  }
  // Still unset if the child outlived SIGKILL; the result then keeps its defaults, with the output
  // so far.
  if (status_) {
    if (WIFEXITED(*status_)) {
      result.exited = true;
      result.exitCode = WEXITSTATUS(*status_);
    } else if (WIFSIGNALED(*status_)) {
      result.signal = WTERMSIG(*status_);
    }
  }
  result.out = Out();
  result.err = Err();
  return result;
}

RunResult Run(const std::vector<std::string>& argv, std::chrono::milliseconds timeout,
              const RunOptions& options) {
  Process process(argv, options);
  return process.Wait(timeout);
}

}  // namespace zodizede::testing

namespace zodizede::testing {

int OpenCount(pid_t pid, const std::string& path) {
  int count = 0;
  std::error_code ec;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    std::error_code linkError;
    // Compares the link's text, so path must be absolute and free of symbolic links. A descriptor
    // closed meanwhile yields an empty path; a vanished process leaves the count at 0.
    if (std::filesystem::read_symlink(fd.path(), linkError) == path) ++count;
  }
  return count;
}

}  // namespace zodizede::testing
