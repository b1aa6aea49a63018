// Checksum lists: the formats the real tools write, read in the walk's single
// pass; the check names exactly the files whose content differs and the
// files missing, and nothing else.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <set>
#include <sstream>

#include "check/checkrun.h"
#include "recording_display.h"
#include "support.h"
#include "verify/verifier.h"

namespace zodizede {
namespace {

using namespace std::chrono_literals;
using testing::RecordingDisplay;
using testing::TempDir;

// These digests only have the right shape: 32, 64 and 128 hex digits stand for 16, 32 and 64
// bytes. The parsing test looks at a line's form alone, so no file has to hash to them.
const std::string kMd5(32, 'a');
const std::string kSha256(64, 'b');
const std::string kSha512(128, 'c');

TEST(ChecksumList, LinesAsTheToolsWriteThem) {
  const ListKind md5{ListFormat::Sums, DigestAlgorithm::Md5};
  const ListKind sha512{ListFormat::Sums, DigestAlgorithm::Sha512};
  // SHA-512 and this BLAKE2b are both 128 digits long, so length cannot tell them apart. The kind
  // of the list decides: the same digest is Blake2b512 here, but Sha512 in a list whose kind is
  // md5. A 64-digit line reads as Sha256 even in this list.
  const ListKind b2{ListFormat::Sums, DigestAlgorithm::Blake2b512};
  const ListKind sfv{ListFormat::Sfv, DigestAlgorithm::Crc32};
  // The last two fields count only for rows expected to be an Entry. Malformed and Ignored rows
  // fill them with MD5 and an empty name, which are not compared.
  struct Case {
    ListKind kind;
    std::string line;
    ListLine::Kind expected;
    DigestAlgorithm algorithm;
    std::string name;
  };
  const auto E = ListLine::Entry;
  const auto M = ListLine::Malformed;
  const auto I = ListLine::Ignored;
  const auto MD5 = DigestAlgorithm::Md5;
  // A backslash before the digest or tag turns escapes on for that line: backslash and n then give
  // a newline, and an unknown escape such as \q makes the line malformed. Without it the same two
  // characters stay in the name as they are. A digest of 30 or 31 digits fits no algorithm, so the
  // line is malformed rather than guessed at.
  const Case cases[] = {
      {md5, kMd5 + "  plain.txt", E, MD5, "plain.txt"},
      {md5, kMd5 + " *binary name", E, MD5, "binary name"},
      {md5, kMd5 + "  *star", E, MD5, "*star"},  // text marker, then a name starting with '*'
      {md5, kMd5 + " reversed", E, MD5, "reversed"},
      {md5, kMd5 + "  dir/sub/f", E, MD5, "dir/sub/f"},
      {md5, kMd5 + "  name (1) = x", E, MD5, "name (1) = x"},
      {md5, kMd5 + "  crlf\r", E, MD5, "crlf"},
      {md5, std::string(32, 'A') + "  upper", E, MD5, "upper"},
      {md5, "\\" + kMd5 + "  new\\nline", E, MD5, "new\nline"},
      {md5, "\\" + kMd5 + "  back\\\\slash\\r", E, MD5, "back\\slash\r"},
      {md5, "\\" + kMd5 + "  bad\\q", M, MD5, ""},
      {md5, kMd5 + "  not\\nescaped", E, MD5, "not\\nescaped"},
      {md5, "MD5 (tagged (1).txt) = " + kMd5, E, MD5, "tagged (1).txt"},
      {md5, "SHA256 (t) = " + kSha256, E, DigestAlgorithm::Sha256, "t"},
      {md5, "\\SHA256 (a\\nb) = " + kSha256, E, DigestAlgorithm::Sha256, "a\nb"},
      {md5, "BLAKE2b (t) = " + kSha512, E, DigestAlgorithm::Blake2b512, "t"},
      {md5, "BLAKE2b-256 (t) = " + kSha256, M, MD5, ""},
      {md5, "MD5 (t) = " + kSha256, M, MD5, ""},
      {md5, "MD5 () = " + kMd5, M, MD5, ""},
      {md5, kSha256 + "  by-length", E, DigestAlgorithm::Sha256, "by-length"},
      {md5, kSha512 + "  by-length", E, DigestAlgorithm::Sha512, "by-length"},
      {sha512, kSha512 + "  f", E, DigestAlgorithm::Sha512, "f"},
      {b2, kSha512 + "  f", E, DigestAlgorithm::Blake2b512, "f"},
      {b2, kSha256 + "  f", E, DigestAlgorithm::Sha256, "f"},
      {md5, "", I, MD5, ""},
      {md5, "   \t", I, MD5, ""},
      {md5, "# made at burn time", I, MD5, ""},
      {md5, kMd5, M, MD5, ""},
      {md5, kMd5 + "  ", M, MD5, ""},
      {md5, std::string(31, 'a') + "  odd", M, MD5, ""},
      {md5, std::string(30, 'a') + "  short", M, MD5, ""},
      {md5, "zz" + std::string(30, 'a') + "  nothex", M, MD5, ""},
      {md5, "-----BEGIN PGP SIGNED MESSAGE-----", M, MD5, ""},
      {sfv, "song one.mp3 0A1b2C3d", E, DigestAlgorithm::Crc32, "song one.mp3"},
      {sfv, "tabbed\t0a1b2c3d\r", E, DigestAlgorithm::Crc32, "tabbed"},
      {sfv, "; made by a ripper", I, MD5, ""},
      {sfv, "", I, MD5, ""},
      {sfv, "short 0a1b2c", M, MD5, ""},
      {sfv, "0a1b2c3d", M, MD5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.line));
    const ListLine line = ParseListLine(c.line, c.kind);
    EXPECT_EQ(line.kind, c.expected);
    if (c.expected != ListLine::Entry) continue;
    EXPECT_EQ(line.algorithm, c.algorithm);
    EXPECT_EQ(line.name, c.name);
    // The digest is kept as bytes, not as hex text, so the 32 digits of an MD5 line must come out
    // as 16 elements.
    EXPECT_EQ(line.digest.size(), DigestLength(c.algorithm));
  }
  // Pins the byte order: the digits pair up from the left, so 0a1b2c3d gives 0x0a first and 0x3d
  // last, whatever the machine's own order.
  EXPECT_EQ(ParseListLine("song 0a1b2c3d", sfv).digest, (std::vector<unsigned char>{0x0a, 0x1b, 0x2c, 0x3d}));
}

TEST(ChecksumList, RecognisedByNameInAnyCase) {
  struct Case {
    std::string name;
    bool list;
    ListFormat format;
    DigestAlgorithm algorithm;
  };
  const auto S = ListFormat::Sums;
  // A name counts either as a whole (MD5SUMS, md5sum.txt) or by its ending, and an ending needs
  // something before it: ".md5" alone is no list. Only the last ending matters, so the signature
  // files SHA256SUMS.gpg and x.sha256.asc are not taken for lists.
  const Case cases[] = {
      {"md5sum.txt", true, S, DigestAlgorithm::Md5},
      {"MD5SUM.TXT", true, S, DigestAlgorithm::Md5},
      {"MD5SUMS", true, S, DigestAlgorithm::Md5},
      {"md5sums", true, S, DigestAlgorithm::Md5},
      {"SHA1SUMS", true, S, DigestAlgorithm::Sha1},
      {"SHA256SUMS", true, S, DigestAlgorithm::Sha256},
      {"Sha256Sums", true, S, DigestAlgorithm::Sha256},
      {"SHA512SUMS", true, S, DigestAlgorithm::Sha512},
      {"B2SUMS", true, S, DigestAlgorithm::Blake2b512},
      {"disc.iso.md5", true, S, DigestAlgorithm::Md5},
      {"disc.iso.SHA1", true, S, DigestAlgorithm::Sha1},
      {"x.sha256", true, S, DigestAlgorithm::Sha256},
      {"x.sha512", true, S, DigestAlgorithm::Sha512},
      {"album.SFV", true, ListFormat::Sfv, DigestAlgorithm::Crc32},
      {"SHA256SUMS.gpg", false, S, DigestAlgorithm::Md5},
      {"md5", false, S, DigestAlgorithm::Md5},
      {".md5", false, S, DigestAlgorithm::Md5},
      {"readme.txt", false, S, DigestAlgorithm::Md5},
      {"x.sha256.asc", false, S, DigestAlgorithm::Md5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto kind = RecogniseList(c.name);
    // A wrong answer ends the test here, so the continue below skips just the rows where no list
    // was expected; their format and algorithm are fillers.
    ASSERT_EQ(kind.has_value(), c.list);
    if (!kind) continue;
    EXPECT_EQ(kind->format, c.format);
    EXPECT_EQ(kind->algorithm, c.algorithm);
  }
}

TEST(ChecksumList, NamesStayBelowTheListsDirectory) {
  struct Case {
    std::string directory;
    std::string name;
    std::optional<std::string> path;
  };
  // Empty and "." parts are dropped, so e//./f in d becomes d/e/f. A ".." part is refused wherever
  // it stands, even in e/../f, which would stay below d. An absolute name is refused too, as is
  // one with nothing left to name a file.
  const Case cases[] = {
      {"", "a", "a"},
      {"", "./a/b", "a/b"},
      {"d", "e/f", "d/e/f"},
      {"d", "e//./f", "d/e/f"},
      {"d", "../outside", std::nullopt},
      {"d", "e/../../x", std::nullopt},
      {"d", "e/../f", std::nullopt},
      {"", "/etc/passwd", std::nullopt},
      {"", ".", std::nullopt},
      {"", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directory + " | " + c.name);
    EXPECT_EQ(ResolveListedName(c.directory, c.name), c.path);
  }
}

// ------------------------------------------------------------- real lists

std::string Tool(const std::vector<std::string>& argv, const std::string& directory) {
  testing::RunOptions options;
  // The tools write names as they are given, so the working directory decides what the names in a
  // list are relative to. It has to be the directory the list will lie in.
  options.workingDirectory = directory;
  const testing::RunResult result = testing::Run(argv, 30s, options);
  // Throwing ends the calling test at once. A list made from a failed tool's partial output would
  // otherwise make the later counts fail for the wrong reason.
  if (!result.exited || result.exitCode != 0)
    throw std::runtime_error(argv.front() + " failed: " + result.err);
  return result.out;
}

// An SFV of files, CRCs by python's zlib.crc32.
std::string Sfv(const std::vector<std::string>& names, const std::string& directory) {
  std::vector<std::string> argv = {"python3", "-c",
                                   "import sys, zlib\n"
                                   "print('; written by the test')\n"
                                   "for n in sys.argv[1:]:\n"
                                   "    print('%s %08X' % (n, zlib.crc32(open(n, 'rb').read())))\n"};
  // The names follow the script as arguments of their own and no shell is between, so "song
  // one.mp3" reaches sys.argv as one name, space included.
  argv.insert(argv.end(), names.begin(), names.end());
  return Tool(argv, directory);
}

struct VerifiedCheck {
  Outcome outcome;
  int errorCount;
  ChecksumFindings findings;
  std::vector<std::string> log;
};

VerifiedCheck Check(const std::string& root, const std::string& logPath) {
  RecordingDisplay display;
  Verifier verifier;
  CheckRun job(CheckTarget::Directory(root, "TEST"), testing::Unverified(logPath), display);
  // The verifier has to be attached before Execute: it works from the contents the walk reads in
  // its one pass, and there is no second pass for it to catch up in.
  job.Observe(verifier);
  job.Execute();
  VerifiedCheck run{job.Outcome(), job.State().ErrorCount, verifier.Findings(), {}};
  std::istringstream log(testing::ReadFile(logPath));
  for (std::string line; std::getline(log, line);) run.log.push_back(line);
  return run;
}

// Lets findings be compared without fixing the order the walk met the files in. It also hides
// duplicates, so tests that care about them check the size as well.
std::set<std::string> Set(const std::vector<std::string>& paths) { return {paths.begin(), paths.end()}; }

// The log lines from a directory's DIR: line to the next.
std::vector<std::string> Section(const std::vector<std::string>& log, const std::string& directory) {
  // The DIR: line itself is left out. A directory that has no DIR: line gives the same empty
  // result as one with nothing logged under it.
  std::vector<std::string> lines;
  bool in = false;
  for (const std::string& line : log) {
    if (line.rfind("DIR:", 0) == 0 || line == "All done")
      in = line == "DIR:   " + directory;
    else if (in)
      lines.push_back(line);
  }
  return lines;
}

TEST(Verify, RealListsNameExactlyTheAlteredAndMissingFiles) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_PROGRAM("b2sum");
  ZODIZEDE_REQUIRE_PROGRAM("python3");
  TempDir work;
  const std::string volume = work.Path("volume");
  const std::string newline = "new\nline";
  testing::MakeTree(volume, {{"a file.txt", 1000},
                             {"*star", 70000},
                             {"changed.bin", 200000},
                             {"gone.txt", 10},
                             {"b2 only.dat", 131072},
                             {"unlisted.dat", 5000},
                             {"deep/er/two.dat", 65537},
                             {"deep/also unlisted", 0},
                             {"music/song one.mp3", 300000},
                             {"music/song2.mp3", 4096},
                             {"realdir/inside.txt", 20},
                             {"empty", 0}});
  testing::WriteFile(volume + "/" + newline, 77);
  // Lies beside the volume, not in it. md5sum gives it a true digest below, so only refusing the
  // name, not a mismatch, can keep it out of the findings.
  testing::WriteFile(work.Path("outside"), 100);
  // Makes linkdir/inside.txt a name that md5sum can open but that leads through a link. The check
  // counts that line as malformed, though the file it reaches is in the volume.
  ASSERT_EQ(::symlink("realdir", (volume + "/linkdir").c_str()), 0);

  // Each list as its tool writes it, from the volume's own directory (or the
  // music directory), before anything was altered.
  struct ListMade {
    std::string path;
    std::string text;
  };
  const std::vector<ListMade> lists = {
      {"MD5SUMS", Tool({"md5sum", "a file.txt", "*star", "changed.bin", "gone.txt", "deep/er/two.dat",
                        newline, "../outside", "linkdir/inside.txt", "empty"},
                       volume)},
      {"tagged.sha256", Tool({"sha256sum", "--tag", "a file.txt", "changed.bin"}, volume)},
      {"B2SUMS", Tool({"b2sum", "--binary", "changed.bin", "b2 only.dat"}, volume)},
      {"music/album.sfv", Sfv({"song one.mp3", "song2.mp3"}, volume + "/music")},
  };
  for (const ListMade& list : lists) testing::WriteFile(volume + "/" + list.path, list.text);
  ASSERT_NE(lists[0].text.find("\\"), std::string::npos) << "md5sum escapes the newline";

  // Altered after the lists were made: one byte, a longer file, new content.
  std::string changed = testing::ReadFile(volume + "/changed.bin");
  // Flips one bit and keeps the size at 200000, so only the digest can tell. Offset 150000 is in
  // the third 64 KiB block, which shows that the content is hashed beyond its beginning.
  changed[150000] ^= 1;
  testing::WriteFile(volume + "/changed.bin", changed);
  testing::WriteFile(volume + "/deep/er/two.dat", 65538);
  // The string_view makes this the file's content, ten bytes in place of 4096; a number there
  // would be a size.
  testing::WriteFile(volume + "/music/song2.mp3", std::string_view("other song"));
  ASSERT_EQ(::unlink((volume + "/gone.txt").c_str()), 0);

  // The watch starts only now because md5sum itself opened the outside file while the lists were
  // made. Non-blocking matters as well: with no event waiting, the read after the check returns -1
  // at once instead of hanging.
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, work.Path("outside").c_str(), IN_OPEN | IN_ACCESS), 0);

  testing::FaultFs fs(volume);
  TempDir logDir;
  const VerifiedCheck run = Check(fs.MountPoint(), logDir.Path("ravide.log"));

  char event[4096];
  EXPECT_EQ(::read(watch, event, sizeof event), -1) << "a file outside the volume was opened";
  ::close(watch);

  ASSERT_EQ(run.outcome, Outcome::Checked);
  // A mismatch is not a read error: three files differ, yet the outcome stays Checked and the
  // error count 0.
  EXPECT_EQ(run.errorCount, 0);
  const ChecksumFindings& found = run.findings;
  EXPECT_EQ(Set(found.mismatched),
            (std::set<std::string>{"changed.bin", "deep/er/two.dat", "music/song2.mp3"}));
  EXPECT_EQ(found.mismatched.size(), 3u) << "changed.bin, named by three lists, is one file that differs";
  EXPECT_TRUE(found.missingKnown);
  EXPECT_EQ(found.missing, std::vector<std::string>{"gone.txt"});
  EXPECT_TRUE(found.unreadable.empty());
  // ../outside, and the name through the link.
  EXPECT_EQ(found.malformedLines, 2);
  // a file.txt (two lists), *star, the newline name, b2 only.dat, song one.mp3, empty.
  EXPECT_EQ(found.verified, 6);
  ASSERT_EQ(found.lists.size(), 4u);
  std::set<std::pair<std::string, std::string>> listed;
  for (const ChecksumListFound& list : found.lists) {
    EXPECT_FALSE(list.readError);
    listed.insert({list.path, list.algorithm});
  }
  EXPECT_EQ(listed, (std::set<std::pair<std::string, std::string>>{{"MD5SUMS", "MD5"},
                                                                   {"tagged.sha256", "SHA256"},
                                                                   {"B2SUMS", "BLAKE2b"},
                                                                   {"music/album.sfv", "CRC32"}}));

  // Each MISMATCH: line under its own directory, by name; nothing else new.
  const std::string root = fs.MountPoint();
  EXPECT_EQ(Section(run.log, root), std::vector<std::string>{"MISMATCH: changed.bin"});
  EXPECT_EQ(Section(run.log, root + "/deep/er"), std::vector<std::string>{"MISMATCH: two.dat"});
  EXPECT_EQ(Section(run.log, root + "/music"), std::vector<std::string>{"MISMATCH: song2.mp3"});
  EXPECT_EQ(Section(run.log, root + "/deep"), std::vector<std::string>{});
  // Counted over the whole log, since the sections above would not show a MISMATCH: line that
  // landed under some other directory.
  EXPECT_EQ(std::count_if(run.log.begin(), run.log.end(),
                          [](const std::string& line) { return line.rfind("MISMATCH: ", 0) == 0; }),
            3);
  EXPECT_EQ(run.log.back(), "All done");
}

// The two faults cover both sides of a comparison: a list that cannot be read, and a listed file
// that cannot. Each adds one to the error count, while the altered sub/changed adds none.
TEST(Verify, UnreadableListAndUnreadableListedFileAreOneReadErrorEach) {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir work;
  const std::string volume = work.Path("volume");
  testing::MakeTree(volume, {{"fine.bin", 100000}, {"bad.bin", 300000}, {"sub/changed", 5000}});
  testing::WriteFile(volume + "/SHA256SUMS", Tool({"sha256sum", "fine.bin", "sub/changed"}, volume));
  testing::WriteFile(volume + "/good.md5", Tool({"md5sum", "fine.bin", "bad.bin", "sub/changed"}, volume));
  // Altered: the unreadable list names it too but adds nothing; the readable
  // one gives its one mismatch.
  testing::WriteFile(volume + "/sub/changed", 5001);

  // Each fault covers a single byte. SHA256SUMS fails at its very start; bad.bin fails at 140000
  // of 300000, after its first blocks were read, so its digest can never be completed.
  testing::FaultFs fs(
      volume, {testing::Fault::Eio("/SHA256SUMS", 0, 1), testing::Fault::Eio("/bad.bin", 140000, 140001)});
  TempDir logDir;
  const VerifiedCheck run = Check(fs.MountPoint(), logDir.Path("ravide.log"));
  ASSERT_EQ(run.outcome, Outcome::ReadErrors);
  EXPECT_EQ(run.errorCount, 2);
  // A file without a whole digest is reported as unreadable, neither as differing nor as verified.
  // That leaves fine.bin as the one file verified.
  EXPECT_EQ(run.findings.unreadable, std::vector<std::string>{"bad.bin"});
  EXPECT_EQ(run.findings.mismatched, std::vector<std::string>{"sub/changed"});
  EXPECT_TRUE(run.findings.missing.empty());
  EXPECT_EQ(run.findings.verified, 1);
  ASSERT_EQ(run.findings.lists.size(), 2u);
  for (const ChecksumListFound& list : run.findings.lists)
    EXPECT_EQ(list.readError, list.path == "SHA256SUMS");

  std::vector<std::string> marked;
  for (const std::string& line : run.log)
    if (line.rfind("ERROR: ", 0) == 0 || line.rfind("MISMATCH: ", 0) == 0) marked.push_back(line);
  EXPECT_EQ(Set(marked), (std::set<std::string>{"ERROR: SHA256SUMS", "ERROR: bad.bin", "MISMATCH: changed"}));
  // The set above would swallow a repeated line; the count shows that none of the three was logged
  // twice.
  EXPECT_EQ(marked.size(), 3u);
}

TEST(Verify, ListThatNamesItselfOrAListReadBeforeIsNotAMismatch) {
  TempDir volume, logDir;
  testing::MakeTree(volume.Path(), {{"a", 1000}, {"b", 70000}});
  // "sha256sum * > SHA256SUMS": the shell makes the list empty before the
  // tool hashes it, so the list names itself with the digest of nothing.
  testing::WriteFile(volume.Path("SHA256SUMS"), std::string_view());
  // The tool runs before its output is written, so it hashes the still empty list. Once written,
  // the list no longer has the digest it gives for itself, and a plain comparison would call it
  // altered.
  testing::WriteFile(volume.Path("SHA256SUMS"), Tool({"sha256sum", "SHA256SUMS", "a", "b"}, volume.Path()));
  testing::WriteFile(volume.Path("MD5SUMS"), Tool({"md5sum", "SHA256SUMS", "a"}, volume.Path()));
  testing::WriteFile(volume.Path("a.md5"), Tool({"md5sum", "MD5SUMS", "SHA256SUMS"}, volume.Path()));
  const VerifiedCheck run = Check(volume.Path(), logDir.Path("ravide.log"));
  ASSERT_EQ(run.outcome, Outcome::Checked);
  EXPECT_TRUE(run.findings.mismatched.empty());
  EXPECT_TRUE(run.findings.missing.empty());
  EXPECT_EQ(run.findings.malformedLines, 0);
  // a and b at least; the lists themselves only when named before they were read.
  EXPECT_GE(run.findings.verified, 2);
  // Four is the most possible: a, b, SHA256SUMS and MD5SUMS. How many of the two lists are counted
  // depends on the order in which the lists are read, so the test fixes only the range.
  EXPECT_LE(run.findings.verified, 4);
}

TEST(Verify, StoppedWalkCallsNothingMissing) {
  TempDir volume;
  // Files of a directory are read before its subdirectories, so z/b is still unread whenever the
  // walk is inside a. Four blocks give a a step at exactly 50 percent.
  testing::MakeTree(volume.Path(), {{"a", 4 * 65536}, {"z/b", 10}});
  testing::WriteFile(volume.Path("MD5SUMS"), Tool({"md5sum", "a", "z/b"}, volume.Path()));
  RecordingDisplay display;
  Verifier verifier;
  CheckRun job(CheckTarget::Directory(volume.Path(), "TEST"), testing::Unverified(""), display);
  job.Observe(verifier);
  // The stop comes from within a display step, in the middle of the file, so it always falls at
  // the same place without any timing. The hook needs the job itself, which is why this test does
  // not use Check.
  display.onStep = [&](const testing::DisplayStep& step) {
    if (step.kind == testing::DisplayStep::Progress && step.state.CurrentFile == "a" &&
        step.state.FilePercent == 50)
      job.Stop();
  };
  job.Execute();
  ASSERT_EQ(job.Outcome(), Outcome::Stopped);
  // z/b is there but was never reached. A stopped walk cannot tell unreached from missing, so it
  // leaves the question open and lists nothing; a, read only halfway, counts neither as verified
  // nor as mismatched.
  EXPECT_FALSE(verifier.Findings().missingKnown);
  EXPECT_TRUE(verifier.Findings().missing.empty());
  EXPECT_TRUE(verifier.Findings().mismatched.empty());
  EXPECT_EQ(verifier.Findings().verified, 0);
}

}  // namespace
}  // namespace zodizede
