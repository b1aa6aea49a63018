#pragma once
// zodizede-check's exit statuses and the outcomes its JSON report names.
// Scripts rely on both: keep them stable. README.md's table of exit statuses
// is made from here (scripts/exit-table), and a test fails while the two
// disagree; the manual page and --help say the same in their own words.

#include <iterator>

#include "scan/outcome.h"

namespace zodizede::cli {

constexpr int kExitChecked = 0;
constexpr int kExitReadErrors = 1;
constexpr int kExitFailed = 2;
constexpr int kExitUsage = 64;
constexpr int kExitStopped = 130;

struct ExitStatus {
  int status;
  const char* meaning;  // one line of English, for the README's table
};

// clang-format off
constexpr ExitStatus kExitStatuses[] = {
    {kExitChecked,    "the volume was walked and every file read; with --surface, every sector of the device read; with --watch, every medium of the batch read whole"},
    {kExitReadErrors, "the volume was walked and some files failed to read, differ from a checksum list on the volume, or are named by one and missing; with --surface, some sectors could not be read; with --watch, some media of the batch had such files"},
    {kExitFailed,     "the check failed: no medium, not mounted, a directory that could not be listed or entered, an unknown TARGET; or the JSON report, the list of damaged files or a --report or --premis file could not be written; or a rescue could not write every file it read (a full folder, a name it cannot hold), could not keep its folder's record, or with --combine left a file of the folder as it was; with --surface, the device could not be opened or went away, or the mapfile could not be written; with --watch, some media could not be checked, or the manifest or a medium's --report or --premis file could not be written"},
    {kExitUsage,      "bad usage: an unknown option, a missing option argument, more than one TARGET"},
    {kExitStopped,    "stopped by SIGINT or SIGTERM before the walk was complete (the log still gets its closing line); a second one ends it at once, without waiting for the read in progress; with --surface, the map and its mapfile are still given, what was not reached untried"},
};
// clang-format on

// The exit status of each way a check ends; the JSON report's "outcome" is
// the outcome's name (scan/outcome.h). A check whose every file read but
// some differ from a checksum list keeps the outcome "checked" and exits
// with kExitReadErrors (main.cpp says so where it exits).
struct ResultReport {
  Outcome outcome;
  int exitStatus;
};

// clang-format off
constexpr ResultReport kResultReports[] = {
    {Outcome::Checked,    kExitChecked},
    {Outcome::ReadErrors, kExitReadErrors},
    {Outcome::WalkFailed, kExitFailed},
    {Outcome::Stopped,    kExitStopped},
    {Outcome::RootFailed, kExitFailed},
    {Outcome::NoMedium,   kExitFailed},
    {Outcome::NotMounted, kExitFailed},
    {Outcome::NotRun,     kExitFailed},
};
// clang-format on

constexpr const ResultReport& ReportOf(Outcome outcome) {
  for (const ResultReport& report : kResultReports)
    if (report.outcome == outcome) return report;
  return kResultReports[std::size(kResultReports) - 1];
}

}  // namespace zodizede::cli
