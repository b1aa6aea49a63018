#pragma once
// The window's view of the shelf: every medium the record of checks knows,
// its last check and its condition, and those due for a check.

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "history/shelf.h"
#include "window/lookup.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSortFilterProxyModel;
class QSpinBox;
class QStandardItemModel;
class QTableView;

namespace zodizede::window {

// A table of the media, sortable by each column and filtered by condition
// and by due date; a row opened (double click, Return) shows that medium's
// history.
class ShelfDialog : public QDialog {
  Q_OBJECT

 public:
  // The record is read on a thread of its own: a server may be slow.
  explicit ShelfDialog(history::HistoryStore& store, QWidget* parent = nullptr);
  ~ShelfDialog() override;  // waits for the read (at most a few seconds)

  QLabel* Summary = nullptr;       // how many media are shown, or why none
  QComboBox* Condition = nullptr;  // every condition, or one
  QCheckBox* DueOnly = nullptr;    // only media not checked for DueDays days, or found worse
  QSpinBox* DueDays = nullptr;
  QTableView* Media = nullptr;

  // Opens the history of the medium in this row of the table as shown.
  void OpenRow(int row);

 private:
  struct Loaded {
    std::vector<history::Medium> media;
    std::string problem;
  };
  class Filter;
  void Show(Loaded& loaded);
  void Refilter();

  history::HistoryStore& store_;
  std::vector<history::Medium> media_;
  bool problem_ = false;
  QStandardItemModel* model_ = nullptr;
  Filter* filter_ = nullptr;
  std::unique_ptr<Lookup<Loaded>> lookup_;
};

}  // namespace zodizede::window
