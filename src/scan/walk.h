#pragma once
// The walk of one volume: every directory below the root, every regular
// file read from its first byte to its last in 64 KiB blocks.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "log/scanlog.h"
#include "platform/fileservices.h"
#include "scan/display.h"
#include "scan/fileobserver.h"
#include "scan/scanstate.h"

namespace zodizede {

inline constexpr std::size_t kBlockSize = 65536;

// Walk results, as the job expects them.
inline constexpr int kWalkDone = 0;
inline constexpr int kWalkFailed = -1;

class Walk {
 public:
  // Directories on another device than rootDevice (mounts inside the
  // volume) are not entered.
  // observers hear of every file, block and skipped entry.
  Walk(ScanState& state, const std::atomic<bool>& terminated, ScanDisplay& display, ScanLog& log,
       dev_t rootDevice, FileObservers& observers);

  // Walks dir, whose full path is path, and everything below it on the same
  // file system: first its files, then each subdirectory, depth first.
  // kWalkFailed when a directory cannot be listed or entered, or on stop.
  int ScanDirectory(DirectoryHandle& dir, std::string& path);
  // Reads every regular file of dir, in listing order, those an observer
  // wants first (checksum lists) before the others.
  int CheckDirectoryFiles(const DirectoryHandle& dir, const std::string& path);
  // Reads one file of dir; a failed read is counted, not returned, unless
  // the medium itself has gone: then kWalkFailed, after counting the file.
  int CheckFile(const DirectoryHandle& dir, const std::string& name, const std::string& path);

 private:
  bool Stopped() const noexcept { return terminated_.load(std::memory_order_relaxed); }
  bool StackNearlyFull() const noexcept;
  // path (a directory's full path) and name below the root: "" for the root.
  std::string RelativePath(const std::string& path, const std::string& name = {}) const;

  ScanState& state_;
  const std::atomic<bool>& terminated_;
  ScanDisplay& display_;
  ScanLog& log_;
  dev_t rootDevice_;
  FileObservers& observers_;
  std::size_t rootLength_;
  std::unique_ptr<char[]> block_;
  std::uintptr_t stackLimit_ = 0;  // lowest frame address a directory level may have
};

// path + "/" + name, without doubling a trailing slash.
std::string JoinPath(const std::string& path, const std::string& name);

}  // namespace zodizede
