#pragma once
// How a file a check found compares with its row in the volume's check
// before: the kinds of change the pair shows, and whether this check's row
// would be that row as it is (then nothing of the file is written). Plain
// values on both sides: the writer reads the row before out of the record.

#include <cstdint>
#include <optional>

#include "history/record.h"

namespace zodizede::history {

// A ChangeKind's bit in a set of kinds, as the writer keeps them per file.
constexpr std::int64_t KindBit(ChangeKind kind) { return std::int64_t{1} << static_cast<int>(kind); }

// A file as this check found it.
struct RowNow {
  std::int64_t size = -1;
  std::int64_t modifiedNs = 0;
  std::int64_t bytesRead = 0;
  std::int64_t firstBadOffset = -1;
  FileStatus status = FileStatus::Read;
  bool hasFingerprint = false;
  Fingerprint fingerprint{};
  std::optional<bool> weak;
  std::optional<bool> mismatch;
};

// A file's row in the check before as the record holds it: each column the
// record may leave null comes with whether it holds a value.
struct RowBefore {
  std::int64_t size = -1;
  std::int64_t modifiedNs = 0;
  std::int64_t bytesRead = 0;
  bool bytesReadKnown = false;
  FileStatus status = FileStatus::Read;
  std::int64_t firstBadOffset = 0;
  bool firstBadKnown = false;
  bool hasFingerprint = false;
  // A stored fingerprint of another length is one no read will match.
  bool fingerprintKnown = false;
  Fingerprint fingerprint{};
  std::optional<bool> weak;
  std::optional<bool> mismatch;
};

// The kinds of change of one file against its row in the check before, as
// KindBits. A file is compared only as far as both checks read it: a
// failure counts as new only where the check before read past it. Added,
// Missing and NewlyMismatched are not a pair's: they are told elsewhere.
std::int64_t ChangeBits(const RowNow& now, const RowBefore& before);

// Whether the file differs from a checksum list now and matched it in the
// check before: told once the file's verdict is known, as NewlyMismatched.
bool NewlyMismatched(const RowNow& now, const RowBefore& before);

// Whether this check's row of a file would be the check before's as it is:
// every column as the record would take it (bytes read only for a file not
// read to its end, the first bad offset only for an unreadable one).
bool SameAsBefore(const RowNow& now, const RowBefore& before);

// Whether the record keeps its row before: the same row, or one of a file
// not read to its end (the check stopped in it, or a rescue folder held it)
// that says nothing new of it, so that what an earlier check learned (its
// fingerprint above all) is not lost.
bool KeepsBefore(const RowNow& now, const RowBefore& before);

}  // namespace zodizede::history
