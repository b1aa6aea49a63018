// zodizede-check: the window's check from a terminal, for scripts and
// machines without a desktop.

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include <QCoreApplication>

#include "cli/exitstatus.h"
#include "cli/json.h"
#include "cli/say.h"
#include "cli/signals.h"
#include "cli/target.h"
#include "cli/terminaldisplay.h"
#include "history/recorder.h"
#include "history/report.h"
#include "history/sqlitestore.h"
#include "desktop/sleepinhibitor.h"
#include "log/scanlog.h"
#include "mount/udisks.h"
#include "platform/drives.h"
#include "platform/volume.h"
#include "scan/progress.h"
#include "scan/scanthread.h"
#include "scan/texts.h"
#include "scan/walk.h"
#include "translations/texts.h"
#include "translations/translations.h"
#include "verify/verifier.h"
#include "version.h"

namespace {

using namespace zodizede;
using namespace zodizede::cli;

constexpr const char* kProgram = "zodizede-check";

// The help, in the user's language (the option names stay).
QString HelpText() {
  return QCoreApplication::translate(
      "zodizede-check",
      "Usage: zodizede-check [OPTION]... [TARGET]\n"
      "Read every file of a volume to its end and report the files that cannot be read.\n"
      "Nothing is written to the volume. Files named by the checksum lists the\n"
      "volume carries (md5sum.txt, SHA256SUMS, *.sha256, *.sfv and the like) are\n"
      "compared with them from the same reads.\n"
      "\n"
      "TARGET is a mount point, a directory, or a drive's device (/dev/sr0, sdb1);\n"
      "a drive is checked at its mount point. Without TARGET the last optical or\n"
      "removable drive with a mounted medium (else the last one) is checked, as\n"
      "the window selects it.\n"
      "\n"
      "      --list        list the optical and removable drives, one a line:\n"
      "                    device, kind, label, file system, mount point or\n"
      "                    \"no medium\" / \"not mounted\", used size (tab-separated)\n"
      "      --log=FILE    write the scan log to FILE (default: ravide.log in the\n"
      "                    current directory)\n"
      "      --no-log      write no scan log\n"
      "      --json        print a JSON report of the check on standard output\n"
      "      --map         read each damaged file on past its failures to its end\n"
      "                    and report its unreadable and untried byte ranges\n"
      "                    (with --json); slow on a badly damaged medium\n"
      "      --no-verify   do not compare files with the volume's checksum lists\n"
      "  -q, --quiet       no progress line and no summary line\n"
      "      --mount       a drive whose medium is not mounted is mounted read-only\n"
      "                    through UDisks2 (as a file manager does; polkit may ask\n"
      "                    for a password), checked, and unmounted again\n"
      "      --sysroot=DIR read /sys, /proc and /dev below DIR to find drives\n"
      "  -h, --help        display this help and exit\n"
      "  -V, --version     output version information and exit\n"
      "\n"
      "Without --json, standard output lists the full path of each file that fails,\n"
      "one a line, as it is found (control characters escaped as in the log).\n"
      "While a check runs, standard error shows a progress line if it is a terminal.\n"
      "SIGINT (Ctrl+C) or SIGTERM stops the check after the current block; the log\n"
      "then ends with \"Operation was not successfull.\". A second one ends the\n"
      "program at once, without waiting for the read in progress; the log then\n"
      "keeps the lines written so far.\n"
      "\n"
      "Exit status:\n"
      "  0    the volume was walked and every file read\n"
      "  1    the volume was walked and some files failed to read, differ from a\n"
      "       checksum list of the volume, or are named by one and missing\n"
      "  2    the check failed: no medium, not mounted, a directory that could not\n"
      "       be listed, or an unknown TARGET\n"
      "  64   bad usage\n"
      "  130  stopped by SIGINT or SIGTERM\n"
      "A --json report or a list of files that cannot be written also gives 2.\n");
}

// The history's part of the help, after the rest (the option names stay).
QString HistoryHelpText() {
  return QCoreApplication::translate(
      "zodizede-check",
      "\n"
      "History of checks:\n"
      "      --history=FILE  keep the history of checks in FILE (default:\n"
      "                    $XDG_DATA_HOME/zodizede/history.sqlite)\n"
      "      --no-history  record nothing and compare with nothing\n"
      "      --history     without =FILE: check nothing, list the checks recorded\n"
      "                    for TARGET's volume (for every volume without TARGET);\n"
      "                    with --json as JSON\n"
      "Each check is recorded in the history with every file's size, date and a\n"
      "fingerprint of its content, and compared with the check before of the same\n"
      "volume. A history that cannot be written gives one warning; the check and\n"
      "its exit status stay as they are.\n");
}

struct Options {
  bool list = false;
  bool json = false;
  bool map = false;
  bool quiet = false;
  bool noLog = false;
  bool noVerify = false;
  std::optional<std::string> logPath;
  bool mount = false;
  bool noHistory = false;
  bool listHistory = false;
  std::optional<std::string> historyPath;
  std::string sysroot;
  std::optional<std::string> target;
};

int Usage(const QString& problem) {
  const std::string text = Say(problem);
  std::fprintf(stderr, "%s\n",
               Say(QCoreApplication::translate("zodizede-check", "%1: %2 (see '%1 --help')")
                       .arg(QString::fromLatin1(kProgram), Arg(EscapeControlCharacters(text))))
                   .c_str());
  return kExitUsage;
}

// Returns an exit status when the program is done after parsing.
std::optional<int> ParseOptions(int argc, char** argv, Options& options) {
  // Every long option has a value of its own, above any character, so that
  // an error can tell "--quiet=x" from "-q".
  enum {
    kList = 256,
    kLog,
    kNoLog,
    kJson,
    kQuiet,
    kSysroot,
    kHelpOption,
    kVersionOption,
    kMap,
    kNoVerify,
    kMount,
    kHistory,
    kNoHistory
  };
  static const option kLongOptions[] = {
      {"list", no_argument, nullptr, kList},
      {"log", required_argument, nullptr, kLog},
      {"no-log", no_argument, nullptr, kNoLog},
      {"json", no_argument, nullptr, kJson},
      {"quiet", no_argument, nullptr, kQuiet},
      {"sysroot", required_argument, nullptr, kSysroot},
      {"help", no_argument, nullptr, kHelpOption},
      {"version", no_argument, nullptr, kVersionOption},
      {"map", no_argument, nullptr, kMap},
      {"mount", no_argument, nullptr, kMount},
      {"no-verify", no_argument, nullptr, kNoVerify},
      {"history", optional_argument, nullptr, kHistory},
      {"no-history", no_argument, nullptr, kNoHistory},
      {nullptr, 0, nullptr, 0},
  };
  const auto longName = [](int value) {
    for (const option& o : kLongOptions)
      if (o.name != nullptr && o.val == value) return std::string("--") + o.name;
    return std::string();
  };
  opterr = 0;  // our own one-line messages
  for (;;) {
    optopt = 0;
    const int c = getopt_long(argc, argv, ":qhV", kLongOptions, nullptr);
    if (c == -1) break;
    switch (c) {
      case kList: options.list = true; break;
      case kLog:
        if (*optarg == '\0')
          return Usage(QCoreApplication::translate("zodizede-check", "--log needs a file name"));
        options.logPath = optarg;
        options.noLog = false;
        break;
      case kNoLog:
        options.noLog = true;
        options.logPath.reset();
        break;
      case kJson: options.json = true; break;
      case kMap: options.map = true; break;
      case kNoVerify: options.noVerify = true; break;
      case kHistory:
        if (optarg == nullptr) {
          options.listHistory = true;
          break;
        }
        if (*optarg == '\0')
          return Usage(QCoreApplication::translate("zodizede-check", "--history needs a file name"));
        options.historyPath = optarg;
        options.noHistory = false;
        break;
      case kNoHistory:
        options.noHistory = true;
        options.historyPath.reset();
        break;
      case 'q':
      case kQuiet: options.quiet = true; break;
      case kSysroot: options.sysroot = optarg; break;
      case kMount: options.mount = true; break;
      case 'h':
      case kHelpOption:
        std::fputs(Say(HelpText() + HistoryHelpText()).c_str(), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? kExitChecked : kExitFailed;
      case 'V':
      case kVersionOption:
        std::printf("%s (Zodizede) %s\n", kProgram, ZODIZEDE_VERSION);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? kExitChecked : kExitFailed;
      case ':':
        return Usage(QCoreApplication::translate("zodizede-check", "option '%1' needs an argument")
                         .arg(Arg(longName(optopt))));
      default:
        if (optopt >= 256)
          return Usage(QCoreApplication::translate("zodizede-check", "option '%1' takes no argument")
                           .arg(Arg(longName(optopt))));
        if (optopt != 0)
          return Usage(QCoreApplication::translate("zodizede-check", "unknown option '%1'")
                           .arg(QStringLiteral("-") + QLatin1Char(char(optopt))));
        // An unknown long option: getopt has stepped past it.
        std::string given = argv[optind - 1];
        given = given.substr(0, given.find('='));
        return Usage(QCoreApplication::translate("zodizede-check", "unknown option '%1'").arg(Arg(given)));
    }
  }
  if (optind < argc) options.target = argv[optind++];
  if (optind < argc)
    return Usage(
        QCoreApplication::translate("zodizede-check", "unexpected argument '%1'").arg(Arg(argv[optind])));
  if (options.list && (options.target || options.json))
    return Usage(QCoreApplication::translate("zodizede-check", "--list takes no TARGET and no --json"));
  if (options.list && options.map)
    return Usage(QCoreApplication::translate("zodizede-check", "--list takes no --map"));
  if (options.listHistory && (options.list || options.noHistory))
    return Usage(QCoreApplication::translate(
        "zodizede-check", "--history lists the record; it goes with neither --list nor --no-history"));
  return std::nullopt;
}

// One tab-separated field: escaped as in the log, "-" when empty.
std::string Field(const std::string& text) { return text.empty() ? "-" : EscapeControlCharacters(text); }

int ListCheckable(const SystemRoot& root) {
  for (const Drive& drive : CheckableDrives(root)) {
    std::string where = !drive.hasMedium           ? "no medium"
                        : drive.mountPoint.empty() ? "not mounted"
                                                   : drive.mountPoint;
    std::string used = "-";
    if (drive.hasMedium && !drive.mountPoint.empty()) {
      if (const auto bytes = GetUsedBytes(drive.mountPoint)) used = UsedMegabytesText(*bytes) + " MB";
    }
    std::printf("%s\t%s\t%s\t%s\t%s\t%s\n", Field(drive.device).c_str(), DriveKindName(drive.kind),
                Field(drive.label).c_str(), Field(drive.fsType).c_str(), Field(where).c_str(), used.c_str());
  }
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? kExitChecked : kExitFailed;
}

Result ResultOf(ScanOutcome outcome, bool stopped, const Target& target) {
  if (stopped) return Result::Stopped;
  switch (outcome) {
    case ScanOutcome::Checked: return Result::Checked;
    case ScanOutcome::CheckedWithErrors: return Result::ReadErrors;
    case ScanOutcome::WalkFailed: return Result::WalkFailed;
    case ScanOutcome::RootFailed: return Result::RootFailed;
    case ScanOutcome::NoMedium:
      return target.drive && target.drive->hasMedium ? Result::NotMounted : Result::NoMedium;
    case ScanOutcome::NotRun: break;
  }
  return Result::NotRun;
}

// [start, end) byte offsets, one range a line.
std::vector<std::pair<std::int64_t, std::int64_t>> Ranges(const std::vector<ByteRange>& ranges) {
  std::vector<std::pair<std::int64_t, std::int64_t>> out;
  for (const ByteRange& range : ranges) out.emplace_back(range.begin, range.end);
  return out;
}

// Per damaged file: where it fails and how much of it reads; with a map,
// which ranges failed and which were not tried.
std::vector<JsonObject> DamagedFilesJson(const std::vector<DamagedFile>& files) {
  std::vector<JsonObject> out;
  for (const DamagedFile& file : files) {
    JsonObject object;
    object.Add("path", file.path);
    if (file.firstBadOffset < 0) {  // could not be opened
      object.AddNull("size").AddNull("first_bad_offset");
    } else {
      object.Add("size", file.size).Add("first_bad_offset", file.firstBadOffset);
    }
    object.Add("readable_bytes", file.readableBytes);
    if (file.mapped) object.Add("unreadable", Ranges(file.unreadable)).Add("untried", Ranges(file.untried));
    out.push_back(std::move(object));
  }
  return out;
}

std::vector<JsonObject> WeakFilesJson(const std::vector<WeakFile>& files) {
  std::vector<JsonObject> out;
  for (const WeakFile& file : files) {
    JsonObject object;
    object.Add("path", file.path)
        .Add("size", file.size)
        .Add("slowest_block_seconds", static_cast<double>(file.slowestBlockNs) / 1e9, 3)
        .Add("slowest_block_offset", file.slowestBlockOffset)
        .Add("slow_blocks", static_cast<std::int64_t>(file.slowBlocks));
    out.push_back(std::move(object));
  }
  return out;
}

// Paths below the root as the report gives paths: in full.
std::vector<std::string> FullPaths(const std::string& root, const std::vector<std::string>& relative) {
  std::vector<std::string> paths;
  paths.reserve(relative.size());
  for (const std::string& path : relative) paths.push_back(JoinPath(root, path));
  return paths;
}

JsonObject ChecksumReport(const std::string& root, const ChecksumFindings& findings) {
  std::vector<JsonObject> lists;
  for (const ChecksumListFound& list : findings.lists) {
    JsonObject entry;
    entry.Add("path", JoinPath(root, list.path)).Add("algorithm", list.algorithm);
    entry.AddBool("read_error", list.readError);
    lists.push_back(std::move(entry));
  }
  JsonObject report;
  report.Add("lists", lists)
      .Add("files_verified", findings.verified)
      .Add("files_mismatched", static_cast<std::int64_t>(findings.mismatched.size()));
  if (findings.missingKnown)
    report.Add("files_missing", static_cast<std::int64_t>(findings.missing.size()));
  else
    report.AddNull("files_missing");
  report.Add("files_unreadable", static_cast<std::int64_t>(findings.unreadable.size()))
      .Add("malformed_lines", findings.malformedLines)
      .Add("mismatched_files", FullPaths(root, findings.mismatched));
  if (findings.missingKnown)
    report.Add("missing_files", FullPaths(root, findings.missing));
  else
    report.AddNull("missing_files");
  report.Add("unreadable_files", FullPaths(root, findings.unreadable));
  return report;
}

bool Walked(ScanOutcome outcome) {
  return outcome == ScanOutcome::Checked || outcome == ScanOutcome::CheckedWithErrors;
}


std::string HistoryPath(const Options& options) {
  if (options.noHistory) return {};
  return options.historyPath ? *options.historyPath : history::DefaultHistoryPath();
}

JsonObject ChangeCountsJson(const history::ChangeCounts& counts) {
  JsonObject object;
  for (const history::ChangeKind kind : history::kChangeKinds) object.Add(history::ChangeName(kind), counts[kind]);
  return object;
}

JsonObject CheckJson(const history::CheckSummary& check) {
  JsonObject volume;
  volume.Add("key", check.volume.key)
      .Add("label", check.volume.label)
      .Add("fs_type", check.volume.fsType)
      .Add("uuid", check.volume.uuid)
      .Add("size_bytes", check.volume.sizeBytes);
  JsonObject object;
  object.Add("id", check.id)
      .Add("volume", volume)
      .Add("root", check.root)
      .Add("started", check.startedUnix)
      .Add("date", history::DateText(check.startedUnix))
      .Add("outcome", history::OutcomeName(check.outcome))
      .Add("walked_all", std::int64_t{check.walkedAll})
      .Add("files_checked", check.files)
      .Add("bytes_read", check.bytesRead)
      .Add("read_errors", check.readErrors)
      .Add("weak_files", check.weakFiles)
      .Add("checksum_mismatches", check.checksumMismatches)
      .Add("seconds", check.seconds, 3)
      .Add("mb_per_second", check.megabytesPerSecond, 1);
  if (check.previousId != 0)
    object.Add("changes", ChangeCountsJson(check.changes));
  else
    object.AddNull("changes");
  return object;
}

bool Flushed() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

// "history FILE: why", for the one line the history's trouble gets.
std::string HistoryProblem(const std::string& path, const std::string& why) {
  return Say(QCoreApplication::translate("zodizede-check", "history %1: %2")
                 .arg(Arg(EscapeControlCharacters(path)), Arg(why)));
}

// zodizede-check --history [TARGET]: the record, read only.
int ListHistory(const Options& options, const SystemRoot& systemRoot) {
  const std::string path = HistoryPath(options);
  std::string key;
  if (options.target) {
    std::string error;
    const auto resolved = ResolveTarget(*options.target, error, systemRoot);
    if (!resolved) {
      std::fprintf(stderr, "%s: %s\n", kProgram, EscapeControlCharacters(error).c_str());
      return kExitFailed;
    }
    if (resolved->rootPath.empty()) {
      std::fprintf(stderr, "%s: %s %s\n", kProgram, EscapeControlCharacters(resolved->name).c_str(),
                   resolved->problem.c_str());
      return kExitFailed;
    }
    key = history::IdentifyVolume(resolved->rootPath, GetVolumeInformation(resolved->rootPath, systemRoot)).key;
  }
  const auto store = history::OpenSqliteHistory(path);
  const std::vector<history::CheckSummary> checks =
      options.target && key.empty() ? std::vector<history::CheckSummary>{} : store->Checks(key);
  if (!store->Problem().empty()) {
    std::fprintf(stderr, "%s: %s\n", kProgram, HistoryProblem(path, store->Problem()).c_str());
    return kExitFailed;
  }
  if (options.json) {
    std::vector<JsonObject> objects;
    for (const history::CheckSummary& check : checks) objects.push_back(CheckJson(check));
    JsonObject report;
    report.Add("history", path).Add("checks", objects);
    const std::string text = report.Text();
    std::fwrite(text.data(), 1, text.size(), stdout);
  } else {
    // The headings, then a line per check; tab-separated, in the user's
    // language with the locale's numbers (--json is for machines).
    const QString headings[] = {
        QCoreApplication::translate("zodizede-check", "date"),   QCoreApplication::translate("zodizede-check", "volume"),
        QCoreApplication::translate("zodizede-check", "type"),   QCoreApplication::translate("zodizede-check", "outcome"),
        QCoreApplication::translate("zodizede-check", "files"),  QCoreApplication::translate("zodizede-check", "errors"),
        QCoreApplication::translate("zodizede-check", "MB/s"),   QCoreApplication::translate("zodizede-check", "changes")};
    std::printf("%s\n", Say(QStringList(std::begin(headings), std::end(headings)).join(QLatin1Char('\t'))).c_str());
    const QLocale locale;
    const Phrasebook& book = Texts::Book();
    for (const history::CheckSummary& check : checks) {
      const std::string& name = check.volume.label.empty() ? check.volume.key : check.volume.label;
      const std::string changes = check.previousId == 0 ? book.Say(kHistoryFirstCheck)
                                  : check.changes.Total() == 0
                                      ? book.Say(kHistoryNoChanges)
                                      : history::ChangeSummary(check.changes, ", ", book);
      std::printf("%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", book.Date(check.startedUnix).c_str(), Field(name).c_str(),
                  Field(check.volume.fsType).c_str(), history::OutcomeText(check.outcome, book).c_str(),
                  Say(locale.toString(qlonglong(check.files))).c_str(),
                  Say(locale.toString(qlonglong(check.readErrors))).c_str(),
                  Say(locale.toString(check.megabytesPerSecond, 'f', 1)).c_str(), Field(changes).c_str());
    }
  }
  return Flushed() ? kExitChecked : kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
  // A reader that goes away must not kill us halfway: the job would lose its
  // log's closing line, and a failed write already gives status 2. Set before
  // any thread starts, so every thread has it.
  std::signal(SIGPIPE, SIG_IGN);
  // For the translations and the bus connections (the desktop services,
  // --mount); it takes no options.
  QCoreApplication application(argc, argv);
  InstallTranslations();
  Options options;
  if (const auto status = ParseOptions(argc, argv, options)) return *status;
  const SystemRoot systemRoot{options.sysroot};
  if (options.list) return ListCheckable(systemRoot);
  if (options.listHistory) return ListHistory(options, systemRoot);

  Target target;
  if (options.target) {
    std::string error;
    const auto resolved = ResolveTarget(*options.target, error, systemRoot);
    if (!resolved) {
      std::fprintf(stderr, "%s: %s\n", kProgram, EscapeControlCharacters(error).c_str());
      return kExitFailed;
    }
    target = *resolved;
  } else {
    const auto chosen = DefaultTarget(systemRoot);
    if (!chosen) {
      std::fprintf(stderr, "%s: %s\n", kProgram,
                   Say(QCoreApplication::translate("zodizede-check",
                                                   "no optical or removable drive found; give a TARGET"))
                       .c_str());
      return kExitFailed;
    }
    target = *chosen;
    const QString name = Arg(EscapeControlCharacters(target.name));
    const QString checking = target.rootPath.empty()
                                 ? QCoreApplication::translate("zodizede-check", "checking %1").arg(name)
                                 : QCoreApplication::translate("zodizede-check", "checking %1 at %2")
                                       .arg(name, Arg(EscapeControlCharacters(target.rootPath)));
    std::fprintf(stderr, "%s: %s\n", kProgram, Say(checking).c_str());
  }
  std::optional<DriveNow> mountedHere;
  if (options.mount && target.drive && target.drive->hasMedium && target.rootPath.empty()) {
    const DriveNow now = CurrentDriveState(target.drive->name, systemRoot);
    const std::string& device = target.name;
    const mount::MountResult mounted = mount::MountReadOnly(now.major, now.minor);
    if (mounted.status == mount::MountStatus::Mounted) {
      target.rootPath = mounted.mountPoint;
      target.problem.clear();
      mountedHere = now;
      std::fprintf(stderr, "%s: %s\n", kProgram,
                   Say(QCoreApplication::translate("zodizede-check", "mounted %1 at %2")
                           .arg(Arg(EscapeControlCharacters(device)),
                                Arg(EscapeControlCharacters(mounted.mountPoint))))
                       .c_str());
    } else {
      const std::string text = mounted.status == mount::MountStatus::NoService
                                   ? mount::NotMountedText(device, Texts::Book())
                                   : mount::MountFailedText(device, mounted.error, Texts::Book());
      std::fprintf(stderr, "%s: %s\n", kProgram, EscapeControlCharacters(text).c_str());
      target.problem.clear();
    }
  }
  if (!target.problem.empty())
    std::fprintf(stderr, "%s: %s %s\n", kProgram, EscapeControlCharacters(target.name).c_str(),
                 target.problem.c_str());

  const std::string logPath = options.noLog     ? std::string()
                              : options.logPath ? *options.logPath
                                                : DefaultLogPath();
  std::string description;
  VolumeInformation info;
  if (!target.rootPath.empty()) {
    info = GetVolumeInformation(target.rootPath, systemRoot);
    description = VolumeDescription(info.label, info.fsType);
  }

  TerminalDisplay display(stderr, !options.quiet && ::isatty(STDERR_FILENO) == 1, logPath);
  if (!options.json) display.ListDamagedFilesOn(stdout);
  ScanThread scan(target.rootPath, description, logPath, display);
  scan.MapDamage(options.map);
  Verifier verifier;
  if (!options.noVerify) scan.Observe(verifier);
  display.ReportLogOf(scan);
  const std::string historyPath = HistoryPath(options);
  std::unique_ptr<history::HistoryStore> store;
  std::unique_ptr<history::HistoryRecorder> recorder;
  if (!historyPath.empty() && !target.rootPath.empty()) {
    store = history::OpenSqliteHistory(historyPath);
    recorder = std::make_unique<history::HistoryRecorder>(*store, [&scan] { return scan.Terminated(); });
    recorder->Begin(history::IdentifyVolume(target.rootPath, info), target.rootPath);
    scan.Observe(*recorder);
    recorder->RecordVerdictsOf(verifier);
  }
  // Until here a signal simply ends the program: nothing is open yet. From
  // now on it asks the job to stop. Declared after scan, so the waiting
  // thread is gone before scan is destroyed; blocking happens before the
  // job's thread starts, which inherits the mask.
  StopSignals stopSignals;
  stopSignals.Watch([&scan](int) { scan.Terminate(); }, kExitStopped);
  // The machine stays awake until the check ends, however it ends (a second
  // signal ends the program, and the kernel closes the lock with it).
  desktop::SleepInhibitor inhibitor(QString::fromLatin1(kApplicationTitle));
  inhibitor.Acquire(desktop::CheckReason());
  scan.Start();
  inhibitor.WaitForAnswer();
  scan.WaitFor();
  inhibitor.Release();

  // Only what this run mounted is unmounted, and only once the walk has let
  // go of the volume.
  if (mountedHere) {
    const std::string error = mount::Unmount(mountedHere->major, mountedHere->minor);
    if (!error.empty())
      std::fprintf(
          stderr, "%s: %s\n", kProgram,
          Say(QCoreApplication::translate("zodizede-check", "could not unmount %1: %2")
                  .arg(Arg(EscapeControlCharacters(target.rootPath)), Arg(EscapeControlCharacters(error))))
              .c_str());
  }

  const ScanOutcome outcome = scan.Outcome();
  const bool stopped = stopSignals.Received() != 0 && !Walked(outcome);
  const ResultReport& result = ReportOf(ResultOf(outcome, stopped, target));
  const ScanState& state = scan.State();
  const ChecksumFindings& checksums = verifier.Findings();
  const double seconds = display.Seconds();
  const double megabytesPerSecond =
      seconds > 0 ? static_cast<double>(state.BytesRead) / static_cast<double>(kMegabyte) / seconds : 0;

  if (!options.quiet && outcome != ScanOutcome::NoMedium && outcome != ScanOutcome::RootFailed) {
    const QLocale locale;
    const QString summary = QCoreApplication::translate("zodizede-check", "%1, %2 read, %3, %4 s, %5 MB/s")
                                .arg(Texts::Files(state.FilesChecked), Texts::Megabytes(state.BytesRead),
                                     Texts::ReadErrors(state.ErrorCount), locale.toString(seconds, 'f', 1),
                                     locale.toString(megabytesPerSecond, 'f', 1));
    std::fprintf(stderr, "%s\n", Say(summary).c_str());
    if (!checksums.lists.empty()) {
      QString line =
          QCoreApplication::translate("zodizede-check", "checksum lists: %1, files verified: %2, differ: %3")
              .arg(locale.toString(qulonglong(checksums.lists.size())),
                   locale.toString(qlonglong(checksums.verified)),
                   locale.toString(qulonglong(checksums.mismatched.size())));
      if (checksums.missingKnown)
        line += QCoreApplication::translate("zodizede-check", ", missing: %1")
                    .arg(locale.toString(qulonglong(checksums.missing.size())));
      std::fprintf(stderr, "%s\n", Say(line).c_str());
    }
  }
  // The history's say comes after the check's own: one warning when it
  // could not be kept, else what changed since the check before, if anything.
  if (recorder && !recorder->Warning().empty())
    std::fprintf(stderr, "%s: %s\n", kProgram, HistoryProblem(historyPath, recorder->Warning(Texts::Book())).c_str());
  const history::CheckSummary* recorded = recorder && recorder->Recorded() ? &*recorder->Recorded() : nullptr;
  const history::CheckSummary* previous = recorder && recorder->Previous() ? &*recorder->Previous() : nullptr;
  if (!options.quiet && recorded && previous && recorded->changes.Total() != 0) {
    std::fprintf(stderr, "%s\n",
                 FillIn(Texts::Book().Say(kHistorySinceFormat).c_str(),
                        {Texts::Book().Date(previous->startedUnix),
                         history::ChangeSummary(recorded->changes, ", ", Texts::Book())})
                     .c_str());
  }

  if (options.json) {
    JsonObject report;
    report.Add("target", target.name)
        .Add("root", target.rootPath)
        .Add("volume", description)
        .Add("used_bytes", state.UsedBytes)
        .Add("files_checked", static_cast<std::int64_t>(state.FilesChecked))
        .Add("bytes_read", state.BytesRead)
        .Add("read_errors", static_cast<std::int64_t>(state.ErrorCount))
        .Add("failed_files", display.FailedFiles())
        .Add("outcome", result.jsonName);
    if (display.LogWritten())
      report.Add("log", logPath);
    else
      report.AddNull("log");
    report.Add("seconds", seconds, 3).Add("mb_per_second", megabytesPerSecond, 1);
    report.AddBool("map", options.map)
        .Add("damaged_files", DamagedFilesJson(scan.Damage().Damaged()))
        .Add("weak_files", WeakFilesJson(scan.Damage().Weak()));
    if (options.noVerify)
      report.AddNull("checksums");
    else
      report.Add("checksums", ChecksumReport(target.rootPath, checksums));
    if (recorded) report.Add("history", historyPath); else report.AddNull("history");
    if (previous) {
      JsonObject last;
      last.Add("date", history::DateText(previous->startedUnix))
          .Add("started", previous->startedUnix)
          .Add("outcome", history::OutcomeName(previous->outcome))
          .Add("files_checked", previous->files)
          .Add("bytes_read", previous->bytesRead)
          .Add("read_errors", previous->readErrors)
          .Add("weak_files", previous->weakFiles)
          .Add("checksum_mismatches", previous->checksumMismatches);
      report.Add("previous", last);
      // Path lists per kind, streamed from the record.
      std::vector<std::vector<std::string>> lists(history::kChangeKinds.size());
      store->ForEachChange(recorded->id, [&lists](const history::Change& change) {
        lists[static_cast<std::size_t>(change.kind) - 1].push_back(change.path);
      });
      JsonObject changes;
      for (const history::ChangeKind kind : history::kChangeKinds)
        changes.Add(history::ChangeName(kind), lists[static_cast<std::size_t>(kind) - 1]);
      report.Add("changes", changes);
    } else {
      report.AddNull("previous").AddNull("changes");
    }
    const std::string text = report.Text();
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      std::fprintf(stderr, "%s: %s\n", kProgram,
                   Say(QCoreApplication::translate("zodizede-check", "cannot write the report: %1")
                           .arg(Arg(std::strerror(errno))))
                       .c_str());
      return kExitFailed;
    }
  }

  if (display.ListError() != 0) {
    std::fprintf(
        stderr, "%s: %s\n", kProgram,
        Say(QCoreApplication::translate("zodizede-check", "cannot write the list of damaged files: %1")
                .arg(Arg(std::strerror(display.ListError()))))
            .c_str());
    return kExitFailed;
  }
  // Files that differ from a checksum list, or are missing, fail a check
  // as read errors do; the JSON outcome keeps saying how the walk went.
  if (result.result == Result::Checked && checksums.Differ()) return kExitReadErrors;
  return result.exitStatus;
}
