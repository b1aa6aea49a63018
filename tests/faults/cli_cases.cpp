// The matrix's cases for zodizede-check, run as a script would run it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "common.h"
#include "matrix.h"

namespace zodizede::faults {

using namespace std::chrono_literals;
using testing::Fault;
using testing::FaultFs;
using testing::FaultyDevice;
using testing::RunOptions;
using testing::RunResult;
using testing::TempDir;

namespace {

// Runs the check program as a separate process against mounts and loop devices that fail on
// purpose, and judges it by exit code, standard output and error, log, map file and rescue folder.
// A case prepares its files first, mounts them with faults, then starts the program. Run serves
// where the program ends by itself, Process where a case must signal or watch it midway. This
// helper sets the working directory, where the default ravide.log goes, so the log stays off the
// faulty mount. Expected codes are 0 for no damage, 1 for damage found, 2 for a failed check or
// rescue, 130 for a stop.
RunOptions In(const std::string& workingDirectory) {
  RunOptions options;
  options.workingDirectory = workingDirectory;
  return options;
}

}  // namespace

// The medium goes away in the middle of a file. The program has to count the one read error, give
// up the walk with exit code 2 instead of 1, and still finish its log with the failure line.
void MediumDiesCli() {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source, work;
  testing::MakeTree(source.Path(), {{"a/big", 8 * kBlock}, {"a/small", 10}, {"b/later", 10}});
  // The fault starts three blocks into an eight-block file, so the file opens and reads normally
  // at first and the loss comes in the middle of a read loop.
  FaultFs fs(source.Path(), {Fault::Die("/a/big", 3 * kBlock)});
  const auto start = std::chrono::steady_clock::now();
  const RunResult result = testing::Run({CheckProgram(), "--json", fs.MountPoint()}, 60s, In(work.Path()));
  EXPECT_LT(std::chrono::steady_clock::now() - start, kPrompt);
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 2) << result.err;
  EXPECT_EQ(Lines(result.err).front(), "Operation was not successfull.");
  EXPECT_NE(result.out.find("\"outcome\": \"walk-failed\""), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("\"read_errors\": 1,"), std::string::npos) << result.out;
  const std::vector<std::string> body = LogBody(work.Path("ravide.log"));
  ASSERT_GE(body.size(), 3u);
  EXPECT_EQ(body.front(), "DIR:   " + fs.MountPoint());
  // Just the tail is compared, because the order of folders is not fixed: if b is visited before
  // a, its DIR line stands between the first line and these three. Nothing may follow the failure
  // line, so a walk that went on to another folder would show here.
  EXPECT_EQ(
      std::vector<std::string>(body.end() - 3, body.end()),
      (std::vector<std::string>{"DIR:   " + fs.Path("a"), "ERROR: big", "Operation was not successfull."}));
}

// A stop asked for while a read hangs in the kernel. The signal alone cannot end the process; the
// case proves that it was remembered by releasing the read and expecting the exit code of a stop,
// not that of a read error.
void HangStopCli() {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source, work;
  testing::MakeTree(source.Path(), {{"big", 8 * kBlock}, {"sub/later", 10}});
  FaultFs fs(source.Path(), {Fault::Hang("/big", 2 * kBlock)});
  testing::Process tool({CheckProgram(), "--json", fs.MountPoint()}, In(work.Path()));
  // Waiting for the open file in the process, not for a fixed time, keeps a slow start from
  // sending the signal before the walk has reached the file.
  ASSERT_TRUE(testing::WaitFor([&] { return OpenCount(tool.Pid(), fs.Path("big")) > 0; }, 20s))
      << "the tool never opened the file";
  std::this_thread::sleep_for(300ms);  // into the read that does not return
  tool.Signal(SIGTERM);
  // The stop is taken, but the read holds the job in the kernel.
  std::this_thread::sleep_for(500ms);
  // Still running half a second after SIGTERM shows that the read really holds the process.
  // Without this check the case could pass with a program that had simply ended early.
  EXPECT_TRUE(tool.Running());
  // The clock starts at the release and not at the signal, since the program can do nothing about
  // the time the kernel holds it.
  const auto released = std::chrono::steady_clock::now();
  fs.Abort();
  const RunResult result = tool.Wait(60s);
  EXPECT_LT(std::chrono::steady_clock::now() - released, kPrompt);
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 130) << result.err;
  EXPECT_EQ(Lines(result.err).front(), "Operation was not successfull.");
  EXPECT_NE(result.out.find("\"outcome\": \"stopped\""), std::string::npos) << result.out;
  const std::vector<std::string> body = LogBody(work.Path("ravide.log"));
  ASSERT_FALSE(body.empty());
  EXPECT_EQ(body.back(), "Operation was not successfull.");
  // The files of a folder are checked before its subfolders, so sub can appear in the log just
  // when the walk went on after the stop.
  EXPECT_EQ(std::count(body.begin(), body.end(), "DIR:   " + fs.Path("sub")), 0);
}

// The same kind of stop for a surface scan of a block device, this time with SIGINT. The map file
// must be written even though the scan was cut short, and must tell what was read from what was
// not.
void SurfaceHangStopCli() {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_LOOP();
  constexpr std::uint64_t kSize = std::uint64_t{8} << 20;
  // On an 8 MiB device the hang begins at 5 MiB, inside the second 4 MiB. The case expects
  // good_bytes of 4194304, which is 4 MiB: the readable megabyte before the hang is not counted,
  // because the read that covers it did not complete.
  FaultyDevice device(kSize, {Fault::Hang(FaultyDevice::kImage, 5 << 20)});
  TempDir work;
  testing::Process tool(
      {CheckProgram(), "--surface", "--json", "--mapfile=" + work.Path("map"), device.Device()},
      In(work.Path()));
  std::this_thread::sleep_for(1s);  // into the read that does not return
  tool.Signal(SIGINT);
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(tool.Running());
  const auto released = std::chrono::steady_clock::now();
  device.Fs().Abort();
  const RunResult result = tool.Wait(60s);
  EXPECT_LT(std::chrono::steady_clock::now() - released, kPrompt);
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 130) << result.err;
  EXPECT_NE(result.out.find("\"outcome\": \"stopped\""), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("\"good_bytes\": 4194304,"), std::string::npos) << result.out;
  const std::string map = testing::ReadFile(work.Path("map"));
  // Map lines give start, length and state in hexadecimal. 0x00400000 is 4 MiB, so the first half
  // is good (+) and the second half, from 4 MiB for another 4 MiB, is left as not tried (?), not
  // as bad.
  EXPECT_NE(map.find("\n0x00000000  0x00400000  +\n"), std::string::npos) << map;
  EXPECT_NE(map.find("\n0x00400000  0x00400000  ?\n"), std::string::npos) << map;
}

// A large region where each read fails slowly. The scan has to get past it in bounded time, find
// the good data on the far side and admit that parts of the region were not tried.
void SurfaceDeadZoneCli() {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_LOOP();
  constexpr std::int64_t kSize = std::int64_t{64} << 20, kDeadBegin = 4 << 20, kDeadEnd = 52 << 20;
  // The 48 MiB between 4 and 52 MiB hold 12288 pages of 4096 bytes. At 20 ms for one failed read
  // of each, that is about 246 seconds, far past the 60 allowed below, so a scan that tries every
  // page cannot pass.
  FaultyDevice device(kSize, {Fault::Eio(FaultyDevice::kImage, kDeadBegin, kDeadEnd, 20000)});
  TempDir work;
  const auto start = std::chrono::steady_clock::now();
  const RunResult result =
      testing::Run({CheckProgram(), "--surface", "--json", "--mapfile=" + work.Path("map"), device.Device()},
                   120s, In(work.Path()));
  // The limit here is half the 120-second timeout of the run. A scan that takes 90 seconds thus
  // fails this line but still delivers its output for the checks that follow.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 60s);
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 1) << result.err;
  // The good bytes are the device less the dead zone: 64 MiB - 48 MiB = 16 MiB, printed as
  // 16777216. Skipping ahead in the zone must not cost any readable data at its edges.
  EXPECT_NE(result.out.find("\"good_bytes\": " + std::to_string(kSize - (kDeadEnd - kDeadBegin)) + ","),
            std::string::npos)
      << result.out;
  EXPECT_EQ(result.out.find("\"untried_bytes\": 0,"), std::string::npos) << result.out;
  const std::string map = testing::ReadFile(work.Path("map"));
  EXPECT_NE(map.find("\n0x00000000  0x00400000  +\n"), std::string::npos) << map;
  // The good tail starts exactly where the zone ends: 0x03400000 is 52 MiB and 0x00C00000 is 12
  // MiB, together the full 64 MiB. A scan that jumped ahead and did not come back for the edge
  // would give a later start.
  EXPECT_NE(map.find("\n0x03400000  0x00C00000  +\n"), std::string::npos) << map;
}

// Files are compared with a SHA256SUMS list on the medium. Of its four lines, ok matches, d/stale
// differs, bad cannot be read and ../outside points out of the volume. The case checks that these
// four outcomes are kept apart.
void ChecksumMismatchCli() {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir work;
  const std::string source = work.Path("volume");
  testing::MakeTree(source, {{"ok", 1000}, {"d/stale", 3 * kBlock}, {"bad", 2 * kBlock}});
  // This file lies beside the volume folder, not in it. sha256sum can therefore hash ../outside
  // and give a line of correct form whose path leaves the medium; the program is expected to count
  // it as malformed, not as missing.
  testing::WriteFile(work.Path("outside"), 10);
  const RunResult sums = testing::Run({"sha256sum", "ok", "d/stale", "bad", "../outside"}, 30s, In(source));
  ASSERT_EQ(sums.exitCode, 0) << sums.err;
  testing::WriteFile(source + "/SHA256SUMS", sums.out);
  std::string stale = testing::ReadFile(source + "/d/stale");
  // The sums were taken before this change, so the list is now out of date for d/stale. Flipping
  // one bit in the second block keeps the size the same, so that the difference can be found just
  // by reading the content.
  stale[kBlock + 7] ^= 0x20;
  testing::WriteFile(source + "/d/stale", stale);
  FaultFs fs(source, {Fault::Eio("/bad", kBlock, kBlock + 1)});

  const RunResult result = testing::Run({CheckProgram(), "--json", fs.MountPoint()}, 60s, In(work.Path()));
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 1) << result.err;
  // bad is in none of these counts: its content could not be read, so nothing can be said about
  // its sum. It is reported as a read error alone. The newlines at both ends make the match cover
  // a whole line.
  EXPECT_NE(result.err.find("\nchecksum lists: 1, files verified: 1, differ: 1, missing: 0\n"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.out.find("\"mismatched_files\": [\n      \"" + fs.Path("d/stale") + "\"\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("\"malformed_lines\": 1,"), std::string::npos) << result.out;
  // The whole log is compared, and the order is part of the test: bad in the top folder comes
  // before folder d, although the list names d/stale first.
  EXPECT_EQ(LogBody(work.Path("ravide.log")),
            (std::vector<std::string>{"DIR:   " + fs.MountPoint(), "ERROR: bad", "DIR:   " + fs.Path("d"),
                                      "MISMATCH: stale", "All done"}));
}

// An entry that the folder lists but that cannot be looked up. It must be reported as an error and
// the walk must go on to a normal end, not fail or pass over it in silence.
void UndescribableEntryCli() {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source, work;
  testing::MakeTree(source.Path(), {{"good", 1000}, {"bad/inner", 500}});
  // In the source, bad is a folder, but with its lookup failing the program cannot find that out.
  FaultFs fs(source.Path(), {Fault{"untyped /"}, Fault{"lookupfail /bad"}});
  const RunResult result = testing::Run({CheckProgram(), "--json", fs.MountPoint()}, 60s, In(work.Path()));
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 1) << result.err;
  const std::vector<std::string> lines = Lines(result.err);
  ASSERT_GE(lines.size(), 2u) << result.err;
  EXPECT_EQ(lines[0], "Disk checked.");
  EXPECT_EQ(lines[1].rfind("There were errors. See ", 0), 0u) << lines[1];
  EXPECT_NE(result.out.find("\"outcome\": \"read-errors\""), std::string::npos) << result.out;
  // The two are good and the entry bad itself, which counts as a checked file with a read error.
  // The log below has no DIR line for bad, which shows that the walk did not enter it and that
  // inner is not the second file.
  EXPECT_NE(result.out.find("\"files_checked\": 2,"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("\"read_errors\": 1,"), std::string::npos) << result.out;
  EXPECT_EQ(LogBody(work.Path("ravide.log")),
            (std::vector<std::string>{"DIR:   " + fs.MountPoint(), "ERROR: bad", "All done"}));
}

// One damaged file is seen through three runs: the plain list of paths, the JSON report, and the
// report with --map, which reads on past the damage. The same fault has to give the same first bad
// offset in both reports.
void ScratchedFileCli() {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source, work;
  // A name with an escape character: listed as the log writes it.
  const std::string name = "esc\x1bname";
  testing::MakeTree(source.Path(), {{"a/ok", 1000}});
  testing::WriteFile(source.Path("a/" + name), 3 * kBlock);
  // A single bad byte at 65536 + 100 = 65636. With the page cache on, the kernel reads whole
  // pages, so the damage shows as the 4096-byte page that holds this byte, starting at 65536.
  FaultFs fs(source.Path(), {Fault::Eio("/a/" + name, kBlock + 100, kBlock + 101)}, {.pageCache = true});

  // A plain run lists the damaged file on standard output, and nothing else.
  const RunResult plain = testing::Run({CheckProgram(), "--no-log", fs.MountPoint()}, 60s, In(work.Path()));
  ASSERT_TRUE(plain.exited) << plain.err;
  EXPECT_EQ(plain.exitCode, 1) << plain.err;
  // The comparison is exact, so any progress text or heading on standard output fails it. A script
  // can take each line as a path; the escape character comes as the four visible characters \x1b
  // and cannot act on a terminal.
  EXPECT_EQ(plain.out, fs.Path("a") + "/esc\\x1bname\n");
  EXPECT_EQ(plain.err.find("esc"), std::string::npos) << plain.err;

  const RunResult json =
      testing::Run({CheckProgram(), "--no-log", "--json", fs.MountPoint()}, 60s, In(work.Path()));
  EXPECT_EQ(json.exitCode, 1) << json.err;
  EXPECT_NE(json.out.find("\"path\": \"" + fs.Path("a") +
                          "/esc\\u001bname\",\n      \"size\": 196608,\n"
                          "      \"first_bad_offset\": 65536,\n      \"readable_bytes\": 65536,\n"
                          "      \"granularity\": 4096\n"),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\"map\": false,"), std::string::npos) << json.out;

  // The map reads on: everything but the one page.
  const RunResult map =
      testing::Run({CheckProgram(), "--no-log", "--json", "--map", fs.MountPoint()}, 60s, In(work.Path()));
  EXPECT_EQ(map.exitCode, 1) << map.err;
  // With the map, one page is lost: 196608 - 4096 = 192512 readable bytes. The range [65536,
  // 69632] gives its end as the first offset after the bad page, so its length is the difference
  // of the two.
  EXPECT_NE(map.out.find("\"first_bad_offset\": 65536,\n      \"readable_bytes\": 192512,\n"
                         "      \"granularity\": 4096,\n      \"unreadable\": [\n        [65536, 69632]\n    "
                         "  ],\n      \"untried\": []\n"),
            std::string::npos)
      << map.out;
}

// The file counterpart of the surface case with a dead zone: mapping one large file has to stay
// within the time limit, recover both readable ends and list what it left untried.
void DeadZoneMapCli() {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source, work;
  // A sparse file gives 64 MiB of readable zeros without writing them to disk.
  testing::WriteSparseFile(source.Path("disc.iso"), std::uint64_t{64} << 20);
  // 48 MiB where every read fails after 20 ms: page by page, over eight minutes.
  FaultFs fs(source.Path(), {Fault::Eio("/disc.iso", 4 << 20, 52 << 20, 20000)}, {.pageCache = true});
  const auto start = std::chrono::steady_clock::now();
  const RunResult result =
      testing::Run({CheckProgram(), "--no-log", "--json", "--map", fs.MountPoint()}, 120s, In(work.Path()));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 60s);
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 1) << result.err;
  // The first bad offset is 4 MiB. The readable bytes are the 4 MiB before the zone plus the 12
  // MiB after it, 16777216 in all, so the map must reach the data beyond the zone before its time
  // runs out.
  EXPECT_NE(result.out.find("\"first_bad_offset\": 4194304,\n      \"readable_bytes\": 16777216,\n"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(result.out.find("\"untried\": []"), std::string::npos) << result.out;
}

// A stop while the map of a damaged file is being made. The file was listed before the stop, so
// the log must hold its ERROR line too, followed by the failure line.
void StopDuringMapCli() {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source, work;
  testing::WriteSparseFile(source.Path("disc.iso"), std::uint64_t{64} << 20);
  testing::MakeTree(source.Path(), {{"sub/later", 10}});
  // 59 MiB of failing reads at 200 ms each keep the mapping busy far longer than the case needs,
  // so the signal surely lands within it.
  FaultFs fs(source.Path(), {Fault::Eio("/disc.iso", 1 << 20, 60 << 20, 200000)}, {.pageCache = true});
  testing::Process tool({CheckProgram(), "--map", fs.MountPoint()}, In(work.Path()));
  // Listed as soon as it fails; the map goes on from there.
  ASSERT_TRUE(testing::WaitFor([&] { return !tool.Out().empty() || !tool.Running(); }, 30s));
  EXPECT_EQ(tool.Out(), fs.Path("disc.iso") + "\n");
  std::this_thread::sleep_for(500ms);
  // Output has already appeared, and the program is still at work half a second later. This
  // separates listing at the time of the failure from listing at the end of the file.
  ASSERT_TRUE(tool.Running());
  const auto stopped = std::chrono::steady_clock::now();
  // Unlike in the hang cases, reads do return here, each within 200 ms. The program must notice
  // the stop between two of them, so the time is measured from the signal itself.
  tool.Signal(SIGINT);
  const RunResult result = tool.Wait(60s);
  EXPECT_LT(std::chrono::steady_clock::now() - stopped, kPrompt);
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 130) << result.err;
  const std::vector<std::string> body = LogBody(work.Path("ravide.log"));
  ASSERT_GE(body.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(body.end() - 2, body.end()),
            (std::vector<std::string>{"ERROR: disc.iso", "Operation was not successfull."}));
}

// Slow reading is reported as a sign of wear but is no error: both runs expect exit code 0. A
// block counts as slow in comparison with the rest of the medium, which is why a fast medium with
// one slow spot and an evenly slow one give different results.
void SlowBlockCli() {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir worn, slow, work;
  testing::MakeTree(worn.Path(), {{"photo.jpg", 16 * kBlock}, {"fine", 4 * kBlock}});
  // One byte in block 8 makes that block take 0.7 seconds, while the other blocks of photo.jpg and
  // fine are fast and set the normal pace. Its offset is 8 * 65536 = 524288, the value expected in
  // the report.
  FaultFs wornFs(worn.Path(), {Fault::Slow("/photo.jpg", 8 * kBlock, 8 * kBlock + 1, 700000)});
  const RunResult result =
      testing::Run({CheckProgram(), "--no-log", "--json", wornFs.MountPoint()}, 60s, In(work.Path()));
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(Lines(result.err).at(1),
            "1 file was slow to read. The medium may be wearing out: copy your files from it soon.");
  const std::string member =
      "\"weak_files\": [\n    {\n      \"path\": \"" + wornFs.Path("photo.jpg") + "\",\n";
  const std::size_t at = result.out.find(member);
  ASSERT_NE(at, std::string::npos) << result.out;
  // The search starts at the entry found above, so the offset and count belong to photo.jpg. The
  // closing brackets in the text show that it is the last entry, which leaves out fine.
  EXPECT_NE(result.out.find("\"slowest_block_offset\": 524288,\n      \"slow_blocks\": 1\n    }\n  ]", at),
            std::string::npos)
      << result.out;

  // A medium slow all over: every read past the floor, none weak.
  testing::MakeTree(slow.Path(), {{"p", kBlock}, {"q", kBlock}, {"r", kBlock}});
  FaultFs slowFs(slow.Path(),
                 {Fault::Slow("/p", 550000), Fault::Slow("/q", 550000), Fault::Slow("/r", 550000)});
  const RunResult uniform =
      testing::Run({CheckProgram(), "--no-log", "--json", slowFs.MountPoint()}, 60s, In(work.Path()));
  EXPECT_EQ(uniform.exitCode, 0) << uniform.err;
  EXPECT_EQ(Lines(uniform.err).size(), 2u) << uniform.err;  // "Disk checked." and the summary
  EXPECT_NE(uniform.out.find("\"weak_files\": []"), std::string::npos) << uniform.out;
}

// Places where the log cannot or must not be written. The check itself has to run to its end and
// report the bad file with exit code 1; just the log is missing, and the messages must say so
// without pointing to a file that this run did not write.
void LogPlacesCli() {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_ROOT();
  TempDir source, places;
  testing::MakeTree(source.Path(), {{"ok", 1000}, {"bad", 70000}});
  FaultFs fs(source.Path(), {Fault::Eio("/bad", kBlock, kBlock + 1)});
  testing::Tmpfs readOnly, readOnlyWithOldLogs;
  readOnly.RemountReadOnly();
  // Only a log this run wrote may be pointed to: an old one at the place is
  // neither named as this run's nor changed.
  const std::string oldLog = "Zodizede log of an earlier run\n\nDIR:   /old\nERROR: old.bin\nAll done\n";
  testing::WriteFile(readOnlyWithOldLogs.Path("ravide.log"), oldLog);
  testing::WriteFile(readOnlyWithOldLogs.Path("other.log"), oldLog);
  // The old logs have to be in place before this call, since nothing can be written to the file
  // system afterwards.
  readOnlyWithOldLogs.RemountReadOnly();
  const std::string victim = places.Path("victim");
  testing::WriteFile(victim, std::string_view("keep me\n"));
  // The link leads to a writable file, so following it would succeed and overwrite the file. The
  // program has to refuse it; the content of the victim is checked after the loop.
  ASSERT_EQ(::symlink(victim.c_str(), places.Path("link.log").c_str()), 0);

  // A place is a set of log arguments with a working directory. The named member is the path as it
  // must appear in the message: an absolute path for the default log, but the text as given for a
  // relative --log.
  struct Place {
    const char* what;
    std::vector<std::string> args;
    std::string workingDirectory;
    std::string named;  // the log as the tool names it
  };
  const Place places_[] = {
      {"default log in a read-only working directory", {}, readOnly.Path(), readOnly.Path("ravide.log")},
      {"default log in a read-only directory holding an old one",
       {},
       readOnlyWithOldLogs.Path(),
       readOnlyWithOldLogs.Path("ravide.log")},
      {"--log naming an old log on a read-only file system",
       {"--log=" + readOnlyWithOldLogs.Path("other.log")},
       places.Path(),
       readOnlyWithOldLogs.Path("other.log")},
      {"missing directory",
       {"--log=" + places.Path("missing/x.log")},
       places.Path(),
       places.Path("missing/x.log")},
      {"missing directory, relative", {"--log", "missing/check.log"}, places.Path(), "missing/check.log"},
      {"a link at the log's place", {"--log=link.log"}, places.Path(), "link.log"},
  };
  for (const Place& p : places_) {
    SCOPED_TRACE(p.what);
    std::vector<std::string> argv{CheckProgram()};
    argv.insert(argv.end(), p.args.begin(), p.args.end());
    argv.insert(argv.end(), {"--json", fs.MountPoint()});
    const RunResult result = testing::Run(argv, 60s, In(p.workingDirectory));
    ASSERT_TRUE(result.exited) << result.err;
    EXPECT_EQ(result.exitCode, 1) << result.err;
    const std::vector<std::string> lines = Lines(result.err);
    ASSERT_EQ(lines.size(), 4u) << result.err;
    EXPECT_EQ(lines[0], "Disk checked.");
    EXPECT_EQ(lines[1], "There were errors. The log " + p.named + " could not be written.");
    EXPECT_EQ(lines[2], "1 file could not be read");
    EXPECT_EQ(lines[3].rfind("2 files,  0.1 MB read, 1 read error, ", 0), 0u) << lines[3];
    // The report names no log either.
    EXPECT_NE(result.out.find("\"log\": null"), std::string::npos) << result.out;
    // No file on the medium has .log in its name, so a match anywhere in the report would mean
    // that it names a log after all.
    EXPECT_EQ(result.out.find(".log"), std::string::npos) << result.out;
  }
  EXPECT_EQ(testing::ReadFile(victim), "keep me\n");
  EXPECT_EQ(testing::ReadFile(readOnlyWithOldLogs.Path("ravide.log")), oldLog);
  EXPECT_EQ(testing::ReadFile(readOnlyWithOldLogs.Path("other.log")), oldLog);
  // A missing folder must not be created just to hold a log.
  EXPECT_FALSE(Exists(places.Path("missing")));
  EXPECT_FALSE(Exists(readOnly.Path("ravide.log")));
}

// Two checks started in one folder share its ravide.log: the one that has
// it keeps it whole, the other writes none and says why, on standard error
// and as "log": null. Once the first is done, the log is free again.
void LogInUseCli() {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir slowSource, source, work;
  testing::MakeTree(slowSource.Path(), {{"big", 64 * 65536}, {"sub/later", 10}});
  testing::MakeTree(source.Path(), {{"a.bin", 150000}, {"sub/b.bin", 70000}, {"sub/c.txt", 0}});
  // The large file has 64 blocks. At 50 ms for each, reading takes 3.2 seconds or more, and both
  // of the checks below must run in that time while the first one holds the log.
  FaultFs slow(slowSource.Path(), {Fault::Slow("/big", 50000)});
  FaultFs clean(source.Path());
  FaultFs failing(source.Path(), {Fault::Eio("/a.bin", 0, 1)});
  const std::string log = work.Path("ravide.log");
  const std::string inUse = "The log " + log + " is in use by another check; this check wrote none.";

  RunOptions options;
  options.workingDirectory = work.Path();
  testing::Process first({CheckProgram(), slow.MountPoint()}, options);
  // By the time the first check opens its file it must already have the log. Starting the second
  // check sooner would leave it to chance which of the two gets it.
  ASSERT_TRUE(testing::WaitFor([&] { return OpenCount(first.Pid(), slow.Path("big")) > 0; }, 20s))
      << "the first check never opened its large file";
  struct Case {
    const char* what;
    const FaultFs& volume;
    int exitCode;
    std::vector<std::string> errLines;  // before the summary
  };
  const Case cases[] = {
      {"clean volume", clean, 0, {"Disk checked.", inUse}},
      {"a file that fails",
       failing,
       1,
       {"Disk checked.", "There were errors. " + inUse, "1 file could not be read"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult second =
        testing::Run({CheckProgram(), "--json", c.volume.MountPoint()}, 60s, In(work.Path()));
    ASSERT_TRUE(second.exited) << second.err;
    EXPECT_EQ(second.exitCode, c.exitCode) << second.err;
    std::vector<std::string> lines = Lines(second.err);
    ASSERT_FALSE(lines.empty());
    // The last line is the summary, which differs from one volume to the other. The lines before
    // it are compared as a whole, so an extra message fails the case.
    lines.pop_back();
    EXPECT_EQ(lines, c.errLines);
    EXPECT_NE(second.out.find("\"log\": null"), std::string::npos) << second.out;
  }
  // This makes sure the overlap was real. Had the first check ended before, the log would have
  // been free and the results above would prove nothing.
  ASSERT_TRUE(first.Running()) << "the first check ended before the second ones: make its file slower";

  const RunResult firstResult = first.Wait(60s);
  ASSERT_TRUE(firstResult.exited) << firstResult.err;
  EXPECT_EQ(firstResult.exitCode, 0) << firstResult.err;
  std::vector<std::string> logLines = Lines(testing::ReadFile(log));
  // Two heading lines, the second of them empty, then DIR, DIR and the closing line. An exact
  // count also catches lines that a second check might have written into the log.
  ASSERT_EQ(logLines.size(), 5u) << testing::ReadFile(log);
  EXPECT_EQ(
      std::vector<std::string>(logLines.begin() + 2, logLines.end()),
      (std::vector<std::string>{"DIR:   " + slow.MountPoint(), "DIR:   " + slow.Path("sub"), "All done"}));

  // The third check uses the volume with the failing file, so that the log must hold a line,
  // ERROR: a.bin, that the first check could not have left there.
  const RunResult third = testing::Run({CheckProgram(), failing.MountPoint()}, 60s, In(work.Path()));
  EXPECT_EQ(third.exitCode, 1) << third.err;
  EXPECT_NE(third.err.find("There were errors. See " + log + " for details.\n"), std::string::npos)
      << third.err;
  EXPECT_NE(testing::ReadFile(log).find("ERROR: a.bin\n"), std::string::npos);
}

// A folder the rescue must not or cannot write to is refused before a byte
// of the medium is read.
void RescueFolderRefusedCli() {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_ROOT();
  TempDir source, work;
  // The slash at the end makes sub a folder. It gives the case a rescue folder that exists but
  // lies below the mount point.
  testing::MakeTree(source.Path(), {{"a.bin", 150000}, {"sub/", 0}});
  FaultFs fs(source.Path());
  testing::Tmpfs readOnly;
  readOnly.RemountReadOnly();
  // The first two folders would have the program write to the medium it is to rescue. The other
  // two cannot be written, and the system's own reason must reach the user; a missing folder is
  // refused, not created.
  const struct {
    std::string folder;
    std::string message;
  } cases[] = {
      {fs.Path("sub"), "lies on the medium being checked"},
      {fs.MountPoint(), "lies on the medium being checked"},
      {readOnly.Path(), "cannot be written: Read-only file system"},
      {work.Path("missing"), "cannot be written: No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const RunResult result = testing::Run(
        {CheckProgram(), "--no-log", "--no-history", "--json", "--rescue=" + c.folder, fs.MountPoint()}, 60s,
        In(work.Path()));
    ASSERT_TRUE(result.exited) << result.err;
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    for (const char* member : {"\"outcome\": \"not-run\"", "\"files_checked\": 0,", "\"rescue\": null"})
      EXPECT_NE(result.out.find(member), std::string::npos) << member << "\n" << result.out;
  }
}

// A folder that fills up keeps what it got and says how much more room the
// rest needs. The files come in the order the medium lists them, which
// differs from one machine to the next, so whichever comes first is whole.
void RescueFolderFullCli() {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_ROOT();
  TempDir source, work;
  const std::pair<std::string, std::int64_t> files[] = {{"one", 100000}, {"two", 100000}, {"three", 200000}};
  for (const auto& [name, size] : files) testing::WriteFile(source.Path(name), size);
  FaultFs fs(source.Path());
  // The three files need 400000 bytes and the folder has 262144. Any single file fits, so the
  // first is whole in any order, but the 200000-byte file does not fit together with another one.
  const std::int64_t room = 256 * 1024;
  testing::Tmpfs small("256k");
  const RunResult result = testing::Run(
      {CheckProgram(), "--no-log", "--no-history", "--json", "--rescue=" + small.Path(), fs.MountPoint()},
      60s, In(work.Path()));
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 2) << "a rescue that could not write every file is no success";
  EXPECT_NE(result.out.find("\"full\": true"), std::string::npos) << result.out;
  int whole = 0;
  for (const auto& [name, size] : files) {
    SCOPED_TRACE(name);
    struct stat copied {};
    // A file that got no room at all may be absent from the folder. That is no failure here, and
    // it does not count as whole.
    if (::stat(small.Path(name).c_str(), &copied) != 0) continue;
    const std::string copy = testing::ReadFile(small.Path(name));
    const std::string original = testing::ReadFile(source.Path(name));
    ASSERT_LE(copy.size(), original.size());
    if (copy == original) {
      ++whole;
      continue;
    }
    // Cut off by the full folder: what it holds is the medium's, any hole zeros.
    std::size_t foreign = 0;
    // Counts the bytes that are neither the original's nor zero. A short copy or one with holes
    // passes, but data from anywhere else in the file or from another file does not.
    for (std::size_t i = 0; i < copy.size(); ++i) foreign += copy[i] != original[i] && copy[i] != 0;
    EXPECT_EQ(foreign, 0u);
  }
  EXPECT_GE(whole, 1) << "what it wrote is kept";
  EXPECT_NE(result.out.find("\"files_whole\": " + std::to_string(whole) + ","), std::string::npos)
      << result.out;
  // What the others lack, never less than what did not fit.
  const std::size_t needed = result.out.find("\"room_needed_bytes\": ");
  ASSERT_NE(needed, std::string::npos) << result.out;
  // The text searched for is 21 characters long, so the number starts right after it, and stoll
  // stops at the comma or line end. The lower bound is 400000 - 262144 = 137856 bytes; more is
  // accepted, as a cut-off file may need more than its missing end.
  EXPECT_GE(std::stoll(result.out.substr(needed + 21)), 400000 - room);
  // A second rescue into the folder that is already full, this time without --json, to check the
  // message for people.
  const RunResult said =
      testing::Run({CheckProgram(), "--no-log", "--no-history", "--rescue=" + small.Path(), fs.MountPoint()},
                   60s, In(work.Path()));
  EXPECT_NE(said.err.find("The rescue folder is full: the files not saved need"), std::string::npos)
      << said.err;
}

// Names the folder's file system cannot hold (FAT through fusefat) are
// named; the rest goes on.
void RescueNamesCli() {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_ROOT();
  ZODIZEDE_REQUIRE_PROGRAM("fusefat");
  ZODIZEDE_REQUIRE_PROGRAM("mkfs.vfat");
  TempDir odd, fat, work;
  testing::MakeTree(odd.Path(), {{"ok.txt", 1000}, {"a:b.txt", 1000}, {"d?r/inner", 10}, {"z.txt", 10}});
  FaultFs names(odd.Path());
  const std::string image = fat.Path("fat.img");
  testing::WriteSparseFile(image, 8 << 20);
  ASSERT_EQ(testing::Run({"mkfs.vfat", image}, 30s).exitCode, 0);
  testing::MakeDirs(fat.Path("mnt"));
  ASSERT_EQ(testing::Run({"fusefat", "-o", "rw+", image, fat.Path("mnt")}, 30s).exitCode, 0);
  // Unmounts on each way out, also when an ASSERT returns early. It is declared after the
  // temporary folder that holds the mount point, so it is destroyed first and the mount is gone
  // before that folder is. MNT_DETACH lets this work even when something still uses the mount.
  struct Unmount {
    std::string at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{fat.Path("mnt")};
  const RunResult result = testing::Run({CheckProgram(), "--no-log", "--no-history", "--json",
                                         "--rescue=" + fat.Path("mnt"), names.MountPoint()},
                                        60s, In(work.Path()));
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 2);
  // FAT allows neither a colon nor a question mark in a name. The file below d?r is listed too,
  // although its own name is fine, since its folder could not be made. That gives the three names
  // of the message below, and leaves ok.txt and z.txt as the two whole files.
  for (const std::string& refused : {names.Path("a:b.txt"), names.Path("d?r"), names.Path("d?r/inner")})
    EXPECT_NE(result.out.find("\"path\": \"" + refused + "\",\n        \"error\": "), std::string::npos)
        << refused << "\n"
        << result.out;
  EXPECT_NE(result.out.find("\"files_whole\": 2,"), std::string::npos) << result.out;
  EXPECT_EQ(testing::ReadFile(fat.Path("mnt/ok.txt")), testing::ReadFile(odd.Path("ok.txt")));
  EXPECT_EQ(testing::ReadFile(fat.Path("mnt/z.txt")), testing::ReadFile(odd.Path("z.txt")));
  const RunResult said = testing::Run(
      {CheckProgram(), "--no-log", "--no-history", "--rescue=" + fat.Path("mnt"), names.MountPoint()}, 60s,
      In(work.Path()));
  EXPECT_NE(said.err.find("3 names could not be written in the rescue folder"), std::string::npos)
      << said.err;
}

// A rescue killed in the middle of a file leaves nothing half-written in
// the folder's tree; the same rescue again goes on where it stopped, and
// what it saved whole is not read again: here it no longer reads at all.
void RescueKilledCli() {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_ROOT();
  TempDir source, work;
  testing::MakeTree(source.Path(), {{"first.bin", 200000}, {"later/", 0}});
  testing::WriteFile(source.Path("later/slow.bin"), 1 << 20);
  testing::FaultFsOptions medium;
  // Both mounts below carry this name, so that the second appears as the same medium as the first
  // and the rescue can be taken up again.
  medium.fsName = "disc:/killed";
  testing::Tmpfs dest;
  {
    FaultFs fs(source.Path(), {Fault::Slow("/later/slow.bin", 300000)}, medium);
    testing::Process rescue(
        {CheckProgram(), "--no-log", "--no-history", "--rescue=" + dest.Path(), fs.MountPoint()},
        In(work.Path()));
    // Killed in the slow file, once the folder's record has the first.
    const auto recorded = [&] {
      return testing::Exists(dest.Path(".zodizede-rescue/copy.part")) &&
             testing::ReadFile(dest.Path(".zodizede-rescue/state")).find(" first.bin\n") != std::string::npos;
    };
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline && rescue.Running() && !recorded())
      std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(rescue.Running()) << rescue.Err();
    // SIGKILL cannot be caught, so the program gets no chance to clean up. What the next run finds
    // is just what had been put on disk up to this moment.
    rescue.Signal(SIGKILL);
    rescue.Wait(10s);
  }
  EXPECT_FALSE(testing::Exists(dest.Path("later/slow.bin")));
  // Every byte of first.bin now fails to read, so exit code 0 is possible just when the program
  // takes the copy in the folder as it is. slow.bin has lost its delay and can be finished
  // quickly.
  FaultFs fs(source.Path(), {Fault::Eio("/first.bin", 0, 200000)}, medium);
  const RunResult resumed =
      testing::Run({CheckProgram(), "--no-log", "--no-history", "--rescue=" + dest.Path(), fs.MountPoint()},
                   60s, In(work.Path()));
  EXPECT_EQ(resumed.exitCode, 0) << resumed.err;
  EXPECT_NE(resumed.err.find("1 file was not read again: the rescue folder holds it whole already"),
            std::string::npos)
      << resumed.err;
  for (const char* name : {"first.bin", "later/slow.bin"})
    EXPECT_TRUE(testing::ReadFile(dest.Path(name)) == testing::ReadFile(source.Path(name))) << name;
}

}  // namespace zodizede::faults
