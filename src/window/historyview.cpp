/*
 * Lists a medium's recorded checks in a table and shows the differences behind the selected row.
 * Both constructors run Build, which makes the widgets and calls Load; a worker thread then
 * gathers everything into one Loaded value, and Show copies that into the members and the table on
 * the UI thread. Selecting a row only reads those copies, and rows, checks_ and changes_ share one
 * index. Forgetting the medium calls Load again, so Show can run more than once. The store is held
 * by reference and must outlive the dialog.
 */
#include "window/historyview.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "history/identity.h"
#include "history/report.h"
#include "history/texts.h"
#include "platform/volume.h"
#include "scan/progress.h"
#include "scan/texts.h"
#include "translations/texts.h"
#include "window/localtext.h"

namespace zodizede::window {

HistoryDialog::HistoryDialog(history::HistoryStore& store, std::string driveName, SystemRoot root,
                             QWidget* parent)
    : QDialog(parent), store_(store), driveName_(std::move(driveName)), root_(std::move(root)) {
  Build();
}

// driveName_ and root_ stay empty here: with known_ set, the worker takes the identity as given
// and looks at no drive.
HistoryDialog::HistoryDialog(history::HistoryStore& store, history::VolumeIdentity volume, QWidget* parent)
    : QDialog(parent), store_(store), known_(std::move(volume)) {
  Build();
}

void HistoryDialog::Build() {
  setObjectName(QStringLiteral("HistoryDialog"));
  setWindowTitle(tr("History of this medium"));
  resize(620, 420);
  auto* layout = new QVBoxLayout(this);
  Medium = new QLabel(tr("Looking for the medium..."), this);
  layout->addWidget(Medium);
  Checks = new QTableWidget(0, 6, this);
  Checks->setHorizontalHeaderLabels(
      {tr("Date"), tr("Outcome"), tr("Files"), tr("Errors"), tr("MB/s"), tr("Changes")});
  Checks->verticalHeader()->hide();
  Checks->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Checks->horizontalHeader()->setStretchLastSection(true);
  // The changes wrap within their column instead of being cut off.
  Checks->setWordWrap(true);
  Checks->setTextElideMode(Qt::ElideNone);
  Checks->setSelectionBehavior(QAbstractItemView::SelectRows);
  Checks->setSelectionMode(QAbstractItemView::SingleSelection);
  // The signal also fires while Show fills or shrinks the table, so ShowChangesOf has to cope with
  // a row of -1.
  connect(Checks, &QTableWidget::currentCellChanged, this, [this](int row) { ShowChangesOf(row); });
  layout->addWidget(Checks, 2);
  ChangesHeading = new QLabel(tr("Differences found by the last check:"), this);
  ChangesHeading->setWordWrap(true);
  layout->addWidget(ChangesHeading);
  LastChanges = new QPlainTextEdit(this);
  LastChanges->setReadOnly(true);
  layout->addWidget(LastChanges, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  ForgetButton = buttons->addButton(tr("Forget this medium"), QDialogButtonBox::DestructiveRole);
  ForgetButton->setEnabled(false);
  // Return closes the dialog; forgetting is never a key press away.
  ForgetButton->setAutoDefault(false);
  if (QPushButton* close = buttons->button(QDialogButtonBox::Close)) close->setDefault(true);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(ForgetButton, &QPushButton::clicked, this, &HistoryDialog::ForgetClick);
  layout->addWidget(buttons);
  // Made after the widgets, because Show writes to them, and before Load, which uses it. The
  // result arrives through a timer, so Show cannot run before Build has returned.
  lookup_ = std::make_unique<Lookup<Loaded>>(this, [this](Loaded& loaded) { Show(loaded); });
  Load();
}

// lookup_ is declared last and so destroyed first: its thread is joined while the other members
// still exist.
HistoryDialog::~HistoryDialog() = default;

void HistoryDialog::Load() {
  // The worker gets copies of the members and a reference to the store, and never touches the
  // dialog itself. Start first joins a look-up still running.
  lookup_->Start([drive = driveName_, root = root_, known = known_, &store = store_] {
    Loaded loaded;
    if (known) {
      loaded.volume = *known;
    } else {
      const std::string mountPoint = drive.empty() ? std::string() : CurrentMountPoint(drive, root);
      if (!mountPoint.empty())
        loaded.volume = history::IdentifyVolume(mountPoint, GetVolumeInformation(mountPoint, root));
    }
    // An empty key stands for no medium, whether the drive had no mount point or no key came back
    // for it.
    loaded.mounted = !loaded.volume.key.empty();
    if (loaded.mounted) {
      loaded.checks = store.Checks(loaded.volume.key);
      // Row 0 has to be the latest check, since ShowChangesOf words its heading on that basis.
      std::reverse(loaded.checks.begin(), loaded.checks.end());
      for (const history::CheckSummary& check : loaded.checks) {
        std::vector<history::Change> changes;
        // A first check has nothing to be compared with, and a total of 0 has nothing to list, so
        // the store is not asked. An entry is still appended below, which keeps changes the same
        // length as checks.
        if (check.previousId != 0 && check.changes.Total() != 0)
          store.ForEachChange(check.id,
                              [&changes](const history::Change& change) { changes.push_back(change); });
        loaded.changes.push_back(history::ChangeDetails(changes, Texts::Book()));
      }
      loaded.problem = store.Problem();
    }
    return loaded;
  });
}

void HistoryDialog::Show(const Loaded& loaded) {
  // Kept for ForgetClick, so that the question is about the medium on show.
  volumeKey_ = loaded.volume.key;
  const std::string name = loaded.volume.label.empty() ? loaded.volume.key : loaded.volume.label;
  if (!loaded.mounted)
    Medium->setText(tr("No medium is mounted in this drive."));
  else if (!loaded.problem.empty())
    Medium->setText(Local(loaded.problem));
  else if (loaded.checks.empty())
    Medium->setText(tr("%1: no checks recorded.").arg(LocalName(name)));
  else
    Medium->setText(LocalName(name));
  Checks->setRowCount(static_cast<int>(loaded.checks.size()));
  int row = 0;
  const QLocale locale;
  const Phrasebook& book = Texts::Book();
  checks_ = loaded.checks;
  changes_ = loaded.changes;
  for (; row < static_cast<int>(checks_.size()); ++row) {
    const history::CheckSummary& c = checks_[static_cast<std::size_t>(row)];
    const std::string changes = history::ChangeSummary(c.changes, ", ", book);
    // Six texts in the order of the header labels. In the last, previousId 0 gives the first-check
    // text whatever the counts are; previousId 7 with an empty summary gives the no-changes text,
    // and otherwise the summary itself.
    const QString cells[] = {Local(book.Date(c.startedUnix)),
                             Local(history::OutcomeText(c.outcome, book)),
                             locale.toString(qlonglong(c.files)),
                             locale.toString(qlonglong(c.readErrors)),
                             locale.toString(c.megabytesPerSecond, 'f', 1),
                             c.previousId == 0 ? Texts::Engine(kHistoryFirstCheck)
                             : changes.empty() ? Texts::Engine(kHistoryNoChanges)
                                               : Local(changes)};
    for (int column = 0; column < 6; ++column) {
      auto* item = new QTableWidgetItem(cells[column]);
      item->setToolTip(cells[column]);
      // The table takes ownership of the item and deletes the one it replaces.
      Checks->setItem(row, column, item);
    }
  }
  // Every column but the last as wide as its cells; the changes take the
  // rest and wrap, each row as high as its text.
  Checks->resizeColumnsToContents();
  Checks->horizontalHeader()->setSectionResizeMode(5, QHeaderView::Stretch);
  Checks->resizeRowsToContents();
  // A new column width changes where the text wraps, so the row heights are worked out again. Show
  // runs once per load, and the unique connection keeps repeated loads from adding further calls.
  connect(Checks->horizontalHeader(), &QHeaderView::sectionResized, Checks, &QTableView::resizeRowsToContents,
          Qt::UniqueConnection);
  ForgetButton->setEnabled(!checks_.empty());
  // Making the first cell current reaches ShowChangesOf through the signal; with no rows there is
  // no cell to select, so the detail area is cleared directly.
  if (!checks_.empty())
    Checks->setCurrentCell(0, 0);
  else
    ShowChangesOf(-1);
}

// The range is tested against checks_ but also guards changes_, which relies on both having the
// same length.
void HistoryDialog::ShowChangesOf(int row) {
  if (row < 0 || row >= static_cast<int>(checks_.size())) {
    ChangesHeading->setText(tr("Differences found by the last check:"));
    LastChanges->clear();
    return;
  }
  const auto index = static_cast<std::size_t>(row);
  ChangesHeading->setText(row == 0 ? tr("Differences found by the last check:")
                                   : tr("Differences found by the check of %1:")
                                         .arg(Local(Texts::Book().Date(checks_[index].startedUnix))));
  LastChanges->setPlainText(Local(changes_[index]));
}

// Nothing is removed until Yes is clicked. After that Load looks the medium up again, so a dialog
// opened for a drive shows whatever is mounted there by then.
void HistoryDialog::ForgetClick() {
  auto* box =
      new QMessageBox(QMessageBox::Question, Texts::Engine(kNoticeCaption),
                      tr("Forget every check of this medium?"), QMessageBox::Yes | QMessageBox::No, this);
  box->setObjectName(QStringLiteral("ForgetQuestion"));
  // Return answers No: forgetting is undone by nothing.
  box->setDefaultButton(QMessageBox::No);
  box->setEscapeButton(QMessageBox::No);
  box->setAttribute(Qt::WA_DeleteOnClose);
  connect(box, &QMessageBox::buttonClicked, this, [this, box](QAbstractButton* button) {
    if (box->standardButton(button) != QMessageBox::Yes) return;
    if (!store_.Forget(volumeKey_))
      Medium->setText(tr("The medium could not be forgotten: %1").arg(Local(store_.Problem())));
    else
      Load();
  });
  // Returns at once; the answer comes through the connection above.
  box->open();
}

}  // namespace zodizede::window
