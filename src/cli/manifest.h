#pragma once
// The batch's manifest: one CSV row (RFC 4180) per medium, appended and
// flushed to the disk as each medium ends, so that a crash keeps the rows
// written so far. Text from outside (ids, labels, paths) is written so that
// a spreadsheet shows it and never runs it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/report.h"

namespace zodizede::cli {

// One field: quoted where it holds a comma, a quote or a line end, quotes
// doubled; text that a spreadsheet would take for a formula (a leading
// '=', '+', '-', '@', tab or CR) gets a leading "'", as spreadsheets
// themselves mark text; control characters escaped as in the log.
std::string CsvField(std::string_view text);

// A medium's row: id (catalogueId or "unassigned"), label, type, size,
// identity, date, outcome, files, errors, weak, mismatched, changes, log,
// report, reason.
// label: as the drive list names the medium, as the batch's line does.
std::vector<std::string> ManifestRow(const CheckReport& report, const std::string& catalogueId,
                                     const std::string& label, const std::string& reportPath,
                                     const std::string& reason);

class Manifest {
 public:
  Manifest() = default;
  ~Manifest();
  Manifest(const Manifest&) = delete;
  Manifest& operator=(const Manifest&) = delete;

  // Opens FILE to append, with the heading row when it is empty; "" when
  // done, else why not.
  std::string Open(const std::string& path);
  // "" when the row reached the disk, else why not; a row that did not
  // is taken off again, so that no half row runs into the next one.
  std::string Append(const std::vector<std::string>& fields);

 private:
  std::string Write(const std::vector<std::string>& fields);
  int fd_ = -1;
};

}  // namespace zodizede::cli
