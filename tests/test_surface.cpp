// The surface scan: a whole device read sector range by sector range, and
// its map. Devices are loop devices over an image the fault file system
// serves, failing or slow at known device offsets.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "history/identity.h"
#include "platform/volume.h"
#include "scan/blocktimes.h"
#include "support.h"
#include "surface/comparison.h"
#include "surface/surfacescan.h"

namespace zodizede::surface {
namespace {

using testing::Fault;
using testing::FaultyDevice;
using testing::TempDir;

constexpr std::int64_t kMiB = std::int64_t{1} << 20;

std::vector<Range> Expected(std::initializer_list<Range> ranges) { return ranges; }

TEST(SurfaceMap, KeepsRangesJoinedSplitAndClipped) {
  struct Mark {
    std::int64_t begin, end;
    Status status;
  };
  struct Case {
    const char* what;
    std::vector<Mark> marks;
    std::vector<Range> ranges;
  };
  using enum Status;
  const Case cases[] = {
      {"nothing tried yet", {}, {{0, 100, Untried}}},
      {"read in order, neighbours joined",
       {{0, 10, Good}, {10, 30, Good}, {30, 100, Good}},
       {{0, 100, Good}}},
      {"a bad place in the middle",
       {{0, 40, Good}, {40, 42, Unreadable}, {42, 100, Good}},
       {{0, 40, Good}, {40, 2, Unreadable}, {42, 58, Good}}},
      {"a mark inside a range splits it",
       {{0, 100, Untried}, {20, 30, Slow}},
       {{0, 20, Untried}, {20, 10, Slow}, {30, 70, Untried}}},
      {"a mark over several ranges replaces them",
       {{0, 10, Good}, {10, 20, Unreadable}, {20, 30, Slow}, {5, 25, Good}},
       {{0, 25, Good}, {25, 5, Slow}, {30, 70, Untried}}},
      {"read back into a skipped range from its end",
       {{0, 10, Unreadable}, {90, 100, Good}, {60, 90, Good}, {59, 60, Unreadable}},
       {{0, 10, Unreadable}, {10, 49, Untried}, {59, 1, Unreadable}, {60, 40, Good}}},
      {"clipped to the device, empty marks ignored",
       {{-5, 10, Good}, {95, 200, Slow}, {50, 50, Unreadable}, {70, 60, Unreadable}},
       {{0, 10, Good}, {10, 85, Untried}, {95, 5, Slow}}},
  };
  for (const Case& c : cases) {
    SurfaceMap map(100);
    for (const Mark& m : c.marks) map.Mark(m.begin, m.end, m.status);
    EXPECT_EQ(map.Ranges(), c.ranges) << c.what;
    std::int64_t total = 0;
    for (Status s : {Untried, Good, Slow, Unreadable}) total += map.Bytes(s);
    EXPECT_EQ(total, 100) << c.what;
  }
}

TEST(SurfaceMap, AThousandBadPlacesOnAHundredGigabytesStayAThousandRanges) {
  // Marked as a scan does, request by request: the map grows with the
  // damage, never with the size.
  constexpr std::int64_t kSize = std::int64_t{100} * 1000 * 1000 * 1000;
  constexpr std::int64_t kStep = kSize / 1000 / kMiB * kMiB;
  SurfaceMap map(kSize);
  int bad = 0;
  for (std::int64_t at = 0; at < kSize; at += kMiB) {
    const std::int64_t end = std::min(kSize, at + kMiB);
    map.Mark(at, end, Status::Good);
    if (at % kStep == kMiB * 3 && bad < 1000) {
      map.Mark(at + 4096, at + 8192, Status::Unreadable);
      ++bad;
    }
  }
  EXPECT_EQ(map.Ranges(Status::Unreadable).size(), 1000u);
  EXPECT_LE(map.RangeCount(), 2001u);
  EXPECT_EQ(map.Bytes(Status::Unreadable), 1000 * 4096);
}

// Scans of 100 bytes: only where both read does a place shift, and only
// for the worse or, once unreadable, for the better.
TEST(SurfaceComparison, ShiftsOnlyWhereBothScansTried) {
  using enum Status;
  using enum Shift;
  struct Case {
    const char* what;
    std::vector<Range> before, now;
    std::vector<ShiftedRange> shifts;
  };
  const Case cases[] = {
      {"the same", {{0, 100, Good}}, {{0, 100, Good}}, {}},
      {"a bad and a slow place",
       {{0, 100, Good}},
       {{0, 10, Good}, {10, 5, Unreadable}, {15, 45, Good}, {60, 20, Slow}, {80, 20, Good}},
       {{10, 5, NewlyBad}, {60, 20, NewlySlow}}},
      {"slow before: unreadable is new, slow is not",
       {{0, 50, Slow}, {50, 50, Good}},
       {{0, 20, Unreadable}, {20, 30, Slow}, {50, 50, Good}},
       {{0, 20, NewlyBad}}},
      {"unreadable before, read now; slow to good is no shift",
       {{0, 30, Unreadable}, {30, 30, Slow}, {60, 40, Good}},
       {{0, 10, Slow}, {10, 10, Good}, {20, 10, Unreadable}, {30, 70, Good}},
       {{0, 20, ReadableAgain}}},
      {"untried on either side is not compared",
       {{0, 40, Good}, {40, 60, Untried}},
       {{0, 20, Untried}, {20, 10, Unreadable}, {30, 40, Unreadable}, {70, 30, Slow}},
       {{20, 20, NewlyBad}}},
      {"neighbours of one shift across the other's boundaries are one range",
       {{0, 30, Good}, {30, 30, Slow}, {60, 40, Good}},
       {{0, 10, Good}, {10, 80, Unreadable}, {90, 10, Good}},
       {{10, 80, NewlyBad}}},
      {"nothing past the shorter", {{0, 50, Good}}, {{0, 100, Unreadable}}, {{0, 50, NewlyBad}}},
      {"nothing before", {}, {{0, 100, Unreadable}}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Compare(c.before, c.now), c.shifts) << c.what;
}

// A surface scan files the device under the identity a check of it gets
// mounted: by its superblock through the node or a descriptor while
// unmounted, by the mount while mounted; a device without a file system
// has none.
TEST(SurfaceIdentity, IsTheIdentityACheckOfTheMountedMediumGets) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_LOOP();
  ZODIZEDE_REQUIRE_PROGRAM("mkfs.vfat");
  ZODIZEDE_REQUIRE_PROGRAM("mkfs.ext4");
  TempDir work;
  struct Case {
    const char* type;
    std::vector<std::string> make;
    const char* key;
  };
  const Case cases[] = {
      {"vfat",
       {"mkfs.vfat", "-i", "0BADCAFE", "-n", "CARD", "-C", work.Path("vfat.img"), "4096"},
       "uuid:vfat:0BAD-CAFE"},
      {"ext4",
       {"mkfs.ext4", "-q", "-U", "6f1c1a52-3b8e-4c1e-9a55-2d7a1b6f0e11", "-L", "DISK", work.Path("ext4.img"),
        "8M"},
       "uuid:ext4:6f1c1a52-3b8e-4c1e-9a55-2d7a1b6f0e11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const testing::RunResult made = testing::Run(c.make, std::chrono::seconds(30));
    ASSERT_EQ(made.exitCode, 0) << made.err;
    FaultyDevice device(c.make[c.make.size() - 2], {});
    EXPECT_EQ(history::IdentifyDevice(device.Device(), -1).key, c.key);
    const int fd = ::open(device.Device().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(history::IdentifyDevice("", fd).key, c.key);
    ::close(fd);
    const std::string at = work.Path(c.type);
    ASSERT_EQ(::mkdir(at.c_str(), 0700), 0);
    // A kernel without the file system (vfat in some containers) mounts
    // nothing: its key is still the one IdentifyVolume's rule gives.
    if (::mount(device.Device().c_str(), at.c_str(), c.type, MS_RDONLY, nullptr) != 0) {
      EXPECT_EQ(errno, ENODEV) << std::strerror(errno);
      continue;
    }
    const history::VolumeIdentity checked = history::IdentifyVolume(at, GetVolumeInformation(at));
    const history::VolumeIdentity scanned = history::IdentifyDevice(device.Device(), -1);
    ::umount2(at.c_str(), MNT_DETACH);
    EXPECT_EQ(checked.key, c.key);
    EXPECT_EQ(scanned.key, checked.key);
    EXPECT_EQ(scanned.sizeBytes, checked.sizeBytes);
  }
  FaultyDevice bare(kMiB, {});
  EXPECT_EQ(history::IdentifyDevice(bare.Device(), -1).key, "");
}

TEST(SurfaceMap, MapfileNamesReadBadAndUntried) {
  SurfaceMap map(0x10000);
  map.Mark(0, 0x1000, Status::Good);
  map.Mark(0x1000, 0x2000, Status::Slow);
  map.Mark(0x2000, 0x2200, Status::Unreadable);
  map.Mark(0x2200, 0x8000, Status::Good);
  EXPECT_EQ(map.Mapfile("/dev/sdz\n"),
            "# Mapfile. Created by Zodizede\n"
            "# File: /dev/sdz\\n\n"
            "# current_pos  current_status  current_pass\n"
            "0x00008000     ?               1\n"
            "#      pos        size  status\n"
            "0x00000000  0x00002000  +\n"
            "0x00002000  0x00000200  -\n"
            "0x00002200  0x00005E00  +\n"
            "0x00008000  0x00008000  ?\n");
}

TEST(SurfaceScan, RefusesWhatIsNotABlockDevice) {
  TempDir dir;
  testing::WriteFile(dir.Path("image"), 65536);
  SurfaceScan file(dir.Path("image"));
  EXPECT_EQ(file.Open(), ENOTBLK);
  SurfaceScan missing(dir.Path("none"));
  EXPECT_EQ(missing.Open(), ENOENT);
  // A descriptor opened elsewhere: for reading only, and of a block device.
  SurfaceScan writable(dir.Path("image"));
  EXPECT_EQ(writable.Adopt(::open(dir.Path("image").c_str(), O_RDWR | O_CLOEXEC)), EINVAL);
  SurfaceScan adopted(dir.Path("image"));
  EXPECT_EQ(adopted.Adopt(::open(dir.Path("image").c_str(), O_RDONLY | O_CLOEXEC)), ENOTBLK);
  EXPECT_EQ(adopted.Adopt(-1), EBADF);
}

struct Scanned {
  Ending ending = Ending::Complete;
  std::vector<Range> ranges;
  std::int64_t sector = 0;
  std::int64_t size = 0;
};

Scanned Scan(const std::string& device, const SurfaceScan::Progress& progress = {},
             SurfaceScan** running = nullptr) {
  SurfaceScan scan(device);
  EXPECT_EQ(scan.Open(), 0) << device;
  if (running) *running = &scan;
  Scanned result;
  result.ending = scan.Run(progress);
  result.ranges = scan.Map().Ranges();
  result.sector = scan.SectorSize();
  result.size = scan.Size();
  return result;
}

TEST(SurfaceScan, NamesEveryUnreadableSectorExactlyAndTheRestGood) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_LOOP();
  using enum Status;
  struct Case {
    unsigned sector;
    std::vector<std::pair<std::int64_t, std::int64_t>> bad;  // device bytes
  };
  // One bad sector inside a request, two sectors across a request's edge,
  // one at the very start and the last sector of the device.
  const Case cases[] = {
      {512,
       {{0, 512},
        {kMiB + 3 * 512, kMiB + 4 * 512},
        {3 * kMiB - 512, 3 * kMiB + 512},
        {6 * kMiB - 512, 6 * kMiB}}},
      {2048, {{2048, 3 * 2048}, {3 * kMiB - 2048, 3 * kMiB + 2048}, {6 * kMiB - 2048, 6 * kMiB}}},
  };
  for (const Case& c : cases) {
    std::vector<Fault> faults;
    for (const auto& [begin, end] : c.bad)
      faults.push_back(Fault::Eio(FaultyDevice::kImage, static_cast<std::uint64_t>(begin),
                                  static_cast<std::uint64_t>(end)));
    FaultyDevice device(6 * kMiB, faults, c.sector);
    const Scanned scan = Scan(device.Device());
    EXPECT_EQ(scan.ending, Ending::Complete);
    EXPECT_EQ(scan.sector, c.sector);
    EXPECT_EQ(scan.size, 6 * kMiB);
    std::vector<Range> expected;
    std::int64_t at = 0;
    for (const auto& [begin, end] : c.bad) {
      if (begin > at) expected.push_back({at, begin - at, Good});
      expected.push_back({begin, end - begin, Unreadable});
      at = end;
    }
    if (at < 6 * kMiB) expected.push_back({at, 6 * kMiB - at, Good});
    EXPECT_EQ(scan.ranges, expected) << "sector " << c.sector;
  }
}

TEST(SurfaceScan, SkipsADeadZoneAndReadsBackFromItsFarEnd) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_LOOP();
  using enum Status;
  // 3 MiB dead: sector by sector it would cost 6,144 failed reads.
  constexpr std::int64_t kDeadBegin = 2 * kMiB + 4096, kDeadEnd = 5 * kMiB + 8192, kSize = 8 * kMiB;
  FaultyDevice device(kSize, {Fault::Eio(FaultyDevice::kImage, kDeadBegin, kDeadEnd)});
  const Scanned scan = Scan(device.Device());
  EXPECT_EQ(scan.ending, Ending::Complete);
  ASSERT_GE(scan.ranges.size(), 4u);
  // Everything outside the zone read; the zone begins with the sectors
  // tried one by one and ends with the one read back from beyond it.
  EXPECT_EQ(scan.ranges.front(), (Range{0, kDeadBegin, Good}));
  EXPECT_EQ(scan.ranges.back(), (Range{kDeadEnd, kSize - kDeadEnd, Good}));
  EXPECT_EQ(scan.ranges[1], (Range{kDeadBegin, kMapFailuresBeforeSkip * 512, Unreadable}));
  EXPECT_EQ(scan.ranges[scan.ranges.size() - 2], (Range{kDeadEnd - 512, 512, Unreadable}));
  // Between them, skipped ranges, each met by one failed sector on the way
  // in and one on the way back: tens of reads, not thousands.
  EXPECT_LT(scan.ranges.size(), 64u);
  for (std::size_t i = 2; i + 2 < scan.ranges.size(); ++i) {
    const Range& r = scan.ranges[i];
    EXPECT_TRUE(r.status == Untried || (r.status == Unreadable && r.length <= 2 * 512)) << r.begin;
  }
}

TEST(SurfaceScan, AStopLeavesWhatWasNotReachedUntried) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_LOOP();
  constexpr std::int64_t kSize = 8 * kMiB;
  FaultyDevice device(kSize, {});
  SurfaceScan* running = nullptr;
  std::int64_t stoppedAt = -1;
  const Scanned scan = Scan(
      device.Device(),
      [&](std::int64_t done, std::int64_t total) {
        EXPECT_EQ(total, kSize);
        if (done >= 3 * kMiB && stoppedAt < 0) {
          stoppedAt = done;
          running->Stop();
        }
      },
      &running);
  EXPECT_EQ(scan.ending, Ending::Stopped);
  EXPECT_EQ(scan.ranges,
            Expected({{0, stoppedAt, Status::Good}, {stoppedAt, kSize - stoppedAt, Status::Untried}}));
}

TEST(SurfaceScan, ASlowRequestIsMarkedSlow) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_LOOP();
  using enum Status;
  // Past the floor of a slow read, in the third request, and ten times a
  // request's time by far even where a sanitized build reads a request
  // through the fault file system in a quarter of a second.
  constexpr std::int64_t kRequest = kSurfaceRequest;
  constexpr std::uint64_t kMicros = kSlowBlockFloorNs / 1000 * 6;
  FaultyDevice device(4 * kRequest,
                      {Fault::Slow(FaultyDevice::kImage, 2 * kRequest + 8192, 2 * kRequest + 8193, kMicros)});
  const Scanned scan = Scan(device.Device());
  EXPECT_EQ(
      scan.ranges,
      Expected({{0, 2 * kRequest, Good}, {2 * kRequest, kRequest, Slow}, {3 * kRequest, kRequest, Good}}));
}

}  // namespace
}  // namespace zodizede::surface
