// zodizede-check: the window's check from a terminal, for scripts and
// machines without a desktop.

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include <QCoreApplication>

#include "check/checkrun.h"
#include "check/notices.h"
#include "cli/exitstatus.h"
#include "cli/json.h"
#include "cli/report.h"
#include "cli/reportfiles.h"
#include "cli/say.h"
#include "cli/signals.h"
#include "cli/surface.h"
#include "cli/target.h"
#include "cli/terminaldisplay.h"
#include "cli/watch.h"
#include "desktop/sleepinhibitor.h"
#include "history/location.h"
#include "history/recorder.h"
#include "history/report.h"
#include "history/shelf.h"
#include "history/sqlitestore.h"
#include "history/texts.h"
#include "log/scanlog.h"
#include "mount/udisks.h"
#include "platform/drives.h"
#include "platform/volume.h"
#include "report/archive.h"
#include "report/facts.h"
#include "report/page.h"
#include "report/speedcurve.h"
#include "report/write.h"
#include "scan/progress.h"
#include "scan/scanthread.h"
#include "scan/texts.h"
#include "scan/walk.h"
#include "text/escape.h"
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

// The reports' part of the help, after the history's.
QString ReportsHelpText() {
  return QCoreApplication::translate(
      "zodizede-check",
      "\n"
      "Reports:\n"
      "      --report=FILE  write the check as one HTML page to FILE: the medium,\n"
      "                    the outcome and its counts, the notices and their\n"
      "                    details, the read speed over the check; it needs nothing\n"
      "                    else to open and prints on A4\n"
      "      --premis=FILE  write the check as PREMIS 3 events to FILE (XML)\n"
      "      --id=TEXT     the number the collection's catalogue knows the medium\n"
      "                    by (a barcode, a shelf mark): kept with the check in the\n"
      "                    history and shown in the reports, --history and --media;\n"
      "                    up to 256 bytes, no control characters\n"
      "A report that cannot be written is said, and gives exit status 2; the\n"
      "check's own outcome stands.\n");
}

// The rescue's part of the help, after the history's (the option names stay).
QString RescueHelpText() {
  return QCoreApplication::translate(
             "zodizede-check",
             "\n"
             "Rescue:\n"
             "      --rescue=DIR  write every file the check reads below DIR, under its path\n"
             "                    from the volume's root, from the same reads; damaged files\n"
             "                    are read on past their failures and hold zeros where\n"
             "                    nothing reads, with a ddrescue mapfile of each in\n"
             "                    DIR/.zodizede-rescue/maps. DIR must lie on another drive\n"
             "      --retries=N   with --rescue: try each page that failed N times more\n"
             "                    (default 2)\n") +
         QCoreApplication::translate(
             "zodizede-check",
             "                    A DIR that holds a rescue of the same medium is continued:\n"
             "                    files it holds whole are not read again, damaged ones\n"
             "                    only where their mapfile lacks bytes\n"
             "      --combine     with --rescue: DIR holds the rescue of another copy of\n"
             "                    this medium; fill its holes from this one, file by file,\n"
             "                    where size, date and every byte both read agree\n");
}

// The surface scan's part of the help, last (the option names stay).
QString SurfaceHelpText() {
  return QCoreApplication::translate(
             "zodizede-check",
             "\n"
             "Surface scan:\n"
             "      --surface TARGET  check no files: read the whole device of TARGET (a\n"
             "                    drive's device, or a mount point whose device is used)\n"
             "                    from its first sector to its last, in large direct\n"
             "                    reads, and map its good, slow, unreadable and untried\n"
             "                    ranges; standard error lists the slow and unreadable\n"
             "                    ones in bytes and sectors. Needs read access to the\n"
             "                    device (root, or its group). The exit status is 0 when\n"
             "                    every sector read, 1 when some did not, 2 when the scan\n"
             "                    failed and 130 when it was stopped\n"
             "      --mapfile=FILE  with --surface: write the map as a GNU ddrescue\n"
             "                    mapfile to FILE (on another drive), also when stopped\n"
             "      --json        with --surface: the map as a JSON object\n") +
         QCoreApplication::translate("zodizede-check",
                                     "A scan that ends or is stopped is recorded in the history of checks\n"
                                     "(--history=FILE, --no-history) with the medium's checks, and the next\n"
                                     "scan of the medium says which ranges are newly unreadable or slow.\n");
}

// The batch's part of the help, after the reports' (the option names stay).
QString WatchHelpText() {
  return QCoreApplication::translate(
      "zodizede-check",
      "\n"
      "A stack of media, one after another:\n"
      "      --watch       check each medium that goes into an optical or removable\n"
      "                    drive (mounted through UDisks2 where nobody has, and\n"
      "                    unmounted again), then wait for the next; a line per\n"
      "                    medium on standard output: catalogue id, label, outcome,\n"
      "                    read errors, changes, and why it was not checked or\n"
      "                    ejected (JSON lines with --json). Ctrl+C ends the batch\n"
      "                    after the medium in progress, with its summary\n"
      "      --eject       with --watch: eject each medium once checked\n"
      "      --ids=FILE    with --watch: the media's catalogue ids, a line each, in\n"
      "                    the order they go in; a blank line is a medium without\n"
      "                    one; media past the last line are \"unassigned\"\n"
      "      --ask-id      with --watch: ask for each medium's catalogue id on\n"
      "                    standard input (a barcode scanner types it); the end of\n"
      "                    input ends the batch\n"
      "      --manifest=FILE  with --watch: add a CSV row per medium to FILE as it\n"
      "                    ends: id, label, type, size, identity, date, outcome,\n"
      "                    files, errors, weak, mismatched, changes, log, report,\n"
      "                    reason\n"
      "With --watch the names of --log, --report and --premis may hold {n} (the\n"
      "medium's number in the batch) and {id} (its catalogue id); a name with\n"
      "neither gets -{n} before its extension (ravide-1.log, ravide-2.log...).\n"
      "The exit status is 0 when every medium read whole, 1 when some did not,\n"
      "2 when some could not be checked.\n");
}

// The spelling of --history=FILE with a space, after the rest.
QString HistoryFileHelpText() {
  return QCoreApplication::translate(
      "zodizede-check",
      "--history FILE is --history=FILE when FILE is a file or its name ends in\n"
      ".sqlite; a directory or a drive after --history is the TARGET.\n");
}

// The record on a server, the import and the shelf, after the rest.
QString ServerHelpText() {
  return QCoreApplication::translate(
      "zodizede-check",
      "\n"
      "The history on a PostgreSQL server, shared by many stations:\n"
      "      --history=postgresql://[USER@]HOST[:PORT]/DATABASE  (or postgres://,\n"
      "                    or libpq's key=value connection string) keep the\n"
      "                    history there; passwords and TLS from libpq's usual\n"
      "                    places (~/.pgpass, PGSSLMODE, service files)\n"
      "Without --history, $ZODIZEDE_HISTORY, else history= in\n"
      "$XDG_CONFIG_HOME/zodizede/zodizede.conf, names the history (a file or a\n"
      "server); the window reads the same.\n"
      "      --history-import=FILE  check nothing, copy the history in FILE (an\n"
      "                    SQLite file) into the history in use; importing twice\n"
      "                    adds nothing\n"
      "      --media       check nothing, list every medium the history knows:\n"
      "                    label, type, size, identity, its last check (date,\n"
      "                    station, outcome), its condition (good, weak, damaged,\n"
      "                    changed, unchecked) and its number of checks; with\n"
      "                    --json as JSON\n"
      "      --due=DAYS    with --media: only those not checked for DAYS days, or\n"
      "                    found worse by their last check than by the one before\n");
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
  std::string reportPath;  // "" for none
  std::string premisPath;  // likewise
  std::optional<std::string> historyImport;
  bool media = false;
  std::optional<std::int64_t> dueDays;
  std::string sysroot;
  std::optional<std::string> target;
  std::string rescue;
  int retries = kDefaultRescueRetries;
  bool combine = false;
  bool surface = false;
  std::string mapfile;      // "" for none
  std::string catalogueId;  // "" for none
  bool watch = false;
  bool eject = false;
  bool askId = false;
  std::string idsFile;   // "" for none
  std::string manifest;  // "" for none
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
// Whether the word after a bare --history is its FILE: an existing regular
// file, or a name ending in .sqlite. A TARGET is a directory or a drive.
bool HistoryFileArgument(const char* word) {
  if (word[0] == '-' || word[0] == '\0') return false;
  struct stat info {};
  if (::stat(word, &info) == 0) return S_ISREG(info.st_mode);
  if (history::IsServer(word)) return true;
  const std::string_view name(word);
  return name.size() > 7 && name.substr(name.size() - 7) == ".sqlite";
}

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
    kNoHistory,
    kReport,
    kPremis,
    kHistoryImport,
    kMedia,
    kDue,
    kRescue,
    kRetries,
    kCombine,
    kSurface,
    kMapfile,
    kId,
    kWatch,
    kEject,
    kIds,
    kAskId,
    kManifest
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
      {"report", required_argument, nullptr, kReport},
      {"premis", required_argument, nullptr, kPremis},
      {"history-import", required_argument, nullptr, kHistoryImport},
      {"media", no_argument, nullptr, kMedia},
      {"due", required_argument, nullptr, kDue},
      {"rescue", required_argument, nullptr, kRescue},
      {"retries", required_argument, nullptr, kRetries},
      {"combine", no_argument, nullptr, kCombine},
      {"surface", no_argument, nullptr, kSurface},
      {"mapfile", required_argument, nullptr, kMapfile},
      {"id", required_argument, nullptr, kId},
      {"watch", no_argument, nullptr, kWatch},
      {"eject", no_argument, nullptr, kEject},
      {"ids", required_argument, nullptr, kIds},
      {"ask-id", no_argument, nullptr, kAskId},
      {"manifest", required_argument, nullptr, kManifest},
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
        // "--history FILE" as "--log FILE": the word after it, when it names
        // a history file rather than a TARGET (a directory or a drive).
        if (optarg == nullptr && optind < argc && HistoryFileArgument(argv[optind])) optarg = argv[optind++];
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
      case kReport:
      case kPremis:
        if (*optarg == '\0')
          return Usage(
              QCoreApplication::translate("zodizede-check", "%1 needs a file name").arg(Arg(longName(c))));
        (c == kReport ? options.reportPath : options.premisPath) = optarg;
        break;
      case kHistoryImport:
        if (*optarg == '\0')
          return Usage(QCoreApplication::translate("zodizede-check", "--history-import needs a file name"));
        options.historyImport = optarg;
        break;
      case kMedia: options.media = true; break;
      case kDue: {
        char* end = nullptr;
        errno = 0;
        const long long days = std::strtoll(optarg, &end, 10);
        if (*optarg == '\0' || *end != '\0' || errno != 0 || days < 0 || days > 1000000)
          return Usage(QCoreApplication::translate("zodizede-check", "--due needs a number of days"));
        options.dueDays = days;
        break;
      }
      case kRescue:
        if (*optarg == '\0')
          return Usage(QCoreApplication::translate("zodizede-check", "--rescue needs a folder"));
        options.rescue = optarg;
        break;
      case kRetries: {
        char* rest = nullptr;
        errno = 0;
        const long retries = std::strtol(optarg, &rest, 10);
        if (*optarg == '\0' || *rest != '\0' || errno != 0 || retries < 0 || retries > 1000)
          return Usage(
              QCoreApplication::translate("zodizede-check", "--retries needs a number from 0 to 1000"));
        options.retries = static_cast<int>(retries);
        break;
      }
      case kCombine: options.combine = true; break;
      case kSurface: options.surface = true; break;
      case kMapfile:
        if (*optarg == '\0')
          return Usage(QCoreApplication::translate("zodizede-check", "--mapfile needs a file name"));
        options.mapfile = optarg;
        break;
      case kId:
        if (const QString problem = CatalogueIdProblem(optarg); !problem.isEmpty())
          return Usage(QStringLiteral("--id: ") + problem);
        options.catalogueId = optarg;
        break;
      case kWatch: options.watch = true; break;
      case kEject: options.eject = true; break;
      case kAskId: options.askId = true; break;
      case kIds:
      case kManifest:
        if (*optarg == '\0')
          return Usage(
              QCoreApplication::translate("zodizede-check", "%1 needs a file name").arg(Arg(longName(c))));
        (c == kIds ? options.idsFile : options.manifest) = optarg;
        break;
      case 'q':
      case kQuiet: options.quiet = true; break;
      case kSysroot: options.sysroot = optarg; break;
      case kMount: options.mount = true; break;
      case 'h':
      case kHelpOption:
        std::fputs(Say(HelpText() + HistoryHelpText() + HistoryFileHelpText() + ServerHelpText() +
                       RescueHelpText() + ReportsHelpText() + WatchHelpText() + SurfaceHelpText())
                       .c_str(),
                   stdout);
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
  if (!options.mapfile.empty() && !options.surface)
    return Usage(QCoreApplication::translate("zodizede-check", "--mapfile goes with --surface"));
  if (options.surface && (options.list || options.listHistory || options.media || options.historyImport ||
                          options.map || options.mount || !options.rescue.empty() ||
                          !options.reportPath.empty() || !options.premisPath.empty()))
    return Usage(QCoreApplication::translate("zodizede-check",
                                             "--surface goes with --json, --mapfile and --quiet only"));
  if (options.surface && !options.target)
    return Usage(QCoreApplication::translate("zodizede-check",
                                             "--surface needs a TARGET: a drive's device or a mount point"));
  if (options.list && (options.target || options.json))
    return Usage(QCoreApplication::translate("zodizede-check", "--list takes no TARGET and no --json"));
  if (options.list && options.map)
    return Usage(QCoreApplication::translate("zodizede-check", "--list takes no --map"));
  if ((options.list || options.listHistory || options.media || options.historyImport) &&
      !(options.reportPath.empty() && options.premisPath.empty()))
    return Usage(QCoreApplication::translate("zodizede-check", "--report and --premis go with a check"));
  if (options.combine && options.rescue.empty())
    return Usage(QCoreApplication::translate("zodizede-check", "--combine goes with --rescue"));
  if ((options.list || options.listHistory) && !options.rescue.empty())
    return Usage(QCoreApplication::translate("zodizede-check",
                                             "--rescue goes with a check, not with --list or --history"));
  if (options.listHistory && (options.list || options.noHistory))
    return Usage(QCoreApplication::translate(
        "zodizede-check", "--history lists the record; it goes with neither --list nor --no-history"));
  const bool shelf = options.media || options.historyImport;
  if (shelf && (options.list || options.listHistory || options.noHistory || options.target || options.map))
    return Usage(QCoreApplication::translate("zodizede-check",
                                             "--media and --history-import read the history; they go with no "
                                             "TARGET, --list, --history, --map or --no-history"));
  if (options.media && options.historyImport)
    return Usage(QCoreApplication::translate("zodizede-check", "--media goes without --history-import"));
  if (!options.catalogueId.empty() && (options.list || options.listHistory || shelf || options.surface))
    return Usage(QCoreApplication::translate("zodizede-check", "--id goes with a check"));
  if ((options.eject || options.askId || !options.idsFile.empty() || !options.manifest.empty()) &&
      !options.watch)
    return Usage(QCoreApplication::translate("zodizede-check",
                                             "--eject, --ids, --ask-id and --manifest go with --watch"));
  if (options.askId && !options.idsFile.empty())
    return Usage(QCoreApplication::translate("zodizede-check", "--ids and --ask-id go without each other"));
  if (options.watch && (options.target || options.list || options.listHistory || shelf || options.surface ||
                        !options.rescue.empty() || !options.catalogueId.empty()))
    return Usage(QCoreApplication::translate(
        "zodizede-check",
        "--watch takes no TARGET, --list, --history, --media, --surface, --rescue or --id"));
  if (options.dueDays && !options.media)
    return Usage(QCoreApplication::translate("zodizede-check", "--due goes with --media"));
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

// The record in use: a file or a server's connection string, "" for none.
std::string HistoryPath(const Options& options) {
  if (options.noHistory) return {};
  return options.historyPath ? *options.historyPath : history::ConfiguredHistory();
}

bool Flushed() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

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
    key =
        history::IdentifyVolume(resolved->rootPath, GetVolumeInformation(resolved->rootPath, systemRoot)).key;
  }
  const auto store = history::OpenHistory(path);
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
    report.Add("history", history::ShownHistory(path)).Add("checks", objects);
    const std::string text = report.Text();
    std::fwrite(text.data(), 1, text.size(), stdout);
  } else {
    // The headings, then a line per check; tab-separated, in the user's
    // language with the locale's numbers (--json is for machines).
    const QString headings[] = {QCoreApplication::translate("zodizede-check", "date"),
                                QCoreApplication::translate("zodizede-check", "volume"),
                                QCoreApplication::translate("zodizede-check", "type"),
                                QCoreApplication::translate("zodizede-check", "outcome"),
                                QCoreApplication::translate("zodizede-check", "files"),
                                QCoreApplication::translate("zodizede-check", "errors"),
                                QCoreApplication::translate("zodizede-check", "MB/s"),
                                QCoreApplication::translate("zodizede-check", "changes"),
                                QCoreApplication::translate("zodizede-check", "catalogue id")};
    std::printf("%s\n",
                Say(QStringList(std::begin(headings), std::end(headings)).join(QLatin1Char('\t'))).c_str());
    const QLocale locale;
    const Phrasebook& book = Texts::Book();
    // Newest first, as the window lists them.
    for (auto it = checks.rbegin(); it != checks.rend(); ++it) {
      const history::CheckSummary& check = *it;
      const std::string& name = check.volume.label.empty() ? check.volume.key : check.volume.label;
      const std::string changes = check.previousId == 0 ? book.Say(kHistoryFirstCheck)
                                  : check.changes.Total() == 0
                                      ? book.Say(kHistoryNoChanges)
                                      : history::ChangeSummary(check.changes, ", ", book);
      std::printf("%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", book.Date(check.startedUnix).c_str(),
                  Field(name).c_str(), Field(check.volume.fsType).c_str(),
                  history::OutcomeText(check.outcome, book).c_str(),
                  Say(locale.toString(qlonglong(check.files))).c_str(),
                  Say(locale.toString(qlonglong(check.readErrors))).c_str(),
                  Say(locale.toString(check.megabytesPerSecond, 'f', 1)).c_str(), Field(changes).c_str(),
                  Field(check.catalogueId).c_str());
    }
  }
  return Flushed() ? kExitChecked : kExitFailed;
}

// zodizede-check --history-import=FILE: another record copied into this one.
int ImportHistory(const Options& options) {
  const std::string path = HistoryPath(options);
  const std::string& file = *options.historyImport;
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) {
    std::fprintf(stderr, "%s: %s\n", kProgram,
                 Say(QCoreApplication::translate("zodizede-check", "cannot read %1: %2")
                         .arg(Arg(EscapeControlCharacters(file)), Arg(std::strerror(errno))))
                     .c_str());
    return kExitFailed;
  }
  const auto from = history::OpenSqliteHistory(file);
  const auto into = history::OpenHistory(path);
  std::int64_t added = 0;
  if (!into->Import(*from, added)) {
    std::fprintf(stderr, "%s: %s\n", kProgram, HistoryProblem(path, into->Problem()).c_str());
    return kExitFailed;
  }
  if (!options.quiet)
    std::fprintf(stderr, "%s: %s\n", kProgram,
                 Say(QCoreApplication::translate("zodizede-check", "checks imported into %1: %2")
                         .arg(Arg(EscapeControlCharacters(history::ShownHistory(path))),
                              QLocale().toString(qlonglong(added))))
                     .c_str());
  return kExitChecked;
}

// zodizede-check --media [--due=DAYS]: the shelf, read only.
int ListMedia(const Options& options) {
  const std::string path = HistoryPath(options);
  const auto store = history::OpenHistory(path);
  std::vector<history::Medium> media = history::Shelf(*store);
  if (!store->Problem().empty()) {
    std::fprintf(stderr, "%s: %s\n", kProgram, HistoryProblem(path, store->Problem()).c_str());
    return kExitFailed;
  }
  if (options.dueDays) {
    const std::int64_t now = std::time(nullptr);
    std::erase_if(media, [&](const history::Medium& m) { return !history::IsDue(m, *options.dueDays, now); });
  }
  if (options.json) {
    std::vector<JsonObject> objects;
    for (const history::Medium& medium : media) objects.push_back(MediumJson(medium));
    JsonObject report;
    report.Add("history", history::ShownHistory(path));
    if (options.dueDays)
      report.Add("due_days", *options.dueDays);
    else
      report.AddNull("due_days");
    report.Add("media", objects);
    const std::string text = report.Text();
    std::fwrite(text.data(), 1, text.size(), stdout);
    return Flushed() ? kExitChecked : kExitFailed;
  }
  const QString headings[] = {QCoreApplication::translate("zodizede-check", "label"),
                              QCoreApplication::translate("zodizede-check", "type"),
                              QCoreApplication::translate("zodizede-check", "size"),
                              QCoreApplication::translate("zodizede-check", "identity"),
                              QCoreApplication::translate("zodizede-check", "last check"),
                              QCoreApplication::translate("zodizede-check", "station"),
                              QCoreApplication::translate("zodizede-check", "outcome"),
                              QCoreApplication::translate("zodizede-check", "condition"),
                              QCoreApplication::translate("zodizede-check", "checks"),
                              QCoreApplication::translate("zodizede-check", "catalogue id")};
  std::printf("%s\n",
              Say(QStringList(std::begin(headings), std::end(headings)).join(QLatin1Char('\t'))).c_str());
  const QLocale locale;
  const Phrasebook& book = Texts::Book();
  for (const history::Medium& medium : media) {
    const history::CheckSummary& last = medium.last;
    std::printf(
        "%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", Field(last.volume.label).c_str(),
        Field(last.volume.fsType).c_str(), Say(Texts::Megabytes(last.volume.sizeBytes).trimmed()).c_str(),
        Field(last.volume.key).c_str(), book.Date(last.startedUnix).c_str(), Field(last.station).c_str(),
        history::OutcomeText(last.outcome, book).c_str(), history::ConditionName(medium.condition),
        Say(locale.toString(qlonglong(medium.checks))).c_str(), Field(medium.catalogueId).c_str());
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
  if (options.historyImport) return ImportHistory(options);
  if (options.media) return ListMedia(options);
  if (options.watch) {
    WatchOptions watch;
    watch.root = systemRoot;
    watch.eject = options.eject;
    watch.json = options.json;
    watch.quiet = options.quiet;
    watch.verify = !options.noVerify;
    watch.map = options.map;
    watch.askId = options.askId;
    if (!options.idsFile.empty()) {
      std::string problem;
      watch.ids = ReadIds(options.idsFile, problem);
      if (!watch.ids) {
        std::fprintf(stderr, "%s: %s\n", kProgram, problem.c_str());
        return kExitFailed;
      }
    }
    watch.logPattern = options.noLog ? std::string() : options.logPath ? *options.logPath : DefaultLogPath();
    watch.reportPattern = options.reportPath;
    watch.premisPattern = options.premisPath;
    watch.historyPath = HistoryPath(options);
    watch.manifestPath = options.manifest;
    return Watch(watch);
  }
  if (options.surface)
    return RunSurface(
        {*options.target, options.mapfile, options.json, options.quiet, systemRoot, HistoryPath(options)});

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
  // A drive whose medium nobody mounted is mounted by the check, on its own
  // thread; anything else is checked where it is.
  CheckTarget checkTarget;
  const bool mountHere = options.mount && target.drive && target.drive->hasMedium && target.rootPath.empty();
  if (mountHere) {
    checkTarget = CheckTarget::Drive(target.drive->name, systemRoot);
  } else {
    if (!target.problem.empty())
      std::fprintf(stderr, "%s: %s %s\n", kProgram, EscapeControlCharacters(target.name).c_str(),
                   target.problem.c_str());
    checkTarget = CheckTarget::Directory(target.rootPath);
    checkTarget.root = systemRoot;
    if (target.drive && target.drive->hasMedium) checkTarget.unavailable = Outcome::NotMounted;
  }
  checkTarget.name = target.name;

  const std::string logPath = options.noLog     ? std::string()
                              : options.logPath ? *options.logPath
                                                : DefaultLogPath();
  const std::string historyPath = HistoryPath(options);
  std::unique_ptr<history::HistoryStore> store;
  if (!historyPath.empty() && (mountHere || !target.rootPath.empty()))
    store = history::OpenHistory(historyPath);
  mount::UdisksMounter mounter;
  CheckOptions checkOptions;
  checkOptions.logPath = logPath;
  checkOptions.verify = !options.noVerify;
  checkOptions.mapDamage = options.map;
  checkOptions.history = store.get();
  checkOptions.historyPath = history::ShownHistory(historyPath);
  checkOptions.mounter = &mounter;
  checkOptions.rescueFolder = options.rescue;
  checkOptions.rescueRetries = options.retries;
  checkOptions.catalogueId = options.catalogueId;
  checkOptions.rescueCombine = options.combine;

  TerminalDisplay display(stderr, !options.quiet && ::isatty(STDERR_FILENO) == 1);
  if (!options.json) display.ListDamagedFilesOn(stdout);
  // The read speed over the check, for the page; before the run, which it outlives.
  report::SpeedCurve curve;
  CheckRun run(std::move(checkTarget), std::move(checkOptions), display);
  if (!options.reportPath.empty()) run.Observe(curve);
  // Until here a signal simply ends the program: nothing is open yet. From
  // now on it asks the check to stop. Declared after run, so the waiting
  // thread is gone before run is destroyed; blocking happens before the
  // job's thread starts, which inherits the mask.
  StopSignals stopSignals;
  stopSignals.Watch([&run](int) { run.Stop(); }, kExitStopped);
  // The machine stays awake until the check ends, however it ends (a second
  // signal ends the program, and the kernel closes the lock with it).
  desktop::SleepInhibitor inhibitor(QString::fromLatin1(kApplicationTitle));
  inhibitor.Acquire(desktop::CheckReason());
  run.Start();
  inhibitor.WaitForAnswer();
  run.WaitFor();
  inhibitor.Release();

  const CheckReport& report = run.Report();
  // After the outcome and the read errors, what else the check found, a line
  // per kind, as the window's summary says it; the record's trouble names
  // the record, at the end.
  const std::vector<SummaryLine> lines = SummaryLines(report, Texts::Book());
  // --quiet keeps only what a script must know: the log not written.
  for (const SummaryLine& line : lines)
    if (line.kind != SummaryLine::NotRecorded && (!options.quiet || line.kind == SummaryLine::LogNotWritten))
      std::fprintf(stderr, "%s\n", EscapeControlCharacters(line.text).c_str());
  // Said whatever the outcome: a script that reads the log must know this
  // run left it to another check.
  const bool logSaid = std::any_of(lines.begin(), lines.end(), [](const SummaryLine& line) {
    return line.kind == SummaryLine::LogNotWritten;
  });
  if (!logPath.empty() && report.log == LogOpenResult::InUse && !display.LogInUseShown() && !logSaid)
    std::fprintf(stderr, "%s\n",
                 LogNotWrittenText(report.log, EscapeControlCharacters(logPath), Texts::Book()).c_str());
  // Only what this run mounted was unmounted, once the walk had let go of
  // the volume.
  if (!report.unmountError.empty())
    std::fprintf(stderr, "%s: %s\n", kProgram,
                 Say(QCoreApplication::translate("zodizede-check", "could not unmount %1: %2")
                         .arg(Arg(EscapeControlCharacters(report.mountedAt)),
                              Arg(EscapeControlCharacters(report.unmountError))))
                     .c_str());

  const ResultReport& result = ReportOf(report.outcome);
  if (!options.quiet && report.entered) {
    const QLocale locale;
    QString summary = QCoreApplication::translate("zodizede-check", "%1, %2 read, %3, %4 s, %5 MB/s")
                          .arg(Texts::Files(report.files), Texts::Megabytes(report.bytesRead),
                               Texts::ReadErrors(report.readErrors), locale.toString(report.seconds, 'f', 1),
                               locale.toString(report.megabytesPerSecond, 'f', 1));
    // Not "files verified: 0", which reads as if nothing was checked.
    if (report.checksums && report.checksums->lists.empty())
      summary += QStringLiteral(", ") +
                 QCoreApplication::translate("zodizede-check", "no checksum lists on the medium");
    std::fprintf(stderr, "%s\n", Say(summary).c_str());
    if (report.checksums && !report.checksums->lists.empty()) {
      const ChecksumFindings& checksums = *report.checksums;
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
  const HistoryVerdict& history = report.history;
  if (!history.warning.empty())
    std::fprintf(stderr, "%s: %s\n", kProgram, HistoryProblem(historyPath, history.warning).c_str());

  if (options.json) {
    const std::string text = CheckReportJson(report).Text();
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      std::fprintf(stderr, "%s: %s\n", kProgram,
                   Say(QCoreApplication::translate("zodizede-check", "cannot write the report: %1")
                           .arg(Arg(std::strerror(errno))))
                       .c_str());
      return kExitFailed;
    }
  }

  if (!WriteReports(options.reportPath, options.premisPath, report, curve.Points())) return kExitFailed;

  if (display.ListError() != 0) {
    std::fprintf(
        stderr, "%s: %s\n", kProgram,
        Say(QCoreApplication::translate("zodizede-check", "cannot write the list of damaged files: %1")
                .arg(Arg(std::strerror(display.ListError()))))
            .c_str());
    return kExitFailed;
  }
  // A rescue that could not write every file it read is no success, even
  // where every file read: a script must not take the folder as whole.
  // Nor one that left a second source's file out, or could not keep its record.
  if (report.rescue && (report.rescue->full || !report.rescue->notWritten.empty() ||
                        !report.rescue->notCombined.empty() || report.rescue->stateError != 0))
    return kExitFailed;
  // Files that differ from a checksum list, or are missing, fail a check
  // as read errors do; the JSON outcome keeps saying how the walk went.
  if (result.outcome == Outcome::Checked && report.Differ()) return kExitReadErrors;
  return result.exitStatus;
}
