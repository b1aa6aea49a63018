#pragma once
// The damaged and the weak files of a check, as the walk ends their reads,
// and the texts that list them for the window's and
// the terminal's notices.

#include <cstdint>
#include <string>
#include <vector>

#include "scan/fileobserver.h"
#include "text/phrasebook.h"

namespace zodizede {

// A file that failed to read: its open or one of its reads.
struct DamagedFile {
  std::string path;                  // full path
  std::int64_t size = -1;            // -1 when it could not be opened
  std::int64_t firstBadOffset = -1;  // -1 when it could not be opened
  std::int64_t readableBytes = 0;
  std::int64_t exactTo = 0;  // what firstBadOffset is exact to; 0 when not known
  bool mapped = false;       // read on past its failures
  std::vector<ByteRange> unreadable;
  std::vector<ByteRange> untried;
};

// A file that read to its end, but with slow blocks.
struct WeakFile {
  std::string path;  // full path
  std::int64_t size = 0;
  std::int32_t slowBlocks = 0;
  std::int64_t slowestBlockNs = 0;
  std::int64_t slowestBlockOffset = 0;
};

// Fed by the walk directly, not as an observer: a walk with no observer
// builds no path per file or directory, which on a deep tree would cost the
// square of its depth.
class DamageReport {
 public:
  void Clear();  // before each walk
  // A file's read has ended; only a damaged or weak one is kept.
  void FileEnded(const std::string& fullPath, const FileEnd& end);

  const std::vector<DamagedFile>& Damaged() const noexcept { return damaged_; }
  const std::vector<WeakFile>& Weak() const noexcept { return weak_; }

 private:
  std::vector<DamagedFile> damaged_;
  std::vector<WeakFile> weak_;
};

// The slow-files notice with its count (texts.h), as book says it.
std::string SlowFilesNotice(std::size_t count, const Phrasebook& book);
// The damaged files, one a line with how much of each still reads, under a
// heading: a section of a notice's details, "" when there are none.
std::string DamagedFilesText(const std::vector<DamagedFile>& files, const Phrasebook& book);
// The weak files, one a line with their slowest block; "" when there are none.
std::string WeakFilesText(const std::vector<WeakFile>& files, const Phrasebook& book);

}  // namespace zodizede
