#pragma once
// The walk of one volume: every directory below the root, every regular
// file read from its first byte to its last in 64 KiB blocks.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "log/scanlog.h"
#include "platform/fileservices.h"
#include "scan/blocktimes.h"
#include "scan/damagereport.h"
#include "scan/display.h"
#include "scan/fileobserver.h"
#include "scan/scanstate.h"

namespace zodizede {

inline constexpr std::size_t kBlockSize = 65536;
// A directory's files are read in the order their data lie on the medium,
// this many at a time in the listing's order: the memory a directory of any
// size costs stays bounded, and no file moves further than this from its
// place in the listing (the record's writer follows a reordering that
// short; history/sqlitefollower.cpp).
inline constexpr std::size_t kFilesOrderedAtOnce = 1024;

// Whether a walk reached its end: Failed when a directory could not be
// listed or entered, the medium went, or the check was stopped.
enum class WalkResult { Done, Failed };

struct WalkOptions {
  // Read a failed file on past its failures to its end (zodizede-check --map).
  bool mapDamage = false;
  // Time every block read, to find weak files. Off only to measure its cost.
  bool timeBlocks = true;
  // After the map (mapDamage): go over what it skipped page by page, then
  // try each page that failed retries times more. Off: the map alone, as
  // --map reads; a rescue asks for them.
  bool scrape = false;
  int retries = 0;
  // What an earlier rescue holds: those bytes are not read again, the rest
  // of such a file is read as the map reads past failures (a rescue asks
  // for both). Null: every file read whole.
  HeldBytes* held = nullptr;
};

class Walk {
 public:
  // Directories on another device than rootDevice (mounts inside the
  // volume) are not entered.
  // observers hear of every file, block and skipped entry.
  Walk(ScanState& state, const std::atomic<bool>& terminated, ScanDisplay& display, ScanLog& log,
       dev_t rootDevice, FileObservers& observers, DamageReport& damage, WalkOptions options = {});

  // Walks dir, whose full path is path, and everything below it on the same
  // file system: first its files, then each subdirectory, depth first.
  // WalkResult::Failed when a directory cannot be listed or entered, or on stop.
  WalkResult ScanDirectory(DirectoryHandle& dir, std::string& path);
  // Reads every regular file of dir, those an observer wants first
  // (checksum lists) before the others, in the order their data lie on the
  // medium where the file system tells it (FIEMAP), else in inode order.
  WalkResult CheckDirectoryFiles(const DirectoryHandle& dir, const std::string& path);
  // Reads one file of dir; a failed read is counted, not returned, unless
  // the medium itself has gone: then WalkResult::Failed, after counting the file.
  WalkResult CheckFile(const DirectoryHandle& dir, const std::string& name, const std::string& path);

 private:
  bool Stopped() const noexcept { return terminated_.load(std::memory_order_relaxed); }
  // An entry of the directory being read, and where it is read in order.
  struct OrderedFile {
    std::string name;
    ino_t inode = 0;
    std::uint64_t place = 0;
  };
  // entries (of dir) in the order their data lie on the medium: by the
  // first extent's offset where the file system says it (byData, cleared
  // once it says it cannot), else by inode number, the listing's order
  // among equals.
  static void PutInMediumOrder(const DirectoryHandle& dir, std::vector<OrderedFile>& entries, bool& byData);
  bool StackNearlyFull() const noexcept;
  // path (a directory's full path) and name below the root: "" for the root.
  std::string RelativePath(const std::string& path, const std::string& name = {}) const;
  // The same for a file about to be read, in buffers kept from file to
  // file: the walk allocates nothing per file for it. Valid until the next call.
  const std::string& FileRelativePath(const std::string& path, const std::string& name);
  // The buffer the next read goes into. The ring moves on only once a
  // read's bytes were handed on (HandedOn): a read that hands on nothing
  // reuses the buffer.
  char* Buffer();
  void HandedOn() noexcept;
  // One timed read into the next buffer; the time goes into end when the
  // read succeeded. BytesOf tells where its bytes are.
  ReadOnlyFile::ReadResult TimedRead(ReadOnlyFile& file, std::size_t count, std::int64_t offset, bool at,
                                     FileEnd& end);
  // A successful read's time: a slow one counts, the slowest is kept.
  void NoteTime(std::int64_t ns, std::int64_t offset, FileEnd& end);
  // A positioned read of at most kBlockSize bytes from offset into the next
  // buffer, direct when the file is open for that (the bytes then start
  // past the page below offset), else buffered (BytesOf tells where).
  ReadOnlyFile::ReadResult ReadPage(ReadOnlyFile& file, std::size_t count, std::int64_t offset, FileEnd& end);
  const char* BytesOf(const ReadOnlyFile& file, std::int64_t offset) const;
  // After a buffered read failed at end.bytesRead: the page cache failed a
  // whole folio, so direct reads go on from there to the first page that
  // really fails, handing the good bytes on. True when the file then read
  // to its end after all; false when a page failed (end says where, exact
  // to the page) or when direct reads cannot be had (end keeps the
  // buffered answer). Stops at a stop request, as the read would.
  bool ReadOnDirect(ReadOnlyFile& file, std::int64_t size, FileEnd& end);
  // Reads a failed file of size bytes on from its first failure to its end,
  // filling end's map. False when stopped or when the medium has gone.
  bool MapDamage(ReadOnlyFile& file, std::int64_t size, FileEnd& end);
  // The same over each of ranges (ascending) only: what an earlier rescue
  // lacks of a file. Its failures and skips go into end's map.
  bool MapRanges(ReadOnlyFile& file, const std::vector<ByteRange>& ranges, FileEnd& end);
  // Reads [begin, stop) forward as the map does; false when stopped or when
  // the medium has gone, with the rest from where it stopped untried.
  bool MapForward(ReadOnlyFile& file, std::int64_t begin, std::int64_t stop, FileEnd& end);
  // Reads [range.begin, range.end), which follows failures and lies before
  // readable bytes, back from its end to its first failure; range keeps
  // what is still untried. False when stopped or when the medium has gone.
  bool TrimBack(ReadOnlyFile& file, ByteRange& range, FileEnd& end);
  // The passes after the map: the untried ranges page by page, then the
  // unreadable pages options_.retries times more each. False when stopped
  // or when the medium has gone; end keeps what is still missing.
  bool Scrape(ReadOnlyFile& file, FileEnd& end);
  // Reads range page by page, handing on what reads; the pages that fail
  // are appended to failed. False when stopped or when the medium has
  // gone: then the range's rest from where it stopped is in rest.
  bool TryPages(ReadOnlyFile& file, ByteRange range, FileEnd& end, std::vector<ByteRange>& failed,
                ByteRange& rest);
  // Hands bytes read past a failure to the observers.
  void Recovered(const ReadOnlyFile& file, std::int64_t offset, std::size_t bytes);

  ScanState& state_;
  const std::atomic<bool>& terminated_;
  ScanDisplay& display_;
  ScanLog& log_;
  dev_t rootDevice_;
  FileObservers& observers_;
  DamageReport& damage_;
  WalkOptions options_;
  BlockTimes blockTimes_;
  std::size_t rootLength_;
  // Page-aligned: the kernel copies into it and the fingerprint's and
  // digests' vector loads read it, both at full speed only on whole cache
  // lines (a misaligned block made the fingerprint about 1.7 times slower).
  // Room for a direct read, which starts at a page below the offset asked
  // for and ends at a page above it.
  struct alignas(4096) Block {
    char bytes[kBlockSize + 2 * kDirectAlignment];
  };
  // kBlocksKept + 1 buffers, one per hand-over in turn (see fileobserver.h),
  // each made when first read into: without observers only the first.
  std::array<std::unique_ptr<Block>, kBlocksKept + 1> ring_;
  std::size_t next_ = 0;
  const char* last_ = nullptr;     // the buffer of the last read
  std::string relativeFrom_;       // the directory's full path relativeDirectory_ was made from
  std::string relativeDirectory_;  // below the root
  std::string relativeFile_;
  std::uintptr_t stackLimit_ = 0;     // lowest frame address a directory level may have
  std::vector<OrderedFile> ordered_;  // kept from directory to directory
  // Until the file system says it cannot map files, or directories (one
  // may be mapped and not the other): said once for the volume, as a walk
  // does not leave it.
  bool fileOffsets_ = true;
  bool directoryOffsets_ = true;
  bool readingFirst_ = false;  // files an observer wants first (checksum lists): always read
};

// path + "/" + name, without doubling a trailing slash.
std::string JoinPath(const std::string& path, const std::string& name);

}  // namespace zodizede
