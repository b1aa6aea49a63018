// zodizede-check with the record on a real PostgreSQL server: stations
// (processes, each with a host name of its own) checking at once, a silent
// change one station finds after another's check, the record named by the
// environment or the settings file and never with its password, the import
// of an SQLite record, and the shelf.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <memory>

#include "checktool.h"
#include "pgserver.h"
#include "support.h"

namespace zodizede {
namespace {

using namespace std::chrono_literals;
using testing::Lines;
using testing::PgServer;
using testing::Process;
using testing::RunOptions;
using testing::RunResult;
using testing::TempDir;

// Given separately to each run of the tool and of Python, so it is not a budget for a whole test.
constexpr auto kTimeout = 120s;

// zodizede-check on a station of its own: a UTS namespace with that host name.
std::vector<std::string> OnStation(const std::string& station, std::vector<std::string> args) {
  // With sh -c, the first word after the script becomes $0 and the rest become "$@".
  // OnStation("station-a", {"--media"}) therefore sets the host name station-a and runs the tool
  // with --media, each argument kept whole by the quotes. The new name stays inside the namespace,
  // and exec puts the tool in the shell's place, so the exit status is the tool's own. Making a
  // UTS namespace needs privileges.
  std::vector<std::string> argv = {
      "unshare", "--uts", "sh", "-c", "hostname \"$0\" && exec \"$@\"", station, ZODIZEDE_CHECK_PROGRAM};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

// For runs that need no station name. The program goes in front of the arguments, and `work`
// replaces whatever working directory `extra` held; the rest of `extra`, such as the environment,
// is kept.
RunResult Tool(std::vector<std::string> args, const std::string& work, const RunOptions& extra = {}) {
  args.insert(args.begin(), ZODIZEDE_CHECK_PROGRAM);
  RunOptions options = extra;
  options.workingDirectory = work;
  return testing::Run(args, kTimeout, options);
}

// Members of a JSON document through Python's parser, one "expression value" a line.
std::string Json(const std::string& json, const std::string& expressions) {
  RunOptions options;
  options.input = json;
  // The expressions are split at each semicolon, so none may contain one. Each is evaluated with
  // the document as r and printed after its own text: "len(r['media'])" gives "len(r['media']) 3".
  const RunResult r = testing::Run({"python3", "-c",
                                    "import json, sys\nr = json.load(sys.stdin)\nfor e in "
                                    "sys.argv[1].split(';'): print(e, json.dumps(eval(e)))",
                                    expressions},
                                   kTimeout, options);
  // The failure text cannot equal an expected answer, so the comparison fails and shows Python's
  // message.
  return r.exitCode == 0 ? r.out : "python3 failed: " + r.err;
}

// A macro and not a function, because ASSERT_TRUE returns only from the function it stands in, and
// the server must live in the test's own scope until its end. The last statement has no semicolon;
// the caller writes it.
#define START_SERVER(server)           \
  ZODIZEDE_REQUIRE_POSTGRES();         \
  ZODIZEDE_REQUIRE_PROGRAM("unshare"); \
  ZODIZEDE_REQUIRE_PROGRAM("python3"); \
  PgServer server;                     \
  ASSERT_TRUE(server.Error().empty()) << server.Error()

TEST(CheckToolPostgres, StationsCheckingAtOnceLoseNothingAndSeeEachOthersFindings) {
  START_SERVER(server);
  TempDir one, two, work;
  for (const TempDir* medium : {&one, &two})
    for (int i = 0; i < 300; ++i) testing::WriteFile(medium->Path("f" + std::to_string(i)), 30000);
  const std::string history = "--history=" + server.Uri();

  // Two stations, two media at once; then both at once on the same medium.
  const auto together = [&](const std::string& a, const std::string& b) {
    // Both processes are made before either is waited for; waiting for the first before making the
    // second would run the checks one after the other and test nothing about concurrency.
    RunOptions options;
    options.workingDirectory = work.Path();
    Process first(OnStation("station-a", {history, "--no-log", "--json", a}), options);
    Process second(OnStation("station-b", {history, "--no-log", "--json", b}), options);
    const RunResult r1 = first.Wait(kTimeout);
    const RunResult r2 = second.Wait(kTimeout);
    EXPECT_EQ(r1.exitCode, 0) << r1.err;
    EXPECT_EQ(r2.exitCode, 0) << r2.err;
    // The tool's warnings about the record contain the word "history", as the refused password in
    // the next test shows, so its absence means neither station had trouble with the record.
    EXPECT_EQ(r1.err.find("history"), std::string::npos) << r1.err;
    EXPECT_EQ(r2.err.find("history"), std::string::npos) << r2.err;
    return std::pair{r1, r2};
  };
  // This round gives each medium its first check, with nothing before it. The medium `one`,
  // checked here by station-a, then has a predecessor for the second round.
  together(one.Path(), two.Path());
  const auto [a, b] = together(one.Path(), one.Path());
  // Both compared with a check before: one with the first, the later with the other station's.
  const std::string previous =
      Json(a.out, "r['previous']['station']") + Json(b.out, "r['previous']['station']");
  // Holds whichever check of the second round is recorded first: that one follows station-a's
  // check of the first round. If station-b comes first, its previous station is station-a and
  // station-a's is station-b; the other way round, both are station-a.
  EXPECT_NE(previous.find("\"station-a\""), std::string::npos) << previous;
  EXPECT_EQ(server.Sql("SELECT count(*) FROM zodizede.checks"), "4");
  // The two checks of the first round have no previous_id. The two of the second must each have a
  // different one; had both compared with the same earlier check, the count would be 1.
  EXPECT_EQ(server.Sql("SELECT count(DISTINCT previous_id) FROM zodizede.checks c JOIN zodizede.volumes v"
                       " ON v.id = c.volume_id WHERE previous_id IS NOT NULL"),
            "2");
  EXPECT_EQ(server.Sql("SELECT count(*) FROM zodizede.changes"), "0");
  // Two media with 300 files each. The four checks read 1200 files between them, so a row stands
  // for a file of a medium and not for one reading of it.
  EXPECT_EQ(server.Sql("SELECT count(*) FROM zodizede.files"), "600");

  // A byte changed behind the medium's back, found by the other station.
  testing::ChangeSilently(one.Path("f42"));
  // Tool() does not fit here, since it would put the tool in front of unshare.
  const RunResult found = testing::Run(OnStation("station-b", {history, "--no-log", "--json", one.Path()}),
                                       kTimeout, RunOptions{work.Path(), {}, {}, {}});
  // A silent change is reported but leaves the exit status at 0.
  EXPECT_EQ(found.exitCode, 0) << found.err;
  EXPECT_EQ(Json(found.out, "r['changes']['silent_change']"), "r['changes']['silent_change'] [\"f42\"]\n");
  EXPECT_NE(found.err.find("1 file changed although its size and date did not"), std::string::npos)
      << found.err;
  // The record is named without its password, on the terminal and in --json.
  EXPECT_EQ(found.out.find(std::string(PgServer::kPassword)), std::string::npos);
  EXPECT_NE(Json(found.out, "r['history']").find("user=postgres"), std::string::npos) << found.out;
}

TEST(CheckToolPostgres, RecordNamedByTheEnvironmentOrSettingsFileNeverWithItsPassword) {
  START_SERVER(server);
  TempDir medium, work, config;
  testing::WriteFile(medium.Path("a"), 1000);
  testing::MakeDirs(config.Path("zodizede"));
  testing::WriteFile(config.Path("zodizede/zodizede.conf"),
                     "# the shared record\nhistory=" + server.Uri() + "\n");
  // The wrong password ends with the right one, so a search for the right one would also find the
  // wrong one in any output.
  const std::string wrong = "not-" + std::string(PgServer::kPassword);
  struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    // Counts add up over the cases, as they share one server; the order of the cases matters.
    std::string recorded;  // checks on the server after it
  };
  // The first case points XDG_CONFIG_HOME at a directory without settings, so that only the
  // variable can name the record. In the last, the variable's wrong password must win over the
  // working settings file: the count stays at 2, where falling back to the file would make it 3.
  const std::vector<Case> cases = {
      {"environment", {{"ZODIZEDE_HISTORY", server.Conninfo()}, {"XDG_CONFIG_HOME", work.Path()}}, "1"},
      {"settings file", {{"XDG_CONFIG_HOME", config.Path()}}, "2"},
      {"environment over settings file",
       {{"ZODIZEDE_HISTORY", server.Conninfo(wrong)}, {"XDG_CONFIG_HOME", config.Path()}},
       "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunOptions options;
    options.environment = c.environment;
    // A ZODIZEDE_HISTORY inherited from whoever runs the tests would override the settings file,
    // so it is removed, except in the cases that set it themselves.
    options.unsetEnvironment = {"ZODIZEDE_HISTORY"};
    if (c.environment.count("ZODIZEDE_HISTORY")) options.unsetEnvironment.clear();
    const RunResult r = Tool({"--no-log", "--json", medium.Path()}, work.Path(), options);
    // Also 0 in the last case: a record that cannot be reached does not fail the check.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(server.Sql("SELECT count(*) FROM zodizede.checks"), c.recorded);
    for (const std::string& secret : {std::string(PgServer::kPassword), wrong}) {
      EXPECT_EQ(r.out.find(secret), std::string::npos) << r.out;
      EXPECT_EQ(r.err.find(secret), std::string::npos) << r.err;
    }
  }
  // The wrong password: one warning, naming the server but not the password.
  RunOptions options;
  // The URI form this time; the case above gave the same wrong password in the conninfo form.
  options.environment = {{"ZODIZEDE_HISTORY", server.Uri(wrong)}};
  const RunResult refused = Tool({"--no-log", medium.Path()}, work.Path(), options);
  EXPECT_EQ(refused.exitCode, 0) << refused.err;
  const std::vector<std::string> warnings = Lines(refused.err);
  ASSERT_FALSE(warnings.empty());
  // rfind with position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(warnings.back().rfind("zodizede-check: history postgresql: user=postgres", 0), 0u) << refused.err;
  EXPECT_NE(warnings.back().find("password authentication failed"), std::string::npos) << refused.err;
  EXPECT_EQ(refused.err.find(wrong), std::string::npos) << refused.err;
}

TEST(CheckToolPostgres, ImportTwiceThenTheShelfAndWhatIsDue) {
  START_SERVER(server);
  TempDir fresh, old, worse, work;
  testing::WriteFile(fresh.Path("a"), 1000);
  testing::WriteFile(old.Path("b"), 1000);
  testing::WriteFile(worse.Path("c"), 9000);
  const std::string file = work.Path("own.sqlite");
  // Each medium gets one check in the SQLite file, which makes the three that the import must
  // bring over.
  for (const TempDir* medium : {&fresh, &old, &worse})
    ASSERT_EQ(Tool({"--history=" + file, "--no-log", medium->Path()}, work.Path()).exitCode, 0);
  const std::string history = "--history=" + server.Conninfo();
  const RunResult imported = Tool({history, "--history-import=" + file}, work.Path());
  EXPECT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_NE(imported.err.find("checks imported into postgresql: "), std::string::npos) << imported.err;
  EXPECT_NE(imported.err.find(": 3\n"), std::string::npos) << imported.err;
  const RunResult again = Tool({history, "--history-import=" + file}, work.Path());
  // Importing the same file again finds its checks already there and adds none, so the server
  // still holds three.
  EXPECT_NE(again.err.find(": 0\n"), std::string::npos) << again.err;
  EXPECT_EQ(server.Sql("SELECT count(*) FROM zodizede.checks"), "3");

  // One medium last checked long ago, one found worse by its last check.
  EXPECT_EQ(server.Sql("UPDATE zodizede.checks SET started = started - 40 * 86400 WHERE root = '\\x" +
                       [&] {
                         // The path goes into the statement as PostgreSQL's hex form for bytes, so
                         // no character in it needs quoting: "/tmp" becomes 2f746d70. The update
                         // moves that check back by 40 * 86400 = 3456000 seconds, past the 30 days
                         // asked for below.
                         std::string hex;
                         // The bytes must be unsigned: a negative char shifted right would index
                         // in front of the digits.
                         for (const unsigned char ch : old.Path()) {
                           static const char* digits = "0123456789abcdef";
                           hex += digits[ch >> 4];
                           hex += digits[ch & 15];
                         }
                         return hex;
                       }() +
                       "'"),
            "");
  testing::ChangeSilently(worse.Path("c"));
  // Must come after the import, because the change is found by comparing with the imported check.
  // It is this medium's second check on the server.
  ASSERT_EQ(Tool({history, "--no-log", worse.Path()}, work.Path()).exitCode, 0);

  const RunResult all = Tool({history, "--media"}, work.Path());
  ASSERT_EQ(all.exitCode, 0) << all.err;
  const std::vector<std::string> rows = Lines(all.out);
  ASSERT_EQ(rows.size(), 4u) << all.out;
  EXPECT_EQ(rows[0],
            "label\ttype\tsize\tidentity\tlast check\tstation\toutcome\tcondition\tchecks\tcatalogue id");
  // The old medium is listed for its age of 40 days. The worse one was checked a moment ago and is
  // listed because its condition fell; the fresh one, good and recent, is left out.
  const RunResult due = Tool({history, "--media", "--due=30", "--json"}, work.Path());
  ASSERT_EQ(due.exitCode, 0) << due.err;
  // The temporary paths come in no fixed order, so the expected list is put in order here, as
  // Python sorts it. In the second list "changed" sorts before "good", whatever the paths are.
  EXPECT_EQ(
      Json(due.out,
           "r['due_days'];sorted(m['last_check']['root'] for m in r['media']);"
           "sorted((m['condition'], m['checks'], m['worse_than_before']) for m in r['media'])"),
      "r['due_days'] 30\nsorted(m['last_check']['root'] for m in r['media']) " +
          std::string(old.Path() < worse.Path() ? "[\"" + old.Path() + "\", \"" + worse.Path() + "\"]"
                                                : "[\"" + worse.Path() + "\", \"" + old.Path() + "\"]") +
          "\nsorted((m['condition'], m['checks'], m['worse_than_before']) for m in r['media']) "
          "[[\"changed\", 2, true], [\"good\", 1, false]]\n");
  // The same of the file record.
  const RunResult own = Tool({"--history=" + file, "--media", "--due=0", "--json"}, work.Path());
  // With 0 days every medium is due, though the file saw neither the later check nor the shifted
  // date.
  EXPECT_EQ(Json(own.out, "len(r['media'])"), "len(r['media']) 3\n");

  // Usage errors: --due without --media, a --due that is no number, a target with --media, and
  // --media with the record turned off.
  for (const std::vector<std::string>& wrong : {std::vector<std::string>{"--due=3"},
                                                {"--media", "--due=x"},
                                                {"--media", "/tmp"},
                                                {"--media", "--no-history"}}) {
    const RunResult r = Tool(wrong, work.Path());
    EXPECT_EQ(r.exitCode, 64) << r.err;
  }
}

}  // namespace
}  // namespace zodizede
