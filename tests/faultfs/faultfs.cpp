// zodizede-faultfs SOURCE MOUNTPOINT --rules FILE [--direct-io | --page-cache] [--stats FILE]
//                  [--trace FILE] [fuse options]
//
// Serves SOURCE read-only at MOUNTPOINT and misbehaves where the rules file
// says so. One rule a line, paths relative to SOURCE with a leading "/",
// offsets in bytes; blank lines and lines starting with '#' are ignored:
//   eio PATH START END [USEC]
//                          reads touching [START, END) fail with EIO, after
//                          USEC microseconds (a drive retrying) if given
//   openfail PATH          open (or opendir) fails with EIO
//   listfail PATH          opendir of the directory fails with EIO
//   readdirfail PATH       opendir works, reading the listing fails with EIO
//   hang PATH START        a read touching START never answers
//   die PATH START         the server _exits when a read touches START
//   nomedium PATH START    a read touching START, and every read and open
//                          after it, fails with ENOMEDIUM (a drive whose
//                          tray was opened)
//   slow PATH USEC [START END]
//                          every read of PATH, or every one touching
//                          [START, END), takes USEC microseconds longer
//   untyped PATH           the listing of directory PATH gives no entry types
//                          (DT_UNKNOWN, as iso9660 and UDF do)
//   lookupfail PATH        looking PATH up (stat, open) fails with EIO, while
//                          its directory still lists it
//   listedtwice PATH       its directory's listing names PATH twice, as a
//                          damaged directory can
//   drive PATH PROFILE     PATH (an image) answers as a drive would: usb2,
//                          dvd or cd (drive.h; one drive a server, which
//                          then answers one request at a time)
// --stats FILE keeps the drive's counters in FILE, rewritten after every read
// and written to stderr at the end (README.md). --trace FILE gets a line a
// read of the drive: its offset, its size and the seconds the drive charged,
// to see where a reader's seeks come from.
// Files with rules are opened with direct_io so that the kernel passes each
// read through as asked (no read-ahead, no page retries); --direct-io does it
// for every file. --page-cache does it for none: reads then go through the
// page cache as on a block device, the kernel reads ahead and, when that
// fails, retries page by page, so a read returns the good pages before a
// failing one.
#define FUSE_USE_VERSION 31

#include "drive.h"

#include <fuse.h>
#include <fuse_lowlevel.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using zodizede::faultfs::DriveModel;

enum class Kind {
  Eio,
  OpenFail,
  ListFail,
  ReaddirFail,
  Hang,
  Die,
  NoMedium,
  Slow,
  Untyped,
  LookupFail,
  ListedTwice,
  Drive
};

struct Rule {
  Kind kind;
  std::string path;
  std::uint64_t start = 0;
  std::uint64_t end = 0;     // eio, slow: end of the range
  std::uint64_t micros = 0;  // eio, slow: the delay
  bool ranged = false;       // slow: only reads touching [start, end)
};

std::string g_source;
std::vector<Rule> g_rules;
// Set by a nomedium rule's read: the drive has no medium from then on.
std::atomic<bool> g_noMedium{false};
bool g_directIoAll = false;
bool g_pageCache = false;

// The one drive: its model, when it will have answered the last request,
// and where its counters go. Requests wait for each other, as at a drive.
struct Drive {
  std::string path;
  std::unique_ptr<DriveModel> model;
  timespec busyUntil{};
  int statsFd = -1;
  FILE* trace = nullptr;
  std::mutex mutex;
};
Drive g_drive;

std::string SourcePath(const char* path) {
  return g_source + path;  // FUSE paths always start with '/'
}

bool Has(Kind kind, const char* path) {
  for (const Rule& r : g_rules)
    if (r.kind == kind && r.path == path) return true;
  return false;
}

bool HasAnyRule(const char* path) {
  for (const Rule& r : g_rules)
    if (r.path == path) return true;
  return false;
}

bool ParseRules(const char* file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = std::string("cannot open rules file ") + file;
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::istringstream words(line);
    std::string verb;
    if (!(words >> verb) || verb[0] == '#') continue;
    Rule r{};
    bool needStart = false, needEnd = false;
    if (verb == "eio") {
      r.kind = Kind::Eio;
      needStart = needEnd = true;
    } else if (verb == "openfail")
      r.kind = Kind::OpenFail;
    else if (verb == "listfail")
      r.kind = Kind::ListFail;
    else if (verb == "readdirfail")
      r.kind = Kind::ReaddirFail;
    else if (verb == "hang") {
      r.kind = Kind::Hang;
      needStart = true;
    } else if (verb == "die") {
      r.kind = Kind::Die;
      needStart = true;
    } else if (verb == "nomedium") {
      r.kind = Kind::NoMedium;
      needStart = true;
    } else if (verb == "slow") {
      r.kind = Kind::Slow;
      needEnd = true;
    } else if (verb == "untyped")
      r.kind = Kind::Untyped;
    else if (verb == "lookupfail")
      r.kind = Kind::LookupFail;
    else if (verb == "listedtwice")
      r.kind = Kind::ListedTwice;
    else if (verb == "drive") {
      std::string profile, extra;
      const auto* found = (words >> r.path >> profile) && !(words >> extra) && r.path[0] == '/'
                              ? zodizede::faultfs::FindDriveProfile(profile)
                              : nullptr;
      if (!found || g_drive.model) {
        error = "line " + std::to_string(number) + ": " +
                (g_drive.model ? "a second drive rule" : "malformed rule '" + line + "'");
        return false;
      }
      r.kind = Kind::Drive;
      g_drive.path = r.path;
      g_drive.model = std::make_unique<DriveModel>(*found);
      g_rules.push_back(r);
      continue;
    } else {
      error = "line " + std::to_string(number) + ": unknown rule '" + verb + "'";
      return false;
    }
    // The path, then numbers only.
    std::vector<std::uint64_t> numbers;
    bool ok = static_cast<bool>(words >> r.path) && r.path[0] == '/';
    for (std::string word; ok && words >> word;) {
      char* stop = nullptr;
      errno = 0;
      const unsigned long long n = std::strtoull(word.c_str(), &stop, 10);
      ok = word[0] != '-' && *stop == '\0' && errno == 0;
      numbers.push_back(n);
    }
    std::size_t wanted = (needStart ? 1 : 0) + (needEnd ? 1 : 0);
    if (ok && r.kind == Kind::Eio && numbers.size() == 3) {
      r.micros = numbers[2];  // a delay before the failure
      numbers.pop_back();
    }
    if (ok && r.kind == Kind::Slow && numbers.size() == 3) {
      r.ranged = true;  // slow PATH USEC START END
      wanted = 3;
    }
    ok = ok && numbers.size() == wanted;
    if (ok && r.kind == Kind::Slow) {
      r.micros = numbers[0];
      if (r.ranged) {
        r.start = numbers[1];
        r.end = numbers[2];
      }
    } else if (ok) {
      std::size_t i = 0;
      if (needStart) r.start = numbers[i++];
      if (needEnd) r.end = numbers[i++];
    }
    if (!ok || ((r.kind == Kind::Eio || r.ranged) && r.end <= r.start)) {
      error = "line " + std::to_string(number) + ": malformed rule '" + line + "'";
      return false;
    }
    g_rules.push_back(r);
  }
  return true;
}

void* Init(fuse_conn_info*, fuse_config* cfg) {
  // Keep real inode numbers (walkers compare them) and show changes made
  // to SOURCE during a test at once.
  cfg->use_ino = 1;
  cfg->readdir_ino = 1;
  cfg->entry_timeout = 0;
  cfg->attr_timeout = 0;
  cfg->negative_timeout = 0;
  cfg->direct_io = g_directIoAll ? 1 : 0;
  cfg->kernel_cache = 0;
  return nullptr;
}

int GetAttr(const char* path, struct stat* st, fuse_file_info* fi) {
  // The kernel's lookup of a name comes here without a file; entry and
  // attribute timeouts of 0 make every stat or open of it ask again.
  if (!fi && Has(Kind::LookupFail, path)) return -EIO;
  int rc = fi ? fstat(static_cast<int>(fi->fh), st) : lstat(SourcePath(path).c_str(), st);
  return rc == 0 ? 0 : -errno;
}

int ReadLink(const char* path, char* buf, size_t size) {
  if (size == 0) return -EINVAL;
  ssize_t n = readlink(SourcePath(path).c_str(), buf, size - 1);
  if (n < 0) return -errno;
  buf[n] = '\0';
  return 0;
}

int Open(const char* path, fuse_file_info* fi) {
  if ((fi->flags & O_ACCMODE) != O_RDONLY) return -EROFS;
  if (g_noMedium.load()) return -ENOMEDIUM;
  if (Has(Kind::OpenFail, path)) return -EIO;
  int fd = open(SourcePath(path).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -errno;
  fi->fh = static_cast<uint64_t>(fd);
  if (g_directIoAll || (HasAnyRule(path) && !g_pageCache)) fi->direct_io = 1;
  fi->keep_cache = 0;
  return 0;
}

// Never answers while the connection lives. libfuse keeps a worker from
// being cancelled while it handles a request, so the thread watches for the
// session's end itself: otherwise an aborted or unmounted filesystem would
// leave the server waiting on this thread for ever.
int BlockUntilSessionEnds() {
  fuse_session* session = fuse_get_session(fuse_get_context()->fuse);
  while (!fuse_session_exited(session)) usleep(20000);
  return -EIO;
}

timespec Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t;
}

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

timespec Plus(timespec t, double seconds) {
  const long long nanos = t.tv_nsec + static_cast<long long>(seconds * 1e9);
  t.tv_sec += static_cast<time_t>(nanos / 1'000'000'000);
  t.tv_nsec = static_cast<long>(nanos % 1'000'000'000);
  return t;
}

void WriteStats() {
  if (g_drive.statsFd < 0) return;
  const std::string line = zodizede::faultfs::StatsLine(g_drive.model->Totals()) + "\n";
  // Counters only grow, so a line never gets shorter than the one before.
  if (pwrite(g_drive.statsFd, line.data(), line.size(), 0) < 0) {
    std::perror("faultfs: stats");
    close(g_drive.statsFd);
    g_drive.statsFd = -1;
  }
}

// The read, answered when the drive would have answered it. The drive's
// time runs from when the request came or the drive finished the one
// before, whichever is later, so the server's own work and the kernel's
// round trip are inside the modelled time rather than added to it.
int DriveRead(char* buf, size_t size, off_t offset, int fd) {
  std::lock_guard<std::mutex> lock(g_drive.mutex);
  timespec start = Now();
  if (Before(start, g_drive.busyUntil)) start = g_drive.busyUntil;
  const ssize_t n = pread(fd, buf, size, offset);
  if (n < 0) return -errno;
  const double seconds =
      g_drive.model->Read(static_cast<std::uint64_t>(offset), static_cast<std::uint64_t>(n));
  g_drive.busyUntil = Plus(start, seconds);
  if (g_drive.trace)
    std::fprintf(g_drive.trace, "%lld %zd %.6f\n", static_cast<long long>(offset), n, seconds);
  WriteStats();
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &g_drive.busyUntil, nullptr) == EINTR) {
  }
  return static_cast<int>(n);
}

int Read(const char* path, char* buf, size_t size, off_t offset, fuse_file_info* fi) {
  const std::uint64_t begin = static_cast<std::uint64_t>(offset);
  const std::uint64_t end = begin + size;
  if (g_noMedium.load()) return -ENOMEDIUM;
  for (const Rule& r : g_rules) {
    if (r.path != path) continue;
    switch (r.kind) {
      case Kind::Die:
        if (size > 0 && r.start >= begin && r.start < end) _exit(3);
        break;
      case Kind::NoMedium:
        if (size > 0 && r.start >= begin && r.start < end) {
          g_noMedium.store(true);
          return -ENOMEDIUM;
        }
        break;
      case Kind::Hang:
        if (size > 0 && r.start >= begin && r.start < end) return BlockUntilSessionEnds();
        break;
      case Kind::Eio:
        if (begin < r.end && end > r.start) {
          if (r.micros > 0) usleep(static_cast<useconds_t>(r.micros));
          return -EIO;
        }
        break;
      case Kind::Slow:
        if (!r.ranged || (begin < r.end && end > r.start)) usleep(static_cast<useconds_t>(r.micros));
        break;
      default: break;
    }
  }
  if (g_drive.model && g_drive.path == path) return DriveRead(buf, size, offset, static_cast<int>(fi->fh));
  ssize_t n = pread(static_cast<int>(fi->fh), buf, size, offset);
  return n < 0 ? -errno : static_cast<int>(n);
}

int Release(const char*, fuse_file_info* fi) {
  close(static_cast<int>(fi->fh));
  return 0;
}

int StatFs(const char* path, struct statvfs* st) {
  return statvfs(SourcePath(path).c_str(), st) == 0 ? 0 : -errno;
}

int OpenDir(const char* path, fuse_file_info* fi) {
  if (g_noMedium.load()) return -ENOMEDIUM;
  if (Has(Kind::ListFail, path) || Has(Kind::OpenFail, path)) return -EIO;
  DIR* dir = opendir(SourcePath(path).c_str());
  if (!dir) return -errno;
  fi->fh = reinterpret_cast<uint64_t>(dir);
  return 0;
}

int ReadDir(const char* path, void* buf, fuse_fill_dir_t fill, off_t, fuse_file_info* fi,
            fuse_readdir_flags) {
  if (Has(Kind::ReaddirFail, path)) return -EIO;
  const bool typed = !Has(Kind::Untyped, path);
  DIR* dir = reinterpret_cast<DIR*>(fi->fh);
  rewinddir(dir);
  for (;;) {
    errno = 0;
    dirent* e = readdir(dir);
    if (!e) return errno ? -errno : 0;
    struct stat st {};
    st.st_ino = e->d_ino;
    // No mode: the kernel passes DT_UNKNOWN on to the caller.
    if (typed) st.st_mode = static_cast<mode_t>(DTTOIF(e->d_type));
    if (fill(buf, e->d_name, &st, 0, static_cast<fuse_fill_dir_flags>(0))) return 0;
    std::string entry = path;
    if (entry.back() != '/') entry += '/';
    entry += e->d_name;
    if (Has(Kind::ListedTwice, entry.c_str()) &&
        fill(buf, e->d_name, &st, 0, static_cast<fuse_fill_dir_flags>(0)))
      return 0;
  }
}

int ReleaseDir(const char*, fuse_file_info* fi) {
  closedir(reinterpret_cast<DIR*>(fi->fh));
  return 0;
}

int Access(const char* path, int mask) {
  if (mask & W_OK) return -EROFS;
  return access(SourcePath(path).c_str(), mask) == 0 ? 0 : -errno;
}

// Nothing is ever written through this filesystem.
int RoPath(const char*) { return -EROFS; }
int RoPathMode(const char*, mode_t) { return -EROFS; }
int RoTwoPaths(const char*, const char*) { return -EROFS; }
int RoRename(const char*, const char*, unsigned) { return -EROFS; }
int RoMknod(const char*, mode_t, dev_t) { return -EROFS; }
int RoChmod(const char*, mode_t, fuse_file_info*) { return -EROFS; }
int RoChown(const char*, uid_t, gid_t, fuse_file_info*) { return -EROFS; }
int RoTruncate(const char*, off_t, fuse_file_info*) { return -EROFS; }
int RoCreate(const char*, mode_t, fuse_file_info*) { return -EROFS; }
int RoWrite(const char*, const char*, size_t, off_t, fuse_file_info*) { return -EROFS; }
int RoUtimens(const char*, const timespec*, fuse_file_info*) { return -EROFS; }
int RoSetXattr(const char*, const char*, const char*, size_t, int) { return -EROFS; }
int RoRemoveXattr(const char*, const char*) { return -EROFS; }

fuse_operations MakeOperations() {
  fuse_operations ops{};
  ops.init = Init;
  ops.getattr = GetAttr;
  ops.readlink = ReadLink;
  ops.open = Open;
  ops.read = Read;
  ops.release = Release;
  ops.statfs = StatFs;
  ops.opendir = OpenDir;
  ops.readdir = ReadDir;
  ops.releasedir = ReleaseDir;
  ops.access = Access;
  ops.mknod = RoMknod;
  ops.mkdir = RoPathMode;
  ops.unlink = RoPath;
  ops.rmdir = RoPath;
  ops.symlink = RoTwoPaths;
  ops.rename = RoRename;
  ops.link = RoTwoPaths;
  ops.chmod = RoChmod;
  ops.chown = RoChown;
  ops.truncate = RoTruncate;
  ops.create = RoCreate;
  ops.write = RoWrite;
  ops.utimens = RoUtimens;
  ops.setxattr = RoSetXattr;
  ops.removexattr = RoRemoveXattr;
  return ops;
}

int Usage(const char* self) {
  std::fprintf(
      stderr,
      "usage: %s SOURCE MOUNTPOINT --rules FILE [--direct-io | --page-cache] [--stats FILE] [--trace FILE] "
      "[fuse options]\n",
      self);
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Take our own arguments out; the rest (mount point, -f, -o ...) go to FUSE.
  const char* source = nullptr;
  const char* rules = nullptr;
  const char* stats = nullptr;
  const char* trace = nullptr;
  std::vector<char*> fuseArgs{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--rules") {
      if (++i == argc) return Usage(argv[0]);
      rules = argv[i];
    } else if (arg == "--stats") {
      if (++i == argc) return Usage(argv[0]);
      stats = argv[i];
    } else if (arg == "--trace") {
      if (++i == argc) return Usage(argv[0]);
      trace = argv[i];
    } else if (arg == "--direct-io") {
      g_directIoAll = true;
    } else if (arg == "--page-cache") {
      g_pageCache = true;
    } else if (arg == "-o") {
      fuseArgs.push_back(argv[i]);
      if (++i == argc) return Usage(argv[0]);
      fuseArgs.push_back(argv[i]);
    } else if (arg[0] != '-' && !source) {
      source = argv[i];
    } else {
      fuseArgs.push_back(argv[i]);
    }
  }
  if (!source || !rules) return Usage(argv[0]);

  char resolved[PATH_MAX];
  if (!realpath(source, resolved)) {
    std::fprintf(stderr, "%s: %s: %s\n", argv[0], source, std::strerror(errno));
    return 1;
  }
  g_source = resolved;
  if (g_source == "/") g_source.clear();  // "/" + "/x" must not become "//x"

  std::string error;
  if (!ParseRules(rules, error)) {
    std::fprintf(stderr, "%s: %s: %s\n", argv[0], rules, error.c_str());
    return 1;
  }

  if ((stats || trace) && !g_drive.model) {
    std::fprintf(stderr, "%s: --stats and --trace need a drive rule\n", argv[0]);
    return 1;
  }
  if (trace) {
    g_drive.trace = std::fopen(trace, "we");
    if (!g_drive.trace) {
      std::fprintf(stderr, "%s: %s: %s\n", argv[0], trace, std::strerror(errno));
      return 1;
    }
    // A line a read, whole, so that a reader of the file sees every read done.
    setvbuf(g_drive.trace, nullptr, _IOLBF, 0);
  }
  if (stats) {
    g_drive.statsFd = open(stats, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (g_drive.statsFd < 0) {
      std::fprintf(stderr, "%s: %s: %s\n", argv[0], stats, std::strerror(errno));
      return 1;
    }
    WriteStats();
  }
  // One thread: requests reach the drive in the order the kernel sent them.
  if (g_drive.model) fuseArgs.push_back(const_cast<char*>("-s"));

  fuse_operations ops = MakeOperations();
  const int status = fuse_main(static_cast<int>(fuseArgs.size()), fuseArgs.data(), &ops, nullptr);
  if (g_drive.model)
    std::fprintf(stderr, "drive: %s\n", zodizede::faultfs::StatsLine(g_drive.model->Totals()).c_str());
  if (g_drive.statsFd >= 0) close(g_drive.statsFd);
  if (g_drive.trace) std::fclose(g_drive.trace);
  return status;
}
