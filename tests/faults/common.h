#pragma once
// What the matrix's runners share.

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "recording_display.h"
#include "scan/scanthread.h"
#include "support.h"

namespace zodizede::faults {

inline constexpr std::uint64_t kBlock = 65536;

struct JobResult {
  ScanOutcome outcome = ScanOutcome::NotRun;
  ScanState state;
  std::chrono::steady_clock::duration took{};
  bool ended = false;  // within the deadline
};

// Runs a whole check on its own thread, as the programs do, and waits for it
// at most `deadline`. A job still running then is a test failure (and is
// told to stop, then joined, which may wait for the medium).
JobResult RunJob(const std::string& root, const std::string& logPath, ScanDisplay& display,
                 std::chrono::seconds deadline, const std::string& description = "TEST (fuse)");

// The log's lines after its two-line header; "" replaced by nothing else.
std::vector<std::string> LogBody(const std::string& path);
// All lines of a text.
std::vector<std::string> Lines(const std::string& text);
// text with every `from` replaced by `to`.
std::string Replace(std::string text, const std::string& from, const std::string& to);
bool Exists(const std::string& path);  // without following a link

// How many descriptors of process pid refer to path.
int OpenCount(pid_t pid, const std::string& path);

// A tmpfs mounted at a fresh directory; read-only if asked. Unmounted lazily
// on destruction.
class Tmpfs {
 public:
  explicit Tmpfs(bool readOnly = false);
  ~Tmpfs();
  Tmpfs(const Tmpfs&) = delete;
  Tmpfs& operator=(const Tmpfs&) = delete;
  const std::string& Path() const { return dir_.Path(); }
  std::string Path(std::string_view relative) const { return dir_.Path(relative); }
  void RemountReadOnly();

 private:
  testing::TempDir dir_;
};

// A tree served by the fault filesystem, plus a machine tree whose only
// drive is a removable disk mounted there (TESTVOL, vfat), for the window.
class FaultVolume {
 public:
  FaultVolume(std::initializer_list<std::pair<std::string_view, std::uint64_t>> tree,
              const std::vector<testing::Fault>& faults = {}, testing::FaultFsOptions options = {});
  const std::string& Root() const { return sysroot_.Path(); }
  const std::string& MountPoint() const { return fs_->MountPoint(); }
  std::string LogPath() const { return logDir_.Path("ravide.log"); }
  std::string Source(std::string_view relative) const { return source_.Path(relative); }
  testing::FaultFs& Fs() { return *fs_; }

 private:
  testing::TempDir source_;
  testing::TempDir sysroot_;
  testing::TempDir logDir_;
  std::unique_ptr<testing::FaultFs> fs_;
};

// The built zodizede-check.
std::string CheckProgram();

}  // namespace zodizede::faults
