#include "check/notices.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "history/report.h"
#include "history/texts.h"
#include "log/texts.h"
#include "rescue/texts.h"
#include "scan/progress.h"
#include "text/escape.h"
#include "verify/notice.h"
#include "verify/texts.h"

namespace zodizede {

namespace {

// The read-errors notice says what became of the log itself.
bool ReadErrorsNotice(const CheckReport& report) { return Walked(report.outcome) && report.readErrors != 0; }

// A log is written only once the volume's root is entered.
bool LogNotWritten(const CheckReport& report) {
  return report.entered && !report.logPath.empty() && report.log != LogOpenResult::Opened;
}

std::string LogFate(const CheckReport& report, const Phrasebook& book) {
  if (report.logPath.empty()) return book.Say(kNoLogWritten);
  return report.log == LogOpenResult::Opened ? FillIn(book.Say(kLogDetailsFormat).c_str(), {report.logPath})
                                             : LogNotWrittenText(report.log, report.logPath, book);
}

void AddSection(std::string& to, const std::string& section) {
  if (section.empty()) return;
  if (!to.empty()) to += to.back() == '\n' ? "\n" : "\n\n";
  to += section;
}

// The files a combine left as the folder had them, by their paths on the medium.
std::string NotCombinedText(const RescueReport& rescue, const std::string& root, const Phrasebook& book) {
  if (rescue.notCombined.empty()) return {};
  std::string text = book.Say(kRescueNotCombinedHeading) + '\n';
  for (const NotCombined& file : rescue.notCombined) {
    const std::string path = EscapeControlCharacters(root.empty() ? file.path : root + "/" + file.path);
    text += FillIn(
        book.Say(file.reason == NotCombined::Bytes ? kNotCombinedBytesFormat : kNotCombinedSizeOrTimeFormat)
            .c_str(),
        {path});
    text += '\n';
  }
  return text;
}

std::string SummaryDetails(const CheckReport& report, const Phrasebook& book) {
  std::string details;
  AddSection(details, DamagedFilesText(report.damaged, book));
  if (!report.weak.empty())
    AddSection(details, book.Say(kSlowFilesHeading) + "\n" + WeakFilesText(report.weak, book));
  if (report.Differ()) AddSection(details, ChecksumNoticeDetails(*report.checksums, report.root, book));
  AddSection(details, history::ChangeDetails(report.history.changes, book));
  if (report.rescue) AddSection(details, NotCombinedText(*report.rescue, report.root, book));
  if (details.empty()) return details;
  // Where the files' own account is, or why there is none.
  AddSection(details, LogFate(report, book));
  return details;
}

void AddRescueLines(const RescueReport& rescue, const Phrasebook& book, std::vector<SummaryLine>& lines) {
  std::string counts = book.Say(kRescuedWhole, rescue.whole);
  const std::int64_t bytes = rescue.PartialBytes();
  std::string inPart = book.Say(kRescuedInPart, rescue.inPart);
  if (rescue.inPart != 0 && bytes > 0) {
    // Rounded down: "100%" only when every byte was saved.
    const std::int64_t share = rescue.PartialSaved() * 100 / bytes;
    inPart = FillIn(book.Say(kRescuedShareFormat).c_str(), {inPart, std::to_string(share) + "%"});
  }
  counts += ", " + inPart + ", " + book.Say(kRescuedNone, rescue.none);
  lines.push_back({SummaryLine::Rescued, FillIn(book.Say(kRescueLineFormat).c_str(), {rescue.folder, counts}),
                   rescue.inPart != 0 || rescue.none != 0});
  if (rescue.full)
    lines.push_back({SummaryLine::RescueFull,
                     FillIn(book.Say(kRescueFullFormat).c_str(), {UsedMegabytesText(rescue.roomNeeded)}),
                     true});
  // A full folder is its own line; these are the names it could not hold.
  const auto notWritten =
      std::count_if(rescue.notWritten.begin(), rescue.notWritten.end(),
                    [](const RescueTrouble& t) { return t.error != ENOSPC && t.error != EDQUOT; });
  if (notWritten != 0)
    lines.push_back({SummaryLine::RescueNotWritten, book.Say(kRescueNotWritten, notWritten), true});
  if (rescue.alreadyWhole != 0)
    lines.push_back(
        {SummaryLine::RescueAlreadyWhole, book.Say(kRescueAlreadyWhole, rescue.alreadyWhole), false});
  if (rescue.combined)
    lines.push_back({SummaryLine::RescueCombined, book.Say(kRescueCombined, rescue.filesCombined), false});
  if (!rescue.notCombined.empty())
    lines.push_back({SummaryLine::RescueNotCombined,
                     book.Say(kRescueNotCombined, static_cast<std::int64_t>(rescue.notCombined.size())),
                     true});
  if (rescue.stateError != 0 && rescue.stateError != ENOSPC && rescue.stateError != EDQUOT)
    lines.push_back(
        {SummaryLine::RescueStateNotWritten,
         FillIn(book.Say(kRescueStateNotWrittenFormat).c_str(), {std::strerror(rescue.stateError)}), true});
  if (!rescue.skipped.empty())
    lines.push_back({SummaryLine::RescueSkipped,
                     book.Say(kRescueSkipped, static_cast<std::int64_t>(rescue.skipped.size())), false});
}

}  // namespace

std::vector<SummaryLine> SummaryLines(const CheckReport& report, const Phrasebook& book) {
  std::vector<SummaryLine> lines;
  if (report.readErrors != 0)
    lines.push_back({SummaryLine::Unreadable, book.Say(kUnreadableFiles, report.readErrors), true});
  // After a walk cut short too: what was found slow is worth knowing either way.
  if (!report.weak.empty())
    lines.push_back({SummaryLine::Slow, SlowFilesNotice(report.weak.size(), book), true});
  if (report.Differ()) {
    const ChecksumFindings& sums = *report.checksums;
    if (!sums.mismatched.empty())
      lines.push_back({SummaryLine::Differ,
                       book.Say(kChecksumDiffer, static_cast<std::int64_t>(sums.mismatched.size())), true});
    if (!sums.missing.empty())
      lines.push_back({SummaryLine::Missing,
                       book.Say(kChecksumMissing, static_cast<std::int64_t>(sums.missing.size())), true});
  }
  const HistoryVerdict& history = report.history;
  if (history.recorded && history.previous && history.recorded->changes.Total() != 0)
    lines.push_back({SummaryLine::Changes,
                     FillIn(book.Say(kHistorySinceFormat).c_str(),
                            {book.Date(history.previous->startedUnix),
                             history::ChangeSummary(history.recorded->changes, ", ", book)}),
                     history.recorded->changes.Worse() != 0});
  if (!history.warning.empty())
    lines.push_back(
        {SummaryLine::NotRecorded, FillIn(book.Say(kHistoryWarningFormat).c_str(), {history.warning}), true});
  if (LogNotWritten(report) && !ReadErrorsNotice(report))
    lines.push_back({SummaryLine::LogNotWritten, LogNotWrittenText(report.log, report.logPath, book), true});
  if (report.rescue) AddRescueLines(*report.rescue, book, lines);
  return lines;
}

bool SomethingWrong(const CheckReport& report, const Phrasebook& book) {
  if (!Walked(report.outcome) || report.readErrors != 0 || report.Differ()) return true;
  for (const SummaryLine& line : SummaryLines(report, book))
    if (line.wrong) return true;
  return false;
}

std::vector<EndNotice> EndNotices(const CheckReport& report, const Phrasebook& book) {
  std::vector<EndNotice> notices;
  const auto add = [&](Notice kind, std::string text, bool warns) -> EndNotice& {
    return notices.emplace_back(EndNotice{kind, std::move(text), {}, report.logPath, report.log, warns});
  };
  const bool wrong = SomethingWrong(report, book);
  if (!Walked(report.outcome)) {
    if (!report.problem.empty())
      add(Notice::Unavailable, report.problem, true);
    else
      add(Notice::Failed, book.Say(NoticeText(Notice::Failed)), true);
  } else {
    add(Notice::Checked, book.Say(NoticeText(Notice::Checked)), wrong);
    if (ReadErrorsNotice(report)) {
      // The design's words while they are true; a log that was not written
      // is not one to see for details.
      add(Notice::ReadErrors,
          LogNotWritten(report) || report.logPath.empty()
              ? FillIn(book.Say(kReadErrorsWithoutLogFormat).c_str(), {LogFate(report, book)})
              : book.Say(NoticeText(Notice::ReadErrors)),
          true);
    }
  }
  const std::vector<SummaryLine> lines = SummaryLines(report, book);
  if (!lines.empty()) {
    std::string text;
    bool warns = false;
    for (const SummaryLine& line : lines) {
      if (!text.empty()) text += '\n';
      text += line.text;
      warns = warns || line.wrong;
    }
    add(Notice::Summary, std::move(text), warns).details = SummaryDetails(report, book);
  }
  return notices;
}

}  // namespace zodizede
