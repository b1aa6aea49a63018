// The window without a mouse and through a screen reader's eyes: the tab
// chain, the access keys and shortcuts, and what QAccessible reports of each
// control, on the offscreen platform.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include "window.h"
#include "window/mainwindow.h"

namespace zodizede {
namespace {

using namespace std::chrono_literals;
using testing::ClickOk;
using testing::UrlCatcher;
using testing::WaitForBox;
using testing::WaitUntil;
using window::TForm1;

const std::string kFixtures = ZODIZEDE_FIXTURES "/sysroot/";

// A window with one drive listed, shown and active, so that keys reach it.
class Access : public ::testing::Test {
 protected:
  void SetUp() override {
    TForm1::Options options;
    options.systemRoot.path = kFixtures + "floppy-and-cdrom";
    form_ = std::make_unique<TForm1>(options);
    form_->show();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }
  void TearDown() override {
    if (form_->PopupMenu1->isVisible()) form_->PopupMenu1->close();
    form_.reset();
  }

  // A key as the user types it: to whatever has the focus.
  static void Type(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, Qt::Key(key), modifiers);
  }

  std::unique_ptr<TForm1> form_;
};

QString Name(QObject* object) {
  return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
}

// Tab and Shift+Tab go round the drive list, Check, Stop and the logo; the
// grid, the bars, the labels and the status line are never a stop. Stop is
// left out while it is disabled. QAccessible sees the focus where the widget
// has it.
TEST_F(Access, TabChain) {
  TForm1& form = *form_;
  EXPECT_EQ(QApplication::focusWidget(), form.cmdCheck);

  auto walk = [&](int key, Qt::KeyboardModifiers modifiers, int steps) {
    std::vector<QWidget*> visited;
    for (int i = 0; i < steps; ++i) {
      Type(key, modifiers);
      QWidget* focus = QApplication::focusWidget();
      visited.push_back(focus);
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(focus);
      EXPECT_TRUE(accessible && accessible->state().focused) << "step " << i;
    }
    return visited;
  };
  form.cmdDrives->setFocus(Qt::OtherFocusReason);
  EXPECT_EQ(walk(Qt::Key_Tab, Qt::NoModifier, 4),
            (std::vector<QWidget*>{form.cmdCheck, form.Image1, form.cmdDrives, form.cmdCheck}));

  form.cmdStop->setEnabled(true);
  EXPECT_EQ(walk(Qt::Key_Tab, Qt::NoModifier, 4),
            (std::vector<QWidget*>{form.cmdStop, form.Image1, form.cmdDrives, form.cmdCheck}));
  EXPECT_EQ(walk(Qt::Key_Backtab, Qt::ShiftModifier, 4),
            (std::vector<QWidget*>{form.cmdDrives, form.Image1, form.cmdStop, form.cmdCheck}));

  EXPECT_FALSE(form.Grid->focusPolicy() & Qt::TabFocus);
  EXPECT_TRUE(form.Grid->isVisible());
}

// Each key and what it must do, from a window at rest.
TEST_F(Access, Shortcuts) {
  TForm1& form = *form_;
  UrlCatcher catcher;
  const QString scheme = QStringLiteral("file");
  QDesktopServices::setUrlHandler(scheme, &catcher, "open");

  // Access keys: the label's D takes the focus to the drive list.
  EXPECT_EQ(form.Label1->text(), QStringLiteral("&Drive:"));
  Type(Qt::Key_D, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), form.cmdDrives);

  // F1 opens the manual, from wherever the focus is.
  Type(Qt::Key_F1);
  ASSERT_EQ(catcher.opened.size(), 1);
  EXPECT_TRUE(window::ManualPlaces().contains(catcher.opened.first().toLocalFile()));
  QDesktopServices::unsetUrlHandler(scheme);

  // The logo opens its menu from the keyboard, below itself.
  struct Key {
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* name;
  };
  for (const Key& k :
       {Key{Qt::Key_Return, Qt::NoModifier, "Return"}, Key{Qt::Key_Space, Qt::NoModifier, "Space"},
        Key{Qt::Key_F10, Qt::ShiftModifier, "Shift+F10"}, Key{Qt::Key_Menu, Qt::NoModifier, "Menu"},
        Key{Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter"}}) {
    SCOPED_TRACE(k.name);
    form.Image1->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), form.Image1);
    QTest::keyClick(form.Image1, Qt::Key(k.key), k.modifiers);
    ASSERT_TRUE(WaitUntil([&] { return form.PopupMenu1->isVisible(); }, 5s));
    // Right below the logo (moved sideways only as far as the screen asks).
    EXPECT_EQ(form.PopupMenu1->pos().y(), form.Image1->mapToGlobal(form.Image1->rect().bottomLeft()).y());
    form.PopupMenu1->close();
    ASSERT_TRUE(WaitUntil([&] { return !form.PopupMenu1->isVisible(); }, 5s));
  }
  // Another key on the logo opens nothing.
  QTest::keyClick(form.Image1, Qt::Key_X);
  EXPECT_FALSE(form.PopupMenu1->isVisible());

  // The buttons keep their access keys: Alt+C checks (no drive with a
  // medium here: the check fails at once and says so), Alt+S stops.
  QSignalSpy checks(form.cmdCheck, &QPushButton::clicked);
  Type(Qt::Key_C, Qt::AltModifier);
  EXPECT_TRUE(WaitUntil([&] { return checks.size() == 1; }, 5s));  // the press is shown first
  QMessageBox* notice = WaitForBox("Notice");
  ASSERT_NE(notice, nullptr);
  ClickOk(notice);
  ASSERT_TRUE(WaitUntil([&] { return !form.ScanRunning(); }));
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.cmdStop->setEnabled(true);
  QSignalSpy stops(form.cmdStop, &QPushButton::clicked);
  Type(Qt::Key_S, Qt::AltModifier);
  EXPECT_TRUE(WaitUntil([&] { return stops.size() == 1; }, 5s));
}

// What a screen reader hears of each control: its role, a name (no access
// key marks) and a description.
TEST_F(Access, NamesAndRoles) {
  TForm1& form = *form_;
  struct Expected {
    QWidget* widget;
    QAccessible::Role role;
    const char* name;
  };
  const Expected controls[] = {
      // On Linux a list's name is its current entry; its label names the list.
      {form.cmdDrives, QAccessible::ComboBox, "cdrom, 700 MB - /dev/sr0 (/media/cdrom)"},
      {form.cmdCheck, QAccessible::Button, "Check"},
      {form.cmdStop, QAccessible::Button, "Stop"},
      {form.Image1, QAccessible::Button, "Zodizede"},
      {form.Grid, QAccessible::Table, "Results"},
      {form.ProgressFile, QAccessible::ProgressBar, "File progress"},
      {form.ProgressDisk, QAccessible::ProgressBar, "Volume progress"},
      {form.Status, QAccessible::StaticText, "Ready"},
  };
  for (const Expected& e : controls) {
    SCOPED_TRACE(e.name);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(e.widget);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), e.role);
    EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(e.name));
    EXPECT_FALSE(accessible->text(QAccessible::Description).isEmpty());
  }
  // The labels name what they stand before.
  for (auto [label, buddy] : {std::pair<QLabel*, QWidget*>{form.Label1, form.cmdDrives},
                              {form.Label2, form.ProgressFile},
                              {form.Label3, form.ProgressDisk}}) {
    const auto relations = QAccessible::queryAccessibleInterface(buddy)->relations(QAccessible::Label);
    ASSERT_EQ(relations.size(), 1) << Name(buddy).toStdString();
    EXPECT_EQ(relations.front().first->object(), static_cast<QObject*>(label));
  }

  // The logo's two actions: the home page and the menu.
  QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(form.Image1)->actionInterface();
  ASSERT_NE(actions, nullptr);
  EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
  actions->doAction(QAccessibleActionInterface::showMenuAction());
  EXPECT_TRUE(WaitUntil([&] { return form.PopupMenu1->isVisible(); }, 5s));
}

// The bars report their values. (Their change events reach only an active
// accessibility bridge, which the offscreen platform does not have.)
TEST_F(Access, ProgressValues) {
  TForm1& form = *form_;
  form.ProgressFile->setValue(42);
  form.ProgressDisk->setValue(250);
  for (auto [bar, value] : {std::pair<QWidget*, int>{form.ProgressFile, 42}, {form.ProgressDisk, 100}}) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(bar);
    QAccessibleValueInterface* values = accessible->valueInterface();
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->currentValue().toInt(), value);
    EXPECT_EQ(values->minimumValue().toInt(), 0);
    EXPECT_EQ(values->maximumValue().toInt(), 100);
    EXPECT_EQ(accessible->text(QAccessible::Value), QString::number(value) + QStringLiteral("%"));
  }
}

// The grid as a table: each cell knows its row and column headings.
TEST_F(Access, GridHeadings) {
  TForm1& form = *form_;
  QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(form.Grid)->tableInterface();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rowCount(), 3);
  EXPECT_EQ(table->columnCount(), 2);
  const char* rows[] = {"Name", "Read", "Errors"};
  const char* columns[] = {"File", "Drive"};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 2; ++column) {
      SCOPED_TRACE(std::string(rows[row]) + "/" + columns[column]);
      QAccessibleInterface* cell = table->cellAt(row, column);
      ASSERT_NE(cell, nullptr);
      QAccessibleTableCellInterface* headings = cell->tableCellInterface();
      ASSERT_NE(headings, nullptr);
      const auto rowHeadings = headings->rowHeaderCells();
      const auto columnHeadings = headings->columnHeaderCells();
      // Qt makes these anew on each call and registers none of them: the
      // caller owns them, and hands them to the cache to be deleted.
      const auto release = qScopeGuard([&] {
        for (QAccessibleInterface* heading : rowHeadings + columnHeadings)
          QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(heading));
      });
      ASSERT_EQ(rowHeadings.size(), 1);
      ASSERT_EQ(columnHeadings.size(), 1);
      EXPECT_EQ(rowHeadings[0]->text(QAccessible::Name).trimmed(), QString::fromUtf8(rows[row]));
      EXPECT_EQ(columnHeadings[0]->text(QAccessible::Name).trimmed(), QString::fromUtf8(columns[column]));
    }
  // A cell reads out what the check put there.
  form.Grid->SetCell(1, 2, QStringLiteral("3 files"));
  EXPECT_EQ(table->cellAt(1, 0)->text(QAccessible::Name), QStringLiteral("3 files"));
}

}  // namespace
}  // namespace zodizede
