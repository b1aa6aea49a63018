#pragma once
// A display that writes down every display step, for tests of the engine.

#include <functional>
#include <string>
#include <vector>

#include "check/checkrun.h"
#include "scan/display.h"
#include "scan/progress.h"

namespace zodizede::testing {

struct DisplayStep {
  enum Kind { Progress, Directory, Status, Title, Notice, Ended, Failed } kind;
  ScanState state;                                     // as it was at the step
  std::string text;                                    // path, status, title or notice text
  zodizede::Notice notice = zodizede::Notice::Failed;  // for a notice
  std::string details;                                 // a notice's
};

class RecordingDisplay : public ScanDisplay {
 public:
  void UpdateProgress(const ScanState& state) override { Record(DisplayStep::Progress, state, {}); }
  void ShowCurrentDirectory(const ScanState& state, const std::string& path) override {
    Record(DisplayStep::Directory, state, path);
  }
  void SetStatus(const Status& status) override { Record(DisplayStep::Status, {}, StatusText(status)); }
  void SetTitle(const std::string& text) override { Record(DisplayStep::Title, {}, text); }
  void ShowNotice(const zodizede::EndNotice& notice) override {
    Record(DisplayStep::Notice, {}, notice.text);
    steps.back().notice = notice.kind;
    steps.back().details = notice.details;
  }
  void RunEnded() override { Record(DisplayStep::Ended, {}, {}); }
  void ReadFailed(const std::string& fullPath) override { Record(DisplayStep::Failed, {}, fullPath); }

  std::vector<std::string> Texts(DisplayStep::Kind kind) const {
    std::vector<std::string> out;
    for (const auto& step : steps)
      if (step.kind == kind) out.push_back(step.text);
    return out;
  }
  std::vector<ScanState> Progress() const {
    std::vector<ScanState> out;
    for (const auto& step : steps)
      if (step.kind == DisplayStep::Progress) out.push_back(step.state);
    return out;
  }

  std::vector<DisplayStep> steps;
  // Runs after each recorded step, on the job's thread (to stop a check at
  // a chosen moment, say).
  std::function<void(const DisplayStep&)> onStep;

 private:
  void Record(DisplayStep::Kind kind, const ScanState& state, const std::string& text) {
    steps.push_back({kind, state, text, zodizede::Notice::Failed, {}});
    if (onStep) onStep(steps.back());
  }
};

// A check that writes its log to logPath ("" for none) and leaves the
// checksum lists and the record alone: the walk as the job does it.
inline CheckOptions Unverified(std::string logPath, bool mapDamage = false) {
  CheckOptions options;
  options.logPath = std::move(logPath);
  options.verify = false;
  options.mapDamage = mapDamage;
  return options;
}

}  // namespace zodizede::testing
