#include "scan/walk.h"

#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <vector>

namespace zodizede {

namespace {

// Room kept below the deepest directory level for the calls it still makes:
// reading a file, a display step, a log line.
constexpr std::uintptr_t kStackReserve = 512 * 1024;

// The walk descends one call per directory level; this is how low the
// calling thread's stack lets it go. 0 where the stack cannot be found.
std::uintptr_t StackLimit() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
  void* base = nullptr;
  std::size_t size = 0;
  const bool known = pthread_attr_getstack(&attributes, &base, &size) == 0;
  pthread_attr_destroy(&attributes);
  if (!known || size <= kStackReserve) return 0;
  return reinterpret_cast<std::uintptr_t>(base) + kStackReserve;
}

}  // namespace

std::string JoinPath(const std::string& path, const std::string& name) {
  if (!path.empty() && path.back() == '/') return path + name;
  return path + "/" + name;
}

Walk::Walk(ScanState& state, const std::atomic<bool>& terminated, ScanDisplay& display, ScanLog& log,
           dev_t rootDevice, FileObservers& observers, DamageReport& damage, WalkOptions options)
    : state_(state),
      terminated_(terminated),
      display_(display),
      log_(log),
      rootDevice_(rootDevice),
      observers_(observers),
      damage_(damage),
      options_(options),
      rootLength_(state.RootPath.size()),
      stackLimit_(StackLimit()) {}

bool Walk::StackNearlyFull() const noexcept {
  return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < stackLimit_;
}

std::string Walk::RelativePath(const std::string& path, const std::string& name) const {
  std::string relative = path.size() > rootLength_ ? path.substr(rootLength_) : std::string();
  if (!relative.empty() && relative.front() == '/') relative.erase(0, 1);
  if (name.empty()) return relative;
  return relative.empty() ? name : relative + "/" + name;
}

const std::string& Walk::FileRelativePath(const std::string& path, const std::string& name) {
  if (path != relativeFrom_) {
    relativeFrom_ = path;
    relativeDirectory_ = RelativePath(path);
  }
  relativeFile_ = relativeDirectory_;
  if (!relativeFile_.empty()) relativeFile_ += '/';
  relativeFile_ += name;
  return relativeFile_;
}

namespace {

std::int64_t AlignDown(std::int64_t offset, std::int64_t unit) { return offset / unit * unit; }

}  // namespace

char* Walk::Buffer() {
  std::unique_ptr<Block>& block = ring_[next_];
  if (!block) block = std::make_unique_for_overwrite<Block>();
  last_ = block->bytes;
  return block->bytes;
}

void Walk::HandedOn() noexcept { next_ = (next_ + 1) % ring_.size(); }

ReadOnlyFile::ReadResult Walk::TimedRead(ReadOnlyFile& file, std::size_t count, std::int64_t offset, bool at,
                                         FileEnd& end) {
  char* buffer = Buffer();
  const auto read = [&] { return at ? file.ReadAt(buffer, count, offset) : file.Read(buffer, count); };
  if (!options_.timeBlocks) return read();
  using Clock = std::chrono::steady_clock;  // the monotonic clock, read through the vDSO
  const Clock::time_point start = Clock::now();
  const ReadOnlyFile::ReadResult got = read();
  if (!got.failed)
    NoteTime(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count(), offset, end);
  return got;
}

void Walk::NoteTime(std::int64_t ns, std::int64_t offset, FileEnd& end) {
  if (blockTimes_.Slow(ns)) ++end.slowBlocks;
  if (ns > end.slowestBlockNs) {
    end.slowestBlockNs = ns;
    end.slowestBlockOffset = offset;
  }
}

ReadOnlyFile::ReadResult Walk::ReadPage(ReadOnlyFile& file, std::size_t count, std::int64_t offset,
                                        FileEnd& end) {
  if (!file.DirectOpen()) return TimedRead(file, count, offset, true, end);
  char* buffer = Buffer();
  constexpr auto kAlign = static_cast<std::int64_t>(kDirectAlignment);
  const std::int64_t base = AlignDown(offset, kAlign);
  const std::int64_t skip = offset - base;
  const std::int64_t length = AlignDown(skip + static_cast<std::int64_t>(count) + kAlign - 1, kAlign);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  ReadOnlyFile::ReadResult got = file.ReadDirectAt(buffer, static_cast<std::size_t>(length), base);
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
  if (got.failed && length > kAlign) {
    // A direct read fails as a whole: page by page to the first that fails,
    // so that the read gives the good bytes before it, as a buffered read
    // of the fault file system does.
    got = {};
    for (std::int64_t page = base; page < base + length; page += kAlign) {
      const ReadOnlyFile::ReadResult one =
          file.ReadDirectAt(buffer + (page - base), static_cast<std::size_t>(kAlign), page);
      got.bytes += one.bytes;
      if (one.failed || one.bytes < static_cast<std::size_t>(kAlign)) {
        got.failed = one.failed;
        break;
      }
    }
  }
  // What lies before offset is not asked for; what lies past count neither.
  const auto wanted = static_cast<std::int64_t>(got.bytes) - skip;
  got.bytes = static_cast<std::size_t>(std::clamp<std::int64_t>(wanted, 0, static_cast<std::int64_t>(count)));
  if (!got.failed && options_.timeBlocks) NoteTime(ns, offset, end);
  return got;
}

const char* Walk::BytesOf(const ReadOnlyFile& file, std::int64_t offset) const {
  if (!file.DirectOpen()) return last_;
  return last_ + (offset - AlignDown(offset, static_cast<std::int64_t>(kDirectAlignment)));
}

bool Walk::ReadOnDirect(ReadOnlyFile& file, std::int64_t size, FileEnd& end) {
  if (!file.OpenDirect()) return false;
  const bool observed = !observers_.Empty();
  while (end.bytesRead < size) {
    if (Stopped()) return false;
    const std::int64_t at = end.bytesRead;
    const auto count = static_cast<std::size_t>(std::min(static_cast<std::int64_t>(kBlockSize), size - at));
    const ReadOnlyFile::ReadResult got = ReadPage(file, count, at, end);
    // Direct reads refused after all (not aligned as this file system
    // wants): the buffered answer stands.
    if (got.failed && got.bytes == 0 && file.Error() == EINVAL) return false;
    if (got.bytes > 0 && observed) {
      observers_.BlockRead(BytesOf(file, at), got.bytes);
      HandedOn();
    }
    end.bytesRead += static_cast<std::int64_t>(got.bytes);
    // A display step after each whole block, as the buffered reads give.
    const std::int64_t block = static_cast<std::int64_t>(kBlockSize);
    const std::int64_t full = size / block;
    if (at % block == 0 && got.bytes == kBlockSize && at / block < full) {
      state_.FilePercent = static_cast<std::int32_t>((at / block * 100 + 100) / full);
      state_.FileBytesRead = end.bytesRead;
      display_.UpdateProgress(state_);
    }
    if (got.failed) {
      end.firstBadOffset = end.bytesRead;
      end.exactTo = kMapPage;
      return false;
    }
    if (got.bytes < count) break;  // the file shrank
  }
  // Every page read: the buffered failure was the page cache's answer for
  // a folio, not the medium's.
  return true;
}

bool Walk::MapDamage(ReadOnlyFile& file, std::int64_t size, FileEnd& end) {
  return MapRanges(file, {{end.firstBadOffset, size}}, end);
}

bool Walk::MapForward(ReadOnlyFile& file, std::int64_t begin, std::int64_t stop, FileEnd& end) {
  std::int64_t at = begin;
  int failures = 0;  // in a row
  std::int64_t skip = kMapFirstSkip;
  bool cut = false;
  // Forward, page by page past each failure, skipping ahead in growing steps
  // once failures keep coming.
  while (at < stop) {
    if (Stopped()) {
      cut = true;
      break;
    }
    const auto count = static_cast<std::size_t>(std::min<std::int64_t>(kBlockSize, stop - at));
    const ReadOnlyFile::ReadResult got = ReadPage(file, count, at, end);
    Recovered(file, at, got.bytes);
    end.readableBytes += static_cast<std::int64_t>(got.bytes);
    at += static_cast<std::int64_t>(got.bytes);
    if (!got.failed) {
      if (got.bytes < count) break;  // the file shrank
      failures = 0;
      skip = kMapFirstSkip;
    } else if (MediumGone(file.Error())) {
      cut = true;
      break;
    } else {
      const std::int64_t next = std::min(stop, AlignDown(at, kMapPage) + kMapPage);
      AppendRange(end.unreadable, at, next);
      at = next;
      if (++failures >= kMapFailuresBeforeSkip && at < stop) {
        const std::int64_t to = std::min(stop, at + skip);
        AppendRange(end.untried, at, to);
        at = to;
        skip = std::min(skip * 2, kMapLargestSkip);
      }
    }
    state_.FilePercent = static_cast<std::int32_t>(at * 100 / stop);
    display_.UpdateProgress(state_);
  }
  if (cut) AppendRange(end.untried, at, stop);
  return !cut;
}

bool Walk::MapRanges(ReadOnlyFile& file, const std::vector<ByteRange>& ranges, FileEnd& end) {
  end.mapped = true;
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    if (!MapForward(file, ranges[i].begin, ranges[i].end, end)) {
      for (++i; i < ranges.size(); ++i) AppendRange(end.untried, ranges[i].begin, ranges[i].end);
      return false;
    }
  }
  // Back into each skipped range from the readable bytes after it, to give
  // back what the skip stepped over beyond the dead zone.
  bool trimmed = true;
  for (ByteRange& range : end.untried) {
    if (!TrimBack(file, range, end)) {
      trimmed = false;
      break;
    }
  }
  std::erase_if(end.untried, [](const ByteRange& r) { return r.end <= r.begin; });
  end.unreadable = JoinedRanges(std::move(end.unreadable));
  return trimmed;
}

bool Walk::TrimBack(ReadOnlyFile& file, ByteRange& range, FileEnd& end) {
  // The last page first: inside a dead zone that one failed read ends it.
  // Then whole blocks while they read, then pages again up to the failure.
  bool pages = true;
  bool first = true;
  while (range.end > range.begin) {
    if (Stopped()) return false;
    const std::int64_t unit = pages ? kMapPage : static_cast<std::int64_t>(kBlockSize);
    const std::int64_t begin = std::max(range.begin, AlignDown(range.end - 1, unit));
    const ReadOnlyFile::ReadResult got =
        ReadPage(file, static_cast<std::size_t>(range.end - begin), begin, end);
    if (!got.failed && static_cast<std::int64_t>(got.bytes) == range.end - begin) {
      Recovered(file, begin, got.bytes);
      end.readableBytes += range.end - begin;
      range.end = begin;
      if (first) pages = false;
      first = false;
      continue;
    }
    if (got.failed && MediumGone(file.Error())) return false;
    first = false;
    if (!pages) {  // somewhere in this block: find it from its end
      pages = true;
      continue;
    }
    // A failed page (or the file shrank): its good start read, the rest not.
    Recovered(file, begin, got.bytes);
    end.readableBytes += static_cast<std::int64_t>(got.bytes);
    end.unreadable.push_back({begin + static_cast<std::int64_t>(got.bytes), range.end});
    range.end = begin;
    return true;
  }
  return true;
}

void Walk::Recovered(const ReadOnlyFile& file, std::int64_t offset, std::size_t bytes) {
  if (bytes > 0 && !observers_.Empty()) {
    observers_.BytesRecovered(offset, BytesOf(file, offset), bytes);
    HandedOn();
  }
}

bool Walk::TryPages(ReadOnlyFile& file, ByteRange range, FileEnd& end, std::vector<ByteRange>& failed,
                    ByteRange& rest) {
  for (std::int64_t page = range.begin; page < range.end;) {
    if (Stopped()) {
      rest = {page, range.end};
      return false;
    }
    const std::int64_t next = std::min(range.end, AlignDown(page, kMapPage) + kMapPage);
    const ReadOnlyFile::ReadResult got = ReadPage(file, static_cast<std::size_t>(next - page), page, end);
    Recovered(file, page, got.bytes);
    end.readableBytes += static_cast<std::int64_t>(got.bytes);
    if (got.failed && MediumGone(file.Error())) {
      rest = {page + static_cast<std::int64_t>(got.bytes), range.end};
      return false;
    }
    AppendRange(failed, page + static_cast<std::int64_t>(got.bytes), next);
    page = next;
  }
  return true;
}

bool Walk::Scrape(ReadOnlyFile& file, FileEnd& end) {
  // What the skips stepped over, page by page: in a dead zone that costs a
  // failed read a page, which a rescue pays to give back what still reads.
  std::vector<ByteRange> untried = std::move(end.untried);
  end.untried.clear();
  for (std::size_t i = 0; i < untried.size(); ++i) {
    ByteRange rest;
    if (!TryPages(file, untried[i], end, end.unreadable, rest)) {
      AppendRange(end.untried, rest.begin, rest.end);
      for (++i; i < untried.size(); ++i) AppendRange(end.untried, untried[i].begin, untried[i].end);
      break;
    }
  }
  end.unreadable = JoinedRanges(std::move(end.unreadable));
  if (!end.untried.empty()) return false;
  // Then every failed page again: a drive that retries differently, a disc
  // that warmed up, a marginal sector may give it on a later try.
  for (int pass = 0; pass < options_.retries && !end.unreadable.empty(); ++pass) {
    std::vector<ByteRange> still;
    for (std::size_t i = 0; i < end.unreadable.size(); ++i) {
      ByteRange rest;
      if (!TryPages(file, end.unreadable[i], end, still, rest)) {
        AppendRange(still, rest.begin, rest.end);
        for (++i; i < end.unreadable.size(); ++i)
          AppendRange(still, end.unreadable[i].begin, end.unreadable[i].end);
        end.unreadable = std::move(still);
        return false;
      }
    }
    end.unreadable = std::move(still);
  }
  return true;
}

WalkResult Walk::ScanDirectory(DirectoryHandle& dir, std::string& path) {
  if (Stopped()) return WalkResult::Failed;
  // A tree deeper than the stack holds (a crafted medium) fails like a
  // directory that cannot be entered, instead of overflowing it.
  if (StackNearlyFull()) return WalkResult::Failed;
  if (!observers_.Empty()) observers_.DirectoryEntered(RelativePath(path));
  const WalkResult files = CheckDirectoryFiles(dir, path);
  if (!observers_.Empty()) observers_.DirectoryFilesEnded(log_);
  if (files == WalkResult::Failed) return WalkResult::Failed;

  // The subdirectories' names are taken first and the listing closed, so
  // that a deep tree holds no listing per level: one directory handle is
  // open at a time and the way back up is "..", checked to be where we came
  // from. They are entered in the order they lie on the medium, as files
  // are read: file systems keep a directory's files near it, so the walk
  // goes on over the medium instead of seeking back and forth in the order
  // of the names' hashes.
  std::vector<OrderedFile> subdirectories;
  {
    DirectoryListing listing(dir);
    DirectoryEntry entry;
    while (listing.Next(entry)) {
      if (Stopped()) return WalkResult::Failed;
      if (entry.type == EntryType::Directory) subdirectories.push_back({std::move(entry.name), entry.inode});
    }
    if (listing.Failed()) return WalkResult::Failed;
  }
  PutInMediumOrder(dir, subdirectories, directoryOffsets_);

  for (const OrderedFile& subdirectory : subdirectories) {
    const std::string& name = subdirectory.name;
    if (Stopped()) return WalkResult::Failed;
    DirectoryHandle child = DirectoryHandle::OpenChild(dir, name);
    if (!child.Valid()) return WalkResult::Failed;
    if (child.Device() != rootDevice_) {  // another file system mounted here
      if (!observers_.Empty()) observers_.EntrySkipped(RelativePath(path, name));
      continue;
    }

    // Extended in place: a copy per level would cost the square of the depth.
    const std::size_t parentLength = path.size();
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    log_.Directory(path);
    display_.ShowCurrentDirectory(state_, path);

    const dev_t parentDevice = dir.Device();
    const ino_t parentInode = dir.Inode();
    dir = DirectoryHandle();
    if (ScanDirectory(child, path) == WalkResult::Failed) return WalkResult::Failed;
    dir = DirectoryHandle::OpenParent(child, parentDevice, parentInode);
    if (!dir.Valid()) return WalkResult::Failed;  // the tree was moved under us
    path.resize(parentLength);
  }
  return WalkResult::Done;
}

WalkResult Walk::CheckDirectoryFiles(const DirectoryHandle& dir, const std::string& path) {
  DirectoryEntry entry;
  // Names read ahead of the others, on a pass of their own: an observer must
  // know them (checksum lists) before it sees the files they speak of.
  std::vector<std::string> first;
  if (observers_.OrdersFiles()) {
    DirectoryListing listing(dir);
    while (listing.Next(entry)) {
      if (entry.type == EntryType::File && observers_.ReadFirst(entry.name))
        first.push_back(std::move(entry.name));
    }
    if (listing.Failed()) return WalkResult::Failed;
    readingFirst_ = true;
    for (const std::string& name : first) {
      if (CheckFile(dir, name, path) == WalkResult::Failed) {
        readingFirst_ = false;
        return WalkResult::Failed;
      }
    }
    readingFirst_ = false;
  }
  DirectoryListing listing(dir);
  for (bool more = true; more;) {
    ordered_.clear();
    while (ordered_.size() < kFilesOrderedAtOnce && (more = listing.Next(entry))) {
      if (entry.type == EntryType::Other) {
        if (!observers_.Empty()) observers_.EntrySkipped(RelativePath(path, entry.name));
        continue;
      }
      if (entry.type != EntryType::File) continue;
      if (!first.empty() && std::find(first.begin(), first.end(), entry.name) != first.end()) continue;
      ordered_.push_back({std::move(entry.name), entry.inode});
    }
    PutInMediumOrder(dir, ordered_, fileOffsets_);
    for (const OrderedFile& file : ordered_) {
      if (CheckFile(dir, file.name, path) == WalkResult::Failed) return WalkResult::Failed;
    }
  }
  // A listing that breaks off halfway would leave files unread: that is a
  // failed walk, not a finished one.
  return listing.Failed() ? WalkResult::Failed : WalkResult::Done;
}

void Walk::PutInMediumOrder(const DirectoryHandle& dir, std::vector<OrderedFile>& entries, bool& byData) {
  if (entries.size() < 2) return;
  // A directory lists its entries in the order of their names' hashes (ext4,
  // XFS) or of their names; on a medium that seeks, reading them so costs a
  // seek an entry, reading them where their data lie costs almost none.
  for (OrderedFile& entry : entries) {
    if (!byData) break;
    bool unsupported = false;
    const std::optional<std::uint64_t> offset = DataOffset(dir, entry.name, unsupported);
    if (unsupported) byData = false;
    // One that cannot be opened fails all the same: first, at no cost.
    entry.place = offset.value_or(0);
  }
  if (!byData) {
    for (OrderedFile& entry : entries) entry.place = entry.inode;
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const OrderedFile& a, const OrderedFile& b) { return a.place < b.place; });
}

WalkResult Walk::CheckFile(const DirectoryHandle& dir, const std::string& name, const std::string& path) {
  ++state_.FilesChecked;
  state_.CurrentFile = name;
  state_.FileBytesRead = 0;
  if (Stopped()) return WalkResult::Failed;

  ReadOnlyFile file(dir, name);
  const std::int64_t size = file.SizeAtOpen();
  if (file.IsOpen()) {
    // The bytes must come from the medium, not from pages cached by an
    // earlier read.
    file.DropCache();
    file.AdviseSequential();
  }
  const bool observed = !observers_.Empty();
  const FileStart start{name, FileRelativePath(path, name), size, file.ModifiedNsAtOpen(), file.ModeAtOpen()};
  // A checksum list is always read: the files it names are compared from
  // its lines.
  if (observed) observers_.FileStarted(start);
  std::vector<ByteRange> held;
  if (options_.held != nullptr && size > 0 && !readingFirst_) held = options_.held->Held(start);
  display_.UpdateProgress(state_);

  FileEnd end;
  // Every file an observer heard start also ends for it, a stopped one too.
  const auto stop = [&] {
    end.size = file.Size();
    if (end.heldBytes == 0) end.readableBytes = end.bytesRead;
    if (observed) observers_.FileEnded(end);
    return WalkResult::Failed;
  };
  // One read of at most count bytes; false when it failed.
  const auto read = [&](std::size_t count) {
    const ReadOnlyFile::ReadResult got = TimedRead(file, count, end.bytesRead, false, end);
    if (got.bytes > 0 && observed) {
      observers_.BlockRead(last_, got.bytes);
      HandedOn();
    }
    end.bytesRead += static_cast<std::int64_t>(got.bytes);
    if (got.failed) end.firstBadOffset = end.bytesRead;
    return !got.failed;
  };

  bool failed = false;
  bool cut = false;      // stopped, or the medium went, during the map
  bool resumed = false;  // only what the earlier rescue lacks is read
  if (size < 0) {
    if (Stopped()) return stop();
    failed = true;
  } else if (!held.empty()) {
    resumed = true;
    for (const ByteRange& r : held) end.heldBytes += std::min(r.end, size) - std::min(r.begin, size);
    const std::vector<ByteRange> missing = MissingRanges(held, size);
    if (!missing.empty()) {
      cut = !MapRanges(file, missing, end);
      if (!cut && options_.scrape) cut = !Scrape(file, end);
      if (cut && Stopped()) return stop();
      failed = !end.unreadable.empty() || !end.untried.empty();
      if (failed) {
        end.firstBadOffset = end.unreadable.empty() ? end.untried.front().begin
                             : end.untried.empty()
                                 ? end.unreadable.front().begin
                                 : std::min(end.unreadable.front().begin, end.untried.front().begin);
        end.exactTo = kMapPage;
      }
    }
  } else {
    const std::int64_t full = size / static_cast<std::int64_t>(kBlockSize);
    const std::int64_t tail = size % static_cast<std::int64_t>(kBlockSize);
    for (std::int64_t k = 0; k < full; ++k) {
      if (Stopped()) return stop();
      if (!read(kBlockSize)) {
        failed = true;
        break;
      }
      state_.FilePercent = static_cast<std::int32_t>((k * 100 + 100) / full);
      state_.FileBytesRead += static_cast<std::int64_t>(kBlockSize);
      display_.UpdateProgress(state_);
    }
    if (!failed && tail > 0 && !read(static_cast<std::size_t>(tail))) failed = true;
    // The page cache fails a whole folio: direct reads find the page that
    // really fails, and give what reads before it.
    if (failed && !MediumGone(file.Error())) {
      const std::int64_t buffered = end.firstBadOffset;
      if (ReadOnDirect(file, size, end)) {
        failed = false;
        end.firstBadOffset = -1;
      } else if (Stopped()) {
        return stop();
      } else if (end.exactTo == 0) {
        end.firstBadOffset = buffered;
      }
    }
  }
  if (!resumed) end.readableBytes = end.bytesRead;
  if (failed) {
    ++state_.ErrorCount;
    log_.Error(name);
    display_.ReadFailed(JoinPath(path, name));
  }
  // The map reads on past the failure; a stop or a medium that goes during
  // it ends the walk as it would have during the first read.
  if (!resumed && failed && options_.mapDamage && end.firstBadOffset >= 0 && !MediumGone(file.Error())) {
    cut = !MapDamage(file, size, end);
    if (!cut && options_.scrape) cut = !Scrape(file, end);
  }

  state_.FilePercent = 100;
  // The size asked again, as the file is now; a file that could not be
  // opened adds nothing.
  const std::int64_t sizeNow = file.Size();
  if (sizeNow > 0) state_.BytesRead += std::max<std::int64_t>(0, sizeNow - end.heldBytes);
  state_.FileBytesRead = 0;
  end.failed = failed;
  // Bytes held from an earlier read did not come off the medium now.
  end.complete = !failed && !resumed;
  end.size = sizeNow;
  if (failed || end.Weak()) damage_.FileEnded(JoinPath(path, name), end);
  if (observed) observers_.FileEnded(end);
  display_.UpdateProgress(state_);
  file.DropCache();
  // A medium that has gone fails every file still to come: end the walk
  // here instead of counting each of them as unreadable.
  return cut || (failed && MediumGone(file.Error())) ? WalkResult::Failed : WalkResult::Done;
}

}  // namespace zodizede
