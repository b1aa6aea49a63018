#pragma once
// Everything a check found, handed to the displays in one piece: the
// window's notices, zodizede-check's lines and JSON report, and the tests
// read the same report.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/record.h"
#include "log/scanlog.h"
#include "rescue/rescuer.h"
#include "scan/damagereport.h"
#include "scan/outcome.h"
#include "verify/verifier.h"

namespace zodizede {

struct HistoryVerdict {
  std::string path;                               // where the record is; "" for none
  std::optional<history::CheckSummary> recorded;  // this check as recorded, with its differences
  std::optional<history::CheckSummary> previous;  // the check it was compared with
  std::vector<history::Change> changes;           // every difference, when there was a check before
  std::string warning;                            // why the check is not recorded, in the book's words
};

// How one medium of a batch fared: every file read as it should, some
// damaged (read errors, or files that differ from a checksum list), or not
// checked at all (nothing to mount, a walk that could not finish, stopped).
enum class Verdict { Good, Damaged, NotChecked };

struct CheckReport {
  Outcome outcome = Outcome::NotRun;
  std::string target;             // as named: a drive's device, else the directory
  std::string catalogueId;        // the number the catalogue knows the medium by; "" for none
  std::string root;               // the mount point walked; "" when nothing could be
  std::string volumeDescription;  // "%s (%s)"
  std::string problem;            // why nothing could be checked, in the book's words
  std::string mountedAt;          // where this check mounted the medium; "" when it did not
  std::string unmountError;       // why what it mounted could not be unmounted again

  std::int64_t startedUnix = 0;    // when the check began, seconds since 1970
  history::VolumeIdentity volume;  // the medium as the record knows it; empty key when none was found

  bool entered = false;  // the volume's root was entered and its walk begun
  std::int64_t usedBytes = 0;
  std::int64_t files = 0;
  std::int64_t bytesRead = 0;
  std::int64_t readErrors = 0;
  double seconds = 0;
  double megabytesPerSecond = 0;

  std::vector<std::string> failedFiles;  // full paths, as found
  std::vector<DamagedFile> damaged;
  std::vector<WeakFile> weak;
  bool mapped = false;                        // damaged files read on past their failures
  std::optional<ChecksumFindings> checksums;  // none when not verified
  HistoryVerdict history;
  std::optional<RescueReport> rescue;  // none when no rescue was asked for or nothing was walked

  std::string logPath;  // "" when none was asked for
  LogOpenResult log = LogOpenResult::Failed;

  // Files that differ from a checksum list fail a check as read errors do.
  bool Differ() const { return checksums && checksums->Differ(); }
  // The volume was walked to its end, damaged or not.
  bool Walked() const { return outcome == Outcome::Checked || outcome == Outcome::ReadErrors; }
  zodizede::Verdict Verdict() const {
    if (!Walked()) return Verdict::NotChecked;
    return outcome == Outcome::ReadErrors || Differ() ? Verdict::Damaged : Verdict::Good;
  }
};

}  // namespace zodizede
