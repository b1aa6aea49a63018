// The exit statuses are written in four places: the tool's table
// (src/cli/exitstatus.h), the README's table made from it, the manual page
// and --help. These keep the others in step with the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "checktool.h"
#include "cli/exitstatus.h"
#include "exittable.h"
#include "support.h"

namespace zodizede::cli {
namespace {

std::vector<int> TableStatuses() {
  std::vector<int> statuses;
  for (const ExitStatus& row : kExitStatuses) statuses.push_back(row.status);
  return statuses;
}

// The numbers that open the lines of `text` matching `line` (first group).
std::vector<int> Statuses(const std::string& text, const std::regex& line) {
  std::vector<int> statuses;
  std::smatch match;
  for (const std::string& each : testing::Lines(text))
    if (std::regex_match(each, match, line)) statuses.push_back(std::stoi(match[1]));
  return statuses;
}

TEST(ExitStatus, TableCoversEveryStatusTheToolGives) {
  std::set<int> documented;
  for (const ExitStatus& row : kExitStatuses) {
    EXPECT_TRUE(documented.insert(row.status).second) << "twice: " << row.status;
    const std::string meaning = row.meaning;
    // One table row each: a bar or a line break would break the README's table.
    EXPECT_EQ(meaning.find_first_of("|\n"), std::string::npos) << meaning;
    EXPECT_FALSE(meaning.empty()) << row.status;
  }
  for (const ResultReport& report : kResultReports)
    EXPECT_TRUE(documented.count(report.exitStatus))
        << OutcomeName(report.outcome) << " exits with " << report.exitStatus;
  for (const int status : {kExitChecked, kExitReadErrors, kExitFailed, kExitUsage, kExitStopped})
    EXPECT_TRUE(documented.count(status)) << status;
}

TEST(ExitStatus, ReadmeTableIsGeneratedFromTheTable) {
  const auto section =
      testing::GeneratedSection(testing::ReadFile(ZODIZEDE_README), kExitTableBegin, kExitTableEnd);
  ASSERT_TRUE(section) << "the markers are gone; put them back and run scripts/exit-table";
  EXPECT_EQ(*section, ExitStatusMarkdown()) << "regenerate it with scripts/exit-table";
}

TEST(ExitStatus, ManualPageAndHelpNameTheSameStatuses) {
  // The manual page's EXIT STATUS section: ".TP", then ".B <status>".
  const std::string page = testing::ReadFile(ZODIZEDE_CHECK_MAN_PAGE);
  const auto from = page.find(".SH EXIT STATUS\n");
  ASSERT_NE(from, std::string::npos);
  const auto to = page.find("\n.SH ", from + 1);
  EXPECT_EQ(Statuses(page.substr(from, to - from), std::regex(R"(\.B (\d+))")), TableStatuses())
      << "the manual page's EXIT STATUS";

  // --help (English here): "  <status>  meaning" after "Exit status:".
  const testing::RunResult help = testing::CheckTool({"--help"}, testing::TempDir().Path());
  ASSERT_EQ(help.exitCode, kExitChecked) << help.err;
  const auto exitPart = help.out.find("Exit status:\n");
  ASSERT_NE(exitPart, std::string::npos) << help.out;
  EXPECT_EQ(Statuses(help.out.substr(exitPart), std::regex(R"(  (\d+) +\S.*)")), TableStatuses()) << help.out;
}

}  // namespace
}  // namespace zodizede::cli
