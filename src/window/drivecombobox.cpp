#include "window/drivecombobox.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QIcon>
#include <QLocale>
#include <QScreen>
#include <QSocketNotifier>

#include <algorithm>
#include <mutex>
#include <thread>
#include <utility>

#include "scan/texts.h"
#include "translations/texts.h"
#include "window/localtext.h"

namespace zodizede::window {

namespace {

// /sys/block has no change notification without udev; a plugged-in stick
// that nobody mounts shows up within this time.
constexpr int kDeviceRescanMs = 2000;
// How often a running rescan is looked at for its result.
constexpr int kCollectMs = 20;
// The open list's widest, where the screen is not known.
constexpr int kFallbackListWidth = 640;

bool SameEntries(const std::vector<Drive>& a, const std::vector<Drive>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].name != b[i].name || a[i].kind != b[i].kind || a[i].hasMedium != b[i].hasMedium ||
        a[i].mountPoint != b[i].mountPoint || a[i].label != b[i].label || a[i].sizeBytes != b[i].sizeBytes ||
        a[i].vendor != b[i].vendor || a[i].model != b[i].model)
      return false;
  }
  return true;
}

}  // namespace

DriveComboBox::DriveComboBox(SystemRoot root, QWidget* parent)
    : QComboBox(parent), root_(std::move(root)), mountTable_(root_) {
  setPlaceholderText(Texts::Engine(kNoDrivePlaceholder));
  connect(this, &QComboBox::currentIndexChanged, this, [this] { ShowCurrentTooltip(); });
  Rescan();

  if (mountTable_.Fd() >= 0) {
    mountWatch_ = new QSocketNotifier(mountTable_.Fd(), QSocketNotifier::Exception, this);
    connect(mountWatch_, &QSocketNotifier::activated, this, [this] { RescanInBackground(); });
  }
  deviceTimer_.setInterval(kDeviceRescanMs);
  connect(&deviceTimer_, &QTimer::timeout, this, [this] { RescanInBackground(); });
  deviceTimer_.start();
  collectTimer_.setInterval(kCollectMs);
  connect(&collectTimer_, &QTimer::timeout, this, [this] { CollectRescan(); });
}

DriveComboBox::~DriveComboBox() {
  if (mountWatch_) mountWatch_->setEnabled(false);
  delete mountWatch_;  // before the watch closes its descriptor
}

namespace {

// text: marked with QT_TRANSLATE_NOOP and this context, for lupdate.
QString Translate(const char* text) {
  return QCoreApplication::translate("zodizede::window::DriveComboBox", text);
}

}  // namespace

QString DriveComboBox::SizeText(std::int64_t bytes) {
  constexpr double kMegabyte = 1024.0 * 1024;
  const double megabytes = static_cast<double>(bytes) / kMegabyte;
  const QLocale locale;
  if (megabytes < 10)
    return Translate(QT_TRANSLATE_NOOP("zodizede::window::DriveComboBox", "%1 MB"))
        .arg(locale.toString(megabytes, 'f', 1));  // a floppy: 1.4 MB
  if (megabytes < 1024)
    return Translate(QT_TRANSLATE_NOOP("zodizede::window::DriveComboBox", "%1 MB"))
        .arg(locale.toString(bytes / (1024 * 1024)));
  return Translate(QT_TRANSLATE_NOOP("zodizede::window::DriveComboBox", "%1 GB"))
      .arg(locale.toString(megabytes / 1024, 'f', 1));
}

QString DriveComboBox::EntryText(const Drive& drive) {
  // First what tells a card reader's slots and two sticks apart: the
  // medium's label, the drive's make and model, the medium's size; then
  // the device and where it is mounted.
  QString lead = LocalName(drive.label);
  const QString makeAndModel = (Local(drive.vendor) + QLatin1Char(' ') + Local(drive.model)).trimmed();
  if (!makeAndModel.isEmpty()) lead += (lead.isEmpty() ? QString() : QStringLiteral(" - ")) + makeAndModel;
  if (drive.hasMedium)
    lead += (lead.isEmpty() ? QString() : QStringLiteral(", ")) + SizeText(drive.sizeBytes);
  QString where = QStringLiteral("/dev/") + Local(drive.name);
  if (!drive.hasMedium)
    where += Translate(QT_TRANSLATE_NOOP("zodizede::window::DriveComboBox", " (no medium)"));
  else if (drive.mountPoint.empty())
    where += Translate(QT_TRANSLATE_NOOP("zodizede::window::DriveComboBox", " (not mounted)"));
  else
    where += QStringLiteral(" (") + LocalName(drive.mountPoint) + QLatin1Char(')');
  return lead.isEmpty() ? where : lead + QStringLiteral(" - ") + where;
}

std::optional<Drive> DriveComboBox::SelectedDrive() const {
  const int index = currentIndex();
  if (index < 0 || index >= int(drives_.size())) return std::nullopt;
  return drives_[std::size_t(index)];
}

void DriveComboBox::Select(const std::string& name) {
  for (std::size_t i = 0; i < drives_.size(); ++i)
    if (drives_[i].name == name) setCurrentIndex(int(i));
}

void DriveComboBox::Rescan() { ShowDrives(CheckableDrives(root_)); }

// Shared by the UI and the rescan thread, so that neither outlives the
// other's data: the thread is detached and may still be probing a device
// when the selector goes.
struct DriveComboBox::PendingScan {
  std::mutex mutex;
  bool finished = false;
  std::vector<Drive> drives;
};

void DriveComboBox::RescanInBackground() {
  if (rescan_) {
    rescanAgain_ = true;  // a change during a rescan may have been missed by it
    return;
  }
  rescanAgain_ = false;
  rescan_ = std::make_shared<PendingScan>();
  std::thread([rescan = rescan_, root = root_] {
    std::vector<Drive> drives = CheckableDrives(root);
    std::lock_guard lock(rescan->mutex);
    rescan->drives = std::move(drives);
    rescan->finished = true;
  }).detach();
  collectTimer_.start();
}

void DriveComboBox::CollectRescan() {
  {
    std::lock_guard lock(rescan_->mutex);
    if (!rescan_->finished) return;
  }
  collectTimer_.stop();
  std::vector<Drive> drives = std::move(rescan_->drives);
  rescan_.reset();
  ShowDrives(std::move(drives));
  if (rescanAgain_) RescanInBackground();
}

void DriveComboBox::ShowDrives(std::vector<Drive> drives) {
  if (count() == int(drives.size()) && SameEntries(drives, drives_)) {
    drives_ = std::move(drives);
    return;
  }
  const std::optional<Drive> selected = SelectedDrive();
  drives_ = std::move(drives);

  const QSignalBlocker blocker(this);
  clear();
  int keep = -1;
  for (std::size_t i = 0; i < drives_.size(); ++i) {
    const Drive& drive = drives_[i];
    const QIcon icon =
        QIcon::fromTheme(drive.kind == DriveKind::CdRom ? QStringLiteral("drive-optical")
                                                        : QStringLiteral("drive-removable-media"));
    addItem(icon, EntryText(drive));
    if (selected && drive.name == selected->name) keep = int(i);
  }
  // The entries are longer than the selector is wide: the open list is as
  // wide as the widest entry, within the screen. An entry wider than that
  // gets its whole text as a tooltip.
  const int padding = iconSize().width() + 24;
  int widest = 0;
  for (int i = 0; i < count(); ++i) widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(i)));
  const int listWidth = std::min(widest + padding, MaxListWidth());
  view()->setMinimumWidth(listWidth);
  // Every entry carries its whole text as a tooltip: the device and mount
  // point at its end are what the closed list cuts first.
  for (int i = 0; i < count(); ++i) setItemData(i, QVariant(itemText(i)), Qt::ToolTipRole);

  // The default, as at start: the last drive with a mounted medium, else
  // the last one; -1 when there is none.
  setCurrentIndex(keep >= 0 ? keep : DefaultDriveIndex(drives_));
  ShowCurrentTooltip();
  if (changed) changed();
}

int DriveComboBox::MaxListWidth() const {
  const QScreen* shown = screen();
  return shown != nullptr ? std::max(width(), shown->availableGeometry().width()) : kFallbackListWidth;
}

void DriveComboBox::ShowCurrentTooltip() {
  // The whole entry on hover, however wide the window.
  setToolTip(currentText());
}

}  // namespace zodizede::window
