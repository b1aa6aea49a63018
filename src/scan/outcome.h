#pragma once
// How a check ended: one word for the job, the record of checks, the
// displays and zodizede-check's exit statuses.

#include <array>
#include <optional>
#include <string_view>

namespace zodizede {

// The first four are what the record of checks keeps (by name); the others
// end a check before its walk.
enum class Outcome {
  Checked,     // walked, every file read
  ReadErrors,  // walked, some files failed to read
  WalkFailed,  // a directory could not be listed or entered, or the medium went
  Stopped,     // stopped on request before the walk's end
  RootFailed,  // the volume's root could not be entered
  NoMedium,    // no medium, or its used space could not be measured
  NotMounted,  // a medium that nobody mounted and that could not be mounted
  NotRun,      // still running, or never started
};

// "checked", "read-errors", ...: the record's and the JSON report's words,
// which only grow.
inline constexpr std::array<std::string_view, 8> kOutcomeNames{
    "checked", "read-errors", "walk-failed", "stopped", "root-failed", "no-medium", "not-mounted", "not-run"};

constexpr std::string_view OutcomeName(Outcome outcome) {
  return kOutcomeNames[static_cast<std::size_t>(outcome)];
}

constexpr std::optional<Outcome> OutcomeFromName(std::string_view name) {
  for (std::size_t i = 0; i < kOutcomeNames.size(); ++i)
    if (name == kOutcomeNames[i]) return static_cast<Outcome>(i);
  return std::nullopt;
}

// The walk reached its end: every directory was listed and every file tried.
constexpr bool Walked(Outcome outcome) {
  return outcome == Outcome::Checked || outcome == Outcome::ReadErrors;
}

}  // namespace zodizede
