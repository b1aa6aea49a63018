// zodizede-check --watch with the real UDisks2 daemon: media appear one
// after another in the drives of a machine tree (loop devices over images
// of several file systems, shown as removable disks), each is mounted,
// checked, recorded under its catalogue id, unmounted and "ejected" (a
// loop device is deleted); a blank medium is a line with its reason and the
// batch goes on; Ctrl+C between media ends it with its summary. The
// window's batch ("Check Each Medium When Inserted") takes the same media
// the same way, without a notice to answer.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <csignal>
#include <filesystem>
#include <sstream>

#include "machine.h"
#include "mount/udisks.h"
#include "platform/drives.h"
#include "services.h"
#include "support.h"
#include "window.h"
#include "window/mainwindow.h"

namespace zodizede {
namespace {

using namespace std::chrono_literals;
using testing::LoopImage;
using testing::TempDir;

#define REQUIRE_SERVICES()                                              \
  do {                                                                  \
    ZODIZEDE_REQUIRE_MISSING_NOTHING(testing::SystemServicesMissing()); \
    testing::StartPrivateSystemBus();                                   \
  } while (0)

// A machine whose drives come and go: each a removable disk over a loop
// device, /proc the real one (its mount table).
class Drives {
 public:
  Drives() {
    std::filesystem::create_symlink("/proc", machine_.Path("proc"));
    testing::MakeDirs(machine_.Path("dev"));
    testing::MakeDirs(machine_.Path("sys/block"));
  }
  const std::string& Machine() const { return machine_.Path(); }
  // A medium goes into drive `name`.
  void Insert(const std::string& name, const std::string& device) {
    struct stat st {};
    ASSERT_EQ(::stat(device.c_str(), &st), 0) << device;
    std::filesystem::create_symlink(device, machine_.Path("dev/" + name));
    testing::WriteDisk(
        machine_.Path(),
        {name, std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev)), true, 8192});
  }
  // And is taken out with its drive.
  void Remove(const std::string& name) {
    std::filesystem::remove_all(machine_.Path("sys/block/" + name));
    std::filesystem::remove(machine_.Path("dev/" + name));
  }

 private:
  TempDir machine_;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The members named of each JSON line, through Python's parser.
std::string JsonLines(const std::string& lines, const std::string& members) {
  testing::RunOptions options;
  options.input = lines;
  const testing::RunResult r = testing::Run(
      {"python3", "-c",
       "import json, sys\nfor line in sys.stdin:\n  r = json.loads(line)\n  print(" + members + ")"},
      30s, options);
  return r.exitCode == 0 ? r.out : "python3 failed: " + r.err;
}

bool Attached(const std::string& device) {
  return testing::Exists("/sys/block/" + device.substr(device.rfind('/') + 1) + "/loop/backing_file");
}

TEST(UDisks2Watch, AStackOfMediaGoesThroughRecordedByIdAndEjected) {
  REQUIRE_SERVICES();
  ZODIZEDE_REQUIRE_PROGRAM("mksquashfs");
  ZODIZEDE_REQUIRE_PROGRAM("python3");
  TempDir one, two, blank, work;
  testing::MakeTree(one.Path(), {{"a.jpg", 100000}, {"d/b.jpg", 70000}});
  testing::MakeTree(two.Path(), {{"song.flac", 300000}});
  testing::LoopImageOptions unmounted;
  unmounted.mount = false;
  unmounted.label = "HOLIDAY";
  LoopImage ext4(testing::ImageType::Ext4, one.Path(), unmounted);
  LoopImage squashfs(testing::ImageType::Squashfs, two.Path(), unmounted);
  LoopImage garbage(testing::ImageType::Blank, blank.Path(), unmounted);
  testing::UDisks2Service service({ext4.Device(), squashfs.Device(), garbage.Device()});
  Drives drives;
  // Two ids for three media: the third is unassigned.
  testing::WriteFile(work.Path("ids.txt"), std::string_view("SHELF-1/001\r\nSHELF-1/002\r\n"));
  const std::string history = work.Path("h.sqlite");
  testing::Process watch({ZODIZEDE_CHECK_PROGRAM, "--watch", "--eject", "--json",
                          "--ids=" + work.Path("ids.txt"), "--sysroot=" + drives.Machine(),
                          "--history=" + history, "--log=" + work.Path("{id}.log"),
                          "--report=" + work.Path("report.html"), "--manifest=" + work.Path("batch.csv")});
  const auto linesOut = [&](std::size_t n) {
    return testing::WaitFor([&] { return Lines(watch.Out()).size() >= n || !watch.Running(); }, 120s) &&
           Lines(watch.Out()).size() >= n;
  };
  // One after another in the same drive, each taken out once ejected.
  std::size_t n = 0;
  for (const LoopImage* medium : {&ext4, &squashfs, &garbage}) {
    drives.Insert("sdz", medium->Device());
    ASSERT_TRUE(linesOut(++n)) << watch.Out() << watch.Err() << service.Log();
    EXPECT_FALSE(Attached(medium->Device())) << medium->Device() << " not deleted";
    drives.Remove("sdz");
    std::this_thread::sleep_for(1s);  // the watch sees the drive empty
  }
  // Ctrl+C between media: the summary, at once.
  watch.Signal(SIGINT);
  const testing::RunResult ended = watch.Wait(30s);
  ASSERT_TRUE(ended.exited) << ended.err;
  EXPECT_EQ(ended.exitCode, 2) << ended.err;  // one could not be checked
  const std::vector<std::string> lines = Lines(ended.out);
  ASSERT_EQ(lines.size(), 4u) << ended.out;
  EXPECT_EQ(JsonLines(ended.out.substr(0, ended.out.rfind("{\"batch\"")),
                      "r['medium'], r['catalogue_id'], r['outcome'], r['verdict'], r['files_checked'], "
                      "r['read_errors'], r['ejected'], r['eject_error'], r['reason'] is None"),
            "1 SHELF-1/001 checked good 2 0 True None True\n"
            "2 SHELF-1/002 checked good 1 0 True None True\n"
            "3 None not-mounted not checked 0 0 True None False\n")
      << ended.err;
  EXPECT_EQ(lines[3], "{\"batch\": {\"media\": 3, \"good\": 2, \"damaged\": 0, \"not_checked\": 1}}");
  EXPECT_NE(ended.err.find("batch: 3 media, 2 good, 0 damaged, 1 not checked"), std::string::npos)
      << ended.err;

  // Each medium's log and page under its id, the record under the ids.
  EXPECT_EQ(Lines(testing::ReadFile(work.Path("SHELF-1_001.log"))).back(), "All done");
  EXPECT_EQ(Lines(testing::ReadFile(work.Path("SHELF-1_002.log"))).back(), "All done");
  EXPECT_TRUE(testing::Exists(work.Path("report-1.html")));
  EXPECT_TRUE(testing::Exists(work.Path("report-2.html")));
  EXPECT_FALSE(testing::Exists(work.Path("report-3.html")));  // nothing was checked
  const testing::RunResult recorded =
      testing::Run({ZODIZEDE_CHECK_PROGRAM, "--history=" + history, "--history", "--json"}, 30s);
  testing::RunOptions input;
  input.input = recorded.out;
  const testing::RunResult ids =
      testing::Run({"python3", "-c",
                    "import json, sys\nprint(sorted((c['catalogue_id'], c['volume']['fs_type']) for c in "
                    "json.load(sys.stdin)['checks']))"},
                   30s, input);
  EXPECT_EQ(ids.out, "[('SHELF-1/001', 'ext4'), ('SHELF-1/002', 'squashfs')]\n") << recorded.out;
  // The manifest, a row per medium as each ended, read as a spreadsheet would.
  testing::RunOptions csv;
  csv.input = testing::ReadFile(work.Path("batch.csv"));
  const testing::RunResult manifest = testing::Run(
      {"python3", "-c",
       "import csv, io, os, sys\n"
       "for r in csv.DictReader(io.TextIOWrapper(sys.stdin.buffer, newline='')):\n"
       "  print(r['id'], r['label'] or '-', r['type'] or '-', r['outcome'], r['files'] or '-', r['errors'] "
       "or '-',"
       " os.path.basename(r['report']) or '-', os.path.basename(r['log']) or '-', bool(r['reason']))"},
      30s, csv);
  EXPECT_EQ(manifest.out,
            "SHELF-1/001 HOLIDAY ext4 checked 2 0 report-1.html SHELF-1_001.log False\n"
            "SHELF-1/002 - squashfs checked 1 0 report-2.html SHELF-1_002.log False\n"
            "unassigned - - not-mounted - - - - True\n")
      << manifest.err << csv.input;
  for (const LoopImage* medium : {&ext4, &squashfs})
    EXPECT_EQ(CurrentMountPoint(medium->Device().substr(5)), "") << "left mounted";
}

// Ids asked on standard input, as a barcode scanner types them; the plain
// lines; the end of input ends the batch before the next medium is checked.
TEST(UDisks2Watch, IdsAskedForOnStandardInputUntilItsEnd) {
  REQUIRE_SERVICES();
  TempDir tree, work;
  testing::MakeTree(tree.Path(), {{"a.txt", 5000}});
  testing::LoopImageOptions unmounted;
  unmounted.mount = false;
  unmounted.label = "LETTERS";
  LoopImage first(testing::ImageType::Ext4, tree.Path(), unmounted);
  LoopImage second(testing::ImageType::Ext4, tree.Path(), unmounted);
  testing::UDisks2Service service({first.Device(), second.Device()});
  Drives drives;
  testing::RunOptions options;
  options.input = "not\tone\nLP 7\r\n";  // refused, asked again
  testing::Process watch({ZODIZEDE_CHECK_PROGRAM, "--watch", "--ask-id", "--no-log", "--no-history",
                          "--sysroot=" + drives.Machine()},
                         options);
  drives.Insert("sdx", first.Device());
  ASSERT_TRUE(testing::WaitFor([&] { return !watch.Out().empty() || !watch.Running(); }, 120s));
  drives.Insert("sdy", second.Device());
  const testing::RunResult ended = watch.Wait(60s);
  ASSERT_TRUE(ended.exited) << ended.err;
  EXPECT_EQ(ended.exitCode, 0) << ended.err;
  EXPECT_EQ(ended.out, "LP 7\tLETTERS\tchecked\t0\t-\t-\n") << ended.err << service.Log();
  EXPECT_NE(ended.err.find("catalogue id of LETTERS in " + drives.Machine() + "/dev/sdx: "),
            std::string::npos)
      << ended.err;
  EXPECT_NE(ended.err.find("not a catalogue id; again: "), std::string::npos) << ended.err;
  EXPECT_NE(ended.err.find("batch: 1 media, 1 good, 0 damaged, 0 not checked"), std::string::npos)
      << ended.err;
  // Not ejected without --eject, and unmounted again.
  EXPECT_TRUE(Attached(first.Device()));
  EXPECT_EQ(CurrentMountPoint("sdx", {drives.Machine()}), "");
}

// The window on the machine tree with the real UDisks2, recording into
// `history`, its log in `logDir`.
std::unique_ptr<window::TForm1> BatchWindow(const Drives& drives, const std::string& history,
                                            const TempDir& logDir) {
  window::TForm1::Options options;
  options.systemRoot.path = drives.Machine();
  options.mountMedia = true;
  options.historyPath = history;
  auto form = std::make_unique<window::TForm1>(options);
  form->LogPath = logDir.Path("ravide.log");
  return form;
}

// The checks the record holds, as (files, read errors, outcome) sorted.
std::string RecordedChecks(const std::string& history) {
  const testing::RunResult recorded =
      testing::Run({ZODIZEDE_CHECK_PROGRAM, "--history=" + history, "--history", "--json"}, 30s);
  testing::RunOptions input;
  input.input = recorded.out;
  const testing::RunResult checks = testing::Run(
      {"python3", "-c",
       "import json, sys\nprint(sorted((c['files_checked'], c['read_errors'], c['outcome']) for c in "
       "json.load(sys.stdin)['checks']))"},
      30s, input);
  return checks.exitCode == 0 ? checks.out : recorded.out + checks.err;
}

// Two media through one drive, one after another: each mounted, checked
// once, recorded, unmounted and, with Eject When Done, its loop device
// deleted; no notice waits for anyone; the count on the status line.
TEST(UDisks2Watch, TheWindowsBatchChecksEachMediumOnceAndEjectsIt) {
  REQUIRE_SERVICES();
  ZODIZEDE_REQUIRE_PROGRAM("python3");
  TempDir one, two, work;
  testing::MakeTree(one.Path(), {{"a.jpg", 100000}, {"d/b.jpg", 70000}});
  testing::MakeTree(two.Path(), {{"song.flac", 300000}});
  testing::LoopImageOptions unmounted;
  unmounted.mount = false;
  unmounted.label = "FIRST";
  LoopImage first(testing::ImageType::Ext4, one.Path(), unmounted);
  unmounted.label = "SECOND";
  LoopImage second(testing::ImageType::Ext4, two.Path(), unmounted);
  testing::UDisks2Service service({first.Device(), second.Device()});
  Drives drives;
  const std::string history = work.Path("h.sqlite");
  const std::unique_ptr<window::TForm1> form = BatchWindow(drives, history, work);
  form->EjectItem->setChecked(true);
  form->BatchItem->setChecked(true);
  EXPECT_EQ(form->Status->text(), QStringLiteral("0 media checked, 0 with problems"));

  int n = 0;
  for (const LoopImage* medium : {&first, &second}) {
    drives.Insert("sdz", medium->Device());
    ASSERT_TRUE(testing::WaitUntil(
        [&] { return form->BatchChecked() == n + 1 && !Attached(medium->Device()); }, 120s))
        << form->BatchChecked() << " " << form->Status->text().toStdString() << service.Log();
    ++n;
    EXPECT_EQ(testing::VisibleBox("Notice"), nullptr);
    EXPECT_EQ(CurrentMountPoint(medium->Device().substr(5)), "") << "left mounted";
    drives.Remove("sdz");
    ASSERT_TRUE(testing::WaitUntil([&] { return form->cmdDrives->count() == 0; }, 20s));
  }
  EXPECT_EQ(form->BatchProblems(), 0);
  EXPECT_EQ(form->Status->text(), QStringLiteral("2 media checked, 0 with problems"));
  // Each medium's outcome behind the count; the last one's report can be saved.
  EXPECT_EQ(form->Status->toolTip().count(QStringLiteral("Disk checked.")), 2)
      << form->Status->toolTip().toStdString();
  EXPECT_TRUE(form->SaveReportItem->isEnabled());
  EXPECT_EQ(RecordedChecks(history), "[(1, 0, 'checked'), (2, 0, 'checked')]\n");

  // Off: a medium that goes in now is left alone.
  form->BatchItem->setChecked(false);
  TempDir three;
  testing::MakeTree(three.Path(), {{"x.txt", 1000}});
  unmounted.label = "THIRD";
  LoopImage third(testing::ImageType::Ext4, three.Path(), unmounted);
  drives.Insert("sdz", third.Device());
  ASSERT_TRUE(testing::WaitUntil([&] { return form->cmdDrives->count() == 1; }, 20s));
  QTest::qWait(500);
  EXPECT_FALSE(form->ScanRunning());
  EXPECT_EQ(form->BatchChecked(), 2);
}

// A medium that goes into a second drive while the first drive's medium is
// being checked waits its turn, and is checked once however often the
// drive list changes meanwhile; a damaged medium is counted as one with
// problems and the batch goes on without a notice; a medium UDisks2 cannot
// eject (it does not know the first one) says why and the batch goes on.
TEST(UDisks2Watch, AMediumInsertedDuringABatchCheckWaitsItsTurn) {
  REQUIRE_SERVICES();
  ZODIZEDE_REQUIRE_PROGRAM("python3");
  TempDir slowTree, tree, work;
  // Mounted already, its first ten blocks half a second each (five seconds
  // in all: the drive list sees the second medium within two), one file failing.
  testing::MakeTree(slowTree.Path(), {{"slow.bin", 65536}, {"bad.bin", 65536}});
  testing::DamagedDisk slow(slowTree.Path(), {{"slow.bin", 0, 40960, 500000}, {"bad.bin", 0, 4096}});
  testing::MakeTree(tree.Path(), {{"a.txt", 5000}});
  testing::LoopImageOptions unmounted;
  unmounted.mount = false;
  unmounted.label = "LATER";
  LoopImage later(testing::ImageType::Ext4, tree.Path(), unmounted);
  testing::UDisks2Service service(later.Device());
  Drives drives;
  const std::string history = work.Path("h.sqlite");
  const std::unique_ptr<window::TForm1> form = BatchWindow(drives, history, work);
  form->EjectItem->setChecked(true);
  form->BatchItem->setChecked(true);
  drives.Insert("sdx", slow.Device());
  ASSERT_TRUE(testing::WaitUntil([&] { return form->ScanRunning(); }, 20s));
  drives.Insert("sdy", later.Device());
  // Seen while the first check still runs.
  ASSERT_TRUE(testing::WaitUntil([&] { return form->cmdDrives->count() == 2; }, 20s));
  EXPECT_TRUE(form->ScanRunning());
  EXPECT_EQ(form->BatchChecked(), 0) << "the first check was over before the second medium went in";
  ASSERT_TRUE(testing::WaitUntil([&] { return form->BatchChecked() == 2; }, 120s))
      << form->Status->text().toStdString() << service.Log();
  // Not again, while both media stay in their drives.
  QTest::qWait(3000);
  EXPECT_EQ(form->BatchChecked(), 2);
  EXPECT_FALSE(form->ScanRunning());
  EXPECT_EQ(form->BatchProblems(), 1);
  EXPECT_EQ(form->Status->text(), QStringLiteral("2 media checked, 1 with problems"));
  EXPECT_EQ(testing::VisibleBox("Notice"), nullptr);
  EXPECT_EQ(RecordedChecks(history), "[(1, 0, 'checked'), (2, 1, 'read-errors')]\n");
  // The last medium checked is the later one, and it was unmounted again.
  EXPECT_TRUE(form->cmdDrives->currentText().contains(QStringLiteral("/dev/sdy")))
      << form->cmdDrives->currentText().toStdString();
  EXPECT_FALSE(Attached(later.Device()));
  const QStringList outcomes = form->Status->toolTip().split(QLatin1Char('\n'));
  ASSERT_EQ(outcomes.size(), 2) << form->Status->toolTip().toStdString();
  EXPECT_TRUE(outcomes[0].startsWith(QStringLiteral("DAMAGED")) &&
              outcomes[0].contains(QStringLiteral(": 1 file could not be read")) &&
              outcomes[0].contains(QStringLiteral("/dev/sdx not ejected: ")))
      << outcomes[0].toStdString();
  EXPECT_TRUE(outcomes[1].startsWith(QStringLiteral("LATER")) &&
              outcomes[1].endsWith(QStringLiteral(": Disk checked.")))
      << outcomes[1].toStdString();
}

// In UDisks2's place on the private bus: it knows one block device, by
// its number, and takes every call to mount it without ever answering, as
// a service stuck on a drive would.
class SilentMounter : public QDBusVirtualObject {
 public:
  explicit SilentMounter(qulonglong deviceNumber) : deviceNumber_(deviceNumber) {}
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    const QString path = QStringLiteral("/org/freedesktop/UDisks2/block_devices/stuck");
    if (message.member() == QLatin1String("GetBlockDevices")) {
      connection.send(
          message.createReply(QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(path)})));
    } else if (message.member() == QLatin1String("Get")) {
      connection.send(message.createReply(QVariant::fromValue(QDBusVariant(deviceNumber_))));
    } else if (message.member() == QLatin1String("Mount")) {
      ++mounts;
    } else {
      connection.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
    }
    return true;
  }
  int mounts = 0;

 private:
  qulonglong deviceNumber_;
};

// A mount that UDisks2 takes and never answers, in a batch: given up after
// the batch's bound, the medium's line says so, and the next medium (one
// mounted already) is checked.
TEST(UDisks2Watch, AMountThatNeverAnswersIsGivenUpAndTheBatchGoesOn) {
  REQUIRE_SERVICES();
  qDBusRegisterMetaType<QList<QDBusObjectPath>>();
  TempDir tree;
  testing::MakeTree(tree.Path(), {{"a.txt", 5000}});
  LoopImage mounted(testing::ImageType::Ext4, tree.Path());
  Drives drives;
  QDBusConnection bus = QDBusConnection::systemBus();
  ASSERT_TRUE(bus.isConnected());
  SilentMounter silent(makedev(8, 224));
  ASSERT_TRUE(bus.registerVirtualObject(QStringLiteral("/org/freedesktop/UDisks2"), &silent,
                                        QDBusConnection::SubPath));
  ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.UDisks2")))
      << bus.lastError().message().toStdString();
  testing::WriteDisk(drives.Machine(), {"sdx", "8:224", true, 8192});
  drives.Insert("sdy", mounted.Device());
  const auto start = std::chrono::steady_clock::now();
  testing::Process watch(
      {ZODIZEDE_CHECK_PROGRAM, "--watch", "--no-log", "--no-history", "--sysroot=" + drives.Machine()});
  // This process answers the calls: its events are processed while it waits.
  const bool both = testing::WaitUntil(
      [&] { return Lines(watch.Out()).size() >= 2 || !watch.Running(); },
      std::chrono::duration_cast<std::chrono::milliseconds>(mount::kUnattendedMountWait + 60s));
  const auto took = std::chrono::steady_clock::now() - start;
  bus.unregisterService(QStringLiteral("org.freedesktop.UDisks2"));
  bus.unregisterObject(QStringLiteral("/org/freedesktop/UDisks2"), QDBusConnection::UnregisterTree);
  ASSERT_TRUE(both) << watch.Out() << watch.Err();
  EXPECT_EQ(silent.mounts, 1);
  // Given up at the bound (the bus's timer may fire a little early), not
  // after the five minutes a single check waits.
  EXPECT_GE(took, mount::kUnattendedMountWait - 5s);
  EXPECT_LT(took, mount::kUnattendedMountWait + 30s);
  watch.Signal(SIGINT);
  const testing::RunResult ended = watch.Wait(30s);
  ASSERT_TRUE(ended.exited) << ended.err;
  EXPECT_EQ(ended.exitCode, 2) << ended.err;
  const std::vector<std::string> lines = Lines(ended.out);
  ASSERT_EQ(lines.size(), 2u) << ended.out;
  EXPECT_EQ(lines[0].rfind("unassigned\t-\tnot-mounted\t0\t-\t", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("UDisks2 did not answer within 60 seconds"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1].rfind("unassigned\t", 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find("\tchecked\t0\t"), std::string::npos) << lines[1];
}

}  // namespace
}  // namespace zodizede
