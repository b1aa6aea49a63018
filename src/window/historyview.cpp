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
#include <QTimer>
#include <QVBoxLayout>

#include "history/identity.h"
#include "history/report.h"
#include "history/texts.h"
#include "platform/volume.h"
#include "scan/progress.h"
#include "scan/texts.h"
#include "translations/texts.h"
#include "window/localtext.h"

namespace zodizede::window {

HistoryDialog::HistoryDialog(history::HistoryStore& store, std::string driveName, SystemRoot root, QWidget* parent)
    : QDialog(parent), store_(store), driveName_(std::move(driveName)), root_(std::move(root)) {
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
  layout->addWidget(Checks, 2);
  layout->addWidget(new QLabel(tr("Differences found by the last check:"), this));
  LastChanges = new QPlainTextEdit(this);
  LastChanges->setReadOnly(true);
  layout->addWidget(LastChanges, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  ForgetButton = buttons->addButton(tr("Forget this medium"), QDialogButtonBox::DestructiveRole);
  ForgetButton->setEnabled(false);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(ForgetButton, &QPushButton::clicked, this, &HistoryDialog::ForgetClick);
  layout->addWidget(buttons);
  poll_ = new QTimer(this);
  poll_->setInterval(20);
  connect(poll_, &QTimer::timeout, this, &HistoryDialog::TakeLoaded);
  Load();
}

void HistoryDialog::TakeLoaded() {
  std::optional<Loaded> taken;
  {
    std::lock_guard lock(loadedMutex_);
    taken.swap(loaded_);
  }
  if (!taken) return;
  poll_->stop();
  lookup_.join();
  Show(*taken);
}

HistoryDialog::~HistoryDialog() {
  if (lookup_.joinable()) lookup_.join();
}

void HistoryDialog::Load() {
  if (lookup_.joinable()) lookup_.join();
  poll_->start();
  // The result waits under the lock until the dialog's timer takes it: no
  // Qt object crosses the threads, and the destructor waits for the thread.
  {
    std::lock_guard lock(loadedMutex_);
    loaded_.reset();
  }
  lookup_ = std::thread([this, drive = driveName_, root = root_, &store = store_] {
    Loaded loaded;
    const std::string mountPoint = drive.empty() ? std::string() : CurrentMountPoint(drive, root);
    if (!mountPoint.empty()) loaded.volume = history::IdentifyVolume(mountPoint, GetVolumeInformation(mountPoint, root));
    loaded.mounted = !loaded.volume.key.empty();
    if (loaded.mounted) {
      loaded.checks = store.Checks(loaded.volume.key);
      if (!loaded.checks.empty() && loaded.checks.back().previousId != 0)
      {
        std::vector<history::Change> changes;
        store.ForEachChange(loaded.checks.back().id,
                            [&changes](const history::Change& change) { changes.push_back(change); });
        loaded.changes = history::ChangeDetails(changes, Texts::Book());
      }
      loaded.problem = store.Problem();
    }
    std::lock_guard lock(loadedMutex_);
    loaded_ = std::move(loaded);
  });
}

void HistoryDialog::Show(const Loaded& loaded) {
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
  // Newest first.
  for (auto it = loaded.checks.rbegin(); it != loaded.checks.rend(); ++it, ++row) {
    const history::CheckSummary& c = *it;
    const std::string changes = history::ChangeSummary(c.changes, ", ", book);
    const QString cells[] = {Local(book.Date(c.startedUnix)),
                             Local(history::OutcomeText(c.outcome, book)),
                             locale.toString(qlonglong(c.files)),
                             locale.toString(qlonglong(c.readErrors)),
                             locale.toString(c.megabytesPerSecond, 'f', 1),
                             c.previousId == 0 ? Texts::Engine(kHistoryFirstCheck)
                             : changes.empty() ? Texts::Engine(kHistoryNoChanges)
                                               : Local(changes)};
    for (int column = 0; column < 6; ++column) Checks->setItem(row, column, new QTableWidgetItem(cells[column]));
  }
  Checks->resizeColumnsToContents();
  LastChanges->setPlainText(Local(loaded.changes));
  ForgetButton->setEnabled(!loaded.checks.empty());
}

void HistoryDialog::ForgetClick() {
  auto* box = new QMessageBox(QMessageBox::Question, Texts::Engine(kNoticeCaption),
                              tr("Forget every check of this medium?"),
                              QMessageBox::Yes | QMessageBox::No, this);
  box->setObjectName(QStringLiteral("ForgetQuestion"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  connect(box, &QMessageBox::buttonClicked, this, [this, box](QAbstractButton* button) {
    if (box->standardButton(button) != QMessageBox::Yes) return;
    if (!store_.Forget(volumeKey_))
      Medium->setText(tr("The medium could not be forgotten: %1").arg(Local(store_.Problem())));
    else
      Load();
  });
  box->open();
}

}  // namespace zodizede::window
