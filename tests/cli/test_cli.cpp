// zodizede-check as a script sees it: the built binary run on real volumes
// served by the fault filesystem, its exit status, standard error, the log
// and the JSON report.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "check/checkrun.h"
#include "checktool.h"
#include "cli/json.h"
#include "platform/volume.h"
#include "scan/progress.h"
#include "scan/walk.h"
#include "support.h"
#include "version.h"

namespace zodizede {
namespace {

using namespace std::chrono_literals;
using testing::CheckTool;
using testing::Exists;
using testing::Fault;
using testing::FaultFs;
using testing::Lines;
using testing::Process;
using testing::Replace;
using testing::RunOptions;
using testing::RunResult;
using testing::TempDir;

const std::string kProgram = ZODIZEDE_CHECK_PROGRAM;
const std::string kSysroot = std::string(ZODIZEDE_CLI_FIXTURES) + "/sysroot/desktop";
constexpr auto kTimeout = 60s;

// zodizede-check speaks the user's language; these tests read its English,
// and the programs they start inherit this.
const bool kEnglish = [] {
  unsetenv("LANGUAGE");
  return setenv("LC_ALL", "C.UTF-8", 1) == 0;
}();

// The small volume most tests check: a file in the root and two below it.
void MakeVolume(const TempDir& source) {
  testing::MakeTree(source.Path(), {{"a.bin", 150000}, {"sub/b.bin", 70000}, {"sub/c.txt", 0}});
}

TEST(CheckTool, OutcomeLogAndStatusPerVolume) {
  ZODIZEDE_REQUIRE_FUSE();
  struct Case {
    const char* what;
    std::vector<Fault> faults;
    int exitCode;
    std::vector<std::string> logBody;  // after the header; {root} is the mount point
    std::string notices;               // {log} is the log's path
    std::string summary;               // the start of the last line
    std::string out;                   // standard output: the damaged files
  };
  const Case cases[] = {
      {"clean volume",
       {},
       0,
       {"DIR:   {root}", "DIR:   {root}/sub", "All done"},
       "Disk checked.\n",
       "3 files,  0.2 MB read, 0 read errors, ",
       ""},
      {"a file that fails to read",
       {Fault::Eio("/sub/b.bin", kBlockSize, kBlockSize + 1)},
       1,
       {"DIR:   {root}", "DIR:   {root}/sub", "ERROR: b.bin", "All done"},
       "Disk checked.\nThere were errors. See {log} for details.\n1 file could not be read\n",
       "3 files,  0.2 MB read, 1 read error, ",
       "{root}/sub/b.bin\n"},
      {"a directory that cannot be opened",
       {Fault::ListFail("/sub")},
       2,
       {"DIR:   {root}", "Operation was not successfull."},
       "Operation was not successfull.\n",
       "1 file,  0.1 MB read, 0 read errors, ",
       ""},
      {"a directory whose listing fails",
       {Fault::ReaddirFail("/sub")},
       2,
       {"DIR:   {root}", "DIR:   {root}/sub", "Operation was not successfull."},
       "Operation was not successfull.\n",
       "1 file,  0.1 MB read, 0 read errors, ",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir source, work;
    MakeVolume(source);
    FaultFs fs(source.Path(), c.faults);
    const std::string log = work.Path("ravide.log");

    const RunResult result = CheckTool({fs.MountPoint()}, work.Path());
    ASSERT_TRUE(result.exited) << result.err;
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_EQ(result.out, Replace(c.out, "{root}", fs.MountPoint()));
    // Not a terminal: no progress line, only the outcome and the summary.
    const std::vector<std::string> errLines = Lines(result.err);
    ASSERT_FALSE(errLines.empty());
    EXPECT_EQ(result.err.substr(0, result.err.size() - errLines.back().size() - 1),
              Replace(c.notices, "{log}", log));
    EXPECT_EQ(errLines.back().rfind(c.summary, 0), 0u) << errLines.back();
    EXPECT_EQ(result.err.find('\r'), std::string::npos);

    // The default log lies in the directory the tool was started in.
    ASSERT_TRUE(Exists(log));
    const std::vector<std::string> logLines = Lines(testing::ReadFile(log));
    ASSERT_GE(logLines.size(), 2u);
    EXPECT_EQ(logLines[0].rfind("Zodizede log of ", 0), 0u) << logLines[0];
    EXPECT_EQ(logLines[1], "");
    std::vector<std::string> expected;
    for (const std::string& line : c.logBody) expected.push_back(Replace(line, "{root}", fs.MountPoint()));
    EXPECT_EQ(std::vector<std::string>(logLines.begin() + 2, logLines.end()), expected);
  }
}

TEST(CheckTool, ProgressLineOnlyOnATerminal) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_PROGRAM("script");
  TempDir source, work;
  MakeVolume(source);
  FaultFs fs(source.Path(), {Fault::Slow("/a.bin", 100000)});
  for (const bool quiet : {false, true}) {
    SCOPED_TRACE(quiet ? "--quiet" : "default");
    // script(1) gives the tool a terminal; our temporary paths need no quoting.
    const std::string command = kProgram + (quiet ? " --quiet " : " ") + fs.MountPoint();
    RunOptions options;
    options.workingDirectory = work.Path();
    const RunResult result = testing::Run({"script", "-qec", command, "/dev/null"}, kTimeout, options);
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    const std::size_t progress = result.out.find("\rfile ");
    const std::size_t cleared = result.out.rfind("\r\033[K");
    const std::size_t notice = result.out.find("Disk checked.");
    ASSERT_NE(notice, std::string::npos) << result.out;
    if (quiet) {
      EXPECT_EQ(progress, std::string::npos) << result.out;
      continue;
    }
    ASSERT_NE(progress, std::string::npos) << result.out;
    const std::string line =
        result.out.substr(progress + 1, result.out.find('\033', progress) - progress - 1);
    for (const char* part : {"volume ", " MB  ", " files  ", " errors  ", " MB/s  ", " left"})
      EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
    // The line is wiped before the outcome is written.
    EXPECT_LT(cleared, notice);
    EXPECT_EQ(result.out.find("\rfile ", notice), std::string::npos);
  }
}

TEST(CheckTool, LogOptions) {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source, work;
  MakeVolume(source);
  FaultFs fs(source.Path(), {Fault::Eio("/a.bin", 0, 1)});

  // --log relative to the working directory, named as given.
  testing::MakeDirs(work.Path("out"));
  RunResult result = CheckTool({"--log=out/check.log", fs.MountPoint()}, work.Path());
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_NE(result.err.find("There were errors. See out/check.log for details.\n"), std::string::npos)
      << result.err;
  EXPECT_NE(testing::ReadFile(work.Path("out/check.log")).find("ERROR: a.bin\n"), std::string::npos);
  EXPECT_FALSE(Exists(work.Path("ravide.log")));

  // The last of --log and --no-log counts.
  result = CheckTool({"--log=x.log", "--no-log", fs.MountPoint()}, work.Path());
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_NE(result.err.find("There were errors. No log was written.\n"), std::string::npos) << result.err;
  EXPECT_FALSE(Exists(work.Path("x.log")));
  EXPECT_FALSE(Exists(work.Path("ravide.log")));
}

// Python's json module as an independent reader of the report.
RunResult ReadReport(const std::string& json) {
  static const char* kScript =
      "import json, sys\n"
      "r = json.load(sys.stdin)\n"
      "for k in ('target','root','volume','outcome','log'): print(k, json.dumps(r[k]))\n"
      "for k in ('used_bytes','files_checked','bytes_read','read_errors'):\n"
      "    assert type(r[k]) is int, k\n"
      "    print(k, r[k])\n"
      "for k in ('seconds','mb_per_second'): assert isinstance(r[k], (int, float)), k\n"
      "for p in r['failed_files']: print('failed', json.dumps(p))\n";
  RunOptions options;
  options.input = json;
  return testing::Run({"python3", "-c", kScript}, kTimeout, options);
}

TEST(CheckTool, JsonReportParsesAndAgreesWithTheLog) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_ROOT();
  ZODIZEDE_REQUIRE_PROGRAM("python3");
  testing::Tmpfs source;
  TempDir work;
  // One name in UTF-8, one in Latin-1 (not UTF-8), both unreadable.
  testing::MakeTree(
      source.Path(),
      {{"ok.bin", 200000}, {"d/\xd0\xb6.dat", 1000}, {"d/lat\xe9n.dat", 70000}, {"d/fine", 10}});
  FaultFs fs(source.Path(), {Fault::Eio("/d/\xd0\xb6.dat", 0, 1),
                             Fault::Eio("/d/lat\xe9n.dat", kBlockSize, kBlockSize + 1)});

  const RunResult result = CheckTool({"--json", "--quiet", fs.MountPoint()}, work.Path());
  ASSERT_EQ(result.exitCode, 1) << result.err;
  const RunResult parsed = ReadReport(result.out);
  ASSERT_EQ(parsed.exitCode, 0) << parsed.err << "\n" << result.out;

  const std::string log = work.Path("ravide.log");
  const std::string root = fs.MountPoint();
  const std::vector<std::string> logLines = Lines(testing::ReadFile(log));
  std::vector<std::string> errorNames;
  for (const std::string& line : logLines)
    if (line.rfind("ERROR: ", 0) == 0) errorNames.push_back(line.substr(7));
  ASSERT_EQ(errorNames.size(), 2u);

  const VolumeInformation info = GetVolumeInformation(root);
  std::vector<std::string> expected = {
      "target " + cli::JsonString(root),
      "root " + cli::JsonString(root),
      "volume " + cli::JsonString(VolumeDescription(info.label, info.fsType)),
      "outcome \"read-errors\"",
      "log " + cli::JsonString(log),
      "used_bytes " + std::to_string(*GetUsedBytes(root)),  // a quiet tmpfs: the same as the tool's
      "files_checked 4",
      "bytes_read " + std::to_string(200000 + 1000 + 70000 + 10),
      "read_errors 2",
  };
  // The failed files as the log names them, in the log's order, with the
  // Latin-1 byte read as U+00E9 and the UTF-8 name kept as its character.
  for (const std::string& name : errorNames)
    expected.push_back(
        "failed \"" + root + "/d/" +
        (name == "lat\xe9n.dat" ? std::string("lat\\u00e9n.dat") : std::string("\\u0436.dat")) + "\"");
  EXPECT_EQ(Lines(parsed.out), expected);
  // The header's volume description and size are the report's.
  EXPECT_EQ(logLines[0], "Zodizede log of " + VolumeDescription(info.label, info.fsType) + ", size " +
                             UsedMegabytesText(*GetUsedBytes(root)) + " MB");
  EXPECT_EQ(result.err, "Disk checked.\nThere were errors. See " + log + " for details.\n");
}

TEST(CheckTool, ChecksumListsInSummaryReportAndExitStatus) {
  ZODIZEDE_REQUIRE_PROGRAM("python3");
  TempDir volume, work;
  testing::MakeTree(volume.Path(), {{"a", 1000}, {"sub/b", 70000}, {"gone", 5}});
  testing::WriteFile(
      volume.Path("SHA256SUMS"),
      testing::Run({"sha256sum", "a", "sub/b", "gone"}, kTimeout, {volume.Path(), {}, {}, {}}).out);
  const RunResult clean = CheckTool({"--no-log", volume.Path()}, work.Path());
  EXPECT_EQ(clean.exitCode, 0) << clean.err;
  EXPECT_NE(clean.err.find("\nchecksum lists: 1, files verified: 3, differ: 0, missing: 0\n"),
            std::string::npos)
      << clean.err;

  testing::WriteFile(volume.Path("sub/b"), 70001);
  ASSERT_EQ(::unlink(volume.Path("gone").c_str()), 0);
  const RunResult result = CheckTool({"--no-log", "--json", volume.Path()}, work.Path());
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_NE(result.err.find("\nchecksum lists: 1, files verified: 1, differ: 1, missing: 1\n"),
            std::string::npos)
      << result.err;
  static const char* kScript =
      "import json, sys\n"
      "c = json.load(sys.stdin)['checksums']\n"
      "print([(l['path'], l['algorithm'], l['read_error']) for l in c['lists']])\n"
      "print(c['files_verified'], c['files_mismatched'], c['files_missing'], c['files_unreadable'], "
      "c['malformed_lines'])\n"
      "print(c['mismatched_files'], c['missing_files'], c['unreadable_files'])\n";
  RunOptions options;
  options.input = result.out;
  const RunResult parsed = testing::Run({"python3", "-c", kScript}, kTimeout, options);
  ASSERT_EQ(parsed.exitCode, 0) << parsed.err << result.out;
  const std::string root = volume.Path();
  EXPECT_EQ(Lines(parsed.out),
            (std::vector<std::string>{"[('" + root + "/SHA256SUMS', 'SHA256', False)]", "1 1 1 0 0",
                                      "['" + root + "/sub/b'] ['" + root + "/gone'] []"}));

  // Turned off: the old status, no summary of lists, and a null member.
  const RunResult off = CheckTool({"--no-log", "--json", "--no-verify", volume.Path()}, work.Path());
  EXPECT_EQ(off.exitCode, 0) << off.err;
  EXPECT_EQ(off.err.find("checksum"), std::string::npos) << off.err;
  EXPECT_NE(off.out.find("\"checksums\": null"), std::string::npos) << off.out;
}

TEST(CheckTool, StopSignalEndsTheLogAndExits130) {
  ZODIZEDE_REQUIRE_FUSE();
  for (const int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(sig));
    TempDir source, work;
    // 64 blocks at 50 ms each: about three seconds unless the stop works.
    testing::MakeTree(source.Path(), {{"big", 64 * kBlockSize}, {"sub/later", 10}});
    FaultFs fs(source.Path(), {Fault::Slow("/big", 50000)});

    RunOptions options;
    options.workingDirectory = work.Path();
    Process tool({kProgram, "--json", fs.MountPoint()}, options);
    ASSERT_TRUE(testing::WaitFor([&] { return testing::OpenCount(tool.Pid(), fs.Path("big")) > 0; }, 20s))
        << "the tool never opened the large file";
    std::this_thread::sleep_for(200ms);  // a few blocks into it
    const auto signalled = std::chrono::steady_clock::now();
    tool.Signal(sig);
    const RunResult result = tool.Wait(kTimeout);
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, 2s)
        << "the stop was not noticed before the file's end";

    ASSERT_TRUE(result.exited) << result.err;
    EXPECT_EQ(result.exitCode, 130) << result.err;
    EXPECT_EQ(Lines(result.err).front(), "Operation was not successfull.");
    EXPECT_NE(result.out.find("\"outcome\": \"stopped\""), std::string::npos) << result.out;
    const std::vector<std::string> logLines = Lines(testing::ReadFile(work.Path("ravide.log")));
    ASSERT_FALSE(logLines.empty());
    EXPECT_EQ(logLines.back(), "Operation was not successfull.");
    EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "DIR:   " + fs.Path("sub")), 0);
  }
}

// The state letter of /proc/pid/stat ('Z' for a thread group leader that
// has exited while another thread of it has not yet), or 0.
char ProcessState(pid_t pid) {
  const std::string stat = testing::ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t at = stat.rfind(") ");
  return at == std::string::npos || at + 2 >= stat.size() ? 0 : stat[at + 2];
}

// A read that never returns holds the job, and the first signal's stop with
// it; a second signal ends the tool at once. A FUSE request the server has
// taken keeps even a dying thread until it is answered (on a real drive the
// wait is killable), so here the process is seen exiting while the read
// hangs, and is reaped once the connection is aborted: with 130, but
// without the report or the log's closing line that the stop would give.
TEST(CheckTool, SecondStopSignalEndsAHungCheck) {
  ZODIZEDE_REQUIRE_FUSE();
  for (const auto& [first, second] :
       {std::pair{SIGINT, SIGINT}, std::pair{SIGTERM, SIGINT}, std::pair{SIGINT, SIGTERM}}) {
    SCOPED_TRACE(std::string(strsignal(first)) + ", then " + strsignal(second));
    TempDir source, work;
    testing::MakeTree(source.Path(), {{"big", 8 * kBlockSize}, {"sub/later", 10}});
    FaultFs fs(source.Path(), {Fault::Hang("/big", 2 * kBlockSize)});
    RunOptions options;
    options.workingDirectory = work.Path();
    Process tool({kProgram, "--json", fs.MountPoint()}, options);
    ASSERT_TRUE(testing::WaitFor([&] { return testing::OpenCount(tool.Pid(), fs.Path("big")) > 0; }, 20s))
        << "the tool never opened the large file";
    std::this_thread::sleep_for(300ms);  // into the read that does not return
    tool.Signal(first);
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(tool.Running()) << "the read was expected to hold the first stop";
    EXPECT_NE(ProcessState(tool.Pid()), 'Z');

    tool.Signal(second);
    EXPECT_TRUE(testing::WaitFor([&] { return ProcessState(tool.Pid()) == 'Z'; }, 3s))
        << "the second signal did not end the process";
    EXPECT_TRUE(fs.ServerRunning());  // nothing released the read meanwhile
    const auto released = std::chrono::steady_clock::now();
    fs.Abort();
    const RunResult result = tool.Wait(kTimeout);
    EXPECT_LT(std::chrono::steady_clock::now() - released, 3s);

    ASSERT_TRUE(result.exited) << "signal " << result.signal << (result.timedOut ? ", timed out" : "");
    EXPECT_EQ(result.exitCode, 130) << result.err;
    EXPECT_EQ(result.out, "");
    // The lines written before the read stay.
    const std::vector<std::string> logLines = Lines(testing::ReadFile(work.Path("ravide.log")));
    ASSERT_EQ(logLines.size(), 3u);
    EXPECT_EQ(logLines[0].rfind("Zodizede log of ", 0), 0u) << logLines[0];
    EXPECT_EQ(logLines[2], "DIR:   " + fs.MountPoint());
  }
}

// Runs the tool with standard output and error on a pipe nobody reads.
RunResult CheckToolIntoClosedPipe(std::vector<std::string> args, const std::string& workingDirectory) {
  args.insert(args.begin(), kProgram);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  ::close(ends[0]);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Only async-signal-safe calls here. A SIGPIPE ignored by whoever runs
    // the tests would be inherited and hide the fault.
    ::signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const int in = ::open("/dev/null", O_RDONLY);
    if (in < 0 || ::dup2(in, 0) < 0 || ::dup2(ends[1], 1) < 0 || ::dup2(ends[1], 2) < 0 ||
        ::chdir(workingDirectory.c_str()) != 0)
      ::_exit(127);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(ends[1]);
  if (pid < 0) throw std::runtime_error("fork failed");
  RunResult result;
  int status = 0;
  if (!testing::WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, kTimeout)) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    result.timedOut = true;
  }
  result.exited = WIFEXITED(status);
  result.exitCode = result.exited ? WEXITSTATUS(status) : -1;
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return result;
}

TEST(CheckTool, ReaderGoneBeforeTheEnd) {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source, work;
  MakeVolume(source);
  FaultFs fs(source.Path(), {Fault::Eio("/sub/b.bin", 0, 1)});
  struct Case {
    std::vector<std::string> args;
    int exitCode;  // as --help has it
  };
  const Case cases[] = {
      {{}, 2},          // the list of damaged files cannot be written
      {{"--json"}, 2},  // the report cannot be written
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::vector<std::string> args = c.args;
    args.push_back(fs.MountPoint());
    const RunResult result = CheckToolIntoClosedPipe(args, work.Path());
    ASSERT_TRUE(result.exited) << "signal " << result.signal;
    EXPECT_EQ(result.exitCode, c.exitCode);
    const std::vector<std::string> logLines = Lines(testing::ReadFile(work.Path("ravide.log")));
    ASSERT_FALSE(logLines.empty());
    EXPECT_EQ(logLines.back(), "All done");
  }
}

// The window's check and the tool's must come to the same log for the same
// volume.
class SilentDisplay : public ScanDisplay {
 public:
  void UpdateProgress(const ScanState&) override {}
  void ShowCurrentDirectory(const ScanState&, const std::string&) override {}
  void SetStatus(const Status&) override {}
  void SetTitle(const std::string&) override {}
  void ShowNotice(const EndNotice&) override {}
  void RunEnded() override {}
};

TEST(CheckTool, SameLogAsTheWindowsEngine) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_ROOT();
  testing::Tmpfs source;
  TempDir work;
  testing::MakeTree(source.Path(), {{"a", 300000},
                                    {"bad one", 0},
                                    {"x/y/deep.bin", 140000},
                                    {"x/broken", 90000},
                                    {"x/z/", 0},
                                    {"empty/", 0}});
  FaultFs fs(source.Path(), {Fault::Eio("/x/broken", 0, 1), Fault::OpenFail("/x/y/deep.bin")});

  const std::string engineLog = work.Path("engine.log");
  SilentDisplay display;
  // As the window runs it: the volume's description read by the check.
  CheckOptions options;
  options.logPath = engineLog;
  CheckRun job(CheckTarget::Directory(fs.MountPoint()), std::move(options), display);
  job.Start();
  job.WaitFor();
  ASSERT_EQ(job.Outcome(), Outcome::ReadErrors);

  const RunResult result = CheckTool({"--log", work.Path("tool.log"), fs.MountPoint()}, work.Path());
  EXPECT_EQ(result.exitCode, 1) << result.err;
  const std::string toolText = testing::ReadFile(work.Path("tool.log"));
  EXPECT_EQ(toolText, testing::ReadFile(engineLog));
  EXPECT_NE(toolText.find("ERROR: broken\n"), std::string::npos) << toolText;
  EXPECT_EQ(Lines(result.err).back().rfind(std::to_string(job.State().FilesChecked) + " files, ", 0), 0u);
}

TEST(CheckTool, BadUsageAndUnknownTargets) {
  TempDir work;
  testing::WriteFile(work.Path("plain-file"), 10);
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string err;  // the whole of standard error
  };
  const Case cases[] = {
      {{"--bogus"}, 64, "zodizede-check: unknown option '--bogus' (see 'zodizede-check --help')\n"},
      {{"-x"}, 64, "zodizede-check: unknown option '-x' (see 'zodizede-check --help')\n"},
      {{"--log"}, 64, "zodizede-check: option '--log' needs an argument (see 'zodizede-check --help')\n"},
      {{"--log="}, 64, "zodizede-check: --log needs a file name (see 'zodizede-check --help')\n"},
      {{"one", "two"}, 64, "zodizede-check: unexpected argument 'two' (see 'zodizede-check --help')\n"},
      {{"--list", "sr0"},
       64,
       "zodizede-check: --list takes no TARGET and no --json (see 'zodizede-check --help')\n"},
      {{"--list", "--map"}, 64, "zodizede-check: --list takes no --map (see 'zodizede-check --help')\n"},
      {{"--quiet=yes"},
       64,
       "zodizede-check: option '--quiet' takes no argument (see 'zodizede-check --help')\n"},
      {{"--lsit=x"}, 64, "zodizede-check: unknown option '--lsit' (see 'zodizede-check --help')\n"},
      {{"--json", "-qx"}, 64, "zodizede-check: unknown option '-x' (see 'zodizede-check --help')\n"},
      {{"/no/such/place"},
       2,
       "zodizede-check: /no/such/place: no such drive, mount point or directory (No such file or "
       "directory)\n"},
      {{"plain-file"}, 2, "zodizede-check: plain-file: not a drive, mount point or directory\n"},
      {{"/dev/null"}, 2, "zodizede-check: /dev/null: not a drive, mount point or directory\n"},
      {{"bad\x1b[2Jname"},
       2,
       "zodizede-check: bad\\x1b[2Jname: no such drive, mount point or directory (No such file or "
       "directory)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const RunResult result = CheckTool(c.args, work.Path());
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(Exists(work.Path("ravide.log")));
  }
}

TEST(CheckTool, HelpAndVersion) {
  TempDir work;
  const RunResult help = CheckTool({"--help"}, work.Path());
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind("Usage: zodizede-check [OPTION]... [TARGET]\n", 0), 0u);
  for (const char* status : {"\n  0    ", "\n  1    ", "\n  2    ", "\n  64   ", "\n  130  "})
    EXPECT_NE(help.out.find(status), std::string::npos) << status;
  const RunResult version = CheckTool({"-V"}, work.Path());
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, std::string("zodizede-check (Zodizede) ") + ZODIZEDE_VERSION + "\n");
}

TEST(CheckTool, ListAndDriveTargetsOfACapturedMachine) {
  TempDir work;
  const RunResult list = CheckTool({"--sysroot", kSysroot, "--list"}, work.Path());
  ASSERT_EQ(list.exitCode, 0) << list.err;
  const std::vector<std::string> lines = Lines(list.out);
  const std::string dev = kSysroot + "/dev/";
  // Only optical and removable drives; a tab in a label stays inside its field.
  for (const std::string& expected : {
           dev + "mmcblk0p1\tremovable\tCARD\\tTAB\tvfat\t/media/user/CARD\\tTAB\t-",
           dev + "mmcblk0p2\tremovable\trootfs\text4\tnot mounted\t-",
           dev + "sr0\tcdrom\t-\t-\tno medium\t-",
           dev + "sr1\tcdrom\tBack\\\\slash\tiso9660\t/media/user/Back\\\\slash\t-",
       })
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected << "\n" << list.out;
  for (const std::string& line : lines) {
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 5) << line;
    EXPECT_EQ(line.find("nvme"), std::string::npos) << line;
  }

  // A drive that cannot be checked: the job's failure, and an earlier log kept.
  testing::WriteFile(work.Path("ravide.log"), std::string_view("earlier\n"));
  struct Case {
    const char* target;
    const char* problem;
    const char* outcome;
  };
  for (const Case& c :
       {Case{"sr0", "has no medium", "no-medium"}, Case{"mmcblk0p2", "is not mounted", "not-mounted"}}) {
    SCOPED_TRACE(c.target);
    const RunResult result = CheckTool({"--sysroot", kSysroot, "--json", c.target}, work.Path());
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err,
              "zodizede-check: " + dev + c.target + " " + c.problem + "\nOperation was not successfull.\n");
    EXPECT_NE(result.out.find(std::string("\"outcome\": \"") + c.outcome + "\""), std::string::npos)
        << result.out;
    EXPECT_EQ(testing::ReadFile(work.Path("ravide.log")), "earlier\n");
  }
}

}  // namespace
}  // namespace zodizede
