// The matrix's cases for zodizede-check, run as a script would run it.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <thread>

#include "common.h"
#include "matrix.h"

namespace zodizede::faults {

using namespace std::chrono_literals;
using testing::Fault;
using testing::FaultFs;
using testing::RunOptions;
using testing::RunResult;
using testing::TempDir;

namespace {

RunOptions In(const std::string& workingDirectory) {
  RunOptions options;
  options.workingDirectory = workingDirectory;
  return options;
}

}  // namespace

void MediumDiesCli() {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source, work;
  testing::MakeTree(source.Path(), {{"a/big", 8 * kBlock}, {"a/small", 10}, {"b/later", 10}});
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
  EXPECT_EQ(
      std::vector<std::string>(body.end() - 3, body.end()),
      (std::vector<std::string>{"DIR:   " + fs.Path("a"), "ERROR: big", "Operation was not successfull."}));
}

void HangStopCli() {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source, work;
  testing::MakeTree(source.Path(), {{"big", 8 * kBlock}, {"sub/later", 10}});
  FaultFs fs(source.Path(), {Fault::Hang("/big", 2 * kBlock)});
  testing::Process tool({CheckProgram(), "--json", fs.MountPoint()}, In(work.Path()));
  ASSERT_TRUE(testing::WaitFor([&] { return OpenCount(tool.Pid(), fs.Path("big")) > 0; }, 20s))
      << "the tool never opened the file";
  std::this_thread::sleep_for(300ms);  // into the read that does not return
  tool.Signal(SIGTERM);
  // The stop is taken, but the read holds the job in the kernel.
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(tool.Running());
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
  EXPECT_EQ(std::count(body.begin(), body.end(), "DIR:   " + fs.Path("sub")), 0);
}

void UndescribableEntryCli() {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source, work;
  testing::MakeTree(source.Path(), {{"good", 1000}, {"bad/inner", 500}});
  FaultFs fs(source.Path(), {Fault{"untyped /"}, Fault{"lookupfail /bad"}});
  const RunResult result = testing::Run({CheckProgram(), "--json", fs.MountPoint()}, 60s, In(work.Path()));
  ASSERT_TRUE(result.exited) << result.err;
  EXPECT_EQ(result.exitCode, 1) << result.err;
  const std::vector<std::string> lines = Lines(result.err);
  ASSERT_GE(lines.size(), 2u) << result.err;
  EXPECT_EQ(lines[0], "Disk checked.");
  EXPECT_EQ(lines[1].rfind("There were errors. See ", 0), 0u) << lines[1];
  EXPECT_NE(result.out.find("\"outcome\": \"read-errors\""), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("\"files_checked\": 2,"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("\"read_errors\": 1,"), std::string::npos) << result.out;
  EXPECT_EQ(LogBody(work.Path("ravide.log")),
            (std::vector<std::string>{"DIR:   " + fs.MountPoint(), "ERROR: bad", "All done"}));
}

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
  readOnlyWithOldLogs.RemountReadOnly();
  const std::string victim = places.Path("victim");
  testing::WriteFile(victim, std::string_view("keep me\n"));
  ASSERT_EQ(::symlink(victim.c_str(), places.Path("link.log").c_str()), 0);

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
    ASSERT_EQ(lines.size(), 3u) << result.err;
    EXPECT_EQ(lines[0], "Disk checked.");
    EXPECT_EQ(lines[1], "There were errors. The log " + p.named + " could not be written.");
    EXPECT_EQ(lines[2].rfind("2 files,  0.1 MB read, 1 read error, ", 0), 0u) << lines[2];
    // The report names no log either.
    EXPECT_NE(result.out.find("\"log\": null"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find(".log"), std::string::npos) << result.out;
  }
  EXPECT_EQ(testing::ReadFile(victim), "keep me\n");
  EXPECT_EQ(testing::ReadFile(readOnlyWithOldLogs.Path("ravide.log")), oldLog);
  EXPECT_EQ(testing::ReadFile(readOnlyWithOldLogs.Path("other.log")), oldLog);
  EXPECT_FALSE(Exists(places.Path("missing")));
  EXPECT_FALSE(Exists(readOnly.Path("ravide.log")));
}

}  // namespace zodizede::faults
