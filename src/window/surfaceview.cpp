/*
 * Runs a surface scan of a device on a thread of its own and shows its progress, result and what
 * the bad places hold. StartClick creates a Job shared with that thread; Scan writes into the
 * job's Shared part under its mutex, and a timer calls Take to copy out each new version for Show.
 * Once an ending appears, Ended joins the thread and hands naming and recording to a Lookup, whose
 * result comes back to ShowFindings. Closing the view instead leaves the thread its job and
 * detaches it through LetGo.
 */
#include "window/surfaceview.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <utility>

#include "history/identity.h"
#include "history/location.h"
#include "history/texts.h"
#include "mount/udisks.h"
#include "report/write.h"
#include "scan/progress.h"
#include "surface/access.h"
#include "surface/names.h"
#include "translations/texts.h"
#include "window/filechooser.h"
#include "window/localtext.h"

namespace zodizede::window {

namespace {

using Clock = std::chrono::steady_clock;
using surface::Status;

// How often the scan's thread hands its map over, at most; its end always.
constexpr auto kHandOver = std::chrono::milliseconds(40);

QString StatusText(Status status) {
  switch (status) {
    case Status::Good: return SurfaceDialog::tr("good");
    case Status::Slow: return SurfaceDialog::tr("slow");
    case Status::Unreadable: return SurfaceDialog::tr("unreadable");
    case Status::Untried: break;
  }
  return SurfaceDialog::tr("untried");
}

QString Error(int error) { return Local(std::strerror(error)); }

// The scans' threads still running, views closed or not. Never destroyed: a
// thread let go may end after the program's static objects.
struct Threads {
  std::mutex mutex;
  std::condition_variable ended;
  int running = 0;
};
Threads& ScanThreads() {
  static Threads* const threads = new Threads;
  return *threads;
}

}  // namespace

// Called by the window before it creates the thread, so ScansEnded cannot see a count of zero
// between the two.
void SurfaceDialog::ScanCount::Started() {
  std::lock_guard lock(ScanThreads().mutex);
  ++ScanThreads().running;
}

void SurfaceDialog::ScanCount::Ended() {
  Threads& threads = ScanThreads();
  std::lock_guard lock(threads.mutex);
  --threads.running;
  threads.ended.notify_all();
}

// Returns true as soon as no scan's thread runs, at once if none does, and false if some still run
// after the given time. Detached threads count as well.
bool SurfaceDialog::ScansEnded(std::chrono::milliseconds wait) {
  Threads& threads = ScanThreads();
  std::unique_lock lock(threads.mutex);
  return threads.ended.wait_for(lock, wait, [&] { return threads.running == 0; });
}

// Runs on whichever thread drops the last reference. Ended takes the descriptor out of the job
// first if the naming still needs it, and leaves -1.
SurfaceDialog::Job::~Job() {
  if (backup >= 0) ::close(backup);
}

// Builds the widgets, the timer and the lookup but does not touch the device; that waits for
// StartClick.
SurfaceDialog::SurfaceDialog(std::string device, const QString& medium, Options options, QWidget* parent)
    : QDialog(parent), device_(std::move(device)), options_(std::move(options)) {
  setObjectName(QStringLiteral("SurfaceDialog"));
  setWindowTitle(tr("Surface Scan"));
  auto* layout = new QVBoxLayout(this);

  Medium = new QLabel(tr("%1 on %2: every sector, from the first to the last; nothing is written.")
                          .arg(medium, LocalName(device_)),
                      this);
  Medium->setWordWrap(true);
  layout->addWidget(Medium);

  Picture = new SurfacePicture(this);
  Picture->setAccessibleName(tr("Surface picture"));
  Picture->setAccessibleDescription(
      tr("Each cell is a share of the device: green good, yellow hatched slow, red crossed unreadable, grey "
         "untried; the table of ranges says the same in words"));
  // Called when a tooltip is due, so the text follows the ranges and names known at that moment.
  Picture->tip = [this](int cell) { return CellTip(cell); };
  layout->addWidget(Picture);

  Summary = new QLabel(tr("Start reads the whole device."), this);
  Summary->setWordWrap(true);
  Summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(Summary);

  auto* buttons = new QHBoxLayout;
  StartButton = new QPushButton(tr("&Start"), this);
  StartButton->setAccessibleDescription(tr("Reads the whole device, sector by sector"));
  StopButton = new QPushButton(tr("S&top"), this);
  StopButton->setEnabled(false);
  StopButton->setAccessibleDescription(tr("Ends the scan at its next read; the rest stays untried"));
  SaveButton = new QPushButton(tr("Save &Picture..."), this);
  SaveButton->setEnabled(false);
  SaveButton->setAccessibleDescription(tr("Saves the grid, its legend and the read speed as a PNG image"));
  buttons->addWidget(StartButton);
  buttons->addWidget(StopButton);
  buttons->addStretch(1);
  buttons->addWidget(SaveButton);
  layout->addLayout(buttons);
  connect(StartButton, &QPushButton::clicked, this, &SurfaceDialog::StartClick);
  connect(StopButton, &QPushButton::clicked, this, &SurfaceDialog::StopClick);
  connect(SaveButton, &QPushButton::clicked, this, &SurfaceDialog::SaveClick);

  auto* rangesLabel = new QLabel(tr("&Ranges:"), this);
  layout->addWidget(rangesLabel);
  model_ = new QStandardItemModel(0, Columns, this);
  model_->setHorizontalHeaderLabels({tr("From byte"), tr("To byte"), tr("Status"), tr("What it holds")});
  Ranges = new QTableView(this);
  Ranges->setObjectName(QStringLiteral("Ranges"));
  Ranges->setAccessibleName(tr("Ranges of the device"));
  Ranges->setModel(model_);
  Ranges->verticalHeader()->hide();
  Ranges->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Ranges->setSelectionBehavior(QAbstractItemView::SelectRows);
  Ranges->setSelectionMode(QAbstractItemView::SingleSelection);
  Ranges->setTabKeyNavigation(false);
  Ranges->horizontalHeader()->setStretchLastSection(true);
  Ranges->setMinimumHeight(6 * Ranges->fontMetrics().height());
  rangesLabel->setBuddy(Ranges);
  layout->addWidget(Ranges, 1);

  auto* hitsLabel = new QLabel(tr("&Hit files and structures:"), this);
  layout->addWidget(hitsLabel);
  Hits = new QPlainTextEdit(this);
  Hits->setObjectName(QStringLiteral("Hits"));
  Hits->setReadOnly(true);
  Hits->setTabChangesFocus(true);
  Hits->setAccessibleName(tr("Hit files and structures"));
  Hits->setMaximumHeight(4 * Hits->fontMetrics().height());
  hitsLabel->setBuddy(Hits);
  layout->addWidget(Hits);

  auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(close);

  setTabOrder(StartButton, StopButton);
  setTabOrder(StopButton, SaveButton);
  setTabOrder(SaveButton, Ranges);
  setTabOrder(Ranges, Hits);
  setTabOrder(Hits, close);
  StartButton->setDefault(true);
  StartButton->setFocus();

  poll_ = new QTimer(this);
  poll_->setInterval(kHandOver);
  connect(poll_, &QTimer::timeout, this, &SurfaceDialog::Take);
  lookup_ = std::make_unique<Lookup<Findings>>(this, [this](Findings& found) { ShowFindings(found); });
  // Within the screen: the picture keeps its height, the table gives way.
  QSize size = sizeHint().expandedTo(QSize(640, 560));
  // At most nine tenths of the screen each way: 1000 free pixels of height allow 900.
  if (const QScreen* screen = this->screen())
    size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
  resize(size);
}

SurfaceDialog::~SurfaceDialog() {
  LetGo();
  // Before the widgets it would show into: waits for the naming (its
  // helper has a deadline).
  lookup_.reset();
  // After the lookup is gone, because its thread may read through this descriptor.
  CloseBackup();
}

void SurfaceDialog::CloseBackup() {
  if (backup_ >= 0) ::close(backup_);
  // Makes a second call do nothing; closing the same number twice could hit a descriptor opened in
  // between.
  backup_ = -1;
}

// Gives up a running scan without waiting for it. The thread holds its own reference to the job,
// so dropping this one leaves the thread's data in place. Without a job nothing happens, so the
// destructor may call it again after a close.
void SurfaceDialog::LetGo() {
  if (!job_) return;
  job_->scan.Stop();
  // A read that never returns (a drive that does not answer) must not hold
  // the window: the thread ends on its own once it does, and frees the job.
  if (thread_.joinable()) thread_.detach();
  job_.reset();
  poll_->stop();
  stopping_ = false;
  StopButton->setEnabled(false);
  StartButton->setEnabled(true);
}

void SurfaceDialog::closeEvent(QCloseEvent* event) {
  LetGo();
  QDialog::closeEvent(event);
}

// The Close button and Escape arrive here without a closeEvent, so both ways out let the scan go.
void SurfaceDialog::reject() {
  LetGo();
  QDialog::reject();
}

// Refused while a scan or the naming after it runs, since both work with the state cleared here.
// Each scan gets a new job, so nothing of an earlier one can slip into its map.
void SurfaceDialog::StartClick() {
  if (Running() || naming_) return;
  job_ = std::make_shared<Job>(device_, options_.requestBytes);
  CloseBackup();
  // The version counter belongs to the job; the number of the last one could match a new version,
  // and Take would skip it.
  shownVersion_ = 0;
  stopping_ = false;
  names_ = {};
  since_ = {};
  ranges_.clear();
  Hits->clear();
  StartButton->setEnabled(false);
  StopButton->setEnabled(true);
  SaveButton->setEnabled(false);
  Summary->setText(tr("Opening %1...").arg(LocalName(device_)));
  StopButton->setFocus();
  poll_->start();
  ScanCount::Started();
  // Captures the job by shared pointer and the rest by value, but not the dialog, which may be
  // gone before the thread ends.
  thread_ = std::thread([job = job_, device = device_, throughUdisks = options_.throughUdisks]() mutable {
    Scan(*job, device, throughUdisks);
    // Its last touch: a view that let it go is gone, the job with it.
    job.reset();
    // After the reset, so that once ScansEnded returns true the threads have released their jobs
    // too.
    ScanCount::Ended();
  });
}

// Only asks the scan to stop and does not wait. The ending arrives through Take like any other,
// and until then Stop stays enabled so that the focus does not jump.
void SurfaceDialog::StopClick() {
  if (!Running()) return;
  job_->scan.Stop();
  // Stop stays where it is (and keeps the focus) until the scan has ended.
  stopping_ = true;
  Summary->setText(tr("Stopping at the next read..."));
}

// The scan's thread: opens the device here (an optical drive may take
// seconds to spin up), reads it, and hands over the map as it grows and the
// read speed per cell.
void SurfaceDialog::Scan(Job& job, const std::string& device, bool throughUdisks) {
  surface::SurfaceScan& scan = job.scan;
  const auto startedUnix =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  // With throughUdisks the direct attempt is left out: the preset EACCES leads into the branch
  // below as a refusal would.
  int error = throughUdisks ? EACCES : scan.Open();
  std::string udisksError;
  // UDisks2 is asked by major and minor number, which only a device node has; a refused regular
  // file keeps its error.
  struct stat node {};
  // Refused by its name: UDisks2 opens it where polkit lets the user (it
  // may ask), as file managers mount. The scan reads its own copy directly.
  if ((error == EACCES || error == EPERM) && ::stat(device.c_str(), &node) == 0 && S_ISBLK(node.st_mode)) {
    const mount::OpenedDevice opened = mount::OpenForBackup(major(node.st_rdev), minor(node.st_rdev));
    if (opened.fd >= 0) {
      job.backup = opened.fd;
      // A second descriptor for the scan, closed on exec, while job.backup stays with the job for
      // the naming later. If the copy fails, its errno becomes the error of opening.
      const int copy = ::fcntl(job.backup, F_DUPFD_CLOEXEC, 0);
      error = copy < 0 ? errno : scan.Adopt(copy);
    } else {
      // The first error is left as it was, so that Ended can report both.
      udisksError = opened.error;
    }
  }
  // Read whether or not opening succeeded; the first hand-over below goes out in both cases and
  // replaces the text about opening.
  const std::int64_t size = scan.Size();
  {
    std::lock_guard lock(job.mutex);
    Shared& shared = job.shared;
    shared.startedUnix = startedUnix;
    shared.udisksError = udisksError;
    shared.openError = error;
    shared.opened = error == 0;
    shared.size = size;
    shared.sector = scan.SectorSize();
    shared.ranges = scan.Map().Ranges();
    shared.cellBytes.assign(SurfacePicture::kCells, 0.0);
    shared.cellSeconds.assign(SurfacePicture::kCells, 0.0);
    // Any ending makes Take call Ended, which checks opened before it looks at the kind of ending.
    if (error != 0) shared.ending = surface::Ending::MediumGone;
    ++shared.version;
  }
  if (error != 0) return;
  // Filled by this thread alone and so without the lock; handOver copies them into the shared
  // part.
  std::vector<double> bytes(SurfacePicture::kCells, 0.0), seconds(SurfacePicture::kCells, 0.0);
  std::int64_t lastDone = 0;
  Clock::time_point last = Clock::now(), handed = last;
  // Sets no ending, so the window goes on polling after it. The map is copied on the thread that
  // runs the scan, and the window sees only the copy.
  const auto handOver = [&](std::int64_t done) {
    std::lock_guard lock(job.mutex);
    job.shared.done = done;
    job.shared.ranges = scan.Map().Ranges();
    job.shared.cellBytes = bytes;
    job.shared.cellSeconds = seconds;
    ++job.shared.version;
  };
  const surface::Ending ending = scan.Run([&](std::int64_t done, std::int64_t total) {
    const Clock::time_point now = Clock::now();
    // The time since the last request, spread over the cells it read; a
    // skip over a dead zone (far more than a request) was not read.
    const std::int64_t read = done - lastDone;
    // A step of up to twice kSurfaceRequest counts as read. A larger one adds neither bytes nor
    // time and only moves the starting point for the next.
    if (read > 0 && read <= 2 * surface::kSurfaceRequest && total > 0) {
      const double took = std::chrono::duration<double>(now - last).count();
      for (int cell = SurfacePicture::CellOf(lastDone, total); cell < SurfacePicture::kCells; ++cell) {
        const std::int64_t begin = std::max(lastDone, SurfacePicture::CellBegin(cell, total));
        const std::int64_t end = std::min(done, SurfacePicture::CellBegin(cell + 1, total));
        if (end <= begin) break;
        const auto part = static_cast<double>(end - begin);
        bytes[static_cast<std::size_t>(cell)] += part;
        // Each cell gets the share of time that matches its bytes: of 400 bytes read in 4 ms, 300
        // in one cell and 100 in the next, the first gets 3 ms and the second 1 ms. Both then show
        // the same speed for this request.
        seconds[static_cast<std::size_t>(cell)] += took * part / static_cast<double>(read);
      }
    }
    // Also after a step that was not counted, so its time does not fall on the next request.
    lastDone = done;
    last = now;
    if (now - handed >= kHandOver) {
      handed = now;
      handOver(done);
    }
  });
  // The last steps may have come within kHandOver of the hand-over before, so the final map goes
  // out regardless of the time.
  handOver(lastDone);
  std::lock_guard lock(job.mutex);
  job.shared.seconds = scan.Seconds();
  job.shared.error = scan.Error();
  // Set after the last map and under one lock with the seconds and the error: Take treats the scan
  // as over on seeing it and does not come back for values written later.
  job.shared.ending = ending;
  ++job.shared.version;
}

// Runs on the window's thread at each tick. It copies the shared part under the lock and shows the
// copy without it, so that the scan does not wait for the table or the picture.
void SurfaceDialog::Take() {
  Shared taken;
  {
    if (!job_) return;
    std::lock_guard lock(job_->mutex);
    // Nothing was handed over since the last tick.
    if (job_->shared.version == shownVersion_) return;
    shownVersion_ = job_->shared.version;
    taken = job_->shared;
  }
  Show(taken);
  // After Show, so that the final map is on display. Ended drops the job, but works with the copy
  // taken here.
  if (taken.ending) Ended(taken);
}

void SurfaceDialog::Show(const Shared& shared) {
  std::vector<double> speeds(SurfacePicture::kCells, 0.0);
  // Bytes over seconds for each cell; a cell without time stays 0, where the picture breaks its
  // curve.
  for (std::size_t cell = 0; cell < shared.cellBytes.size() && cell < speeds.size(); ++cell)
    if (shared.cellSeconds[cell] > 0) speeds[cell] = shared.cellBytes[cell] / shared.cellSeconds[cell];
  Picture->Show(shared.ranges, shared.size, std::move(speeds));
  sector_ = shared.sector;
  // Many hand-overs only move the position on, and the table need not be gone through for those.
  // ShowRanges and CellTip read ranges_, so it is set first.
  if (shared.ranges != ranges_) {
    ranges_ = shared.ranges;
    ShowRanges();
  }
  // The text before opening stays as it is, and the one after an ending is written by Ended.
  if (!shared.opened || shared.ending) return;
  std::size_t slow = 0, unreadable = 0;
  for (const surface::Range& range : shared.ranges) {
    slow += range.status == Status::Slow;
    unreadable += range.status == Status::Unreadable;
  }
  const QLocale locale;
  // Rounded down, so 100 appears only once the whole size is done; a size of 0 shows 0.
  const int percent = shared.size > 0 ? static_cast<int>(shared.done * 100 / shared.size) : 0;
  // Otherwise the next hand-over would overwrite the notice that the scan is stopping.
  if (!stopping_)
    Summary->setText(tr("Reading: %1% of %2, slow ranges: %3, unreadable ranges: %4")
                         .arg(locale.toString(percent), Texts::Megabytes(shared.size).trimmed(),
                              locale.toString(qulonglong(slow)), locale.toString(qulonglong(unreadable))));
}

// Takes the scan from its ending to a result. A failed opening is explained and Start offered
// again. Otherwise the counts are shown, and if there is something to name or record, that goes to
// the lookup and Start stays disabled until ShowFindings.
void SurfaceDialog::Ended(const Shared& shared) {
  poll_->stop();
  // Short, as the ending is among the last things Scan writes. It must come before the map is read
  // below without the lock.
  if (thread_.joinable()) thread_.join();
  // The focus leaves Stop for what can be done next, not for the table.
  const bool onStop = StopButton->hasFocus();
  StopButton->setEnabled(false);
  if (!shared.opened) {
    QString text = tr("Cannot open %1: %2").arg(LocalName(device_), Error(shared.openError));
    // An ordinary user is told how to get access, as zodizede-check tells it.
    if (shared.openError == EACCES || shared.openError == EPERM)
      text += QStringLiteral("; ") + Local(surface::AccessHint(device_, Texts::Book()));
    if (!shared.udisksError.empty())
      text += QLatin1Char('\n') + tr("UDisks2 could not open it either: %1").arg(Local(shared.udisksError));
    Summary->setText(text);
    job_.reset();  // and the device, if UDisks2 opened it
    StartButton->setEnabled(true);
    if (onStop) StartButton->setFocus();
    return;
  }
  SaveButton->setEnabled(true);
  if (onStop) SaveButton->setFocus();
  const surface::SurfaceMap& map = job_->scan.Map();  // whole now: the thread has ended
  const QString counts = Texts::SurfaceCounts(map, shared.seconds);
  QString how;
  switch (*shared.ending) {
    case surface::Ending::Complete: how = tr("Scanned to the end."); break;
    case surface::Ending::Stopped: how = tr("Stopped: what was not reached is untried."); break;
    case surface::Ending::MediumGone: how = tr("The device went away: %1.").arg(Error(shared.error)); break;
  }
  result_ = how + QLatin1Char(' ') + counts;
  const std::vector<layout::Range> toName = surface::RangesToName(map, *shared.ending);
  // A finished or stopped scan goes into the record, as zodizede-check's.
  std::optional<history::SurfaceRecord> record;
  // Left empty, and so not recorded, if no history is set or the device went away during the scan.
  if (!options_.history.empty() && *shared.ending != surface::Ending::MediumGone) {
    record.emplace();
    record->startedUnix = shared.startedUnix;
    record->seconds = shared.seconds;
    record->outcome = surface::OutcomeOf(*shared.ending, map);
    record->deviceBytes = map.Size();
    record->sectorBytes = job_->scan.SectorSize();
    record->ranges = map.Ranges();
  }
  // Done with the device: UDisks2 opens it exclusively, and nobody else
  // could mount it while the view keeps it open.
  backup_ = std::exchange(job_->backup, -1);
  // map refers into the job, so what is needed of it has been copied into toName and record by
  // now.
  job_.reset();
  // Nothing to look up and nothing to record: the result is final, and no thread is started.
  if (toName.empty() && !record) {
    CloseBackup();
    Summary->setText(result_);
    StartButton->setEnabled(true);
    return;
  }
  // The helper may take seconds on a large file system, a server as long
  // to answer: on a thread.
  Summary->setText(result_ + QLatin1Char(' ') +
                   (toName.empty() ? tr("Recording the scan...")
                                   : tr("Looking up what the slow and unreadable places hold...")));
  // Keeps StartClick from clearing names_ or closing backup_ while the lookup's thread works;
  // ShowFindings resets it.
  naming_ = true;
  if (backup_ >= 0) {
    // The scan's copy shares its flags: buffered again for the helper.
    const int flags = ::fcntl(backup_, F_GETFL);
    if (flags >= 0) ::fcntl(backup_, F_SETFL, flags & ~O_DIRECT);
  }
  // Everything is passed by value and the dialog is not captured. The descriptor is passed as a
  // number, so it has to stay open until the result is in.
  lookup_->Start([device = device_, backup = backup_, toName, options = options_.layout,
                  history = options_.history, record = std::move(record)]() mutable {
    Findings found;
    // Through the descriptor UDisks2 gave where there is one, else by the device's name.
    if (!toName.empty())
      found.names = backup >= 0 ? layout::WhatRangesHold(backup, toName, options)
                                : layout::WhatRangesHold(device, toName, options);
    if (record) {
      // Known by the identity a check of the medium gets, from the device.
      record->volume = history::IdentifyDevice(device, backup);
      found.since = history::RecordSurfaceScan(*history::OpenHistory(history), std::move(*record));
    }
    return found;
  });
}

// Runs once naming and recording are done, so the descriptor can be closed and Start offered
// again. names_ and since_ have to be set before ShowRanges, which words its last two columns by
// them.
void SurfaceDialog::ShowFindings(Findings& found) {
  naming_ = false;
  CloseBackup();
  names_ = std::move(found.names);
  since_ = std::move(found.since);
  StartButton->setEnabled(true);
  // The record's line after the counts, or its one warning.
  QString text = result_;
  if (const std::string summary = since_.Summary(Texts::Book()); !summary.empty())
    text += QLatin1Char('\n') + Local(summary);
  if (const std::string warning = since_.Warning(Texts::Book()); !warning.empty())
    text += QLatin1Char('\n') + Local(FillIn(Texts::Book().Say(kHistoryWarningFormat).c_str(), {warning}));
  Summary->setText(text);
  // The ranges are the same, but their status and contents may read differently now.
  ShowRanges();
  QStringList hits;
  // Either the hits are listed, or the reason why they are not known. With no reason given either,
  // as when there was nothing to name, the field stays empty.
  if (names_.named) {
    for (const layout::Holding& holding : names_.holdings) {
      if (holding.kind == layout::HoldingKind::Unused) continue;
      const QString line = Texts::Holding(holding, names_.fileSystem);
      // One file may be hit in several ranges and is listed once.
      if (!hits.contains(line)) hits << line;
    }
    if (hits.isEmpty()) hits << tr("No file, directory or structure of the file system is hit.");
  } else if (names_.why != nullptr) {
    hits << tr("What the ranges hold is not known: %1").arg(Texts::Engine(names_.why));
  }
  Hits->setPlainText(hits.join(QLatin1Char('\n')));
}

QString SurfaceDialog::Where(std::int64_t begin, std::int64_t end) const {
  return Texts::DeviceBytes(begin, end, sector_);
}

// Empty for good ranges and as long as nothing is named; otherwise all that the range holds, in
// one line.
QString SurfaceDialog::HoldsText(const surface::Range& range) const {
  if (!names_.named || range.status == Status::Good) return {};
  QStringList lines;
  for (const layout::Holding* holding : surface::HoldingsIn(names_, range))
    lines << Texts::Holding(*holding, names_.fileSystem);
  return lines.join(QStringLiteral("; "));
}

QString SurfaceDialog::RowStatus(const surface::Range& range) const {
  QString text = StatusText(range.status);
  for (const surface::ShiftedRange& shifted : since_.shifts) {
    // Ends are exclusive: for a range of 100 to 200, a shift beginning at 200 is passed over and
    // one from 150 to 160 counts. The first overlapping shift of a kind named below decides the
    // text.
    if (shifted.begin >= range.begin + range.length || shifted.begin + shifted.length <= range.begin)
      continue;
    switch (shifted.shift) {
      case surface::Shift::NewlyBad:
      case surface::Shift::NewlySlow: return text + QStringLiteral(", ") + tr("new since the scan before");
      case surface::Shift::ReadableAgain:
        return text + QStringLiteral(", ") + tr("unreadable in the scan before");
    }
  }
  return text;
}

// Adjusts the number of rows and reuses the items already there, instead of building the table
// anew with each change during a scan.
void SurfaceDialog::ShowRanges() {
  const QLocale locale;
  model_->setRowCount(static_cast<int>(ranges_.size()));
  for (std::size_t i = 0; i < ranges_.size(); ++i) {
    const surface::Range& range = ranges_[i];
    const QString holds = HoldsText(range);
    // The second column names the last byte itself: a range of 512 bytes from 0 shows 0 and 511.
    const QString cells[Columns] = {locale.toString(qlonglong(range.begin)),
                                    locale.toString(qlonglong(range.begin + range.length - 1)),
                                    RowStatus(range), holds};
    for (int column = 0; column < Columns; ++column) {
      QStandardItem* item = model_->item(static_cast<int>(i), column);
      if (item == nullptr) {
        item = new QStandardItem;
        model_->setItem(static_cast<int>(i), column, item);
      }
      if (item->text() != cells[column]) item->setText(cells[column]);
      if (column == Holds) item->setToolTip(holds);
    }
  }
  Ranges->resizeColumnToContents(From);
  Ranges->resizeColumnToContents(To);
  Ranges->resizeColumnToContents(StatusColumn);
}

// Lists the cell's own bytes, then each range in it that is not good, cut to the cell: for a cell
// of 100 to 200, a range of 150 to 400 is given as 150 to 200. A cell without bytes, as before the
// first scan, has no text.
QString SurfaceDialog::CellTip(int cell) const {
  const std::int64_t begin = Picture->CellBegin(cell), end = Picture->CellEnd(cell);
  if (end <= begin) return {};
  QStringList lines{Where(begin, end)};
  for (const surface::Range& range : ranges_) {
    // The ranges ascend, so none after this one can reach into the cell.
    if (range.begin >= end) break;
    if (range.begin + range.length <= begin || range.status == Status::Good) continue;
    QString line = StatusText(range.status) + QStringLiteral(": ") +
                   Where(std::max(begin, range.begin), std::min(end, range.begin + range.length));
    if (const QString holds = HoldsText(range); !holds.isEmpty()) line += QStringLiteral("\n  ") + holds;
    lines << line;
  }
  return lines.join(QLatin1Char('\n'));
}

// open() returns at once; the file is written when the dialog reports a choice, and a cancelled
// dialog writes nothing. A problem takes the place of the summary text.
void SurfaceDialog::SaveClick() {
  QFileDialog* dialog = FileChooser(this, tr("Save Picture"), QStringLiteral("SavePicture"));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setNameFilter(tr("PNG image (*.png)"));
  dialog->setDefaultSuffix(QStringLiteral("png"));
  dialog->selectFile(QStringLiteral("surface.png"));
  connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& file) {
    if (const QString problem = SavePicture(file); !problem.isEmpty()) Summary->setText(problem);
  });
  dialog->open();
}

// Returns an empty text on success, else the message to show. The PNG is built in memory first, so
// a failure to encode it ends before the file is touched.
QString SurfaceDialog::SavePicture(const QString& file) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!Picture->grab().toImage().save(&buffer, "PNG"))
    return tr("The picture could not be saved as %1.").arg(file);
  const std::string problem = report::WriteWhole(file.toLocal8Bit().toStdString(),
                                                 std::string(png.constData(), std::size_t(png.size())));
  if (problem.empty()) return {};
  return tr("The picture could not be saved as %1: %2").arg(file, Local(problem));
}

}  // namespace zodizede::window
