// The main window on the offscreen platform: its start state, the drive
// selector on captured machines, and whole checks of volumes served by the
// fault filesystem, driven through the window's own buttons, also with a UI
// thread that is busy or held.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <QHeaderView>
#include <QImage>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <tuple>

#include "log/scanlog.h"
#include "machine.h"
#include "platform/volume.h"
#include "scan/progress.h"
#include "scan/walk.h"
#include "version.h"
#include "window.h"
#include "window/applicationtitle.h"
#include "window/filechooser.h"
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
using window::DriveComboBox;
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
const Notice& kCheckedWrong = testing::kNoticeCheckedWrong;
const Notice& kErrors = testing::kNoticeErrors;
const Notice& kFailed = testing::kNoticeFailed;
const Notice kNoDrive{kNoDriveNotice, QMessageBox::Warning};

TEST(Window, ChecksumFindingsInTheSummaryWithTheFilesInItsDetails) {
  TestVolume volume({{"a", 1000}, {"d/b", 70000}, {"d/c", 10}, {"gone", 3}});
  testing::RunOptions options;
  options.workingDirectory = volume.Source("");
  const auto sums = testing::Run({"sha256sum", "a", "d/b", "d/c", "gone"}, 30s, options);
  ASSERT_EQ(sums.exitCode, 0) << sums.err;
  testing::WriteFile(volume.Source("SHA256SUMS"), sums.out);
  // Same size, other bytes: what a stick returning stale blocks looks like.
  testing::WriteFile(volume.Source("d/b"), std::string(70000, 'x'));
  ASSERT_EQ(::unlink(volume.Source("gone").c_str()), 0);

  TForm1 form(Machine(volume.Root()));
  form.LogPath = volume.LogPath();
  QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
  QString details;
  const std::vector<Notice> notices =
      AnswerNotices(form, [&](QMessageBox* box) { details = box->detailedText(); });
  // Every file read, and yet the outcome warns; the summary counts a line
  // per kind.
  EXPECT_EQ(notices, (std::vector<Notice>{kCheckedWrong,
                                          {"1 file differs from the checksum lists on the medium.\n"
                                           "1 file named by the checksum lists on the medium is missing.",
                                           QMessageBox::Warning}}));
  const QString root = QString::fromStdString(volume.MountPoint());
  EXPECT_EQ(details, "Differ:\n" + root + "/d/b\n\nMissing:\n" + root +
                         "/gone\n\nLog: " + QString::fromStdString(volume.LogPath()));
  // The grid's Errors count stays the failed reads.
  EXPECT_EQ(form.Cell(2, 3), QStringLiteral("0"));

  // Nothing differs: only what the record saw (the list rewritten).
  testing::WriteFile(volume.Source("SHA256SUMS"), std::string_view("# nothing listed\n"));
  QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
  const std::vector<Notice> again = AnswerNotices(form);
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(again[0], kChecked);
  EXPECT_EQ(again[1].icon, QMessageBox::Information);
  EXPECT_TRUE(again[1].text.endsWith(QStringLiteral(": 1 file modified"))) << again[1];
}

TEST(Window, StartState) {
  TForm1 form(Machine(kFixtures + "floppy-and-cdrom"));
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Zodizede"));
  // The design's size is the least; the window can grow.
  EXPECT_GE(form.width(), 362);
  EXPECT_GE(form.height(), 322);
  EXPECT_GE(form.minimumWidth(), 362);
  EXPECT_GT(form.maximumWidth(), form.minimumWidth());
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

  // The design's places, in its order: the drive list left of the logo,
  // then the grid, the two bars, Check and Stop at either end, the status
  // line along the bottom edge.
  const auto at = [](const QWidget* w) { return w->geometry(); };
  EXPECT_EQ(at(form.cmdDrives).left(), 16);
  EXPECT_LT(at(form.cmdDrives).right(), at(form.Image1).left());
  EXPECT_EQ(at(form.Image1).right(), form.width() - 17);
  EXPECT_LT(at(form.Image1).bottom(), at(form.Grid).top());
  EXPECT_LT(at(form.Grid).bottom(), at(form.ProgressFile).top());
  EXPECT_LT(at(form.ProgressFile).bottom(), at(form.ProgressDisk).top());
  EXPECT_LT(at(form.ProgressDisk).bottom(), at(form.cmdCheck).top());
  EXPECT_EQ(at(form.cmdCheck).top(), at(form.cmdStop).top());
  EXPECT_EQ(at(form.cmdCheck).left(), 16);
  EXPECT_EQ(at(form.cmdStop).right(), form.width() - 17);
  EXPECT_EQ(at(form.Status),
            QRect(0, form.height() - form.Status->height(), form.width(), form.Status->height()));
  EXPECT_EQ(form.Image1->size(), QSize(163, 25));
  // The heading column, then the two columns the check fills, at least as
  // wide as the design's.
  EXPECT_EQ(form.Grid->verticalHeader()->width(), 96);
  EXPECT_GE(form.Grid->columnWidth(0), 130);
  EXPECT_GE(form.Grid->columnWidth(1), 96);
  // Nothing selected in the empty grid.
  EXPECT_TRUE(form.Grid->selectedItems().isEmpty());
  EXPECT_EQ(form.Grid->currentItem(), nullptr);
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
      far +=
          std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 120;
    }
  EXPECT_LT(far, single.width() * single.height() / 20);
}

TEST(Window, DriveFilterOnCapturedMachines) {
  struct Case {
    const char* machine;
    std::vector<std::string> entries;
    int selected;
  };
  const std::string photos = "PHOTOS OF THE SUMMER HOLIDAY AT THE SEASIDE WITH THE WHOLE FAMILY";
  const Case cases[] = {
      // A floppy and an optical drive beside a fixed disk.
      {"floppy-and-cdrom", {"1.4 MB - /dev/fd0 (not mounted)", "cdrom, 700 MB - /dev/sr0 (/media/cdrom)"}, 1},
      {"fixed-and-network", {}, -1},
      // A mounted stick before a card reader's empty slots and an optical
      // drive whose disc nobody mounted: the stick is the one to check.
      {"card-reader",
       {photos + " - SanDisk Cruzer Blade, 14.9 GB - /dev/sdb1 (/media/user/" + photos + ")",
        "Generic- SD/MMC - /dev/sdc (no medium)", "Generic- Compact Flash - /dev/sdd (no medium)",
        "Generic- SM/xD-Picture - /dev/sde (no medium)", "Generic- MS/MS-Pro - /dev/sdf (no medium)",
        "HOLIDAY 2026 - HL-DT-ST DVDRAM GH24NSD1, 650 MB - /dev/sr0 (not mounted)"},
       0},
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

// The open list is wide enough for the entries that fit on the screen; the
// one that does not, and the closed selector (which shows little of any
// entry), carry the whole text as a tooltip. With no drive at all, the
// selector says so.
// Each entry leads with what tells drives apart and carries its whole text
// as a tooltip; the window's first size shows the selected entry whole, and
// a larger window gives the drive list, the grid and the bars the room.
TEST(Window, DriveEntriesShowWholeAndTheWindowGrowsWithThem) {
  TForm1 form(Machine(kFixtures + "card-reader"));
  form.show();
  DriveComboBox& drives = *form.cmdDrives;
  ASSERT_EQ(drives.count(), 6);
  for (int i = 0; i < drives.count(); ++i) {
    SCOPED_TRACE(drives.itemText(i).toStdString());
    EXPECT_FALSE(drives.itemText(i).startsWith(QStringLiteral("/dev/")));
    EXPECT_TRUE(drives.itemText(i).contains(QStringLiteral(" - /dev/")));
    EXPECT_EQ(drives.itemData(i, Qt::ToolTipRole).toString(), drives.itemText(i));
  }
  const auto whole = [&] {
    // The text, the icon before it and the arrow after it.
    return drives.fontMetrics().horizontalAdvance(drives.currentText()) + drives.iconSize().width() + 24 <=
           drives.width();
  };
  // Whole, unless the entry is wider than most of the screen (this one's
  // label is 66 characters): then the window takes that much.
  const int most = form.screen()->availableGeometry().width() * 9 / 10;
  EXPECT_TRUE(whole() || form.width() == most)
      << drives.currentText().toStdString() << " in " << drives.width() << " of a window " << form.width();
  // A usual stick's entry at the window's first size.
  TForm1 stick(Machine(kFixtures + "floppy-and-cdrom"));
  stick.show();
  EXPECT_TRUE(stick.cmdDrives->fontMetrics().horizontalAdvance(stick.cmdDrives->currentText()) +
                  stick.cmdDrives->iconSize().width() + 24 <=
              stick.cmdDrives->width());
  EXPECT_EQ(drives.toolTip(), drives.currentText());
  drives.setCurrentIndex(5);
  EXPECT_EQ(drives.toolTip(), drives.itemText(5));

  const int list = drives.width(), grid = form.Grid->width(), bar = form.ProgressFile->width();
  form.resize(form.width() + 200, form.height() + 50);
  QCoreApplication::processEvents();
  EXPECT_EQ(drives.width(), list + 200);
  EXPECT_EQ(form.Grid->width(), grid + 200);
  EXPECT_EQ(form.ProgressFile->width(), bar + 200);
  EXPECT_EQ(form.ProgressDisk->width(), bar + 200);

  TForm1 empty(Machine(kFixtures + "fixed-and-network"));
  empty.show();
  EXPECT_EQ(empty.cmdDrives->currentIndex(), -1);
  EXPECT_EQ(empty.cmdDrives->placeholderText(), QStringLiteral("No CD, DVD, USB or card drive found"));
  EXPECT_LE(empty.cmdDrives->fontMetrics().horizontalAdvance(empty.cmdDrives->placeholderText()) + 24,
            empty.cmdDrives->width());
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
  EXPECT_TRUE(form.cmdDrives->currentText().contains(QStringLiteral("/dev/sdb")));

  // The chosen one is pulled out: the last drive is selected again.
  ASSERT_TRUE(testing::RemoveTree(machine.Path("sys/block/sdb")));
  ASSERT_TRUE(WaitUntil([&] { return form.cmdDrives->count() == 2; }, 10s));
  EXPECT_TRUE(form.cmdDrives->currentText().contains(QStringLiteral("/dev/sdd")));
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

INSTANTIATE_TEST_SUITE_P(
    Window, WindowCheck,
    ::testing::Values(CheckCase{"Clean", {}, {kChecked}, "0"},
                      CheckCase{"ReadErrors",
                                {Fault::Eio("/dir/b", kBlockSize, kBlockSize + 1)},
                                {kCheckedWrong, kErrors, {"1 file could not be read", QMessageBox::Warning}},
                                "1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Window, NoDriveEndsNotSuccessfulWithButtonsAtRest) {
  TForm1 form(Machine(kFixtures + "fixed-and-network"));
  testing::TempDir logDir;
  form.LogPath = logDir.Path("ravide.log");
  QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
  // Not the bare failure: what is missing, and what to do; while it is up
  // the window is at rest already.
  EXPECT_EQ(AnswerNotices(form,
                          [&](QMessageBox*) {
                            EXPECT_TRUE(form.cmdCheck->isEnabled());
                            EXPECT_FALSE(form.cmdStop->isEnabled());
                            EXPECT_EQ(form.Cell(1, 1), QString());
                          }),
            std::vector<Notice>{kNoDrive});
  EXPECT_TRUE(form.cmdCheck->isEnabled());
  EXPECT_FALSE(form.cmdStop->isEnabled());
  EXPECT_EQ(form.Status->text(), QStringLiteral("Ready"));  // the job never measured anything
  EXPECT_EQ(form.Cell(1, 1), QString());                    // as before Check: nothing was scanned
  EXPECT_EQ(form.Cell(2, 1), QString());                    // nothing known, nothing made up
  EXPECT_FALSE(std::ifstream(form.LogPath).good());
}

// F1, the logo and the menu's "Manual" open the manual from the first place
// that holds it: in a build that is not installed, the source tree's; with
// none, a notice says where it would be.
TEST(Window, LogoAndF1OpenTheManualAndTheMenuOffersAbout) {
  TForm1 form(Machine(kFixtures + "fixed-and-network"));
  form.show();
  form.activateWindow();
  UrlCatcher catcher;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
  QTest::mouseClick(form.Image1, Qt::LeftButton);
  form.HomepageItem->trigger();  // F1: in test_access.cpp
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_EQ(catcher.opened.size(), 2);
  const QString manual = catcher.opened.first().toLocalFile();
  EXPECT_EQ(catcher.opened, (QList<QUrl>(2, QUrl::fromLocalFile(manual))));
  EXPECT_TRUE(window::ManualPlaces().contains(manual)) << manual.toStdString();
  EXPECT_TRUE(manual.endsWith(QStringLiteral("/manual/index.html"))) << manual.toStdString();
  EXPECT_TRUE(QFileInfo(manual).isFile());

  // Nowhere to be found: where it would be installed.
  testing::TempDir nowhere;
  TForm1::Options options = Machine(kFixtures + "fixed-and-network");
  options.manualPlaces = QStringList{QString::fromStdString(nowhere.Path("installed/index.html")),
                                     QString::fromStdString(nowhere.Path("source/index.html"))};
  TForm1 bare(options);
  bare.show();
  bare.HomepageItem->trigger();
  QMessageBox* missing = WaitForBox("ManualMissing", 5s);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->text(), QStringLiteral("The manual is not installed. It would be at ") +
                                 QString::fromStdString(nowhere.Path("installed/index.html")) +
                                 QLatin1Char('.'));
  ClickOk(missing);

  // There, but nothing on the desktop opens it (the offscreen platform has no
  // desktop services; an X server's would start a browser).
  if (QGuiApplication::platformName() == QStringLiteral("offscreen")) {
    form.HomepageItem->trigger();
    QMessageBox* unopened = WaitForBox("ManualNotOpened", 5s);
    ASSERT_NE(unopened, nullptr);
    EXPECT_EQ(unopened->text(), QStringLiteral("Nothing could open the manual ") + manual +
                                    QStringLiteral(". Open it with a web browser."));
    ClickOk(unopened);
  }

  ASSERT_EQ(form.PopupMenu1->actions().size(), 10);
  EXPECT_EQ(form.PopupMenu1->actions().at(0), form.About1);
  EXPECT_EQ(form.PopupMenu1->actions().at(2), form.HistoryItem);
  EXPECT_EQ(form.PopupMenu1->actions().at(3), form.AllMediaItem);
  EXPECT_EQ(form.PopupMenu1->actions().at(4), form.RescueItem);
  EXPECT_EQ(form.PopupMenu1->actions().at(5), form.SaveReportItem);
  EXPECT_EQ(form.PopupMenu1->actions().at(6), form.SurfaceItem);
  EXPECT_TRUE(form.PopupMenu1->actions().at(7)->isSeparator());
  // The batch's two switches, off at start whatever the last run left.
  for (const auto& [index, item, text] : {std::tuple{8, form.BatchItem, "Check Each Medium When Inserted"},
                                          std::tuple{9, form.EjectItem, "Eject When Done"}}) {
    EXPECT_EQ(form.PopupMenu1->actions().at(index), item);
    EXPECT_EQ(item->text(), QString::fromLatin1(text));
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());
  }
  EXPECT_EQ(form.About1->text(), QStringLiteral("&About"));
  EXPECT_EQ(form.HomepageItem->text(), QStringLiteral("&Manual"));
  EXPECT_EQ(form.HomepageItem->shortcut(), QKeySequence(Qt::Key_F1));

  form.About1->trigger();
  QMessageBox* about = WaitForBox("AboutBox", 5s);
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->windowTitle(), QStringLiteral("Zodizede"));
  EXPECT_EQ(about->icon(), QMessageBox::Information);
  EXPECT_TRUE(about->text().startsWith(QStringLiteral("Zodizede " ZODIZEDE_VERSION)));
  EXPECT_TRUE(about->text().endsWith(QStringLiteral("Manual: F1")));
  ClickOk(about);
}

// The errors notice keeps its text; its details say where the log is, or
// why this check has none, and Open Log hands the log to the desktop, or
// says that nothing there opened it.
TEST(Window, ErrorsNoticeNamesTheLogAndOpensIt) {
  ZODIZEDE_REQUIRE_FUSE();
  TestVolume volume({{"a", 1000}, {"b", 1000}}, {Fault::Eio("/b", 0, 1)});
  UrlCatcher catcher;
  // The offscreen platform has no desktop services of its own: without the
  // catcher nothing opens a file (an X server's would start an editor).
  const bool unopenable = QGuiApplication::platformName() == QStringLiteral("offscreen");
  enum class Case { Written, InUse, NothingOpensIt };
  for (const Case c : {Case::Written, Case::InUse, Case::NothingOpensIt}) {
    if (c == Case::NothingOpensIt && !unopenable) continue;
    const bool inUse = c == Case::InUse;
    SCOPED_TRACE(inUse ? "log in use by another check" : "log written");
    if (c == Case::NothingOpensIt)
      QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    else
      QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    TForm1 form(Machine(volume.Root()));
    form.LogPath = volume.LogPath();
    form.show();
    // Another check holding the log, as a second program would.
    ScanLog other;
    if (inUse) {
      ASSERT_EQ(other.Open(volume.LogPath()), LogOpenResult::Opened);
    }
    catcher.opened.clear();

    QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([] { return testing::VisibleBox("Notice") != nullptr; }, 30s));
    EXPECT_EQ(testing::VisibleBox("Notice")->text(), kChecked.text);
    ClickOk(testing::VisibleBox("Notice"));
    ASSERT_TRUE(WaitUntil([] { return testing::VisibleBox("Notice") != nullptr; }, 30s));
    QMessageBox* errors = testing::VisibleBox("Notice");
    const QString path = QString::fromStdString(volume.LogPath());
    // The design's words while the log is there to see; else what became of it.
    EXPECT_EQ(errors->text(), inUse
                                  ? QStringLiteral("There were errors. The log ") + path +
                                        QStringLiteral(" is in use by another check; this check wrote none.")
                                  : kErrors.text);
    EXPECT_EQ(errors->findChild<QPushButton*>(QStringLiteral("OpenLog")) != nullptr, !inUse);
    ClickOk(errors);
    // The summary: the count, the damaged files, then the log.
    ASSERT_TRUE(WaitUntil([] { return testing::VisibleBox("Notice") != nullptr; }, 30s));
    QMessageBox* summary = testing::VisibleBox("Notice");
    EXPECT_EQ(summary->text(), QStringLiteral("1 file could not be read"));
    auto* open = summary->findChild<QPushButton*>(QStringLiteral("OpenLog"));
    EXPECT_TRUE(summary->detailedText().startsWith(QStringLiteral("Damaged files")));
    if (inUse) {
      EXPECT_TRUE(summary->detailedText().endsWith(
          QStringLiteral("\n\nThe log ") + path +
          QStringLiteral(" is in use by another check; this check wrote none.")));
      EXPECT_EQ(open, nullptr);
      ClickOk(summary);
    } else {
      EXPECT_TRUE(summary->detailedText().endsWith(QStringLiteral("\n\nLog: ") + path));
      ASSERT_NE(open, nullptr);
      EXPECT_EQ(open->text(), QStringLiteral("Open Log"));
      open->click();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      if (c == Case::Written) {
        EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(path)});  // and the box is closed
      } else {
        QMessageBox* unopened = WaitForBox("OpenLogFailed", 5s);
        ASSERT_NE(unopened, nullptr);
        EXPECT_EQ(unopened->text(), QStringLiteral("Nothing could open the log ") + path +
                                        QStringLiteral(". Open it with a text editor."));
        ClickOk(unopened);
      }
    }
    ASSERT_TRUE(WaitUntil([&] { return !form.ScanRunning(); }, 30s));
    const std::string log = ReadText(volume.LogPath());
    if (inUse)
      EXPECT_EQ(log, "");  // the other check's, untouched
    else
      EXPECT_NE(log.find("ERROR: b\n"), std::string::npos) << log;
  }
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

// After a check, the logo's menu saves its report where the person says: a
// page, or PREMIS events for a name ending in .xml.
TEST(Window, SaveReportAfterACheck) {
  ZODIZEDE_REQUIRE_FUSE();
  TestVolume volume({{"a", 1000}, {"b", 70000}}, {Fault::Eio("/b", 8192, 8193)});
  TForm1 form(Machine(volume.Root()));
  form.LogPath = volume.LogPath();
  form.show();
  EXPECT_FALSE(form.SaveReportItem->isEnabled());  // nothing checked yet
  QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
  AnswerNotices(form);
  ASSERT_TRUE(WaitUntil([&] { return !form.ScanRunning(); }, 30s));
  ASSERT_TRUE(form.SaveReportItem->isEnabled());
  EXPECT_EQ(form.SaveReportItem->text(), QStringLiteral("Save Report..."));

  testing::TempDir reports;
  for (const std::string name : {"card.html", "card.xml"}) {
    SCOPED_TRACE(name);
    form.SaveReportItem->trigger();
    auto* dialog = form.findChild<QFileDialog*>(QStringLiteral("SaveReport"));
    ASSERT_NE(dialog, nullptr);
    dialog->selectFile(QString::fromStdString(reports.Path(name)));
    QMetaObject::invokeMethod(dialog, "accept");  // as Save does
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const std::string saved = ReadText(reports.Path(name));
    const std::string damaged = volume.MountPoint() + "/b: reads to byte 8192 of 70000 (11%)";
    if (name == "card.html") {
      EXPECT_NE(saved.find("<title>Check of "), std::string::npos) << saved;
      EXPECT_NE(saved.find(damaged), std::string::npos) << saved;
      EXPECT_NE(saved.find("<polyline"), std::string::npos) << saved;
    } else {
      EXPECT_NE(saved.find("<premis:eventOutcome>fail</premis:eventOutcome>"), std::string::npos) << saved;
      EXPECT_NE(saved.find("unreadable: " + volume.MountPoint() + "/b (8192 of 70000 bytes read)"),
                std::string::npos)
          << saved;
    }
  }
}

// Every file chooser of the window (Save Report, Save Picture, the rescue
// folder) is Qt's own dialog, the same on every desktop and one the tests
// answer, starts in the home folder and is gone once closed.
TEST(Window, FileChoosersAreQtsOwnStartAtHomeAndGoWhenClosed) {
  QWidget parent;
  QPointer<QFileDialog> dialog =
      window::FileChooser(&parent, QStringLiteral("Save It"), QStringLiteral("SaveIt"));
  ASSERT_FALSE(dialog.isNull());
  EXPECT_EQ(parent.findChild<QFileDialog*>(QStringLiteral("SaveIt")), dialog.data());
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save It"));
  EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_EQ(dialog->directory().absolutePath(), QDir::home().absolutePath());
  dialog->open();
  dialog->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialog.isNull());
}

// The rescue's folder chooser, shown, answered with `folder` as Choose
// answers (the dialog's own way from a typed path to a folder is Qt's).
void ChooseRescueFolder(TForm1& form, const std::string& folder) {
  QFileDialog* shown = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    for (QFileDialog* dialog : form.findChildren<QFileDialog*>(QStringLiteral("RescueFolder")))
      if (dialog->isVisible()) shown = dialog;
    return shown != nullptr;
  }));
  emit shown->fileSelected(QString::fromStdString(folder));
  shown->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Rescue Files... asks for a folder, then checks and copies: the whole file
// whole, the damaged one with zeros in its one unreadable page, its mapfile
// beside the tree, and the summary says what was saved.
TEST(Window, RescueFilesCopiesWhatReadsIntoTheChosenFolder) {
  ZODIZEDE_REQUIRE_FUSE();
  TestVolume volume({{"a", 1000}, {"d/b", 70000}}, {Fault::Eio("/d/b", 8192, 8193)});
  TForm1 form(Machine(volume.Root()));
  form.LogPath = volume.LogPath();
  form.show();
  emit form.PopupMenu1->aboutToShow();
  ASSERT_TRUE(form.RescueItem->isEnabled());
  EXPECT_EQ(form.RescueItem->text(), QStringLiteral("Rescue Files..."));

  testing::TempDir rescue;
  form.RescueItem->trigger();
  ChooseRescueFolder(form, rescue.Path());
  const std::vector<Notice> notices = AnswerNotices(form);
  ASSERT_TRUE(WaitUntil([&] { return !form.ScanRunning(); }, 30s));
  ASSERT_EQ(notices.size(), 3u);
  EXPECT_NE(
      notices[2].text.indexOf(QStringLiteral("Rescued into %1: 1 file saved whole, "
                                             "1 file saved in part (94% of their bytes), 0 files not saved")
                                  .arg(QString::fromStdString(rescue.Path()))),
      -1)
      << notices[2].text.toStdString();

  EXPECT_EQ(ReadText(rescue.Path("a")), ReadText(volume.Source("a")));
  const std::string b = ReadText(rescue.Path("d/b"));
  ASSERT_EQ(b.size(), 70000u);
  std::string expected = ReadText(volume.Source("d/b"));
  expected.replace(8192, 4096, 4096, '\0');
  EXPECT_TRUE(b == expected);
  EXPECT_TRUE(std::filesystem::is_regular_file(rescue.Path(".zodizede-rescue/maps/d/b.map")));

  // A folder on the medium itself is refused before anything is read.
  form.RescueItem->trigger();
  ChooseRescueFolder(form, volume.MountPoint() + "/d");
  const std::vector<Notice> refused = AnswerNotices(form);
  ASSERT_FALSE(refused.empty());
  EXPECT_NE(refused[0].text.indexOf(QStringLiteral("lies on the medium being checked")), -1)
      << refused[0].text.toStdString();
}

// A check that found a damaged file offers the rescue in its summary, and
// the rescue's own summary offers the folder it filled.
TEST(Window, TheSummaryOffersTheRescueAndTheRescueItsFolder) {
  ZODIZEDE_REQUIRE_FUSE();
  TestVolume volume({{"a", 1000}, {"d/b", 70000}}, {Fault::Eio("/d/b", 8192, 8193)});
  TForm1 form(Machine(volume.Root()));
  form.LogPath = volume.LogPath();
  form.show();
  QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
  int offered = 0;
  AnswerNotices(form, [&](QMessageBox* box) {
    EXPECT_EQ(box->findChild<QPushButton*>(QStringLiteral("OpenRescueFolder")), nullptr);
    if (auto* rescue = box->findChild<QPushButton*>(QStringLiteral("RescueFiles"))) {
      ++offered;
      EXPECT_EQ(rescue->text(), QStringLiteral("Rescue Files..."));
      rescue->click();
    }
  });
  EXPECT_EQ(offered, 1) << "once, in the summary";
  testing::TempDir rescue;
  ChooseRescueFolder(form, rescue.Path());
  ASSERT_TRUE(form.ScanRunning()) << "the rescue starts at once";

  UrlCatcher catcher;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
  int folders = 0;
  const std::vector<Notice> rescued = AnswerNotices(form, [&](QMessageBox* box) {
    EXPECT_EQ(box->findChild<QPushButton*>(QStringLiteral("RescueFiles")), nullptr);
    if (auto* open = box->findChild<QPushButton*>(QStringLiteral("OpenRescueFolder"))) {
      ++folders;
      open->click();
    }
  });
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_FALSE(rescued.empty());
  EXPECT_EQ(folders, 1) << rescued.back().text.toStdString();
  EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(rescue.Path()))});
  EXPECT_EQ(ReadText(rescue.Path("a")), ReadText(volume.Source("a")));
}

// A copy of a disc in the window's one drive, labelled label, rescued into
// folder through Rescue Files...; ask answers the question whether to
// combine (none asked when it is empty). The notices, and the summary's
// details in details.
std::vector<Notice> RescueInWindow(const testing::FaultFs& fs, const std::string& label,
                                   const std::string& history, const std::string& folder,
                                   const std::function<void(QMessageBox*)>& ask = {},
                                   QString* details = nullptr) {
  testing::TempDir machine;
  testing::WriteSingleDriveMachine(machine.Path(), fs.MountPoint(), "vfat", label);
  TForm1::Options options = Machine(machine.Path());
  options.historyPath = history;
  TForm1 form(std::move(options));
  form.LogPath = machine.Path("ravide.log");
  form.show();
  form.RescueItem->trigger();
  ChooseRescueFolder(form, folder);
  if (ask) {
    QMessageBox* box = WaitForBox("CombineRescue");
    EXPECT_NE(box, nullptr) << "the window asks before it combines";
    if (box != nullptr) ask(box);
  }
  return AnswerNotices(form, [details](QMessageBox* box) {
    if (details != nullptr && !box->detailedText().isEmpty()) *details = box->detailedText();
  });
}

testing::FaultFsOptions Disc(const std::string& name) {
  testing::FaultFsOptions options;
  options.pageCache = true;  // the good pages before a failing one read, as from a disc
  options.fsName = "disc:/" + name;
  return options;
}

void Press(QMessageBox* box, const char* button) {
  auto* pressed = box->findChild<QPushButton*>(QString::fromLatin1(button));
  ASSERT_NE(pressed, nullptr) << button;
  pressed->click();
}

// Two copies of a disc with scratches in other places: the first rescued
// through the window, the second, once the window has asked, combined into
// the same folder: every file whole, byte for byte.
TEST(Window, RescueCombinesASecondCopyOfTheDiscWhenAsked) {
  ZODIZEDE_REQUIRE_FUSE();
  testing::TempDir first, second, record, rescue;
  testing::MakeTree(first.Path(), {{"x.bin", 300000}, {"sub/y.bin", 200000}, {"same.txt", 100}});
  ASSERT_EQ(testing::Run({"cp", "-a", first.Path() + "/.", second.Path()}, 30s).exitCode, 0);
  const std::string history = record.Path("history.sqlite");
  {
    testing::FaultFs one(
        first.Path(), {Fault::Eio("/x.bin", 0, 8192), Fault::Eio("/sub/y.bin", 100000, 120000)}, Disc("one"));
    const std::vector<Notice> notices = RescueInWindow(one, "FIRSTCOPY", history, rescue.Path());
    ASSERT_FALSE(notices.empty());
    EXPECT_NE(notices.back().text.indexOf(QStringLiteral("1 file saved whole, 2 files saved in part")), -1)
        << notices.back().text.toStdString();
  }
  testing::FaultFs two(
      second.Path(), {Fault::Eio("/x.bin", 200000, 210000), Fault::Eio("/sub/y.bin", 0, 4096)}, Disc("two"));
  QString asked;
  const std::vector<Notice> notices =
      RescueInWindow(two, "SECONDCOPY", history, rescue.Path(), [&](QMessageBox* box) {
        asked = box->text();
        EXPECT_EQ(box->findChild<QPushButton*>(QStringLiteral("Combine"))->text(), QStringLiteral("Combine"));
        EXPECT_EQ(box->findChild<QPushButton*>(QStringLiteral("Cancel"))->text(), QStringLiteral("Cancel"));
        Press(box, "Combine");
      });
  // What the folder holds, as the record of checks knows it, and what combining does.
  for (const QString& said :
       {QStringLiteral("The rescue folder %1 holds the rescue of another medium.")
            .arg(QString::fromStdString(rescue.Path())),
        QStringLiteral("That medium is FIRSTCOPY, last checked on "),
        QStringLiteral(
            "only where a file's size and date agree and every byte both media read is the same; files "
            "that differ are left as they are and named at the end.")})
    EXPECT_NE(asked.indexOf(said), -1) << asked.toStdString();
  ASSERT_FALSE(notices.empty());
  const QString summary = notices.back().text;
  for (const QString& said :
       {QStringLiteral("Rescued into %1: 2 files saved whole, 0 files saved in part, 0 files not saved")
            .arg(QString::fromStdString(rescue.Path())),
        QStringLiteral("2 files combined with the rescue folder's copies"),
        QStringLiteral("1 file was not read again: the rescue folder holds it whole already")})
    EXPECT_NE(summary.indexOf(said), -1) << summary.toStdString();
  EXPECT_EQ(summary.indexOf(QStringLiteral("left as the rescue folder had")), -1) << summary.toStdString();
  for (const char* name : {"x.bin", "sub/y.bin", "same.txt"})
    EXPECT_TRUE(testing::ReadFile(rescue.Path(name)) == testing::ReadFile(first.Path(name))) << name;
}

// A folder holding the rescue of an unrelated medium with files of the same
// names: Cancel leaves it as it was and reads nothing; Combine leaves each
// file that differs (in its bytes where both read, or in its size) as it
// was, and the summary's details name them.
TEST(Window, RescueCombineLeavesWhatDiffersAsItWasAndNamesIt) {
  ZODIZEDE_REQUIRE_FUSE();
  testing::TempDir first, other, record, rescue;
  testing::MakeTree(first.Path(), {{"conflict.bin", 100000}, {"resized.bin", 50000}});
  ASSERT_EQ(testing::Run({"cp", "-a", first.Path() + "/.", other.Path()}, 30s).exitCode, 0);
  {
    // Other bytes where both will read, the same size and time.
    struct stat st {};
    ASSERT_EQ(::stat(other.Path("conflict.bin").c_str(), &st), 0);
    const int fd = ::open(other.Path("conflict.bin").c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "XXXX", 4, 90000), 4);
    ::close(fd);
    const timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, other.Path("conflict.bin").c_str(), times, 0), 0);
  }
  testing::WriteFile(other.Path("resized.bin"), 60000);
  testing::WriteFile(other.Path("only-here.txt"), 10);
  const std::string history = record.Path("history.sqlite");
  {
    testing::FaultFs one(first.Path(),
                         {Fault::Eio("/conflict.bin", 0, 4096), Fault::Eio("/resized.bin", 0, 4096)},
                         Disc("one"));
    RescueInWindow(one, "FIRSTCOPY", history, rescue.Path());
  }
  const std::string conflict = testing::ReadFile(rescue.Path("conflict.bin"));
  const std::string resized = testing::ReadFile(rescue.Path("resized.bin"));
  const std::string state = testing::ReadFile(rescue.Path(".zodizede-rescue/state"));
  ASSERT_EQ(conflict.size(), 100000u);

  testing::FaultFs two(other.Path(), {Fault::Eio("/conflict.bin", 8192, 12288)}, Disc("other"));
  const std::vector<Notice> cancelled =
      RescueInWindow(two, "OTHER", history, rescue.Path(), [](QMessageBox* box) { Press(box, "Cancel"); });
  ASSERT_EQ(cancelled.size(), 1u);
  EXPECT_EQ(cancelled[0].text,
            QStringLiteral("The rescue folder %1 holds the rescue of another medium and was left as it was: "
                           "nothing was read.")
                .arg(QString::fromStdString(rescue.Path())));
  EXPECT_FALSE(std::filesystem::exists(rescue.Path("only-here.txt")));
  EXPECT_TRUE(testing::ReadFile(rescue.Path(".zodizede-rescue/state")) == state);

  QString details;
  const std::vector<Notice> notices = RescueInWindow(
      two, "OTHER", history, rescue.Path(), [](QMessageBox* box) { Press(box, "Combine"); }, &details);
  ASSERT_FALSE(notices.empty());
  EXPECT_NE(
      notices.back().text.indexOf(QStringLiteral(
          "2 files were left as the rescue folder had them: this medium's differ in size, date or bytes")),
      -1)
      << notices.back().text.toStdString();
  EXPECT_NE(notices.back().text.indexOf(QStringLiteral("0 files combined with the rescue folder's copies")),
            -1)
      << notices.back().text.toStdString();
  for (const std::string& named :
       {std::string("Left as the rescue folder had them:\n"),
        two.MountPoint() + "/conflict.bin: other bytes on this medium where both read\n",
        two.MountPoint() + "/resized.bin: another size or date on this medium\n"})
    EXPECT_NE(details.indexOf(QString::fromStdString(named)), -1) << details.toStdString();
  EXPECT_TRUE(testing::ReadFile(rescue.Path("conflict.bin")) == conflict)
      << "the folder's conflict.bin changed";
  EXPECT_TRUE(testing::ReadFile(rescue.Path("resized.bin")) == resized) << "the folder's resized.bin changed";
  EXPECT_TRUE(testing::ReadFile(rescue.Path("only-here.txt")) ==
              testing::ReadFile(other.Path("only-here.txt")));
}

// One large file on the volume: the volume bar, the title and the Read cell
// move while it is read, not only at its end, and a walk that reached its
// end leaves the bar full.
TEST(Window, ProgressMovesWithinALargeFileAndEndsFull) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_ROOT();  // the volume's own tmpfs
  // 64 blocks of 20 ms each.
  TestVolume volume({{"big", 4 << 20}}, {Fault::Slow("/big", 20000)}, {}, true);
  TForm1 form(Machine(volume.Root()));
  form.LogPath = volume.LogPath();
  form.show();
  struct Sample {
    int bar;
    QString read, title;
  };
  std::vector<Sample> duringFile;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (form.Cell(1, 1) == QStringLiteral("big") && form.ProgressFile->value() < 100)
      duringFile.push_back({form.ProgressDisk->value(), form.Cell(2, 2), form.windowTitle()});
  });
  watch.start(10);
  QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
  EXPECT_EQ(AnswerNotices(form), std::vector<Notice>{kChecked});
  watch.stop();

  std::set<int> bars;
  std::set<QString> reads, titles;
  for (const Sample& s : duringFile) {
    if (s.bar > 0 && s.bar < 100) bars.insert(s.bar);
    if (s.read != QStringLiteral(" 0.0 MB")) reads.insert(s.read);
    if (s.title != QStringLiteral("0% Zodizede")) titles.insert(s.title);
  }
  EXPECT_GE(bars.size(), 3u) << duringFile.size() << " samples";
  EXPECT_GE(reads.size(), 3u);
  EXPECT_GE(titles.size(), 3u);
  EXPECT_EQ(form.ProgressDisk->value(), 100);
  EXPECT_EQ(form.Cell(2, 2), QStringLiteral(" 4.0 MB"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Zodizede"));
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
  // What the record noticed is news, not a fault of the medium.
  const std::vector<Notice> emptied = AnswerNotices(form);
  ASSERT_EQ(emptied.size(), 2u);
  EXPECT_EQ(emptied[0], kChecked);
  EXPECT_EQ(emptied[1].icon, QMessageBox::Information);
  EXPECT_TRUE(emptied[1].text.startsWith(QStringLiteral("Since the check of "))) << emptied[1];
  EXPECT_TRUE(emptied[1].text.endsWith(QStringLiteral(": 3 files missing"))) << emptied[1];
  EXPECT_EQ(shown(form), before);
  EXPECT_EQ(form.Cell(1, 1), QStringLiteral("Scanning..."));
}

// The job publishes what the window shows and reads on; the window shows the
// newest of it once a frame. A window that is slow, or not running its event
// loop at all, must not hold up the reading, and must still end up showing
// the right counts and title.

// `count` files of 1-4 KiB spread over `directories` directories, added to
// the volume's source. Returns their bytes.
std::int64_t AddSmallFiles(const TestVolume& volume, int count, int directories) {
  // Names built by appending: GCC 12 warns falsely (-Wrestrict) on "d" + to_string(...) at -O2.
  const auto directory = [](int d) {
    std::string name = "d";
    name += std::to_string(d);
    return name;
  };
  std::int64_t total = 0;
  for (int d = 0; d < directories; ++d) testing::MakeDirs(volume.Source(directory(d)));
  for (int i = 0; i < count; ++i) {
    const std::uint64_t size = 1024 + (i * 997) % 3072;
    std::string name = directory(i % directories);
    name += "/f";
    name += std::to_string(i);
    testing::WriteFile(volume.Source(name), size);
    total += std::int64_t(size);
  }
  return total;
}

// Bytes the fault filesystem's server has read from its source: every byte
// the job reads passes through it, as the job drops each file's cached pages.
std::int64_t ServerBytesRead(pid_t server) {
  std::ifstream io("/proc/" + std::to_string(server) + "/io");
  std::string key;
  std::int64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

// What a finished check of `files` files and `bytes` bytes without a failed
// read leaves in the window.
void ExpectFinished(TForm1& form, int files, std::int64_t bytes) {
  EXPECT_EQ(form.Cell(2, 1), QStringLiteral("TESTVOL (vfat)"));
  // English plural, the locale's digit grouping ("1,501 files").
  EXPECT_EQ(form.Cell(1, 2), QStringLiteral("%1 files").arg(QLocale().toString(files)));
  EXPECT_EQ(form.Cell(2, 2), QString::fromStdString(MegabytesText(bytes)));
  EXPECT_EQ(form.Cell(2, 3), QStringLiteral("0"));
  EXPECT_EQ(form.ProgressFile->value(), 100);
  EXPECT_EQ(form.Status->text(), QStringLiteral("Done"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Zodizede"));
  EXPECT_TRUE(form.cmdCheck->isEnabled());
  EXPECT_FALSE(form.cmdStop->isEnabled());
}

TEST(WindowFrames, JobReadsEveryFileWhileTheWindowRunsNoEventLoop) {
  ZODIZEDE_REQUIRE_FUSE();
  TestVolume volume({{"top", 8 * 65536}});
  const std::int64_t bytes = 8 * 65536 + AddSmallFiles(volume, 300, 6);
  TForm1 form(Machine(volume.Root()));
  form.LogPath = volume.LogPath();
  form.show();
  const pid_t server = volume.Fs().ServerPid();
  const std::int64_t before = ServerBytesRead(server);
  ASSERT_GE(before, 0);

  QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
  // The UI thread is held from here until the job has read every byte (or
  // for half a minute, the case of a job that waits for the window): no
  // event is processed, so no display step can be carried out meanwhile.
  QElapsedTimer held;
  held.start();
  bool readAll = false;
  while (!readAll && held.elapsed() < 30000) {
    std::this_thread::sleep_for(5ms);
    readAll = ServerBytesRead(server) - before >= bytes;
  }
  EXPECT_TRUE(readAll) << "the job read " << ServerBytesRead(server) - before << " of " << bytes
                       << " bytes while the window ran no event loop for " << held.elapsed() << " ms";
  // Nothing was shown while the UI thread was held.
  EXPECT_EQ(form.Cell(1, 1), QStringLiteral("Scanning..."));

  EXPECT_EQ(AnswerNotices(form), std::vector<Notice>{kChecked});
  ExpectFinished(form, 301, bytes);
}

TEST(WindowFrames, ManySmallFilesWhileTheUiThreadIsKeptBusy) {
  ZODIZEDE_REQUIRE_FUSE();
  TestVolume volume({{"top", 3 * 65536 + 5}});
  const int directories = 12;
  const std::int64_t bytes = 3 * 65536 + 5 + AddSmallFiles(volume, 1500, directories);
  TForm1 form(Machine(volume.Root()));
  form.LogPath = volume.LogPath();
  form.show();
  QSignalSpy titles(&form, &QWidget::windowTitleChanged);

  // Every pass of the event loop spends 30 ms on other work: the window
  // shows a frame now and then, far fewer than the job publishes.
  QTimer busy;
  QObject::connect(&busy, &QTimer::timeout, [] {
    QElapsedTimer spent;
    spent.start();
    while (spent.elapsed() < 30) {
    }
  });
  busy.start(0);
  QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
  const std::vector<Notice> notices = AnswerNotices(form);
  busy.stop();

  EXPECT_EQ(notices, std::vector<Notice>{kChecked});
  ExpectFinished(form, 1501, bytes);
  // The title carried the volume bar's position on the way.
  ASSERT_GE(titles.count(), 2);
  EXPECT_TRUE(titles.at(0).at(0).toString().endsWith(QStringLiteral("% Zodizede")));
  EXPECT_EQ(titles.last().at(0).toString(), QStringLiteral("Zodizede"));

  // The log is the job's alone: every directory once, then the closing line.
  const std::string log = ReadText(volume.LogPath());
  for (int d = 0; d < directories; ++d) {
    const std::string line = "DIR:   " + volume.MountPoint() + "/d" + std::to_string(d) + "\n";
    const auto at = log.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    EXPECT_EQ(log.find(line, at + 1), std::string::npos) << line;
  }
  EXPECT_TRUE(log.ends_with("All done\n")) << log;
}

}  // namespace
}  // namespace zodizede
