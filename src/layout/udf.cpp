/*
 * Turns a UDF volume into holdings: byte ranges of the device, each tied to a file, a structure or
 * nothing known. ReadUdfLayout hands libudfread the descriptor through two callbacks, and once the
 * library accepts the volume it adds the leading structures, then the anchors, then the files met
 * on a walk from the root. All of them go into one collector, which can also end the walk early by
 * being full. The gaps are filled last, since they depend on what was added before.
 */
#include "layout/udf.h"

#include <udfread/blockinput.h>
#include <udfread/udfread.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>

namespace zodizede::layout {
namespace {

constexpr std::int64_t kSector = 2048;
// A tree that names itself as its own subdirectory is cut here, and so is
// one that is merely huge.
constexpr int kDepthLimit = 64;
constexpr std::int64_t kEntryLimit = 1 << 20;

// All or nothing: an interrupted read is retried, while an error or the end of the device before
// `length` bytes gives false.
bool ReadAt(int fd, std::int64_t offset, void* buffer, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n =
        pread(fd, static_cast<char*>(buffer) + done, length - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::uint32_t Le32(const unsigned char* p) {
  return p[0] | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16 |
         static_cast<std::uint32_t>(p[3]) << 24;
}

Holding Structure(const char* name) {
  Holding h;
  h.kind = HoldingKind::Structure;
  h.structure = name;
  return h;
}

// The device as libudfread's block input: its structure first, then the
// descriptor it reads.
struct Input {
  // Must stay the first member: the callbacks get a pointer to it and cast that back to Input.
  udfread_block_input base;
  int fd;
  std::int64_t size;
};

int ReadBlocks(udfread_block_input* input, uint32_t lba, void* buffer, uint32_t blocks, int) {
  const auto* self = reinterpret_cast<Input*>(input);
  std::uint32_t done = 0;
  while (done < blocks) {
    const ssize_t n = pread(self->fd, static_cast<char*>(buffer) + done * kSector, (blocks - done) * kSector,
                            (static_cast<off_t>(lba) + done) * kSector);
    if (n < 0 && errno == EINTR) continue;
    // Covers an error, the end and less than one block. A longer read counts in whole blocks:
    // after 5000 bytes, done grows by 2 and the next read starts at byte 4096, fetching the
    // partial block again.
    if (n < kSector) break;
    done += static_cast<std::uint32_t>(n / kSector);
  }
  return static_cast<int>(done);
}

uint32_t SizeInBlocks(udfread_block_input* input) {
  return static_cast<uint32_t>(
      std::min<std::int64_t>(reinterpret_cast<Input*>(input)->size / kSector, UINT32_MAX));
}

struct UdfWalk {
  Collector& collector;
  // Shared by the whole recursion, so the limit holds for the tree and not per directory.
  std::int64_t entries = 0;

  void AddFile(UDFFILE* file, const std::string& path) {
    const std::int64_t size = udfread_file_size(file);
    if (size <= 0) return;
    const std::int64_t blocks = std::min<std::int64_t>((size + kSector - 1) / kSector, UINT32_MAX);
    Holding h;
    h.kind = HoldingKind::File;
    h.path = path;
    // The library gives a file's blocks one at a time; consecutive ones are
    // joined into one extent before it is tested against the asked ranges.
    std::int64_t runStart = -1, runLba = 0, runLength = 0;
    // Blocks at 300, 301 and 500 become two holdings: bytes 614400 to 618496 at file offset 0, and
    // 1024000 to 1026048 at file offset 4096.
    const auto flush = [&] {
      if (runStart < 0) return;
      h.fileOffset = runStart * kSector;
      collector.Add({runLba * kSector, (runLba + runLength) * kSector}, h);
      runStart = -1;
    };
    for (std::int64_t b = 0; b < blocks && !collector.Full(); ++b) {
      const std::uint32_t lba = udfread_file_lba(file, static_cast<uint32_t>(b));
      if (lba == 0) {  // in the file entry itself, or not recorded
        flush();
        continue;
      }
      if (runStart >= 0 && lba == runLba + runLength) {
        ++runLength;
        continue;
      }
      flush();
      runStart = b;
      runLba = lba;
      runLength = 1;
    }
    // The last run has no later block to close it.
    flush();
  }

  void Walk(UDFDIR* dir, const std::string& path, int depth) {
    udfread_dirent entry;
    while (udfread_readdir(dir, &entry) != nullptr && ++entries < kEntryLimit && !collector.Full()) {
      if (entry.d_name == nullptr) continue;
      const std::string name = entry.d_name;
      if (name == "." || name == ".." || name.empty()) continue;
      const std::string child = path + (path == "/" ? "" : "/") + name;
      if (entry.d_type == UDF_DT_DIR) {
        // The root is depth 0, so a directory at depth 64 still has its files added, but its
        // subdirectories are not opened.
        if (depth >= kDepthLimit) continue;
        if (UDFDIR* sub = udfread_opendir_at(dir, name.c_str())) {
          Walk(sub, child, depth + 1);
          udfread_closedir(sub);
        }
      } else if (entry.d_type == UDF_DT_REG) {
        if (UDFFILE* file = udfread_file_openat(dir, name.c_str())) {
          AddFile(file, child);
          udfread_file_close(file);
        }
      }
    }
  }
};

}  // namespace

bool AddUdfStructures(int fd, std::int64_t size, Collector& collector) {
  const std::int64_t sectors = size / kSector;
  bool found = false;
  for (const std::int64_t at : {std::int64_t{256}, sectors - 256, sectors - 1}) {
    std::array<unsigned char, 32> anchor{};
    // On a small device the places counted from the end can fall too low: with 300 sectors, N-256
    // is 44 and is skipped, while 299 is tried.
    if (at < 256 || at >= sectors || !ReadAt(fd, at * kSector, anchor.data(), anchor.size())) continue;
    // An anchor volume descriptor pointer: tag identifier 2.
    if (anchor[0] != 2 || anchor[1] != 0) continue;
    collector.Add({at * kSector, (at + 1) * kSector}, Structure("anchor"));
    found = true;
    // Its main and reserve volume descriptor sequences (length in bytes,
    // then the first sector), cut to the device.
    for (const std::size_t field : {std::size_t{16}, std::size_t{24}}) {
      // The length comes from the medium, so it is capped at 1 MiB, or 512 sectors. A length of
      // 32768 at sector 32 gives bytes 65536 to 98304.
      const std::int64_t length = std::min<std::int64_t>(Le32(&anchor[field]), 1 << 20);
      const std::int64_t first = Le32(&anchor[field + 4]);
      if (length == 0 || first >= sectors) continue;
      collector.Add({first * kSector, std::min(sectors, first + (length + kSector - 1) / kSector) * kSector},
                    Structure("volume descriptor sequence"));
    }
  }
  return found;
}

Layout ReadUdfLayout(int fd, std::int64_t size, Collector collector) {
  // Declared before the library's handle and used until udfread_close, as the library keeps a
  // pointer to it. The descriptor stays the caller's to close.
  Input input{};
  input.base.read = ReadBlocks;
  input.base.size = SizeInBlocks;
  input.fd = fd;
  input.size = size;
  udfread* udf = udfread_init();
  if (udf == nullptr) return {};
  if (udfread_open_input(udf, &input.base) < 0) {
    udfread_close(udf);
    return {};
  }
  collector.Add({0, 16 * kSector}, Structure("system area"));
  // The volume recognition sequence: its descriptors from sector 16 on.
  for (std::int64_t sector = 16; sector < 16 + 16; ++sector) {
    std::array<unsigned char, 6> head{};
    if (!ReadAt(fd, sector * kSector, head.data(), head.size())) break;
    // Skips the type byte that precedes the five-character identifier.
    const std::string_view id(reinterpret_cast<const char*>(head.data()) + 1, 5);
    if (id != "BEA01" && id != "NSR02" && id != "NSR03" && id != "TEA01" && id != "BOOT2" && id != "CD001")
      break;
    collector.Add({sector * kSector, (sector + 1) * kSector}, Structure("volume recognition sequence"));
    if (id == "TEA01") break;
  }
  AddUdfStructures(fd, size, collector);
  if (UDFDIR* root = udfread_opendir(udf, "/")) {
    UdfWalk walk{collector};
    walk.Walk(root, "/", 0);
    udfread_closedir(root);
  }
  udfread_close(udf);
  // Must follow all other additions: a default Holding marks what none of them claimed as unknown.
  for (const Range& gap : collector.Gaps()) collector.Add(gap, Holding{});
  return collector.Take("udf");
}

}  // namespace zodizede::layout
