// The window's surface scan: a real device (a loop device over an image the
// fault file system serves) read on the view's own thread, its picture
// asked and looked at pixel by pixel, its table of ranges and what they
// hold, Stop, and the picture saved.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

#include <chrono>
#include <functional>
#include <memory>

#include "scan/blocktimes.h"
#include "support.h"
#include "window.h"
#include "window/surfaceview.h"

namespace zodizede::window {
namespace {

using namespace std::chrono_literals;
using surface::Status;
using testing::DamagedDisk;
using testing::Fault;
using testing::FaultyDevice;
using testing::TempDir;
using testing::WaitUntil;
using window::TForm1;

constexpr std::int64_t kMiB = std::int64_t{1} << 20;

SurfaceDialog::Options WithHelper() {
  SurfaceDialog::Options options;
  options.layout.helper = ZODIZEDE_LAYOUT_HELPER;
  return options;
}

// Starts the scan and waits until it has ended and its ranges are named.
void ScanToTheEnd(SurfaceDialog& view, std::chrono::seconds limit = 120s) {
  QTest::mouseClick(view.StartButton, Qt::LeftButton);
  ASSERT_TRUE(view.Running());
  ASSERT_TRUE(
      WaitUntil([&] { return !view.Running() && !view.Naming() && view.StartButton->isEnabled(); }, limit))
      << view.Summary->text().toStdString();
}

// The share of a cell's pixels, as the picture was drawn, in a colour.
double Share(const QImage& image, const QRect& cell, const QColor& colour) {
  const qreal scale = image.devicePixelRatio();
  const QRect pixels = QRectF(QPointF(cell.topLeft()) * scale, QSizeF(cell.size()) * scale).toRect();
  int same = 0, all = 0;
  for (int y = pixels.top(); y <= pixels.bottom(); ++y)
    for (int x = pixels.left(); x <= pixels.right(); ++x, ++all)
      same += QColor(image.pixel(x, y)).rgb() == colour.rgb();
  return all > 0 ? static_cast<double>(same) / all : 0;
}

// The rows of the table with this status, as "holds" texts.
QStringList HoldsOfRows(const SurfaceDialog& view, const QString& status) {
  QStringList holds;
  const QStandardItemModel* model = view.RangeModel();
  for (int row = 0; row < model->rowCount(); ++row)
    if (model->item(row, SurfaceDialog::StatusColumn)->text() == status)
      holds << model->item(row, SurfaceDialog::Holds)->text();
  return holds;
}

// One unreadable place inside a file, one slow one inside another: the
// cells over them red and yellow in the view's own answer and on the
// screen, the rest green; the table and the list of hits name the files,
// the tooltip of the red cell too; the picture saves as a PNG of its size.
TEST(SurfaceView, ShowsWhereTheMediumIsDamagedAndWhatThePlacesHold) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_LOOP();
  ZODIZEDE_REQUIRE_PROGRAM("mkfs.ext4");
  ZODIZEDE_REQUIRE_PROGRAM("debugfs");
  TempDir source;
  testing::WriteFile(source.Path("bad.bin"), 256 * 1024);
  testing::WriteFile(source.Path("slow.bin"), 256 * 1024);
  // Slow far past a slow read's floor, as the engine's own test of it.
  constexpr std::uint64_t kSlowMicros = kSlowBlockFloorNs / 1000 * 6;
  DamagedDisk disk(source.Path(),
                   {{"bad.bin", 65536, 65536 + 8192}, {"slow.bin", 131072, 131072 + 4096, kSlowMicros}});
  const auto& placed = disk.DeviceRanges();
  ASSERT_EQ(placed.size(), 3u);  // bad.bin's two blocks, slow.bin's one
  const auto bad = static_cast<std::int64_t>(placed[0].first);
  const auto slow = static_cast<std::int64_t>(placed[2].first);

  SurfaceDialog view(disk.Device(), QStringLiteral("DAMAGED"), WithHelper());
  view.show();
  ScanToTheEnd(view);
  const SurfacePicture& picture = *view.Picture;
  const int badCell = picture.CellOf(bad), slowCell = picture.CellOf(slow);
  ASSERT_NE(badCell, slowCell);
  EXPECT_EQ(picture.CellStatus(badCell), Status::Unreadable);
  EXPECT_EQ(picture.CellStatus(slowCell), Status::Slow);
  const int goodCell = SurfacePicture::kCells - 1;
  EXPECT_EQ(picture.CellStatus(goodCell), Status::Good);

  // On the screen: each cell mostly its colour (a line between cells and the
  // pattern over it are the rest).
  const QImage image = view.Picture->grab().toImage();
  EXPECT_GT(Share(image, picture.CellRect(badCell), SurfacePicture::Colour(Status::Unreadable)), 0.4);
  EXPECT_GT(Share(image, picture.CellRect(slowCell), SurfacePicture::Colour(Status::Slow)), 0.4);
  EXPECT_GT(Share(image, picture.CellRect(goodCell), SurfacePicture::Colour(Status::Good)), 0.8);
  EXPECT_EQ(Share(image, picture.CellRect(goodCell), SurfacePicture::Colour(Status::Unreadable)), 0);

  // The table lists each place with what it holds, found from ext4's own structures.
  const QStringList unreadable = HoldsOfRows(view, QStringLiteral("unreadable"));
  ASSERT_EQ(unreadable.size(), 1) << view.Summary->text().toStdString();
  EXPECT_TRUE(unreadable[0].startsWith(QStringLiteral("file /bad.bin, its bytes 65")))
      << unreadable[0].toStdString();
  const QStringList slowRows = HoldsOfRows(view, QStringLiteral("slow"));
  ASSERT_EQ(slowRows.size(), 1);
  EXPECT_TRUE(slowRows[0].contains(QStringLiteral("file /slow.bin"))) << slowRows[0].toStdString();
  EXPECT_TRUE(HoldsOfRows(view, QStringLiteral("untried")).isEmpty());
  EXPECT_TRUE(view.Hits->toPlainText().contains(QStringLiteral("/bad.bin")))
      << view.Hits->toPlainText().toStdString();
  EXPECT_TRUE(view.Hits->toPlainText().contains(QStringLiteral("/slow.bin")));
  EXPECT_TRUE(view.Summary->text().startsWith(QStringLiteral("Scanned to the end.")))
      << view.Summary->text().toStdString();
  EXPECT_TRUE(view.Summary->text().contains(QStringLiteral("slow ranges: 1, unreadable ranges: 1")))
      << view.Summary->text().toStdString();
  const QString tip = picture.tip(badCell);
  EXPECT_TRUE(tip.contains(QStringLiteral("unreadable: bytes "))) << tip.toStdString();
  EXPECT_TRUE(tip.contains(QStringLiteral("file /bad.bin"))) << tip.toStdString();

  // Saved through the dialog: a PNG of the picture's size; a place that
  // cannot be written gets nothing, and the view says why.
  TempDir saved;
  ASSERT_TRUE(view.SaveButton->isEnabled());
  view.SaveButton->click();
  auto* dialog = view.findChild<QFileDialog*>(QStringLiteral("SavePicture"));
  ASSERT_NE(dialog, nullptr);
  dialog->selectFile(QString::fromStdString(saved.Path("surface.png")));
  QMetaObject::invokeMethod(dialog, "accept");  // as Save does
  const QImage png(QString::fromStdString(saved.Path("surface.png")), "PNG");
  ASSERT_FALSE(png.isNull());
  EXPECT_EQ(png.size(), image.size());
  const QString nowhere = QString::fromStdString(saved.Path("none/surface.png"));
  EXPECT_TRUE(view.SavePicture(nowhere).startsWith(QStringLiteral("The picture could not be saved as ")));
  EXPECT_FALSE(QFileInfo::exists(nowhere));
}

// Stop is taken at the next request: what was read stays, the rest grey
// and listed as untried; the view then scans again from the start.
TEST(SurfaceView, StopLeavesTheRestUntried) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_LOOP();
  constexpr std::int64_t kSize = 48 * kMiB;
  FaultyDevice device(kSize, {Fault::Slow(FaultyDevice::kImage, 20'000)});
  SurfaceDialog::Options options = WithHelper();
  options.requestBytes = 256 * 1024;
  SurfaceDialog view(device.Device(), QStringLiteral("slow"), options);
  view.show();
  QTest::mouseClick(view.StartButton, Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return view.Picture->CellStatus(0) == Status::Good; }, 30s));
  EXPECT_FALSE(view.StartButton->isEnabled());
  QTest::mouseClick(view.StopButton, Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return !view.Running() && view.StartButton->isEnabled(); }, 30s));
  EXPECT_TRUE(view.Summary->text().startsWith(QStringLiteral("Stopped: what was not reached is untried.")))
      << view.Summary->text().toStdString();
  const int last = SurfacePicture::kCells - 1;
  EXPECT_EQ(view.Picture->CellStatus(last), Status::Untried);
  const QImage image = view.Picture->grab().toImage();
  EXPECT_GT(Share(image, view.Picture->CellRect(last), SurfacePicture::Colour(Status::Untried)), 0.8);
  const QStandardItemModel* model = view.RangeModel();
  ASSERT_EQ(model->rowCount(), 2);
  EXPECT_EQ(model->item(0, SurfaceDialog::StatusColumn)->text(), QStringLiteral("good"));
  EXPECT_EQ(model->item(1, SurfaceDialog::StatusColumn)->text(), QStringLiteral("untried"));
  EXPECT_EQ(model->item(1, SurfaceDialog::To)->text().remove(QLatin1Char(',')), QString::number(kSize - 1));
  // Nothing named after a stop: what is untried is the rest of the device.
  EXPECT_TRUE(model->item(1, SurfaceDialog::Holds)->text().isEmpty());
}

// The record in use keeps each scan: the next scan of the medium (one FAT
// serial number, now served with a bad place) says what is new since in
// its summary and marks the row; a record that cannot be kept costs the
// scan nothing but one line.
TEST(SurfaceView, SaysWhatIsNewSinceTheScanBeforeAndMarksItsRow) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_LOOP();
  ZODIZEDE_REQUIRE_PROGRAM("mkfs.vfat");
  TempDir work;
  const testing::RunResult made =
      testing::Run({"mkfs.vfat", "-i", "0DDBA11E", "-C", work.Path("fat.img"), "4096"}, 30s);
  ASSERT_EQ(made.exitCode, 0) << made.err;
  testing::WriteFile(work.Path("not-a-record"), "plain text\n");
  constexpr std::int64_t kBad = 2 * kMiB + 8192;
  struct Scan {
    std::vector<Fault> faults;
    std::string history;
    const char* says;       // the line after the counts
    const char* badStatus;  // the unreadable row's status, "" for none
  };
  const Scan scans[] = {
      {{}, work.Path("record.sqlite"), "The first surface scan of this medium in the history.", ""},
      {{Fault::Eio(FaultyDevice::kImage, kBad, kBad + 512)},
       work.Path("record.sqlite"),
       ": 1 range newly unreadable",
       "unreadable, new since the scan before"},
      {{Fault::Eio(FaultyDevice::kImage, kBad, kBad + 512)},
       work.Path("not-a-record"),
       "The history of checks: this surface scan is not recorded: ",
       "unreadable"},
  };
  for (const Scan& scan : scans) {
    SCOPED_TRACE(scan.says);
    FaultyDevice device(work.Path("fat.img"), scan.faults);
    SurfaceDialog::Options options = WithHelper();
    options.history = scan.history;
    SurfaceDialog view(device.Device(), QStringLiteral("CARD"), options);
    view.show();
    ScanToTheEnd(view);
    const QStringList lines = view.Summary->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << view.Summary->text().toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Scanned to the end."))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QString::fromUtf8(scan.says))) << lines[1].toStdString();
    QStringList statuses;
    const QStandardItemModel* model = view.RangeModel();
    for (int row = 0; row < model->rowCount(); ++row)
      if (model->item(row, SurfaceDialog::From)->text().remove(QLatin1Char(',')) == QString::number(kBad))
        statuses << model->item(row, SurfaceDialog::StatusColumn)->text();
    EXPECT_EQ(statuses, *scan.badStatus ? QStringList{QString::fromUtf8(scan.badStatus)} : QStringList{});
  }
}

// A drive that never answers: closing the view, and destroying it, return
// at once; the scan's thread is left in its read, holding nothing of the
// view, and ends on its own once the read returns (here when the fault
// file system's connection is aborted).
TEST(SurfaceView, ClosesAtOnceDuringAReadThatNeverReturns) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_LOOP();
  // The third request of 4 MiB hangs; reads slowed, so that the view is
  // handed the first ones before.
  FaultyDevice device(
      16 * kMiB, {Fault::Slow(FaultyDevice::kImage, 20'000), Fault::Hang(FaultyDevice::kImage, 9 * kMiB)});
  auto view = std::make_unique<SurfaceDialog>(device.Device(), QStringLiteral("hung"), WithHelper());
  view->show();
  QTest::mouseClick(view->StartButton, Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return view->Picture->CellStatus(0) == Status::Good; }, 30s));
  QTest::qWait(2000);  // in the third request by far
  ASSERT_TRUE(view->Running());
  EXPECT_FALSE(SurfaceDialog::ScansEnded(0ms));
  const auto timed = [](const std::function<void()>& what) {
    const auto before = std::chrono::steady_clock::now();
    what();
    return std::chrono::steady_clock::now() - before;
  };
  EXPECT_LT(timed([&] { view->close(); }), 1s);
  EXPECT_FALSE(view->Running());
  EXPECT_TRUE(view->StartButton->isEnabled());
  EXPECT_LT(timed([&] { view.reset(); }), 1s);
  // Still in its read, with the view gone...
  EXPECT_FALSE(SurfaceDialog::ScansEnded(200ms));
  // ...until the read returns: then it ends, and frees what it held.
  device.Fs().Abort();
  EXPECT_TRUE(SurfaceDialog::ScansEnded(10s));
}

// What cannot be opened says why, and the window stays ready to start again.
TEST(SurfaceView, SaysWhyTheDeviceCannotBeRead) {
  TempDir dir;
  testing::WriteFile(dir.Path("image"), 65536);
  SurfaceDialog view(dir.Path("image"), QStringLiteral("image"), WithHelper());
  view.show();
  QTest::mouseClick(view.StartButton, Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return !view.Running(); }, 10s));
  ASSERT_TRUE(WaitUntil([&] { return view.StartButton->isEnabled(); }, 10s));
  EXPECT_EQ(view.Summary->text(), QStringLiteral("Cannot open ") + QString::fromStdString(dir.Path("image")) +
                                      QStringLiteral(": Block device required"));
  EXPECT_FALSE(view.SaveButton->isEnabled());
}

// Offered in the logo's menu for the selected drive, and in the notice of a
// check whose walk could not finish (never in one the person stopped).
TEST(SurfaceView, TheMenuAndAWalkThatCouldNotFinishOfferIt) {
  ZODIZEDE_REQUIRE_FUSE();
  testing::TestVolume volume({{"top", 10}, {"a/f", 100}, {"a/b/f", 100}}, {Fault::ReaddirFail("/a/b")});
  TForm1 form(testing::Machine(volume.Root()));
  form.LogPath = volume.LogPath();
  form.show();
  emit form.PopupMenu1->aboutToShow();
  ASSERT_TRUE(form.SurfaceItem->isEnabled());
  EXPECT_EQ(form.SurfaceItem->text(), QStringLiteral("Surface Scan..."));
  form.SurfaceItem->trigger();
  auto* fromMenu = form.findChild<SurfaceDialog*>(QStringLiteral("SurfaceDialog"));
  ASSERT_NE(fromMenu, nullptr);
  EXPECT_TRUE(fromMenu->Medium->text().startsWith(QStringLiteral("TESTVOL on ")))
      << fromMenu->Medium->text().toStdString();
  fromMenu->close();

  QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
  bool offered = false;
  const std::vector<testing::Notice> notices = testing::AnswerNotices(form, [&](QMessageBox* box) {
    auto* scan = box->findChild<QPushButton*>(QStringLiteral("SurfaceScan"));
    if (scan == nullptr) return;
    offered = true;
    EXPECT_EQ(scan->text(), QStringLiteral("Surface Scan..."));
    scan->click();
  });
  EXPECT_EQ(notices, std::vector<testing::Notice>{testing::kNoticeFailed});
  EXPECT_TRUE(offered);
  ASSERT_TRUE(
      WaitUntil([&] { return form.findChild<SurfaceDialog*>(QStringLiteral("SurfaceDialog")) != nullptr; }));
}

// The keyboard reaches every control, the table among them, and closing the
// view during a scan stops and joins it at once.
TEST(SurfaceView, IsWorkedByKeyboardAndClosesDuringAScan) {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_LOOP();
  FaultyDevice device(48 * kMiB, {Fault::Slow(FaultyDevice::kImage, 20'000)});
  SurfaceDialog::Options options = WithHelper();
  options.requestBytes = 256 * 1024;
  auto* view = new SurfaceDialog(device.Device(), QStringLiteral("slow"), options);
  view->setAttribute(Qt::WA_DeleteOnClose);
  view->show();
  QPointer<SurfaceDialog> alive(view);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
  view->StartButton->setFocus();
  QTest::keyClick(view->StartButton, Qt::Key_Space);
  ASSERT_TRUE(view->Running());
  // Tab goes Stop, (Save is off), the table, the hits, Close.
  QWidget* focus = view->StartButton;
  ASSERT_TRUE(WaitUntil([&] { return view->StopButton->isEnabled(); }));
  std::vector<QWidget*> reached;
  for (int i = 0; i < 6; ++i) {
    focus = focus->nextInFocusChain();
    while (!(focus->isEnabled() && focus->isVisible() && (focus->focusPolicy() & Qt::TabFocus)))
      focus = focus->nextInFocusChain();
    reached.push_back(focus);
  }
  EXPECT_EQ(reached[0], view->StopButton);
  EXPECT_EQ(reached[1], view->Ranges);
  EXPECT_EQ(reached[2], view->Hits);
  EXPECT_EQ(view->Ranges->accessibleName(), QStringLiteral("Ranges of the device"));
  const auto started = std::chrono::steady_clock::now();
  view->close();
  EXPECT_TRUE(WaitUntil([&] { return alive.isNull(); }, 10s));
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

}  // namespace
}  // namespace zodizede::window
