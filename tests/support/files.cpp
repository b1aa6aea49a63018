/*
 * Creates, fills, reads, alters and removes the files and directory trees that tests work on, with
 * a few text helpers beside them. Most functions throw a runtime_error on failure, and those that
 * report errno save it across any close that comes first. RemoveTree returns a bool instead, since
 * the TempDir destructor calls it. MakeTree builds on MakeDirs and WriteFile, whose sized form
 * fills files with PatternByte's sequence. A static object also points the process's data
 * directory at a temporary one before main runs.
 */
#include "internal.h"
#include "support.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <stdexcept>
#include <vector>

namespace zodizede::testing {

// Reads errno on entry, so a caller that cleans up after the failing call has to restore errno
// first.
void detail::ThrowErrno(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

void detail::Throw(const std::string& what) { throw std::runtime_error(what); }

using detail::ThrowErrno;

TempDir::TempDir() {
  // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
  char templ[] = "/tmp/zodizede-test-XXXXXX";
  if (!mkdtemp(templ)) ThrowErrno("mkdtemp");
  path_ = templ;
}

// The result is dropped: whatever cannot be removed stays behind without a message.
TempDir::~TempDir() { RemoveTree(path_); }

std::string TempDir::Path(std::string_view relative) const { return path_ + "/" + std::string(relative); }

namespace {

// One directory on the way down from the root of the removal. Device and inode identify it, so the
// way back through ".." can be checked.
struct Level {
  std::string name;  // in the parent
  dev_t dev;
  ino_t ino;
  std::vector<std::string> pending;  // subdirectories still to empty
};

// Does not enter a symbolic link. A directory closed to its owner is given mode 0700 and tried
// once more; returns -1 if that fails too.
int OpenDirAt(int parent, const char* name) {
  int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == EACCES && fchmodat(parent, name, 0700, 0) == 0)
    fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  return fd;
}

// Unlink everything in the directory that is not a directory; directories on
// the same device are removed when empty, else returned for a later visit.
// Entries on another device (mount points) are left alone.
std::vector<std::string> EmptyShallow(int fd, dev_t dev) {
  std::vector<std::string> pending;
  fchmod(fd, 0700);  // so entries can be unlinked even from a read-only directory
  // closedir closes the descriptor given to fdopendir, while the caller goes on using fd, so the
  // listing gets a duplicate.
  int listFd = dup(fd);
  if (listFd < 0) return pending;
  DIR* dir = fdopendir(listFd);
  if (!dir) {
    close(listFd);
    return pending;
  }
  // All names are collected first, so the directory does not change while readdir walks it.
  std::vector<std::string> names;
  for (dirent* e; (e = readdir(dir)) != nullptr;) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
  }
  closedir(dir);
  for (const std::string& name : names) {
    struct stat st {};
    if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (st.st_dev != dev) continue;
    // An empty directory goes at once. One that is not empty, or refuses access, is worth a visit;
    // after any other error it is left where it is.
    if (!S_ISDIR(st.st_mode)) {
      unlinkat(fd, name.c_str(), 0);
    } else if (unlinkat(fd, name.c_str(), AT_REMOVEDIR) != 0 &&
               (errno == ENOTEMPTY || errno == EEXIST || errno == EACCES)) {
      pending.push_back(name);
    }
  }
  return pending;
}

}  // namespace

// Depth-first without recursion and without an fd per level: a tree deeper
// than the fd limit or with paths longer than PATH_MAX is removed as well.
// Going back up goes through ".." and checks it is the directory we came from.
bool RemoveTree(const std::string& path) {
  int cur = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  // A path that is already gone counts as removed; one that cannot be opened as a directory does
  // not.
  if (cur < 0) return errno == ENOENT;
  struct stat st {};
  if (fstat(cur, &st) != 0) {
    close(cur);
    return false;
  }
  const dev_t dev = st.st_dev;
  std::vector<Level> stack;
  stack.push_back({"", st.st_dev, st.st_ino, EmptyShallow(cur, dev)});
  std::set<std::pair<dev_t, ino_t>> stuck;  // directories that could not be emptied
  // For root/a/b/f: a and then b are entered because they are not empty, and f is unlinked on
  // entering b. With nothing pending there, the loop steps up to a and removes b, then up to root
  // and removes a.
  for (;;) {
    Level& top = stack.back();
    if (!top.pending.empty()) {
      // Moved out before pop_back destroys the element. The push_back below may reallocate the
      // stack, so top must not be used after it.
      const std::string name = std::move(top.pending.back());
      top.pending.pop_back();
      int child = OpenDirAt(cur, name.c_str());
      // A skipped directory stays in its parent, so the final rmdir fails and the caller gets
      // false.
      if (child < 0) continue;
      struct stat cst {};
      if (fstat(child, &cst) != 0 || cst.st_dev != dev || stuck.count({cst.st_dev, cst.st_ino})) {
        close(child);
        continue;
      }
      // Only the current directory stays open between steps, however deep the tree is.
      close(cur);
      cur = child;
      stack.push_back({name, cst.st_dev, cst.st_ino, EmptyShallow(cur, dev)});
      continue;
    }
    // The root has no parent level to step up to; it is removed by its path after the loop.
    if (stack.size() == 1) break;
    int parent = openat(cur, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const Level& up = stack[stack.size() - 2];
    struct stat pst {};
    if (parent < 0 || fstat(parent, &pst) != 0 || pst.st_dev != up.dev || pst.st_ino != up.ino) {
      // Someone moved the tree under us: stop rather than delete elsewhere.
      if (parent >= 0) close(parent);
      close(cur);
      return false;
    }
    close(cur);
    cur = parent;
    // cur is the parent by now, so the name resolves there. This has to come before pop_back,
    // which destroys top.
    if (unlinkat(cur, top.name.c_str(), AT_REMOVEDIR) != 0) stuck.insert({top.dev, top.ino});
    stack.pop_back();
  }
  close(cur);
  return rmdir(path.c_str()) == 0;
}

// At offset 65536 the first term is 25 and the second 37, giving 60; at offset 25 the second term
// is 0 and the byte is 25.
std::uint8_t PatternByte(std::uint64_t offset) {
  // Period 251 does not line up with any block size, and the second term
  // changes from one 64 KiB block to the next, so a misplaced block shows.
  return static_cast<std::uint8_t>((offset % 251) ^ ((offset >> 16) * 37));
}

std::string PatternBytes(std::uint64_t offset, std::size_t count) {
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(PatternByte(offset + i));
  return bytes;
}

namespace {

// An existing file is emptied, but a symbolic link at the path is an error rather than written
// through. The caller owns the descriptor.
int CreateFile(const std::string& path) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) ThrowErrno("create " + path);
  return fd;
}

// Continues after short writes. On failure it closes fd itself before throwing, so callers must
// not close it again.
void WriteAll(int fd, const char* data, std::size_t size, const std::string& path) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int saved = errno;
      close(fd);
      errno = saved;
      ThrowErrno("write " + path);
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace

void WriteFile(const std::string& path, std::uint64_t size) {
  int fd = CreateFile(path);
  constexpr std::uint64_t kChunk = 1 << 20;
  // Works in pieces of 1 MiB to keep memory small: 1.5 MiB is written as 1048576 and then 524288
  // bytes. Size 0 leaves an empty file.
  for (std::uint64_t offset = 0; offset < size; offset += kChunk) {
    const std::string chunk = PatternBytes(offset, static_cast<std::size_t>(std::min(kChunk, size - offset)));
    WriteAll(fd, chunk.data(), chunk.size(), path);
  }
  // Some file systems report a failed write only at close, so its result counts too.
  if (close(fd) != 0) ThrowErrno("close " + path);
}

void WriteFile(const std::string& path, std::string_view bytes) {
  int fd = CreateFile(path);
  WriteAll(fd, bytes.data(), bytes.size(), path);
  if (close(fd) != 0) ThrowErrno("close " + path);
}

// Only the length is set: the content reads as zeros, not as the pattern, and takes up almost no
// space on file systems with holes.
void WriteSparseFile(const std::string& path, std::uint64_t size) {
  int fd = CreateFile(path);
  if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
    close(fd);
    ThrowErrno("truncate " + path);
  }
  close(fd);
}

std::string ReadFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowErrno("open " + path);
  std::string content;
  char buf[65536];
  // Reads until the end instead of asking for the size, which files below /proc report as 0.
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int saved = errno;
      close(fd);
      errno = saved;
      ThrowErrno("read " + path);
    }
    if (n == 0) break;
    content.append(buf, static_cast<std::size_t>(n));
  }
  close(fd);
  return content;
}

void MakeDirs(const std::string& path) {
  // Starting at 1 skips the leading slash: "/a/b" makes "/a" at position 2 and "/a/b" at 4. Levels
  // that already exist are accepted.
  for (std::size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos != path.size() && path[pos] != '/') continue;
    const std::string prefix = path.substr(0, pos);
    if (mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) ThrowErrno("mkdir " + prefix);
  }
}

// Goes down by descriptor, one name at a time, so the chain may be longer than PATH_MAX allows for
// a path. With 0 levels, "bottom" lands in root itself.
void MakeChain(const std::string& root, int levels) {
  const int top = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (top < 0) ThrowErrno("open " + root);
  int dir = top;
  for (int i = 0; i < levels; ++i) {
    const int next = mkdirat(dir, "d", 0755) == 0 ? openat(dir, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    // Saved before close can change it.
    const int error = errno;
    if (dir != top) close(dir);
    if (next < 0) {
      close(top);
      errno = error;
      ThrowErrno("mkdir level " + std::to_string(i) + " below " + root);
    }
    dir = next;
  }
  const int f = openat(dir, "bottom", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  const bool written = f >= 0 && write(f, "deep", 4) == 4;
  const int error = errno;
  if (f >= 0) close(f);
  if (dir != top) close(dir);
  close(top);
  errno = error;
  if (!written) ThrowErrno("write bottom below " + root);
}

void MakeTree(const std::string& root,
              std::initializer_list<std::pair<std::string_view, std::uint64_t>> entries) {
  for (const auto& [relative, size] : entries) {
    const std::string path = root + "/" + std::string(relative);
    // A trailing slash asks for a directory alone, and the size is ignored. Otherwise the parents
    // are made first, then a pattern file of that size.
    if (!relative.empty() && relative.back() == '/') {
      MakeDirs(path.substr(0, path.size() - 1));
      continue;
    }
    const std::size_t slash = path.rfind('/');
    MakeDirs(path.substr(0, slash));
    WriteFile(path, size);
  }
}

void DropFileCache(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowErrno("open " + path);
  int rc = posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  close(fd);
  // posix_fadvise returns its error instead of setting errno, so it is copied there for
  // ThrowErrno.
  if (rc != 0) {
    errno = rc;
    ThrowErrno("posix_fadvise " + path);
  }
}

}  // namespace zodizede::testing

namespace zodizede::testing {

// A final newline adds no empty line, but empty lines in between are kept: "a\n\nb\n" gives "a",
// "" and "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The search resumes behind the inserted text, so replacing "a" with "aa" ends. `from` must not be
// empty, as an empty string matches at every position.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Returns what lies between the line holding `begin` and the text `end`, keeping the last newline:
// "BEGIN\nbody\nEND\n" gives "body\n". `end` has to be followed directly by a newline, otherwise
// there is no section.
std::optional<std::string> GeneratedSection(const std::string& text, std::string_view begin,
                                            std::string_view end) {
  const std::size_t marker = text.find(begin);
  if (marker == std::string::npos) return std::nullopt;
  const std::size_t from = text.find('\n', marker);
  if (from == std::string::npos) return std::nullopt;
  const std::size_t to = text.find(std::string(end) + "\n", from + 1);
  if (to == std::string::npos) return std::nullopt;
  return text.substr(from + 1, to - from - 1);
}

// lstat does not follow links, so a dangling symbolic link exists too.
bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

namespace {

// Every test process keeps its history of checks in a folder of its own, so
// that no check a test runs (through the window or the tool, both record by
// default) lands in the real user's data, or in another test's record.
struct PrivateDataHome {
  TempDir dir;
  PrivateDataHome() { setenv("XDG_DATA_HOME", dir.Path().c_str(), 1); }
};
// Built during static initialization, so the variable is set before any test runs; the folder is
// removed when the process exits normally.
const PrivateDataHome g_privateDataHome;

}  // namespace

// Alters the middle byte while size, access time and modification time stay the same, so only
// reading the content shows it. The times are taken before ReadFile, which may update the access
// time.
void ChangeSilently(const std::string& path) {
  struct stat before {};
  if (::stat(path.c_str(), &before) != 0) throw std::runtime_error("cannot stat " + path);
  std::string bytes = ReadFile(path);
  if (bytes.empty()) throw std::runtime_error("nothing to change in " + path);
  // XOR with a nonzero value always gives a different byte.
  bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5a);
  WriteFile(path, bytes);
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
    throw std::runtime_error("cannot set the time of " + path);
}

}  // namespace zodizede::testing
