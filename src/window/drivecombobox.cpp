#include "window/drivecombobox.h"

#include <QAbstractItemView>
#include <QIcon>
#include <QSocketNotifier>

#include <algorithm>
#include <mutex>
#include <thread>
#include <utility>

#include "window/localtext.h"

namespace zodizede::window {

namespace {

// /sys/block has no change notification without udev; a plugged-in stick
// that nobody mounts shows up within this time.
constexpr int kDeviceRescanMs = 2000;
// How often a running rescan is looked at for its result.
constexpr int kCollectMs = 20;

bool SameEntries(const std::vector<Drive>& a, const std::vector<Drive>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].name != b[i].name || a[i].kind != b[i].kind || a[i].hasMedium != b[i].hasMedium ||
        a[i].mountPoint != b[i].mountPoint || a[i].label != b[i].label)
      return false;
  }
  return true;
}

}  // namespace

DriveComboBox::DriveComboBox(SystemRoot root, QWidget* parent)
    : QComboBox(parent), root_(std::move(root)), mountTable_(root_) {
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

QString DriveComboBox::EntryText(const Drive& drive) {
  QString text = QStringLiteral("/dev/") + Local(drive.name);
  if (!drive.label.empty()) text += QLatin1Char(' ') + Local(drive.label);
  if (!drive.hasMedium)
    text += QStringLiteral(" (no medium)");
  else if (drive.mountPoint.empty())
    text += QStringLiteral(" (not mounted)");
  else
    text += QStringLiteral(" (") + Local(drive.mountPoint) + QLatin1Char(')');
  return text;
}

std::optional<Drive> DriveComboBox::SelectedDrive() const {
  const int index = currentIndex();
  if (index < 0 || index >= int(drives_.size())) return std::nullopt;
  return drives_[std::size_t(index)];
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
  // The entries are longer than the selector is wide: the open list shows
  // them whole.
  int widest = 0;
  for (int i = 0; i < count(); ++i) widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(i)));
  view()->setMinimumWidth(widest + iconSize().width() + 24);

  // The last drive is the default, as at start; -1 when there is none.
  setCurrentIndex(keep >= 0 ? keep : count() - 1);
}

}  // namespace zodizede::window
