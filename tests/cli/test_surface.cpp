// zodizede-check --surface: a whole device read from its first sector to its
// last, its map in the summary, in --json and as a ddrescue mapfile that
// ddrescuelog reads. Devices are loop devices over images the fault file
// system serves, damaged at known device offsets.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "checktool.h"
#include "scan/blocktimes.h"
#include "support.h"

namespace zodizede {
namespace {

using namespace std::chrono_literals;
using testing::CheckTool;
using testing::DamagedDisk;
using testing::Fault;
using testing::FaultyDevice;
using testing::RunResult;
using testing::TempDir;

// Set during static initialisation, before any test starts a child, so that a tool inheriting this
// environment prints the untranslated texts the tests search for. LANGUAGE is removed as well,
// because gettext can prefer it to LC_ALL.
const bool kEnglish = [] {
  unsetenv("LANGUAGE");
  return setenv("LC_ALL", "C.UTF-8", 1) == 0;
}();

constexpr std::int64_t kMiB = std::int64_t{1} << 20;

using Spans = std::vector<std::pair<std::int64_t, std::int64_t>>;  // [begin, end)

// Text that is no JSON object gives an empty one, so a broken report fails the comparisons below
// rather than crashing them. A missing key reads as undefined, which isNull() does not accept:
// where a test asks for null, the key has to be present.
QJsonObject Json(const std::string& text) {
  return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

// The ranges of one status in the JSON document, as [begin, end).
Spans JsonRanges(const QJsonObject& report, const char* status) {
  // Kept in the report's order and neither sorted nor joined, so comparing with an expected list
  // also checks the order and that touching sectors came as one range.
  Spans spans;
  for (const QJsonValue& value : report["ranges"].toArray()) {
    const QJsonObject range = value.toObject();
    if (range["status"].toString() == QLatin1String(status))
      spans.emplace_back(range["begin"].toInteger(),
                         range["begin"].toInteger() + range["length"].toInteger());
  }
  return spans;
}

// The sectors ddrescuelog lists with a status ('-' bad, '?' untried) in a mapfile.
std::vector<std::int64_t> DdrescuelogSectors(const std::string& mapfile, std::int64_t sector, char status) {
  const RunResult result = testing::Run(
      {"ddrescuelog", "-b", std::to_string(sector), std::string("--list-blocks=") + status, mapfile}, 30s);
  EXPECT_TRUE(result.exited && result.exitCode == 0) << result.out << result.err;
  std::vector<std::int64_t> sectors;
  std::istringstream in(result.out);
  for (std::int64_t n; in >> n;) sectors.push_back(n);
  return sectors;
}

// Turns byte ranges into the sector numbers ddrescuelog would list. With 512-byte sectors,
// [1050112, 1051136) gives 2051 and 2052; the end itself is not included. Ranges have to begin on
// a sector boundary, since the division rounds down.
std::vector<std::int64_t> SectorsOf(const Spans& spans, std::int64_t sector) {
  std::vector<std::int64_t> sectors;
  for (const auto& [begin, end] : spans)
    for (std::int64_t at = begin; at < end; at += sector) sectors.push_back(at / sector);
  return sectors;
}

TEST(Surface, MapsEveryUnreadableSectorInJsonAndAMapfileDdrescuelogReads) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_LOOP();
  ZODIZEDE_REQUIRE_PROGRAM("ddrescuelog");
  struct Case {
    unsigned sector;
    Spans bad;
  };
  // A clean device, then damage at both ends of the device and over two sectors in between, then
  // three 2048-byte sectors (1023 to 1025) that straddle the 2 MiB mark.
  const Case cases[] = {
      {512, {}},
      {512, {{0, 512}, {kMiB + 1536, kMiB + 2560}, {4 * kMiB - 512, 4 * kMiB}}},
      {2048, {{2 * kMiB - 2048, 2 * kMiB + 4096}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("sector " + std::to_string(c.sector) + ", bad places " + std::to_string(c.bad.size()));
    std::vector<Fault> faults;
    for (const auto& [begin, end] : c.bad)
      faults.push_back(Fault::Eio(FaultyDevice::kImage, static_cast<std::uint64_t>(begin),
                                  static_cast<std::uint64_t>(end)));
    FaultyDevice device(4 * kMiB, faults, c.sector);
    TempDir work;
    const std::string mapfile = work.Path("device.map");
    const RunResult run =
        CheckTool({"--surface", "--json", "--mapfile=" + mapfile, device.Device()}, work.Path());
    ASSERT_TRUE(run.exited) << run.err;
    EXPECT_EQ(run.exitCode, c.bad.empty() ? 0 : 1) << run.err;
    const QJsonObject report = Json(run.out);
    EXPECT_EQ(report["device"].toString().toStdString(), device.Device());
    EXPECT_EQ(report["outcome"].toString(), c.bad.empty() ? "checked" : "read-errors");
    EXPECT_EQ(report["size_bytes"].toInteger(), 4 * kMiB);
    EXPECT_EQ(report["sector_bytes"].toInteger(), c.sector);
    EXPECT_EQ(report["mapfile"].toString().toStdString(), mapfile);
    EXPECT_EQ(JsonRanges(report, "unreadable"), c.bad);
    // Ranges are counted, not sectors: the second case loses four sectors in three ranges.
    EXPECT_EQ(report["counts"]["unreadable_ranges"].toInteger(), static_cast<qint64>(c.bad.size()));
    std::int64_t bad = 0;
    for (const auto& [begin, end] : c.bad) bad += end - begin;
    EXPECT_EQ(report["counts"]["good_bytes"].toInteger(), 4 * kMiB - bad);
    EXPECT_TRUE(JsonRanges(report, "untried").empty());
    // The mapfile says the same to ddrescue's own tools.
    EXPECT_EQ(DdrescuelogSectors(mapfile, c.sector, '-'), SectorsOf(c.bad, c.sector));
    EXPECT_TRUE(DdrescuelogSectors(mapfile, c.sector, '?').empty());
    // And the summary names each place in bytes and sectors.
    std::string said = run.err;
    std::erase(said, ',');  // the locale's grouping of digits
    // The summary gives the last sector inclusively, hence the minus one: the damage at the end of
    // the 512-byte device reads "sectors 8191 to 8191".
    for (const auto& [begin, end] : c.bad)
      EXPECT_NE(said.find("sectors " + std::to_string(begin / c.sector) + " to " +
                          std::to_string(end / c.sector - 1)),
                std::string::npos)
          << run.err;
    EXPECT_NE(said.find("unreadable ranges: " + std::to_string(c.bad.size())), std::string::npos) << run.err;
  }
}

// Given a mount point, the scan reads the device below it, so damage placed in a file has to come
// back twice: as device ranges and, through the file system, as the file's name and offsets.
TEST(Surface, AMountPointIsScannedOnItsDeviceAndTheMapfileKeptOffIt) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_LOOP();
  ZODIZEDE_REQUIRE_PROGRAM("mkfs.ext4");
  ZODIZEDE_REQUIRE_PROGRAM("debugfs");
  TempDir source;
  testing::WriteFile(source.Path("data.bin"), 256 * 1024);
  DamagedDisk disk(source.Path(), {{"data.bin", 65536, 65536 + 8192}});
  TempDir work;
  const RunResult run = CheckTool({"--surface", "--json", disk.MountPoint()}, work.Path());
  ASSERT_TRUE(run.exited) << run.err;
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const QJsonObject report = Json(run.out);
  EXPECT_EQ(report["device"].toString().toStdString(), disk.Device());
  EXPECT_EQ(report["target"].toString().toStdString(), disk.MountPoint());
  // The file's damage may come as several device ranges. A range that begins where the one before
  // it ended is joined to it, since the scan reports unbroken damage as one: [a, a+4096) and
  // [a+4096, a+8192) become [a, a+8192).
  Spans placed;
  for (const auto& [begin, end] : disk.DeviceRanges()) {
    const auto b = static_cast<std::int64_t>(begin), e = static_cast<std::int64_t>(end);
    if (!placed.empty() &&
        placed.back().second == b)  // one place on the device, however the file's blocks lie
      placed.back().second = e;
    else
      placed.emplace_back(b, e);
  }
  EXPECT_EQ(JsonRanges(report, "unreadable"), placed);

  // Each bad place is named from the file system: the file and where in it,
  // as the file-by-file check finds it.
  EXPECT_EQ(report["file_system"].toString(), QStringLiteral("ext4"));
  EXPECT_TRUE(report["names_problem"].isNull());
  // One damaged stretch of the file may lie in several places on the device, so the lengths are
  // summed over the unreadable ranges; -1 means that none has been seen yet.
  std::int64_t fileBytes = 0;
  std::int64_t firstOffset = -1;
  for (const QJsonValue& value : report["ranges"].toArray()) {
    const QJsonObject range = value.toObject();
    if (range["status"].toString() != QLatin1String("unreadable")) continue;
    const QJsonArray holds = range["holds"].toArray();
    ASSERT_EQ(holds.size(), 1) << run.out;
    const QJsonObject held = holds[0].toObject();
    EXPECT_EQ(held["kind"].toString(), QStringLiteral("file"));
    EXPECT_EQ(held["path"].toString(), QStringLiteral("/data.bin"));
    if (firstOffset < 0) firstOffset = held["file_offset"].toInteger();
    fileBytes += held["length"].toInteger();
  }
  EXPECT_EQ(firstOffset, 65536);
  EXPECT_EQ(fileBytes, 8192);
  std::string said = run.err;
  std::erase(said, ',');  // the locale's grouping of digits
  // The last byte is given inclusively: 65536 + 8192 - 1 = 73727. The line ends on both sides make
  // this match a whole line, so the damage has to be told as one stretch.
  EXPECT_NE(said.find("\n  file /data.bin its bytes 65536 to 73727\n"), std::string::npos) << run.err;
  const RunResult check = CheckTool({"--json", "--no-history", disk.MountPoint()}, work.Path());
  EXPECT_NE(check.out.find("data.bin"), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("\"first_bad_offset\": 65536"), std::string::npos) << check.out;

  // A mapfile on the scanned device is refused before anything is read.
  const RunResult onIt =
      CheckTool({"--surface", "--mapfile=" + disk.Path("scan.map"), disk.Device()}, work.Path());
  // Status 2 tells a refusal from the 1 of a scan that found damage. The target is named by its
  // device here and the mapfile by its mounted path, so the tool has to see that the two belong
  // together.
  EXPECT_EQ(onIt.exitCode, 2) << onIt.err;
  EXPECT_NE(onIt.err.find("lies on the device being scanned"), std::string::npos) << onIt.err;
}

TEST(Surface, AStopStillWritesTheMapWithTheRestUntried) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_LOOP();
  ZODIZEDE_REQUIRE_PROGRAM("ddrescuelog");
  constexpr std::int64_t kSize = 48 * kMiB;
  // Every read slowed (below a slow read's floor), so that the scan is still reading when stopped.
  FaultyDevice device(kSize, {Fault::Slow(FaultyDevice::kImage, 250'000)});
  TempDir work;
  const std::string mapfile = work.Path("device.map");
  testing::Process scan(
      {ZODIZEDE_CHECK_PROGRAM, "--surface", "--json", "--mapfile=" + mapfile, device.Device()});
  // Long enough for at least one delayed read to finish, which the check for a begin above zero
  // depends on, and too short for the whole device.
  std::this_thread::sleep_for(1500ms);
  scan.Signal(SIGINT);
  const RunResult run = scan.Wait(60s);
  // The tool has to catch SIGINT and leave by itself; 130 is the shell's convention of 128 + 2 for
  // that signal.
  ASSERT_TRUE(run.exited) << run.err;
  EXPECT_EQ(run.exitCode, 130) << run.err;
  const QJsonObject report = Json(run.out);
  EXPECT_EQ(report["outcome"].toString(), "stopped");
  const Spans untried = JsonRanges(report, "untried");
  // The rest is one range up to the device's end, and the part before it is wholly good: the two
  // meet at untried.front().first with no gap. The delay stays below the slow floor, so the part
  // read does not count as slow.
  ASSERT_EQ(untried.size(), 1u) << run.out;
  EXPECT_EQ(untried.front().second, kSize);
  EXPECT_GT(untried.front().first, 0);
  EXPECT_EQ(JsonRanges(report, "good"), (Spans{{0, untried.front().first}}));
  EXPECT_EQ(DdrescuelogSectors(mapfile, 512, '?'), SectorsOf(untried, 512));
}

// The same FAT file system (one serial number) on devices served with
// other damage: each scan is recorded under the medium's identity and the
// next names exactly the ranges that went bad or slow since, only where
// both read, and nothing for a device of another size.
TEST(Surface, TheNextScanOfAMediumNamesWhatIsNewlyBadOrSlow) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_LOOP();
  ZODIZEDE_REQUIRE_PROGRAM("mkfs.vfat");
  TempDir work;
  const std::string image = work.Path("fat.img"), smaller = work.Path("smaller.img");
  // mkfs.vfat -C makes the image itself and takes its size in KiB: 8 MiB and 6 MiB, both with the
  // serial number given by -i.
  for (const auto& [file, kib] : {std::pair{image, "8192"}, std::pair{smaller, "6144"}}) {
    const RunResult made = testing::Run({"mkfs.vfat", "-i", "5A0D1D3E", "-C", file, kib}, 30s);
    ASSERT_EQ(made.exitCode, 0) << made.err;
  }
  const std::string history = "--history=" + work.Path("record.sqlite");
  constexpr std::int64_t kBad = 3 * kMiB + 4096;
  // In the second request, far past a slow read's floor.
  const Fault slow = Fault::Slow(FaultyDevice::kImage, 6 * kMiB, 6 * kMiB + 1, kSlowBlockFloorNs / 1000 * 6);
  const Fault bad = Fault::Eio(FaultyDevice::kImage, kBad, kBad + 4096);
  struct Scan {
    const char* what;
    std::string image;
    std::vector<Fault> faults;
    int status;
    const char* says;                // the record's line
    bool compared;                   // since_last_surface.compared (null for the first)
    std::vector<const char*> lines;  // each range that shifted
  };
  // The order matters. The clean scan makes the second round's damage new, the third round repeats
  // that damage and so has nothing new, and the fourth meets a record of 8 MiB with a device of 6
  // MiB.
  const Scan scans[] = {
      {"clean, the first", image, {}, 0, "The first surface scan of this medium in the history.", false, {}},
      {"a bad and a slow range",
       image,
       {bad, slow},
       1,
       ": 1 range newly unreadable, 1 range newly slow",
       true,
       {"  newly unreadable: bytes 3149824 to 3153919 (sectors 6152 to 6159)", "  newly slow: bytes "}},
      {"the same again", image, {bad, slow}, 1, ": nothing newly unreadable or slow", true, {}},
      {"another size",
       smaller,
       {},
       0,
       "read a device of another size (8388608 bytes): not compared.",
       false,
       {}},
  };
  for (std::size_t i = 0; i < std::size(scans); ++i) {
    const Scan& scan = scans[i];
    SCOPED_TRACE(scan.what);
    // The device is set up anew each round and goes away at its end, so the link to the earlier
    // scan has to come from the medium.
    FaultyDevice device(scan.image, scan.faults);
    const RunResult run = CheckTool({"--surface", "--json", history, device.Device()}, work.Path());
    ASSERT_TRUE(run.exited) << run.err;
    EXPECT_EQ(run.exitCode, scan.status) << run.err;
    EXPECT_NE(run.err.find(scan.says), std::string::npos) << run.err;
    std::string said = run.err;
    std::erase(said, ',');  // the locale's grouping of digits
    for (const char* line : scan.lines) EXPECT_NE(said.find(line), std::string::npos) << run.err;
    const QJsonObject report = Json(run.out);
    EXPECT_EQ(report["history"].toString().toStdString(), work.Path("record.sqlite"));
    const QJsonValue since = report["since_last_surface"];
    if (i == 0) {
      EXPECT_TRUE(since.isNull()) << run.out;
      continue;
    }
    EXPECT_EQ(since["compared"].toBool(), scan.compared);
    // This is the size of the scan before, not of the device at hand: it stays 8 MiB in the last
    // round, on the 6 MiB device.
    EXPECT_EQ(since["size_bytes"].toInteger(), 8 * kMiB);
    // Exactly the map's unreadable and slow ranges where the scan before read.
    Spans newlyBad, newlySlow;
    for (const QJsonValue& value : since["ranges"].toArray()) {
      const QJsonObject range = value.toObject();
      (range["shift"].toString() == "newly_bad" ? newlyBad : newlySlow)
          .emplace_back(range["begin"].toInteger(), range["begin"].toInteger() + range["length"].toInteger());
    }
    // Only the second round lists lines. The scan before it found no damage, so what is new equals
    // the whole map of bad and slow ranges. The bad range is exact, but the slow one is not
    // narrowed to the delayed byte, so it is only required to hold the byte at 6 MiB.
    if (!scan.lines.empty()) {
      EXPECT_EQ(newlyBad, (Spans{{kBad, kBad + 4096}}));
      EXPECT_EQ(newlyBad, JsonRanges(report, "unreadable"));
      EXPECT_EQ(newlySlow, JsonRanges(report, "slow"));
      ASSERT_EQ(newlySlow.size(), 1u);
      EXPECT_LE(newlySlow[0].first, 6 * kMiB);
      EXPECT_GT(newlySlow[0].second, 6 * kMiB);
    } else {
      EXPECT_TRUE(since["ranges"].toArray().isEmpty()) << run.out;
    }
  }
}

// Without a record, or with one that cannot be kept, the scan runs as ever:
// nothing recorded, and for the record that failed one line saying so.
TEST(Surface, WithoutARecordTheScanRunsAndSaysWhyOnce) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_LOOP();
  ZODIZEDE_REQUIRE_PROGRAM("mkfs.vfat");
  TempDir work;
  const RunResult made = testing::Run({"mkfs.vfat", "-C", work.Path("fat.img"), "4096"}, 30s);
  ASSERT_EQ(made.exitCode, 0) << made.err;
  testing::WriteFile(work.Path("not-a-record"), "plain text, not a database of any kind\n");
  FaultyDevice fat(work.Path("fat.img"), {});
  // Made by size alone, with no file system image, so it has no serial number to be known by.
  FaultyDevice bare(4 * kMiB, {});
  struct Case {
    std::vector<std::string> args;
    const char* warning;  // "" for none
  };
  const Case cases[] = {
      {{"--no-history", fat.Device()}, ""},
      {{"--history=" + work.Path("not-a-record"), fat.Device()}, "this surface scan is not recorded: "},
      {{"--history=" + work.Path("record.sqlite"), bare.Device()},
       "the medium could not be told apart from others"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--surface", "--json"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult run = CheckTool(args, work.Path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const QJsonObject report = Json(run.out);
    EXPECT_EQ(report["outcome"].toString(), "checked");
    EXPECT_TRUE(report["history"].isNull()) << run.out;
    EXPECT_TRUE(report["since_last_surface"].isNull()) << run.out;
    EXPECT_EQ(run.err.find("surface scan of"), std::string::npos) << run.err;
    // An empty warning is found at position 0, so this result counts only in the else branch.
    const auto warned = run.err.find(c.warning);
    if (*c.warning == '\0') {
      EXPECT_EQ(run.err.find("history"), std::string::npos) << run.err;
    } else {
      ASSERT_NE(warned, std::string::npos) << run.err;
      EXPECT_EQ(run.err.find(c.warning, warned + 1), std::string::npos) << "said once:\n" << run.err;
      EXPECT_NE(run.err.find("zodizede-check: history "), std::string::npos) << run.err;
    }
  }
  // For a medium without an identity the record is not even created.
  EXPECT_FALSE(testing::Exists(work.Path("record.sqlite")));
}

TEST(Surface, RefusesWhatItCannotScan) {
  TempDir work;
  testing::WriteFile(work.Path("plain"), 4096);
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  // Status 64, EX_USAGE of sysexits.h, is for options that do not fit together or lack a value; 2
  // is for a target that cannot be scanned, such as a folder that is no mount point.
  const Case cases[] = {
      {{"--mapfile=x.map", work.Path()}, 64, "--mapfile goes with --surface"},
      {{"--surface"}, 64, "--surface needs a TARGET"},
      {{"--surface", "--map", "/dev/null"}, 64, "--surface goes with --json, --mapfile and --quiet only"},
      {{"--surface", "--mapfile=", "/dev/null"}, 64, "--mapfile needs a file name"},
      {{"--surface", work.Path("plain")}, 2, "not a block device or mount point"},
      {{"--surface", work.Path("none")}, 2, "no such device or mount point"},
      {{"--surface", work.Path()}, 2, "not a mount point"},
  };
  for (const Case& c : cases) {
    const RunResult run = CheckTool(c.args, work.Path());
    EXPECT_EQ(run.exitCode, c.status) << c.says << "\n" << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

// Runs as root, then gives up root for the child alone, so that the device can be set up but not
// opened by the tool.
TEST(Surface, AnOrdinaryUserIsToldHowToGetAccess) {
  ZODIZEDE_REQUIRE_ROOT();
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_LOOP();
  ZODIZEDE_REQUIRE_PROGRAM("setpriv");
  FaultyDevice device(kMiB, {});
  testing::RunOptions options;
  // The child starts in /, which the user it becomes can enter; the folder the tests run in may be
  // closed to that user.
  options.workingDirectory = "/";
  // A sanitized build's suppressions lie in the checkout, which the
  // ordinary user may not read: it gets a copy it can.
  TempDir readable;
  ASSERT_EQ(::chmod(readable.Path().c_str(), 0755), 0);
  if (const char* tsan = std::getenv("TSAN_OPTIONS"); tsan != nullptr) {
    const std::string given = tsan;
    const std::string key = "suppressions=";
    if (given.starts_with(key)) {
      testing::WriteFile(readable.Path("tsan.supp"), testing::ReadFile(given.substr(key.size())));
      options.environment["TSAN_OPTIONS"] = key + readable.Path("tsan.supp");
    }
  }
  // --clear-groups matters: a supplementary group kept from root could still open the device.
  const RunResult run = testing::Run({"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                                      ZODIZEDE_CHECK_PROGRAM, "--surface", device.Device()},
                                     30s, options);
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_NE(run.err.find("cannot open " + device.Device() + ": Permission denied"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("run it as root"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace zodizede
