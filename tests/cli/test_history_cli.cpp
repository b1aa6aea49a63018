// zodizede-check and the history of checks, through the built binary: the
// JSON report's previous check and changes, and the --history listing. A
// record that cannot be kept and two checks at once are rows of the fault
// matrix (tests/faults/history_cases.cpp).
#include <gtest/gtest.h>

#include <chrono>

#include "checktool.h"
#include "support.h"

namespace zodizede {
namespace {

using namespace std::chrono_literals;
using testing::CheckTool;
using testing::Fault;
using testing::FaultFs;
using testing::FaultFsOptions;
using testing::Lines;
using testing::RunOptions;
using testing::RunResult;
using testing::TempDir;

constexpr auto kTimeout = 60s;

// Members of a JSON document, one "path value" a line, through Python's
// parser: also proves the output is valid JSON.
std::string Json(const std::string& json, const std::string& expressions) {
  RunOptions options;
  options.input = json;
  const RunResult r = testing::Run({"python3", "-c",
                                    "import json, sys\nr = json.load(sys.stdin)\nfor e in "
                                    "sys.argv[1].split(';'): print(e, json.dumps(eval(e)))",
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

TEST(CheckToolHistory, ReportsPreviousCheckAndChangesAndListsTheRecord) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_PROGRAM("python3");
  TempDir source, work;
  testing::MakeTree(source.Path(), {{"a.bin", 150000}, {"sub/b.bin", 70000}, {"sub/c.txt", 0}});
  const std::string history = "--history=" + work.Path("h.sqlite");

  RunResult first;
  {
    FaultFs fs(source.Path(), {}, Place(source.Path()));
    first = CheckTool({history, "--json", "--no-log", fs.MountPoint()}, work.Path());
  }
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(Json(first.out, "r['history'];r['previous'];r['changes']"),
            "r['history'] \"" + work.Path("h.sqlite") + "\"\nr['previous'] null\nr['changes'] null\n");

  FaultFs fs(source.Path(), {Fault::Eio("/sub/b.bin", 65536, 65537)}, Place(source.Path()));
  const RunResult second = CheckTool({history, "--json", "--no-log", fs.MountPoint()}, work.Path());
  ASSERT_EQ(second.exitCode, 1) << second.err;
  EXPECT_EQ(Json(second.out,
                 "r['previous']['files_checked'];r['previous']['read_errors'];r['previous']['outcome'];"
                 "r['changes']['newly_unreadable'];r['changes']['silent_change'];r['changes']['added']"),
            "r['previous']['files_checked'] 3\nr['previous']['read_errors'] 0\nr['previous']['outcome'] "
            "\"checked\"\n"
            "r['changes']['newly_unreadable'] [\"sub/b.bin\"]\nr['changes']['silent_change'] []\n"
            "r['changes']['added'] []\n");
  // After the outcome, a line per kind of finding, as the window's summary
  // says them: the unreadable files, then what changed since; then the figures.
  const std::vector<std::string> err = Lines(second.err);
  ASSERT_EQ(err.size(), 5u) << second.err;
  EXPECT_EQ(err[2], "1 file could not be read");
  EXPECT_EQ(err[3].rfind("Since the check of ", 0), 0u) << second.err;
  EXPECT_NE(err[3].find(": 1 file can no longer be read"), std::string::npos) << second.err;
  EXPECT_EQ(err[4].rfind("3 files, ", 0), 0u) << second.err;
  // --quiet keeps them out, as it keeps the figures out.
  const RunResult quiet = CheckTool({history, "--quiet", "--no-log", fs.MountPoint()}, work.Path());
  EXPECT_EQ(quiet.err, "Disk checked.\nThere were errors. No log was written.\n");

  // The record of that volume: a heading and one line per check.
  const RunResult table = CheckTool({history, "--history", fs.MountPoint()}, work.Path());
  ASSERT_EQ(table.exitCode, 0) << table.err;
  const std::vector<std::string> rows = Lines(table.out);
  ASSERT_EQ(rows.size(), 4u) << table.out;
  EXPECT_EQ(rows[0], "date\tvolume\ttype\toutcome\tfiles\terrors\tMB/s\tchanges\tcatalogue id");
  // Newest first, as the window lists them; the outcome in words.
  EXPECT_NE(rows[3].find("\tchecked\t3\t0\t"), std::string::npos) << rows[3];
  EXPECT_NE(rows[3].find("\tfirst check"), std::string::npos) << rows[3];
  EXPECT_NE(rows[2].find("\tread errors\t3\t1\t"), std::string::npos) << rows[2];
  EXPECT_NE(rows[2].find("\t1 file can no longer be read"), std::string::npos) << rows[2];
  EXPECT_NE(rows[1].find("\tnone"), std::string::npos) << rows[1];
  EXPECT_LE(rows[2].substr(0, 19), rows[1].substr(0, 19));  // to the second

  // "--history FILE" as "--log FILE": FILE is the record, the word after it
  // the TARGET; a directory right after --history is the TARGET to list.
  const std::string other = work.Path("other.sqlite");
  const RunResult spaced = CheckTool({"--history", other, "--no-log", fs.MountPoint()}, work.Path());
  EXPECT_EQ(spaced.exitCode, 1) << spaced.err;
  const RunResult listed = CheckTool({"--history=" + other, "--history"}, work.Path());
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  EXPECT_EQ(Lines(listed.out).size(), 2u) << listed.out;
  const RunResult existing = CheckTool({"--history", other, "--history", fs.MountPoint()}, work.Path());
  ASSERT_EQ(existing.exitCode, 0) << existing.err;
  EXPECT_EQ(Lines(existing.out).size(), 2u) << existing.out;
  const RunResult target = CheckTool({history, "--history", fs.MountPoint()}, work.Path());
  ASSERT_EQ(target.exitCode, 0) << target.err;
  EXPECT_EQ(Lines(target.out).size(), 4u) << target.out;

  const RunResult json = CheckTool({history, "--history", "--json"}, work.Path());
  ASSERT_EQ(json.exitCode, 0) << json.err;
  EXPECT_EQ(
      Json(json.out,
           "len(r['checks']);r['checks'][1]['changes']['newly_unreadable'];"
           "r['checks'][0]['changes'];r['checks'][1]['volume']['key']"),
      "len(r['checks']) 3\nr['checks'][1]['changes']['newly_unreadable'] 1\nr['checks'][0]['changes'] null\n"
      "r['checks'][1]['volume']['key'] \"source:fuse.zodizede-faultfs:testhost:" +
          source.Path() + "\"\n");

  // Nothing recorded, nothing compared.
  const RunResult off =
      CheckTool({history, "--no-history", "--json", "--no-log", fs.MountPoint()}, work.Path());
  EXPECT_EQ(Json(off.out, "r['history'];r['previous']"), "r['history'] null\nr['previous'] null\n");
  EXPECT_EQ(CheckTool({"--history", "--no-history"}, work.Path()).exitCode, 64);
}

// The catalogue id given with a check is kept with it: in the check's
// --json, in the record's lists and their --json, the medium keeping the
// id of its newest check that had one. Ids a list could not show on one
// line are refused before anything is read.
TEST(CheckToolHistory, CatalogueIdKeptWithTheCheckAndShownByTheRecord) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_PROGRAM("python3");
  TempDir source, work;
  testing::MakeTree(source.Path(), {{"a.bin", 5000}});
  const std::string history = "--history=" + work.Path("h.sqlite");
  FaultFs fs(source.Path(), {}, Place(source.Path()));
  const std::string id = "Box 7, \"LP\" 0042";

  const RunResult given =
      CheckTool({history, "--json", "--no-log", "--id=" + id, fs.MountPoint()}, work.Path());
  ASSERT_EQ(given.exitCode, 0) << given.err;
  EXPECT_EQ(Json(given.out, "r['catalogue_id']"), "r['catalogue_id'] \"Box 7, \\\"LP\\\" 0042\"\n");
  const RunResult none = CheckTool({history, "--json", "--no-log", fs.MountPoint()}, work.Path());
  ASSERT_EQ(none.exitCode, 0) << none.err;
  EXPECT_EQ(Json(none.out, "r['catalogue_id']"), "r['catalogue_id'] null\n");

  const RunResult checks = CheckTool({history, "--history", "--json"}, work.Path());
  EXPECT_EQ(Json(checks.out, "[c['catalogue_id'] for c in r['checks']]"),
            "[c['catalogue_id'] for c in r['checks']] [\"Box 7, \\\"LP\\\" 0042\", null]\n");
  const std::vector<std::string> rows = Lines(CheckTool({history, "--history"}, work.Path()).out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].substr(rows[1].rfind('\t')), "\t-");  // newest first
  EXPECT_EQ(rows[2].substr(rows[2].rfind('\t')), "\t" + id);
  const RunResult media = CheckTool({history, "--media", "--json"}, work.Path());
  EXPECT_EQ(Json(media.out, "r['media'][0]['catalogue_id'];r['media'][0]['last_check']['catalogue_id']"),
            "r['media'][0]['catalogue_id'] \"Box 7, \\\"LP\\\" 0042\"\n"
            "r['media'][0]['last_check']['catalogue_id'] null\n");
  const std::vector<std::string> shelf = Lines(CheckTool({history, "--media"}, work.Path()).out);
  ASSERT_EQ(shelf.size(), 2u);
  EXPECT_EQ(shelf[1].substr(shelf[1].rfind('\t')), "\t" + id);

  const struct {
    std::vector<std::string> args;
    std::string says;
  } refused[] = {
      {{"--id="}, "the catalogue id is empty"},
      {{"--id=" + std::string(257, '7')}, "longer than 256 bytes"},
      {{"--id=0042\r\n"}, "control character"},
      {{"--id=a\tb"}, "control character"},
      {{"--id=\x1b]0;title\x07"}, "control character"},
      {{"--id=x", "--media"}, "--id goes with a check"},
      {{"--id=x", "--history"}, "--id goes with a check"},
      {{"--id=x", "--list"}, "--id goes with a check"},
  };
  for (const auto& r : refused) {
    std::vector<std::string> args = {history, "--no-log"};
    args.insert(args.end(), r.args.begin(), r.args.end());
    if (r.args.size() == 1) args.push_back(fs.MountPoint());
    const RunResult run = CheckTool(args, work.Path());
    EXPECT_EQ(run.exitCode, 64) << r.args[0];
    EXPECT_NE(run.err.find(r.says), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
  }
  EXPECT_EQ(Lines(CheckTool({history, "--history"}, work.Path()).out).size(), 3u);  // nothing checked
}

}  // namespace
}  // namespace zodizede
