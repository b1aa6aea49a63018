#pragma once
// One check of a volume as the programs run it (checksum lists verified),
// recorded in the history of checks: for the history's engine tests and the
// fault matrix. Needs the engine library.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "history/identity.h"
#include "history/recorder.h"
#include "history/sqlitestore.h"
#include "platform/volume.h"
#include "recording_display.h"
#include "scan/scanthread.h"
#include "support.h"
#include "verify/verifier.h"

namespace zodizede::testing {

using ChangeList = std::map<history::ChangeKind, std::set<std::string>>;

struct RecordedCheck {
  ScanOutcome outcome = ScanOutcome::NotRun;
  std::vector<std::string> notices;
  std::string log;  // after its header, which names the time of the check
  std::optional<history::CheckSummary> recorded;
  std::optional<history::CheckSummary> previous;
  std::string warning;
  ChangeList changes;
};

// historyPath "" records nothing; stopAtPercent stops the check inside its
// first file.
inline RecordedCheck CheckRecorded(const std::string& root, const std::string& historyPath, int stopAtPercent = -1) {
  TempDir work;
  RecordingDisplay display;
  ScanThread job(root, "TEST", work.Path("ravide.log"), display);
  Verifier verifier;
  job.Observe(verifier);
  std::unique_ptr<history::HistoryStore> store;
  std::unique_ptr<history::HistoryRecorder> recorder;
  if (!historyPath.empty()) {
    store = history::OpenSqliteHistory(historyPath);
    recorder = std::make_unique<history::HistoryRecorder>(*store, [&job] { return job.Terminated(); });
    recorder->Begin(history::IdentifyVolume(root, GetVolumeInformation(root)), root);
    job.Observe(*recorder);
    recorder->RecordVerdictsOf(verifier);
  }
  if (stopAtPercent >= 0) {
    display.onStep = [&](const DisplayStep& step) {
      if (step.kind == DisplayStep::Progress && step.state.FilePercent == stopAtPercent) job.Terminate();
    };
  }
  job.Execute();
  RecordedCheck run;
  run.outcome = job.Outcome();
  run.notices = display.Texts(DisplayStep::Notice);
  run.log = ReadFile(work.Path("ravide.log"));
  run.log.erase(0, run.log.find('\n'));
  if (recorder) {
    run.recorded = recorder->Recorded();
    run.previous = recorder->Previous();
    run.warning = recorder->Warning();
    if (run.recorded)
      store->ForEachChange(run.recorded->id, [&](const history::Change& c) { run.changes[c.kind].insert(c.path); });
  }
  return run;
}

}  // namespace zodizede::testing
