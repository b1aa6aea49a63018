#include "surface/surfacescan.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/fileservices.h"

namespace zodizede::surface {

Outcome OutcomeOf(Ending ending, const SurfaceMap& map) {
  switch (ending) {
    case Ending::Stopped: return Outcome::Stopped;
    case Ending::MediumGone: return Outcome::WalkFailed;
    case Ending::Complete: break;
  }
  const bool damaged = map.Bytes(Status::Unreadable) > 0 || map.Bytes(Status::Untried) > 0;
  return damaged ? Outcome::ReadErrors : Outcome::Checked;
}

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t AlignDown(std::int64_t value, std::int64_t unit) { return value / unit * unit; }

}  // namespace

void SurfaceScan::FreeBuffer::operator()(char* p) const noexcept { std::free(p); }

SurfaceScan::SurfaceScan(std::string device, std::int64_t requestBytes)
    : device_(std::move(device)), request_(requestBytes) {}

SurfaceScan::~SurfaceScan() {
  if (fd_ >= 0) ::close(fd_);
}

int SurfaceScan::Open() {
  if (fd_ >= 0) return 0;
  // Read-only, always: the scan is a test of the medium, never a change to it.
  const int fd = ::open(device_.c_str(), O_RDONLY | O_DIRECT | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno;
  return Adopt(fd);
}

int SurfaceScan::Adopt(int fd) {
  if (fd < 0) return EBADF;
  if (fd_ >= 0) {
    ::close(fd);
    return EBUSY;
  }
  struct stat info {};
  int error = 0;
  const int flags = ::fcntl(fd, F_GETFL);
  std::uint64_t size = 0;
  int sector = 0;
  if (flags < 0 || ::fstat(fd, &info) != 0)
    error = errno;
  else if ((flags & O_ACCMODE) != O_RDONLY)  // never one that could write
    error = EINVAL;
  else if (!S_ISBLK(info.st_mode))
    error = ENOTBLK;
  else if (::ioctl(fd, BLKGETSIZE64, &size) != 0 || ::ioctl(fd, BLKSSZGET, &sector) != 0)
    error = errno;
  else if (sector <= 0 || (sector & (sector - 1)) != 0)
    error = EINVAL;
  else if ((flags & O_DIRECT) == 0 && ::fcntl(fd, F_SETFL, flags | O_DIRECT) != 0)
    error = errno;
  if (error != 0) {
    ::close(fd);
    return error;
  }
  fd_ = fd;
  rdev_ = info.st_rdev;
  sector_ = sector;
  // A request is whole sectors, however the device counts them.
  request_ = std::max(sector_, AlignDown(request_, sector_));
  // Aligned for direct reads: to the page, or to a larger sector.
  const auto alignment = static_cast<std::size_t>(std::max<std::int64_t>(4096, sector_));
  buffer_.reset(static_cast<char*>(std::aligned_alloc(alignment, static_cast<std::size_t>(request_))));
  if (!buffer_) {
    ::close(fd_);
    fd_ = -1;
    return ENOMEM;
  }
  map_ = SurfaceMap(static_cast<std::int64_t>(size / static_cast<std::uint64_t>(sector_)) * sector_);
  return 0;
}

SurfaceScan::Got SurfaceScan::Read(std::int64_t at, std::int64_t length) {
  Got got;
  const Clock::time_point start = Clock::now();
  while (got.bytes < length) {
    const ssize_t n =
        ::pread(fd_, buffer_.get() + got.bytes, static_cast<std::size_t>(length - got.bytes), at + got.bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      got.error = errno;
      break;
    }
    if (n == 0) {  // the device ends before its size said
      got.error = ENXIO;
      break;
    }
    got.bytes += n;
  }
  got.bytes = AlignDown(got.bytes, sector_);
  got.ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
  return got;
}

void SurfaceScan::MarkRead(std::int64_t at, const Got& got, std::int64_t length) {
  if (got.bytes <= 0) return;
  // Only a whole request's time says how the drive read it.
  const bool slow = got.error == 0 && got.bytes == length && times_.Slow(got.ns);
  map_.Mark(at, at + got.bytes, slow ? Status::Slow : Status::Good);
}

Ending SurfaceScan::Run(const Progress& progress) {
  if (fd_ < 0) return Ending::MediumGone;
  const Clock::time_point start = Clock::now();
  const std::int64_t total = map_.Size();
  std::vector<ByteRange> skipped;
  std::int64_t at = 0;
  std::int64_t size = request_;  // halved at a failure, doubled again while reads go well
  int failures = 0;              // sectors in a row
  std::int64_t skip = kMapFirstSkip;
  Ending ending = Ending::Complete;
  while (at < total) {
    if (Stopping()) {
      ending = Ending::Stopped;
      break;
    }
    const std::int64_t length = std::min(size, total - at);
    const Got got = Read(at, length);
    MarkRead(at, got, length);
    at += got.bytes;
    if (got.error == 0) {
      failures = 0;
      skip = kMapFirstSkip;
      size = std::min(size * 2, request_);
    } else if (MediumGone(got.error)) {
      error_ = got.error;
      ending = Ending::MediumGone;
      break;
    } else if (got.bytes > 0) {
      // The good sectors before the failure are in; the next request starts at it.
    } else if (length > sector_) {
      size = std::max(sector_, AlignDown(length / 2, sector_));
    } else {
      map_.Mark(at, at + sector_, Status::Unreadable);
      at += sector_;
      if (++failures >= kMapFailuresBeforeSkip && at < total) {
        const std::int64_t to = std::min(total, AlignDown(at + skip, sector_));
        skipped.push_back({at, to});
        at = to;
        skip = std::min(skip * 2, kMapLargestSkip);
      }
    }
    if (progress) progress(at, total);
  }
  if (ending == Ending::Complete) {
    for (const ByteRange& range : skipped) {
      if (!TrimBack(range)) {
        ending = error_ != 0 ? Ending::MediumGone : Ending::Stopped;
        break;
      }
    }
  }
  seconds_ = std::chrono::duration<double>(Clock::now() - start).count();
  return ending;
}

bool SurfaceScan::TrimBack(ByteRange range) {
  // The last sector first: inside a dead zone that one failed read ends it.
  // Then whole requests while they read, then sectors again up to the failure.
  bool sectors = true;
  bool first = true;
  while (range.end > range.begin) {
    if (Stopping()) return false;
    const std::int64_t unit = sectors ? sector_ : request_;
    const std::int64_t begin = std::max(range.begin, range.end - unit);
    const Got got = Read(begin, range.end - begin);
    if (got.error == 0) {
      MarkRead(begin, got, range.end - begin);
      range.end = begin;
      if (first) sectors = false;
      first = false;
      continue;
    }
    if (MediumGone(got.error)) {
      error_ = got.error;
      return false;
    }
    first = false;
    if (!sectors) {  // somewhere in this request: find it from its end
      sectors = true;
      continue;
    }
    map_.Mark(begin, range.end, Status::Unreadable);
    return true;
  }
  return true;
}

}  // namespace zodizede::surface
