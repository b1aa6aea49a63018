#pragma once
// What the walk tells, file by file, to the reports that want more than the
// counts: where a file fails, whether its content matches a checksum list the
// medium carries, what changed since the last check. Every call comes from the
// job's thread in walk order and must return quickly: an observer with heavy
// work (hashing) hands the bytes to a thread of its own.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zodizede {

class ScanLog;

// The bytes the walk hands to BlockRead and BytesRecovered stay as they came
// while it hands on this many more: an observer may work on them on a thread
// of its own, without copying them, as long as no more than this many of
// them still wait for it when its call returns.
inline constexpr std::size_t kBlocksKept = 15;

// A regular file the walk is about to read.
struct FileStart {
  std::string_view name;          // as its directory lists it
  std::string_view relativePath;  // below the root, '/'-separated, no leading '/'
  std::int64_t size = -1;         // at its open; -1 when it could not be opened
  std::int64_t modifiedNs = 0;    // modification time, nanoseconds since the epoch
  std::uint32_t mode = 0;         // permission bits (07777) at its open
};

// Bytes [begin, end) of a file.
struct ByteRange {
  std::int64_t begin = 0;
  std::int64_t end = 0;
  bool operator==(const ByteRange&) const = default;
};

// Adds [begin, end) to ascending, joined ranges and keeps them so: cheap
// when it lies at or past the last one, as a read going forward adds them.
void AppendRange(std::vector<ByteRange>& ranges, std::int64_t begin, std::int64_t end);
// ranges ascending, with overlapping and touching ones joined.
std::vector<ByteRange> JoinedRanges(std::vector<ByteRange> ranges);
// What [0, size) holds outside ranges (ascending, joined).
std::vector<ByteRange> MissingRanges(const std::vector<ByteRange>& ranges, std::int64_t size);

// How the read of that file ended.
struct FileEnd {
  bool failed = false;               // counted as a read error: the open or a read failed
  bool complete = false;             // read to its end without a failure and without a stop
  std::int64_t size = -1;            // as the file is once its read has ended; -1 when unknown
  std::int64_t bytesRead = 0;        // the bytes handed to BlockRead
  std::int64_t firstBadOffset = -1;  // the first byte that could not be read; -1 when none
  // What firstBadOffset is exact to: a page (4096) where direct reads found
  // the failing page; 0 where only a buffered read failed, which the page
  // cache fails for a whole folio (64 KiB and more) around the damage, so
  // firstBadOffset may lie up to that much before it.
  std::int64_t exactTo = 0;
  // The bytes that came off the medium: bytesRead, plus with a damage map
  // those read past the file's failures.
  std::int64_t readableBytes = 0;

  // Reads that succeeded but took long enough to be a drive retrying (see
  // blocktimes.h); a failed read is never counted here. The slowest one is
  // given for every file whose blocks were timed; 0 and -1 when none was.
  std::int32_t slowBlocks = 0;
  std::int64_t slowestBlockNs = 0;
  std::int64_t slowestBlockOffset = -1;

  // A damage map (zodizede-check --map): a failed file read on past its
  // failures to its end. Both lists are ascending and never overlap; what
  // lies in neither, from firstBadOffset on, was read.
  bool mapped = false;
  std::vector<ByteRange> unreadable;  // reads of these bytes failed
  std::vector<ByteRange> untried;     // skipped after repeated failures, or left by a stop

  // Bytes an earlier read holds (HeldBytes) and this walk did not read
  // again; a file held whole is not read at all. Such a file is neither
  // complete nor failed unless what was missing failed.
  std::int64_t heldBytes = 0;

  // Read to its end, but with a slow block: the medium may be wearing out.
  bool Weak() const noexcept { return complete && slowBlocks > 0; }
};

class FileObserver {
 public:
  virtual ~FileObserver() = default;

  // Whether ReadFirst can ever say yes; a walk asks it only then, since
  // ordering a directory's files costs one more pass over its listing.
  virtual bool OrdersFiles() const { return false; }
  // Files of a directory for which this is true are read before its other
  // files: a checksum list must be known before the files it names.
  virtual bool ReadFirst(std::string_view name) const {
    (void)name;
    return false;
  }
  // The walk entered a directory; "" is the root.
  virtual void DirectoryEntered(std::string_view relativePath) { (void)relativePath; }
  // An entry the walk does not read: a link, FIFO, socket or device, or a
  // directory on another file system.
  virtual void EntrySkipped(std::string_view relativePath) { (void)relativePath; }
  virtual void FileStarted(const FileStart& file) { (void)file; }
  // The next bytes of the current file exactly as they came off the medium,
  // in order from offset 0 without gaps; none after the file's first failure.
  // They stay as they are while kBlocksKept more are handed on.
  virtual void BlockRead(const char* data, std::size_t size) {
    (void)data;
    (void)size;
  }
  // Bytes of the current file read after its first failure (a damage map,
  // a rescue's further passes), at offset: not in order, and never bytes
  // BlockRead already handed on.
  virtual void BytesRecovered(std::int64_t offset, const char* data, std::size_t size) {
    (void)offset;
    (void)data;
    (void)size;
  }
  virtual void FileEnded(const FileEnd& end) { (void)end; }
  // The files of the directory entered last have all been read, or the walk
  // stopped among them. Lines an observer adds to the log about them go in
  // here: under that directory's DIR: line, before the next one.
  virtual void DirectoryFilesEnded(ScanLog& log) { (void)log; }
  // The walk is over; complete when every directory was walked to its end.
  virtual void WalkEnded(bool complete) { (void)complete; }
};

// What an earlier read of a volume already holds of its files (a rescue
// resumed into the folder of an earlier one): the walk reads only the rest.
class HeldBytes {
 public:
  virtual ~HeldBytes() = default;
  // The ranges of file (ascending, joined, within its size) that need not
  // be read again; empty to read it all. Asked after FileStarted.
  virtual std::vector<ByteRange> Held(const FileStart& file) = 0;
};

// Hands every call on to each observer added, in the order they were added.
class FileObservers final : public FileObserver {
 public:
  void Add(FileObserver& observer) { observers_.push_back(&observer); }
  bool Empty() const noexcept { return observers_.empty(); }

  bool OrdersFiles() const override;
  bool ReadFirst(std::string_view name) const override;
  void DirectoryEntered(std::string_view relativePath) override;
  void EntrySkipped(std::string_view relativePath) override;
  void FileStarted(const FileStart& file) override;
  void BlockRead(const char* data, std::size_t size) override;
  void BytesRecovered(std::int64_t offset, const char* data, std::size_t size) override;
  void FileEnded(const FileEnd& end) override;
  void DirectoryFilesEnded(ScanLog& log) override;
  void WalkEnded(bool complete) override;

 private:
  std::vector<FileObserver*> observers_;
};

}  // namespace zodizede
