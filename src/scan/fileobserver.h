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

// A regular file the walk is about to read.
struct FileStart {
  std::string_view name;          // as its directory lists it
  std::string_view relativePath;  // below the root, '/'-separated, no leading '/'
  std::int64_t size = -1;         // at its open; -1 when it could not be opened
  std::int64_t modifiedNs = 0;    // modification time, nanoseconds since the epoch
};

// How the read of that file ended.
struct FileEnd {
  bool failed = false;               // counted as a read error: the open or a read failed
  bool complete = false;             // read to its end without a failure and without a stop
  std::int64_t size = -1;            // as the file is once its read has ended; -1 when unknown
  std::int64_t bytesRead = 0;        // the bytes handed to BlockRead
  std::int64_t firstBadOffset = -1;  // the first byte that could not be read; -1 when none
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
  virtual void BlockRead(const char* data, std::size_t size) {
    (void)data;
    (void)size;
  }
  virtual void FileEnded(const FileEnd& end) { (void)end; }
  // The walk is over; complete when every directory was walked to its end.
  virtual void WalkEnded(bool complete) { (void)complete; }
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
  void FileEnded(const FileEnd& end) override;
  void WalkEnded(bool complete) override;

 private:
  std::vector<FileObserver*> observers_;
};

}  // namespace zodizede
