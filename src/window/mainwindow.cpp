#include "window/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QUrl>

#include <mutex>
#include <optional>

#include "history/identity.h"
#include "log/scanlog.h"
#include "platform/volume.h"
#include "scan/progress.h"
#include "translations/texts.h"
#include "version.h"
#include "window/accessibility.h"
#include "window/applicationtitle.h"
#include "window/localtext.h"

#ifndef ZODIZEDE_HOMEPAGE
#error "ZODIZEDE_HOMEPAGE is set by the build"
#endif

// The logo and icon live in this static library; nothing else references
// them, so the linker would drop them unless asked for.
static void InitResources() { Q_INIT_RESOURCE(zodizede); }

namespace zodizede::window {

QString HomepageAddress() { return QStringLiteral(ZODIZEDE_HOMEPAGE); }

namespace {

QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->move(x, y);
  // Sized to the text, so that no font cuts it off.
  label->adjustSize();
  return label;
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
  void ShowNotice(const EndNotice& notice) override {
    if (notice.kind == Notice::Checksums) {
      // Shown once the window is at rest again, without holding up the end.
      form_.bridge_.RunUntilDone([&](const UiBridge::Done& done) {
        form_.checksumNotice_ = notice;
        done();
      });
      return;
    }
    form_.bridge_.RunUntilDone([&](const UiBridge::Done& done) {
      // Whatever went wrong warns; the others inform.
      const bool warns = notice.kind == Notice::Failed || notice.kind == Notice::Unavailable ||
                         notice.kind == Notice::HistoryWarning;
      QMessageBox* box = form_.ShowNotice(Local(notice.text), warns ? QMessageBox::Warning : QMessageBox::Information,
                                          notice.details, done);
      if (notice.kind == Notice::ReadErrors && notice.log == LogOpenResult::Opened)
        form_.AddOpenLogTo(*box, notice.logPath);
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
  setFixedSize(362, 322);

  // Alt+D focuses the drive list.
  Label1 = MakeLabel(this, tr("&Drive:"), 16, 8);

  MountMedia = options.mountMedia.value_or(options.systemRoot.path.empty() || options.systemRoot.path == "/");
  cmdDrives = new DriveComboBox(std::move(options.systemRoot), this);
  cmdDrives->setGeometry(16, 24, 145, 19);
  Label1->setBuddy(cmdDrives);
  cmdDrives->setAccessibleName(tr("Drive"));
  cmdDrives->setAccessibleDescription(tr("The optical or removable drive to check"));

  Label4 = MakeLabel(this, tr("Free software"), 176, 8);

  Image1 = new Logo(this);
  Image1->setGeometry(179, 22, 163, 25);
  Image1->clicked = [this] { Image1Click(); };
  Image1->menuRequested = [this](const QPoint& at) { PopupMenu1->popup(at); };
  Image1->setAccessibleName(QString::fromLatin1(kApplicationTitle));
  Image1->setAccessibleDescription(
      tr("Opens the manual; Return, Space or the menu key open the menu with About"));

  PopupMenu1 = new QMenu(this);
  About1 = PopupMenu1->addAction(tr("&About"));
  // A '&' in the address would otherwise mark an access key.
  HomepageItem = PopupMenu1->addAction(
      tr("Homepage: %1").arg(QString(HomepageAddress()).replace(QLatin1Char('&'), QStringLiteral("&&"))));
  HistoryItem = PopupMenu1->addAction(tr("History of this medium..."));
  connect(HistoryItem, &QAction::triggered, this, &TForm1::HistoryItemClick);
  // Offered when a volume is selected: a drive with a mounted medium.
  connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
    const std::optional<Drive> drive = cmdDrives->SelectedDrive();
    HistoryItem->setEnabled(History && drive && !drive->mountPoint.empty());
  });
  const std::string historyPath = options.historyPath.value_or(history::DefaultHistoryPath());
  if (!historyPath.empty()) History = history::OpenSqliteHistory(historyPath);
  connect(About1, &QAction::triggered, this, &TForm1::About1Click);
  connect(HomepageItem, &QAction::triggered, this, &TForm1::HomepageItemClick);

  Grid = new ResultGrid(this);
  Grid->setGeometry(16, 64, 329, 89);
  Grid->setAccessibleName(tr("Results"));
  Grid->setAccessibleDescription(tr("The file and the drive being checked, what was read, and the errors"));

  Label2 = MakeLabel(this, tr("File Progress:"), 16, 168);
  ProgressFile = new ProgressBar(this);
  ProgressFile->setObjectName(QStringLiteral("ProgressFile"));
  ProgressFile->setGeometry(16, 184, 329, 17);
  Label2->setBuddy(ProgressFile);
  ProgressFile->setAccessibleName(tr("File progress"));
  ProgressFile->setAccessibleDescription(tr("How much of the file being read is done"));

  Label3 = MakeLabel(this, tr("Volume Progress:"), 16, 216);
  ProgressDisk = new ProgressBar(this);
  ProgressDisk->setObjectName(QStringLiteral("ProgressDisk"));
  ProgressDisk->setGeometry(16, 232, 329, 17);
  Label3->setBuddy(ProgressDisk);
  ProgressDisk->setAccessibleName(tr("Volume progress"));
  ProgressDisk->setAccessibleDescription(tr("How much of the volume's used space has been read"));

  cmdCheck = new QPushButton(tr("&Check"), this);
  cmdCheck->setGeometry(16, 264, 75, 25);
  connect(cmdCheck, &QPushButton::clicked, this, &TForm1::cmdCheckClick);
  cmdCheck->setAccessibleDescription(tr("Reads every file of the selected drive"));

  cmdStop = new QPushButton(tr("&Stop"), this);
  cmdStop->setGeometry(270, 264, 75, 25);
  cmdStop->setEnabled(false);
  connect(cmdStop, &QPushButton::clicked, this, &TForm1::cmdStopClick);
  cmdStop->setAccessibleDescription(tr("Ends the running check early"));

  Status = new QLabel(Texts::Engine(kStatusReady), this);
  Status->setGeometry(0, 303, 362, 19);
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
  // F1: the manual, where the home page item points.
  auto* help = new QShortcut(QKeySequence::HelpContents, this);
  connect(help, &QShortcut::activated, this, &TForm1::HomepageItemClick);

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

void TForm1::cmdCheckClick() {
  if (scanRunning_ || bridge_.Closed()) return;
  // The previous job has reported its end; this only joins its thread.
  CurrentScan.reset();

  cmdCheck->setEnabled(false);
  cmdStop->setEnabled(true);
  stopping_ = false;
  heldStatus_.reset();
  shown_ = {};
  display_->Reset();
  SetCell(1, 1, Texts::Engine(kScanning));

  // The volume is looked up on the job's thread, as it is now (the medium
  // may have been changed since the list was drawn): its label and type come
  // from the device, mounting it may wait for a password, and a drive that
  // does not answer must not freeze the window. Where there is nothing to
  // check, the notice says why.
  CheckTarget target;
  if (const std::optional<Drive> drive = cmdDrives->SelectedDrive())
    target = CheckTarget::Drive(drive->name, cmdDrives->Root());
  else
    target.problem = Texts::Book().Say(kNoDriveNotice);
  CheckOptions options;
  options.logPath = LogPath;
  options.history = History.get();
  options.mounter = MountMedia ? &Mounter : nullptr;
  checksumNotice_.reset();
  CurrentScan = std::make_unique<CheckRun>(std::move(target), std::move(options), *display_);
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

void TForm1::Image1Click() { QDesktopServices::openUrl(QUrl(HomepageAddress())); }

void TForm1::HomepageItemClick() { Image1Click(); }

void TForm1::About1Click() {
  const QString text =
      tr("Zodizede %1").arg(QStringLiteral(ZODIZEDE_VERSION)) + QStringLiteral("\n\n") +
      tr("Checks CDs, DVDs, USB sticks and memory cards for readability: it reads every file "
         "of a volume to its end, counts the files, megabytes and failed reads, and lists the "
         "files that failed in %1. Nothing is written to the medium.")
          .arg(QString::fromLatin1(kLogFileName)) +
      QStringLiteral("\n\n") + HomepageAddress();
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
  connect(box, &QMessageBox::finished, &bridge_, [done] { done(); });
  box->show();
  return box;
}

void TForm1::AddOpenLogTo(QMessageBox& box, const std::string& logPath) {
  QPushButton* open = box.addButton(Texts::Engine(kOpenLog), QMessageBox::ActionRole);
  open->setObjectName(QStringLiteral("OpenLog"));
  const QUrl url = QUrl::fromLocalFile(Local(logPath));
  connect(open, &QPushButton::clicked, this, [url] { QDesktopServices::openUrl(url); });
}

void TForm1::ShowChecksumNotice(const EndNotice& notice) {
  auto* box = new QMessageBox(QMessageBox::Warning, Texts::Engine(kNoticeCaption), Local(notice.text),
                              QMessageBox::Ok, this);
  box->setObjectName(QStringLiteral("ChecksumNotice"));
  box->setDetailedText(Local(notice.details));
  box->setWindowModality(Qt::NonModal);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->show();
}

void TForm1::RunEnded() {
  CheckEnded(QString());
  if (stopping_) {
    stopping_ = false;
    if (heldStatus_) ShowStatus(*heldStatus_);
    heldStatus_.reset();
  }
  taskbar_.Hide();
  cmdCheck->setEnabled(true);
  cmdStop->setEnabled(false);
  scanRunning_ = false;
  // The job has dismissed its notices before this step.
  if (checksumNotice_) ShowChecksumNotice(*checksumNotice_);
  checksumNotice_.reset();
  // The job returns from this call and ends; its thread is joined once this
  // display step is over (joining here would wait for ourselves).
  QTimer::singleShot(0, this, [this] {
    if (!scanRunning_) CurrentScan.reset();
  });
}

void TForm1::CheckEnded(const QString& outcome) {
  if (checkEnded_) return;
  checkEnded_ = true;
  inhibitor_.Release();
  // A notice on screen tells who is looking; the desktop tells who is not.
  if (isActiveWindow() || outcome.isEmpty() || !CurrentScan) return;
  const ScanState& state = CurrentScan->State();  // the job waits in a display step
  const QString body = tr("%1, %2 read, %3")
                           .arg(Texts::Files(state.FilesChecked), Texts::Megabytes(state.BytesRead).trimmed(),
                                Texts::ReadErrors(state.ErrorCount));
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
