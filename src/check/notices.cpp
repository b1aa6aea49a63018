#include "check/notices.h"

#include "history/report.h"
#include "history/texts.h"
#include "log/texts.h"
#include "scan/progress.h"
#include "verify/notice.h"

namespace zodizede {

std::vector<EndNotice> EndNotices(const CheckReport& report, const Phrasebook& book) {
  std::vector<EndNotice> notices;
  const auto add = [&](Notice kind, std::string text, std::string details = {}) -> EndNotice& {
    return notices.emplace_back(EndNotice{kind, std::move(text), std::move(details), {}, report.log});
  };
  if (!Walked(report.outcome)) {
    if (!report.problem.empty())
      add(Notice::Unavailable, report.problem);
    else
      add(Notice::Failed, book.Say(NoticeText(Notice::Failed)));
  } else {
    add(Notice::Checked, book.Say(NoticeText(Notice::Checked)));
    if (report.readErrors != 0) {
      // The text names the log by its file name only; where it lies and
      // whether this check wrote it follow the files.
      std::string details = DamagedFilesText(report.damaged, book);
      if (!details.empty()) details += details.back() == '\n' ? "\n" : "\n\n";
      details += report.log == LogOpenResult::Opened
                     ? FillIn(book.Say(kLogDetailsFormat).c_str(), {report.logPath})
                     : LogNotWrittenText(report.log, report.logPath, book);
      add(Notice::ReadErrors, book.Say(NoticeText(Notice::ReadErrors)), std::move(details)).logPath =
          report.logPath;
    }
  }
  // After a walk cut short too: what was found slow is worth knowing either way.
  if (!report.weak.empty())
    add(Notice::SlowFiles, SlowFilesNotice(report.weak.size(), book), WeakFilesText(report.weak, book));

  const HistoryVerdict& history = report.history;
  if (!history.warning.empty()) {
    add(Notice::HistoryWarning, FillIn(book.Say(kHistoryWarningFormat).c_str(), {history.warning}));
  } else if (history.recorded && history.previous && history.recorded->changes.Worse() != 0) {
    add(Notice::HistoryWorse,
        FillIn(book.Say(kHistoryWorseFormat).c_str(), {book.Date(history.previous->startedUnix)}) + "\n" +
            history::ChangeSummary(history.recorded->changes, "\n", book),
        history::ChangeDetails(history.changes, book));
  }
  if (report.Differ())
    add(Notice::Checksums, ChecksumNoticeText(*report.checksums, book),
        ChecksumNoticeDetails(*report.checksums, report.root, book));
  return notices;
}

}  // namespace zodizede
