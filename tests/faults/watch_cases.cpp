// The matrix's cases for zodizede-check --watch: a batch of media, each
// in a drive of a machine tree and mounted where the case says, that goes
// on past a medium it cannot check, a damaged one, one pulled out during
// its check, and a folder for its files that fills up.
#include <gtest/gtest.h>

#include <signal.h>

#include "common.h"
#include "machine.h"
#include "matrix.h"

namespace zodizede::faults {

using namespace std::chrono_literals;
using testing::Fault;
using testing::FaultFs;
using testing::RunOptions;
using testing::RunResult;
using testing::TempDir;

namespace {

// A batch through zodizede-check --watch: `media` go into drives sdv, sdw,
// ... (taken in that order) once the batch waits, each mounted at its
// place ("" for a medium nobody has mounted, and no UDisks2 to mount it);
// the batch is ended with Ctrl+C once every medium has its line.
RunResult RunBatch(const std::vector<std::string>& media, const std::vector<std::string>& options = {},
                   const std::function<void()>& beforeMedia = {}) {
  TempDir machine, work;
  testing::WriteMachine(machine.Path(), testing::kRootMountLine, {});
  std::vector<std::string> argv{CheckProgram(), "--watch", "--no-history", "--sysroot=" + machine.Path()};
  argv.insert(argv.end(), options.begin(), options.end());
  RunOptions run;
  run.workingDirectory = work.Path();
  // Nothing answers on this bus: a medium nobody mounted stays so.
  run.environment["DBUS_SYSTEM_BUS_ADDRESS"] = "unix:path=" + work.Path("no-bus");
  testing::Process watch(argv, run);
  EXPECT_TRUE(testing::WaitFor([&] { return !watch.Err().empty() || !watch.Running(); }, 20s));
  if (beforeMedia) beforeMedia();
  std::string table = testing::kRootMountLine;
  std::vector<testing::FakeDisk> disks;
  for (std::size_t i = 0; i < media.size(); ++i) {
    const std::string name = std::string("sd") + char('v' + i);
    const std::string devno = "8:" + std::to_string(80 + 16 * i);
    disks.push_back({name, devno});
    if (!media[i].empty()) table += testing::MountLine(devno, media[i], "vfat", "/dev/" + name);
  }
  testing::WriteMachine(machine.Path(), table, disks);
  EXPECT_TRUE(
      testing::WaitFor([&] { return Lines(watch.Out()).size() >= media.size() || !watch.Running(); }, 60s))
      << watch.Out() << watch.Err();
  watch.Signal(SIGINT);
  return watch.Wait(30s);
}

// Each medium's outcome, from its line (id, label, outcome, errors, changes, note).
std::vector<std::string> Outcomes(const std::string& out) {
  std::vector<std::string> outcomes;
  for (const std::string& line : Lines(out)) {
    const std::size_t first = line.find('\t');
    const std::size_t second = line.find('\t', first + 1);
    const std::size_t third = line.find('\t', second + 1);
    outcomes.push_back(line.substr(second + 1, third - second - 1));
  }
  return outcomes;
}

}  // namespace

void WatchMediumNotCheckedCli() {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source;
  testing::MakeTree(source.Path(), {{"a", 1000}});
  FaultFs good(source.Path());
  const RunResult result = RunBatch({"", good.MountPoint()});
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 2) << result.err;
  EXPECT_EQ(Outcomes(result.out), (std::vector<std::string>{"not-mounted", "checked"})) << result.out;
  // Its line says why.
  EXPECT_NE(Lines(result.out).front().find("is not mounted"), std::string::npos) << result.out;
  EXPECT_NE(result.err.find("batch: 2 media, 1 good, 0 damaged, 1 not checked"), std::string::npos)
      << result.err;
}

void WatchDamagedMediumCli() {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source, bad;
  testing::MakeTree(source.Path(), {{"a", 1000}});
  testing::MakeTree(bad.Path(), {{"a", 1000}, {"scratched", 3 * kBlock}, {"z", 1000}});
  FaultFs first(source.Path()), damaged(bad.Path(), {Fault::Eio("/scratched", kBlock, kBlock + 1)}),
      last(source.Path());
  const RunResult result = RunBatch({first.MountPoint(), damaged.MountPoint(), last.MountPoint()});
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_EQ(Outcomes(result.out), (std::vector<std::string>{"checked", "read-errors", "checked"}))
      << result.out;
  EXPECT_NE(result.err.find("batch: 3 media, 2 good, 1 damaged, 0 not checked"), std::string::npos)
      << result.err;
}

void WatchMediumPulledCli() {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source, pulled;
  testing::MakeTree(source.Path(), {{"a", 1000}});
  testing::MakeTree(pulled.Path(), {{"a/big", 8 * kBlock}, {"b/later", 10}});
  FaultFs gone(pulled.Path(), {Fault::Die("/a/big", 3 * kBlock)}), next(source.Path());
  const auto start = std::chrono::steady_clock::now();
  const RunResult result = RunBatch({gone.MountPoint(), next.MountPoint()});
  EXPECT_LT(std::chrono::steady_clock::now() - start, 4 * kPrompt);
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 2) << result.err;
  EXPECT_EQ(Outcomes(result.out), (std::vector<std::string>{"walk-failed", "checked"})) << result.out;
  EXPECT_NE(result.err.find("batch: 2 media, 1 good, 0 damaged, 1 not checked"), std::string::npos)
      << result.err;
}

void WatchFilesFullCli() {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_ROOT();
  TempDir source;
  testing::MakeTree(source.Path(), {{"a", 1000}, {"b", 1000}});
  FaultFs one(source.Path()), two(source.Path());
  Tmpfs small("64k");
  // An earlier batch's manifest, a few bytes short of a whole page: the
  // next row needs room the full folder does not have.
  std::string earlier =
      "id,label,type,size,identity,date,outcome,files,errors,weak,mismatched,changes,"
      "log,report,reason\r\n";
  earlier += "OLD-1,," + std::string(4090 - earlier.size() - 9, 'x') + "\r\n";
  ASSERT_EQ(earlier.size(), 4090u);
  const std::string manifest = small.Path("batch.csv");
  testing::WriteFile(manifest, earlier);
  const RunResult result = RunBatch(
      {one.MountPoint(), two.MountPoint()},
      {"--manifest=" + manifest, "--log=" + small.Path("{n}.log"), "--report=" + small.Path("{n}.html")},
      [&] {
        testing::Run({"dd", "if=/dev/zero", "of=" + small.Path("filler"), "bs=4096"}, 30s);
      });
  ASSERT_TRUE(result.exited) << result.err;
  // Every medium checked and told; each file that could not be written said.
  EXPECT_EQ(Outcomes(result.out), (std::vector<std::string>{"checked", "checked"})) << result.out;
  EXPECT_EQ(result.exitCode, 2) << result.err;
  for (const std::string n : {"1", "2"}) {
    EXPECT_NE(result.err.find("The log " + small.Path(n + ".log") + " could not be written."),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("cannot write " + small.Path(n + ".html") + ": No space left on device"),
              std::string::npos)
        << result.err;
  }
  const std::string full = "cannot write " + manifest + ": No space left on device";
  std::size_t said = 0;
  for (std::size_t at = result.err.find(full); at != std::string::npos; at = result.err.find(full, at + 1))
    ++said;
  EXPECT_EQ(said, 2u) << result.err;
  // No half row: the manifest holds the rows it held.
  const std::string kept = testing::ReadFile(manifest);
  EXPECT_TRUE(kept == earlier) << kept.size() << " bytes, ending " << kept.substr(kept.size() - 20);
}

}  // namespace zodizede::faults
