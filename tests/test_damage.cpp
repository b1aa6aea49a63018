// Damage in detail: where a damaged file fails, what a damage map finds in
// it, and which files read only slowly. Faults come from the fault file
// system served through the page cache, as a block device is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "check/checkrun.h"
#include "recording_display.h"
#include "scan/blocktimes.h"
#include "support.h"

namespace zodizede {
namespace {

using namespace std::chrono_literals;
using testing::Fault;
using testing::FaultFs;
using testing::RecordingDisplay;
using testing::TempDir;

constexpr std::int64_t kBlock = 65536;
constexpr std::int64_t kPage = 4096;

// Every file's end, by path below the root.
class Ends : public FileObserver {
 public:
  void FileStarted(const FileStart& file) override { current_ = std::string(file.relativePath); }
  void FileEnded(const FileEnd& end) override { ends[current_] = end; }
  std::map<std::string, FileEnd> ends;

 private:
  std::string current_;
};

struct DamageRun {
  Outcome outcome = Outcome::NotRun;
  std::map<std::string, FileEnd> ends;
  std::vector<std::string> notices;
  std::chrono::steady_clock::duration took{};
};

DamageRun Check(const std::string& root, bool map) {
  RecordingDisplay display;
  Ends ends;
  CheckRun job(CheckTarget::Directory(root, "TEST"), testing::Unverified("", map), display);
  job.Observe(ends);
  const auto start = std::chrono::steady_clock::now();
  job.Execute();
  return {job.Outcome(), ends.ends, display.Texts(testing::DisplayStep::Notice),
          std::chrono::steady_clock::now() - start};
}

std::int64_t PageDown(std::int64_t offset) { return offset / kPage * kPage; }
std::int64_t PageUp(std::int64_t offset) { return (offset + kPage - 1) / kPage * kPage; }

// The bytes of [0, size) that no range covers, and whether `covered` lies
// entirely within ranges.
std::int64_t Outside(const std::vector<ByteRange>& ranges, std::int64_t size) {
  std::vector<ByteRange> sorted = ranges;
  std::sort(sorted.begin(), sorted.end(),
            [](const ByteRange& a, const ByteRange& b) { return a.begin < b.begin; });
  std::int64_t inside = 0;
  std::int64_t reached = 0;
  for (const ByteRange& r : sorted) {
    const std::int64_t begin = std::max(r.begin, reached);
    const std::int64_t end = std::min(r.end, size);
    if (end > begin) inside += end - begin;
    reached = std::max(reached, end);
  }
  return size - inside;
}

bool Within(const ByteRange& range, const std::vector<ByteRange>& ranges) {
  return Outside(ranges, range.end) - Outside(ranges, range.begin) == 0;
}

struct DamageCase {
  const char* name;
  std::int64_t size;
  std::vector<ByteRange> bad;  // as injected, to the byte
};

// Small scratches are mapped page by page; a wide zone is skipped over once
// failures keep coming and read back into from its far side.
const DamageCase kDamageCases[] = {
    {"one_byte_mid_block", 5 * kBlock, {{2 * kBlock + 3 * kPage + 5, 2 * kBlock + 3 * kPage + 6}}},
    {"first_byte", 100000, {{0, 1}}},
    {"in_the_last_partial_page", 3 * kBlock + 1000, {{3 * kBlock + 10, 3 * kBlock + 11}}},
    {"across_a_block_boundary", 1 << 20, {{kBlock - 100, kBlock + 100}}},
    {"three_scratches", 2 << 20, {{100000, 100001}, {700000, 760000}, {1500000, 1500100}}},
    {"wide_zone", 4 << 20, {{(1 << 20) + 123, (1 << 20) + 700000}}},
    {"to_the_end", 1 << 20, {{900000, 1 << 20}}},
};

// Checks the table's files twice, without and with a map, and holds what
// each found against the truth: the first failing page exact, the pages
// before it read, and with a map every readable page found and none of
// them called unreadable or untried.
void ExpectDamageToThePage(const std::string& root) {
  const DamageRun first = Check(root, false);
  const DamageRun mapped = Check(root, true);
  ASSERT_EQ(first.outcome, Outcome::ReadErrors);
  ASSERT_EQ(mapped.outcome, Outcome::ReadErrors);
  for (const DamageCase& c : kDamageCases) {
    SCOPED_TRACE(c.name);
    // What a buffered read can tell apart: whole pages.
    std::vector<ByteRange> pages;
    for (const ByteRange& r : c.bad) pages.push_back({PageDown(r.begin), std::min(c.size, PageUp(r.end))});
    const std::int64_t firstBad = pages.front().begin;

    ASSERT_EQ(first.ends.count(c.name), 1u);
    const FileEnd& plain = first.ends.at(c.name);
    EXPECT_TRUE(plain.failed);
    EXPECT_FALSE(plain.mapped);
    EXPECT_EQ(plain.firstBadOffset, firstBad);
    EXPECT_EQ(plain.bytesRead, firstBad);
    EXPECT_EQ(plain.readableBytes, firstBad);
    EXPECT_EQ(plain.exactTo, kPage);
    EXPECT_TRUE(plain.unreadable.empty());

    ASSERT_EQ(mapped.ends.count(c.name), 1u);
    const FileEnd& map = mapped.ends.at(c.name);
    EXPECT_TRUE(map.failed);
    EXPECT_TRUE(map.mapped);
    // The map changes nothing of what the observers are handed.
    EXPECT_EQ(map.firstBadOffset, firstBad);
    EXPECT_EQ(map.bytesRead, firstBad);
    // Every readable page found, none taken for bad.
    EXPECT_EQ(map.readableBytes, Outside(pages, c.size));
    for (const ByteRange& r : map.unreadable) EXPECT_TRUE(Within(r, pages)) << r.begin << "-" << r.end;
    for (const ByteRange& r : map.untried) EXPECT_TRUE(Within(r, pages)) << r.begin << "-" << r.end;
    // Every injected byte is either unreadable or skipped over; a scratch
    // narrower than the skip's threshold is mapped to the page.
    std::vector<ByteRange> known = map.unreadable;
    known.insert(known.end(), map.untried.begin(), map.untried.end());
    for (const ByteRange& r : c.bad) EXPECT_TRUE(Within(r, known)) << r.begin << "-" << r.end;
    if (std::all_of(pages.begin(), pages.end(),
                    [](const ByteRange& r) { return r.end - r.begin <= kMapFailuresBeforeSkip * kPage; })) {
      EXPECT_EQ(map.unreadable, pages);
      EXPECT_TRUE(map.untried.empty());
    }
  }
}

// The table's files, written below source; their faults as the fault file
// system takes them.
void WriteCaseFiles(const std::string& source) {
  for (const DamageCase& c : kDamageCases)
    testing::WriteFile(source + "/" + c.name, static_cast<std::uint64_t>(c.size));
}

std::vector<Fault> CaseFaults() {
  std::vector<Fault> faults;
  for (const DamageCase& c : kDamageCases) {
    for (const ByteRange& r : c.bad)
      faults.push_back(Fault::Eio(std::string("/") + c.name, static_cast<std::uint64_t>(r.begin),
                                  static_cast<std::uint64_t>(r.end)));
  }
  return faults;
}

// The fault file system read through the page cache.
TEST(DamageMap, WhereFilesFailAndWhatStillReads) {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source;
  WriteCaseFiles(source.Path());
  FaultFs fs(source.Path(), CaseFaults(), {.pageCache = true});
  ExpectDamageToThePage(fs.MountPoint());
}

// ext4 on a loop device over a damaged image: the kernel's block path, where
// the page cache fails a whole folio (64 KiB and more) around a bad page.
TEST(DamageMap, ExactToThePageThroughTheBlockPath) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_LOOP();
  ZODIZEDE_REQUIRE_PROGRAM("mkfs.ext4");
  ZODIZEDE_REQUIRE_PROGRAM("debugfs");
  TempDir source;
  WriteCaseFiles(source.Path());
  std::vector<testing::FileFault> faults;
  for (const DamageCase& c : kDamageCases)
    for (const ByteRange& r : c.bad)
      faults.push_back({c.name, static_cast<std::uint64_t>(r.begin), static_cast<std::uint64_t>(r.end)});
  testing::DamagedDisk disk(source.Path(), faults);
  ExpectDamageToThePage(disk.MountPoint());

  // What the summary's details say of it, as the window shows them: the
  // byte each file reads to, exact, not "about".
  RecordingDisplay display;
  CheckRun run(CheckTarget::Directory(disk.MountPoint(), "DAMAGED (ext4)"), testing::Unverified(""), display);
  run.Execute();
  std::string details;
  for (const testing::DisplayStep& step : display.steps)
    if (step.kind == testing::DisplayStep::Notice && step.notice == Notice::Summary) details = step.details;
  EXPECT_NE(details.find(disk.Path("three_scratches") + ": reads to byte " +
                         std::to_string(PageDown(100000)) + " of " + std::to_string(2 << 20) + " (4%)\n"),
            std::string::npos)
      << details;
  EXPECT_EQ(details.find("about"), std::string::npos) << details;
}

TEST(DamageMap, SkipsAheadOverADeadZoneWhoseReadsFailSlowly) {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source;
  constexpr std::int64_t kSize = std::int64_t{64} << 20;
  constexpr std::int64_t kDeadBegin = std::int64_t{4} << 20;
  constexpr std::int64_t kDeadEnd = std::int64_t{52} << 20;
  testing::WriteSparseFile(source.Path("disc.iso"), kSize);
  // Every read touching the zone fails after 20 ms: tried page by page,
  // its 12,288 pages would take minutes.
  FaultFs fs(source.Path(), {Fault::Eio("/disc.iso", kDeadBegin, kDeadEnd, 20000)}, {.pageCache = true});

  const DamageRun run = Check(fs.MountPoint(), true);
  ASSERT_EQ(run.outcome, Outcome::ReadErrors);
  const FileEnd& end = run.ends.at("disc.iso");
  EXPECT_LT(run.took, 60s);
  EXPECT_EQ(end.firstBadOffset, kDeadBegin);
  EXPECT_EQ(end.readableBytes, kSize - (kDeadEnd - kDeadBegin));
  EXPECT_FALSE(end.untried.empty());
  std::vector<ByteRange> known = end.unreadable;
  known.insert(known.end(), end.untried.begin(), end.untried.end());
  EXPECT_EQ(Outside(known, kSize), kSize - (kDeadEnd - kDeadBegin));
  EXPECT_TRUE(Within({kDeadBegin, kDeadEnd}, known));
}

TEST(DamageMap, StopTakesEffectAtTheNextRead) {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source, logDir;
  testing::WriteSparseFile(source.Path("disc.iso"), std::int64_t{64} << 20);
  testing::WriteFile(source.Path("after"), 10);
  FaultFs fs(source.Path(), {Fault::Eio("/disc.iso", 1 << 20, 60 << 20, 200000)}, {.pageCache = true});

  RecordingDisplay display;
  Ends ends;
  CheckRun job(CheckTarget::Directory(fs.MountPoint(), "TEST"),
               testing::Unverified(logDir.Path("ravide.log"), true), display);
  job.Observe(ends);
  // Stopped three map reads after the file's failure.
  int afterFailure = -1;
  std::chrono::steady_clock::time_point stopped{};
  display.onStep = [&](const testing::DisplayStep& step) {
    if (step.kind == testing::DisplayStep::Failed) afterFailure = 0;
    if (step.kind == testing::DisplayStep::Progress && afterFailure >= 0 && ++afterFailure == 3) {
      stopped = std::chrono::steady_clock::now();
      job.Stop();
    }
  };
  job.Execute();
  const auto took = std::chrono::steady_clock::now() - stopped;
  ASSERT_NE(stopped, std::chrono::steady_clock::time_point{});
  EXPECT_LT(took, 5s);
  EXPECT_EQ(job.Outcome(), Outcome::Stopped);
  const FileEnd& end = ends.ends.at("disc.iso");
  EXPECT_TRUE(end.failed);
  EXPECT_TRUE(end.mapped);
  ASSERT_FALSE(end.untried.empty());
  EXPECT_EQ(end.untried.back().end, std::int64_t{64} << 20);
  EXPECT_EQ(ends.ends.count("after"), 0u);
  const std::string log = testing::ReadFile(logDir.Path("ravide.log"));
  EXPECT_NE(log.find("ERROR: disc.iso\nOperation was not successfull.\n"), std::string::npos) << log;
}

TEST(DamageMap, AMediumThatGoesAwayEndsTheWalk) {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source;
  testing::MakeTree(source.Path(), {{"a/big", 32 * kBlock}});
  // The server dies when the map, past the failure, reaches block 20.
  FaultFs fs(source.Path(),
             {Fault::Eio("/a/big", 2 * kBlock, 2 * kBlock + 1), Fault::Die("/a/big", 20 * kBlock)},
             {.pageCache = true});
  const DamageRun run = Check(fs.MountPoint(), true);
  EXPECT_LT(run.took, 5s);
  EXPECT_EQ(run.outcome, Outcome::WalkFailed);
  const FileEnd& end = run.ends.at("a/big");
  EXPECT_TRUE(end.failed);
  EXPECT_EQ(end.firstBadOffset, 2 * kBlock);
  ASSERT_FALSE(end.untried.empty());
  EXPECT_EQ(end.untried.back().end, 32 * kBlock);
  // The walk failed; the summary still counts the file that failed.
  EXPECT_EQ(run.notices,
            (std::vector<std::string>{"Operation was not successfull.", "1 file could not be read"}));
}

// Reads of a healthy block take microseconds to milliseconds; a retry from
// half a second up.
TEST(BlockTimes, SlowIsPastTheFloorAndFarPastTheTypicalRead) {
  constexpr std::int64_t ms = 1'000'000;
  struct Case {
    const char* name;
    std::vector<std::int64_t> times;
    std::vector<bool> slow;
  };
  const Case cases[] = {
      {"one_retry_among_fast_reads",
       {2 * ms, 3 * ms, 2 * ms, 900 * ms, 2 * ms},
       {false, false, false, true, false}},
      {"uniformly_slow_medium", {600 * ms, 650 * ms, 600 * ms, 700 * ms}, {false, false, false, false}},
      {"retry_on_a_slow_medium",
       {60 * ms, 70 * ms, 60 * ms, 800 * ms, 2000 * ms},
       {false, false, false, true, true}},
      {"stall_under_the_floor", {1 * ms, 1 * ms, 400 * ms}, {false, false, false}},
      {"very_first_read", {3000 * ms}, {false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BlockTimes times;
    for (std::size_t i = 0; i < c.times.size(); ++i) EXPECT_EQ(times.Slow(c.times[i]), c.slow[i]) << i;
  }
}

TEST(WeakFiles, OneSlowBlockMakesAFileWeakAFailedOneDoesNot) {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source;
  testing::MakeTree(source.Path(),
                    {{"a/photo.jpg", 16 * kBlock}, {"a/fine", 4 * kBlock}, {"b/scratched", 4 * kBlock}});
  FaultFs fs(source.Path(), {Fault::Slow("/a/photo.jpg", 8 * kBlock, 8 * kBlock + 1, 700000),
                             Fault::Eio("/b/scratched", 2 * kBlock, 2 * kBlock + 1, 700000)});
  const DamageRun run = Check(fs.MountPoint(), false);
  ASSERT_EQ(run.outcome, Outcome::ReadErrors);
  const FileEnd& photo = run.ends.at("a/photo.jpg");
  EXPECT_TRUE(photo.Weak());
  EXPECT_EQ(photo.slowBlocks, 1);
  EXPECT_EQ(photo.slowestBlockOffset, 8 * kBlock);
  EXPECT_GE(photo.slowestBlockNs, 700'000'000);
  EXPECT_FALSE(run.ends.at("a/fine").Weak());
  const FileEnd& scratched = run.ends.at("b/scratched");
  EXPECT_FALSE(scratched.Weak());
  EXPECT_EQ(scratched.slowBlocks, 0);
  EXPECT_LT(scratched.slowestBlockOffset, 2 * kBlock);
  EXPECT_EQ(run.notices,
            (std::vector<std::string>{
                "Disk checked.", "There were errors. No log was written.",
                "1 file could not be read\n"
                "1 file was slow to read. The medium may be wearing out: copy your files from it soon."}));
}

TEST(WeakFiles, AUniformlySlowMediumHasNone) {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source;
  testing::MakeTree(source.Path(), {{"p", kBlock}, {"q", kBlock}, {"r", kBlock}});
  // Every read past the floor, the first one too.
  FaultFs fs(source.Path(),
             {Fault::Slow("/p", 550000), Fault::Slow("/q", 550000), Fault::Slow("/r", 550000)});
  const DamageRun run = Check(fs.MountPoint(), false);
  ASSERT_EQ(run.outcome, Outcome::Checked);
  for (const auto& [path, end] : run.ends) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(end.Weak());
    EXPECT_GE(end.slowestBlockNs, 550'000'000);
  }
  EXPECT_EQ(run.notices, std::vector<std::string>{"Disk checked."});
}

}  // namespace
}  // namespace zodizede
