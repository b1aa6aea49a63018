#pragma once
// The window's view of the history of checks: the dialog listing a
// medium's checks.

#include <QDialog>

#include <memory>
#include <optional>
#include <string>

#include "history/record.h"
#include "platform/drives.h"
#include "window/lookup.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace zodizede::window {

// Every check of one medium, newest first, the differences the selected one
// found, and a way to forget the medium.
class HistoryDialog : public QDialog {
  Q_OBJECT

 public:
  // The medium is the one mounted from drive (by kernel name) now; finding
  // it may read the device, so it is found on a thread of its own.
  HistoryDialog(history::HistoryStore& store, std::string driveName, SystemRoot root,
                QWidget* parent = nullptr);
  // A medium the record knows, wherever it is now (from the shelf).
  HistoryDialog(history::HistoryStore& store, history::VolumeIdentity volume, QWidget* parent = nullptr);
  ~HistoryDialog() override;  // waits for the lookup (at most a few seconds)

  QTableWidget* Checks = nullptr;
  QLabel* ChangesHeading = nullptr;
  QPlainTextEdit* LastChanges = nullptr;  // the differences the selected check found
  QPushButton* ForgetButton = nullptr;
  QLabel* Medium = nullptr;

  // Asks, then removes every check of the medium from the record.
  void ForgetClick();

 private:
  struct Loaded {
    history::VolumeIdentity volume;
    std::vector<history::CheckSummary> checks;  // newest first
    std::vector<std::string> changes;           // each check's differences, as listed
    std::string problem;                        // the store's, as it gives it
    bool mounted = false;
  };
  void Build();
  void Show(const Loaded& loaded);
  void Load();
  void ShowChangesOf(int row);

  history::HistoryStore& store_;
  std::string driveName_;
  SystemRoot root_;
  std::optional<history::VolumeIdentity> known_;  // the medium, when not found in a drive
  std::string volumeKey_;
  std::vector<history::CheckSummary> checks_;  // as listed
  std::vector<std::string> changes_;
  std::unique_ptr<Lookup<Loaded>> lookup_;
};

}  // namespace zodizede::window
