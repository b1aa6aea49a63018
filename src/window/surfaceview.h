#pragma once
// The window's surface scan: a drive's whole device read on a thread of its
// own, its map filling a picture live, and at the end what each slow or
// unreadable place holds.

#include <QDialog>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "history/surfacehistory.h"
#include "layout/layout.h"
#include "surface/surfacescan.h"
#include "window/lookup.h"
#include "window/surfacepicture.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QTimer;

namespace zodizede::window {

struct SurfaceViewOptions {
  // What names the ranges; its helper "" for the one beside the program.
  layout::LayoutOptions layout;
  // The scan's largest request.
  std::int64_t requestBytes = surface::kSurfaceRequest;
  // Where the device may not be opened by its name (an ordinary user), it
  // is asked of UDisks2; with this, UDisks2 is asked first.
  bool throughUdisks = false;
  // The record of checks the scan goes into (a file or a server), "" for none.
  std::string history;
};

// Start reads the device from its first sector to its last; Stop is taken at
// the next request; closing the view stops the scan and returns at once: a
// read that never returns leaves its thread behind, which owns all it
// touches and ends when the read does. The
// ranges of the map are a table too (from, to, status, what it holds), for
// the keyboard and screen readers; the picture can be saved as PNG.
class SurfaceDialog : public QDialog {
  Q_OBJECT

 public:
  using Options = SurfaceViewOptions;

  // device: the block device to read; medium: how the person knows it.
  SurfaceDialog(std::string device, const QString& medium, Options options = {}, QWidget* parent = nullptr);
  SurfaceDialog(std::string device, const QString& medium, QWidget* parent)
      : SurfaceDialog(std::move(device), medium, Options(), parent) {}
  ~SurfaceDialog() override;  // stops the scan and lets its thread go

  QLabel* Medium = nullptr;
  SurfacePicture* Picture = nullptr;
  QLabel* Summary = nullptr;  // how far, how fast, how it ended, or why it could not start
  QPushButton* StartButton = nullptr;
  QPushButton* StopButton = nullptr;
  QPushButton* SaveButton = nullptr;  // the picture as PNG, after a scan
  QTableView* Ranges = nullptr;       // every range of the map: from, to, status, what it holds
  QPlainTextEdit* Hits = nullptr;     // the files and structures the bad and slow ranges hold

  enum Column { From, To, StatusColumn, Holds, Columns };
  QStandardItemModel* RangeModel() const { return model_; }

  void StartClick();
  void StopClick();
  // Asks where, then writes the picture.
  void SaveClick();
  // Writes the picture (grid, legend, speed curve) as a PNG, whole or not
  // at all: "" when written, else why not.
  QString SavePicture(const QString& file);

  // From Start until the scan's thread has ended, or the view let it go.
  bool Running() const { return thread_.joinable(); }

  // Waits up to `wait` for every scan's thread, of views open or closed;
  // whether none is left. At the program's end: a thread whose read never
  // returns must not meet the teardown of what the program built.
  static bool ScansEnded(std::chrono::milliseconds wait);
  // While the ranges are being named and the scan recorded, after a scan.
  bool Naming() const { return naming_; }
  // What the record said of the last scan: what shifted since the scan
  // before (none where nothing was recorded).
  const history::SurfaceHistory& Since() const { return since_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  // What the scan's thread hands over, under mutex_.
  struct Shared {
    bool opened = false;
    int openError = 0;
    std::int64_t size = 0;
    std::int64_t done = 0;
    std::int64_t sector = 512;
    std::vector<surface::Range> ranges;
    std::vector<double> cellBytes, cellSeconds;  // read speed, a pair per cell
    double seconds = 0;
    std::int64_t startedUnix = 0;
    std::optional<surface::Ending> ending;
    int error = 0;            // MediumGone's
    std::string udisksError;  // why UDisks2 could not open it either
    std::uint64_t version = 0;
  };
  // What the scan's thread touches, shared with the view while it is open:
  // the scan (its descriptor, its map), what it hands over, and the device
  // as UDisks2 opened it. Freed by whichever lets go last.
  struct Job {
    Job(std::string device, std::int64_t requestBytes) : scan(std::move(device), requestBytes) {}
    ~Job();
    surface::SurfaceScan scan;
    std::mutex mutex;
    Shared shared;  // under mutex
    int backup = -1;
  };
  // The count of scans' threads running (ScansEnded).
  struct ScanCount {
    static void Started();
    static void Ended();
  };
  // The scan's thread: nothing of the view, whose Job it holds a share of.
  static void Scan(Job& job, const std::string& device, bool throughUdisks);
  void Take();  // UI thread, by the timer
  void Show(const Shared& shared);
  void Ended(const Shared& shared);
  // What is looked up once a scan has ended, on a thread of its own.
  struct Findings {
    layout::Layout names;
    history::SurfaceHistory since;
  };
  void ShowFindings(Findings& found);
  void ShowRanges();
  // Stops the scan and lets its thread go: closing never waits for a read.
  void LetGo();
  QString Where(std::int64_t begin, std::int64_t end) const;
  QString HoldsText(const surface::Range& range) const;
  // The row's status, marked where it shifted since the scan before.
  QString RowStatus(const surface::Range& range) const;
  QString CellTip(int cell) const;

  std::string device_;
  Options options_;
  std::shared_ptr<Job> job_;
  std::thread thread_;
  std::uint64_t shownVersion_ = 0;
  QTimer* poll_ = nullptr;
  // As last shown, on the UI thread.
  std::vector<surface::Range> ranges_;
  std::int64_t sector_ = 512;
  QString result_;  // how the scan ended and its counts
  layout::Layout names_;
  history::SurfaceHistory since_;
  bool naming_ = false;
  bool stopping_ = false;
  QStandardItemModel* model_ = nullptr;
  std::unique_ptr<Lookup<Findings>> lookup_;
  // The device as UDisks2 opened it, when it did: kept for naming the
  // ranges after the scan, taken from the job once its thread is joined.
  int backup_ = -1;
  void CloseBackup();
};

}  // namespace zodizede::window
