#pragma once
// The check as a terminal shows it: a progress line on standard error that
// is redrawn in place, the notices as lines, and a record of what failed.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "scan/display.h"

namespace zodizede {
class ScanThread;
}

namespace zodizede::cli {

class TerminalDisplay : public ScanDisplay {
 public:
  using Clock = std::chrono::steady_clock;

  // err: where everything goes (standard error). showProgress: draw the
  // progress line (only on a terminal). logPath: named by the errors notice;
  // "" when no log is written.
  TerminalDisplay(std::FILE* err, bool showProgress, std::string logPath);

  // Where each damaged file's full path goes as it is found, one a line,
  // escaped as in the log (standard output unless it carries the JSON
  // report); nullptr for nowhere.
  void ListDamagedFilesOn(std::FILE* out) { list_ = out; }
  // errno of the first failed write of that list; 0 while none failed.
  int ListError() const noexcept { return listError_; }

  // The user's language (translations/).
  const Phrasebook& Book() const override;
  void UpdateProgress(const ScanState& state) override;
  void ShowCurrentDirectory(const ScanState& state, const std::string& path) override;
  void SetStatus(const std::string& text) override;
  void SetTitle(const std::string& text) override;
  void ShowNotice(Notice notice) override;
  // The count of slow files goes into their line; the lists stay in the JSON report.
  void ShowFilesNotice(Notice notice, const std::string& text, const std::string& details) override;
  void RunEnded() override;
  void ReadFailed(const std::string& fullPath) override;

  // The job whose log the errors notice names; set before it starts.
  void ReportLogOf(const ScanThread& scan) { scan_ = &scan; }
  // Whether the job has created its log at the path given: only such a log
  // may be pointed to, not one an earlier run left there.
  bool LogWritten() const;
  // Whether another check held the log, so that this one wrote none.
  bool LogInUse() const;

  // Wipes the progress line so that other text can be written.
  void ClearProgress();

  const std::vector<std::string>& FailedFiles() const noexcept { return failedFiles_; }
  // Seconds from construction to RunEnded (or to now while running).
  double Seconds() const;

  // The progress line for these numbers; exposed for its format.
  static std::string ProgressLine(int filePercent, int volumePercent, std::int64_t bytesDone,
                                  std::int32_t files, std::int32_t errors, double seconds,
                                  std::int64_t usedBytes);

 private:
  void Draw(const ScanState& state, bool force);
  std::string LogNotWritten() const;

  std::FILE* err_;
  bool showProgress_;
  std::string logPath_;
  const ScanThread* scan_ = nullptr;
  Clock::time_point start_;
  Clock::time_point end_{};
  bool ended_ = false;
  Clock::time_point lastDraw_{};
  bool lineShown_ = false;
  std::vector<std::string> failedFiles_;
  std::FILE* list_ = nullptr;
  int listError_ = 0;
  bool logInUseShown_ = false;
};

}  // namespace zodizede::cli
