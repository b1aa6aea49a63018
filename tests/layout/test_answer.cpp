// The line format between WhatRangesHold and its helper, and the cutting
// of extents to the asked ranges: what a hostile answer cannot get past.

#include <gtest/gtest.h>

#include <string>

#include "layout/answer.h"
#include "layout/collector.h"

namespace zodizede::layout {
namespace {

// Ends are exclusive: the first range covers bytes 0 to 4095, and 4096 to 8191 is a gap nobody
// asked about. The tests below place ranges inside, across and between these two.
const std::vector<Range> kAsked = {{0, 4096}, {8192, 12288}};

// Writes a layout and reads it back. The ranges lie within the asked ones, as ReadAnswer would
// otherwise refuse the answer, and names carry bytes that could be mistaken for the format itself.
TEST(LayoutAnswer, EveryByteOfANameSurvives) {
  std::string name;
  // The counter is an int because a char could not reach 256 to end the loop. The name thus holds
  // a zero byte, a line break and a slash.
  for (int c = 0; c < 256; ++c) name += static_cast<char>(c);
  Layout layout;
  layout.fileSystem = "ext4";
  Holding directory;
  directory.kind = HoldingKind::Directory;
  directory.range = {8192, 9216};
  directory.path = "/" + name;
  // A lone line break and an empty name have to come back as entries of their own, neither split
  // nor dropped.
  directory.listing = {name, "\n", ""};
  directory.listingCut = true;
  Holding file;
  file.kind = HoldingKind::File;
  file.range = {100, 200};
  // What follows the line break reads like a line of the answer; it must stay part of the path and
  // not become a second file.
  file.path = "/a\nfile 0 1 0 2f";
  file.fileOffset = 1 << 30;
  Holding structure;
  structure.kind = HoldingKind::Structure;
  structure.range = {0, 100};
  structure.structure = "inode table";
  // Deliberately out of order: they begin at 8192, 100 and 0, so the checks below find them
  // reversed.
  layout.holdings = {directory, file, structure};

  const auto back = ReadAnswer(WriteAnswer(layout), kAsked, kHoldingLimit);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->fileSystem, "ext4");
  ASSERT_EQ(back->holdings.size(), 3u);  // sorted by where they begin
  EXPECT_EQ(back->holdings[0].structure, "inode table");
  EXPECT_EQ(back->holdings[1].path, file.path);
  EXPECT_EQ(back->holdings[1].fileOffset, 1 << 30);
  EXPECT_EQ(back->holdings[2].path, directory.path);
  EXPECT_EQ(back->holdings[2].listing, directory.listing);
  EXPECT_TRUE(back->holdings[2].listingCut);
}

// An answer is taken whole or not at all: one bad line refuses the good ones with it.
TEST(LayoutAnswer, WhatIsNotAWholeAnswerToTheAskedRangesIsRefused) {
  const std::string tooManyNames = [] {
    std::string text = "filesystem 00\ndirectory 0 10 2f\n";
    // Counting up to and including the limit gives one name more than is allowed.
    for (std::size_t i = 0; i <= kListingLimit; ++i) text += "name 61\n";
    return text + "end\n";
  }();
  const struct {
    const char* what;
    std::string answer;
  } cases[] = {
      {"nothing", ""},
      {"no end", "filesystem 657874\nunused 0 10\n"},
      {"no line break at the end", "filesystem 657874\nend"},
      {"lines after the end", "filesystem 657874\nend\nunused 0 10\n"},
      {"a range outside the asked ones", "filesystem 657874\nunused 4000 5000\nend\n"},
      {"a range between them", "filesystem 657874\nunused 5000 6000\nend\n"},
      {"an empty range", "filesystem 657874\nunused 10 10\nend\n"},
      {"a negative number", "filesystem 657874\nfile 0 10 -1 2f\nend\n"},
      {"a number too large", "filesystem 657874\nunused 0 99999999999999999999\nend\n"},
      {"a name not in hexadecimal", "filesystem 657874\nfile 0 10 0 2g\nend\n"},
      {"half a byte", "filesystem 657874\nfile 0 10 0 2\nend\n"},
      {"upper-case digits", "filesystem 657874\nstructure 0 10 4A\nend\n"},
      {"a word too many", "filesystem 657874\nunused 0 10 0\nend\n"},
      {"an unknown kind", "filesystem 657874\nbadblock 0 10\nend\n"},
      {"a name without its directory", "filesystem 657874\nfile 0 10 0 2f\nname 61\nend\n"},
      {"a name after the cut", "filesystem 657874\ndirectory 0 10 2f\ncut\nname 61\nend\n"},
      {"a listing too long", tooManyNames},
      {"no file system line", "unused 0 10\nend\n"},
      {"a line too long", "filesystem 657874\nfile 0 10 0 " + std::string(300 * 1024, 'a') + "\nend\n"},
  };
  // The overlong name has an even count of valid digits, so its length is what is wrong with it.
  // The number too large is about 10^20, beyond 64 bits. EXPECT lets the remaining cases run after
  // a failure.
  for (const auto& c : cases) EXPECT_FALSE(ReadAnswer(c.answer, kAsked, kHoldingLimit)) << c.what;

  EXPECT_FALSE(ReadAnswer("filesystem 657874\nunused 0 10\nunused 10 20\nend\n", kAsked, 1))
      << "too many holdings";
  // The counterpart to the refusals: with the same limit of 1, a single holding in the same form
  // is accepted, so the line above fails for its count and not its wording.
  EXPECT_TRUE(ReadAnswer("filesystem 657874\nunused 0 10\nend\n", kAsked, 1));
}

TEST(LayoutAnswer, RequestsAreNormalizedAndBounded) {
  // Ranges that overlap or merely touch become one: 100-200, 150-300 and 300-310 give 100-310. The
  // empty range and the one with a negative start leave no trace in the result.
  EXPECT_EQ(Normalized({{100, 200}, {0, 50}, {150, 300}, {7, 7}, {-5, 3}, {300, 310}}),
            (std::vector<Range>{{0, 50}, {100, 310}}));
  const auto ranges = ReadRequest(WriteRequest({{100, 200}, {0, 50}, {150, 300}}), 10);
  ASSERT_TRUE(ranges);
  EXPECT_EQ(*ranges, (std::vector<Range>{{0, 50}, {100, 300}}));
  // Read from text, a negative offset refuses the whole request.
  EXPECT_FALSE(ReadRequest("range -5 3\nend\n", 10)) << "a negative offset";
  // One byte lies between each of these ranges, so they cannot merge and remain three against a
  // limit of two.
  EXPECT_FALSE(ReadRequest(WriteRequest({{0, 1}, {2, 3}, {4, 5}}), 2));
  EXPECT_FALSE(ReadRequest("range 0 1\n", 10)) << "no end";
}

// One extent over two asked ranges and the gap between them: two holdings,
// each with the offset in the file where it begins; the rest are gaps.
TEST(LayoutCollector, AnExtentIsCutToEachAskedRangeWithItsOffset) {
  Collector collector(kAsked);
  Holding file;
  file.kind = HoldingKind::File;
  file.path = "/f";
  file.fileOffset = 1000;
  // The offset 1000 belongs to the extent's first byte, 2048.
  collector.Add({2048, 10240}, file);
  // This is just the gap, and since ends are exclusive it touches neither asked range. The next
  // one reaches 96 bytes into the first and one byte into the second.
  EXPECT_FALSE(collector.Meets({4096, 8192}));
  EXPECT_TRUE(collector.Meets({4000, 8193}));
  // Only asked bytes can be gaps, so 4096 to 8192 is not among them.
  EXPECT_EQ(collector.Gaps(), (std::vector<Range>{{0, 2048}, {10240, 12288}}));
  const Layout layout = collector.Take("x");
  ASSERT_EQ(layout.holdings.size(), 2u);
  EXPECT_EQ(layout.holdings[0].range, (Range{2048, 4096}));
  EXPECT_EQ(layout.holdings[0].fileOffset, 1000);
  EXPECT_EQ(layout.holdings[1].range, (Range{8192, 10240}));
  // The unasked bytes still count towards the offset: the second piece begins 6144 bytes into the
  // extent, at 7144 in the file.
  EXPECT_EQ(layout.holdings[1].fileOffset, 1000 + 8192 - 2048);
}

}  // namespace
}  // namespace zodizede::layout
