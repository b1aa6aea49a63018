#pragma once
// What stretches of a device hold, read from its file system's own
// structures: the file a bad sector belongs to and where in that file, the
// directory whose listing it carries, or the file system's bookkeeping.
// The medium is hostile input: its structures are parsed in a helper
// process (zodizede-layout) that can read the one open device it is handed
// and write its answer, nothing else; this side bounds its time and its
// answer, and a helper that fails or answers nonsense only leaves the
// ranges unnamed.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace zodizede::layout {

// Device bytes [begin, end).
struct Range {
  std::int64_t begin = 0;
  std::int64_t end = 0;
  friend bool operator==(const Range&, const Range&) = default;
};

enum class HoldingKind { File, Directory, Structure, Unused, Unknown };

// One thing an asked range holds, over the part of it that holds it.
struct Holding {
  Range range;
  HoldingKind kind = HoldingKind::Unknown;
  // File, Directory: from the root ("/DIR/FILE"), bytes as on the medium.
  std::string path;
  // File: where in the file range.begin falls.
  std::int64_t fileOffset = 0;
  // Structure: what of the file system's own it is ("superblock", "FAT",
  // "inode table", "journal", "volume descriptor", "path table", "anchor"...).
  std::string structure;
  // Directory: the names it lists, at most kListingLimit; listingCut when
  // it lists more.
  std::vector<std::string> listing;
  bool listingCut = false;
};

inline constexpr std::size_t kListingLimit = 64;

struct Layout {
  // As the helper names it: "ext4", "fat32", "iso9660", "udf"...; empty when
  // no file system was recognised.
  std::string fileSystem;
  // Sorted by where they begin; an asked range may hold several things
  // (a file's tail and the next file's head), and a block several names
  // (a file with two hard links).
  std::vector<Holding> holdings;
  // False when nothing could be named; `why` then says so in the words of
  // texts.h (a display translates them).
  bool named = false;
  const char* why = nullptr;
};

struct Bounds {
  // The helper is killed past this, and its answer is not waited for.
  std::chrono::milliseconds time{30000};
  // Its address space (the libraries' caches, a large directory's names).
  std::uint64_t memoryBytes = 1024ull << 20;
  // The answer it may give, read and kept by this side.
  std::uint64_t answerBytes = 64ull << 20;
};

struct LayoutOptions {
  Bounds bounds;
  // The helper program; empty: zodizede-layout beside the running program,
  // else where it is installed.
  std::string helper;
};

// Says what each of `ranges` holds on the block device or image file at
// `device`, opened read-only here and handed to the helper. Never fails the
// caller: a device that cannot be opened, a file system nobody knows, a
// helper that crashed, hung or answered nonsense give named = false.
Layout WhatRangesHold(const std::string& device, const std::vector<Range>& ranges,
                      const LayoutOptions& options = {});

// The same over a device already open for reading (buffered, not direct:
// the file systems' libraries read at any offset), which stays the
// caller's: one opened for the user by UDisks2, which the user may not
// open by its name.
Layout WhatRangesHold(int device, const std::vector<Range>& ranges, const LayoutOptions& options = {});

}  // namespace zodizede::layout
