#pragma once
// A surface scan: a whole block device read from its first sector to its
// last, in large direct requests (no page cache, no read-ahead into bad
// areas), every request timed. A failed request is halved down to the
// device's logical sector; over a dead zone it skips ahead in growing steps
// and afterwards reads back into each skipped range from its far end, as the
// damage map does for a file (scan/blocktimes.h holds both thresholds). The
// device is opened read-only and never written.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scan/blocktimes.h"
#include "scan/fileobserver.h"
#include "scan/outcome.h"
#include "surface/map.h"

namespace zodizede::surface {

// The largest request, as dd's bs=4M. On a fast device each request's own
// cost counts: over a loop device in memory 1 MiB requests read at about
// three quarters of dd's rate, 4 MiB at nearly all of it. A failed request
// costs two halvings more than one of 1 MiB to find its bad sector, and a
// slow one is marked as a whole.
inline constexpr std::int64_t kSurfaceRequest = std::int64_t{4} << 20;

enum class Ending {
  Complete,    // every sector tried, or skipped over a dead zone and read back into
  Stopped,     // Stop(): what was not reached stays untried
  MediumGone,  // the device went away (the medium pulled, the drive gone)
};

// How a scan ended in the words of a check's outcome (--json, the record):
// every sector read, some not (unreadable, or left untried by a dead zone),
// stopped, or the device gone.
Outcome OutcomeOf(Ending ending, const SurfaceMap& map);

class SurfaceScan {
 public:
  explicit SurfaceScan(std::string device, std::int64_t requestBytes = kSurfaceRequest);
  ~SurfaceScan();
  SurfaceScan(const SurfaceScan&) = delete;
  SurfaceScan& operator=(const SurfaceScan&) = delete;

  // Opens the device read-only for direct reads and learns its size and
  // logical sector. 0, or the errno of what failed (ENOTBLK: not a block
  // device).
  int Open();
  // The same over a descriptor of the device opened elsewhere (by UDisks2
  // for a user who may not open it by its name), which the scan then owns
  // and closes: it must be open for reading only, and is switched to direct
  // reads (Linux lets fcntl set O_DIRECT on an open descriptor).
  int Adopt(int fd);
  const std::string& Device() const noexcept { return device_; }
  std::int64_t Size() const noexcept { return map_.Size(); }
  std::int64_t SectorSize() const noexcept { return sector_; }
  // The device's number (st_rdev), to tell whether a file lies on it.
  std::uint64_t DeviceNumber() const noexcept { return rdev_; }

  // Bytes passed so far and the device's size, after every request.
  using Progress = std::function<void(std::int64_t done, std::int64_t total)>;
  // Reads the opened device. Called once, on any thread.
  Ending Run(const Progress& progress = {});
  // Taken at the next request; any thread, any time.
  void Stop() noexcept { stop_.store(true, std::memory_order_relaxed); }

  const SurfaceMap& Map() const noexcept { return map_; }
  double Seconds() const noexcept { return seconds_; }
  // The errno that ended a scan as MediumGone; 0 otherwise.
  int Error() const noexcept { return error_; }

 private:
  struct Got {
    std::int64_t bytes = 0;  // read before a failure, sector by sector
    int error = 0;           // 0 when all of it read
    std::int64_t ns = 0;
  };
  Got Read(std::int64_t at, std::int64_t length);
  // Good or slow, as the request's time says.
  void MarkRead(std::int64_t at, const Got& got, std::int64_t length);
  bool Stopping() const noexcept { return stop_.load(std::memory_order_relaxed); }
  // Back into a skipped range from its end, up to its first failure; false
  // when stopped or the medium went.
  bool TrimBack(ByteRange range);

  std::string device_;
  std::int64_t request_;
  int fd_ = -1;
  std::int64_t sector_ = 512;
  std::uint64_t rdev_ = 0;
  struct FreeBuffer {
    void operator()(char* p) const noexcept;
  };
  std::unique_ptr<char, FreeBuffer> buffer_;
  SurfaceMap map_;
  BlockTimes times_;
  std::atomic<bool> stop_{false};
  double seconds_ = 0;
  int error_ = 0;
};

}  // namespace zodizede::surface
