#pragma once
// zodizede-check --watch: a stack of media through the drives, one after
// another. Each medium that appears in a drive of the drive list is
// mounted where nobody has (UDisks2), checked as a single check is (log,
// record, reports), released, ejected when asked, and told on one line;
// then the next one is awaited.

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/systemroot.h"

namespace zodizede::cli {

struct WatchOptions {
  SystemRoot root;
  bool eject = false;
  bool json = false;   // JSON lines on standard output
  bool quiet = false;  // no summary lines per medium
  bool verify = true;
  bool map = false;
  // Ids in order, one a medium; none: no ids (or asked for, with askId).
  std::optional<std::vector<std::string>> ids;
  bool askId = false;  // a line of standard input before each check
  // Patterns of each medium's files ("" for none): see MediumFile.
  std::string logPattern;
  std::string reportPattern;
  std::string premisPattern;
  std::string historyPath;   // "" records nothing
  std::string manifestPath;  // a CSV row per medium (cli/manifest.h); "" for none
};

// A medium's file from its pattern: {n} its number in the batch, {id} its
// catalogue id ("unassigned" for none; each byte other than a letter, a
// digit, '.', '-' or '_' as '_', a leading '.' too, so that the id can
// name no other folder); a pattern with neither gets "-{n}" before its
// extension, so that no medium's file replaces another's.
std::string MediumFile(const std::string& pattern, int number, const std::string& catalogueId);

// Why id cannot be a catalogue id, in the user's language; empty when it can.
QString CatalogueIdProblem(std::string_view id);

// The ids of FILE, a line each; a blank line is a medium without one.
// Nothing, with why (naming the line), when FILE cannot be read or a line
// cannot be an id.
std::optional<std::vector<std::string>> ReadIds(const std::string& file, std::string& problem);

// Runs the batch until SIGINT or SIGTERM (after the medium in progress; a
// second one ends the program at once) or, with askId, the end of standard
// input; media past the ids given are "unassigned". The batch's summary on standard error (a last
// JSON line with json). The exit status: 0 when every medium read whole,
// 1 when some did not read or differ, 2 when some could not be checked or
// a file of one could not be written.
int Watch(const WatchOptions& options);

}  // namespace zodizede::cli
