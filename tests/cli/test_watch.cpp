// The batch's pieces that need no drive: each medium's file names from its
// number and id, the ids file, and the options that go with --watch. The
// batch itself runs against the real UDisks2 daemon (tests/mount).
#include <gtest/gtest.h>

#include "checktool.h"
#include "cli/manifest.h"
#include "cli/watch.h"
#include "support.h"

namespace zodizede {
namespace {

using testing::TempDir;

// An id can name no other folder, and no medium's file takes another's place.
TEST(WatchFiles, EachMediumHasFilesOfItsOwn) {
  // Without a placeholder the number goes before the extension, which is sought in the last path
  // component and not at a leading dot: /w.d/report becomes /w.d/report-2. An empty pattern stays
  // empty.
  const struct {
    std::string pattern;
    int number;
    // Goes in for {id} byte by byte: a slash, a space, a quote and both bytes of an é each turn
    // into _, and so does a leading dot, which makes .. into _. and keeps it from naming a parent
    // folder. An empty id gives the word unassigned.
    std::string id;
    std::string file;
  } cases[] = {
      {"", 1, "X", ""},
      {"/w/ravide.log", 3, "", "/w/ravide-3.log"},
      {"/w/report", 2, "A", "/w/report-2"},
      {"/w.d/report", 2, "A", "/w.d/report-2"},
      {"/w/.hidden", 2, "A", "/w/.hidden-2"},
      {"/w/{n}-{id}.html", 12, "SHELF 3/0042", "/w/12-SHELF_3_0042.html"},
      {"/w/{id}.xml", 1, "", "/w/unassigned.xml"},
      {"/w/{id}.log", 1, "../../etc/passwd", "/w/_._.._etc_passwd.log"},
      {"/w/{id}", 1, "..", "/w/_."},
      {"/w/{id}.log", 1, "caf\xc3\xa9 \"x\";$(rm)", "/w/caf____x____rm_.log"},
      {"/w/{id}/{id}.log", 4, "a", "/w/a/a.log"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cli::MediumFile(c.pattern, c.number, c.id), c.file) << c.pattern << " " << c.id;
}

// A line end of CR LF or LF is cut off, an empty line stays as an empty id so that later ids keep
// their places, and a last line without a line end still counts. An empty file is a list of none,
// not a failure.
TEST(WatchFiles, IdsFileLineByLine) {
  TempDir dir;
  const std::string file = dir.Path("ids.txt");
  std::string problem;
  testing::WriteFile(file, std::string_view("LP-1\r\n\nLP 3\nno line end"));
  EXPECT_EQ(cli::ReadIds(file, problem), (std::vector<std::string>{"LP-1", "", "LP 3", "no line end"}));
  testing::WriteFile(file, std::string_view(""));
  EXPECT_EQ(cli::ReadIds(file, problem), std::vector<std::string>{});

  // Lines are counted from 1. The explicit length 4 carries the zero byte into the string, where a
  // plain literal would end at it.
  const struct {
    std::string content;
    std::string says;
  } refused[] = {
      {"LP-1\nLP\t2\n", ", line 2: the catalogue id holds a control character"},
      {"LP-1\n" + std::string(300, 'x') + "\n", ", line 2: the catalogue id is longer than 256 bytes"},
      {std::string("a\0b\n", 4), ", line 1: the catalogue id holds a control character"},
  };
  for (const auto& r : refused) {
    testing::WriteFile(file, r.content);
    problem.clear();
    EXPECT_FALSE(cli::ReadIds(file, problem));
    // rfind from position 0 tests the beginning: the file's name, the line and the reason.
    EXPECT_EQ(problem.rfind(file + r.says, 0), 0u) << problem;
  }
  problem.clear();
  EXPECT_FALSE(cli::ReadIds(dir.Path("missing.txt"), problem));
  EXPECT_EQ(problem, "cannot read " + dir.Path("missing.txt"));
}

// The manifest read back by Python's csv module as a spreadsheet would take
// it: every field whole, nothing a spreadsheet would run, a header once.
TEST(WatchFiles, ManifestRowsReadBackWholeAndInert) {
  ZODIZEDE_REQUIRE_PROGRAM("python3");
  TempDir dir;
  const std::string path = dir.Path("batch.csv");
  // Expected afterwards: line ends, tabs and other control bytes as visible escapes, and an
  // apostrophe before a field that starts with =, +, - or @, so that it is taken as text. A field
  // already starting with an apostrophe gets no second one. Seven fields a row are accepted,
  // though the header has fifteen columns.
  const std::vector<std::vector<std::string>> rows = {
      {"LP, \"7\"", "line\nbreak\r", "=HYPERLINK(\"http://x\")", "+1", "-2", "@SUM(A1)", "plain"},
      {"", "caf\xc3\xa9\t\x01", "a'b", "'=already", "", "\xff", "x"},
  };
  {
    cli::Manifest manifest;
    ASSERT_EQ(manifest.Open(path), "");
    ASSERT_EQ(manifest.Append(rows[0]), "");
  }
  {
    cli::Manifest again;  // appended to, with no second header
    ASSERT_EQ(again.Open(path), "");
    ASSERT_EQ(again.Append(rows[1]), "");
  }
  const std::string csv = testing::ReadFile(path);
  EXPECT_EQ(
      csv.substr(0, csv.find("\r\n")),
      "id,label,type,size,identity,date,outcome,files,errors,weak,mismatched,changes,log,report,reason");
  EXPECT_EQ(csv.substr(csv.size() - 2), "\r\n");
  testing::RunOptions options;
  options.input = csv;
  // newline='' hands the line ends to the csv module as written, and backslashreplace keeps a byte
  // that is not UTF-8 from ending the read with an error.
  const testing::RunResult r = testing::Run({"python3", "-c",
                                             "import csv, io, sys\n"
                                             "rows = list(csv.reader(io.TextIOWrapper(sys.stdin.buffer, "
                                             "encoding='utf-8', errors='backslashreplace',"
                                             " newline='')))\n"
                                             "for row in rows: print('|'.join(row))"},
                                            std::chrono::seconds(30), options);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(
      r.out,
      "id|label|type|size|identity|date|outcome|files|errors|weak|mismatched|changes|log|report|reason\n"
      "LP, \"7\"|line\\nbreak\\r|'=HYPERLINK(\"http://x\")|'+1|'-2|'@SUM(A1)|plain\n"
      "|caf\xc3\xa9\\t\\x01|a'b|'=already||\\xff|x\n");
  // A missing folder is not created; Open returns a reason, while an empty string means success.
  EXPECT_NE(cli::Manifest().Open(dir.Path("missing/batch.csv")), "");
}

TEST(WatchFiles, OptionsThatGoWithWatchAndThoseThatDoNot) {
  TempDir work;
  // Both directions: options that need --watch given without it, and targets or other modes given
  // with it.
  const struct {
    std::vector<std::string> args;
    std::string says;
  } refused[] = {
      {{"--eject"}, "--eject, --ids, --ask-id and --manifest go with --watch"},
      {{"--ask-id", "/tmp"}, "--eject, --ids, --ask-id and --manifest go with --watch"},
      {{"--ids=x"}, "--eject, --ids, --ask-id and --manifest go with --watch"},
      {{"--watch", "--ids="}, "--ids needs a file name"},
      {{"--manifest=m.csv"}, "--eject, --ids, --ask-id and --manifest go with --watch"},
      {{"--watch", "--ids=x", "--ask-id"}, "--ids and --ask-id go without each other"},
      {{"--watch", "/tmp"}, "--watch takes no TARGET"},
      {{"--watch", "--id=7"}, "--watch takes no TARGET"},
      {{"--watch", "--media"}, "--watch takes no TARGET"},
      {{"--watch", "--surface", "/dev/sr0"}, "--watch takes no TARGET"},
  };
  for (const auto& r : refused) {
    const testing::RunResult run = testing::CheckTool(r.args, work.Path());
    EXPECT_EQ(run.exitCode, 64) << r.args[0] << " " << run.err;
    EXPECT_NE(run.err.find(r.says), std::string::npos) << run.err;
  }
  // An ids file that cannot be used is said before any medium is awaited.
  testing::WriteFile(work.Path("ids.txt"), std::string_view("ok\nnot\tok\n"));
  const testing::RunResult bad =
      testing::CheckTool({"--watch", "--ids=" + work.Path("ids.txt")}, work.Path());
  // Status 2, not 64: the options fit, the file does not. The whole of stderr is compared, so
  // nothing else may be printed before the refusal.
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_EQ(bad.err, "zodizede-check: " + work.Path("ids.txt") +
                         ", line 2: the catalogue id holds a control character (a line end, a tab...)\n");
}

}  // namespace
}  // namespace zodizede
