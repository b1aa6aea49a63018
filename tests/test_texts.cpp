// The texts every display shows, and names escaped where they are shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "check/notices.h"
#include "scan/progress.h"
#include "text/escape.h"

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
      {"plain name.txt", "plain name.txt"},
      {"two\nlines", "two\\nlines"},
      {"tab\there", "tab\\there"},
      {"cr\r", "cr\\r"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {std::string("del\x7f", 4), "del\\x7f"},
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
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeControlCharacters(c.in), c.out) << c.in;
    // And back to the same bytes: a rescue folder's record names files so.
    std::string back;
    EXPECT_TRUE(UnescapeControlCharacters(c.out, back)) << c.out;
    EXPECT_EQ(back, c.in);
  }
  // What the escape never writes is refused, not read as something else.
  for (const std::string_view wrong :
       {"lone\\", "\\q", "\\x4", "\\x41", "\\xzz", "\\x0a", "raw\ttab", "\\X1b", "\\x1B"}) {
    std::string back;
    EXPECT_FALSE(UnescapeControlCharacters(wrong, back)) << wrong;
  }
}

// Names in a page or an XML file: markup characters as entities, and what
// such a file cannot hold (bytes that are not UTF-8, control characters,
// U+FFFF) as the log writes it, so that the file stays well-formed and
// each name still reads back as one name.
TEST(EscapeMarkup, NamesStayTextAndTheFileWellFormed) {
  struct Case {
    std::string in;
    const char* out;
  };
  const Case cases[] = {
      {"plain name.txt", "plain name.txt"},
      {"<b>bold</b> & \"quoted\" 'too'", "&lt;b&gt;bold&lt;/b&gt; &amp; &quot;quoted&quot; &#39;too&#39;"},
      {"]]>", "]]&gt;"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x92\xbf", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x92\xbf"},
      {"bad\xff\xfe", "bad\\xff\\xfe"},
      {"cut \xe2\x82", "cut \\xe2\\x82"},
      {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
      {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
      {"nonchar \xef\xbf\xbf", "nonchar \\xef\\xbf\\xbf"},
      {"two\nlines\x01", "two\\nlines\\x01"},
      {"back\\slash", "back\\\\slash"},
  };
  for (const Case& c : cases) EXPECT_EQ(MarkupName(c.in), c.out) << c.in;
  // The program's own texts keep their line ends; what comes from names in
  // them is escaped already.
  EXPECT_EQ(MarkupText("Damaged files:\n/a<1>.txt: \xff"), "Damaged files:\n/a&lt;1&gt;.txt: \\xff");
}

// Every list of files a notice's details hold, from a check whose names
// break lines and hold a terminal's escape: each name escaped exactly once
// (a backslash doubled once, not twice), and no line broken by a name.
TEST(NoticeDetails, NamesFromTheMediumEscapedOnce) {
  const std::string odd = "two\nlines\x1b[31mred\\n";
  const std::string escaped = "two\\nlines\\x1b[31mred\\\\n";
  ASSERT_EQ(EscapeControlCharacters(odd), escaped);
  const std::string root = "/media/l\tabel";  // a mount point named after the medium's label

  CheckReport report;
  report.outcome = Outcome::ReadErrors;
  report.root = root;
  report.readErrors = 1;
  report.logPath = "/home/u/ravide.log";
  report.log = LogOpenResult::Opened;
  DamagedFile damaged;
  damaged.path = root + "/damaged " + odd;
  damaged.size = 100;
  damaged.firstBadOffset = 50;
  damaged.readableBytes = 50;
  report.damaged.push_back(damaged);
  report.weak.push_back({.path = root + "/weak " + odd,
                         .size = 100,
                         .slowBlocks = 2,
                         .slowestBlockNs = 3000000000,
                         .slowestBlockOffset = 0});
  history::CheckSummary previous, recorded;
  recorded.changes[history::ChangeKind::NewlyUnreadable] = 1;
  recorded.changes[history::ChangeKind::Added] = 1;
  report.history.previous = previous;
  report.history.recorded = recorded;
  report.history.changes = {{"changed " + odd, history::ChangeKind::NewlyUnreadable},
                            {"added " + odd, history::ChangeKind::Added}};
  ChecksumFindings checksums;
  checksums.mismatched = {"differs " + odd};
  checksums.missing = {"missing " + odd};
  checksums.missingKnown = true;
  report.checksums = checksums;

  // Every list of files is in the summary's details.
  const std::vector<std::string> lines = {
      "/media/l\\tabel/damaged " + escaped + ": ",
      "/media/l\\tabel/weak " + escaped + ": ",
      "  changed " + escaped + "\n",
      "  added " + escaped + "\n",
      "/media/l\\tabel/differs " + escaped + "\n",
      "/media/l\\tabel/missing " + escaped + "\n",
  };
  const std::vector<EndNotice> notices = EndNotices(report, EnglishPhrasebook());
  const auto summary = std::find_if(notices.begin(), notices.end(),
                                    [](const EndNotice& n) { return n.kind == Notice::Summary; });
  ASSERT_NE(summary, notices.end());
  for (const char c : summary->details)
    EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n') << summary->details;
  for (const std::string& line : lines)
    EXPECT_NE(("\n" + summary->details).find("\n" + line), std::string::npos) << line << " not in\n"
                                                                              << summary->details;
}

}  // namespace
}  // namespace zodizede
