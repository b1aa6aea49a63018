#pragma once
// Directory and file access for the walk: everything relative to an open
// directory, nothing through the process's current directory, no symbolic
// link ever followed.

#include <dirent.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zodizede {

// An open directory. Move-only; closes on destruction.
class DirectoryHandle {
 public:
  DirectoryHandle() = default;
  ~DirectoryHandle();
  DirectoryHandle(DirectoryHandle&& other) noexcept;
  DirectoryHandle& operator=(DirectoryHandle&& other) noexcept;
  DirectoryHandle(const DirectoryHandle&) = delete;
  DirectoryHandle& operator=(const DirectoryHandle&) = delete;

  // Opens a directory by path (the root of a walk).
  static DirectoryHandle Open(const std::string& path);
  // Opens a subdirectory of parent by name, without following a link.
  static DirectoryHandle OpenChild(const DirectoryHandle& parent, const std::string& name);
  // Opens ".." of dir; Valid() only when it is the directory with identity
  // (device, inode), so that a directory moved during the walk is noticed.
  static DirectoryHandle OpenParent(const DirectoryHandle& dir, dev_t device, ino_t inode);

  bool Valid() const noexcept { return fd_ >= 0; }
  int Fd() const noexcept { return fd_; }
  dev_t Device() const noexcept { return device_; }
  ino_t Inode() const noexcept { return inode_; }

 private:
  explicit DirectoryHandle(int fd);
  void Close() noexcept;
  int fd_ = -1;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

enum class EntryType { File, Directory, Other };  // Other: links, FIFOs, sockets, devices

struct DirectoryEntry {
  std::string name;
  EntryType type = EntryType::Other;
  ino_t inode = 0;  // as the listing gives it
};

// One pass over a directory's entries, "." and ".." left out. Closes on
// destruction. Failed() tells an unreadable directory from the end.
class DirectoryListing {
 public:
  explicit DirectoryListing(const DirectoryHandle& dir);
  ~DirectoryListing();
  DirectoryListing(const DirectoryListing&) = delete;
  DirectoryListing& operator=(const DirectoryListing&) = delete;

  bool Next(DirectoryEntry& entry);  // false at the end or on failure
  bool Failed() const noexcept { return failed_; }

 private:
  DIR* dir_ = nullptr;
  int dirFd_ = -1;
  bool failed_ = false;
};

// True for an error that means the medium itself has gone (a device pulled
// out, a file system whose server died or whose connection was aborted), not
// one unreadable spot: every later call on that volume fails the same way.
bool MediumGone(int error) noexcept;

// Where the data of dir's file name begins on its device: its first
// extent's physical offset, as the FIEMAP ioctl tells it; 0 for a file
// without blocks of its own (empty, or held in its inode). nullopt when the
// file cannot be opened or asked; then unsupported says whether the file
// system cannot say it for any file (no FIEMAP: squashfs, iso9660, FUSE).
std::optional<std::uint64_t> DataOffset(const DirectoryHandle& dir, const std::string& name,
                                        bool& unsupported);

// What direct reads are aligned to: a page, which every common device's
// logical block divides (512 bytes, 2048 on optical discs, 4096).
inline constexpr std::size_t kDirectAlignment = 4096;

// A regular file opened for one sequential read. Closes on destruction.
class ReadOnlyFile {
 public:
  ReadOnlyFile(const DirectoryHandle& dir, const std::string& name);
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  bool IsOpen() const noexcept { return fd_ >= 0; }
  // The size now, or -1 when it cannot be told.
  std::int64_t Size() const;
  // As the open found them: the size (-1 when not open) and the
  // modification time in nanoseconds since the epoch (0 when not open).
  // Taken from the open's own look at the file, which a walk of many small
  // files would otherwise repeat per file.
  std::int64_t SizeAtOpen() const noexcept { return sizeAtOpen_; }
  std::int64_t ModifiedNsAtOpen() const noexcept { return modifiedNsAtOpen_; }
  // Its permission bits (st_mode & 07777) as the open found them; 0 when not open.
  std::uint32_t ModeAtOpen() const noexcept { return modeAtOpen_; }

  struct ReadResult {
    std::size_t bytes = 0;  // placed in the buffer, the good ones before a failure included
    bool failed = false;    // the device failed the read
  };
  // Reads up to count bytes, looping over short reads and EINTR until
  // count bytes or end of file.
  ReadResult Read(void* buffer, std::size_t count);
  // The same from offset, leaving the file position alone: for reading on
  // past a failure, where the position stays at the failed read.
  ReadResult ReadAt(void* buffer, std::size_t count, std::int64_t offset);
  // Opens the same file once more for direct reads (O_DIRECT: no page
  // cache, no read-ahead), so that a failure is told apart page by page:
  // the page cache fails a whole folio of 64 KiB or more at once. False
  // where the file system refuses direct I/O; true when already open.
  bool OpenDirect();
  bool DirectOpen() const noexcept { return directFd_ >= 0; }
  // A direct read: buffer, count and offset aligned to kDirectAlignment.
  // Short at the end of the file, as Read.
  ReadResult ReadDirectAt(void* buffer, std::size_t count, std::int64_t offset);
  // errno of the failed open or the last failed read; 0 when neither failed.
  int Error() const noexcept { return error_; }
  // Lets go of this file's pages in the page cache, so that the next read
  // comes from the medium and a large check does not flush the user's cache.
  void DropCache() const;
  // Tells the kernel the file is read once from start to end.
  void AdviseSequential() const;

 private:
  ReadResult ReadFrom(int fd, void* buffer, std::size_t count,
                      std::int64_t offset);  // offset -1: the position
  int fd_ = -1;
  int directFd_ = -1;
  int error_ = 0;
  std::int64_t sizeAtOpen_ = -1;
  std::int64_t modifiedNsAtOpen_ = 0;
  std::uint32_t modeAtOpen_ = 0;
};

// Writes all of `bytes` at the descriptor's position, going on after a
// short or interrupted write: 0 when all were written, else the errno
// (ENOSPC for a write that took nothing).
int WriteAll(int fd, std::string_view bytes);

}  // namespace zodizede
