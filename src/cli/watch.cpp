/*
 * Checks media one after another as they turn up in the drives, until a stop signal or the end of
 * the typed ids. Each pass of the loop picks one drive, gives its medium an id and a number, runs
 * the check, writes the reports, ejects if asked, and then adds a manifest row and a line on
 * standard output. The set of taken drives carries over between passes and keeps a medium from
 * being checked twice. The counts in Batch decide the closing summary and the exit status.
 */
#include "cli/watch.h"

#include <poll.h>
#include <unistd.h>

#include <QLocale>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <thread>

#include "check/checkrun.h"
#include "check/notices.h"
#include "cli/exitstatus.h"
#include "cli/json.h"
#include "cli/manifest.h"
#include "cli/reportfiles.h"
#include "cli/say.h"
#include "cli/signals.h"
#include "cli/terminaldisplay.h"
#include "history/location.h"
#include "history/record.h"
#include "history/report.h"
#include "history/texts.h"
#include "mount/udisks.h"
#include "platform/drives.h"
#include "report/speedcurve.h"
#include "text/escape.h"
#include "translations/texts.h"

namespace zodizede::cli {

namespace {

using namespace std::chrono_literals;

// Stands in for a missing id in file names and in the tab-separated lines; the JSON lines use null
// instead.
constexpr const char* kUnassigned = "unassigned";
// How often the drives are looked at while nothing is checked: /sys and
// the mount table only, so a drive that does not answer holds nothing up.
constexpr auto kPollInterval = 250ms;

// Works byte by byte, so a letter of two UTF-8 bytes becomes two underscores. A slash cannot open
// a directory, and a leading dot is replaced so that no hidden file or ".." comes out: "../x"
// becomes "_._x".
std::string FileSafe(const std::string& id) {
  std::string out;
  for (const char c : id) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || (c == '.' && !out.empty());
    out += plain ? c : '_';
  }
  return out;
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  // The search goes on behind the inserted text, so a replacement that contains what is not
  // replaced again. An empty what would never end.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// One JSON object on one line: its strings hold no raw line ends.
std::string OneLine(const JsonObject& object) {
  std::string text = object.Text();
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') {
      out += text[i];
      continue;
    }
    while (i + 1 < text.size() && text[i + 1] == ' ') ++i;
    // A line break and the indentation after it become one space, or nothing next to a bracket, so
    // an object spread over lines comes out as {"a": 1, "b": 2}. A break at the very end is
    // dropped.
    if (i + 1 < text.size() && out.back() != '{' && out.back() != '[' && text[i + 1] != '}' &&
        text[i + 1] != ']')
      out += ' ';
  }
  return out;
}

// One line of standard input, waited for in short steps so that a stop
// is taken while a person or a scanner is still to type; nothing at the
// end of input or when stopped.
std::optional<std::string> ReadLine(const std::atomic<bool>& stop) {
  std::string line;
  for (;;) {
    if (stop.load()) return std::nullopt;
    // Both a timeout after 100 ms and a poll interrupted by a signal lead back to the test of
    // stop. Whatever was typed of an unfinished line is then dropped.
    pollfd in{STDIN_FILENO, POLLIN, 0};
    const int ready = ::poll(&in, 1, 100);
    if (ready <= 0) continue;
    char c = 0;
    // One byte at a time, without a buffer: what follows the line end stays in the input for the
    // next question.
    const ssize_t n = ::read(STDIN_FILENO, &c, 1);
    // Input that ends without a line end still gives its last line; the call after that finds
    // nothing and returns nullopt.
    if (n <= 0) return line.empty() ? std::nullopt : std::optional<std::string>(line);
    if (c == '\n') break;
    line += c;
  }
  // A scanner or a terminal of another system may end its lines with CR LF.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Every medium counted in media ends up in exactly one of good, damaged and notChecked.
// filesFailed stays set once a report or a manifest row could not be written, and turns the exit
// status into a failure.
struct Batch {
  int media = 0;
  int good = 0;
  int damaged = 0;
  int notChecked = 0;
  bool filesFailed = false;
};

}  // namespace

// Why id cannot be a catalogue id, in the user's language; empty when it can.
QString CatalogueIdProblem(std::string_view id) {
  switch (history::CheckCatalogueId(id)) {
    case history::CatalogueIdFault::None: return {};
    case history::CatalogueIdFault::Empty:
      return QCoreApplication::translate("zodizede-check", "the catalogue id is empty");
    case history::CatalogueIdFault::TooLong:
      return QCoreApplication::translate("zodizede-check", "the catalogue id is longer than %1 bytes")
          .arg(history::kMaxCatalogueIdBytes);
    case history::CatalogueIdFault::ControlCharacter:
      return QCoreApplication::translate("zodizede-check",
                                         "the catalogue id holds a control character (a line end, a tab...)");
  }
  return {};
}

// The name of one medium's file. A pattern without a placeholder gets the number before its
// extension, so that media do not share a file: "out/report.json" gives "out/report-3.json" for
// the third. An empty pattern gives "", meaning no file.
std::string MediumFile(const std::string& pattern, int number, const std::string& catalogueId) {
  if (pattern.empty()) return {};
  std::string name = pattern;
  if (name.find("{n}") == std::string::npos && name.find("{id}") == std::string::npos) {
    const std::size_t slash = name.rfind('/');
    const std::size_t dot = name.rfind('.');
    // A dot counts only inside the last path part and not as its first character after a slash:
    // "out.d/report" becomes "out.d/report-3" and "out/.json" becomes "out/.json-3".
    const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    name.insert(extension ? dot : name.size(), "-{n}");
  }
  ReplaceAll(name, "{n}", std::to_string(number));
  // FileSafe replaces braces too, so an id cannot bring in a placeholder of its own.
  ReplaceAll(name, "{id}", FileSafe(catalogueId.empty() ? kUnassigned : catalogueId));
  return name;
}

// Position is what ties an id to a medium: the first line belongs to the first medium taken, and
// so on. One bad line rejects the whole file before anything is checked.
std::optional<std::vector<std::string>> ReadIds(const std::string& file, std::string& problem) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    problem = Say(QCoreApplication::translate("zodizede-check", "cannot read %1")
                      .arg(Arg(EscapeControlCharacters(file))));
    return std::nullopt;
  }
  std::vector<std::string> ids;
  for (std::string line; std::getline(in, line);) {
    // Removed before the test for a blank line, so that an empty line ending in CR LF also means
    // no id.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A blank line is a medium without an id.
    if (!line.empty()) {
      if (const QString why = CatalogueIdProblem(line); !why.isEmpty()) {
        // Each earlier line, blank ones included, has added one entry, so the size plus one is the
        // number of this line.
        problem = Say(QCoreApplication::translate("zodizede-check", "%1, line %2: %3")
                          .arg(Arg(EscapeControlCharacters(file)), QString::number(ids.size() + 1), why));
        return std::nullopt;
      }
    }
    ids.push_back(line);
  }
  // getline stops in the same way at the end and at a read error. Without this test a file read
  // halfway would pass as a shorter list, and the later media would go without their ids.
  if (in.bad()) {
    problem = Say(QCoreApplication::translate("zodizede-check", "cannot read %1")
                      .arg(Arg(EscapeControlCharacters(file))));
    return std::nullopt;
  }
  return ids;
}

int Watch(const WatchOptions& options) {
  Manifest manifest;
  if (!options.manifestPath.empty()) {
    // Opened before the wait for media, so that a path that cannot be written ends the run before
    // any medium is checked.
    if (const std::string why = manifest.Open(options.manifestPath); !why.empty()) {
      std::fprintf(stderr, "zodizede-check: %s\n",
                   Say(QCoreApplication::translate("zodizede-check", "cannot write %1: %2")
                           .arg(Arg(EscapeControlCharacters(options.manifestPath)), Arg(why)))
                       .c_str());
      return kExitFailed;
    }
  }
  // Declared before stopSignals, whose handler holds a reference to it: locals are destroyed in
  // reverse order, so the flag outlives the handler.
  std::atomic<bool> stop{false};
  StopSignals stopSignals;
  stopSignals.Watch([&stop](int) { stop = true; }, kExitStopped);
  const std::unique_ptr<history::HistoryStore> store =
      options.historyPath.empty() ? nullptr : history::OpenHistory(options.historyPath);
  // Nobody may be at the keyboard to answer a password prompt: a mount
  // that does not come is given up sooner, and the batch goes on.
  mount::UdisksMounter mounter(mount::kUnattendedMountWait);
  const Phrasebook& book = Texts::Book();
  const QLocale locale;
  Batch batch;
  std::size_t nextId = 0;
  // Drives whose medium has been taken: not again until it has gone.
  std::set<std::string> taken;
  if (!options.quiet)
    std::fprintf(
        stderr, "zodizede-check: %s\n",
        Say(QCoreApplication::translate("zodizede-check", "waiting for media; Ctrl+C ends the batch"))
            .c_str());

  while (!stop) {
    const std::vector<Drive> drives = CheckableDrives(options.root);
    // A drive is free again once a pass sees it gone or without a medium. This has to come before
    // the choice below, or a drive that was emptied and filled again would stay barred.
    std::erase_if(taken, [&](const std::string& name) {
      return std::none_of(drives.begin(), drives.end(),
                          [&](const Drive& d) { return d.name == name && d.hasMedium; });
    });
    // One drive at a time, in the order of the list; media already in the drives at the start are
    // taken as well.
    const auto next = std::find_if(drives.begin(), drives.end(),
                                   [&](const Drive& d) { return d.hasMedium && !taken.contains(d.name); });
    if (next == drives.end()) {
      std::this_thread::sleep_for(kPollInterval);
      continue;
    }
    const Drive drive = *next;
    // Marked before the check, so that a medium that fails is not picked again on the next pass.
    taken.insert(drive.name);

    std::string id;
    if (options.askId) {
      std::fprintf(
          stderr, "%s",
          Say(QCoreApplication::translate("zodizede-check", "catalogue id of %1 in %2: ")
                  .arg(Arg(EscapeControlCharacters(drive.label.empty() ? std::string("-") : drive.label)),
                       Arg(EscapeControlCharacters(drive.device))))
              .c_str());
      std::fflush(stderr);
      std::optional<std::string> line;
      while ((line = ReadLine(stop))) {
        const history::CatalogueIdFault fault = history::CheckCatalogueId(*line);
        // An empty answer is accepted here and means a medium without an id; only one that is too
        // long or holds a control character is asked for again.
        if (fault == history::CatalogueIdFault::None || fault == history::CatalogueIdFault::Empty) break;
        std::fprintf(
            stderr, "%s",
            Say(QCoreApplication::translate("zodizede-check", "not a catalogue id; again: ")).c_str());
      }
      // The end of input (or a stop while asking) ends the batch here.
      if (!line) break;
      id = *line;
    } else if (options.ids && nextId < options.ids->size()) {
      // Ids from the file are used up in order, one for each medium taken. Once they run out, the
      // remaining media go without an id and the batch continues.
      id = (*options.ids)[nextId++];
    }
    // Counted only after the id question, so a batch ended at the prompt does not report a medium
    // it never checked. The first number is 1.
    ++batch.media;
    const int number = batch.media;

    CheckOptions checkOptions;
    checkOptions.logPath = MediumFile(options.logPattern, number, id);
    checkOptions.verify = options.verify;
    checkOptions.mapDamage = options.map;
    // The store and the mounter are lent by pointer and shared by all checks; both are declared
    // outside the loop and so outlive each run.
    checkOptions.history = store.get();
    checkOptions.historyPath = history::ShownHistory(options.historyPath);
    checkOptions.mounter = &mounter;
    checkOptions.catalogueId = id;
    CheckTarget target = CheckTarget::Drive(drive.name, options.root);
    target.name = drive.device;
    // No progress line: it would mix with the prompts and summaries on the same stream.
    TerminalDisplay display(stderr, false);
    report::SpeedCurve curve;
    const std::string reportPath = MediumFile(options.reportPattern, number, id);
    const std::string premisPath = MediumFile(options.premisPattern, number, id);
    CheckRun run(std::move(target), std::move(checkOptions), display);
    if (!reportPath.empty()) run.Observe(curve);
    // The medium in progress is checked to its end: a stop ends the batch after it.
    run.Execute();
    // A reference into run, which lives until the end of this pass; everything below reads from
    // it.
    const CheckReport& report = run.Report();

    if (!options.quiet)
      for (const SummaryLine& line : SummaryLines(report, book))
        if (line.kind != SummaryLine::NotRecorded)
          std::fprintf(stderr, "%s\n", EscapeControlCharacters(line.text).c_str());
    if (!report.history.warning.empty())
      std::fprintf(stderr, "zodizede-check: %s\n", EscapeControlCharacters(report.history.warning).c_str());
    if (!report.unmountError.empty())
      std::fprintf(stderr, "zodizede-check: %s\n",
                   Say(QCoreApplication::translate("zodizede-check", "could not unmount %1: %2")
                           .arg(Arg(EscapeControlCharacters(report.mountedAt)),
                                Arg(EscapeControlCharacters(report.unmountError))))
                       .c_str());
    const bool walked = report.Walked();
    const Verdict verdict = report.Verdict();
    (verdict == Verdict::Good      ? batch.good
     : verdict == Verdict::Damaged ? batch.damaged
                                   : batch.notChecked)++;
    // An empty path stands for no report, so a medium that was not walked leaves no report files
    // behind. A failed write does not end the batch; it only shows in the exit status.
    if (!WriteReports(walked ? reportPath : std::string(), walked ? premisPath : std::string(), report,
                      curve.Points()))
      batch.filesFailed = true;

    // Ejected when asked, whatever the check found: the next one can go in.
    std::string ejectError;
    bool ejected = false;
    if (options.eject) {
      // The drive is looked at afresh, since the medium may have been taken out during the check.
      // An empty or missing drive then counts as ejected, without an error.
      const DriveNow now = CurrentDriveState(drive.name, options.root);
      ejectError = !now.present || !now.hasMedium ? std::string() : mount::Eject(now.major, now.minor);
      ejected = ejectError.empty();
    }

    // Empty for a medium that was walked, even a damaged one. Otherwise it is the report's own
    // problem, or the wording of the outcome if there is none.
    const std::string reason = walked                   ? std::string()
                               : report.problem.empty() ? history::OutcomeText(report.outcome, book)
                                                        : report.problem;
    if (!options.manifestPath.empty()) {
      // Each medium gets a row, checked or not; the report path is left empty when no report was
      // to be written.
      const std::string why =
          manifest.Append(ManifestRow(report, id, drive.label, walked ? reportPath : std::string(), reason));
      if (!why.empty()) {
        batch.filesFailed = true;
        std::fprintf(stderr, "zodizede-check: %s\n",
                     Say(QCoreApplication::translate("zodizede-check", "cannot write %1: %2")
                             .arg(Arg(EscapeControlCharacters(options.manifestPath)), Arg(why)))
                         .c_str());
      }
    }
    const std::optional<history::CheckSummary>& recorded = report.history.recorded;
    if (options.json) {
      JsonObject line;
      line.Add("medium", std::int64_t{number}).Add("device", drive.device);
      if (id.empty())
        line.AddNull("catalogue_id");
      else
        line.Add("catalogue_id", id);
      line.Add("label", drive.label)
          .Add("volume", report.volumeDescription)
          .Add("outcome", OutcomeName(report.outcome))
          .Add("verdict", verdict == Verdict::Good      ? "good"
                          : verdict == Verdict::Damaged ? "damaged"
                                                        : "not checked")
          .Add("files_checked", report.files)
          .Add("read_errors", report.readErrors)
          .Add("weak_files", static_cast<std::int64_t>(report.weak.size()))
          .Add("checksum_mismatches",
               report.checksums ? static_cast<std::int64_t>(report.checksums->mismatched.size()) : 0);
      // A previousId of 0 means there is no earlier check to compare with. That gives null, to
      // keep it apart from 0, which says that a comparison found no changes.
      if (recorded && recorded->previousId != 0)
        line.Add("changes", recorded->changes.Total());
      else
        line.AddNull("changes");
      if (reason.empty())
        line.AddNull("reason");
      else
        line.Add("reason", reason);
      // The log is named only if this check really opened it, not merely because a pattern asked
      // for one.
      if (!report.logPath.empty() && report.log == LogOpenResult::Opened)
        line.Add("log", report.logPath);
      else
        line.AddNull("log");
      // Three answers: null when ejecting was not asked for, otherwise true or false, with the
      // reason for false in eject_error.
      if (options.eject)
        line.AddBool("ejected", ejected);
      else
        line.AddNull("ejected");
      if (ejectError.empty())
        line.AddNull("eject_error");
      else
        line.Add("eject_error", ejectError);
      std::printf("%s\n", OneLine(line).c_str());
    } else {
      // id, label, outcome, read errors, changes, then what else there is to say.
      const std::string changes = !recorded                   ? std::string("-")
                                  : recorded->previousId == 0 ? book.Say(kHistoryFirstCheck)
                                  : recorded->changes.Total() == 0
                                      ? book.Say(kHistoryNoChanges)
                                      : history::ChangeSummary(recorded->changes, ", ", book);
      std::string note = reason;
      if (!ejectError.empty())
        note += (note.empty() ? "" : "; ") +
                Say(QCoreApplication::translate("zodizede-check", "not ejected: %1").arg(Arg(ejectError)));
      // Empty values get a placeholder, so that a program splitting at the tabs finds each of the
      // six columns in its place.
      std::printf("%s\t%s\t%s\t%s\t%s\t%s\n", EscapeControlCharacters(id.empty() ? kUnassigned : id).c_str(),
                  EscapeControlCharacters(drive.label.empty() ? "-" : drive.label).c_str(),
                  std::string(OutcomeName(report.outcome)).c_str(),
                  Say(locale.toString(qlonglong(report.readErrors))).c_str(),
                  EscapeControlCharacters(changes).c_str(),
                  EscapeControlCharacters(note.empty() ? "-" : note).c_str());
    }
    // Standard output to a pipe or file is buffered; flushing here lets a reader have each result
    // while the batch goes on.
    std::fflush(stdout);
  }

  if (options.json) {
    JsonObject summary;
    summary.Add("media", std::int64_t{batch.media})
        .Add("good", std::int64_t{batch.good})
        .Add("damaged", std::int64_t{batch.damaged})
        .Add("not_checked", std::int64_t{batch.notChecked});
    JsonObject line;
    line.Add("batch", summary);
    std::printf("%s\n", OneLine(line).c_str());
  }
  // Goes to standard error even with quiet or json, so standard output holds nothing but the
  // result lines.
  std::fprintf(stderr, "%s\n",
               Say(QCoreApplication::translate("zodizede-check",
                                               "batch: %1 media, %2 good, %3 damaged, %4 not checked")
                       .arg(locale.toString(batch.media), locale.toString(batch.good),
                            locale.toString(batch.damaged), locale.toString(batch.notChecked)))
                   .c_str());
  // The flushes in the loop ignore their result; ferror still reports a write that failed back
  // then, even if this last flush succeeds.
  const bool flushed = std::fflush(stdout) == 0 && !std::ferror(stdout);
  // The worst result wins: with one damaged medium and one not checked the status is kExitFailed,
  // not kExitReadErrors. A batch stopped with only good media, or with none, ends as kExitChecked.
  if (batch.notChecked > 0 || batch.filesFailed || !flushed) return kExitFailed;
  return batch.damaged > 0 ? kExitReadErrors : kExitChecked;
}

}  // namespace zodizede::cli
