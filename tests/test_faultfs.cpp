// The test tools themselves, through the real kernel: the fault filesystem
// fails exactly what it is told to, answers at a drive's pace, and loop
// images read from their device.
#include "drive.h"
#include "support.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <thread>

namespace zt = zodizede::testing;
namespace zf = zodizede::faultfs;
using namespace std::chrono_literals;

namespace {

// Reads are made and judged in units of this size. 65536 bytes is also the skip that the drive
// model below reads through instead of seeking.
constexpr std::size_t kBlock = 65536;

// pread of `size` bytes at `offset`: the byte count, or -errno.
long ReadAt(const std::string& path, off_t offset, std::size_t size) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // errno is turned into the result before any other call can overwrite it, so a failed open and a
  // failed read both come back as a negative code.
  if (fd < 0) return -errno;
  std::string buf(size, '\0');
  ssize_t n = pread(fd, buf.data(), size, offset);
  long result = n < 0 ? -errno : static_cast<long>(n);
  // The expected bytes depend on the absolute offset, so data served from the wrong place is
  // caught even when the count is right. This only suits files filled with the same pattern. At
  // end of file n is 0, nothing is compared and the result is 0.
  if (n > 0 && buf.substr(0, static_cast<std::size_t>(n)) !=
                   zt::PatternBytes(static_cast<std::uint64_t>(offset), static_cast<std::size_t>(n)))
    result = -EBADMSG;  // wrong content
  close(fd);
  return result;
}

// Lists a directory: 0, or -errno of the failing call.
int List(const std::string& path) {
  DIR* dir = opendir(path.c_str());
  if (!dir) return -errno;
  // readdir returns null both at the end and on failure. Only errno tells them apart, so it must
  // be zero before the loop.
  errno = 0;
  while (readdir(dir) != nullptr) {
  }
  // Saved before closedir, which may change errno. A complete listing leaves 0 here and so returns
  // 0.
  int err = errno;
  closedir(dir);
  return -err;
}

}  // namespace

// One mount carries every fault at once, each on its own path, so the neighbours that must still
// work are checked beside the ones that must fail.
TEST(FaultFs, FailsExactlyTheConfiguredReadsOpensAndListings) {
  ZODIZEDE_REQUIRE_FUSE();
  zt::TempDir src;
  zt::MakeTree(src.Path(), {{"big", 4 * kBlock},
                            {"closed", 10},
                            {"dir/unlistable/f", 1},
                            {"dir/unreadable/f", 1},
                            {"dir/fine/f", 1},
                            {"slow", 10}});
  // The bad range is half open: from 131077 up to but not including 131078, a single byte. The
  // slow delay is in microseconds, 200000 being the 200 ms measured below.
  zt::FaultFs fs(src.Path(), {zt::Fault::Eio("/big", 2 * kBlock + 5, 2 * kBlock + 6),
                              zt::Fault::OpenFail("/closed"), zt::Fault::ListFail("/dir/unlistable"),
                              zt::Fault::ReaddirFail("/dir/unreadable"), zt::Fault::Slow("/slow", 200000)});

  // Expected is what ReadAt returns: a byte count, 0 at end of file, or a negative errno. The 5
  // bytes from 131072 end at 131076, one short of the bad byte, and a read from 131078 starts just
  // past it, so both succeed.
  struct Case {
    off_t offset;
    std::size_t size;
    long expected;
  } cases[] = {
      {0, kBlock, kBlock},                                       // blocks before the range
      {kBlock, kBlock, kBlock},     {2 * kBlock, kBlock, -EIO},  // the block holding the range
      {2 * kBlock + 5, 1, -EIO},                                 // the one bad byte alone
      {2 * kBlock, 5, 5},                                        // up to it, not touching
      {2 * kBlock + 6, 10, 10},                                  // right after it
      {3 * kBlock, kBlock, kBlock},                              // the block after
      {4 * kBlock, kBlock, 0},                                   // end of file
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadAt(fs.Path("big"), c.offset, c.size), c.expected)
        << "offset " << c.offset << " size " << c.size;

  EXPECT_EQ(open(fs.Path("closed").c_str(), O_RDONLY), -1);
  EXPECT_EQ(errno, EIO);
  struct stat st {};
  EXPECT_EQ(stat(fs.Path("closed").c_str(), &st), 0) << "only open fails, the entry is there";

  // List gives the same code whether opendir or readdir failed, so these two lines check that each
  // fault surfaces, not at which call.
  EXPECT_EQ(List(fs.Path("dir/unlistable")), -EIO);
  EXPECT_EQ(List(fs.Path("dir/unreadable")), -EIO);
  EXPECT_EQ(List(fs.Path("dir/fine")), 0);
  // The parent lists normally although two of its children cannot be listed: a listing fault stays
  // on its own directory.
  EXPECT_EQ(List(fs.Path("dir")), 0);

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ReadAt(fs.Path("slow"), 0, 10), 10);
  // Only a lower bound, because a busy machine can make the read take longer but never shorter
  // than the delay.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);

  // Read-only for everybody, root included.
  EXPECT_EQ(open(fs.Path("new").c_str(), O_WRONLY | O_CREAT, 0644), -1);
  EXPECT_EQ(errno, EROFS);
  EXPECT_EQ(unlink(fs.Path("big").c_str()), -1);
  EXPECT_EQ(errno, EROFS);
}

// Two errors are told apart: the request under way when the connection breaks gets ECONNABORTED,
// and calls made afterwards get ENOTCONN.
TEST(FaultFs, KilledServerFailsTheReadInFlightThenEverything) {
  ZODIZEDE_REQUIRE_FUSE();
  zt::TempDir src;
  zt::WriteFile(src.Path("big"), 4 * kBlock);
  zt::WriteFile(src.Path("other"), 10);

  {  // The server dies while answering the read: the medium pulled mid-read.
    zt::FaultFs fs(src.Path(), {zt::Fault::Die("/big", 2 * kBlock)});
    int fd = open(fs.Path("big").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    char buf[kBlock];
    EXPECT_EQ(pread(fd, buf, kBlock, 0), static_cast<ssize_t>(kBlock));
    EXPECT_EQ(pread(fd, buf, kBlock, 2 * kBlock), -1);
    EXPECT_EQ(errno, ECONNABORTED);
    // This block was read successfully a moment ago. It must fail now, so the answer may not come
    // from pages the kernel kept.
    EXPECT_EQ(pread(fd, buf, kBlock, 0), -1);
    EXPECT_EQ(errno, ENOTCONN);
    close(fd);
    EXPECT_EQ(ReadAt(fs.Path("other"), 0, 10), -ENOTCONN);
    // The process may end slightly after the read has failed, so its exit is polled for up to 5
    // seconds rather than checked once.
    EXPECT_TRUE(zt::WaitFor([&] { return !fs.ServerRunning(); }, 5s)) << "the server should have exited";
  }
  {  // Killed from outside between reads.
    zt::FaultFs fs(src.Path());
    EXPECT_EQ(ReadAt(fs.Path("other"), 0, 10), 10);
    // No request is in flight here, so the next read sees ENOTCONN and not ECONNABORTED.
    fs.Kill();
    EXPECT_EQ(ReadAt(fs.Path("other"), 0, 10), -ENOTCONN);
    EXPECT_EQ(List(fs.MountPoint()), -ENOTCONN);
  }
}

// The hanging read needs its own thread, since the main thread has to show that other requests are
// served and then abort the connection.
TEST(FaultFs, HungReadIsReleasedByAbortAndOthersGoOnMeanwhile) {
  ZODIZEDE_REQUIRE_FUSE();
  zt::TempDir src;
  zt::WriteFile(src.Path("big"), 4 * kBlock);
  zt::WriteFile(src.Path("other"), 10);
  zt::FaultFs fs(src.Path(), {zt::Fault::Hang("/big", kBlock)});

  std::atomic<bool> done{false};
  // A plain long is enough: the reader writes it before setting done, and the main thread looks at
  // it only after join.
  long result = 0;
  std::thread reader([&] {
    result = ReadAt(fs.Path("big"), kBlock, kBlock);
    done = true;
  });
  // Gives the reader time to get into the hanging read. Without the pause, done would be false
  // simply because the thread had not got that far.
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(done) << "the read should hang";
  EXPECT_EQ(ReadAt(fs.Path("other"), 0, 10), 10) << "other requests are still served";

  fs.Abort();
  EXPECT_TRUE(zt::WaitFor([&] { return done.load(); }, 5s));
  reader.join();
  EXPECT_EQ(result, -ECONNABORTED);
  EXPECT_EQ(ReadAt(fs.Path("other"), 0, 10), -ENOTCONN);
}

// The end of the inner block is the step under test. The destructor has to end the pending read by
// itself, or the join after it would never return.
TEST(FaultFs, DestructorReleasesAHungReadWithoutAbortFirst) {
  ZODIZEDE_REQUIRE_FUSE();
  zt::TempDir src;
  zt::WriteFile(src.Path("big"), 2 * kBlock);
  // Result and thread are declared outside the block because they must outlive the filesystem
  // object.
  std::atomic<long> result{0};
  std::thread reader;
  {
    zt::FaultFs fs(src.Path(), {zt::Fault::Hang("/big", 0)});
    // The path is built on this thread and copied into the lambda, so the reader never touches fs,
    // which is destroyed while it runs.
    reader = std::thread([&, path = fs.Path("big")] { result = ReadAt(path, 0, kBlock); });
    std::this_thread::sleep_for(200ms);
  }
  reader.join();
  EXPECT_EQ(result, -ECONNABORTED);
}

// Each case replays a list of reads on a model whose head starts at offset 0 and stands at the end
// of the last read afterwards. Distances are counted from there: after 1 MiB read from 0, a read
// at 101 MiB is a seek of 100 MiB.
TEST(DriveModel, ChargesSeeksByDistanceReadsThroughShortSkipsAndCountsBoth) {
  const zf::DriveProfile& dvd = *zf::FindDriveProfile("dvd");
  constexpr std::uint64_t kMiB = 1 << 20;
  struct Read {
    std::uint64_t offset, size;
  };
  // The backwards case adds up as 2 MiB out, then twice 1 MiB + 65536 back, which gives 4 MiB + 2
  // * 65536 in 3 seeks.
  struct Case {
    const char* what;
    std::vector<Read> reads;
    std::uint64_t seeks, seekBytes, throughBytes;
  } cases[] = {
      {"straight on", {{0, kMiB}, {kMiB, kMiB}, {2 * kMiB, kMiB}}, 0, 0, 0},
      // Reading 64 KiB on costs less than the shortest seek.
      {"a short skip forward", {{0, kMiB}, {kMiB + 65536, kMiB}}, 0, 0, 65536},
      {"a long skip forward", {{0, kMiB}, {101 * kMiB, kMiB}}, 1, 100 * kMiB, 0},
      {"back to the start", {{0, kMiB}, {0, kMiB}}, 1, kMiB, 0},
      // Out to 2 MiB, then back from each block's end to the start of the one before.
      {"backwards block by block",
       {{2 * kMiB, 65536}, {kMiB, 65536}, {0, 65536}},
       3,
       4 * kMiB + 2 * 65536,
       0},
  };
  for (const Case& c : cases) {
    // A new model for each case, since head position and totals carry over from read to read.
    zf::DriveModel model(dvd);
    double seconds = 0, transfer = 0;
    for (const Read& r : c.reads) {
      seconds += model.Read(r.offset, r.size);
      // Transfer time alone, at the rate where the read starts. What the model charges beyond it
      // is the cost of moving.
      transfer += static_cast<double>(r.size) / model.Rate(r.offset);
    }
    const zf::DriveStats& s = model.Totals();
    EXPECT_EQ(s.seeks, c.seeks) << c.what;
    EXPECT_EQ(s.seekBytes, c.seekBytes) << c.what;
    EXPECT_EQ(s.throughBytes, c.throughBytes) << c.what;
    EXPECT_EQ(s.requests, c.reads.size()) << c.what;
    EXPECT_NEAR(s.seconds, seconds, 1e-9) << c.what;
    // Each seek costs at least the shortest one on top of the transfer.
    EXPECT_GE(seconds, transfer + static_cast<double>(c.seeks) * dvd.seekShortest - 1e-9) << c.what;
  }

  zf::DriveModel model(dvd);
  EXPECT_LT(model.SeekTime(kMiB), model.SeekTime(1000 * kMiB));
  // A seek across the whole medium costs exactly the full stroke, and a longer distance is capped
  // at that.
  EXPECT_NEAR(model.SeekTime(dvd.capacity), dvd.seekFullStroke, 1e-9);
  EXPECT_NEAR(model.SeekTime(2 * dvd.capacity), dvd.seekFullStroke, 1e-9) << "no farther than the rim";
}

// Offset 0 is the inner edge and the capacity the outer one. The bounds are ranges, so a profile
// can be tuned a little without breaking the test.
TEST(DriveModel, ProfilesReadAtTheirMediasRates) {
  constexpr double kMB = 1e6;
  struct Case {
    const char* name;
    double innerLow, innerHigh, outerLow, outerHigh;  // MB/s
    double averageSeekLow, averageSeekHigh;           // seconds, a third of the medium away
  } cases[] = {
      {"usb2", 25, 35, 25, 35, 0, 0.002},
      {"dvd", 8, 11, 21, 23, 0.090, 0.115},
      {"cd", 2.8, 3.5, 7.0, 7.6, 0.090, 0.115},
  };
  for (const Case& c : cases) {
    const zf::DriveProfile* p = zf::FindDriveProfile(c.name);
    ASSERT_NE(p, nullptr) << c.name;
    zf::DriveModel model(*p);
    EXPECT_GE(model.Rate(0) / kMB, c.innerLow) << c.name;
    EXPECT_LE(model.Rate(0) / kMB, c.innerHigh) << c.name;
    EXPECT_GE(model.Rate(p->capacity) / kMB, c.outerLow) << c.name;
    EXPECT_LE(model.Rate(p->capacity) / kMB, c.outerHigh) << c.name;
    // Less or equal, not strictly less, so that a medium with the same rate everywhere, as the
    // usb2 row allows, passes too.
    EXPECT_LE(model.Rate(p->capacity / 4), model.Rate(p->capacity / 2)) << c.name << ": faster outwards";
    EXPECT_GE(model.SeekTime(p->capacity / 3), c.averageSeekLow) << c.name;
    EXPECT_LE(model.SeekTime(p->capacity / 3), c.averageSeekHigh) << c.name;
  }
  // An unknown name gives a null pointer, hence the check before the dereference in the loop.
  EXPECT_EQ(zf::FindDriveProfile("floppy"), nullptr);
}

// The stats file's key=value pairs.
std::map<std::string, double> DriveCounters(const std::string& path) {
  std::map<std::string, double> counters;
  std::istringstream words(zt::ReadFile(path));
  // Pairs are separated by whitespace: "seeks=6" becomes counters["seeks"] = 6. All values are
  // held as double because the seconds have a fraction, and a repeated key keeps its last value.
  for (std::string pair; words >> pair;) {
    const auto equals = pair.find('=');
    counters[pair.substr(0, equals)] = std::stod(pair.substr(equals + 1));
  }
  return counters;
}

// The same six blocks are read forwards and then backwards through one mount. The counters run on
// between the passes, so the second snapshot covers both.
TEST(FaultFs, DriveTakesLongerForSeeksThanForTheSameBytesInOrderAndCountsThem) {
  ZODIZEDE_REQUIRE_FUSE();
  zt::TempDir src;
  constexpr int kBlocks = 6;
  zt::WriteFile(src.Path("disc.img"), kBlocks * kBlock);
  // A directory of its own keeps the stats file out of the tree being served. Declared before fs,
  // it is also removed after it.
  zt::TempDir work;
  const std::string stats = work.Path("stats");
  zt::FaultFs fs(src.Path(), {zt::Fault::Drive("/disc.img", "dvd")}, {.driveStats = stats});

  int fd = open(fs.Path("disc.img").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  auto readBlocks = [&](bool backwards) {
    const auto start = std::chrono::steady_clock::now();
    std::string buf(kBlock, '\0');
    for (int i = 0; i < kBlocks; ++i) {
      // Backwards, i = 0 to 5 gives blocks 5, 4, 3, 2, 1, 0.
      const off_t offset = static_cast<off_t>(backwards ? kBlocks - 1 - i : i) * static_cast<off_t>(kBlock);
      EXPECT_EQ(pread(fd, buf.data(), kBlock, offset), static_cast<ssize_t>(kBlock));
      EXPECT_EQ(buf, zt::PatternBytes(static_cast<std::uint64_t>(offset), kBlock)) << "the image's own bytes";
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  const double inOrder = readBlocks(false);
  const auto afterInOrder = DriveCounters(stats);
  const double backwards = readBlocks(true);
  const auto afterBackwards = DriveCounters(stats);
  close(fd);

  EXPECT_EQ(afterInOrder.at("seeks"), 0);
  EXPECT_EQ(afterInOrder.at("bytes"), kBlocks * kBlock);
  // From the end of the first pass back to its last block, then one block back each time.
  EXPECT_EQ(afterBackwards.at("seeks"), kBlocks);
  // The first seek goes from the end of block 5 to its start, 1 block. Each of the other five
  // passes over the block just read and the one before it, 2 blocks. That makes 11 blocks, 720896
  // bytes.
  EXPECT_EQ(afterBackwards.at("seek_bytes"), kBlock + (kBlocks - 1) * 2 * kBlock);
  // Twelve requests for twelve preads: the second pass reaches the server again, and no read is
  // split or merged on the way.
  EXPECT_EQ(afterBackwards.at("requests"), 2 * kBlocks);
  // The sleep follows the model: at least what it charged, and each seek at
  // least the shortest.
  EXPECT_GE(inOrder, afterInOrder.at("seconds") * 0.95);
  // Both passes transfer the same bytes, so that time cancels out in the difference and the six
  // seeks remain. The factor leaves 5% for timing noise.
  EXPECT_GE(backwards - inOrder, kBlocks * zf::FindDriveProfile("dvd")->seekShortest * 0.95);
}

// The same source tree goes through both image types. The sector counter has to show reads that
// really reached the device, not ones answered from memory.
TEST(LoopImage, MountsExt4AndSquashfsAndCountsSectorsReadFromTheDevice) {
  ZODIZEDE_REQUIRE_LOOP();
  ZODIZEDE_REQUIRE_PROGRAM("mkfs.ext4");
  ZODIZEDE_REQUIRE_PROGRAM("mksquashfs");
  zt::TempDir src;
  constexpr std::uint64_t kSize = 4 << 20;
  zt::MakeTree(src.Path(), {{"d/file", kSize}, {"empty/", 0}});

  for (zt::ImageType type : {zt::ImageType::Ext4, zt::ImageType::Squashfs}) {
    SCOPED_TRACE(type == zt::ImageType::Ext4 ? "ext4" : "squashfs");
    zt::LoopImage image(type, src.Path());
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(image.Device().rfind("/dev/loop", 0), 0u);
    EXPECT_EQ(zt::ReadFile(image.Path("d/file")), zt::PatternBytes(0, kSize));
    struct stat st {};
    EXPECT_EQ(stat(image.Path("empty").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));

    // A second read after dropping the file's pages comes from the device again.
    zt::DropFileCache(image.Path("d/file"));
    const std::uint64_t before = image.SectorsRead();
    EXPECT_EQ(zt::ReadFile(image.Path("d/file")).size(), kSize);
    // 4 MiB is 8192 sectors, and nine tenths of that, 7372, must be read again. An image that
    // stored the file much smaller by compression would fall below this.
    EXPECT_GE(image.SectorsRead() - before, kSize / 512 * 9 / 10);
  }
}

// Removal is tried on what tends to go wrong: links leading out of the tree, a directory without
// permissions and very deep nesting. The links must be deleted without following them.
TEST(Support, TempDirRemovalStaysInsideItsTree) {
  zt::TempDir outside;
  zt::WriteFile(outside.Path("keep"), 3);
  std::string path;
  {
    zt::TempDir dir;
    // Copied because dir no longer exists when the path is checked at the end.
    path = dir.Path();
    zt::MakeTree(dir.Path(), {{"a/b/c", 5}, {"locked/x", 1}});
    ASSERT_EQ(symlink(outside.Path().c_str(), dir.Path("link").c_str()), 0);
    ASSERT_EQ(symlink(outside.Path("keep").c_str(), dir.Path("a/filelink").c_str()), 0);
    ASSERT_EQ(chmod(dir.Path("locked").c_str(), 0), 0);
    // Deeper than the fd limit, with a path longer than PATH_MAX.
    int fd = open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < 1200 && fd >= 0; ++i) {
      mkdirat(fd, "deep_directory_level", 0755);
      // Each level is opened relative to its parent, as the full path would be about 1200 * 21 =
      // 25200 bytes. Closing the parent at once keeps at most two descriptors open. A failed
      // mkdirat shows up here as a failed openat, which ends the loop with a negative fd.
      int next = openat(fd, "deep_directory_level", O_RDONLY | O_DIRECTORY);
      close(fd);
      fd = next;
    }
    ASSERT_GE(fd, 0);
    close(fd);
  }
  EXPECT_NE(access(path.c_str(), F_OK), 0) << "tree left behind";
  EXPECT_EQ(zt::ReadFile(outside.Path("keep")), zt::PatternBytes(0, 3));
}

// One shell command checks working directory, environment, exit status and the separate capture of
// both output streams.
TEST(Support, RunCapturesOutputStatusAndTimesOut) {
  zt::RunOptions options;
  options.workingDirectory = "/";
  options.environment["ZT_VAR"] = "v a l";
  const zt::RunResult ok =
      zt::Run({"sh", "-c", "echo out; echo err >&2; pwd; echo $ZT_VAR; exit 3"}, 10s, options);
  EXPECT_TRUE(ok.exited);
  EXPECT_EQ(ok.exitCode, 3);
  EXPECT_EQ(ok.out, "out\n/\nv a l\n");
  EXPECT_EQ(ok.err, "err\n");

  const zt::RunResult slow = zt::Run({"sleep", "10"}, 100ms);
  EXPECT_TRUE(slow.timedOut);
  // A program that overruns its limit is ended with SIGKILL, and the result carries that signal
  // beside the timeout flag.
  EXPECT_EQ(slow.signal, SIGKILL);

  // A program that cannot be started is reported by an exception, not by an exit code in the
  // result.
  EXPECT_THROW(zt::Run({"/nonexistent/program"}, 1s), std::runtime_error);
}
