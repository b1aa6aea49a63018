// A rescue folder's record of its rescue, and the mapfiles beside it, read
// back as they were written and read as hostile text: the folder may have
// been edited or crafted.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "rescue/state.h"
#include "scan/mapfile.h"

namespace zodizede {
namespace {

TEST(RescueState, ReadsBackWhatItWrote) {
  RescueState state;
  state.medium = "uuid:vfat:1234-ABCD";
  state.sources = {"fs:iso9660:1:2:3:x y"};
  state.files["plain.txt"] = {true, 5, 1000000000000000005, "0123456789abcdef0123456789abcdef"};
  state.files["dir/with space/caf\xe9\n\\x.bin"] = {false, 400000, -7, ""};
  state.files["zero"] = {true, 0, 0, "00000000000000000000000000000000"};
  const std::optional<RescueState> back = ReadRescueState(RescueStateText(state));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->medium, state.medium);
  EXPECT_EQ(back->sources, state.sources);
  ASSERT_EQ(back->files.size(), state.files.size());
  for (const auto& [path, file] : state.files) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(back->files.count(path));
    const RescuedFile& read = back->files.at(path);
    EXPECT_EQ(read.whole, file.whole);
    EXPECT_EQ(read.size, file.size);
    EXPECT_EQ(read.modifiedNs, file.modifiedNs);
    EXPECT_EQ(read.fingerprint, file.fingerprint);
  }
}

// A record this version did not write, or whose medium it cannot tell, is
// refused as a whole: nothing in it is guessed at.
TEST(RescueState, RefusedWithoutHeaderVersionOrMedium) {
  for (const std::string& text :
       {std::string(), std::string("garbage\n"), std::string("zodizede-rescue 2\nmedium x\n"),
        std::string("zodizede-rescue 01x\nmedium x\n"), std::string("zodizede-rescue 1\n"),
        std::string("zodizede-rescue 1\nmedium \n"), std::string("medium x\nzodizede-rescue 1\n"),
        std::string(100000, 'z') + "\nzodizede-rescue 1\nmedium x\n",
        std::string("\0\1\2zodizede-rescue 1\nmedium x\n", 26)}) {
    EXPECT_FALSE(ReadRescueState(text)) << text.substr(0, 60);
  }
}

// Lines that are not what this version writes are left out, one by one:
// those files are then read again, and no name can lead out of the folder.
TEST(RescueState, CraftedLinesAreLeftOut) {
  const std::string good = "whole 5 0 - ok\n";
  const std::string bad[] = {
      "whole 5 0 - ../outside\n",
      "whole 5 0 - a/../../outside\n",
      "whole 5 0 - /etc/passwd\n",
      "whole 5 0 - a//b\n",
      "whole 5 0 - a/\n",
      "whole 5 0 - ./a\n",
      "whole 5 0 - \n",
      "whole 5 0 - \\x2e\\x2e/outside\n",  // an escape of what needs none
      "whole 5 0 - lone\\\n",
      "whole -1 0 - negative\n",
      "whole 9223372036854775807 0 - absurd\n",
      "whole 99999999999999999999999 0 - overflow\n",
      "whole 0x10 0 - hex\n",
      "whole 5 x - time\n",
      "whole 5 0 0123 short-fingerprint\n",
      "whole 5 0 0123456789ABCDEF0123456789ABCDEF upper-fingerprint\n",
      "part 5 0\n",
      "whole 5 0 - " + std::string(5 * PATH_MAX, 'n') + "\n",
      "whole 5 0 - " + std::string(PATH_MAX, 'n') + "\n",
      "other 5 0 - kind\n",
  };
  std::string text = "zodizede-rescue 1\nmedium m\n";
  for (const std::string& line : bad) text += line;
  text += good;
  const std::optional<RescueState> state = ReadRescueState(text);
  ASSERT_TRUE(state);
  ASSERT_EQ(state->files.size(), 1u);
  EXPECT_EQ(state->files.begin()->first, "ok");
}

// The mapfile's ranges as ddrescue writes them; anything else, or a range
// past the file, refuses the whole map (the file is read again).
TEST(RescueMapfile, ReadsBackItsRangesAndRefusesWhatItNeverWrites) {
  const std::vector<MapRange> ranges = {{0, 4096, MapStatus::Finished},
                                        {4096, 8192, MapStatus::BadSector},
                                        {12288, 100, MapStatus::NonTried},
                                        {12388, 1000, MapStatus::Finished}};
  const std::optional<std::vector<MapRange>> back =
      ReadMapfile(MapfileText("a\nb", {12288, MapStatus::NonTried}, ranges), 13388);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), ranges.size());
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    EXPECT_EQ((*back)[i].begin, ranges[i].begin);
    EXPECT_EQ((*back)[i].length, ranges[i].length);
    EXPECT_EQ((*back)[i].status, ranges[i].status);
  }
  // ddrescue's own form: decimal too, a pass on the position line, blank lines.
  EXPECT_TRUE(ReadMapfile("# c\n\n0 + 1\n0 4096 +\n4096  100\t-\n", 4196));

  const char* const bad[] = {
      "",                                  // no position line
      "0x0 +\n0x0 0x1000 +\n0x0 0x1 +\n",  // overlapping
      "0x0 +\n0x0 0x2000 +\n",             // past the file
      "0x0 +\n0x0 0x0 +\n",                // empty range
      "0x0 +\n-0x1 0x1 +\n",               // negative
      "0x0 +\n0x0 0x1 x\n",                // unknown status
      "0x0 +\n0x0 0x1\n",                  // no status
      "0x0 +\n0x0 0x1 + extra\n",
      "0x0 +\n0x0 0xFFFFFFFFFFFFFFFFFFFF +\n",
      "0x0 +\n0x7fffffffffffffff 0x7fffffffffffffff +\n",
  };
  for (const char* text : bad) EXPECT_FALSE(ReadMapfile(text, 4096)) << text;
}

}  // namespace
}  // namespace zodizede
