// zodizede-check and the history of checks, through the built binary: the
// JSON report's previous check and changes, the --history listing, a record
// that cannot be kept, two checks at once, and a check killed halfway.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "support.h"

namespace zodizede {
namespace {

using namespace std::chrono_literals;
using testing::Fault;
using testing::FaultFs;
using testing::FaultFsOptions;
using testing::Process;
using testing::RunOptions;
using testing::RunResult;
using testing::TempDir;

const std::string kProgram = ZODIZEDE_CHECK_PROGRAM;
constexpr auto kTimeout = 60s;

RunResult Tool(std::vector<std::string> args, const std::string& workingDirectory) {
  args.insert(args.begin(), kProgram);
  RunOptions options;
  options.workingDirectory = workingDirectory;
  return testing::Run(args, kTimeout, options);
}

// Members of a JSON document, one "path value" a line, through Python's
// parser: also proves the output is valid JSON.
std::string Json(const std::string& json, const std::string& expressions) {
  RunOptions options;
  options.input = json;
  const RunResult r = testing::Run(
      {"python3", "-c", "import json, sys\nr = json.load(sys.stdin)\nfor e in sys.argv[1].split(';'): print(e, json.dumps(eval(e)))",
       expressions},
      kTimeout, options);
  return r.exitCode == 0 ? r.out : "python3 failed: " + r.err;
}

// A volume that is the same wherever the fault filesystem mounts it.
FaultFsOptions Place(const std::string& source) {
  FaultFsOptions options;
  options.fsName = "testhost:" + source;
  return options;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(CheckToolHistory, ReportsPreviousCheckAndChangesAndListsTheRecord) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_PROGRAM("python3");
  TempDir source, work;
  testing::MakeTree(source.Path(), {{"a.bin", 150000}, {"sub/b.bin", 70000}, {"sub/c.txt", 0}});
  const std::string history = "--history=" + work.Path("h.sqlite");

  RunResult first;
  {
    FaultFs fs(source.Path(), {}, Place(source.Path()));
    first = Tool({history, "--json", "--no-log", fs.MountPoint()}, work.Path());
  }
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(Json(first.out, "r['history'];r['previous'];r['changes']"),
            "r['history'] \"" + work.Path("h.sqlite") + "\"\nr['previous'] null\nr['changes'] null\n");

  FaultFs fs(source.Path(), {Fault::Eio("/sub/b.bin", 65536, 65537)}, Place(source.Path()));
  const RunResult second = Tool({history, "--json", "--no-log", fs.MountPoint()}, work.Path());
  ASSERT_EQ(second.exitCode, 1) << second.err;
  EXPECT_EQ(Json(second.out,
                 "r['previous']['files_checked'];r['previous']['read_errors'];r['previous']['outcome'];"
                 "r['changes']['newly_unreadable'];r['changes']['silent_change'];r['changes']['added']"),
            "r['previous']['files_checked'] 3\nr['previous']['read_errors'] 0\nr['previous']['outcome'] \"checked\"\n"
            "r['changes']['newly_unreadable'] [\"sub/b.bin\"]\nr['changes']['silent_change'] []\n"
            "r['changes']['added'] []\n");
  // The summary is followed by what changed since.
  const std::vector<std::string> err = Lines(second.err);
  ASSERT_FALSE(err.empty());
  EXPECT_EQ(err.back().rfind("Since the check of ", 0), 0u) << second.err;
  EXPECT_NE(err.back().find(": 1 file can no longer be read"), std::string::npos) << second.err;
  // --quiet keeps it out, as it keeps the summary out.
  const RunResult quiet = Tool({history, "--quiet", "--no-log", fs.MountPoint()}, work.Path());
  EXPECT_EQ(quiet.err, "Disk checked.\nThere were errors. No log was written.\n");

  // The record of that volume: a heading and one line per check.
  const RunResult table = Tool({history, "--history", fs.MountPoint()}, work.Path());
  ASSERT_EQ(table.exitCode, 0) << table.err;
  const std::vector<std::string> rows = Lines(table.out);
  ASSERT_EQ(rows.size(), 4u) << table.out;
  EXPECT_EQ(rows[0], "date\tvolume\ttype\toutcome\tfiles\terrors\tMB/s\tchanges");
  EXPECT_NE(rows[1].find("\tchecked\t3\t0\t"), std::string::npos) << rows[1];
  EXPECT_NE(rows[1].find("\tfirst check"), std::string::npos) << rows[1];
  EXPECT_NE(rows[2].find("\tread-errors\t3\t1\t"), std::string::npos) << rows[2];
  EXPECT_NE(rows[2].find("\t1 file can no longer be read"), std::string::npos) << rows[2];
  EXPECT_NE(rows[3].find("\tnone"), std::string::npos) << rows[3];

  const RunResult json = Tool({history, "--history", "--json"}, work.Path());
  ASSERT_EQ(json.exitCode, 0) << json.err;
  EXPECT_EQ(Json(json.out, "len(r['checks']);r['checks'][1]['changes']['newly_unreadable'];"
                           "r['checks'][0]['changes'];r['checks'][1]['volume']['key']"),
            "len(r['checks']) 3\nr['checks'][1]['changes']['newly_unreadable'] 1\nr['checks'][0]['changes'] null\n"
            "r['checks'][1]['volume']['key'] \"source:fuse.zodizede-faultfs:testhost:" + source.Path() + "\"\n");

  // Nothing recorded, nothing compared.
  const RunResult off = Tool({history, "--no-history", "--json", "--no-log", fs.MountPoint()}, work.Path());
  EXPECT_EQ(Json(off.out, "r['history'];r['previous']"), "r['history'] null\nr['previous'] null\n");
  EXPECT_EQ(Tool({"--history", "--no-history"}, work.Path()).exitCode, 64);
}

TEST(CheckToolHistory, RecordThatCannotBeKeptGivesOneWarningAndNothingElseChanges) {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source;
  testing::MakeTree(source.Path(), {{"a.bin", 150000}, {"sub/b.bin", 70000}});
  FaultFs fs(source.Path(), {Fault::Eio("/sub/b.bin", 65536, 65537)});
  TempDir plainWork;
  const RunResult plain = Tool({"--no-history", fs.MountPoint()}, plainWork.Path());
  ASSERT_EQ(plain.exitCode, 1);
  // After the header, whose used size follows the shared /tmp.
  const auto body = [](const std::string& log) { return log.substr(log.find('\n')); };
  const std::string plainLog = body(testing::ReadFile(plainWork.Path("ravide.log")));
  // The summary's time and speed vary; the lines before it must not.
  const auto outcomeLines = [](const std::string& err) {
    std::vector<std::string> lines = Lines(err);
    std::vector<std::string> kept;
    for (const std::string& line : lines)
      if (line.find(" files, ") == std::string::npos) kept.push_back(line);
    return kept;
  };

  struct Case {
    const char* what;
    std::function<void(const std::string&)> prepare;
    bool lock;
  };
  const Case cases[] = {
      {"corrupted", [](const std::string& file) { testing::WriteFile(file, 9000); }, false},
      {"from a newer version",
       [](const std::string& file) {
         sqlite3* db = nullptr;
         sqlite3_open(file.c_str(), &db);
         sqlite3_exec(db, "PRAGMA application_id = 1517249641; PRAGMA user_version = 7; CREATE TABLE t(x);", nullptr,
                      nullptr, nullptr);
         sqlite3_close(db);
       },
       false},
      {"locked", [](const std::string&) {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir work;
    const std::string file = work.Path("h.sqlite");
    c.prepare(file);
    sqlite3* holder = nullptr;
    if (c.lock) {
      ASSERT_EQ(Tool({"--history=" + file, "--no-log", fs.MountPoint()}, work.Path()).exitCode, 1);
      sqlite3_open(file.c_str(), &holder);
      ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    const std::string before = testing::ReadFile(file);
    const RunResult run = Tool({"--history=" + file, fs.MountPoint()}, work.Path());
    sqlite3_close_v2(holder);
    EXPECT_EQ(run.exitCode, plain.exitCode);
    EXPECT_EQ(body(testing::ReadFile(work.Path("ravide.log"))), plainLog);
    std::vector<std::string> expected;
    for (std::string line : outcomeLines(plain.err)) {
      const std::size_t at = line.find(plainWork.Path());
      if (at != std::string::npos) line.replace(at, plainWork.Path().size(), work.Path());
      expected.push_back(line);
    }
    std::vector<std::string> got = outcomeLines(run.err);
    // Exactly one line more: the warning, naming the record.
    ASSERT_EQ(got.size(), expected.size() + 1) << run.err;
    EXPECT_EQ(got.back().rfind("zodizede-check: history " + file + ": this check is not recorded: ", 0), 0u)
        << got.back();
    got.pop_back();
    EXPECT_EQ(got, expected);
    if (!c.lock) {
      EXPECT_EQ(testing::ReadFile(file), before);
    }
  }
}

std::int64_t RecordedChecks(const std::string& file) {
  const RunResult listed = testing::Run({kProgram, "--history=" + file, "--history"}, kTimeout);
  if (listed.exitCode != 0) return -1;
  return static_cast<std::int64_t>(Lines(listed.out).size()) - 1;
}

TEST(CheckToolHistory, TwoChecksAtOnceBothLandAndAKilledOneLeavesTheRecord) {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir one, two, work;
  testing::MakeTree(one.Path(), {{"a", 4 * 65536}, {"b", 100}});
  testing::MakeTree(two.Path(), {{"c", 4 * 65536}, {"d", 100}});
  const std::string file = work.Path("h.sqlite");
  {
    // Slow enough that both walks run at the same time.
    FaultFs first(one.Path(), {Fault::Slow("/a", 30000)}, Place(one.Path()));
    FaultFs second(two.Path(), {Fault::Slow("/c", 30000)}, Place(two.Path()));
    Process p1({kProgram, "--history=" + file, "--no-log", first.MountPoint()});
    Process p2({kProgram, "--history=" + file, "--no-log", second.MountPoint()});
    const RunResult r1 = p1.Wait(kTimeout), r2 = p2.Wait(kTimeout);
    EXPECT_EQ(r1.exitCode, 0) << r1.err;
    EXPECT_EQ(r2.exitCode, 0) << r2.err;
    EXPECT_EQ(r1.err.find("history"), std::string::npos) << r1.err;
    EXPECT_EQ(r2.err.find("history"), std::string::npos) << r2.err;
  }
  ASSERT_EQ(RecordedChecks(file), 2);

  // Killed while it reads: the record stays as it was, and sound.
  FaultFs hanging(one.Path(), {Fault::Hang("/a", 65536)}, Place(one.Path()));
  {
    Process p({kProgram, "--history=" + file, "--no-log", hanging.MountPoint()});
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(p.Running());
    p.Signal(SIGKILL);
    // A read stuck in the file system holds even a killed process.
    hanging.Abort();
    p.Wait(kTimeout);
  }
  EXPECT_EQ(RecordedChecks(file), 2);
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

}  // namespace
}  // namespace zodizede
