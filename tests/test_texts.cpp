// The texts every display shows and the log's escaping.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "check/notices.h"
#include "scan/progress.h"

namespace zodizede {
namespace {

TEST(ProgressTexts, VolumePercent) {
  struct Case {
    std::int64_t read, used;
    int percent;
  };
  const Case cases[] = {
      {0, 0, 0},  // nothing measured yet: 0, not a division by zero
      {5, 0, 0},
      {0, 100, 0},
      {42, 100, 42},
      {999, 1000, 99},                                     // truncated
      {150, 100, 100},                                     // more read than measured: kept at 100
      {std::int64_t{1} << 40, std::int64_t{1} << 41, 50},  // 64-bit sizes
  };
  for (const auto& c : cases) EXPECT_EQ(VolumePercent(c.read, c.used), c.percent) << c.read << "/" << c.used;
}

TEST(ProgressTexts, Formats) {
  EXPECT_EQ(MegabytesText(0), " 0.0 MB");
  EXPECT_EQ(MegabytesText(1572864), " 1.5 MB");  // 1.5 MB padded to four characters
  EXPECT_EQ(MegabytesText(std::int64_t{650} * 1024 * 1024), "650.0 MB");
  EXPECT_EQ(MegabytesText(std::int64_t{5} << 40), "5242880.0 MB");
  EXPECT_EQ(FilesText(1), "1 files");
  EXPECT_EQ(ProgressTitle(42), "42% Zodizede");
  EXPECT_EQ(UsedMegabytesText(1048575), "0");  // truncated, no unit
  EXPECT_EQ(UsedMegabytesText(681574400), "650");
  EXPECT_EQ(VolumeDescription("MYDISC", "iso9660"), "MYDISC (iso9660)");
  EXPECT_EQ(VolumeDescription("", "ext4"), "(ext4)");
  EXPECT_EQ(VolumeDescription("STICK", ""), "STICK");
  EXPECT_EQ(VolumeDescription("", ""), "");
}

TEST(ScanLogText, ControlCharactersAndBackslashAreEscapedOtherBytesKept) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"plain name.txt", "plain name.txt"}, {"two\nlines", "two\\nlines"},
      {"tab\there", "tab\\there"},          {"cr\r", "cr\\r"},
      {"\x1b[31mred", "\\x1b[31mred"},      {std::string("del\x7f", 4), "del\\x7f"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},  // UTF-8 as it is
      {"bad\xff\xfe", "bad\xff\xfe"},  // invalid UTF-8 as the file system gives it
      // A backslash is doubled, so that a name holding backslash and n
      // never reads like a name holding a newline.
      {"back\\slash", "back\\\\slash"},
      {"a\\nb", "a\\\\nb"},
      {"a\nb", "a\\nb"},
      {"\\x1b", "\\\\x1b"},
      {"end\\", "end\\\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeControlCharacters(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace zodizede
