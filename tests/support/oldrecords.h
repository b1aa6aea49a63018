#pragma once
// Records as older versions of the store wrote them, for the tests of their
// carry-over and the record's fuzz corpus.

#include <cstdint>
#include <string>
#include <vector>

namespace zodizede::testing {

// A file's row as older versions kept it: path, size, modification time,
// fingerprint (hex); read to its end.
struct OldRow {
  std::string path;
  std::int64_t size;
  std::int64_t modifiedNs;
  std::string fingerprint;
};

// A check of a version 2 record and the rows it kept.
struct OldCheck {
  std::int64_t id;
  bool walkedAll;
  std::vector<OldRow> rows;
};

// The record as version 1 kept it: paths by their hash, files by check and
// path hash.
void WriteVersion1Record(const std::string& file, const std::string& key, const std::string& root,
                         const std::vector<OldRow>& rows);

// The record as version 2 kept it: every check's rows, id the check's id
// times 2^32 plus the path's number.
void WriteVersion2Record(const std::string& file, const std::string& key, const std::string& root,
                         const std::vector<OldCheck>& checks);

}  // namespace zodizede::testing
