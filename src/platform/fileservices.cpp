#include "platform/fileservices.h"

#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <utility>

namespace zodizede {

namespace {

constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

}  // namespace

DirectoryHandle::DirectoryHandle(int fd) : fd_(fd) {
  struct stat st {};
  if (fd_ >= 0 && fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
    device_ = st.st_dev;
    inode_ = st.st_ino;
  } else {
    Close();
  }
}

DirectoryHandle::~DirectoryHandle() { Close(); }

DirectoryHandle::DirectoryHandle(DirectoryHandle&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), device_(other.device_), inode_(other.inode_) {}

DirectoryHandle& DirectoryHandle::operator=(DirectoryHandle&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    device_ = other.device_;
    inode_ = other.inode_;
  }
  return *this;
}

void DirectoryHandle::Close() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

DirectoryHandle DirectoryHandle::Open(const std::string& path) {
  if (path.empty()) return DirectoryHandle();
  // The root itself may be reached through links (a mount point under a
  // linked /media); only what lies below it is never followed.
  return DirectoryHandle(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

DirectoryHandle DirectoryHandle::OpenChild(const DirectoryHandle& parent, const std::string& name) {
  if (!parent.Valid()) return DirectoryHandle();
  return DirectoryHandle(::openat(parent.fd_, name.c_str(), kDirectoryFlags));
}

DirectoryHandle DirectoryHandle::OpenParent(const DirectoryHandle& dir, dev_t device, ino_t inode) {
  if (!dir.Valid()) return DirectoryHandle();
  DirectoryHandle parent(::openat(dir.fd_, "..", kDirectoryFlags));
  if (parent.Valid() && (parent.device_ != device || parent.inode_ != inode)) return DirectoryHandle();
  return parent;
}

DirectoryListing::DirectoryListing(const DirectoryHandle& dir) {
  if (!dir.Valid()) {
    failed_ = true;
    return;
  }
  // fdopendir takes the descriptor over, so the listing opens the directory
  // afresh: its own position, and the handle stays usable for opening entries.
  dirFd_ = ::openat(dir.Fd(), ".", kDirectoryFlags);
  if (dirFd_ < 0) {
    failed_ = true;
    return;
  }
  dir_ = ::fdopendir(dirFd_);
  if (dir_ == nullptr) {
    ::close(dirFd_);
    failed_ = true;
  }
}

DirectoryListing::~DirectoryListing() {
  if (dir_ != nullptr) ::closedir(dir_);  // closes dirFd_ too
}

bool DirectoryListing::Next(DirectoryEntry& entry) {
  if (dir_ == nullptr) return false;
  for (;;) {
    errno = 0;
    const dirent* d = ::readdir(dir_);
    if (d == nullptr) {
      if (errno != 0) failed_ = true;
      return false;
    }
    const char* name = d->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    entry.name = name;
    entry.inode = d->d_ino;
    unsigned char type = d->d_type;
    if (type == DT_UNKNOWN) {
      // iso9660, UDF and some FUSE file systems do not say; ask without following.
      struct stat st {};
      if (::fstatat(dirFd_, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_LNK;
      } else {
        // Listed but not describable (its inode on a bad sector): handed on
        // as a file, so that its open fails the same way and it counts as
        // unreadable instead of vanishing from the check. ReadOnlyFile reads
        // nothing that turns out not to be a regular file.
        type = DT_REG;
      }
    }
    entry.type = type == DT_REG ? EntryType::File : type == DT_DIR ? EntryType::Directory : EntryType::Other;
    return true;
  }
}

bool MediumGone(int error) noexcept {
  // ENOTCONN / ECONNABORTED: a FUSE file system whose server is gone or whose
  // connection was aborted; ENODEV: a block device removed under a mount;
  // ENOMEDIUM: a drive whose medium was taken out (its tray opened).
  return error == ENOTCONN || error == ECONNABORTED || error == ENODEV || error == ENOMEDIUM;
}

namespace {

// Opens dir's file name to read, never following a link; flags: those it
// was opened with. O_NONBLOCK: a FIFO that slipped in between listing and
// open must not block; O_NOATIME keeps the check from touching the medium's
// metadata where that is allowed.
int OpenToRead(const DirectoryHandle& dir, const std::string& name, int& flags) {
  constexpr int kFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  flags = kFlags | O_NOATIME;
  int fd = ::openat(dir.Fd(), name.c_str(), flags);
  if (fd < 0 && errno == EPERM) fd = ::openat(dir.Fd(), name.c_str(), flags = kFlags);
  return fd;
}

}  // namespace

std::optional<std::uint64_t> DataOffset(const DirectoryHandle& dir, const std::string& name,
                                        bool& unsupported) {
  unsupported = false;
  if (!dir.Valid()) return std::nullopt;
  int flags = 0;
  const int fd = OpenToRead(dir, name, flags);
  if (fd < 0) return std::nullopt;
  // The map and room for the one extent asked for.
  alignas(fiemap) unsigned char ask[sizeof(fiemap) + sizeof(fiemap_extent)] = {};
  auto* map = reinterpret_cast<fiemap*>(ask);
  map->fm_start = 0;
  map->fm_length = FIEMAP_MAX_OFFSET;
  map->fm_extent_count = 1;
  const int rc = ::ioctl(fd, FS_IOC_FIEMAP, map);
  ::close(fd);
  if (rc != 0) {
    // Not offered here, or this file's map unreadable: the order is only a
    // help, so either way the walk goes on in the listing's inode order.
    unsupported = true;
    return std::nullopt;
  }
  return map->fm_mapped_extents == 0 ? 0 : map->fm_extents[0].fe_physical;
}

ReadOnlyFile::ReadOnlyFile(const DirectoryHandle& dir, const std::string& name) {
  if (!dir.Valid()) return;
  int opened = 0;
  fd_ = OpenToRead(dir, name, opened);
  if (fd_ < 0) {
    error_ = errno;
    return;
  }
  struct stat st {};
  const bool statFailed = ::fstat(fd_, &st) != 0;
  if (statFailed || !S_ISREG(st.st_mode)) {
    error_ = statFailed ? errno : EINVAL;
    ::close(fd_);
    fd_ = -1;
    return;
  }
  sizeAtOpen_ = st.st_size;
  modifiedNsAtOpen_ = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  modeAtOpen_ = st.st_mode & 07777;
  // Back to blocking reads: a regular file's reads ignore the flag, but a
  // FUSE file system may not.
  // The flags are those it was opened with, so no F_GETFL is needed.
  ::fcntl(fd_, F_SETFL, opened & ~O_NONBLOCK);
}

ReadOnlyFile::~ReadOnlyFile() {
  if (fd_ >= 0) ::close(fd_);
  if (directFd_ >= 0) ::close(directFd_);
}

bool ReadOnlyFile::OpenDirect() {
  if (directFd_ >= 0) return true;
  if (fd_ < 0) return false;
  // Through the open descriptor, not the name: the same file even if the
  // name now leads elsewhere, and nothing the medium names is looked up.
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  const int fd = ::open(self.c_str(), O_RDONLY | O_DIRECT | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat opened {
  }, direct{};
  if (::fstat(fd_, &opened) != 0 || ::fstat(fd, &direct) != 0 || opened.st_dev != direct.st_dev ||
      opened.st_ino != direct.st_ino) {
    ::close(fd);
    return false;
  }
  directFd_ = fd;
  return true;
}

ReadOnlyFile::ReadResult ReadOnlyFile::ReadDirectAt(void* buffer, std::size_t count, std::int64_t offset) {
  return ReadFrom(directFd_, buffer, count, offset);
}

std::int64_t ReadOnlyFile::Size() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

ReadOnlyFile::ReadResult ReadOnlyFile::Read(void* buffer, std::size_t count) {
  return ReadFrom(fd_, buffer, count, -1);
}

ReadOnlyFile::ReadResult ReadOnlyFile::ReadAt(void* buffer, std::size_t count, std::int64_t offset) {
  return ReadFrom(fd_, buffer, count, offset);
}

ReadOnlyFile::ReadResult ReadOnlyFile::ReadFrom(int fd, void* buffer, std::size_t count,
                                                std::int64_t offset) {
  ReadResult result;
  if (fd < 0) {
    result.failed = true;
    return result;
  }
  auto* at = static_cast<char*>(buffer);
  while (result.bytes < count) {
    const std::size_t want = count - result.bytes;
    const ssize_t got = offset < 0
                            ? ::read(fd, at + result.bytes, want)
                            : ::pread(fd, at + result.bytes, want,
                                      static_cast<off_t>(offset + static_cast<std::int64_t>(result.bytes)));
    if (got < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      result.failed = true;
      break;
    }
    if (got == 0) break;  // end of file: a file that shrank is no read error
    result.bytes += static_cast<std::size_t>(got);
  }
  return result;
}

void ReadOnlyFile::DropCache() const {
  if (fd_ >= 0) ::posix_fadvise(fd_, 0, 0, POSIX_FADV_DONTNEED);
}

void ReadOnlyFile::AdviseSequential() const {
  if (fd_ >= 0) ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

int WriteAll(int fd, std::string_view bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    written += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace zodizede
