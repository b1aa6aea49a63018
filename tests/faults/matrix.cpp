/*
 * Holds one table that is both the list of fault tests and the source of a Markdown page, so what
 * the page promises and the case that tests it stand in the same row. Matrix() builds the table on
 * its first call and hands out a reference; Markdown() walks it in order, sends its texts through
 * Cell() and turns the place of a row into words with WhereText(). Rows with the same failure text
 * must follow one another, because Markdown() prints that text only for the first of them. The
 * name and the function of a row do not reach the page.
 */
#include "matrix.h"

namespace zodizede::faults {

namespace {
// Shared by four rows, so the page shows it once and leaves the first cell empty in the three rows
// below. A text used by several rows is kept as a constant because a difference of one character
// would make it a new failure on the page.
constexpr const char* kPulled =
    "The medium goes away in the middle of a file (USB stick pulled out, drive gone, tray opened)";
// Four rows share it, and their outcomes make the same distinction: the request to stop is taken
// at once, but the end comes only when the system gives the read up. A new row for this failure
// should keep the two moments apart.
constexpr const char* kHang = "A read never returns (a drive that stops answering)";
// One row for each view of the same failure: the check itself, the exit status and message of
// zodizede-check, and the notice in the window.
constexpr const char* kLogPlace =
    "The log cannot be written where it goes (read-only or missing directory, a link at its place)";
// Not the same as a directory that cannot be listed, which has its own row: there the check ends
// and zodizede-check exits with status 2, while here the entry counts as one read error, the check
// goes on, and the status is 1.
constexpr const char* kUndescribable =
    "An entry the medium cannot describe (its directory lists it, looking it up fails)";
}  // namespace

// The numbers in its window row fit together: 69632 is 17 pages of 4096 bytes, and 262144 is 64. A
// failure of 64 KiB in the page cache could be reported from byte 65536, one page earlier, which
// is why the rows tell exact offsets from approximate ones.
constexpr const char* kScratched = "A file has unreadable spots (a scratched disc, worn flash)";
// Three rows share it: mapping a file, stopping such a map, and mapping a whole device. The times
// show why a map skips ahead. With sectors of 512 bytes, 48 MiB are 98,304 sectors, and at 20 ms
// for each failure that makes 1,966 seconds, over half an hour.
constexpr const char* kDeadZone =
    "A large part of a file cannot be read and every failed read takes the drive long (a badly damaged disc)";
// Its window row sets two limits that must both be met: half a second, and ten times the typical
// block. With a typical block of 20 ms the half second decides; with one of 100 ms a block needs a
// full second, so a medium that is slow all over has no weak files.
constexpr const char* kSlowBlock = "A block reads only after the drive has retried it (a medium wearing out)";
// This failure is found before anything is read, so its outcome is "not-run", unlike the full
// folder below, where the check runs to its end. Both exit with status 2.
constexpr const char* kRescueRefused =
    "The rescue folder lies on the medium being checked, or cannot be written (read-only, missing)";
// Used by one row only. The check still goes on to its end here, and what was written before the
// space ran out is kept.
constexpr const char* kRescueFull = "The rescue folder fills up";
// The failure belongs to single names and not to the folder: the rest is still saved, yet the exit
// status is 2 because something is missing from the rescue.
constexpr const char* kRescueNames =
    "The rescue folder cannot hold a name (a FAT stick: \":\", \"?\" and the like)";
// The promise has two halves that depend on each other: because no half-written copy is in the
// tree, a second run can take the files it finds there whole as done and skip reading them.
constexpr const char* kRescueKilled = "A rescue is killed halfway (a crash, a power cut, kill -9)";
constexpr const char* kHistoryLost =
    "The history of checks cannot be kept (its file locked by another program, on a read-only or full disk, "
    "damaged, from a newer version, or another program's database)";

// Kept apart from the text above because a server fails in ways a file does not: it can refuse the
// login, or be killed or fall silent halfway through a check.
constexpr const char* kServerFails =
    "The history's PostgreSQL server is gone, refuses the login (a wrong password), stops answering or is "
    "killed in the middle of a check, or holds a newer version's record";

// Each row gives, in this order, the test's name, the failure, the place where it is seen, the
// promised outcome and the function that tests it. The outcome is read by users on the page, so a
// change in behaviour means changing this text together with the test. A new row belongs next to
// the others with its failure text.
const std::vector<Case>& Matrix() {
  // Built on the first call, and only once even if several threads call at the same time. A caller
  // that runs while other files' globals are still being set up therefore gets the full table too.
  static const std::vector<Case> cases = {
      {"MediumDiesMidFile", kPulled, Where::Engine,
       "That file counts as one read error and the log names it; the check ends at once with \"Operation was "
       "not "
       "successfull.\" instead of counting every file still to come as unreadable. The log keeps every line "
       "written before and ends with the same line.",
       MediumDiesMidFile},
      {"MediumKilledMidFile", kPulled, Where::Engine,
       "The same when the medium goes between two blocks of a file.", MediumKilledMidFile},
      {"MediumDiesCli", kPulled, Where::Cli,
       "zodizede-check exits with status 2 (JSON outcome \"walk-failed\").", MediumDiesCli},
      {"MediumDiesWindow", kPulled, Where::Window,
       "The window shows \"Operation was not successfull.\" and returns to rest: Check on, Stop off, status "
       "\"Done\".",
       MediumDiesWindow},
      {"HangStopWindow", kHang, Where::Window,
       "The window stays responsive. Stop shows \"PLEASE WAIT, terminating the scan\" at once; the check "
       "ends "
       "with \"Operation was not successfull.\" as soon as the system gives the read up.",
       HangStopWindow},
      {"HangCloseProgram", kHang, Where::Program,
       "Closing the window takes it off the screen at once; the program ends as soon as the system gives the "
       "read up.",
       HangCloseProgram},
      {"HangStopCli", kHang, Where::Cli,
       "Ctrl+C or SIGTERM is taken at once; zodizede-check exits with status 130 as soon as the system gives "
       "the "
       "read up.",
       HangStopCli},
      {"SurfaceHangStopCli", kHang, Where::Cli,
       "During zodizede-check --surface the same: Ctrl+C is taken at once, and as soon as the system gives "
       "the read up it exits with status 130, its map and mapfile given with the rest untried.",
       SurfaceHangStopCli},
      {"ListingFailsHalfwayDownWindow", "A directory deep in the tree cannot be listed", Where::Window,
       "Files read so far stay counted; the check ends with \"Operation was not successfull.\", the log "
       "names "
       "every directory entered up to that one. zodizede-check exits with status 2.",
       ListingFailsHalfwayDownWindow},
      {"OpenFailsWindow", "A file cannot be opened", Where::Window,
       "It counts as a read error and the log names it; the check goes on to the end: \"Disk checked.\", "
       "then "
       "\"There were errors. See ravide.log for details.\"",
       OpenFailsWindow},
      {"FileShrinksOrGrows", "A file shrinks or grows while it is read", Where::Engine,
       "No read error: the file is read to its end as it is then, and counts with the size it has when its "
       "read "
       "ends.",
       FileShrinksOrGrows},
      {"RemovedDuringWalk", "A file or directory is removed during the check", Where::Engine,
       "A file removed before it is read counts as a read error and the check goes on; a directory removed "
       "before it is entered ends the check with \"Operation was not successfull.\"; the directory being "
       "read "
       "may go, the check goes on from its parent.",
       RemovedDuringWalk},
      {"UndescribableEntry", kUndescribable, Where::Engine,
       "It counts as one read error and the log names it; an entry that is a directory counts as one "
       "unreadable "
       "entry, its contents are not reached. The check goes on to the end: \"Disk checked.\", then \"There "
       "were "
       "errors. See ravide.log for details.\"",
       UndescribableEntry},
      {"UndescribableEntryCli", kUndescribable, Where::Cli,
       "zodizede-check exits with status 1 (JSON outcome "
       "\"read-errors\").",
       UndescribableEntryCli},
      {"ChecksumMismatchCli",
       "A file reads without an error but is not what a checksum list on the medium says "
       "(stale blocks, a bad copy)",
       Where::Cli,
       "zodizede-check names it in a MISMATCH: line under its directory in the log and in the JSON "
       "report, says how many files differ, and exits with status 1. A listed file that cannot be read "
       "is one read error and no mismatch; a name in a list that leads out of the volume is never opened.",
       ChecksumMismatchCli},
      {"Traps",
       "Symbolic link loops, links out of the volume, FIFOs, sockets, device nodes, a file system mounted "
       "inside the volume",
       Where::Engine,
       "Links are never followed; FIFOs, sockets and device nodes are never opened; the mounted file system "
       "is "
       "not entered. They are not counted, and the check ends \"Disk checked.\"",
       Traps},
      {"HostileNames", "Names with newlines, tabs, escape sequences or bytes that are not UTF-8",
       Where::Engine,
       "Read like any other file. The log writes control characters as \\n, \\t, \\x1b so that each entry "
       "stays "
       "on one line, and keeps other bytes as they are.",
       HostileNames},
      {"DeepTree", "A tree 5,000 directories deep, whose paths are longer than the system allows",
       Where::Engine,
       "Walked to the bottom with one directory open at a time; the log holds every directory's full path.",
       DeepTree},
      {"DeeperThanTheStack", "A tree tens of thousands of directories deep (a crafted medium)", Where::Engine,
       "Walked to the bottom (60,000 levels are tested). Should a tree ever be deeper than the check can "
       "descend, the check ends with \"Operation was not successfull.\" instead of crashing.",
       DeeperThanTheStack},
      {"WideDirectory", "A directory of 200,000 entries", Where::Engine, "Every file is read and counted.",
       WideDirectory},
      {"LogPlaces", kLogPlace, Where::Engine,
       "The check runs in full without a log; nothing at that place is created, followed or changed.",
       LogPlaces},
      {"LogPlacesCli", kLogPlace, Where::Cli,
       "zodizede-check says \"The log ... could not be written\" instead of pointing to it; its exit status "
       "tells the check's outcome as usual.",
       LogPlacesCli},
      {"LogPlaceReadOnlyWindow", kLogPlace, Where::Window,
       "The window's errors notice says that the log could not be written instead of pointing to it; the "
       "summary after it counts the files that failed.",
       LogPlaceReadOnlyWindow},
      {"AnotherDriveHangsWindow",
       "Another drive's medium does not answer when Check is pressed (a scratched "
       "disc that keeps the drive busy)",
       Where::Window,
       "Check does not wait for it: the window stays usable and the selected drive is checked as usual. "
       "After "
       "a few seconds the drive list shows that drive without its label, and it keeps following the machine.",
       AnotherDriveHangsWindow},
      {"RapidCheckStopCheckWindow", "Check, Stop and Check pressed in quick succession", Where::Window,
       "Check is taken only while no check runs, so exactly one check reads the medium at a time; each one "
       "counts from zero.",
       RapidCheckStopCheckWindow},
      {"StopDuringFinalNoticesWindow", "Stop pressed while the final notices are up", Where::Window,
       "The walk is over already: the notices and the log (\"All done\") stay as they are, and the window "
       "returns to rest.",
       StopDuringFinalNoticesWindow},
      {"NoDriveWindow", "Check pressed with no drive (again and again)", Where::Window,
       "The drive list says that no CD, DVD, USB or card drive was found; each press ends with a notice that "
       "says so and what to do; no log is written and an earlier one is kept.",
       NoDriveWindow},
      {"NothingMountedWindow", "Check pressed on a drive without a medium, or with one that is not mounted",
       Where::Window,
       "The notice says that there is no medium in that drive, or, where no UDisks2 service runs to mount "
       "it, "
       "that the medium is not mounted and how to mount it. Nothing is read and no log is written.",
       NothingMountedWindow},
      {"LogInUseCli", "Two checks write the same log at the same time (started in the same folder)",
       Where::Cli,
       "The first keeps the log to itself and whole; the second writes none and says so on standard error "
       "(JSON \"log\": null); the window says so in the errors notice and the summary.",
       LogInUseCli},
      {"SecondCheckBypassesPageCache", "A second check while the files are still in memory from the first",
       Where::Engine,
       "Each file's cached pages are dropped before it is read, so the second check reads the medium again.",
       SecondCheckBypassesPageCache},
      {"ScratchedFileCli", kScratched, Where::Cli,
       "It counts as one read error and the log names it, as always. Standard output lists its full path as "
       "soon as it fails; --json gives its size, the offset of its first unreadable byte and how many bytes "
       "read before it. Where the file system allows direct reads (ext4 and the like on a stick or a disc, "
       "FUSE) the offset is exact to the 4 KiB page (\"granularity\": 4096), although the page cache fails "
       "64 KiB or more around a bad page; elsewhere it is the page cache's answer, which may lie that much "
       "before the damage (\"granularity\": null). With --map the file is read on past its failures to its "
       "end, page by page around each failure, and --json gives its unreadable byte ranges and the bytes "
       "that "
       "still read.",
       ScratchedFileCli},
      {"ScratchedFileWindow", kScratched, Where::Window,
       "\"There were errors. See ravide.log for details.\" keeps its text; the summary after it counts the "
       "files that could not be read, and its details list each damaged file with the byte it reads to "
       "(\"reads to byte 69632 of 262144\"), exact to the page where direct reads could show it and marked "
       "\"about\" where not.",
       ScratchedFileWindow},
      {"DeadZoneMapCli", kDeadZone, Where::Cli,
       "Without --map the file's read stops at its first failure. With --map, after 16 failed reads in a row "
       "the "
       "map skips ahead in doubling steps, then reads back into each skipped range from its far side; --json "
       "names the ranges not tried. 48 MiB of 20 ms failures, over eight minutes page by page, map in "
       "seconds.",
       DeadZoneMapCli},
      {"StopDuringMapCli", kDeadZone, Where::Cli,
       "Ctrl+C during a --map is taken at the next read: exit status 130, the log ends with \"Operation was "
       "not "
       "successfull.\"",
       StopDuringMapCli},
      {"SurfaceDeadZoneCli", kDeadZone, Where::Cli,
       "zodizede-check --surface reads the device past it as --map reads a file: a failed request is halved "
       "down to the sector, after 16 failed sectors in a row it skips ahead in doubling steps and reads back "
       "into each skipped range from its far side; the summary, --json and the ddrescue mapfile name the "
       "unreadable and untried ranges, and everything after the zone reads. 48 MiB of 20 ms failures, over "
       "half an hour sector by sector, map in seconds; exit status 1.",
       SurfaceDeadZoneCli},
      {"SlowBlockWindow", kSlowBlock, Where::Window,
       "A file with a block that took half a second or more, and ten times the check's typical block, is "
       "weak. "
       "\"Disk checked.\" warns, and the summary after it says how many files were slow to read and that "
       "the medium may be wearing out; its details list them with their slowest block.",
       SlowBlockWindow},
      {"SlowBlockCli", kSlowBlock, Where::Cli,
       "Standard error says the same in one line and --json lists the weak files with their slowest block. A "
       "medium slow all over makes no file weak.",
       SlowBlockCli},
      {"HistoryCannotBeKept", kHistoryLost, Where::Engine,
       "The check, its notices and its log are exactly as without a history, and it does not wait for the "
       "record longer than a few seconds. The check is not recorded and one warning says why; a file that is "
       "damaged, newer or another program's is left as it is.",
       HistoryCannotBeKept},
      {"HistoryCannotBeKeptCli", kHistoryLost, Where::Cli,
       "zodizede-check exits with the check's status and writes one line more on standard error: "
       "\"zodizede-check: history FILE: this check is not recorded: ...\"",
       HistoryCannotBeKeptCli},
      {"HistoryTwoChecksAtOnceCli",
       "Two checks of two drives end at the same time (two processes), or a check is killed halfway",
       Where::Cli,
       "Both checks are recorded. A check killed halfway leaves the record as it was, and sound: a check is "
       "written in one transaction at its end.",
       HistoryTwoChecksAtOnceCli},
      {"HistoryServerFails", kServerFails, Where::Engine,
       "The check, its notices and its log are exactly as without a history, and it waits for the server "
       "a few seconds at most. The check is not recorded and one warning says why, never with a password; "
       "the server's record stays as the last recorded check left it.",
       HistoryServerFails},
      {"HistoryServerFailsCli", kServerFails, Where::Cli,
       "zodizede-check exits with the check's status and writes one line more on standard error: "
       "\"zodizede-check: history postgresql: user=... host=... dbname=...: this check is not recorded: "
       "...\", "
       "the server named without its password, here as in --json.",
       HistoryServerFailsCli},
      {"RescueFolderRefusedCli", kRescueRefused, Where::Cli,
       "zodizede-check --rescue refuses it before reading anything, and says why: exit status 2, --json "
       "outcome \"not-run\".",
       RescueFolderRefusedCli},
      {"RescueFolderFullCli", kRescueFull, Where::Cli,
       "What was written is kept; the check goes on to its end, the summary says how many MB more the files "
       "not "
       "saved need, --json says \"full\": true; exit status 2.",
       RescueFolderFullCli},
      {"RescueNamesCli", kRescueNames, Where::Cli,
       "That file (or directory with its files) is named in --json's \"not_written\" and counted in the "
       "summary; "
       "every other file is saved; exit status 2.",
       RescueNamesCli},
      {"RescueKilledCli", kRescueKilled, Where::Cli,
       "No half-written copy is in the folder's tree; the same zodizede-check --rescue again goes on where "
       "it "
       "stopped: the files the folder holds whole are not read again (the summary counts them), damaged ones "
       "only where their mapfile lacks bytes.",
       RescueKilledCli},
      {"WatchMediumNotCheckedCli",
       "In a batch (--watch), a medium cannot be mounted (it holds no file system, the system refuses it, or "
       "there is nothing to mount with)",
       Where::Cli,
       "Its line says \"not-mounted\" and why; the batch goes on with the next medium and, at its end, "
       "counts it as not checked: exit status 2.",
       WatchMediumNotCheckedCli},
      {"WatchDamagedMediumCli", "In a batch (--watch), a medium has unreadable files", Where::Cli,
       "Its line says \"read-errors\" with their count; the batch goes on with the next medium and counts it "
       "as damaged: exit status 1 when no other medium failed worse.",
       WatchDamagedMediumCli},
      {"WatchMediumPulledCli", "In a batch (--watch), a medium is pulled out during its check", Where::Cli,
       "Its check ends at once, its line says \"walk-failed\"; the batch goes on with the next medium and "
       "counts it as not checked: exit status 2.",
       WatchMediumPulledCli},
      {"WatchFilesFullCli",
       "In a batch (--watch), the folder of the manifest, the logs and the pages fills up", Where::Cli,
       "The batch goes on checking and recording each medium, its line on standard output as before; "
       "standard error says for each one which file could not be written and why; the manifest keeps whole "
       "rows only (a row that did not fit is taken off again, never left half-written before the next); "
       "exit status 2.",
       WatchFilesFullCli},
  };
  // The reference stays good until the program's static objects are destroyed, so callers may keep
  // it and need no copy.
  return cases;
}

namespace {

// Gives the text for the page's second column. Engine cases are shown as both programs, since the
// check they test is the one behind each of them.
const char* WhereText(Where where) {
  switch (where) {
    case Where::Engine: return "window and zodizede-check";
    case Where::Cli: return "zodizede-check";
    // Window and Program share one text: the page does not tell a test of the window from one of
    // the whole window program.
    case Where::Window:
    case Where::Program: return "window";
  }
  // Reached only by a value that is none of the cases above. The switch has no default, so a
  // compiler that warns about such switches can point out a new place that has no text yet.
  return "";
}

// Table cells: a '|' would end the cell.
std::string Cell(const std::string& text) {
  // Only the '|' is treated: "a|b" becomes "a\|b". Line breaks pass through and would end the
  // table row, so the texts in the matrix must not contain any. Backslashes pass as well, which
  // suits a text such as "\n" in the row on hostile names, as Markdown keeps a backslash before a
  // letter.
  std::string out;
  // Both branches must have the same type, so the single character is made a string as well.
  for (const char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
  return out;
}

}  // namespace

// Returns the page as one string and writes nothing itself. The order of the rows is the order of
// the matrix, so moving a row there moves it on the page.
std::string Markdown() {
  // The header and the line of dashes set three columns; each row added below has to bring exactly
  // three cells.
  std::string out =
      "## What happens when...\n"
      "\n"
      "Zodizede is made for damaged, pulled-out and strange media. This is what it does\n"
      "when things go wrong; each line is a test that runs with every build.\n"
      "\n"
      "| When | In | What Zodizede does |\n"
      "|---|---|---|\n";
  // Starts empty so that the first row always shows its failure, as long as that text is not empty
  // itself.
  const char* previous = "";
  for (const Case& c : Matrix()) {
    // Compares the characters and not the pointers, so two equal texts count as one failure even
    // when they are separate literals. Of the four rows for a medium that is pulled out, the first
    // shows the text and the next three get an empty cell. Only the row directly before is looked
    // at: with another failure in between, the text is printed again.
    const std::string failure = std::string(c.failure) == previous ? "" : Cell(c.failure);
    // Keeps the raw text and not the escaped or emptied cell. If the empty cell were kept, the
    // third row of a group would no longer match and would print the failure again.
    previous = c.failure;
    // The place needs no Cell() because the texts of WhereText() hold no '|'; the failure has been
    // through it already.
    out += "| " + failure + " | " + WhereText(c.where) + " | " + Cell(c.outcome) + " |\n";
  }
  return out;
}

}  // namespace zodizede::faults
