#pragma once
// The drive selector: the machine's optical and removable drives, in
// device-name order, the last one with a mounted medium selected at start. It follows the machine
// while the program runs (media mounted or unmounted, sticks plugged in or
// pulled out) and keeps the user's choice while that drive is still there.

#include <QComboBox>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/mounttable.h"

class QSocketNotifier;

namespace zodizede::window {

class DriveComboBox : public QComboBox {
 public:
  // root: where /sys, /proc and /dev are read; a captured tree in tests.
  explicit DriveComboBox(SystemRoot root = {}, QWidget* parent = nullptr);
  ~DriveComboBox() override;

  const SystemRoot& Root() const { return root_; }
  // The selected drive as last listed; nothing when the list is empty.
  std::optional<Drive> SelectedDrive() const;

  // The drives as last listed.
  const std::vector<Drive>& Drives() const { return drives_; }
  // Selects the drive with this kernel name, where it is listed.
  void Select(const std::string& name);
  // Runs on the UI thread after each list that differs from the one before.
  std::function<void()> changed;

  // Reads the drives at once, on the calling thread.
  void Rescan();
  // Shows a list, keeping the selection where that drive is still listed.
  void ShowDrives(std::vector<Drive> drives);
  // Entry text: "STICK - SanDisk Cruzer Blade, 14.9 GB - /dev/sdb1
  // (/media/user/STICK)", "HL-DT-ST DVDRAM GH24NSD1 - /dev/sr0 (no medium)".
  static QString EntryText(const Drive& drive);
  // "1.4 MB", "650 MB", "14.9 GB" (units of 1024, as everywhere in the window).
  static QString SizeText(std::int64_t bytes);

 private:
  // Reading the drives may touch the devices (label probes), which can take
  // long on a slow or failing medium: the rescans after start-up run on a
  // thread of their own, one at a time, and hand their list over here.
  struct PendingScan;
  void RescanInBackground();
  void CollectRescan();
  int MaxListWidth() const;
  void ShowCurrentTooltip();

  SystemRoot root_;
  std::vector<Drive> drives_;
  mounts::MountTableWatch mountTable_;
  QSocketNotifier* mountWatch_ = nullptr;
  QTimer deviceTimer_;
  QTimer collectTimer_;
  std::shared_ptr<PendingScan> rescan_;  // the one running, if any
  bool rescanAgain_ = false;
};

}  // namespace zodizede::window
