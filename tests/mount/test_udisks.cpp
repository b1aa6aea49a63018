// Check on a drive whose medium nobody mounted, with the real UDisks2
// daemon: the window and zodizede-check --mount mount it read-only, check
// it, and unmount it again; a medium mounted already stays mounted; without
// UDisks2 the person is told how to mount it. The drive is an ext4 image on
// a loop device, shown to the program as the removable disk "sdz" through a
// machine tree whose /proc is the real one.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "layout/layout.h"
#include "layout/texts.h"
#include "mount/udisks.h"
#include "platform/drives.h"
#include "services.h"
#include "support.h"
#include "surface/surfacescan.h"
#include "window.h"
#include "window/mainwindow.h"
#include "window/surfaceview.h"

namespace zodizede {
namespace {

using namespace std::chrono_literals;
using testing::LoopImage;
using testing::TempDir;
using window::TForm1;

// The image: two files below the root, 170,000 bytes in all.
class UnmountedStick {
 public:
  UnmountedStick() {
    testing::MakeTree(tree_.Path(), {{"a.jpg", 100000}, {"d/b.jpg", 70000}});
    testing::LoopImageOptions options;
    options.mount = false;
    options.label = "ZODIMOUNT";
    image_ = std::make_unique<LoopImage>(testing::ImageType::Ext4, tree_.Path(), options);
    struct stat st {};
    if (::stat(image_->Device().c_str(), &st) != 0) throw std::runtime_error("no " + image_->Device());
    const std::string disk = machine_.Path("sys/block/sdz");
    testing::MakeDirs(disk);
    testing::WriteFile(disk + "/dev",
                       std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev)) + "\n");
    testing::WriteFile(disk + "/removable", std::string_view("1\n"));
    testing::WriteFile(disk + "/size", std::string_view("65536\n"));
    // The real mount table, and the device itself for its label.
    std::filesystem::create_symlink("/proc", machine_.Path("proc"));
    testing::MakeDirs(machine_.Path("dev"));
    std::filesystem::create_symlink(image_->Device(), machine_.Path("dev/sdz"));
  }
  const std::string& Machine() const { return machine_.Path(); }
  const std::string& Device() const { return image_->Device(); }
  std::string MountPoint() const { return CurrentMountPoint("sdz", {machine_.Path()}); }

 private:
  TempDir tree_, machine_;
  std::unique_ptr<LoopImage> image_;
};

std::vector<std::string> LogLines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(testing::ReadFile(path));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Presses Check and answers the notices; returns their texts.
QStringList CheckThroughTheWindow(TForm1& form) {
  QTest::mouseClick(form.cmdCheck, Qt::LeftButton);
  QStringList texts;
  for (const testing::Notice& notice : testing::AnswerNotices(form)) texts << notice.text;
  return texts;
}

TForm1::Options Mounting(const std::string& machine) {
  TForm1::Options options;
  options.systemRoot.path = machine;
  options.mountMedia = true;
  return options;
}

#define REQUIRE_SERVICES()                                              \
  do {                                                                  \
    ZODIZEDE_REQUIRE_MISSING_NOTHING(testing::SystemServicesMissing()); \
    testing::StartPrivateSystemBus();                                   \
  } while (0)

// The private bus has UDisks2 on it only within the next test.
TEST(UDisks2, WithoutTheServiceTheNoticeSaysHowToMount) {
  REQUIRE_SERVICES();
  UnmountedStick stick;
  TempDir logDir;
  TForm1 form(Mounting(stick.Machine()));
  form.LogPath = logDir.Path("ravide.log");
  ASSERT_EQ(form.cmdDrives->count(), 1);
  // The command is one piece: its spaces do not break the line.
  QString command = QStringLiteral("mount -o ro /dev/sdz /mnt");
  command.replace(QLatin1Char(' '), QChar(0x00A0));
  EXPECT_EQ(CheckThroughTheWindow(form),
            QStringList{QString::fromStdString(NotMountedText("/dev/sdz", EnglishPhrasebook()))
                            .replace(QStringLiteral("mount -o ro /dev/sdz /mnt"), command)});
  EXPECT_FALSE(std::filesystem::exists(form.LogPath));

  // zodizede-check keeps its message without --mount, and explains with it.
  for (const bool mountOption : {false, true}) {
    std::vector<std::string> argv{ZODIZEDE_CHECK_PROGRAM, "--sysroot=" + stick.Machine(), "--no-log"};
    if (mountOption) argv.push_back("--mount");
    argv.push_back("sdz");
    const testing::RunResult result = testing::Run(argv, 60s);
    EXPECT_EQ(result.exitCode, 2) << result.err;
    // A drive is named by its device below the machine tree.
    const std::string device = stick.Machine() + "/dev/sdz";
    const std::string expected = mountOption
                                     ? "zodizede-check: " + NotMountedText(device, EnglishPhrasebook())
                                     : "zodizede-check: " + device + " is not mounted";
    EXPECT_EQ(result.err.rfind(expected + "\n", 0), 0u) << result.err;
  }
  EXPECT_EQ(stick.MountPoint(), "");
}

TEST(UDisks2, CheckMountsTheMediumChecksItAndUnmountsItOnlyIfItMountedIt) {
  REQUIRE_SERVICES();
  UnmountedStick stick;
  testing::UDisks2Service service(stick.Device());
  TempDir logDir;
  TForm1 form(Mounting(stick.Machine()));
  form.LogPath = logDir.Path("ravide.log");
  ASSERT_EQ(form.cmdDrives->count(), 1);
  EXPECT_TRUE(form.cmdDrives->currentText().startsWith(QStringLiteral("ZODIMOUNT")) &&
              form.cmdDrives->currentText().endsWith(QStringLiteral(" - /dev/sdz (not mounted)")))
      << form.cmdDrives->currentText().toStdString();

  // Not mounted: mounted for the check, and unmounted after it.
  EXPECT_EQ(CheckThroughTheWindow(form), QStringList{QStringLiteral("Disk checked.")}) << service.Log();
  EXPECT_EQ(form.Cell(1, 2), QStringLiteral("2 files"));
  EXPECT_EQ(form.Cell(2, 2), QStringLiteral(" 0.2 MB"));
  EXPECT_EQ(form.Cell(2, 3), QStringLiteral("0"));
  EXPECT_EQ(form.Cell(2, 1), QStringLiteral("ZODIMOUNT (ext4)"));
  std::vector<std::string> log = LogLines(form.LogPath);
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[0].rfind("Zodizede log of ZODIMOUNT (ext4), size ", 0), 0u) << log[0];
  const std::string mountedAt = log[2].substr(7);  // "DIR:   <where UDisks2 mounted it>"
  EXPECT_EQ(log[2].rfind("DIR:   /", 0), 0u) << log[2];
  EXPECT_NE(std::find(log.begin(), log.end(), "DIR:   " + mountedAt + "/d"), log.end());
  EXPECT_EQ(log.back(), "All done");
  EXPECT_EQ(stick.MountPoint(), "") << "left mounted at " << mountedAt;

  // Mounted already (here by the test): checked where it is, left mounted.
  TempDir ours;
  ASSERT_EQ(::mount(stick.Device().c_str(), ours.Path().c_str(), "ext4", MS_RDONLY, nullptr), 0);
  ASSERT_TRUE(testing::WaitUntil(
      [&] { return form.cmdDrives->currentText().contains(QString::fromStdString(ours.Path())); }, 10s));
  EXPECT_EQ(CheckThroughTheWindow(form), QStringList{QStringLiteral("Disk checked.")});
  log = LogLines(form.LogPath);
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[2], "DIR:   " + ours.Path());
  EXPECT_EQ(stick.MountPoint(), ours.Path());
  ASSERT_EQ(::umount2(ours.Path().c_str(), 0), 0);

  // zodizede-check --mount does the same.
  const testing::RunResult result =
      testing::Run({ZODIZEDE_CHECK_PROGRAM, "--sysroot=" + stick.Machine(), "--log=" + logDir.Path("cli.log"),
                    "--json", "--mount", "sdz"},
                   120s);
  EXPECT_EQ(result.exitCode, 0) << result.err << service.Log();
  EXPECT_EQ(result.err.rfind("zodizede-check: mounted " + stick.Machine() + "/dev/sdz at /", 0), 0u)
      << result.err;
  EXPECT_NE(result.out.find("\"files_checked\": 2"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("\"outcome\": \"checked\""), std::string::npos) << result.out;
  EXPECT_EQ(LogLines(logDir.Path("cli.log")).back(), "All done");
  EXPECT_EQ(stick.MountPoint(), "");
}

// A device the drive list leaves out (a loop device over an image), named
// on the command line in the machine's own tree: mounted, checked and
// unmounted like a drive of the list.
TEST(UDisks2, ADeviceNamedOnTheCommandLineIsCheckedLikeADrive) {
  REQUIRE_SERVICES();
  UnmountedStick stick;
  testing::UDisks2Service service(stick.Device());
  const std::string name = std::filesystem::path(stick.Device()).filename().string();
  ASSERT_EQ(CurrentMountPoint(name), "");
  TempDir logDir;
  const testing::RunResult result = testing::Run(
      {ZODIZEDE_CHECK_PROGRAM, "--log=" + logDir.Path("cli.log"), "--json", "--mount", stick.Device()}, 120s);
  EXPECT_EQ(result.exitCode, 0) << result.err << service.Log();
  EXPECT_EQ(result.err.rfind("zodizede-check: mounted " + stick.Device() + " at /", 0), 0u) << result.err;
  EXPECT_NE(result.out.find("\"files_checked\": 2"), std::string::npos) << result.out;
  EXPECT_EQ(LogLines(logDir.Path("cli.log")).back(), "All done");
  EXPECT_EQ(CurrentMountPoint(name), "");

  // Without --mount it says how to mount it, as for a drive of the list.
  const testing::RunResult refused = testing::Run({ZODIZEDE_CHECK_PROGRAM, "--no-log", stick.Device()}, 60s);
  EXPECT_EQ(refused.exitCode, 2) << refused.err;
  EXPECT_NE(refused.err.find("is not mounted"), std::string::npos) << refused.err;
}

}  // namespace
}  // namespace zodizede

namespace zodizede {
namespace {

// An ordinary user's way to a device for the surface scan: UDisks2 opens it
// (OpenForBackup, read-only and buffered), the scan switches its copy of the
// descriptor to direct reads, and the layout helper gets it buffered again;
// the window's view goes this way where the device may not be opened by its
// name (here: asked to).
TEST(UDisks2, OpenForBackupGivesTheSurfaceScanADescriptorItReadsDirectly) {
  REQUIRE_SERVICES();
  UnmountedStick stick;
  testing::UDisks2Service service(stick.Device());
  struct stat node {};
  ASSERT_EQ(::stat(stick.Device().c_str(), &node), 0);
  const mount::OpenedDevice opened = mount::OpenForBackup(major(node.st_rdev), minor(node.st_rdev));
  ASSERT_GE(opened.fd, 0) << opened.error << service.Log();
  const int flags = ::fcntl(opened.fd, F_GETFL);
  EXPECT_EQ(flags & O_ACCMODE, O_RDONLY);
  EXPECT_NE(::fcntl(opened.fd, F_GETFD) & FD_CLOEXEC, 0);

  layout::LayoutOptions options;
  options.helper = ZODIZEDE_LAYOUT_HELPER;
  {
    surface::SurfaceScan scan(stick.Device());
    ASSERT_EQ(scan.Adopt(::fcntl(opened.fd, F_DUPFD_CLOEXEC, 0)), 0);
    EXPECT_NE(::fcntl(opened.fd, F_GETFL) & O_DIRECT, 0);  // one open file, its flags shared
    EXPECT_EQ(scan.Run(), surface::Ending::Complete);
    EXPECT_EQ(scan.Map().Bytes(surface::Status::Good), scan.Size());
    EXPECT_GT(scan.Size(), 0);

    // The helper reads at any offset: a direct descriptor is refused, a
    // buffered one names what the first sectors hold.
    // Compared as text: a sanitized build keeps each translation unit's copy of a literal apart.
    EXPECT_STREQ(layout::WhatRangesHold(opened.fd, {{0, 4096}}, options).why, layout::kDeviceUnreadable);
    ASSERT_EQ(::fcntl(opened.fd, F_SETFL, ::fcntl(opened.fd, F_GETFL) & ~O_DIRECT), 0);
    const layout::Layout names = layout::WhatRangesHold(opened.fd, {{0, 4096}}, options);
    EXPECT_TRUE(names.named);
    EXPECT_EQ(names.fileSystem, "ext4");
    ::close(opened.fd);
  }
  // UDisks2 opens it exclusively: the view can have it once the copies
  // above are closed, and lets it go again when its scan has ended.

  window::SurfaceDialog::Options viewOptions;
  viewOptions.layout = options;
  viewOptions.throughUdisks = true;
  window::SurfaceDialog view(stick.Device(), QStringLiteral("ZODIMOUNT"), viewOptions);
  view.StartClick();
  ASSERT_TRUE(testing::WaitUntil([&] { return !view.Running(); }, 60s));
  EXPECT_TRUE(view.Summary->text().startsWith(QStringLiteral("Scanned to the end.")))
      << view.Summary->text().toStdString() << service.Log();
  EXPECT_EQ(view.Picture->CellStatus(0), surface::Status::Good);
  const mount::OpenedDevice again = mount::OpenForBackup(major(node.st_rdev), minor(node.st_rdev));
  EXPECT_GE(again.fd, 0) << again.error;
  if (again.fd >= 0) ::close(again.fd);
}

}  // namespace
}  // namespace zodizede
