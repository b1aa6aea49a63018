#pragma once
// One check of a volume as the programs run it (checksum lists verified),
// recorded in the history of checks: for the history's engine tests and the
// fault matrix. Needs the engine library.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "check/checkrun.h"
#include "history/location.h"
#include "history/sqlitestore.h"
#include "recording_display.h"
#include "support.h"

namespace zodizede::testing {

using ChangeList = std::map<history::ChangeKind, std::set<std::string>>;

struct RecordedCheck {
  Outcome outcome = Outcome::NotRun;
  std::vector<std::string> notices;  // the outcome and the read errors
  std::string summary;               // the last notice, with what the record found; "" for none
  std::string log;                   // after its header, which names the time of the check
  std::optional<history::CheckSummary> recorded;
  std::optional<history::CheckSummary> previous;
  std::string warning;
  ChangeList changes;
};

// historyPath "" records nothing (a connection string: a server's record);
// stopAtPercent stops the check inside its first file; duringWalk runs once,
// at the walk's first progress.
inline RecordedCheck CheckRecorded(const std::string& root, const std::string& historyPath,
                                   int stopAtPercent = -1, const std::function<void()>& duringWalk = {}) {
  TempDir work;
  RecordingDisplay display;
  std::unique_ptr<history::HistoryStore> store;
  if (!historyPath.empty()) store = history::OpenHistory(historyPath);
  CheckOptions options;
  options.logPath = work.Path("ravide.log");
  options.history = store.get();
  options.historyPath = historyPath;
  CheckRun job(CheckTarget::Directory(root, "TEST"), std::move(options), display);
  bool walking = false;
  display.onStep = [&](const DisplayStep& step) {
    if (step.kind != DisplayStep::Progress) return;
    if (duringWalk && !walking) duringWalk();
    walking = true;
    if (step.state.FilePercent == stopAtPercent) job.Stop();
  };
  job.Execute();
  const CheckReport& report = job.Report();
  RecordedCheck run;
  run.outcome = report.outcome;
  for (const DisplayStep& step : display.steps) {
    if (step.kind != DisplayStep::Notice) continue;
    if (step.notice == Notice::Summary)
      run.summary = step.text;
    else
      run.notices.push_back(step.text);
  }
  run.log = ReadFile(work.Path("ravide.log"));
  run.log.erase(0, run.log.find('\n'));
  run.recorded = report.history.recorded;
  run.previous = report.history.previous;
  run.warning = report.history.warning;
  for (const history::Change& c : report.history.changes) run.changes[c.kind].insert(c.path);
  return run;
}

}  // namespace zodizede::testing
