// Test support: temporary trees, the fault filesystem, loop-mounted images
// and running programs. Everything here works on the real kernel; helpers
// that cannot do their job throw std::runtime_error with the reason (GoogleTest
// reports it as the test's failure). Fake machine trees are in machine.h,
// the window's helpers (notices, the close-mid-check child) in window.h.
//
//   TEST(Walk, FailingBlock) {
//     ZODIZEDE_REQUIRE_FUSE();
//     TempDir src;
//     WriteFile(src.Path("big"), 3 * 65536);
//     FaultFs fs(src.Path(), {Fault::Eio("/big", 131072, 131073)});
//     ... read fs.Path("big") ...
//   }
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zodizede::testing {

// ---------------------------------------------------------------------------
// Requirements. A test that needs root, FUSE or loop devices starts with one
// of the ZODIZEDE_REQUIRE macros: it is skipped with the reason when the
// requirement is missing, but fails when CI=true, where nothing may be missing.

bool InCi();  // getenv("CI") is "true"
bool IsRoot();

// Each returns an empty string when everything is there, else what is missing.
std::string FuseMissing();  // /dev/fuse usable, the fault filesystem built, root or fusermount3
std::string LoopMissing();  // root, /dev/loop-control, losetup
std::string ProgramMissing(std::string_view program);  // program found on PATH or in /sbin, /usr/sbin

// Full path of a program (PATH, then /usr/sbin and /sbin), or empty.
std::string FindProgram(std::string_view program);

// Skip (or fail under CI) the current test unless `condition` holds.
// Usable only where GTEST_SKIP is: in a test body or SetUp(), returning void.
#define ZODIZEDE_REQUIRE(condition, reason)                      \
  do {                                                           \
    if (!(condition)) {                                          \
      if (::zodizede::testing::InCi())                           \
        GTEST_FAIL() << "missing in CI (CI=true): " << (reason); \
      else                                                       \
        GTEST_SKIP() << "skipped, missing: " << (reason);        \
    }                                                            \
  } while (0)

#define ZODIZEDE_REQUIRE_MISSING_NOTHING(missing)                   \
  do {                                                              \
    const std::string zodizede_missing_ = (missing);                \
    ZODIZEDE_REQUIRE(zodizede_missing_.empty(), zodizede_missing_); \
  } while (0)

#define ZODIZEDE_REQUIRE_ROOT() \
  ZODIZEDE_REQUIRE(::zodizede::testing::IsRoot(), "root (run the tests as root)")
#define ZODIZEDE_REQUIRE_FUSE() ZODIZEDE_REQUIRE_MISSING_NOTHING(::zodizede::testing::FuseMissing())
#define ZODIZEDE_REQUIRE_LOOP() ZODIZEDE_REQUIRE_MISSING_NOTHING(::zodizede::testing::LoopMissing())
#define ZODIZEDE_REQUIRE_PROGRAM(name) \
  ZODIZEDE_REQUIRE_MISSING_NOTHING(::zodizede::testing::ProgramMissing(name))

// ---------------------------------------------------------------------------
// Files and trees.

// A fresh directory /tmp/zodizede-test-XXXXXX, removed with all its contents
// on destruction. Removal never follows symbolic links, never crosses into
// another file system mounted below it (and unmounts nothing), copes with
// paths longer than PATH_MAX and with directories left without permissions.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string Path(std::string_view relative) const;  // Path() + "/" + relative

 private:
  std::string path_;
};

// Remove a tree the way ~TempDir does. Returns false if anything was left.
bool RemoveTree(const std::string& path);

// The deterministic content WriteFile(path, size) writes: byte at `offset`.
std::uint8_t PatternByte(std::uint64_t offset);
std::string PatternBytes(std::uint64_t offset, std::size_t count);

// Create (or replace) a file of `size` pattern bytes, or with exact bytes.
void WriteFile(const std::string& path, std::uint64_t size);
void WriteFile(const std::string& path, std::string_view bytes);
// A sparse file of `size` bytes (reads back as zeros) without using the space.
void WriteSparseFile(const std::string& path, std::uint64_t size);
std::string ReadFile(const std::string& path);
void MakeDirs(const std::string& path);  // like mkdir -p
// Flips a byte in the middle of the file and puts its modification time
// back: only a fingerprint of its content can tell.
void ChangeSilently(const std::string& path);
// A chain of `levels` directories "d/d/d..." below root, with the 4-byte file
// "bottom" ("deep") in the deepest one. Built by handles: its paths outgrow
// PATH_MAX.
void MakeChain(const std::string& root, int levels);

// Build a tree below `root`: a path ending in '/' is a directory, any other
// a file of that many pattern bytes. Parents are created as needed.
//   MakeTree(dir.Path(), {{"a/", 0}, {"a/b/f", 100}, {"g", 0}});
void MakeTree(const std::string& root,
              std::initializer_list<std::pair<std::string_view, std::uint64_t>> entries);

// Drop a file's clean pages from the page cache so the next read hits the device.
void DropFileCache(const std::string& path);

// All lines of a text, without their newlines.
std::vector<std::string> Lines(const std::string& text);
// `text` with every `from` replaced by `to`.
std::string Replace(std::string text, const std::string& from, const std::string& to);
// Whether anything is at `path`, without following a link there.
bool Exists(const std::string& path);
// The lines of a generated section: after the line that starts with
// `begin` up to the line `end` below it; nothing when either is missing.
std::optional<std::string> GeneratedSection(const std::string& text, std::string_view begin,
                                            std::string_view end);

// A small tmpfs mounted at a fresh directory, unmounted lazily on
// destruction. A source on it keeps the used size the fault filesystem
// reports steady (a shared /tmp changes under other tests); remounted
// read-only it is a place where nothing can be written. Needs root.
class Tmpfs {
 public:
  // size as mount(8) takes it: "16m", "200k".
  explicit Tmpfs(const std::string& size = "16m");
  ~Tmpfs();
  Tmpfs(const Tmpfs&) = delete;
  Tmpfs& operator=(const Tmpfs&) = delete;

  const std::string& Path() const { return dir_.Path(); }
  std::string Path(std::string_view relative) const { return dir_.Path(relative); }
  void RemountReadOnly();

 private:
  TempDir dir_;
};

// ---------------------------------------------------------------------------
// Running programs (no shell involved).
struct RunOptions {
  std::string workingDirectory;                    // empty: inherit
  std::map<std::string, std::string> environment;  // set in the child (on top of ours)
  std::vector<std::string> unsetEnvironment;       // removed in the child
  std::string input;                               // stdin; /dev/null when empty
};

struct RunResult {
  bool started = false;  // exec succeeded
  bool exited = false;   // ended by exit(): see exitCode
  int exitCode = -1;
  int signal = 0;         // the signal that ended it, if any
  bool timedOut = false;  // killed (SIGKILL) after the timeout
  std::string out;
  std::string err;
};

// A child process whose stdout and stderr are captured in memory files, so
// it never blocks on a full pipe even when nobody reads while it runs.
class Process {
 public:
  // argv[0] is a path or a name looked up on PATH. Throws if it cannot start.
  explicit Process(const std::vector<std::string>& argv, const RunOptions& options = {});
  ~Process();  // SIGKILLs and reaps a process still running
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t Pid() const { return pid_; }
  std::string Out() const;  // captured so far
  std::string Err() const;
  void Signal(int sig);
  bool Running();
  // Wait for the end; after `timeout` SIGKILL it (timedOut set) and wait a
  // little more. A process stuck in the kernel may outlive that: then
  // neither exited nor signal is set.
  RunResult Wait(std::chrono::milliseconds timeout);

 private:
  bool Poll();  // reaps if ended
  pid_t pid_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  bool execFailed_ = false;
  std::optional<int> status_;
};

// How many descriptors of process `pid` refer to `path` (0 once it has
// closed it, or has not opened it yet).
int OpenCount(pid_t pid, const std::string& path);

// Run a program to its end (or the timeout) and collect its output.
RunResult Run(const std::vector<std::string>& argv, std::chrono::milliseconds timeout,
              const RunOptions& options = {});

// ---------------------------------------------------------------------------
// The fault filesystem (tests/faultfs): serves a directory read-only through
// FUSE and fails where the faults say. Paths are relative to the source with
// a leading "/", offsets in bytes.
struct Fault {
  std::string line;  // one line of the rules file

  // Reads touching bytes [start, end) fail with EIO, each after `micros`
  // (a drive retrying before it gives up).
  static Fault Eio(std::string_view path, std::uint64_t start, std::uint64_t end, std::uint64_t micros = 0);
  // open() of the file (or directory) fails with EIO.
  static Fault OpenFail(std::string_view path);
  // Opening the directory for listing fails with EIO.
  static Fault ListFail(std::string_view path);
  // The directory opens but reading its entries fails with EIO.
  static Fault ReaddirFail(std::string_view path);
  // A read touching byte `at` never returns until the connection is
  // aborted (FaultFs::Abort) or the server killed.
  static Fault Hang(std::string_view path, std::uint64_t at);
  // The server process exits when a read touches byte `at`: the read in
  // flight fails with ECONNABORTED, every later call with ENOTCONN.
  static Fault Die(std::string_view path, std::uint64_t at);
  // A read touching byte `at`, and every read and open after it, fails with
  // ENOMEDIUM, as a drive answers once its tray is opened.
  static Fault NoMedium(std::string_view path, std::uint64_t at);
  // Every read of the file takes `micros` longer.
  static Fault Slow(std::string_view path, std::uint64_t micros);
  // Every read touching bytes [start, end) takes `micros` longer.
  static Fault Slow(std::string_view path, std::uint64_t start, std::uint64_t end, std::uint64_t micros);
  // The file's directory lists it twice, as a damaged directory can.
  static Fault ListedTwice(std::string_view path);
  // The file (an image) answers at the pace of a drive: "usb2", "dvd", "cd"
  // (tests/faultfs/drive.h). One a filesystem.
  static Fault Drive(std::string_view path, std::string_view profile);
};

struct FaultFsOptions {
  bool directIoAll = false;  // direct_io for every file, not only those with faults
  // The source the mount table shows; a name with a place in it
  // ("host:/dir") makes a volume the history recognises at any mount point.
  std::string fsName = "zodizede-faultfs";
  // No direct_io at all: files with faults are read through the page cache
  // as on a block device, and a read returns the good pages before a
  // failing one (the kernel retries a failed read-ahead page by page).
  bool pageCache = false;
  // Where the drive keeps its counters (tests/faultfs/README.md); needs a
  // Fault::Drive.
  std::string driveStats{};
};

// Mounts the fault filesystem over `source` at a fresh mount point and waits
// until it is live. The destructor unmounts (lazily if files are still open),
// releases reads that hang and reaps the server; it never blocks for long.
class FaultFs {
 public:
  FaultFs(const std::string& source, const std::vector<Fault>& faults = {}, FaultFsOptions options = {});
  ~FaultFs();
  FaultFs(const FaultFs&) = delete;
  FaultFs& operator=(const FaultFs&) = delete;

  const std::string& MountPoint() const { return mountPoint_; }
  std::string Path(std::string_view relative) const;  // MountPoint() + "/" + relative
  pid_t ServerPid() const;
  // The FUSE connection number: /sys/fs/fuse/connections/<n>.
  unsigned Connection() const { return connection_; }
  // What the server wrote to stderr so far (its error messages).
  std::string ServerLog() const;

  // SIGKILL the server, as if the medium were pulled. The mount stays,
  // failing every call with ENOTCONN, until destruction.
  void Kill();
  // Abort the FUSE connection (mounting fusectl if needed): hung reads
  // return at once with ECONNABORTED, later calls fail with ENOTCONN.
  void Abort();
  // True while the server process runs.
  bool ServerRunning();

 private:
  TempDir work_;
  std::string mountPoint_;
  std::unique_ptr<Process> server_;
  unsigned connection_ = 0;
  bool mounted_ = false;
  bool aborted_ = false;
  bool hangs_ = false;
};

// Abort FUSE connection `n` through fusectl. Throws if it cannot.
void AbortFuseConnection(unsigned n);

// ---------------------------------------------------------------------------
// Loop-mounted images.
// Blank: zeros with no file system at all, a medium nothing can mount.
enum class ImageType { Ext4, Squashfs, Blank };

struct LoopImageOptions {
  std::string label = "ZODITEST";  // ext4 only; squashfs has no label
  bool directIo = true;            // losetup --direct-io=on: keep the image out of the host's cache
  std::uint64_t sizeBytes = 0;     // ext4 image size; 0 picks one from the tree's size
  bool mount = true;               // false: attached only, as a medium nobody has mounted yet
};

// Makes an image of `sourceDir` (mkfs.ext4 -d or mksquashfs), attaches it to a
// loop device read-only and mounts it read-only at a fresh mount point. The
// destructor unmounts, detaches and deletes the image.
// Needs ZODIZEDE_REQUIRE_LOOP() plus the mkfs program
// (ZODIZEDE_REQUIRE_PROGRAM("mkfs.ext4") or ("mksquashfs")).
class LoopImage {
 public:
  LoopImage(ImageType type, const std::string& sourceDir, LoopImageOptions options = {});
  ~LoopImage();
  LoopImage(const LoopImage&) = delete;
  LoopImage& operator=(const LoopImage&) = delete;

  const std::string& Device() const { return device_; }          // /dev/loopN
  const std::string& MountPoint() const { return mountPoint_; }  // an empty directory when not mounted
  std::string Path(std::string_view relative) const;
  const std::string& ImageFile() const { return image_; }
  // 512-byte sectors read from the loop device since it was attached
  // (field 3 of /sys/block/loopN/stat).
  std::uint64_t SectorsRead() const;

  // Unmounts and detaches, so that the image file may be changed.
  void Unmount();
  // Attaches the image again (read-write when asked) and mounts it at
  // `at` (an existing directory), or at MountPoint() when empty.
  void Mount(bool writable = false, const std::string& at = {});

 private:
  void Attach(bool writable);
  void MountAttached(bool writable, const std::string& at);

  LoopImageOptions options_;
  TempDir work_;
  std::string image_;
  std::string fsType_;
  std::string device_;
  std::string mountPoint_;
  std::string mountedAt_;
  bool mounted_ = false;
};

// An ext4 volume on a loop device over an image that the fault file system
// serves: reads go the kernel's block path, page cache and all, as on a
// stick or a disc. Faults are given in the coordinates of a file on the
// volume and placed in the image where its blocks lie (debugfs), 4 KiB
// blocks. Needs root, FUSE, loop devices, mkfs.ext4 and debugfs.
struct FileFault {
  std::string path;  // below the volume's root, without a leading "/"
  std::uint64_t begin = 0;
  std::uint64_t end = 0;         // reads touching [begin, end) of the file fail
  std::uint64_t slowMicros = 0;  // else, when set, they take this much longer
};

class DamagedDisk {
 public:
  DamagedDisk(const std::string& sourceDir, const std::vector<FileFault>& faults);
  ~DamagedDisk();
  DamagedDisk(const DamagedDisk&) = delete;
  DamagedDisk& operator=(const DamagedDisk&) = delete;

  const std::string& MountPoint() const { return mountPoint_; }
  std::string Path(std::string_view relative) const { return mountPoint_ + "/" + std::string(relative); }
  const std::string& Device() const { return device_; }  // /dev/loopN
  // Where the faults lie on the device: [begin, end) in bytes, as placed
  // (slow ones too).
  const std::vector<std::pair<std::uint64_t, std::uint64_t>>& DeviceRanges() const { return deviceRanges_; }

 private:
  TempDir work_;
  std::unique_ptr<FaultFs> fs_;
  std::string device_;
  std::string mountPoint_;
  bool mounted_ = false;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> deviceRanges_;
};

// A bare block device: a loop device (read-only, direct I/O, logical sector
// sectorSize, 0 for the kernel's 512) over an image of size pattern bytes
// that the fault file system serves, failing or slow where the faults say,
// in bytes of the device: Fault::Eio(FaultyDevice::kImage, begin, end).
// Detached on destruction. Needs root, FUSE and loop devices.
class FaultyDevice {
 public:
  static constexpr const char* kImage = "/device.img";
  FaultyDevice(std::uint64_t size, const std::vector<Fault>& faults, unsigned sectorSize = 0);
  // The same over a copy of an image file (one a file system's own tool made).
  FaultyDevice(const std::string& image, const std::vector<Fault>& faults, unsigned sectorSize = 0);
  ~FaultyDevice();
  FaultyDevice(const FaultyDevice&) = delete;
  FaultyDevice& operator=(const FaultyDevice&) = delete;
  const std::string& Device() const { return device_; }  // /dev/loopN
  FaultFs& Fs() { return *fs_; }

 private:
  TempDir work_;
  std::unique_ptr<FaultFs> fs_;
  std::string device_;
};

// A tree served by the fault filesystem, plus a fake machine tree
// (machine.h) whose only drive is the removable disk "sdz" mounted there,
// labelled TESTVOL, type vfat: a window or zodizede-check given Root() as its
// system root lists that one drive and checks the mount.
// quietSource: the tree lies on a Tmpfs of its own, so that the volume's used
// space is about what its files hold (needs root).
class TestVolume {
 public:
  TestVolume(std::initializer_list<std::pair<std::string_view, std::uint64_t>> tree,
             const std::vector<Fault>& faults = {}, FaultFsOptions options = {}, bool quietSource = false);

  const std::string& Root() const { return sysroot_.Path(); }
  const std::string& MountPoint() const { return fs_->MountPoint(); }
  std::string LogPath() const { return logDir_.Path("ravide.log"); }
  std::string Source(std::string_view relative) const {
    return quiet_ ? quiet_->Path(relative) : source_.Path(relative);
  }
  FaultFs& Fs() { return *fs_; }

 private:
  TempDir source_;
  std::unique_ptr<Tmpfs> quiet_;
  TempDir sysroot_;
  TempDir logDir_;
  std::unique_ptr<FaultFs> fs_;
};

// The built fault filesystem program.
std::string FaultFsProgram();

// Wait until `condition` is true, polling; false on timeout.
template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds timeout);

}  // namespace zodizede::testing

#include <thread>

template <typename Condition>
bool zodizede::testing::WaitFor(Condition condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}
