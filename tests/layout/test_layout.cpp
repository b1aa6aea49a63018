// What ranges of a device hold, on images made by each file system's own
// tools, with the places found by their own tools (debugfs, dumpe2fs,
// sleuthkit's istat and ifind, dump.exfat, xorriso, isoinfo) and not by the
// code under test; crafted images and lying helpers end cleanly, unnamed.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "layout/layout.h"
#include "layout/texts.h"
#include "support.h"

namespace zodizede::layout {
namespace {

using namespace std::chrono_literals;
using testing::Run;
using testing::TempDir;
using testing::WriteFile;

const std::string kHelper = ZODIZEDE_LAYOUT_HELPER;

std::string Sh(const std::string& command) {
  const auto result = testing::Run({"/bin/sh", "-c", command}, 60s);
  if (!result.exited || result.exitCode != 0)
    throw std::runtime_error(command + " failed: " + result.err + result.out);
  return result.out;
}

// Every number in `text` after `after` (or all of them).
std::vector<std::int64_t> Numbers(const std::string& text, const std::string& after = "") {
  const std::size_t at = after.empty() ? 0 : text.find(after);
  if (at == std::string::npos) throw std::runtime_error("no " + after + " in " + text);
  std::vector<std::int64_t> numbers;
  bool inNumber = false;
  for (std::size_t i = at + after.size(); i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (digit && !inNumber) numbers.push_back(0);
    if (digit) numbers.back() = numbers.back() * 10 + (text[i] - '0');
    inNumber = digit;
  }
  return numbers;
}

Layout Hold(const std::string& device, std::vector<Range> ranges, Bounds bounds = {}) {
  LayoutOptions options;
  options.helper = kHelper;
  options.bounds = bounds;
  return WhatRangesHold(device, ranges, options);
}

// The holdings of `layout` that meet `range`, as one line each, for
// messages and for comparing.
std::string Describe(const Holding& h) {
  std::ostringstream out;
  out << h.range.begin << "-" << h.range.end << " ";
  switch (h.kind) {
    case HoldingKind::File: out << "file " << h.path << " @" << h.fileOffset; break;
    case HoldingKind::Directory: out << "directory " << h.path; break;
    case HoldingKind::Structure: out << "structure " << h.structure; break;
    case HoldingKind::Unused: out << "unused"; break;
    case HoldingKind::Unknown: out << "unknown"; break;
  }
  return out.str();
}

std::string Describe(const Layout& layout) {
  std::string out = layout.fileSystem + (layout.named ? "" : std::string(" unnamed: ") + layout.why) + "\n";
  for (const Holding& h : layout.holdings) out += Describe(h) + "\n";
  return out;
}

// The one holding of `layout` over exactly `range`.
const Holding& Only(const Layout& layout, const Range& range) {
  std::vector<const Holding*> found;
  for (const Holding& h : layout.holdings)
    if (h.range.begin < range.end && range.begin < h.range.end) found.push_back(&h);
  if (found.size() != 1 || !(found[0]->range == range))
    throw std::runtime_error("not one holding over the range in:\n" + Describe(layout));
  return *found[0];
}

void ExpectFile(const Layout& layout, const Range& range, const std::string& path, std::int64_t offset) {
  const Holding& h = Only(layout, range);
  EXPECT_EQ(h.kind, HoldingKind::File) << Describe(layout);
  EXPECT_EQ(h.path, path) << Describe(layout);
  EXPECT_EQ(h.fileOffset, offset) << Describe(layout);
}

void ExpectStructure(const Layout& layout, const Range& range, const std::string& name) {
  const Holding& h = Only(layout, range);
  EXPECT_EQ(h.kind, HoldingKind::Structure) << Describe(layout);
  EXPECT_EQ(h.structure, name) << Describe(layout);
}

void ExpectDirectory(const Layout& layout, const Range& range, const std::string& path,
                     const std::string& lists) {
  const Holding& h = Only(layout, range);
  EXPECT_EQ(h.kind, HoldingKind::Directory) << Describe(layout);
  EXPECT_EQ(h.path, path) << Describe(layout);
  EXPECT_NE(std::find(h.listing.begin(), h.listing.end(), lists), h.listing.end()) << Describe(layout);
}

// The tree every image holds: a file of many blocks, a directory with a
// file, and a name with a line break and a backslash in it.
const std::string kOddName = "line\nbreak\\x";

void MakeTree(const TempDir& dir) {
  testing::MakeDirs(dir.Path("tree/sub"));
  WriteFile(dir.Path("tree/big.bin"), 300000);
  WriteFile(dir.Path("tree/sub/small.txt"), "small\n");
  WriteFile(dir.Path("tree/" + kOddName), 5000);
}

std::string Quote(const std::string& path) { return "'" + path + "'"; }

// The tree in a 4 MB ext4 image of 1 KiB blocks, as mkfs.ext4 copies it.
std::string MakeExt4(const TempDir& dir) {
  MakeTree(dir);
  const std::string image = dir.Path("ext4.img");
  Sh("mkfs.ext4 -q -F -b 1024 -d " + dir.Path("tree") + " " + image + " 4M");
  return image;
}

TEST(Layout, Ext4FilesDirectoriesStructuresAndUnusedSpace) {
  ZODIZEDE_REQUIRE_PROGRAM("mkfs.ext4");
  ZODIZEDE_REQUIRE_PROGRAM("debugfs");
  TempDir dir;
  const std::string image = MakeExt4(dir);
  // A device larger than its file system.
  Sh("truncate -s 5M " + image);
  const auto debugfs = [&](const std::string& request) {
    return Sh("debugfs -R " + Quote(request) + " " + image);
  };

  const auto big = Numbers(debugfs("blocks /big.bin"));
  // The odd name's inode from the listing's record "/INODE/MODE/UID/GID/NAME/SIZE/".
  const std::string records = debugfs("ls -p /");
  const std::size_t oddAt = records.find("/line\nbreak");
  ASSERT_NE(oddAt, std::string::npos) << records;
  const std::size_t recordAt = records.rfind('\n', oddAt) + 1;
  const auto odd = Numbers(
      debugfs("blocks <" + std::to_string(Numbers(records.substr(recordAt, oddAt - recordAt))[0]) + ">"));
  const auto sub = Numbers(debugfs("blocks /sub"));
  const auto journal = Numbers(debugfs("blocks <8>"));
  const auto inodeTable = Numbers(Sh("dumpe2fs " + image + " 2>/dev/null"), "Inode table at ");
  const auto blockBitmap = Numbers(Sh("dumpe2fs " + image + " 2>/dev/null"), "Block bitmap at ");
  const auto free = Numbers(debugfs("ffb 1 3500"), "Free blocks found: ");
  ASSERT_GT(big.size(), 200u);
  ASSERT_EQ(sub.size(), 1u);
  ASSERT_GE(odd.size(), 2u);
  ASSERT_FALSE(journal.size() < 6 || inodeTable.empty() || blockBitmap.empty() || free.empty());

  const Range inBig{big[100] * 1024 + 10, big[100] * 1024 + 300};
  const Range inOdd{odd[1] * 1024, odd[1] * 1024 + 1024};
  const Range inSub{sub[0] * 1024 + 512, sub[0] * 1024 + 1024};
  const Range inTable{inodeTable[0] * 1024 + 2048, inodeTable[0] * 1024 + 4096};
  const Range inBitmap{blockBitmap[0] * 1024, blockBitmap[0] * 1024 + 1024};
  const Range inJournal{journal[5] * 1024, journal[5] * 1024 + 1024};
  const Range superblock{1024, 2048};
  const Range unused{free[0] * 1024, free[0] * 1024 + 1024};
  const Range pastTheFileSystem{(4 << 20) + 4096, (4 << 20) + 8192};
  const Range pastTheDevice{6 << 20, (6 << 20) + 512};
  const Layout layout = Hold(image, {inBig, inOdd, inSub, inTable, inBitmap, inJournal, superblock, unused,
                                     pastTheFileSystem, pastTheDevice});
  ASSERT_TRUE(layout.named) << Describe(layout);
  EXPECT_EQ(layout.fileSystem, "ext4");
  ExpectFile(layout, inBig, "/big.bin", 100 * 1024 + 10);
  ExpectFile(layout, inOdd, "/" + kOddName, 1024);
  ExpectDirectory(layout, inSub, "/sub", "small.txt");
  ExpectStructure(layout, inTable, "inode table");
  ExpectStructure(layout, inBitmap, "block bitmap");
  ExpectStructure(layout, inJournal, "journal");
  ExpectStructure(layout, superblock, "superblock");
  EXPECT_EQ(Only(layout, unused).kind, HoldingKind::Unused) << Describe(layout);
  EXPECT_EQ(Only(layout, pastTheFileSystem).kind, HoldingKind::Unused) << Describe(layout);
  EXPECT_EQ(Only(layout, pastTheDevice).kind, HoldingKind::Unknown) << Describe(layout);

  // The same through a block device: a loop device over the image.
  ZODIZEDE_REQUIRE_LOOP();
  const std::string loop = Sh("losetup --find --show --read-only " + image);
  const std::string device = loop.substr(0, loop.find('\n'));
  const Layout onDevice = Hold(device, {inBig, inSub});
  Sh("losetup -d " + device);
  ASSERT_TRUE(onDevice.named) << Describe(onDevice);
  ExpectFile(onDevice, inBig, "/big.bin", 100 * 1024 + 10);
  ExpectDirectory(onDevice, inSub, "/sub", "small.txt");
}

// The sectors istat lists for a name found by ifind (FAT and exFAT).
std::vector<std::int64_t> SectorsOf(const std::string& image, const std::string& path) {
  const auto inode = Numbers(Sh("ifind -n " + Quote(path) + " " + image));
  return Numbers(Sh("istat " + image + " " + std::to_string(inode.at(0))), "Sectors:");
}

TEST(Layout, Fat32) {
  ZODIZEDE_REQUIRE_PROGRAM("mkfs.vfat");
  ZODIZEDE_REQUIRE_PROGRAM("mcopy");
  ZODIZEDE_REQUIRE_PROGRAM("istat");
  TempDir dir;
  MakeTree(dir);
  const std::string image = dir.Path("fat.img");
  Sh("mkfs.vfat -F 32 -C " + image + " 40000 >/dev/null && mcopy -i " + image + " -s " +
     dir.Path("tree/big.bin") + " " + dir.Path("tree/sub") + " ::/");
  const auto big = SectorsOf(image, "/big.bin");
  const auto sub = SectorsOf(image, "/sub");
  const auto fat = Numbers(Sh("fsstat " + image), "* FAT 1: ");

  const Range inBig{big[200] * 512 + 7, big[201] * 512};
  const Range inSub{sub[0] * 512, sub[0] * 512 + 512};
  const Range inFat{fat[0] * 512, fat[0] * 512 + 4096};
  const Range boot{0, 512};
  const Layout layout = Hold(image, {inBig, inSub, inFat, boot});
  ASSERT_TRUE(layout.named) << Describe(layout);
  EXPECT_EQ(layout.fileSystem, "fat32");
  ExpectFile(layout, inBig, "/big.bin", 200 * 512 + 7);
  ExpectDirectory(layout, inSub, "/sub", "small.txt");
  ExpectStructure(layout, inFat, "FAT");
  ExpectStructure(layout, boot, "boot sector");
}

// exFAT's contents are written through exfat-fuse, on a loop device (it
// takes no image file).
TEST(Layout, Exfat) {
  ZODIZEDE_REQUIRE_PROGRAM("mkfs.exfat");
  ZODIZEDE_REQUIRE_PROGRAM("mount.exfat-fuse");
  ZODIZEDE_REQUIRE_PROGRAM("dump.exfat");
  ZODIZEDE_REQUIRE_PROGRAM("istat");
  ZODIZEDE_REQUIRE_LOOP();
  ZODIZEDE_REQUIRE_FUSE();
  TempDir dir;
  MakeTree(dir);
  const std::string image = dir.Path("exfat.img");
  testing::MakeDirs(dir.Path("mnt"));
  Sh("truncate -s 8M " + image + " && mkfs.exfat " + image + " >/dev/null");
  Sh("set -e; L=$(losetup --find --show " + image + "); mount.exfat-fuse $L " + dir.Path("mnt") +
     " >/dev/null 2>&1; cp -r " + dir.Path("tree") + "/big.bin " + dir.Path("tree") + "/sub " +
     dir.Path("mnt") + "; umount " + dir.Path("mnt") + "; losetup -d $L");
  const auto big = SectorsOf(image, "/big.bin");
  const auto sub = SectorsOf(image, "/sub");
  const std::string dump = Sh("dump.exfat " + image);
  const auto fatOffset = Numbers(dump, "FAT Offset(sector offset):").at(0);

  const Range inBig{big[50] * 512, big[52] * 512};
  const Range inSub{sub[0] * 512, sub[0] * 512 + 512};
  const Range inFat{fatOffset * 512, fatOffset * 512 + 512};
  const Layout layout = Hold(image, {inBig, inSub, inFat});
  ASSERT_TRUE(layout.named) << Describe(layout);
  EXPECT_EQ(layout.fileSystem, "exfat");
  ExpectFile(layout, inBig, "/big.bin", 50 * 512);
  ExpectDirectory(layout, inSub, "/sub", "small.txt");
  ExpectStructure(layout, inFat, "FAT");
}

// The start sector of each file xorriso reports.
std::int64_t IsoLba(const std::string& image, const std::string& path) {
  const std::string report =
      Sh("xorriso -indev " + image + " -find " + Quote(path) + " -exec report_lba -- 2>/dev/null");
  return Numbers(report, "File data lba:").at(1);
}

std::uint32_t Le32At(const std::string& image, std::int64_t offset) {
  std::ifstream in(image, std::ios::binary);
  in.seekg(offset);
  unsigned char b[4] = {};
  in.read(reinterpret_cast<char*>(b), 4);
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

TEST(Layout, Iso9660WithRockRidgeAndJoliet) {
  ZODIZEDE_REQUIRE_PROGRAM("xorriso");
  ZODIZEDE_REQUIRE_PROGRAM("isoinfo");
  TempDir dir;
  MakeTree(dir);
  WriteFile(dir.Path("tree/a.bin"), 3000);
  const std::string image = dir.Path("disc.iso");
  Sh("xorriso -as mkisofs -R -J -o " + image + " " + dir.Path("tree") + " 2>/dev/null");
  const std::int64_t big = IsoLba(image, "/big.bin");
  const std::int64_t a = IsoLba(image, "/a.bin");
  const std::int64_t b = IsoLba(image, "/big.bin");
  // The directory's extent as isoinfo lists its "." entry (after the
  // numbers of its mode, size and date), in the Joliet tree the names are
  // read from, and in the primary tree.
  const std::int64_t subLba = Numbers(Sh("isoinfo -J -l -i " + image), "Directory listing of /sub/").at(6);
  const std::int64_t primarySubLba =
      Numbers(Sh("isoinfo -l -i " + image), "Directory listing of /SUB/").at(6);
  // The primary descriptor's type L path table, as the standard places it.
  const std::int64_t pathTable = Le32At(image, 16 * 2048 + 140);

  const Range inBig{big * 2048 + 100 * 2048 + 1, big * 2048 + 101 * 2048};
  const Range inSub{subLba * 2048, subLba * 2048 + 2048};
  const Range descriptor{16 * 2048, 17 * 2048};
  const Range inPathTable{pathTable * 2048, pathTable * 2048 + 10};
  const Range systemArea{4096, 8192};
  const Range inPrimarySub{primarySubLba * 2048, primarySubLba * 2048 + 2048};
  std::vector<Range> asked{inBig, inSub, descriptor, inPathTable, systemArea, inPrimarySub};
  // a.bin's tail and the head of the file after it, in one range.
  const bool adjacent = b == a + 2;
  if (adjacent) asked.push_back({a * 2048 + 2048, b * 2048 + 100});
  const Layout layout = Hold(image, asked);
  ASSERT_TRUE(layout.named) << Describe(layout);
  EXPECT_EQ(layout.fileSystem, "iso9660");
  ExpectFile(layout, inBig, "/big.bin", 100 * 2048 + 1);
  ExpectDirectory(layout, inSub, "/sub", "small.txt");
  ExpectStructure(layout, descriptor, "volume descriptor");
  ExpectStructure(layout, inPathTable, "path table");
  ExpectStructure(layout, systemArea, "system area");
  // The primary tree's directories are not walked: never called unused.
  EXPECT_EQ(Only(layout, inPrimarySub).kind, HoldingKind::Unknown) << Describe(layout);
  if (adjacent) {
    ExpectFile(layout, {a * 2048 + 2048, b * 2048}, "/a.bin", 2048);
    ExpectFile(layout, {b * 2048, b * 2048 + 100}, "/big.bin", 0);
  }
}

// A UDF bridge disc as genisoimage makes it: ISO 9660 names its files, UDF
// its anchors. With the ISO 9660 descriptors blanked, as on a disc that
// has only UDF, libudfread names the same file.
TEST(Layout, Udf) {
  ZODIZEDE_REQUIRE_PROGRAM("genisoimage");
  ZODIZEDE_REQUIRE_PROGRAM("xorriso");
  TempDir dir;
  MakeTree(dir);
  const std::string image = dir.Path("udf.iso");
  Sh("genisoimage -quiet -udf -R -J -o " + image + " " + dir.Path("tree"));
  const std::int64_t big = IsoLba(image, "/big.bin");
  const Range inBig{big * 2048 + 10 * 2048, big * 2048 + 12 * 2048};
  const Range anchor{256 * 2048, 256 * 2048 + 2048};

  const Layout bridge = Hold(image, {inBig, anchor});
  ASSERT_TRUE(bridge.named) << Describe(bridge);
  ExpectFile(bridge, inBig, "/big.bin", 10 * 2048);
  ExpectStructure(bridge, anchor, "anchor");

  // Each "CD001" of the descriptors from sector 16 on, overwritten.
  Sh("python3 -c \"\n"
     "data = bytearray(open('" +
     image +
     "', 'rb').read())\n"
     "for s in range(16, 48):\n"
     "  if data[s * 2048 + 1:s * 2048 + 6] == b'CD001': data[s * 2048 + 1:s * 2048 + 6] = b'XXXXX'\n"
     "open('" +
     image + "', 'wb').write(data)\"");
  const Layout udf = Hold(image, {inBig, anchor});
  ASSERT_TRUE(udf.named) << Describe(udf);
  EXPECT_EQ(udf.fileSystem, "udf");
  ExpectFile(udf, inBig, "/big.bin", 10 * 2048);
  ExpectStructure(udf, anchor, "anchor");
}

TEST(Layout, UnknownFileSystemAndUnreadableDevicesAreUnnamed) {
  TempDir dir;
  WriteFile(dir.Path("zeros.img"), 1 << 20);
  ASSERT_EQ(mkfifo(dir.Path("fifo").c_str(), 0600), 0);
  const struct {
    std::string device;
    const char* why;
  } cases[] = {
      {dir.Path("zeros.img"), kNoKnownFileSystem},
      {dir.Path("missing"), kDeviceUnreadable},
      {dir.Path(), kDeviceUnreadable},        // a directory
      {dir.Path("fifo"), kDeviceUnreadable},  // never waited on
      {"/dev/null", kDeviceUnreadable},       // a character device
  };
  for (const auto& c : cases) {
    const Layout layout = Hold(c.device, {{0, 512}});
    EXPECT_FALSE(layout.named) << c.device;
    EXPECT_STREQ(layout.why, c.why) << c.device;
  }
  LayoutOptions options;
  options.helper = dir.Path("no-such-helper");
  EXPECT_STREQ(WhatRangesHold(dir.Path("zeros.img"), {{0, 512}}, options).why, kHelperMissing);
}

// Helpers that hang, flood, crash or answer beyond what was asked: the
// ranges stay unnamed, within the time bound; a helper that answers well
// is believed (the fake helpers reach the engine).
TEST(Layout, ALyingOrStuckHelperLeavesTheRangesUnnamedInTime) {
  TempDir dir;
  WriteFile(dir.Path("zeros.img"), 1 << 20);
  const struct {
    const char* what;
    const char* script;
    bool named;
  } cases[] = {
      {"hangs", "exec /bin/sleep 60", false},
      {"hangs after closing its output", "exec >&-; exec /bin/sleep 60", false},
      {"floods", "exec /usr/bin/yes unused 0 1", false},
      {"crashes", "kill -SEGV $$", false},
      {"fails", "exit 1", false},
      {"answers beyond the asked range", "printf 'filesystem 657874\\nunused 0 99999\\nend\\n'", false},
      {"answers half", "printf 'filesystem 657874\\nunused 0 512\\n'", false},
      {"answers well", "printf 'filesystem 657874\\nunused 0 512\\nend\\n'", true},
  };
  for (const auto& c : cases) {
    const std::string helper = dir.Path("helper");
    WriteFile(helper, std::string("#!/bin/sh\n") + c.script + "\n");
    ASSERT_EQ(chmod(helper.c_str(), 0755), 0);
    LayoutOptions options;
    options.helper = helper;
    options.bounds.time = 1s;
    options.bounds.answerBytes = 1 << 20;
    const auto start = std::chrono::steady_clock::now();
    const Layout layout = WhatRangesHold(dir.Path("zeros.img"), {{0, 512}}, options);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s) << c.what;
    EXPECT_EQ(layout.named, c.named) << c.what;
    if (!c.named) {
      EXPECT_STREQ(layout.why, kStructuresUnreadable) << c.what;
    }
  }
}

TEST(Layout, TheHelperIsKilledWhenItTriesToOpenAFile) {
  TempDir dir;
  testing::RunOptions request;
  request.input = "end\n";
  WriteFile(dir.Path("zeros.img"), 1 << 20);
  const auto tried = testing::Run(
      {"/bin/sh", "-c", "exec " + kHelper + " --try-open 3<" + dir.Path("zeros.img")}, 30s, request);
  EXPECT_EQ(tried.signal, SIGSYS);
  // Without the open it reads the device and answers.
  const auto plain = testing::Run(
      {"/bin/sh", "-c", "exec " + kHelper + " 3<" + dir.Path("zeros.img") + " | cat"}, 30s, request);
  EXPECT_TRUE(plain.exited);
  EXPECT_EQ(plain.out, "filesystem \nend\n");
}

// Crafted images, made by patching real ones: a directory that contains
// itself, an extent past the end, absurd sizes. The helper answers or
// ends; either way the call returns within its bound.
TEST(Layout, CraftedImagesEndTheHelperOrItsParseCleanly) {
  ZODIZEDE_REQUIRE_PROGRAM("mkfs.ext4");
  ZODIZEDE_REQUIRE_PROGRAM("debugfs");
  ZODIZEDE_REQUIRE_PROGRAM("xorriso");
  ZODIZEDE_REQUIRE_PROGRAM("isoinfo");
  TempDir dir;

  // ext4: /sub linked into itself, big.bin's extent moved past the end,
  // its size absurd.
  const std::string ext4 = MakeExt4(dir);
  const auto big = Numbers(Sh("debugfs -R 'blocks /big.bin' " + ext4));
  Sh("debugfs -w -R 'link /sub /sub/loop' " + ext4 +
     " && debugfs -w -R 'sif /big.bin size 0x7fffffffffffffff' " + ext4);
  // The extent's leaf entry: logical block 0, then its length and start.
  Sh("python3 -c \"import sys\n"
     "data = bytearray(open('" +
     ext4 +
     "', 'rb').read())\n"
     "leaf = (0).to_bytes(4, 'little') + (" +
     std::to_string(big.size()) +
     ").to_bytes(2, 'little') + "
     "(0).to_bytes(2, 'little') + (" +
     std::to_string(big[0]) +
     ").to_bytes(4, 'little')\n"
     "at = data.find(leaf)\n"
     "assert at > 0\n"
     "data[at + 8:at + 12] = (0xfffff000).to_bytes(4, 'little')\n"
     "open('" +
     ext4 + "', 'wb').write(data)\"");

  // ISO 9660: /sub's extent pointed at the root, in every record naming it.
  const std::string iso = dir.Path("disc.iso");
  Sh("xorriso -as mkisofs -R -o " + iso + " " + dir.Path("tree") + " 2>/dev/null");
  const std::string listing = Sh("isoinfo -R -l -i " + iso);
  const std::int64_t root = Numbers(listing, "Directory listing of /\n").at(6);
  const std::int64_t sub = Numbers(listing, "Directory listing of /sub/").at(6);
  Sh("python3 -c \"\n"
     "data = bytearray(open('" +
     iso +
     "', 'rb').read())\n"
     "both = lambda n: n.to_bytes(4, 'little') + n.to_bytes(4, 'big')\n"
     "assert data.count(both(" +
     std::to_string(sub) +
     ")) > 0\n"
     "data = data.replace(both(" +
     std::to_string(sub) + "), both(" + std::to_string(root) +
     "))\n"
     "open('" +
     iso + "', 'wb').write(data)\"");

  // An ext2 image mutated by the fuzzer (tests/fuzz) whose root directory
  // claims a size over which the library would build a block map for
  // minutes: that directory is left unmapped, the structures are named at once.
  const std::string endless = std::string(ZODIZEDE_LAYOUT_FIXTURES) + "/ext2-endless-block-map.img";
  {
    Bounds bounds;
    bounds.time = 10s;
    const auto start = std::chrono::steady_clock::now();
    const Layout layout = Hold(endless, {{0, 1 << 20}}, bounds);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    ASSERT_TRUE(layout.named) << layout.why;
    EXPECT_TRUE(std::any_of(layout.holdings.begin(), layout.holdings.end(), [](const Holding& h) {
      return h.structure == "superblock";
    })) << Describe(layout);
  }

  for (const std::string& image : {ext4, iso}) {
    Bounds bounds;
    bounds.time = 10s;
    const auto start = std::chrono::steady_clock::now();
    const Layout layout = Hold(image, {{0, 1 << 30}}, bounds);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 12s) << image;
    if (layout.named) {
      for (const Holding& h : layout.holdings) EXPECT_LE(h.range.end, 1 << 30) << Describe(h);
    } else {
      EXPECT_STREQ(layout.why, kStructuresUnreadable) << image;
    }
  }
}

}  // namespace
}  // namespace zodizede::layout
