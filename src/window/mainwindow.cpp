#include "window/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

#include "check/notices.h"
#include "history/identity.h"
#include "history/location.h"
#include "log/scanlog.h"
#include "platform/volume.h"
#include "report/archive.h"
#include "report/facts.h"
#include "report/page.h"
#include "report/write.h"
#include "scan/progress.h"
#include "translations/texts.h"
#include "translations/translations.h"
#include "version.h"
#include "window/accessibility.h"
#include "window/applicationtitle.h"
#include "window/filechooser.h"
#include "window/localtext.h"
#include "window/shelfview.h"
#include "window/surfaceview.h"

#ifndef ZODIZEDE_HOMEPAGE
#error "ZODIZEDE_HOMEPAGE is set by the build"
#endif

// The logo and icon live in this static library; nothing else references
// them, so the linker would drop them unless asked for.
static void InitResources() { Q_INIT_RESOURCE(zodizede); }

namespace zodizede::window {

QString HomepageAddress() { return QStringLiteral(ZODIZEDE_HOMEPAGE); }

QStringList ManualPlaces() {
  return {
      QStringLiteral(ZODIZEDE_MANUAL_INSTALLED),
      QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral(ZODIZEDE_MANUAL_RELATIVE)),
      QStringLiteral(ZODIZEDE_MANUAL_SOURCE)};
}

namespace {

QLabel* MakeLabel(QWidget* parent, const QString& text) { return new QLabel(text, parent); }

// The window's width at first: wide enough for the whole selected entry of
// the drive list beside the logo, within a part of the screen.
int FirstWidth(const TForm1& form) {
  const int entry = form.cmdDrives->fontMetrics().horizontalAdvance(form.cmdDrives->currentText().isEmpty()
                                                                        ? form.cmdDrives->placeholderText()
                                                                        : form.cmdDrives->currentText());
  // The drive list's icon, frame and arrow.
  const int list = entry + form.cmdDrives->iconSize().width() + 48;
  // The window's margins, the gap and the logo's column beside the list.
  const int around = 16 + 15 + std::max(form.Image1->width(), form.Label4->sizeHint().width()) + 16;
  int most = 1200;
  if (const QScreen* screen = form.screen()) most = screen->availableGeometry().width() * 9 / 10;
  return std::clamp(list + around, form.width(), std::max(form.width(), most));
}

// A command a notice tells the person to type ("mount -o ro /dev/sdb1 /mnt")
// is never broken across lines: its spaces do not break.
QString KeepCommandsWhole(QString text) {
  static const QString kCommand = QStringLiteral("mount -o ro ");
  static const QString kEnd = QStringLiteral(" /mnt");
  for (qsizetype at = text.indexOf(kCommand); at >= 0; at = text.indexOf(kCommand, at + 1)) {
    const qsizetype end = text.indexOf(kEnd, at + kCommand.size());
    if (end < 0) break;
    for (qsizetype i = at; i < end + kEnd.size(); ++i)
      if (text[i] == QLatin1Char(' ')) text[i] = QChar(0x00A0);
  }
  return text;
}

}  // namespace

// The job's view of the window. Progress, directories, status and title are
// published and shown with the next frame; the job goes on at once. Notices
// and the end of the run are carried out on the UI thread while it waits.
class TForm1::Display : public ScanDisplay {
 public:
  explicit Display(TForm1& form) : form_(form) {}

  void UpdateProgress(const ScanState& state) override {
    {
      std::lock_guard lock(mutex_);
      ScanState& to = published_.state;
      // Field by field: the root path is never shown.
      to.CurrentFile = state.CurrentFile;
      to.BytesRead = state.BytesRead;
      to.FileBytesRead = state.FileBytesRead;
      to.FilesChecked = state.FilesChecked;
      to.FilePercent = state.FilePercent;
      to.ErrorCount = state.ErrorCount;
      to.UsedBytes = state.UsedBytes;
      to.Walked = state.Walked;
      published_.progress = true;
    }
    form_.bridge_.FrameDue();
  }
  void ShowVolume(const std::string& description) override {
    Publish([&](Published& p) { p.volume = description; });
  }
  void ShowCurrentDirectory(const ScanState&, const std::string& path) override {
    Publish([&](Published& p) {
      p.status = LocalName(path);  // the job has written its log line already
    });
  }
  void SetStatus(const zodizede::Status& status) override {
    Publish([&](Published& p) {
      p.status = status.kind == zodizede::Status::Kind::Done
                     ? Texts::Engine(kStatusDone)
                     : QString::fromStdString(UsedMegabytesText(status.usedBytes));
    });
  }
  void SetTitle(const std::string& text) override {
    Publish([&](Published& p) { p.title = text; });
  }
  const Phrasebook& Book() const override { return Texts::Book(); }
  bool Ask(const Question& question) override {
    // Shared with the box: a window that closes releases the job before the
    // box answers.
    const auto answer = std::make_shared<std::atomic<bool>>(false);
    form_.bridge_.RunUntilDone(
        [&](const UiBridge::Done& done) { form_.AskCombine(Local(question.text), answer, done); });
    return *answer;
  }
  void ShowNotice(const EndNotice& notice) override {
    form_.bridge_.RunUntilDone([&](const UiBridge::Done& done) {
      // A batch goes on without anyone at the window: no box to wait for.
      if (form_.batchCheck_) {
        form_.BatchNotice(notice);
        done();
        return;
      }
      const bool refused = notice.kind == Notice::Unavailable;
      // A refused Check leaves the window at rest at once: the notice says
      // why, and nothing waits for it.
      if (refused) form_.Refused();
      QMessageBox* box = form_.ShowNotice(KeepCommandsWhole(Local(notice.text)),
                                          notice.warns ? QMessageBox::Warning : QMessageBox::Information,
                                          notice.details, refused ? UiBridge::Done() : done);
      if ((notice.kind == Notice::ReadErrors || notice.kind == Notice::Summary) &&
          notice.log == LogOpenResult::Opened && !notice.logPath.empty())
        form_.AddOpenLogTo(*box, notice.logPath);
      // A walk that could not finish (a directory that cannot be listed,
      // damaged structures) may hide what a read of every sector shows.
      if (notice.kind == Notice::Failed && !form_.stopping_ && form_.checkedDrive_)
        form_.AddSurfaceScanTo(*box, *form_.checkedDrive_);
      if (notice.kind == Notice::Summary && form_.CurrentScan)
        form_.AddRescueTo(*box, form_.CurrentScan->Report());
      // Last: once released, the job goes on and the notice it lent is gone.
      if (refused) done();
    });
  }
  void RunEnded() override {
    form_.bridge_.Run([&] { form_.RunEnded(); });
  }

  // UI thread, before each job starts (before its thread exists): nothing
  // of an earlier run is left to show.
  void Reset() {
    std::lock_guard lock(mutex_);
    published_ = {};
  }

  // UI thread: one frame. The newest of everything published since the
  // last frame; what was overtaken in between is never shown.
  void ShowNewest() {
    Published p;
    {
      std::lock_guard lock(mutex_);
      p = published_;
      published_.progress = false;
      published_.volume.reset();
      published_.status.reset();
      published_.title.reset();
    }
    if (p.volume) form_.SetCell(2, 1, LocalName(*p.volume));
    if (p.progress) form_.UpdateProgress(p.state);
    if (p.status) form_.ShowStatus(*p.status);
    if (p.title) {
      ApplicationTitle::Set(Local(*p.title));
      form_.taskbar_.Hide();  // the walk is over
    }
  }

 private:
  // The job's newest state. Status and directory share the status line, so
  // the later of the two wins; the title comes only after the walk, so it
  // is shown after the progress of the same frame.
  struct Published {
    ScanState state;
    bool progress = false;
    std::optional<std::string> volume;
    std::optional<QString> status;
    std::optional<std::string> title;
  };

  template <typename Change>
  void Publish(const Change& change) {
    {
      std::lock_guard lock(mutex_);
      change(published_);
    }
    form_.bridge_.FrameDue();
  }

  TForm1& form_;
  std::mutex mutex_;
  Published published_;
};

TForm1::TForm1(Options options, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      display_(std::make_unique<Display>(*this)),
      taskbar_(QGuiApplication::desktopFileName()),
      inhibitor_(QString::fromLatin1(kApplicationTitle)),
      notifier_(QString::fromLatin1(kApplicationTitle), QStringLiteral("zodizede"),
                QGuiApplication::desktopFileName()) {
  InitResources();
  InstallAccessibleInterfaces();
  bridge_.SetFrame([this] { display_->ShowNewest(); });
  // The program's icon, for this window, its boxes and the task bar.
  QApplication::setWindowIcon(
      QIcon::fromTheme(QStringLiteral("zodizede"), QIcon(QStringLiteral(":/zodizede/zodizede.png"))));
  setObjectName(QStringLiteral("Form1"));
  notifier_.activated = [this] { RaiseFromNotification(); };

  QFont font(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  setFont(font);
  // The design's size is the least; the window grows with its texts and
  // can be made larger, the drive list, grid and bars growing with it.
  resize(362, 322);

  // Alt+D focuses the drive list.
  Label1 = MakeLabel(this, tr("&Drive:"));

  manualPlaces_ = options.manualPlaces.value_or(ManualPlaces());
  MountMedia = options.mountMedia.value_or(options.systemRoot.path.empty() || options.systemRoot.path == "/");
  cmdDrives = new DriveComboBox(std::move(options.systemRoot), this);
  cmdDrives->changed = [this] { FollowMedia(); };
  Label1->setBuddy(cmdDrives);
  cmdDrives->setAccessibleName(tr("Drive"));
  cmdDrives->setAccessibleDescription(tr("The optical or removable drive to check"));

  Label4 = MakeLabel(this, tr("Free software"));

  Image1 = new Logo(this);
  Image1->setFixedSize(163, 25);
  Image1->clicked = [this] { Image1Click(); };
  Image1->menuRequested = [this](const QPoint& at) { PopupMenu1->popup(at); };
  Image1->setAccessibleName(QString::fromLatin1(kApplicationTitle));
  Image1->setAccessibleDescription(
      tr("Opens the manual; Return, Space or the menu key open the menu with About"));

  PopupMenu1 = new QMenu(this);
  About1 = PopupMenu1->addAction(tr("&About"));
  HomepageItem = PopupMenu1->addAction(tr("&Manual"));
  // F1, shown in the menu, works wherever the focus is in the window.
  HomepageItem->setShortcut(QKeySequence::HelpContents);
  HomepageItem->setShortcutContext(Qt::WindowShortcut);
  addAction(HomepageItem);
  HistoryItem = PopupMenu1->addAction(tr("History of this medium..."));
  connect(HistoryItem, &QAction::triggered, this, &TForm1::HistoryItemClick);
  AllMediaItem = PopupMenu1->addAction(tr("All Media..."));
  connect(AllMediaItem, &QAction::triggered, this, &TForm1::AllMediaItemClick);
  RescueItem = PopupMenu1->addAction(tr("Rescue Files..."));
  connect(RescueItem, &QAction::triggered, this, &TForm1::RescueItemClick);
  SaveReportItem = PopupMenu1->addAction(tr("Save Report..."));
  SaveReportItem->setEnabled(false);
  connect(SaveReportItem, &QAction::triggered, this, &TForm1::SaveReportItemClick);
  SurfaceItem = PopupMenu1->addAction(tr("Surface Scan..."));
  connect(SurfaceItem, &QAction::triggered, this, &TForm1::SurfaceItemClick);
  PopupMenu1->addSeparator();
  // Not remembered across runs: a window that starts checking and ejecting
  // media on its own at start is not what anyone who forgot it expects.
  BatchItem = PopupMenu1->addAction(tr("Check Each Medium When Inserted"));
  BatchItem->setCheckable(true);
  connect(BatchItem, &QAction::toggled, this, &TForm1::BatchItemToggled);
  EjectItem = PopupMenu1->addAction(tr("Eject When Done"));
  EjectItem->setCheckable(true);
  ejectTimer_ = new QTimer(this);
  ejectTimer_->setInterval(50);
  connect(ejectTimer_, &QTimer::timeout, this, &TForm1::CollectEject);
  // Offered when a volume is selected: a drive with a mounted medium.
  connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
    const std::optional<Drive> drive = cmdDrives->SelectedDrive();
    HistoryItem->setEnabled(History && drive && !drive->mountPoint.empty());
    RescueItem->setEnabled(drive && !scanRunning_);
    SurfaceItem->setEnabled(drive && !scanRunning_);
    AllMediaItem->setEnabled(History != nullptr);
  });
  // Where zodizede-check keeps it too: $ZODIZEDE_HISTORY, the settings
  // file, or the user's own file.
  historyPath_ = options.historyPath.value_or(history::ConfiguredHistory());
  if (!historyPath_.empty()) History = history::OpenHistory(historyPath_);
  connect(About1, &QAction::triggered, this, &TForm1::About1Click);
  connect(HomepageItem, &QAction::triggered, this, &TForm1::HomepageItemClick);

  Grid = new ResultGrid(this);
  Grid->setAccessibleName(tr("Results"));
  Grid->setAccessibleDescription(tr("The file and the drive being checked, what was read, and the errors"));

  Label2 = MakeLabel(this, tr("File Progress:"));
  ProgressFile = new ProgressBar(this);
  ProgressFile->setObjectName(QStringLiteral("ProgressFile"));
  ProgressFile->setFixedHeight(17);
  Label2->setBuddy(ProgressFile);
  ProgressFile->setAccessibleName(tr("File progress"));
  ProgressFile->setAccessibleDescription(tr("How much of the file being read is done"));

  Label3 = MakeLabel(this, tr("Volume Progress:"));
  ProgressDisk = new ProgressBar(this);
  ProgressDisk->setObjectName(QStringLiteral("ProgressDisk"));
  ProgressDisk->setFixedHeight(17);
  Label3->setBuddy(ProgressDisk);
  ProgressDisk->setAccessibleName(tr("Volume progress"));
  ProgressDisk->setAccessibleDescription(tr("How much of the volume's used space has been read"));

  cmdCheck = new QPushButton(tr("&Check"), this);
  cmdCheck->setMinimumSize(75, 25);
  connect(cmdCheck, &QPushButton::clicked, this, &TForm1::cmdCheckClick);
  cmdCheck->setAccessibleDescription(tr("Reads every file of the selected drive"));

  cmdStop = new QPushButton(tr("&Stop"), this);
  cmdStop->setMinimumSize(75, 25);
  cmdStop->setEnabled(false);
  connect(cmdStop, &QPushButton::clicked, this, &TForm1::cmdStopClick);
  cmdStop->setAccessibleDescription(tr("Ends the running check early"));

  Status = new QLabel(Texts::Engine(kStatusReady), this);
  Status->setMinimumHeight(19);
  Status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Status->setContentsMargins(6, 0, 6, 0);
  Status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Its name stays its text, which is what a screen reader should read out.
  Status->setAccessibleDescription(tr("Status: what the check is doing"));

  // Every control is reached with Tab; the grid is read, not typed into.
  setTabOrder(cmdDrives, cmdCheck);
  setTabOrder(cmdCheck, cmdStop);
  setTabOrder(cmdStop, Image1);
  cmdCheck->setFocus();

  LayOut();
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  ApplicationTitle::SetMainWindow(this);
  FormCreate();
}

TForm1::~TForm1() {
  // Display calls still on their way are dropped; a running job is told to
  // stop and joined while the controls it might be shown in still exist.
  bridge_.Close();
  if (CurrentScan) {
    CurrentScan->Stop();
    CurrentScan.reset();
  }
  // Before the record they read goes with the members.
  qDeleteAll(findChildren<HistoryDialog*>(Qt::FindDirectChildrenOnly));
  qDeleteAll(findChildren<ShelfDialog*>(Qt::FindDirectChildrenOnly));
  // Each stops its scan and waits for it.
  qDeleteAll(findChildren<SurfaceDialog*>(Qt::FindDirectChildrenOnly));
}

// The design's places, kept by layouts: the drive list and the logo side by
// side, then the grid, the two bars, Check and Stop at either end, and the
// status line along the bottom edge.
void TForm1::LayOut() {
  auto* top = new QGridLayout;
  top->setHorizontalSpacing(15);
  top->setVerticalSpacing(2);
  top->addWidget(Label1, 0, 0);
  top->addWidget(cmdDrives, 1, 0);
  top->addWidget(Label4, 0, 1);
  top->addWidget(Image1, 1, 1);
  top->setColumnStretch(0, 1);
  cmdDrives->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  cmdDrives->setMinimumWidth(145);
  cmdDrives->setMinimumContentsLength(12);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdCheck);
  buttons->addStretch(1);
  buttons->addWidget(cmdStop);

  auto* body = new QVBoxLayout;
  body->setContentsMargins(16, 8, 16, 12);
  body->setSpacing(0);
  body->addLayout(top);
  body->addSpacing(14);
  body->addWidget(Grid, 1);
  body->addSpacing(14);
  body->addWidget(Label2);
  body->addSpacing(2);
  body->addWidget(ProgressFile);
  body->addSpacing(14);
  body->addWidget(Label3);
  body->addSpacing(2);
  body->addWidget(ProgressDisk);
  body->addSpacing(14);
  body->addLayout(buttons);

  auto* window = new QVBoxLayout(this);
  window->setContentsMargins(0, 0, 0, 0);
  window->setSpacing(0);
  window->addLayout(body, 1);
  window->addWidget(Status);
  // Never smaller than the design, nor than what its texts need.
  window->activate();
  setMinimumSize(minimumSizeHint().expandedTo(QSize(362, 322)));
  resize(FirstWidth(*this), std::max(height(), minimumHeight()));
}

void TForm1::FormCreate() {
  LogPath = DefaultLogPath();
  // The drive selector lists only optical and removable drives already.
  // The headings begin with a blank, as a margin.
  SetCell(1, 0, QLatin1Char(' ') + tr("File"));
  SetCell(2, 0, QLatin1Char(' ') + tr("Drive"));
  SetCell(0, 1, QLatin1Char(' ') + tr("Name"));
  SetCell(0, 2, QLatin1Char(' ') + tr("Read"));
  SetCell(0, 3, QLatin1Char(' ') + tr("Errors"));
}

QString TForm1::Cell(int column, int row) const { return Grid->Cell(column, row); }

void TForm1::SetCell(int column, int row, const QString& text) { Grid->SetCell(column, row, text); }

void TForm1::cmdCheckClick() { StartCheck({}); }

void TForm1::RescueItemClick() {
  if (!scanRunning_) ChooseRescueFolder();
}

void TForm1::ChooseRescueFolder() {
  QFileDialog* dialog = FileChooser(this, tr("Rescue Files Into"), QStringLiteral("RescueFolder"));
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setOption(QFileDialog::ShowDirsOnly);
  connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& folder) {
    // The check refuses a folder on the medium itself, with a notice.
    if (!scanRunning_)
      StartCheck(folder.toStdString());
    else
      pendingRescue_ = folder.toStdString();
  });
  dialog->open();
}

void TForm1::StartCheck(const std::string& rescueFolder, const std::optional<Drive>& drive) {
  if (scanRunning_ || bridge_.Closed()) return;
  // The previous job has reported its end; this only joins its thread.
  CurrentScan.reset();

  cmdCheck->setEnabled(false);
  cmdStop->setEnabled(true);
  stopping_ = false;
  heldStatus_.reset();
  shown_ = {};
  display_->Reset();
  restingFile_ = Cell(1, 1);
  SetCell(1, 1, Texts::Engine(kScanning));

  // The volume is looked up on the job's thread, as it is now (the medium
  // may have been changed since the list was drawn): its label and type come
  // from the device, mounting it may wait for a password, and a drive that
  // does not answer must not freeze the window. Where there is nothing to
  // check, the notice says why.
  CheckTarget target;
  checkedDrive_ = drive ? drive : cmdDrives->SelectedDrive();
  // A medium checked by hand during a batch is not checked again by it.
  if (checkedDrive_ && BatchItem->isChecked()) {
    batch_.taken.insert(checkedDrive_->name);
    std::erase(batch_.waiting, checkedDrive_->name);
  }
  if (checkedDrive_)
    target = CheckTarget::Drive(checkedDrive_->name, cmdDrives->Root());
  else
    target.problem = Texts::Book().Say(kNoDriveNotice);
  CheckOptions options;
  options.logPath = LogPath;
  options.history = History.get();
  options.mounter = MountMedia ? &Mounter : nullptr;
  options.rescueFolder = rescueFolder;
  Curve = std::make_unique<report::SpeedCurve>();
  CurrentScan = std::make_unique<CheckRun>(std::move(target), std::move(options), *display_);
  CurrentScan->Observe(*Curve);
  SaveReportItem->setEnabled(false);
  scanRunning_ = true;
  checkEnded_ = false;
  inhibitor_.Acquire(desktop::CheckReason());
  CurrentScan->Start();
}

void TForm1::cmdStopClick() {
  Status->setText(Texts::Engine(kStatusStopping));
  stopping_ = scanRunning_;
  if (CurrentScan) CurrentScan->Stop();
}

void TForm1::Image1Click() { OpenManual(); }

void TForm1::HomepageItemClick() { OpenManual(); }

void TForm1::OpenManual() {
  for (const QString& place : manualPlaces_) {
    if (!QFileInfo(place).isFile()) continue;
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(place))) return;
    ShowMessage(QStringLiteral("ManualNotOpened"),
                tr("Nothing could open the manual %1. Open it with a web browser.").arg(place));
    return;
  }
  ShowMessage(QStringLiteral("ManualMissing"),
              tr("The manual is not installed. It would be at %1.")
                  .arg(manualPlaces_.isEmpty() ? QString() : manualPlaces_.first()));
}

void TForm1::SaveReportItemClick() {
  if (!lastReport_) return;
  QFileDialog* dialog = FileChooser(this, tr("Save Report"), QStringLiteral("SaveReport"));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setNameFilters({tr("Web page (*.html)"), tr("PREMIS events (*.xml)")});
  dialog->setDefaultSuffix(QStringLiteral("html"));
  dialog->selectFile(QStringLiteral("report.html"));
  connect(dialog, &QFileDialog::filterSelected, dialog, [dialog](const QString& filter) {
    dialog->setDefaultSuffix(filter.contains(QStringLiteral("*.xml")) ? QStringLiteral("xml")
                                                                      : QStringLiteral("html"));
  });
  connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& file) {
    if (!lastReport_) return;
    report::ReportFacts facts = report::StationFacts();
    facts.language = PageLanguage();
    const std::string path = file.toStdString();
    const std::string text = file.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive)
                                 ? report::PremisEvents(*lastReport_, facts)
                                 : report::Page(*lastReport_, lastCurve_, facts, Texts::Book());
    const std::string problem = report::WriteWhole(path, text);
    if (!problem.empty())
      ShowMessage(
          QStringLiteral("ReportNotSaved"),
          tr("The report could not be saved as %1: %2").arg(file, QString::fromLocal8Bit(problem.c_str())));
  });
  dialog->open();
}

void TForm1::ShowMessage(const QString& name, const QString& text) {
  auto* box = new QMessageBox(QMessageBox::Warning, QString::fromLatin1(kApplicationTitle), text,
                              QMessageBox::Ok, this);
  box->setObjectName(name);
  box->setAttribute(Qt::WA_DeleteOnClose);
  // Shown without a nested event loop: a running check goes on behind it.
  box->open();
}

void TForm1::About1Click() {
  const QString text =
      tr("Zodizede %1").arg(QStringLiteral(ZODIZEDE_VERSION)) + QStringLiteral("\n\n") +
      tr("Checks CDs, DVDs, USB sticks and memory cards for readability: it reads every file "
         "of a volume to its end, counts the files, megabytes and failed reads, and lists the "
         "files that failed in %1. Nothing is written to the medium.")
          .arg(QString::fromLatin1(kLogFileName)) +
      QStringLiteral("\n\n") + (HomepageAddress().isEmpty() ? tr("Manual: F1") : HomepageAddress());
  auto* box = new QMessageBox(QMessageBox::Information, QString::fromLatin1(kApplicationTitle), text,
                              QMessageBox::Ok, this);
  box->setObjectName(QStringLiteral("AboutBox"));
  box->setWindowModality(Qt::ApplicationModal);
  box->setAttribute(Qt::WA_DeleteOnClose);
  // Shown without a nested event loop: a running check goes on behind it.
  box->show();
}

void TForm1::HistoryItemClick() {
  const std::optional<Drive> drive = cmdDrives->SelectedDrive();
  if (!History || !drive) return;
  auto* dialog = new HistoryDialog(*History, drive->name, cmdDrives->Root(), this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
}

void TForm1::AllMediaItemClick() {
  if (!History) return;
  auto* dialog = new ShelfDialog(*History, this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
}

void TForm1::SurfaceItemClick() {
  if (const std::optional<Drive> drive = cmdDrives->SelectedDrive(); drive && !scanRunning_)
    OpenSurfaceScan(*drive);
}

void TForm1::OpenSurfaceScan(const Drive& drive) {
  const QString medium = LocalName(drive.label.empty() ? drive.name : drive.label);
  SurfaceDialog::Options options;
  // Its scans go into the record the checks go into.
  options.history = historyPath_;
  auto* dialog = new SurfaceDialog(drive.device, medium, std::move(options), this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
}

void TForm1::AddSurfaceScanTo(QMessageBox& box, const Drive& drive) {
  QPushButton* scan = box.addButton(tr("Surface Scan..."), QMessageBox::ActionRole);
  scan->setObjectName(QStringLiteral("SurfaceScan"));
  connect(scan, &QPushButton::clicked, this, [this, drive] { OpenSurfaceScan(drive); });
}

void TForm1::AddRescueTo(QMessageBox& box, const CheckReport& report) {
  if (report.rescue) {
    QPushButton* open = box.addButton(tr("Open Folder"), QMessageBox::ActionRole);
    open->setObjectName(QStringLiteral("OpenRescueFolder"));
    const QUrl url = QUrl::fromLocalFile(Local(report.rescue->folder));
    connect(open, &QPushButton::clicked, this, [this, url] {
      if (!QDesktopServices::openUrl(url))
        ShowMessage(QStringLiteral("OpenRescueFolderFailed"),
                    tr("Nothing could open the folder %1.").arg(url.toLocalFile()));
    });
  } else if (!report.damaged.empty() || !report.weak.empty()) {
    QPushButton* rescue = box.addButton(tr("Rescue Files..."), QMessageBox::ActionRole);
    rescue->setObjectName(QStringLiteral("RescueFiles"));
    connect(rescue, &QPushButton::clicked, this, &TForm1::ChooseRescueFolder);
  }
}

void TForm1::AskCombine(const QString& text, const std::shared_ptr<std::atomic<bool>>& answer,
                        const UiBridge::Done& done) {
  auto* box = new QMessageBox(QMessageBox::Question, QString::fromLatin1(kApplicationTitle), text,
                              QMessageBox::NoButton, this);
  box->setObjectName(QStringLiteral("CombineRescue"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  QPushButton* combine = box->addButton(tr("Combine"), QMessageBox::AcceptRole);
  combine->setObjectName(QStringLiteral("Combine"));
  QPushButton* cancel = box->addButton(tr("Cancel"), QMessageBox::RejectRole);
  cancel->setObjectName(QStringLiteral("Cancel"));
  // Leaving the folder as it is is the answer a stray Return gives.
  box->setDefaultButton(cancel);
  box->setEscapeButton(cancel);
  connect(box, &QMessageBox::finished, &bridge_, [box, combine, answer, done] {
    *answer = box->clickedButton() == combine;
    done();
  });
  box->open();
}

void TForm1::UpdateProgress(const ScanState& state) {
  if (state.Walked && state.FilesChecked == 0) {
    // The walk's end fills the volume bar; a volume without files never
    // reached a file, so the cells keep the previous check's counts.
    ProgressDisk->setValue(VolumePercent(state));
    return;
  }
  const bool all = !shown_.anything;
  shown_.anything = true;
  ProgressFile->setValue(state.FilePercent);
  ProgressDisk->setValue(VolumePercent(state));
  taskbar_.Show(ProgressDisk->value());
  // The title carries the bar's position as read back from the bar.
  if (all || ProgressDisk->value() != shown_.volumePercent) {
    shown_.volumePercent = ProgressDisk->value();
    ApplicationTitle::Set(QString::fromStdString(ProgressTitle(shown_.volumePercent)));
  }
  const std::int64_t bytesDone = BytesDone(state);
  if (all || bytesDone != shown_.bytesRead) {
    shown_.bytesRead = bytesDone;
    SetCell(2, 2, Texts::Megabytes(bytesDone));
  }
  if (all || state.CurrentFile != shown_.currentFile) {
    shown_.currentFile = state.CurrentFile;
    SetCell(1, 1, LocalName(state.CurrentFile));
  }
  if (all || state.FilesChecked != shown_.filesChecked) {
    shown_.filesChecked = state.FilesChecked;
    SetCell(1, 2, Texts::Files(state.FilesChecked));
  }
  if (all || state.ErrorCount != shown_.errorCount) {
    shown_.errorCount = state.ErrorCount;
    SetCell(2, 3, QLocale().toString(state.ErrorCount));
  }
}

void TForm1::ShowStatus(const QString& text) {
  if (stopping_)
    heldStatus_ = text;
  else
    Status->setText(text);
}

QMessageBox* TForm1::ShowNotice(const QString& text, QMessageBox::Icon icon, const std::string& details,
                                const UiBridge::Done& done) {
  CheckEnded(text);
  auto* box = new QMessageBox(icon, Texts::Engine(kNoticeCaption), text, QMessageBox::Ok, this);
  box->setObjectName(QStringLiteral("Notice"));
  // The files the notice is about, behind "Show Details...".
  if (!details.empty()) box->setDetailedText(Local(details));
  // The main window stays usable while the job waits for the answer.
  box->setWindowModality(Qt::NonModal);
  box->setAttribute(Qt::WA_DeleteOnClose);
  if (done) connect(box, &QMessageBox::finished, &bridge_, [done] { done(); });
  box->show();
  return box;
}

void TForm1::AddOpenLogTo(QMessageBox& box, const std::string& logPath) {
  QPushButton* open = box.addButton(Texts::Engine(kOpenLog), QMessageBox::ActionRole);
  open->setObjectName(QStringLiteral("OpenLog"));
  const QUrl url = QUrl::fromLocalFile(Local(logPath));
  connect(open, &QPushButton::clicked, this, [this, url] {
    // The desktop has nothing that opens it: say so, and where the log is.
    if (!QDesktopServices::openUrl(url))
      ShowMessage(QStringLiteral("OpenLogFailed"),
                  tr("Nothing could open the log %1. Open it with a text editor.").arg(url.toLocalFile()));
  });
}

void TForm1::Refused() {
  SetCell(1, 1, restingFile_);
  cmdCheck->setEnabled(true);
  cmdStop->setEnabled(false);
}

void TForm1::RunEnded() {
  CheckEnded(QString());
  // Whole now; the job waits in this display step.
  if (CurrentScan) {
    lastReport_ = CurrentScan->Report();
    lastCurve_ = Curve->Points();
  }
  SaveReportItem->setEnabled(lastReport_.has_value());
  if (stopping_) {
    stopping_ = false;
    if (heldStatus_) ShowStatus(*heldStatus_);
    heldStatus_.reset();
  }
  taskbar_.Hide();
  cmdCheck->setEnabled(true);
  cmdStop->setEnabled(false);
  scanRunning_ = false;
  if (batchCheck_) BatchCheckEnded();
  // The job returns from this call and ends; its thread is joined once this
  // display step is over (joining here would wait for ourselves).
  QTimer::singleShot(0, this, [this] {
    if (!scanRunning_) CurrentScan.reset();
    if (!scanRunning_ && pendingRescue_) StartCheck(*std::exchange(pendingRescue_, std::nullopt));
    NextInBatch();
  });
}

void TForm1::BatchItemToggled(bool on) {
  batch_.waiting.clear();
  if (!on) return;  // a check of the batch still running is counted at its end
  batch_ = {};
  ShowBatch();
  FollowMedia();
}

void TForm1::FollowMedia() {
  if (!BatchItem->isChecked()) return;
  const std::vector<Drive>& drives = cmdDrives->Drives();
  const auto holdsMedium = [&](const std::string& name) {
    return std::any_of(drives.begin(), drives.end(),
                       [&](const Drive& d) { return d.name == name && d.hasMedium; });
  };
  // A medium gone, before or after its turn: the next one in its drive is new.
  std::erase_if(batch_.taken, [&](const std::string& name) { return !holdsMedium(name); });
  std::erase_if(batch_.waiting, [&](const std::string& name) { return !holdsMedium(name); });
  for (const Drive& drive : drives) {
    if (drive.hasMedium && batch_.taken.insert(drive.name).second) batch_.waiting.push_back(drive.name);
  }
  NextInBatch();
}

void TForm1::NextInBatch() {
  if (!BatchItem->isChecked() || scanRunning_ || eject_.valid() || bridge_.Closed()) return;
  while (!batch_.waiting.empty()) {
    const std::string name = batch_.waiting.front();
    batch_.waiting.pop_front();
    const std::vector<Drive>& drives = cmdDrives->Drives();
    const auto drive =
        std::find_if(drives.begin(), drives.end(), [&](const Drive& d) { return d.name == name; });
    if (drive == drives.end() || !drive->hasMedium) continue;
    cmdDrives->Select(name);
    batchCheck_ = true;
    batch_.outcome.clear();
    StartCheck({}, *drive);
    return;
  }
}

void TForm1::BatchNotice(const EndNotice& notice) {
  const QString text = Local(notice.text);
  CheckEnded(text);
  if (notice.kind == Notice::Unavailable) Refused();
  // The last notice says how the check ended: the summary, or the failure.
  batch_.outcome = text;
}

void TForm1::BatchCheckEnded() {
  batchCheck_ = false;
  ++batch_.checked;
  if (!lastReport_ || lastReport_->Verdict() != Verdict::Good) ++batch_.problems;
  const QString medium = checkedDrive_ ? DriveComboBox::EntryText(*checkedDrive_) : QString();
  batch_.outcomes << tr("%1: %2").arg(medium, batch_.outcome.simplified());
  batch_.ejectProblem.clear();
  if (EjectItem->isChecked() && checkedDrive_) {
    // Whatever the check found: the next medium can go in. The call waits
    // for the drive, so it is made off the UI thread.
    const DriveNow now = CurrentDriveState(checkedDrive_->name, cmdDrives->Root());
    if (now.present && now.hasMedium) {
      ejecting_ = checkedDrive_->device;
      eject_ = std::async(std::launch::async,
                          [major = now.major, minor = now.minor] { return mount::Eject(major, minor); });
      ejectTimer_->start();
    }
  }
  ShowBatch();
}

void TForm1::CollectEject() {
  if (!eject_.valid() || eject_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  ejectTimer_->stop();
  const std::string problem = eject_.get();
  // The drive is taken again once its medium has been taken out by hand.
  if (!problem.empty()) {
    batch_.ejectProblem =
        tr("%1 not ejected: %2").arg(Local(ejecting_), QString::fromLocal8Bit(problem.c_str()));
    if (!batch_.outcomes.isEmpty()) batch_.outcomes.last() += QStringLiteral("; ") + batch_.ejectProblem;
  }
  ShowBatch();
  NextInBatch();
}

void TForm1::ShowBatch() {
  QString text = tr("%Ln media checked", nullptr, batch_.checked) + QStringLiteral(", ") +
                 tr("%Ln with problems", nullptr, batch_.problems);
  if (!batch_.ejectProblem.isEmpty()) text += QStringLiteral("; ") + batch_.ejectProblem;
  ShowStatus(text);
  Status->setToolTip(batch_.outcomes.join(QLatin1Char('\n')));
}

void TForm1::CheckEnded(const QString& outcome) {
  if (checkEnded_) return;
  checkEnded_ = true;
  inhibitor_.Release();
  // A notice on screen tells who is looking; the desktop tells who is not.
  if (isActiveWindow() || outcome.isEmpty() || !CurrentScan) return;
  // The summary the last notice gives, else the counts. The report is
  // whole from the first notice on; the job waits in a display step.
  QString body;
  for (const EndNotice& notice : EndNotices(CurrentScan->Report(), Texts::Book()))
    if (notice.kind == Notice::Summary) body = Local(notice.text);
  if (body.isEmpty()) {
    const ScanState& state = CurrentScan->State();
    body = tr("%1, %2 read, %3")
               .arg(Texts::Files(state.FilesChecked), Texts::Megabytes(state.BytesRead).trimmed(),
                    Texts::ReadErrors(state.ErrorCount));
  }
  desktop::NotificationImage image;
  const QImage icon = windowIcon()
                          .pixmap(QSize(64, 64), devicePixelRatio())
                          .toImage()
                          .convertToFormat(QImage::Format_RGBA8888);
  if (!icon.isNull()) {
    image.width = icon.width();
    image.height = icon.height();
    image.rowStride = int(icon.bytesPerLine());
    image.data = QByteArray(reinterpret_cast<const char*>(icon.constBits()), icon.sizeInBytes());
  }
  notifier_.Show(outcome, body, image);
}

void TForm1::RaiseFromNotification() {
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
}

void TForm1::WaitForScan() {
  if (CurrentScan) CurrentScan->WaitFor();
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (scanRunning_) {
    // Release the job from any display step or notice it waits for, and
    // stop it; main() joins it once the event loop has ended, so the window
    // leaves the screen at once even if a read takes its time.
    bridge_.Close();
    if (CurrentScan) CurrentScan->Stop();
    for (QMessageBox* notice :
         findChildren<QMessageBox*>(QStringLiteral("Notice"), Qt::FindDirectChildrenOnly))
      notice->close();
  }
  event->accept();
}

int RunMainWindow(TForm1::Options options, const std::function<void(TForm1&)>& shown) {
  TForm1 form(std::move(options));
  form.show();
  if (shown) shown(form);
  QApplication::exec();
  // A check still running was told to stop when the window closed; the
  // window is off the screen while it winds down.
  form.WaitForScan();
  return 0;
}

}  // namespace zodizede::window
