// The window and the history of checks, offscreen: the notice after a check
// that found the medium worse, the warning when the record cannot be kept,
// and the dialog of a medium's checks with its "Forget this medium".
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTest>

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

#include "window.h"
#include "window/historyview.h"
#include "window/mainwindow.h"
#include "window/shelfview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTableView>

namespace zodizede {
namespace {

using namespace std::chrono_literals;
using testing::TempDir;
using testing::TestVolume;
using testing::WaitUntil;
using window::TForm1;

struct Shown {
  std::string text;
  QMessageBox::Icon icon;
  std::string details;
  bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& n) {
  return out << '"' << n.text << "\" icon " << int(n.icon) << " details \"" << n.details << '"';
}

// Clicks Check and answers every notice of the run, in order.
std::vector<Shown> CheckAndAnswer(TForm1& form) {
  QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
  std::vector<Shown> notices;
  while (form.ScanRunning() && notices.size() < 6) {
    QMessageBox* box = nullptr;
    WaitUntil([&] { return (box = testing::VisibleBox("Notice")) != nullptr || !form.ScanRunning(); }, 30s);
    if (box == nullptr) break;
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Info"));
    notices.push_back({box->text().toStdString(), box->icon(), box->detailedText().toStdString()});
    testing::ClickOk(box);
  }
  EXPECT_TRUE(WaitUntil([&] { return !form.ScanRunning(); }, 30s));
  return notices;
}

TForm1::Options Options(const TestVolume& volume, const std::string& history) {
  TForm1::Options options;
  options.systemRoot.path = volume.Root();
  options.historyPath = history;
  return options;
}

const Shown kChecked{"Disk checked.", QMessageBox::Information, ""};
const Shown kCheckedWrong{"Disk checked.", QMessageBox::Warning, ""};

TEST(WindowHistory, SummaryWhenWorseAndTheDialogForgetsOnlyWhenAsked) {
  ZODIZEDE_REQUIRE_FUSE();
  TestVolume volume({{"a.bin", 70000}, {"d/b.bin", 5000}});
  TempDir data;
  TForm1 form(Options(volume, data.Path("h.sqlite")));
  form.LogPath = volume.LogPath();
  EXPECT_EQ(CheckAndAnswer(form), std::vector<Shown>{kChecked});

  // New bytes in b.bin with its size and time as before: nobody "wrote" it.
  const std::string b = volume.Source("d/b.bin");
  struct stat before {};
  ASSERT_EQ(::stat(b.c_str(), &before), 0);
  testing::WriteFile(b, std::string(5000, 'q'));
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, b.c_str(), times, 0), 0);

  const std::vector<Shown> notices = CheckAndAnswer(form);
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0], kCheckedWrong);
  EXPECT_EQ(notices[1].icon, QMessageBox::Warning);
  EXPECT_EQ(notices[1].text.rfind("Since the check of ", 0), 0u) << notices[1];
  EXPECT_NE(notices[1].text.find(": 1 file changed although its size and date did not"), std::string::npos)
      << notices[1];
  EXPECT_EQ(notices[1].details,
            "Changed although size and date did not:\n  d/b.bin\n\nLog: " + volume.LogPath());
  // Nothing worse the next time: no notice of the history.
  EXPECT_EQ(CheckAndAnswer(form), std::vector<Shown>{kChecked});

  // The logo's menu offers the history of the selected, mounted medium.
  form.PopupMenu1->popup(form.Image1->mapToGlobal(QPoint(1, 1)));
  ASSERT_TRUE(WaitUntil([&] { return form.PopupMenu1->isVisible(); }, 5s));
  EXPECT_TRUE(form.HistoryItem->isEnabled());
  EXPECT_EQ(form.HistoryItem->text(), QStringLiteral("History of this medium..."));
  form.PopupMenu1->hide();
  form.HistoryItem->trigger();
  auto* dialog = form.findChild<window::HistoryDialog*>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return dialog->Checks->rowCount() == 3; }, 10s));
  const auto cell = [&](int row, int column) {
    return dialog->Checks->item(row, column)->text().toStdString();
  };
  // Newest first: date, outcome, files, errors, speed, changes.
  EXPECT_EQ(cell(0, 1), "checked");
  EXPECT_EQ(cell(0, 2), "2");
  EXPECT_EQ(cell(0, 3), "0");
  EXPECT_EQ(cell(0, 5), "none");
  EXPECT_EQ(cell(1, 5), "1 file changed although its size and date did not");
  EXPECT_EQ(cell(2, 5), "first check");
  // To the second, the year in full: two checks a minute apart are told apart.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                  .match(QString::fromStdString(cell(0, 0)))
                  .hasMatch())
      << cell(0, 0);
  // The lower pane follows the selected check.
  EXPECT_EQ(dialog->LastChanges->toPlainText(), QString());
  dialog->Checks->setCurrentCell(1, 0);
  EXPECT_EQ(dialog->LastChanges->toPlainText(),
            QStringLiteral("Changed although size and date did not:\n  d/b.bin\n"));
  EXPECT_EQ(dialog->ChangesHeading->text().toStdString(),
            "Differences found by the check of " + cell(1, 0) + ":");
  dialog->Checks->setCurrentCell(0, 0);
  EXPECT_EQ(dialog->LastChanges->toPlainText(), QString());

  // Return, however often, never forgets: Forget is not the default, and its
  // question answers No to Return.
  dialog->show();
  dialog->activateWindow();
  dialog->Checks->setFocus();
  EXPECT_FALSE(dialog->ForgetButton->isDefault());
  EXPECT_FALSE(dialog->ForgetButton->autoDefault());
  dialog->ForgetButton->setFocus();
  QTest::keyClick(dialog->ForgetButton, Qt::Key_Space);  // asked on purpose
  QMessageBox* asked = testing::WaitForBox("ForgetQuestion", 5s);
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->defaultButton(), asked->button(QMessageBox::No));
  QTest::keyClick(asked, Qt::Key_Return);
  EXPECT_TRUE(WaitUntil([] { return testing::VisibleBox("ForgetQuestion") == nullptr; }, 5s));
  EXPECT_EQ(form.History->Checks("").size(), 3u);
  EXPECT_EQ(dialog->Checks->rowCount(), 3);

  dialog->ForgetButton->click();
  QMessageBox* question = testing::WaitForBox("ForgetQuestion", 5s);
  ASSERT_NE(question, nullptr);
  question->button(QMessageBox::Yes)->click();
  ASSERT_TRUE(WaitUntil([&] { return dialog->Checks->rowCount() == 0; }, 10s));
  EXPECT_TRUE(dialog->Medium->text().endsWith(QStringLiteral(": no checks recorded.")))
      << dialog->Medium->text().toStdString();
  EXPECT_TRUE(form.History->Checks("").empty());
  dialog->close();
}

// All Media... lists every medium of the record: filtered by condition and
// by due date, sorted by a column's value, a row opening its history.
TEST(WindowHistory, AllMediaListsTheShelfAndOpensAMediumsHistory) {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir data;
  const std::string history = data.Path("h.sqlite");
  TestVolume sound({{"a.bin", 70000}});
  TestVolume damaged({{"b.bin", 70000}, {"c.bin", 10}}, {testing::Fault::Eio("/b.bin", 8192, 8193)});
  {
    TForm1 first(Options(sound, history));
    first.LogPath = sound.LogPath();
    EXPECT_EQ(CheckAndAnswer(first), std::vector<Shown>{kChecked});
  }
  TForm1 form(Options(damaged, history));
  form.LogPath = damaged.LogPath();
  CheckAndAnswer(form);
  CheckAndAnswer(form);

  emit form.PopupMenu1->aboutToShow();
  ASSERT_TRUE(form.AllMediaItem->isEnabled());
  EXPECT_EQ(form.AllMediaItem->text(), QStringLiteral("All Media..."));
  form.AllMediaItem->trigger();
  auto* shelf = form.findChild<window::ShelfDialog*>();
  ASSERT_NE(shelf, nullptr);
  QAbstractItemModel* rows = shelf->Media->model();
  ASSERT_TRUE(WaitUntil([&] { return rows->rowCount() == 2; }, 10s)) << shelf->Summary->text().toStdString();
  EXPECT_EQ(shelf->Summary->text(), QStringLiteral("Media shown: 2 of 2"));
  const auto cell = [&](int row, int column) {
    return rows->index(row, column).data().toString().toStdString();
  };
  const auto rowWith = [&](const std::string& condition) {
    for (int row = 0; row < rows->rowCount(); ++row)
      if (cell(row, 6) == condition) return row;
    return -1;
  };
  ASSERT_GE(rowWith("good"), 0);
  const int bad = rowWith("damaged");
  ASSERT_GE(bad, 0);
  EXPECT_EQ(cell(bad, 5), "read errors");
  EXPECT_EQ(cell(bad, 7), "2");  // checks

  // Sorted by the count of checks as numbers, then filtered.
  shelf->Media->sortByColumn(7, Qt::AscendingOrder);
  EXPECT_EQ(cell(0, 7), "1");
  EXPECT_EQ(cell(1, 7), "2");
  shelf->Condition->setCurrentIndex(shelf->Condition->findText(QStringLiteral("damaged")));
  ASSERT_EQ(rows->rowCount(), 1);
  EXPECT_EQ(cell(0, 6), "damaged");
  EXPECT_EQ(shelf->Summary->text(), QStringLiteral("Media shown: 1 of 2"));
  shelf->Condition->setCurrentIndex(0);
  shelf->DueDays->setValue(365);
  shelf->DueOnly->setChecked(true);  // both checked today, neither worse
  EXPECT_EQ(rows->rowCount(), 0);
  shelf->DueDays->setValue(0);
  EXPECT_EQ(rows->rowCount(), 2);
  shelf->DueOnly->setChecked(false);

  // A row opened shows that medium's checks, newest first.
  shelf->OpenRow(rowWith("damaged"));
  auto* medium = shelf->findChild<window::HistoryDialog*>();
  ASSERT_NE(medium, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return medium->Checks->rowCount() == 2; }, 10s));
  EXPECT_EQ(medium->Checks->item(0, 1)->text(), QStringLiteral("read errors"));
  EXPECT_EQ(medium->Checks->item(1, 5)->text(), QStringLiteral("first check"));
  shelf->close();
}

TEST(WindowHistory, RecordThatCannotBeKeptIsOneWarningAfterTheCheck) {
  ZODIZEDE_REQUIRE_FUSE();
  TestVolume volume({{"a.bin", 70000}});
  TempDir data;
  testing::WriteFile(data.Path("h.sqlite"), 5000);  // not a database
  TForm1 form(Options(volume, data.Path("h.sqlite")));
  form.LogPath = volume.LogPath();
  const std::vector<Shown> notices = CheckAndAnswer(form);
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0], kCheckedWrong);
  EXPECT_EQ(notices[1].icon, QMessageBox::Warning);
  EXPECT_EQ(notices[1].text.rfind("The history of checks: this check is not recorded: ", 0), 0u)
      << notices[1];
}

}  // namespace
}  // namespace zodizede
