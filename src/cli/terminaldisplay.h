#pragma once
// The check as a terminal shows it: a progress line on standard error that
// is redrawn in place, the notices as lines, and a record of what failed.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "scan/display.h"

namespace zodizede::cli {

class TerminalDisplay : public ScanDisplay {
 public:
  using Clock = std::chrono::steady_clock;

  // err: where everything goes (standard error). showProgress: draw the
  // progress line (only on a terminal).
  TerminalDisplay(std::FILE* err, bool showProgress);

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
  void SetStatus(const Status& status) override;
  void SetTitle(const std::string& text) override;
  // The outcome and the read errors; the summary's lines are written by
  // the program from the report (check/notices.h), the lists stay in the
  // JSON report.
  void ShowNotice(const EndNotice& notice) override;
  void ShowMounted(const std::string& device, const std::string& mountPoint) override;
  void RunEnded() override;
  void ReadFailed(const std::string& fullPath) override;

  // Whether the read-errors line said that another check held the log.
  bool LogInUseShown() const noexcept { return logInUseShown_; }

  // Wipes the progress line so that other text can be written.
  void ClearProgress();

  // Seconds from construction to RunEnded (or to now while running).
  double Seconds() const;

  // The progress line for these numbers; exposed for its format.
  static std::string ProgressLine(int filePercent, int volumePercent, std::int64_t bytesDone,
                                  std::int32_t files, std::int32_t errors, double seconds,
                                  std::int64_t usedBytes);
  // The surface scan's progress line: how far over the device, the
  // unreadable ranges so far, the speed and the time left.
  static std::string SurfaceProgressLine(std::int64_t done, std::int64_t total, std::int64_t unreadableRanges,
                                         double seconds);
  // Whether a progress line is shown and the last was drawn long enough
  // ago; true starts the interval again.
  bool Due();
  // Draws line in place of the last, cut to the terminal's width.
  void ShowLine(std::string line);

 private:
  void Draw(const ScanState& state, bool force);

  std::FILE* err_;
  bool showProgress_;
  Clock::time_point start_;
  Clock::time_point end_{};
  bool ended_ = false;
  Clock::time_point lastDraw_{};
  bool lineShown_ = false;
  std::FILE* list_ = nullptr;
  int listError_ = 0;
  bool logInUseShown_ = false;
};

}  // namespace zodizede::cli
