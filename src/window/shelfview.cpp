/*
 * Lists the media of a history store in a table that can be sorted, filtered and opened row by
 * row. The constructor builds the widgets and then starts a Lookup that reads the store; its
 * result reaches Show, which fills media_ and the model. Each row carries its index into media_,
 * and both the filter and OpenRow go back to the medium through it, whatever the sort order.
 * Changing a filter control leads to Refilter, which also renews the summary line.
 */
#include "window/shelfview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <ctime>
#include <functional>

#include "history/report.h"
#include "translations/texts.h"
#include "window/historyview.h"
#include "window/localtext.h"

namespace zodizede::window {

namespace {

// Each cell sorts by its value, not its text: sizes, dates and counts as numbers.
constexpr int kSortRole = Qt::UserRole;
// Column 0 holds the medium's place in the shelf as read.
constexpr int kMediumRole = Qt::UserRole + 1;
// The heading labels and the cells array in Show follow this count and the same order.
constexpr int kColumns = 8;

constexpr history::Condition kConditions[] = {history::Condition::Good, history::Condition::Weak,
                                              history::Condition::Damaged, history::Condition::Changed,
                                              history::Condition::Unchecked};

}  // namespace

// Leaves the decision on a row to a callable, so that the dialog can judge it by media_ and its
// controls. Without a callable every row passes. The proxy cannot notice a change in those
// controls, so Changed has to be called after one.
class ShelfDialog::Filter : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  std::function<bool(int sourceRow)> accepts;
  void Changed() { invalidateRowsFilter(); }

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex&) const override {
    return !accepts || accepts(sourceRow);
  }
};

ShelfDialog::ShelfDialog(history::HistoryStore& store, QWidget* parent) : QDialog(parent), store_(store) {
  setObjectName(QStringLiteral("ShelfDialog"));
  setWindowTitle(tr("All Media"));
  resize(760, 440);
  auto* layout = new QVBoxLayout(this);

  auto* filters = new QHBoxLayout;
  auto* conditionLabel = new QLabel(tr("&Condition:"), this);
  Condition = new QComboBox(this);
  // Carries -1 for no restriction: the filter compares conditions only when the chosen value is 0
  // or more.
  Condition->addItem(tr("Any"), -1);
  for (const history::Condition c : kConditions)
    Condition->addItem(Texts::Engine(history::ConditionName(c)), static_cast<int>(c));
  conditionLabel->setBuddy(Condition);
  DueOnly = new QCheckBox(tr("Only media &due: not checked for"), this);
  DueOnly->setToolTip(tr("Also those whose last check found them worse than the one before"));
  DueDays = new QSpinBox(this);
  DueDays->setRange(0, 100000);
  DueDays->setValue(365);
  DueDays->setSuffix(tr(" days"));
  DueDays->setAccessibleName(tr("Days since the last check"));
  filters->addWidget(conditionLabel);
  filters->addWidget(Condition);
  filters->addSpacing(12);
  filters->addWidget(DueOnly);
  filters->addWidget(DueDays);
  filters->addStretch(1);
  layout->addLayout(filters);

  Summary = new QLabel(tr("Reading the record of checks..."), this);
  Summary->setWordWrap(true);
  layout->addWidget(Summary);

  model_ = new QStandardItemModel(0, kColumns, this);
  model_->setHorizontalHeaderLabels({tr("Label"), tr("Type"), tr("Size"), tr("Last check"), tr("Station"),
                                     tr("Outcome"), tr("Condition"), tr("Checks")});
  filter_ = new Filter(this);
  filter_->setSourceModel(model_);
  filter_->setSortRole(kSortRole);
  // Works on rows of the source model, before sorting. The medium comes from the index stored in
  // column 0, and a row whose index lies beyond media_ is left out. Both tests must pass: the
  // chosen condition, then the due date if its box is ticked.
  filter_->accepts = [this](int sourceRow) {
    const QModelIndex first = model_->index(sourceRow, 0);
    const auto index = static_cast<std::size_t>(first.data(kMediumRole).toLongLong());
    if (index >= media_.size()) return false;
    const history::Medium& medium = media_[index];
    const int condition = Condition->currentData().toInt();
    if (condition >= 0 && static_cast<int>(medium.condition) != condition) return false;
    return !DueOnly->isChecked() || history::IsDue(medium, DueDays->value(), std::time(nullptr));
  };
  Media = new QTableView(this);
  Media->setObjectName(QStringLiteral("Media"));
  Media->setAccessibleName(tr("Media"));
  Media->setModel(filter_);
  Media->setSortingEnabled(true);
  Media->sortByColumn(3, Qt::DescendingOrder);  // the latest checked first
  Media->verticalHeader()->hide();
  Media->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Media->setSelectionBehavior(QAbstractItemView::SelectRows);
  Media->setSelectionMode(QAbstractItemView::SingleSelection);
  Media->horizontalHeader()->setStretchLastSection(true);
  connect(Media, &QTableView::activated, this, [this](const QModelIndex& index) { OpenRow(index.row()); });
  layout->addWidget(Media, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  connect(Condition, &QComboBox::currentIndexChanged, this, [this] { Refilter(); });
  connect(DueOnly, &QCheckBox::toggled, this, [this] { Refilter(); });
  // The number of days plays no part while the box is unticked, so the rows need no new test then.
  connect(DueDays, &QSpinBox::valueChanged, this, [this] {
    if (DueOnly->isChecked()) Refilter();
  });

  // Started last, since Show writes into the widgets, the model and the filter made above. The
  // reading function captures the store by reference and not the dialog, so the store has to
  // outlive the read.
  lookup_ = std::make_unique<Lookup<Loaded>>(this, [this](Loaded& loaded) { Show(loaded); });
  lookup_->Start([&store = store_] {
    Loaded loaded;
    loaded.media = history::Shelf(store);
    loaded.problem = store.Problem();
    return loaded;
  });
}

// lookup_ is the last member and so the first destroyed, while media_ and the child widgets that
// Show uses still exist.
ShelfDialog::~ShelfDialog() = default;

void ShelfDialog::Show(Loaded& loaded) {
  // Set before the model is filled: the filter looks into media_ as rows are added.
  media_ = std::move(loaded.media);
  problem_ = !loaded.problem.empty();
  if (problem_) Summary->setText(Local(loaded.problem));
  const QLocale locale;
  const Phrasebook& book = Texts::Book();
  model_->setRowCount(0);
  for (std::size_t i = 0; i < media_.size(); ++i) {
    const history::Medium& medium = media_[i];
    const history::CheckSummary& last = medium.last;
    // A volume without a label is listed by its key.
    const QString label = LocalName(last.volume.label.empty() ? last.volume.key : last.volume.label);
    const struct {
      QString text;
      QVariant sort;
    } cells[kColumns] = {
        {label, label.toCaseFolded()},
        {LocalName(last.volume.fsType), LocalName(last.volume.fsType)},
        {Texts::Megabytes(last.volume.sizeBytes).trimmed(), qlonglong(last.volume.sizeBytes)},
        {Local(book.Date(last.startedUnix)), qlonglong(last.startedUnix)},
        {LocalName(last.station), LocalName(last.station)},
        {Local(history::OutcomeText(last.outcome, book)), static_cast<int>(last.outcome)},
        {Texts::Engine(history::ConditionName(medium.condition)) +
             (medium.worse ? QStringLiteral(", ") + tr("worse") : QString()),
         static_cast<int>(medium.condition)},
        {locale.toString(qlonglong(medium.checks)), qlonglong(medium.checks)},
    };
    QList<QStandardItem*> row;
    for (const auto& cell : cells) {
      auto* item = new QStandardItem(cell.text);
      item->setData(cell.sort, kSortRole);
      item->setToolTip(cell.text);
      row.append(item);
    }
    // Set before appendRow, because the filter may ask for it as soon as the row is in the model.
    row.first()->setData(qlonglong(i), kMediumRole);
    model_->appendRow(row);
  }
  Media->resizeColumnsToContents();
  Refilter();
}

// Tests all rows again, then counts those left in the proxy. After a failed read the summary keeps
// the problem's text instead of a count.
void ShelfDialog::Refilter() {
  filter_->Changed();
  if (problem_) return;
  if (media_.empty())
    Summary->setText(tr("The record of checks knows no medium yet."));
  else
    Summary->setText(
        tr("Media shown: %1 of %2")
            .arg(QLocale().toString(filter_->rowCount()), QLocale().toString(qlonglong(media_.size()))));
}

// The row is one of the proxy, so the index is read through filter_: if the third medium is sorted
// to the top, row 0 yields 2 and opens media_[2]. Rows out of range are ignored.
void ShelfDialog::OpenRow(int row) {
  const QModelIndex index = filter_->index(row, 0);
  if (!index.isValid()) return;
  const auto at = static_cast<std::size_t>(index.data(kMediumRole).toLongLong());
  if (at >= media_.size()) return;
  auto* dialog = new HistoryDialog(store_, media_[at].last.volume, this);
  // open() returns at once, so the dialog has to free itself on closing; otherwise each history
  // opened would stay a child of this dialog until it goes.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
}

}  // namespace zodizede::window
