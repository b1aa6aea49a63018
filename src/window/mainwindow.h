#pragma once
// The main window: drive selector, Check and Stop, the grid of counts, the
// two progress bars, the status line, and the logo with its menu.

#include <QMessageBox>
#include <QStringList>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "check/checkrun.h"
#include "desktop/notifier.h"
#include "desktop/sleepinhibitor.h"
#include "history/sqlitestore.h"
#include "mount/udisks.h"
#include "platform/drives.h"
#include "report/speedcurve.h"
#include "scan/display.h"
#include "scan/scanstate.h"
#include "window/drivecombobox.h"
#include "window/historyview.h"
#include "window/logo.h"
#include "window/progressbar.h"
#include "window/resultgrid.h"
#include "window/taskbarprogress.h"
#include "window/uibridge.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

namespace zodizede::window {

// The web home page the About box names; "" when the build names none.
QString HomepageAddress();
// Where the manual may lie, in the order looked in: where it is installed,
// where an install under another prefix puts it beside the program, and the
// source tree of this build (a build that is not installed).
QStringList ManualPlaces();

// The window and its controls keep their first names (TForm1, cmdDrives,
// Label1, ...), by which they are known; what each one is:
//
//   TForm1, "Form1"  the main window (Form1 is its object name)
//   Label1           "Drive:", the drive selector's caption
//   cmdDrives        the drive selector
//   Label4           "Free software", the logo's caption
//   Image1           the logo: a click opens the home page, a right click (or
//                    Return, Space, Shift+F10, the menu key) PopupMenu1
//   PopupMenu1       the logo's menu: About1 ("About"), HomepageItem ("Manual", F1),
//                    HistoryItem ("History of this medium..."), AllMediaItem
//                    ("All Media..."), RescueItem ("Rescue Files..."),
//                    SaveReportItem ("Save Report..."), SurfaceItem ("Surface Scan..."),
//                    BatchItem ("Check Each Medium When Inserted"), EjectItem
//                    ("Eject When Done"), both checkable
//   Grid             the counts; headings in row 0 and column 0, then
//                    (1,1) current file  (2,1) volume   (1,2) files checked
//                    (2,2) megabytes read  (2,3) failed reads
//   Label2           "File Progress:", the caption of ProgressFile, the current file's bar
//   Label3           "Volume Progress:", the caption of ProgressDisk, the volume's bar
//   cmdCheck         starts a check; cmdStop asks it to stop
//   Status           the status line: used megabytes, the directory being walked, "Done"
//   FormCreate       the set-up after the controls exist; <control>Click: its handler
class TForm1 : public QWidget {
  Q_OBJECT
  class Display;
  // Declared before the job, so that a job (whose display calls go through
  // the bridge) is joined before the bridge goes.
  UiBridge bridge_;
  std::unique_ptr<Display> display_;

 public:
  struct Options {
    // Where the drive selector reads /sys, /proc and /dev.
    SystemRoot systemRoot;
    // The history of checks: unset for the user's own, "" for none.
    std::optional<std::string> historyPath;
    // Whether Check mounts a medium that is not mounted, through UDisks2.
    // Unset: only on the machine's own tree, never on a captured one.
    std::optional<bool> mountMedia;
    // Where F1 looks for the manual; unset for ManualPlaces().
    std::optional<QStringList> manualPlaces;
  };

  explicit TForm1(Options options = {}, QWidget* parent = nullptr);
  ~TForm1() override;  // stops a running check and waits for it

  // Controls; owned by the window.
  QLabel* Label1 = nullptr;
  DriveComboBox* cmdDrives = nullptr;
  QLabel* Label4 = nullptr;
  Logo* Image1 = nullptr;
  ResultGrid* Grid = nullptr;
  QLabel* Label2 = nullptr;
  ProgressBar* ProgressFile = nullptr;
  QLabel* Label3 = nullptr;
  ProgressBar* ProgressDisk = nullptr;
  QPushButton* cmdCheck = nullptr;
  QPushButton* cmdStop = nullptr;
  QLabel* Status = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* About1 = nullptr;
  QAction* HomepageItem = nullptr;
  QAction* HistoryItem = nullptr;
  QAction* SaveReportItem = nullptr;  // after a check: its page or PREMIS events, where the person says
  QAction* RescueItem = nullptr;      // a check that copies every file it reads into a folder
  QAction* AllMediaItem = nullptr;    // the shelf: every medium the record knows
  QAction* SurfaceItem = nullptr;     // every sector of the selected drive's medium, in a picture
  // A batch: each medium that goes into a drive of the list is checked in
  // turn, its outcome on the status line instead of in notices; with
  // EjectItem on, each is ejected after its check.
  QAction* BatchItem = nullptr;
  QAction* EjectItem = nullptr;

  // Whether Check mounts a medium that is not mounted; from the options.
  bool MountMedia = true;
  // Where the scan log goes; fixed at start-up.
  std::string LogPath;
  // The record of checks; null when the window records none.
  std::unique_ptr<history::HistoryStore> History;
  std::string historyPath_;  // where History is kept, "" for none
  // Mounts media nobody mounted, through UDisks2, when MountMedia is on.
  mount::UdisksMounter Mounter;
  // The read speed over the check started last, for its report; made anew
  // for each, before it, so that it outlives the run it observes.
  std::unique_ptr<report::SpeedCurve> Curve;
  // The check started last; joined once its run has ended, or at shutdown.
  std::unique_ptr<CheckRun> CurrentScan;

  void cmdCheckClick();
  // Asks for a folder on another drive, then checks the selected drive and
  // saves what still reads of each file there.
  void RescueItemClick();
  void cmdStopClick();
  void Image1Click();
  void HomepageItemClick();
  // Opens the manual from the first of its places that holds it; a notice
  // says where it would be when none does.
  void OpenManual();
  void About1Click();
  void HistoryItemClick();
  void AllMediaItemClick();
  // Opens the surface scan of the selected drive's medium.
  void SurfaceItemClick();
  // Asks where, then writes the last check's report: a page, or PREMIS
  // events when the file's name ends in .xml.
  void SaveReportItemClick();

  // Turns the batch on (media in the drives now are checked too) or off
  // (the check running goes on to its end, and is the batch's last).
  void BatchItemToggled(bool on);
  // The batch's counts: media whose check has ended, and those of them
  // damaged or not checked.
  int BatchChecked() const { return batch_.checked; }
  int BatchProblems() const { return batch_.problems; }

  // Shows the job's newest counts and names; UI thread, once a frame.
  void UpdateProgress(const ScanState& state);

  // True from Check until the job's run has ended.
  bool ScanRunning() const { return scanRunning_; }
  // Joins the job. For the end of the program, after the window has closed:
  // the job was told to stop then.
  void WaitForScan();

  // Grid cell text (column, row).
  QString Cell(int column, int row) const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate();
  void LayOut();
  // Checks the selected drive, or `drive`; with a folder, saving what
  // reads there.
  void StartCheck(const std::string& rescueFolder, const std::optional<Drive>& drive = std::nullopt);

  // The batch: which drives' media wait their turn, following the drive
  // list; the next one checked once nothing runs; the counts shown.
  void FollowMedia();
  void NextInBatch();
  // A notice of a batch's check: no box, its text kept for the status line.
  void BatchNotice(const EndNotice& notice);
  // The batch's check has ended: counted, then ejected where asked.
  void BatchCheckEnded();
  void CollectEject();
  void ShowBatch();
  struct Batch {
    int checked = 0;
    int problems = 0;
    // Drives whose medium has been taken: not again until it has gone.
    std::set<std::string> taken;
    // Drives whose medium waits its turn, in the order they came.
    std::deque<std::string> waiting;
    // Each medium's outcome, one a line, for the status line's tooltip.
    QStringList outcomes;
    // The outcome of the check running, from its last notice.
    QString outcome;
    // Why the last medium could not be ejected; "" when it was, or not asked.
    QString ejectProblem;
  };
  Batch batch_;
  // The running check is one of the batch.
  bool batchCheck_ = false;
  // The eject under way (a blocking D-Bus call) and the drive it ejects;
  // joined at the end at the latest.
  std::future<std::string> eject_;
  std::string ejecting_;
  QTimer* ejectTimer_ = nullptr;

  // What the last display step put into the window, so that the next one
  // (one per 64 KiB block) formats only what changed: mostly the file bar.
  // Forgotten at each Check, whose own texts replace some of it.
  struct Shown {
    int volumePercent = -1;
    std::int64_t bytesRead = -1;
    std::int32_t filesChecked = -1;
    std::int32_t errorCount = -1;
    std::string currentFile;
    bool anything = false;
  };

  void SetCell(int column, int row, const QString& text);
  // The status line as the job sets it: the directory being walked, the
  // space in use, "Done".
  void ShowStatus(const QString& text);
  // A notice box, non-modal and shown; details: the files it is about,
  // behind "Show Details...", "" for none; done() runs when it is dismissed.
  QMessageBox* ShowNotice(const QString& text, QMessageBox::Icon icon, const std::string& details,
                          const UiBridge::Done& done);
  // The read-errors notice's Open Log button, when the check wrote its log.
  void AddOpenLogTo(QMessageBox& box, const std::string& logPath);
  // A warning of the window's own (not of a check), named for the tests.
  void ShowMessage(const QString& name, const QString& text);
  void RunEnded();
  // The walk is over (the first notice of a run, or its end): lets the
  // machine sleep again and, when the window is in the background, tells
  // the desktop how the check ended (`outcome`: the notice's text).
  void CheckEnded(const QString& outcome);
  void RaiseFromNotification();
  // Check was refused (nothing to check): the window at rest again while
  // the notice says why.
  void Refused();
  // The surface scan of a drive's medium, in a view of its own.
  void OpenSurfaceScan(const Drive& drive);
  // The notice's Surface Scan... button, for the drive checked.
  void AddSurfaceScanTo(QMessageBox& box, const Drive& drive);
  // The summary's Rescue Files... button where files failed or read
  // slowly, and Open Folder where the check rescued them.
  void AddRescueTo(QMessageBox& box, const CheckReport& report);
  // Asks whether to combine this medium's rescue with the other medium's
  // the chosen folder holds (text: what it holds and what combining does);
  // answer is set, then done called, when the person has chosen.
  void AskCombine(const QString& text, const std::shared_ptr<std::atomic<bool>>& answer,
                  const UiBridge::Done& done);
  // Asks for the rescue folder, then checks the selected drive into it.
  void ChooseRescueFolder();
  // A rescue folder chosen while a check's notices are still up: the
  // rescue starts once that check has ended.
  std::optional<std::string> pendingRescue_;

  bool scanRunning_ = false;
  // The drive the check started last reads: a walk that could not finish
  // offers its surface scan.
  std::optional<Drive> checkedDrive_;
  // The last check that ran to its end, and its read speed: what Save
  // Report writes.
  std::optional<CheckReport> lastReport_;
  std::vector<report::SpeedPoint> lastCurve_;
  QStringList manualPlaces_;
  // The current-file cell before Check put "Scanning..." into it.
  QString restingFile_;
  bool checkEnded_ = true;
  // From Stop to the run's end the status line says that the scan is being
  // terminated; what the job sets meanwhile waits here, and the last of it
  // is shown when the run ends.
  bool stopping_ = false;
  std::optional<QString> heldStatus_;
  Shown shown_;
  // After the job in destruction order: a bar still shown is hidden once
  // the job has been joined.
  TaskbarProgress taskbar_;
  desktop::SleepInhibitor inhibitor_;
  desktop::Notifier notifier_;
};

// The program once the application object exists: shows the window, runs the
// event loop until it closes, then waits for a check that is still winding
// down. `shown` runs once the window is up. Returns the exit code.
int RunMainWindow(TForm1::Options options = {}, const std::function<void(TForm1&)>& shown = {});

}  // namespace zodizede::window
