// The main window on the offscreen platform: its start state, the drive
// selector on captured machines, and whole checks of volumes served by the
// fault filesystem, driven through the window's own buttons.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QUrl>

#include <QHeaderView>
#include <QImage>

#include <cmath>
#include <fstream>
#include <sstream>

#include "machine.h"
#include "platform/volume.h"
#include "scan/progress.h"
#include "scan/walk.h"
#include "version.h"
#include "window.h"
#include "window/applicationtitle.h"
#include "window/mainwindow.h"

namespace zodizede {
namespace {

using namespace std::chrono_literals;
using testing::AnswerNotices;
using testing::ClickOk;
using testing::Fault;
using testing::Machine;
using testing::TestVolume;
using testing::UrlCatcher;
using testing::WaitForBox;
using testing::WaitUntil;
using window::TForm1;

const std::string kFixtures = ZODIZEDE_FIXTURES "/sysroot/";

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

using Notice = testing::Notice;
const Notice& kChecked = testing::kNoticeChecked;
const Notice& kErrors = testing::kNoticeErrors;
const Notice& kFailed = testing::kNoticeFailed;

TEST(Window, StartState) {
  TForm1 form(Machine(kFixtures + "floppy-and-cdrom"));
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Zodizede"));
  EXPECT_EQ(form.size(), QSize(362, 322));
  EXPECT_EQ(form.minimumSize(), form.maximumSize());  // fixed size
  EXPECT_EQ(form.font().pixelSize(), 11);
  EXPECT_EQ(form.Status->text(), QStringLiteral("Ready"));
  EXPECT_TRUE(form.cmdCheck->isEnabled());
  EXPECT_FALSE(form.cmdStop->isEnabled());
  EXPECT_EQ(form.cmdCheck->text(), QStringLiteral("&Check"));
  EXPECT_EQ(form.cmdStop->text(), QStringLiteral("&Stop"));
  EXPECT_EQ(form.ProgressFile->value(), 0);
  EXPECT_EQ(form.ProgressDisk->value(), 0);
  EXPECT_FALSE(form.LogPath.empty());

  const char* cells[4][3] = {
      {"", " File", " Drive"}, {" Name", "", ""}, {" Read", "", ""}, {" Errors", "", ""}};
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 3; ++column)
      EXPECT_EQ(form.Cell(column, row).toStdString(), cells[row][column]) << "cell " << column << "," << row;

  struct Place {
    QWidget* widget;
    QRect rect;
  };
  for (const Place& p :
       {Place{form.cmdDrives, {16, 24, 145, 19}}, Place{form.Image1, {179, 22, 163, 25}},
        Place{form.Grid, {16, 64, 329, 89}}, Place{form.ProgressFile, {16, 184, 329, 17}},
        Place{form.ProgressDisk, {16, 232, 329, 17}}, Place{form.cmdCheck, {16, 264, 75, 25}},
        Place{form.cmdStop, {270, 264, 75, 25}}, Place{form.Status, {0, 303, 362, 19}}})
    EXPECT_EQ(p.widget->geometry(), p.rect) << p.widget->metaObject()->className();
  EXPECT_EQ(form.Image1->sizeHint(), QSize(163, 25));
  // The heading column, then the two columns the check fills.
  EXPECT_EQ(form.Grid->verticalHeader()->width(), 96);
  EXPECT_EQ(form.Grid->columnWidth(0), 130);
  EXPECT_EQ(form.Grid->columnWidth(1), 96);
  EXPECT_EQ(form.Grid->horizontalHeader()->height(), 20);
  EXPECT_EQ(form.Grid->rowHeight(2), 20);
  // The tab order is in test_access.cpp.
}

// The logo at twice the scale (a 2x screen) is drawn anew with twice the
// pixels, not blown up from the small picture: its edges have detail that
// a 2x enlargement of the 1x drawing cannot have.
TEST(Window, LogoIsSharpAtTwiceTheScale) {
  TForm1 form(Machine(kFixtures + "fixed-and-network"));
  auto draw = [&](qreal ratio) {
    QImage image(form.Image1->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    form.Image1->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
  };
  const QImage single = draw(1);
  const QImage twice = draw(2);
  ASSERT_EQ(twice.size(), QSize(326, 50));
  const QImage enlarged = single.scaled(twice.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  int differing = 0;
  for (int y = 0; y < twice.height(); ++y)
    for (int x = 0; x < twice.width(); ++x) differing += twice.pixel(x, y) != enlarged.pixel(x, y);
  EXPECT_GT(differing, 500) << "the 2x logo looks like the 1x one enlarged";
  // The same picture: a 2x drawing scaled down matches the 1x one closely.
  const QImage reduced = twice.scaled(single.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  int far = 0;
  for (int y = 0; y < single.height(); ++y)
    for (int x = 0; x < single.width(); ++x) {
      const QColor a = single.pixelColor(x, y), b = reduced.pixelColor(x, y);
      far += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 120;
    }
  EXPECT_LT(far, single.width() * single.height() / 20);
}

TEST(Window, DriveFilterOnCapturedMachines) {
  struct Case {
    const char* machine;
    std::vector<std::string> entries;  // leading part of each entry
    int selected;
  };
  const Case cases[] = {
      // A floppy and an optical drive beside a fixed disk.
      {"floppy-and-cdrom", {"/dev/fd0 (not mounted)", "/dev/sr0 cdrom (/media/cdrom)"}, 1},
      {"fixed-and-network", {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine);
    TForm1 form(Machine(kFixtures + c.machine));
    std::vector<std::string> entries;
    for (int i = 0; i < form.cmdDrives->count(); ++i)
      entries.push_back(form.cmdDrives->itemText(i).toStdString());
    EXPECT_EQ(entries, c.entries);
    EXPECT_EQ(form.cmdDrives->currentIndex(), c.selected);
  }
}

TEST(Window, DriveListFollowsTheMachineAndKeepsTheChoice) {
  testing::TempDir machine;
  testing::WriteMachine(machine.Path(), testing::kRootMountLine, {{"sdb", "8:224"}, {"sdc", "8:225"}});
  TForm1 form(Machine(machine.Path()));
  ASSERT_EQ(form.cmdDrives->count(), 2);
  EXPECT_EQ(form.cmdDrives->currentIndex(), 1);
  form.cmdDrives->setCurrentIndex(0);  // the user picks sdb

  // A stick is plugged in: it shows up, and sdb stays selected.
  testing::WriteDisk(machine.Path(), {"sdd", "8:226"});
  ASSERT_TRUE(WaitUntil([&] { return form.cmdDrives->count() == 3; }, 10s));
  EXPECT_TRUE(form.cmdDrives->currentText().startsWith(QStringLiteral("/dev/sdb")));

  // The chosen one is pulled out: the last drive is selected again.
  ASSERT_TRUE(testing::RemoveTree(machine.Path("sys/block/sdb")));
  ASSERT_TRUE(WaitUntil([&] { return form.cmdDrives->count() == 2; }, 10s));
  EXPECT_TRUE(form.cmdDrives->currentText().startsWith(QStringLiteral("/dev/sdd")));
}

// Whole checks through the window, each ending in its notices.
struct CheckCase {
  const char* name;
  std::vector<Fault> faults;
  std::vector<Notice> notices;
  const char* errorsCell;
  friend void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }
};

class WindowCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(WindowCheck, RunsToTheEnd) {
  ZODIZEDE_REQUIRE_FUSE();
  const CheckCase& c = GetParam();
  TestVolume volume({{"a", 100 * 1024}, {"dir/b", 3 * kBlockSize}, {"dir/sub/c", 0}}, c.faults);
  TForm1 form(Machine(volume.Root()));
  form.LogPath = volume.LogPath();
  form.show();
  ASSERT_EQ(form.cmdDrives->count(), 1);
  QSignalSpy titles(&form, &QWidget::windowTitleChanged);

  QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
  // Prepared: before any display step has run.
  EXPECT_FALSE(form.cmdCheck->isEnabled());
  EXPECT_TRUE(form.cmdStop->isEnabled());
  EXPECT_EQ(form.Cell(1, 1), QStringLiteral("Scanning..."));

  const std::vector<Notice> notices = AnswerNotices(form, [&](QMessageBox*) {
    // The job waits for the notice; the window is usable, Stop still on,
    // and pressing it now changes nothing of the outcome.
    EXPECT_EQ(form.Cell(2, 1), QStringLiteral("TESTVOL (vfat)"));  // found by the job
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Zodizede"));
    EXPECT_TRUE(form.cmdStop->isEnabled());
    EXPECT_TRUE(form.isEnabled());
    QTest::mouseClick(form.cmdStop, Qt::LeftButton);
  });
  EXPECT_EQ(notices, c.notices);

  EXPECT_EQ(form.Status->text(), QStringLiteral("Done"));
  EXPECT_TRUE(form.cmdCheck->isEnabled());
  EXPECT_FALSE(form.cmdStop->isEnabled());
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Zodizede"));
  EXPECT_EQ(form.Cell(1, 2), QStringLiteral("3 files"));
  EXPECT_EQ(form.Cell(2, 2), QStringLiteral(" 0.3 MB"));  // 292 KiB
  EXPECT_EQ(form.Cell(2, 3), QString::fromLatin1(c.errorsCell));
  EXPECT_EQ(form.ProgressFile->value(), 100);
  // The title carried the volume bar's position during the walk.
  ASSERT_GE(titles.count(), 2);
  const QString during = titles.at(0).at(0).toString();
  EXPECT_TRUE(during.endsWith(QStringLiteral("% Zodizede"))) << during.toStdString();
  EXPECT_EQ(titles.last().at(0).toString(), QStringLiteral("Zodizede"));

  const std::string log = ReadText(volume.LogPath());
  EXPECT_NE(log.find("TESTVOL (vfat)"), std::string::npos) << log;
  EXPECT_NE(log.find("DIR:   " + volume.MountPoint() + "/dir/sub"), std::string::npos) << log;
  // The job's thread has been joined once its end was shown.
  EXPECT_TRUE(WaitUntil([&] { return form.CurrentScan == nullptr; }, 5s));
}

INSTANTIATE_TEST_SUITE_P(Window, WindowCheck,
                         ::testing::Values(CheckCase{"Clean", {}, {kChecked}, "0"},
                                           CheckCase{"ReadErrors",
                                                     {Fault::Eio("/dir/b", kBlockSize, kBlockSize + 1)},
                                                     {kChecked, kErrors},
                                                     "1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Window, NoDriveEndsNotSuccessfulWithButtonsAtRest) {
  TForm1 form(Machine(kFixtures + "fixed-and-network"));
  testing::TempDir logDir;
  form.LogPath = logDir.Path("ravide.log");
  QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
  EXPECT_EQ(AnswerNotices(form), std::vector<Notice>{kFailed});
  EXPECT_TRUE(form.cmdCheck->isEnabled());
  EXPECT_FALSE(form.cmdStop->isEnabled());
  EXPECT_EQ(form.Status->text(), QStringLiteral("Ready"));  // the job never measured anything
  EXPECT_EQ(form.Cell(1, 1), QStringLiteral("Scanning..."));
  EXPECT_EQ(form.Cell(2, 1), QString());  // nothing known, nothing made up
  EXPECT_FALSE(std::ifstream(form.LogPath).good());
}

TEST(Window, LogoOpensTheHomePageAndTheMenuOffersAbout) {
  TForm1 form(Machine(kFixtures + "fixed-and-network"));
  form.show();
  UrlCatcher catcher;
  const QString address = window::HomepageAddress();
  const QString scheme = QUrl(address).scheme();
  QDesktopServices::setUrlHandler(scheme, &catcher, "open");

  QTest::mouseClick(form.Image1, Qt::LeftButton);
  form.HomepageItem->trigger();
  QDesktopServices::unsetUrlHandler(scheme);
  EXPECT_EQ(catcher.opened, (QList<QUrl>{QUrl(address), QUrl(address)}));

  ASSERT_EQ(form.PopupMenu1->actions().size(), 2);
  EXPECT_EQ(form.PopupMenu1->actions().at(0), form.About1);
  EXPECT_EQ(form.About1->text(), QStringLiteral("&About"));
  EXPECT_EQ(form.HomepageItem->text(), QStringLiteral("Homepage: ") + address);

  form.About1->trigger();
  QMessageBox* about = WaitForBox("AboutBox", 5s);
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->windowTitle(), QStringLiteral("Zodizede"));
  EXPECT_EQ(about->icon(), QMessageBox::Information);
  EXPECT_TRUE(about->text().startsWith(QStringLiteral("Zodizede " ZODIZEDE_VERSION)));
  EXPECT_TRUE(about->text().endsWith(address));
  ClickOk(about);
}

TEST(Window, StopMidWalk) {
  ZODIZEDE_REQUIRE_FUSE();
  // 64 blocks of 20 ms each: long enough to press Stop in the middle.
  TestVolume volume({{"big", 4 << 20}, {"sub/later", 1000}}, {Fault::Slow("/big", 20000)});
  TForm1 form(Machine(volume.Root()));
  form.LogPath = volume.LogPath();
  QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return form.ProgressFile->value() > 0; }));

  // The About box does not hold up the check.
  form.About1->trigger();
  QMessageBox* about = WaitForBox("AboutBox", 5s);
  ASSERT_NE(about, nullptr);
  const int reached = form.ProgressFile->value();
  EXPECT_TRUE(WaitUntil([&] { return form.ProgressFile->value() > reached; }, 10s));
  ClickOk(about);

  QTest::mouseClick(form.cmdStop, Qt::LeftButton);
  EXPECT_EQ(form.Status->text(), QStringLiteral("PLEASE WAIT, terminating the scan"));
  const std::vector<Notice> notices = AnswerNotices(form, [&](QMessageBox*) {
    EXPECT_EQ(form.Status->text(), QStringLiteral("PLEASE WAIT, terminating the scan"));
  });
  EXPECT_EQ(notices, std::vector<Notice>{kFailed});
  EXPECT_EQ(form.Status->text(), QStringLiteral("Done"));
  EXPECT_EQ(form.Cell(1, 2), QStringLiteral("1 file"));  // "later" was never reached
  EXPECT_NE(ReadText(volume.LogPath()).find("Operation was not successfull."), std::string::npos);
  EXPECT_TRUE(form.cmdCheck->isEnabled());
  EXPECT_FALSE(form.cmdStop->isEnabled());
}

TEST(Window, SecondCheckShowsThePreviousCountsUntilItsFirstFile) {
  ZODIZEDE_REQUIRE_FUSE();
  TestVolume first({{"d/a", kBlockSize}, {"d/b", kBlockSize}, {"d/c", 2 * kBlockSize}});
  struct Shown {
    QString files, megabytes, errors;
    int fileBar;
    bool operator==(const Shown&) const = default;
  };
  auto shown = [](TForm1& form) {
    return Shown{form.Cell(1, 2), form.Cell(2, 2), form.Cell(2, 3), form.ProgressFile->value()};
  };

  TForm1 form(Machine(first.Root()));
  form.LogPath = first.LogPath();
  QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
  EXPECT_EQ(AnswerNotices(form), std::vector<Notice>{kChecked});
  const Shown before = shown(form);
  EXPECT_EQ(before, (Shown{"3 files", " 0.2 MB", "0", 100}));

  // Again on the same volume: right after the click, before any display step.
  QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
  EXPECT_EQ(shown(form), before);
  EXPECT_EQ(form.Cell(1, 1), QStringLiteral("Scanning..."));
  EXPECT_EQ(AnswerNotices(form), std::vector<Notice>{kChecked});
  EXPECT_EQ(shown(form), before);  // the same volume again, from zero

  // A volume without files never reaches a file: the counts stay to the end.
  ASSERT_TRUE(testing::RemoveTree(first.Source("d")));
  QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
  EXPECT_EQ(AnswerNotices(form), std::vector<Notice>{kChecked});
  EXPECT_EQ(shown(form), before);
  EXPECT_EQ(form.Cell(1, 1), QStringLiteral("Scanning..."));
}

}  // namespace
}  // namespace zodizede

#include "test_window.moc"
