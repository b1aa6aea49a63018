// zodizede-check's reports of a damaged card: the page opened in a real
// headless browser, the PREMIS events read with xmllint, and a report that
// cannot be written.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "checktool.h"
#include "support.h"

namespace zodizede {
namespace {

using namespace std::chrono_literals;
using testing::CheckTool;
using testing::Fault;
using testing::FaultFs;
using testing::TempDir;

// What xmllint's XPath makes of the file; PREMIS elements by their local names.
std::string XPath(const std::string& file, const std::string& expression) {
  // The expressions used here end in a string, a number or a truth value, which xmllint prints as
  // plain text such as "2" or "true".
  const testing::RunResult run = testing::Run({"xmllint", "--xpath", expression, file}, 30s);
  // The bracketed text equals no expected value, so a failed run shows up as a mismatch with
  // xmllint's own message in it.
  if (!run.exited || run.exitCode != 0) return "(xmllint: " + run.err + ")";
  // Cuts the newlines at the end: in "fail\n" the last other character is at 3, so 4 are kept. If
  // there is no other character, npos + 1 wraps to 0 and the result is empty.
  return run.out.substr(0, run.out.find_last_not_of('\n') + 1);
}

// PREMIS elements are in a namespace, and a bare name in XPath matches only elements in none.
// Matching on the local name avoids having to bind a prefix.
std::string Premis(const std::string& element) { return "*[local-name()='" + element + "']"; }

// A card with a file that fails in its second page, one that differs from
// the card's checksum list, and names that look like markup or are not UTF-8.
class Reports : public ::testing::Test {
 protected:
  void SetUp() override {
    ZODIZEDE_REQUIRE_FUSE();
    testing::MakeTree(source_.Path(), {{"a.bin", 3 << 20}, {"sub/b.bin", 70000}, {"c.txt", 6}, {kOdd, 10}});
    testing::WriteFile(source_.Path("md5sum.txt"),
                       std::string_view("00000000000000000000000000000000  c.txt\n"));
    // The faults set the figures the tests expect. sub/b.bin reads up to byte 8192 of its 70000,
    // which is 11.7% and shown as 11%; the odd name fails at its first byte, so 0 of 10.
    fs_ = std::make_unique<FaultFs>(
        source_.Path(),
        std::vector<Fault>{Fault::Eio("/sub/b.bin", 8192, 8193), Fault::Eio(std::string("/") + kOdd, 0, 1)});
  }

  // The name holds a ready-made "&amp;", so a report that forgets to escape it would show a bare
  // "&" instead. The byte 0xff never occurs in UTF-8; the reports write it as the four characters
  // \xff.
  static constexpr const char* kOdd = "odd<b>&amp;\"name\"\xff.txt";
  TempDir source_, work_;
  // Declared after the directories, so it is destroyed before them and the mount goes before the
  // tree it shows. A pointer, because the mount is made in SetUp, once that tree has been filled.
  std::unique_ptr<FaultFs> fs_;
};

TEST_F(Reports, PremisEventsAnArchiveCanFile) {
  ZODIZEDE_REQUIRE_PROGRAM("xmllint");
  const std::string premis = work_.Path("events.xml");
  const testing::RunResult run =
      CheckTool({"--no-log", "--no-history", "--premis=" + premis, fs_->MountPoint()}, work_.Path());
  ASSERT_EQ(run.exitCode, 1) << run.err;
  // Parses without printing. Run first, so that broken XML fails once here and not in every row of
  // the table.
  const testing::RunResult wellFormed = testing::Run({"xmllint", "--noout", premis}, 30s);
  ASSERT_EQ(wellFormed.exitCode, 0) << wellFormed.err;

  const std::string root = "/" + Premis("premis");
  const std::string event = root + "/" + Premis("event");
  struct Expected {
    std::string xpath;
    std::string value;
  };
  // The first event is the reading of the medium and the second the comparison with the checksum
  // list; each fails for its own file. The two rows on linking identifiers count only events whose
  // identifier value equals that of the object or the agent, so 2 means that neither event points
  // at something the document does not hold. The time is checked by length alone, since its value
  // changes with every run.
  const Expected table[] = {
      {"namespace-uri(/*)", "http://www.loc.gov/premis/v3"},
      {"string(" + root + "/@version)", "3.0"},
      {"count(" + event + ")", "2"},
      {"string(" + event + "[1]/" + Premis("eventType") + ")", "validation"},
      {"string(" + event + "[1]/" + Premis("eventOutcomeInformation") + "/" + Premis("eventOutcome") + ")",
       "fail"},
      {"contains(" + event + "[1]//" + Premis("eventOutcomeDetailNote") +
           ", 'unreadable: " + fs_->MountPoint() + "/sub/b.bin (8192 of 70000 bytes read)')",
       "true"},
      {"contains(" + event + "[1]//" + Premis("eventOutcomeDetailNote") + ", 'odd<b>&amp;\"name\"\\xff.txt')",
       "true"},
      {"string(" + event + "[2]/" + Premis("eventType") + ")", "fixity check"},
      {"string(" + event + "[2]/" + Premis("eventType") + "/@valueURI)",
       "http://id.loc.gov/vocabulary/preservation/eventType/fix"},
      {"string(" + event + "[2]/" + Premis("eventOutcomeInformation") + "/" + Premis("eventOutcome") + ")",
       "fail"},
      {"contains(" + event + "[2]//" + Premis("eventOutcomeDetailNote") + ", 'differs: c.txt')", "true"},
      // Every event names the medium the object is, and the agent there is.
      {"count(" + event + "/" + Premis("linkingObjectIdentifier") + "[" +
           Premis("linkingObjectIdentifierValue") + " = " + root + "/" + Premis("object") + "/" +
           Premis("objectIdentifier") + "/" + Premis("objectIdentifierValue") + "])",
       "2"},
      {"count(" + event + "/" + Premis("linkingAgentIdentifier") + "[" +
           Premis("linkingAgentIdentifierValue") + " = " + root + "/" + Premis("agent") + "/" +
           Premis("agentIdentifier") + "/" + Premis("agentIdentifierValue") + "])",
       "2"},
      {"count(" + root + "/" + Premis("object") + "/" + Premis("linkingEventIdentifier") + ")", "2"},
      {"string(" + root + "/" + Premis("agent") + "/" + Premis("agentName") + ")", "Zodizede"},
      {"string(" + root + "/" + Premis("agent") + "/" + Premis("agentType") + ")", "software"},
      {"string-length(" + event + "[1]/" + Premis("eventDateTime") + ")", "20"},  // 2026-12-18T01:10:01Z
  };
  // EXPECT and not ASSERT, so one wrong row does not hide the others.
  for (const Expected& row : table) EXPECT_EQ(XPath(premis, row.xpath), row.value) << row.xpath;
}

TEST_F(Reports, PageOpensInABrowserWithItsCurveAndNothingFetched) {
  ZODIZEDE_REQUIRE_PROGRAM("chromium");
  const std::string page = work_.Path("report.html");
  // The log is given a name here because the page repeats it, as "See ravide.log for details."
  const testing::RunResult run =
      CheckTool({"--log=" + work_.Path("ravide.log"), "--no-history", "--report=" + page, fs_->MountPoint()},
                work_.Path());
  ASSERT_EQ(run.exitCode, 1) << run.err;
  // Searched as written on disk, before the browser adds anything of its own.
  const std::string html = testing::ReadFile(page);
  // Self-contained: nothing to load from anywhere.
  for (const char* fetch : {"src=", "href=", "url(", "@import", "<link", "<script", "<img", "<iframe"})
    EXPECT_EQ(html.find(fetch), std::string::npos) << fetch;

  // Shared by both runs below. The profile lies in the test's own directory, so no settings or
  // cache of the user take part, and the switches against background work keep the browser's own
  // traffic out.
  const std::vector<std::string> browser = {"chromium",
                                            "--headless",
                                            "--no-sandbox",
                                            "--disable-gpu",
                                            "--disable-quic",
                                            "--no-first-run",
                                            "--disable-background-networking",
                                            "--disable-component-update",
                                            "--disable-sync",
                                            "--user-data-dir=" + work_.Path("profile")};
  std::vector<std::string> dump = browser;
  dump.push_back("--dump-dom");
  dump.push_back("file://" + page);
  // --dump-dom prints the page as the browser writes it back after parsing. Text nodes come out
  // with <, > and & escaped but with plain quotes, which is why the odd name is expected with
  // "name" unescaped while its ampersand reads &amp;amp;.
  const testing::RunResult dom = testing::Run(dump, 120s);
  ASSERT_EQ(dom.exitCode, 0) << dom.err;
  // The browser's own reading of it: the texts, the damaged file by its
  // name, the odd name as text and not as markup, and the curve.
  for (const std::string& shown :
       {std::string("<title>Check of "), std::string("Disk checked."),
        std::string("There were errors. See ravide.log for details."), std::string("Damaged files:"),
        fs_->MountPoint() + "/sub/b.bin: reads to byte 8192 of 70000 (11%)", std::string("Differ:"),
        std::string("odd&lt;b&gt;&amp;amp;\"name\"\\xff.txt: reads to byte 0 of 10 (0%)"),
        std::string("<polyline class=\"speed\" points=\"")})
    EXPECT_NE(dom.out.find(shown), std::string::npos) << shown << "\n" << dom.out;
  // If the odd name had been taken as markup, the browser would have made a b element of it.
  EXPECT_EQ(dom.out.find("<b>"), std::string::npos);

  std::vector<std::string> shot = browser;
  shot.push_back("--window-size=900,1300");
  shot.push_back("--screenshot=" + work_.Path("report.png"));
  shot.push_back("file://" + page);
  const testing::RunResult taken = testing::Run(shot, 120s);
  ASSERT_EQ(taken.exitCode, 0) << taken.err;
  // Shows that a picture of some size was made, not what is in it.
  EXPECT_GT(testing::ReadFile(work_.Path("report.png")).size(), 10000u);
}

// The catalogue id given is the object's second identifier in the events,
// and a row of the page, as text whatever it holds.
TEST_F(Reports, CatalogueIdNamesTheMediumInBoth) {
  ZODIZEDE_REQUIRE_PROGRAM("xmllint");
  const std::string premis = work_.Path("events.xml");
  const std::string page = work_.Path("report.html");
  // Markup, an ampersand and quotes together, so that both the XML and the HTML have to escape it.
  const std::string id = "<b>LP & \"0042\"</b>";
  const testing::RunResult run = CheckTool(
      {"--no-log", "--no-history", "--id=" + id, "--premis=" + premis, "--report=" + page, fs_->MountPoint()},
      work_.Path());
  ASSERT_EQ(run.exitCode, 1) << run.err;
  const std::string identifier =
      "/" + Premis("premis") + "/" + Premis("object") + "/" + Premis("objectIdentifier");
  // The medium's own identifier stays first; the catalogue id is added after it.
  EXPECT_EQ(XPath(premis, "count(" + identifier + ")"), "2");
  EXPECT_EQ(XPath(premis, "string(" + identifier + "[2]/" + Premis("objectIdentifierType") + ")"),
            "catalogue number");
  // xmllint has already undone the escaping, so this compares with the id as given. The page below
  // is read as raw text and must show the escaped form.
  EXPECT_EQ(XPath(premis, "string(" + identifier + "[2]/" + Premis("objectIdentifierValue") + ")"), id);
  const std::string html = testing::ReadFile(page);
  EXPECT_NE(
      html.find("<tr><th>Catalogue number</th><td>&lt;b&gt;LP &amp; &quot;0042&quot;&lt;/b&gt;</td></tr>"),
      std::string::npos)
      << html;

  // Without one, neither names any.
  ASSERT_EQ(
      CheckTool({"--no-log", "--no-history", "--premis=" + premis, "--report=" + page, fs_->MountPoint()},
                work_.Path())
          .exitCode,
      1);
  // The second run wrote to the same two paths, so this also proves that an existing report is
  // replaced: a leftover from the first run would still count 2.
  EXPECT_EQ(XPath(premis, "count(" + identifier + ")"), "1");
  EXPECT_EQ(testing::ReadFile(page).find("Catalogue number"), std::string::npos);
}

// A report that cannot be written is said and fails the exit status; the
// other one and the check are as they would be, and no part is left.
TEST_F(Reports, PlaceThatCannotBeWritten) {
  // The directory "missing" does not exist and the tool is expected not to make it.
  const std::string nowhere = work_.Path("missing/report.html");
  const std::string premis = work_.Path("events.xml");
  const testing::RunResult run =
      CheckTool({"--no-log", "--no-history", "--report=" + nowhere, "--premis=" + premis, fs_->MountPoint()},
                work_.Path());
  // The card's read errors alone would give 1, as in the other tests; the report that failed
  // outranks them.
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("zodizede-check: cannot write " + nowhere + ": No such file or directory"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("Disk checked."), std::string::npos) << run.err;
  // Neither the report nor a partial file beside it may be left where writing failed.
  EXPECT_FALSE(testing::Exists(nowhere + ".part"));
  // The failed page comes first on the command line, yet the events are still written.
  EXPECT_NE(testing::ReadFile(premis).find("<premis:premis"), std::string::npos);

  // An empty file name is a usage error with status 64, unlike a name that turns out not to be
  // writable.
  const testing::RunResult usage = CheckTool({"--report=", fs_->MountPoint()}, work_.Path());
  EXPECT_EQ(usage.exitCode, 64);
  EXPECT_NE(usage.err.find("--report needs a file name"), std::string::npos) << usage.err;
}

}  // namespace
}  // namespace zodizede
