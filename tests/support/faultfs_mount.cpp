/*
 * Turns faults into rule lines, runs the fault filesystem server as a child process over a source
 * directory, and takes mount and server down again. The constructor writes the rules to a file in
 * its own temporary directory, starts the server with that path, and returns only once the mount
 * point answers as FUSE. It then derives the connection number from the mount's device, which
 * Abort needs. The destructor aborts first where a read may hang, then unmounts, then waits for
 * the server, because each step lets the next one finish.
 */
#include "internal.h"
#include "support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace zodizede::testing {

using detail::Throw;
using detail::ThrowErrno;

namespace {

constexpr long kFuseSuperMagic = 0x65735546;
constexpr const char* kFuseControl = "/sys/fs/fuse/connections";

// A failing statfs counts as not mounted, so the constructor can poll this while the mount point
// is still a plain directory.
bool IsFuseMount(const std::string& path) {
  struct statfs st {};
  return statfs(path.c_str(), &st) == 0 && st.f_type == kFuseSuperMagic;
}

// Drops one leading slash, so "/a" and "a" name the same file below the base.
std::string Join(const std::string& base, std::string_view relative) {
  if (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
  return base + "/" + std::string(relative);
}

std::string NumberLine(const char* verb, std::string_view path, std::uint64_t a) {
  return std::string(verb) + " " + std::string(path) + " " + std::to_string(a);
}

}  // namespace

// Eio("a.bin", 0, 4096) gives "eio a.bin 0 4096". A delay adds a last field, and zero micros
// leaves that field out.
Fault Fault::Eio(std::string_view path, std::uint64_t start, std::uint64_t end, std::uint64_t micros) {
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on `line + " " + to_string(...)` at -O2.
  std::string line = NumberLine("eio", path, start);
  line += ' ';
  line += std::to_string(end);
  if (micros > 0) {
    line += ' ';
    line += std::to_string(micros);
  }
  return {line};
}
Fault Fault::OpenFail(std::string_view path) { return {"openfail " + std::string(path)}; }
Fault Fault::ListFail(std::string_view path) { return {"listfail " + std::string(path)}; }
Fault Fault::ReaddirFail(std::string_view path) { return {"readdirfail " + std::string(path)}; }
Fault Fault::ListedTwice(std::string_view path) { return {"listedtwice " + std::string(path)}; }
Fault Fault::Drive(std::string_view path, std::string_view profile) {
  return {"drive " + std::string(path) + " " + std::string(profile)};
}
Fault Fault::Hang(std::string_view path, std::uint64_t at) { return {NumberLine("hang", path, at)}; }
Fault Fault::Die(std::string_view path, std::uint64_t at) { return {NumberLine("die", path, at)}; }
Fault Fault::NoMedium(std::string_view path, std::uint64_t at) { return {NumberLine("nomedium", path, at)}; }
Fault Fault::Slow(std::string_view path, std::uint64_t micros) { return {NumberLine("slow", path, micros)}; }
// The delay comes before the range in the rule, unlike in the parameters: Slow("a", 0, 4096, 500)
// gives "slow a 500 0 4096".
Fault Fault::Slow(std::string_view path, std::uint64_t start, std::uint64_t end, std::uint64_t micros) {
  return {NumberLine("slow", path, micros) + " " + std::to_string(start) + " " + std::to_string(end)};
}

void AbortFuseConnection(unsigned n) {
  const std::string abortFile = std::string(kFuseControl) + "/" + std::to_string(n) + "/abort";
  if (access(abortFile.c_str(), F_OK) != 0) {
    // fusectl is not mounted on machines without systemd; another test
    // process may be mounting it at the same moment (EBUSY).
    if (mount("fusectl", kFuseControl, "fusectl", 0, nullptr) != 0 && errno != EBUSY)
      ThrowErrno(std::string("mount fusectl on ") + kFuseControl);
  }
  int fd = open(abortFile.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) ThrowErrno("open " + abortFile);
  ssize_t n1 = write(fd, "1", 1);
  // close may overwrite errno, so the value from write is kept for the message.
  int saved = errno;
  close(fd);
  errno = saved;
  if (n1 != 1) ThrowErrno("write " + abortFile);
}

FaultFs::FaultFs(const std::string& source, const std::vector<Fault>& faults, FaultFsOptions options)
    : mountPoint_(work_.Path("mnt")) {
  if (mkdir(mountPoint_.c_str(), 0755) != 0) ThrowErrno("mkdir " + mountPoint_);
  std::string rules;
  for (const Fault& f : faults) {
    rules += f.line + "\n";
    // Matches only at the start of the line. The flag makes the destructor abort the connection
    // before it unmounts.
    hangs_ = hangs_ || f.line.rfind("hang ", 0) == 0;
  }
  const std::string rulesFile = work_.Path("rules");
  WriteFile(rulesFile, std::string_view(rules));

  std::string mountOptions = "ro,default_permissions,fsname=" + options.fsName + ",subtype=zodizede-faultfs";
  // Without root, FUSE refuses allow_other unless the system's configuration permits it, so it is
  // requested only as root.
  if (IsRoot()) mountOptions += ",allow_other";
  std::vector<std::string> argv{FaultFsProgram(), source, mountPoint_, "--rules",
                                rulesFile,        "-f",   "-o",        mountOptions};
  if (options.directIoAll) argv.push_back("--direct-io");
  if (options.pageCache) argv.push_back("--page-cache");
  if (!options.driveStats.empty()) {
    argv.push_back("--stats");
    argv.push_back(options.driveStats);
  }
  server_ = std::make_unique<Process>(argv);

  // The wait also ends when the server exits, so a bad start is reported at once. That is why the
  // mount is tested again below: live alone does not mean mounted.
  const bool live =
      WaitFor([&] { return IsFuseMount(mountPoint_) || !server_->Running(); }, std::chrono::seconds(10));
  if (!live || !IsFuseMount(mountPoint_)) {
    // The destructor does not run for a constructor that throws, so the cleanup happens here. The
    // unmount is tried regardless, since the mount may have appeared after the last test.
    server_->Signal(SIGKILL);
    const RunResult r = server_->Wait(std::chrono::seconds(5));
    umount2(mountPoint_.c_str(), MNT_DETACH);
    Throw("the fault filesystem did not mount (" + std::string(live ? "it exited" : "timeout") +
          "): " + r.err);
  }
  mounted_ = true;
  // Device 0:53, for example, gives connection 53, whose abort file is
  // /sys/fs/fuse/connections/53/abort.
  struct stat st {};
  if (stat(mountPoint_.c_str(), &st) != 0) ThrowErrno("stat " + mountPoint_);
  // The connection is named after the kernel's device number (major << 20 | minor).
  connection_ = (major(st.st_dev) << 20) | minor(st.st_dev);
}

FaultFs::~FaultFs() {
  // A hung read keeps the file open and the server busy; release it first
  // so the lazy unmount below can finish.
  if (hangs_ && !aborted_ && server_->Running()) {
    // An exception must not leave a destructor.
    try {
      Abort();
    } catch (const std::exception&) {
      // Killing the server below releases the read as well.
    }
  }
  if (mounted_ && umount2(mountPoint_.c_str(), MNT_DETACH) != 0 && errno == EPERM) {
    // EPERM means this process may not unmount directly; fusermount3 does it for ordinary users,
    // and -z detaches lazily like MNT_DETACH.
    try {
      Run({"fusermount3", "-u", "-z", mountPoint_}, std::chrono::seconds(10));
    } catch (const std::exception&) {
    }
  }
  // The server ends by itself once the mount is gone; Wait kills it if not.
  server_->Wait(std::chrono::seconds(2));
}

std::string FaultFs::Path(std::string_view relative) const { return Join(mountPoint_, relative); }
pid_t FaultFs::ServerPid() const { return server_->Pid(); }
std::string FaultFs::ServerLog() const { return server_->Err(); }
bool FaultFs::ServerRunning() { return server_->Running(); }

// Leaves the mount in place without a server behind it. The destructor still unmounts it, and
// skips the abort because the server no longer runs.
void FaultFs::Kill() {
  server_->Signal(SIGKILL);
  server_->Wait(std::chrono::seconds(5));
}

void FaultFs::Abort() {
  AbortFuseConnection(connection_);
  // Set only when the abort did not throw, so after a failure the destructor tries again.
  aborted_ = true;
}

}  // namespace zodizede::testing
