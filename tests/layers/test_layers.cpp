// The layers hold: every folder under src/ includes only itself and what it
// builds on (src/layers.txt), the table has no cycle, the engine has no Qt,
// and the architecture page draws the table as it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layers.h"
#include "support.h"

namespace zodizede::layers {
namespace {

// The path is joined at compile time, so ZODIZEDE_SOURCE has to be a string literal.
Table SourceTable() { return ReadTable(testing::ReadFile(ZODIZEDE_SOURCE "/layers.txt")); }

TEST(Layers, TableReadsAndHasNoCycle) {
  const Table table = SourceTable();
  for (const std::string& problem : table.problems) ADD_FAILURE() << "src/layers.txt: " << problem;
  // An empty text would give a table with neither problems nor a cycle and pass the other checks;
  // the lower bound rules that out.
  EXPECT_GE(table.folders.size(), 10u);
  EXPECT_EQ(Cycle(table), "");
}

// Reports each violation as its own failure, so one run shows them all. Folders without a row and
// rows without a folder fail here too.
TEST(Layers, EveryIncludeGoesDown) {
  for (const std::string& violation : Violations(SourceTable(), ZODIZEDE_SOURCE)) ADD_FAILURE() << violation;
}

// The comparison is exact, spaces and line ends included, so a change to the table or to how
// Drawing lays it out needs the page redrawn.
TEST(Layers, ArchitecturePageDrawsTheTable) {
  const auto section =
      testing::GeneratedSection(testing::ReadFile(ZODIZEDE_ARCHITECTURE), kDrawingBegin, kDrawingEnd);
  // Has to stop the test, since the next line reads the section.
  ASSERT_TRUE(section) << "the markers are gone; put them back and run scripts/layers-drawing";
  EXPECT_EQ(*section, Drawing(SourceTable())) << "redraw it with scripts/layers-drawing";
}

// The checks themselves, on a small tree of their own: what each one must
// catch, and that a tree that keeps to its table passes.
TEST(Layers, CatchesWhatBreaksTheTable) {
  // A chain in which each folder names only the one before it, so an include from scan to text
  // passes only if indirect folders are followed.
  const char* const kTable =
      "# folder kind builds on\n"
      "text engine\n"
      "log engine text\n"
      "scan engine log\n"
      "window program scan\n";
  struct Case {
    const char* name;
    const char* file;  // below src/
    const char* line;
    const char* expected;  // part of the one violation; "" for none
  };
  const Case cases[] = {
      {"its own folder", "log/scanlog.cpp", "#include \"log/scanlog.h\"", ""},
      {"a folder below", "scan/walk.h", "#include \"log/scanlog.h\"", ""},
      {"through another", "scan/walk.cpp", "#include \"text/phrasebook.h\"", ""},
      {"a program on the engine", "window/main.cpp", "#include \"text/escape.h\"", ""},
      {"no folder: generated", "window/main.cpp", "#include \"version.h\"", ""},
      {"a system header", "log/scanlog.cpp", "#include <string>", ""},
      {"Qt in a program", "window/main.cpp", "#include <QWidget>", ""},
      {"upwards", "log/scanlog.h", "#include \"scan/phrasebook.h\"",
       "log/scanlog.h:2: includes scan/phrasebook.h, but log builds on text only"},
      {"upwards, spaced", "text/phrasebook.cpp", "  #  include \"log/texts.h\"",
       "but text builds on nothing"},
      {"into a program", "scan/walk.cpp", "#include \"window/main.h\"", "includes window/main.h"},
      {"Qt in the engine", "scan/walk.cpp", "#include <QString>", "is part of the engine, which has no Qt"},
      {"a folder with no row", "mount/udisks.cpp", "#include \"log/texts.h\"", "src/mount has no row"},
  };
  for (const Case& c : cases) {
    testing::TempDir src;
    // All four must exist in each case, even when empty: Violations reports a row whose folder is
    // gone, and that would upset the count of one.
    for (const char* folder : {"text", "log", "scan", "window"}) testing::MakeDirs(src.Path(folder));
    // Adds a folder only for mount/udisks.cpp, the case without a row; the other files lie in the
    // four made above.
    testing::MakeDirs(src.Path(std::string(c.file).substr(0, std::string(c.file).find('/'))));
    testing::WriteFile(src.Path(c.file), std::string("// a file\n") + c.line + "\n");
    const Table table = ReadTable(kTable);
    ASSERT_TRUE(table.problems.empty());
    const std::vector<std::string> found = Violations(table, src.Path());
    if (std::string(c.expected).empty()) {
      EXPECT_TRUE(found.empty()) << c.name << ": " << (found.empty() ? "" : found.front());
    } else {
      // Exactly one, so a case also fails if its include is reported twice or sets off another
      // check. Stopping here keeps front() from being called on an empty vector.
      ASSERT_EQ(found.size(), 1u) << c.name;
      EXPECT_NE(found.front().find(c.expected), std::string::npos) << c.name << ": " << found.front();
    }
  }
}

// Each table goes through both ReadTable and Cycle, which must not blame each other's faults: a
// cycle is no problem in reading, and a missing or doubled row is no cycle.
TEST(Layers, CatchesATableThatCannotHold) {
  struct Case {
    const char* name;
    const char* table;
    const char* cycle;    // "" for none
    const char* problem;  // part of the one problem reading it; "" for none
  };
  // In "round three" the rows stand in a different order from the circle, so the expected text
  // follows the links from a, the first row: a to c, c to b, b to a.
  const Case cases[] = {
      {"a line", "text engine\nlog engine text\n", "", ""},
      {"two that use each other", "log engine scan\nscan engine log\n", "log -> scan -> log", ""},
      {"round three", "a engine c\nb engine a\nc engine b\ntext engine\n", "a -> c -> b -> a", ""},
      {"itself", "log engine log\n", "log -> log", ""},
      {"a folder not listed", "log engine text\n", "", "log builds on text, which has no row"},
      {"no kind", "log text\n", "", "no kind"},
      {"twice", "log engine\nlog engine\n", "", "log listed twice"},
  };
  for (const Case& c : cases) {
    const Table table = ReadTable(c.table);
    // Checked for tables with problems as well, so Cycle has to cope with a name that has no row.
    EXPECT_EQ(Cycle(table), c.cycle) << c.name;
    if (std::string(c.problem).empty()) {
      EXPECT_TRUE(table.problems.empty()) << c.name;
    } else {
      ASSERT_EQ(table.problems.size(), 1u) << c.name;
      EXPECT_NE(table.problems.front().find(c.problem), std::string::npos)
          << c.name << ": " << table.problems.front();
    }
  }
}

}  // namespace
}  // namespace zodizede::layers
