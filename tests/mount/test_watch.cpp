// zodizede-check --watch with the real UDisks2 daemon: media appear one
// after another in the drives of a machine tree (loop devices over images
// of several file systems, shown as removable disks), each is mounted,
// checked, recorded under its catalogue id, unmounted and "ejected" (a
// loop device is deleted); a blank medium is a line with its reason and the
// batch goes on; Ctrl+C between media ends it with its summary.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <csignal>
#include <filesystem>
#include <sstream>

#include "machine.h"
#include "platform/drives.h"
#include "services.h"
#include "support.h"

namespace zodizede {
namespace {

using namespace std::chrono_literals;
using testing::LoopImage;
using testing::TempDir;

#define REQUIRE_SERVICES()                                              \
  do {                                                                  \
    ZODIZEDE_REQUIRE_MISSING_NOTHING(testing::SystemServicesMissing()); \
    testing::StartPrivateSystemBus();                                   \
  } while (0)

// A machine whose drives come and go: each a removable disk over a loop
// device, /proc the real one (its mount table).
class Drives {
 public:
  Drives() {
    std::filesystem::create_symlink("/proc", machine_.Path("proc"));
    testing::MakeDirs(machine_.Path("dev"));
    testing::MakeDirs(machine_.Path("sys/block"));
  }
  const std::string& Machine() const { return machine_.Path(); }
  // A medium goes into drive `name`.
  void Insert(const std::string& name, const std::string& device) {
    struct stat st {};
    ASSERT_EQ(::stat(device.c_str(), &st), 0) << device;
    std::filesystem::create_symlink(device, machine_.Path("dev/" + name));
    testing::WriteDisk(
        machine_.Path(),
        {name, std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev)), true, 8192});
  }
  // And is taken out with its drive.
  void Remove(const std::string& name) {
    std::filesystem::remove_all(machine_.Path("sys/block/" + name));
    std::filesystem::remove(machine_.Path("dev/" + name));
  }

 private:
  TempDir machine_;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The members named of each JSON line, through Python's parser.
std::string JsonLines(const std::string& lines, const std::string& members) {
  testing::RunOptions options;
  options.input = lines;
  const testing::RunResult r = testing::Run(
      {"python3", "-c",
       "import json, sys\nfor line in sys.stdin:\n  r = json.loads(line)\n  print(" + members + ")"},
      30s, options);
  return r.exitCode == 0 ? r.out : "python3 failed: " + r.err;
}

bool Attached(const std::string& device) {
  return testing::Exists("/sys/block/" + device.substr(device.rfind('/') + 1) + "/loop/backing_file");
}

TEST(UDisks2Watch, AStackOfMediaGoesThroughRecordedByIdAndEjected) {
  REQUIRE_SERVICES();
  ZODIZEDE_REQUIRE_PROGRAM("mksquashfs");
  ZODIZEDE_REQUIRE_PROGRAM("python3");
  TempDir one, two, blank, work;
  testing::MakeTree(one.Path(), {{"a.jpg", 100000}, {"d/b.jpg", 70000}});
  testing::MakeTree(two.Path(), {{"song.flac", 300000}});
  testing::LoopImageOptions unmounted;
  unmounted.mount = false;
  unmounted.label = "HOLIDAY";
  LoopImage ext4(testing::ImageType::Ext4, one.Path(), unmounted);
  LoopImage squashfs(testing::ImageType::Squashfs, two.Path(), unmounted);
  LoopImage garbage(testing::ImageType::Blank, blank.Path(), unmounted);
  testing::UDisks2Service service({ext4.Device(), squashfs.Device(), garbage.Device()});
  Drives drives;
  // Two ids for three media: the third is unassigned.
  testing::WriteFile(work.Path("ids.txt"), std::string_view("SHELF-1/001\r\nSHELF-1/002\r\n"));
  const std::string history = work.Path("h.sqlite");
  testing::Process watch({ZODIZEDE_CHECK_PROGRAM, "--watch", "--eject", "--json",
                          "--ids=" + work.Path("ids.txt"), "--sysroot=" + drives.Machine(),
                          "--history=" + history, "--log=" + work.Path("{id}.log"),
                          "--report=" + work.Path("report.html"), "--manifest=" + work.Path("batch.csv")});
  const auto linesOut = [&](std::size_t n) {
    return testing::WaitFor([&] { return Lines(watch.Out()).size() >= n || !watch.Running(); }, 120s) &&
           Lines(watch.Out()).size() >= n;
  };
  // One after another in the same drive, each taken out once ejected.
  std::size_t n = 0;
  for (const LoopImage* medium : {&ext4, &squashfs, &garbage}) {
    drives.Insert("sdz", medium->Device());
    ASSERT_TRUE(linesOut(++n)) << watch.Out() << watch.Err() << service.Log();
    EXPECT_FALSE(Attached(medium->Device())) << medium->Device() << " not deleted";
    drives.Remove("sdz");
    std::this_thread::sleep_for(1s);  // the watch sees the drive empty
  }
  // Ctrl+C between media: the summary, at once.
  watch.Signal(SIGINT);
  const testing::RunResult ended = watch.Wait(30s);
  ASSERT_TRUE(ended.exited) << ended.err;
  EXPECT_EQ(ended.exitCode, 2) << ended.err;  // one could not be checked
  const std::vector<std::string> lines = Lines(ended.out);
  ASSERT_EQ(lines.size(), 4u) << ended.out;
  EXPECT_EQ(JsonLines(ended.out.substr(0, ended.out.rfind("{\"batch\"")),
                      "r['medium'], r['catalogue_id'], r['outcome'], r['verdict'], r['files_checked'], "
                      "r['read_errors'], r['ejected'], r['eject_error'], r['reason'] is None"),
            "1 SHELF-1/001 checked good 2 0 True None True\n"
            "2 SHELF-1/002 checked good 1 0 True None True\n"
            "3 None not-mounted not checked 0 0 True None False\n")
      << ended.err;
  EXPECT_EQ(lines[3], "{\"batch\": {\"media\": 3, \"good\": 2, \"damaged\": 0, \"not_checked\": 1}}");
  EXPECT_NE(ended.err.find("batch: 3 media, 2 good, 0 damaged, 1 not checked"), std::string::npos)
      << ended.err;

  // Each medium's log and page under its id, the record under the ids.
  EXPECT_EQ(Lines(testing::ReadFile(work.Path("SHELF-1_001.log"))).back(), "All done");
  EXPECT_EQ(Lines(testing::ReadFile(work.Path("SHELF-1_002.log"))).back(), "All done");
  EXPECT_TRUE(testing::Exists(work.Path("report-1.html")));
  EXPECT_TRUE(testing::Exists(work.Path("report-2.html")));
  EXPECT_FALSE(testing::Exists(work.Path("report-3.html")));  // nothing was checked
  const testing::RunResult recorded =
      testing::Run({ZODIZEDE_CHECK_PROGRAM, "--history=" + history, "--history", "--json"}, 30s);
  testing::RunOptions input;
  input.input = recorded.out;
  const testing::RunResult ids =
      testing::Run({"python3", "-c",
                    "import json, sys\nprint(sorted((c['catalogue_id'], c['volume']['fs_type']) for c in "
                    "json.load(sys.stdin)['checks']))"},
                   30s, input);
  EXPECT_EQ(ids.out, "[('SHELF-1/001', 'ext4'), ('SHELF-1/002', 'squashfs')]\n") << recorded.out;
  // The manifest, a row per medium as each ended, read as a spreadsheet would.
  testing::RunOptions csv;
  csv.input = testing::ReadFile(work.Path("batch.csv"));
  const testing::RunResult manifest = testing::Run(
      {"python3", "-c",
       "import csv, io, os, sys\n"
       "for r in csv.DictReader(io.TextIOWrapper(sys.stdin.buffer, newline='')):\n"
       "  print(r['id'], r['label'] or '-', r['type'] or '-', r['outcome'], r['files'] or '-', r['errors'] "
       "or '-',"
       " os.path.basename(r['report']) or '-', os.path.basename(r['log']) or '-', bool(r['reason']))"},
      30s, csv);
  EXPECT_EQ(manifest.out,
            "SHELF-1/001 HOLIDAY ext4 checked 2 0 report-1.html SHELF-1_001.log False\n"
            "SHELF-1/002 - squashfs checked 1 0 report-2.html SHELF-1_002.log False\n"
            "unassigned - - not-mounted - - - - True\n")
      << manifest.err << csv.input;
  for (const LoopImage* medium : {&ext4, &squashfs})
    EXPECT_EQ(CurrentMountPoint(medium->Device().substr(5)), "") << "left mounted";
}

// Ids asked on standard input, as a barcode scanner types them; the plain
// lines; the end of input ends the batch before the next medium is checked.
TEST(UDisks2Watch, IdsAskedForOnStandardInputUntilItsEnd) {
  REQUIRE_SERVICES();
  TempDir tree, work;
  testing::MakeTree(tree.Path(), {{"a.txt", 5000}});
  testing::LoopImageOptions unmounted;
  unmounted.mount = false;
  unmounted.label = "LETTERS";
  LoopImage first(testing::ImageType::Ext4, tree.Path(), unmounted);
  LoopImage second(testing::ImageType::Ext4, tree.Path(), unmounted);
  testing::UDisks2Service service({first.Device(), second.Device()});
  Drives drives;
  testing::RunOptions options;
  options.input = "not\tone\nLP 7\r\n";  // refused, asked again
  testing::Process watch({ZODIZEDE_CHECK_PROGRAM, "--watch", "--ask-id", "--no-log", "--no-history",
                          "--sysroot=" + drives.Machine()},
                         options);
  drives.Insert("sdx", first.Device());
  ASSERT_TRUE(testing::WaitFor([&] { return !watch.Out().empty() || !watch.Running(); }, 120s));
  drives.Insert("sdy", second.Device());
  const testing::RunResult ended = watch.Wait(60s);
  ASSERT_TRUE(ended.exited) << ended.err;
  EXPECT_EQ(ended.exitCode, 0) << ended.err;
  EXPECT_EQ(ended.out, "LP 7\tLETTERS\tchecked\t0\t-\t-\n") << ended.err << service.Log();
  EXPECT_NE(ended.err.find("catalogue id of LETTERS in " + drives.Machine() + "/dev/sdx: "),
            std::string::npos)
      << ended.err;
  EXPECT_NE(ended.err.find("not a catalogue id; again: "), std::string::npos) << ended.err;
  EXPECT_NE(ended.err.find("batch: 1 media, 1 good, 0 damaged, 0 not checked"), std::string::npos)
      << ended.err;
  // Not ejected without --eject, and unmounted again.
  EXPECT_TRUE(Attached(first.Device()));
  EXPECT_EQ(CurrentMountPoint("sdx", {drives.Machine()}), "");
}

}  // namespace
}  // namespace zodizede
