#pragma once
// The fault matrix: every way a medium, a tree or the surroundings of a
// check can go wrong that we guard against, where it is exercised and what
// must come of it. The same table drives the tests and the user-facing
// "What happens when..." section of README.md, which scripts/faults-table
// regenerates from it (test_matrix.cpp fails while the two disagree).

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace zodizede::faults {

enum class Where {
  Engine,   // the check itself, shared by the window and zodizede-check
  Cli,      // the zodizede-check binary, run as a child
  Window,   // the main window on the offscreen platform, in this process
  Program,  // the whole window program, run as a child
};

struct Case {
  const char* name;     // test name: letters and digits only
  const char* failure;  // what goes wrong, for users
  Where where;
  const char* outcome;  // what Zodizede does about it, for users; the test holds the exact figures
  void (*run)();        // the test: fails through GoogleTest assertions
  friend void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
};

const std::vector<Case>& Matrix();

// The page generated from the table.
std::string Markdown();

// How long a check may take to end once its medium has failed, been stopped
// or been released. Generous, so that sanitizer builds on a busy machine pass;
// a walk that waited for a hung or dead medium would take far longer.
inline constexpr std::chrono::seconds kPrompt{5};

// Runners, by place.
void MediumDiesMidFile();
void MediumKilledMidFile();
void MediumDiesCli();
void MediumDiesWindow();
void HangStopWindow();
void HangCloseProgram();
void HangStopCli();
void ListingFailsHalfwayDownWindow();
void OpenFailsWindow();
void FileShrinksOrGrows();
void RemovedDuringWalk();
void UndescribableEntry();
void UndescribableEntryCli();
void ChecksumMismatchCli();
void Traps();
void HostileNames();
void DeepTree();
void DeeperThanTheStack();
void WideDirectory();
void LogPlaces();
void LogPlacesCli();
void LogPlaceReadOnlyWindow();
void AnotherDriveHangsWindow();
void RapidCheckStopCheckWindow();
void StopDuringFinalNoticesWindow();
void NoDriveWindow();
void NothingMountedWindow();
void LogInUseCli();
void SecondCheckBypassesPageCache();
void ScratchedFileCli();
void ScratchedFileWindow();
void DeadZoneMapCli();
void StopDuringMapCli();
void SurfaceDeadZoneCli();
void SurfaceHangStopCli();
void SlowBlockWindow();
void SlowBlockCli();
void HistoryCannotBeKept();
void HistoryCannotBeKeptCli();
void HistoryTwoChecksAtOnceCli();
void HistoryServerFails();
void HistoryServerFailsCli();
void RescueFolderRefusedCli();
void RescueFolderFullCli();
void RescueNamesCli();
void RescueKilledCli();
void WatchMediumNotCheckedCli();
void WatchDamagedMediumCli();
void WatchMediumPulledCli();
void WatchFilesFullCli();

}  // namespace zodizede::faults
