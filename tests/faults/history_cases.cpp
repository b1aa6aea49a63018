// The matrix's cases for the history of checks: a record that cannot be
// kept never changes the check, and checks at once, or one killed halfway,
// leave the record sound.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

#include "common.h"
#include "history/location.h"
#include "matrix.h"
#include "pgserver.h"
#include "recorded_check.h"

namespace zodizede::faults {

using namespace std::chrono_literals;
using testing::CheckRecorded;
using testing::Fault;
using testing::FaultFs;
using testing::FaultFsOptions;
using testing::PgServer;
using testing::Process;
using testing::RecordedCheck;
using testing::RunOptions;
using testing::RunResult;
using testing::TempDir;

namespace {

// A small tmpfs, to hold a record that is read-only or full.
class SmallDisk {
 public:
  // Mounts a tmpfs over the temporary directory, which needs the right to mount, so a case that
  // uses it asks for root first. The options go to tmpfs as they are, for example "size=1m" for a
  // disk of 1 MiB. If the mount fails the constructor throws, the destructor does not run, and
  // nothing is unmounted that was never mounted.
  explicit SmallDisk(const char* options) {
    if (::mount("zodizede-test", dir_.Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options) != 0)
      throw std::runtime_error(std::string("cannot mount a tmpfs: ") + std::strerror(errno));
  }
  // Runs before dir_ is destroyed, so the mount is off the directory by then. MNT_DETACH takes it
  // out of the tree even while a file on it is still open, where a plain unmount would fail as
  // busy.
  ~SmallDisk() { ::umount2(dir_.Path().c_str(), MNT_DETACH); }
  std::string Path(std::string_view relative) const { return dir_.Path(relative); }
  // Turns the mounted disk read-only with its files still on it, so a record must be written
  // before this call. No file on it may be open for writing at that moment, or the kernel refuses
  // the remount.
  void RemountReadOnly() {
    // A remount sets the flags anew, so MS_NOSUID and MS_NODEV are given again. The source and the
    // type are ignored for a remount and may be null.
    if (::mount(nullptr, dir_.Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                nullptr) != 0)
      throw std::runtime_error(std::string("cannot remount read-only: ") + std::strerror(errno));
  }

 private:
  TempDir dir_;
};

// Writes blocks of 64 KiB until one fails, so it ends only where space runs out: on a disk of 1
// MiB the 17th block fails at the latest. Use it on a SmallDisk only, as elsewhere it would fill
// the real disk. If the file cannot be opened, the first write fails and the loop ends at once.
void Fill(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  const std::string block(65536, 'z');
  while (out.write(block.data(), block.size())) {
  }
}

// Runs zodizede-check to its end with the given arguments. The working directory matters because
// the tests look for ravide.log there, so runs whose logs are compared need a directory each.
RunResult Tool(std::vector<std::string> args, const std::string& workingDirectory) {
  args.insert(args.begin(), CheckProgram());
  RunOptions options;
  options.workingDirectory = workingDirectory;
  return testing::Run(args, 60s, options);
}

// A volume that is the same wherever the fault filesystem mounts it.
FaultFsOptions Place(const std::string& source) {
  FaultFsOptions options;
  // The name comes from the source directory and not from the mount point: two mounts of one
  // source carry the same name, and two sources never do.
  options.fsName = "testhost:" + source;
  return options;
}

// Counts the checks by asking zodizede-check for its listing, which has one line that is not a
// check: three lines mean two checks. A failed listing gives -1, and so does an empty one, so
// neither can pass for a record with no checks.
std::int64_t RecordedChecks(const std::string& file) {
  const RunResult listed = testing::Run({CheckProgram(), "--history=" + file, "--history"}, 60s);
  if (listed.exitCode != 0) return -1;
  // The cast comes before the subtraction; in the unsigned type, 0 - 1 would wrap round to a huge
  // number.
  return static_cast<std::int64_t>(Lines(listed.out).size()) - 1;
}

// Two checks into one record at once, each in a process of its own: both
// end well and neither has a word to say about the record.
void CheckBothAtOnce(const std::string& file, const std::string& one, const std::string& two) {
  // Both processes are started before either is waited for, otherwise the checks would run one
  // after the other.
  Process p1({CheckProgram(), "--history=" + file, "--no-log", one});
  Process p2({CheckProgram(), "--history=" + file, "--no-log", two});
  const RunResult r1 = p1.Wait(60s), r2 = p2.Wait(60s);
  EXPECT_EQ(r1.exitCode, 0) << r1.err;
  EXPECT_EQ(r2.exitCode, 0) << r2.err;
  // A record that could not be kept leaves the exit status alone and shows only as a warning on
  // standard error, so the status by itself would not reveal it.
  EXPECT_EQ(r1.err.find("history"), std::string::npos) << r1.err;
  EXPECT_EQ(r2.err.find("history"), std::string::npos) << r2.err;
}

}  // namespace

// Runs one check without a record as the yardstick, then the same check once for each way a record
// can fail, and expects the same outcome, notices and log each time. Only the warning and the
// missing record may differ.
void HistoryCannotBeKept() {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_ROOT();
  TempDir source;
  testing::MakeTree(source.Path(), {{"a.bin", 150000}, {"sub/b.bin", 70000}});
  // The fault starts at byte 65536, inside the 70000 bytes of sub/b.bin. With a read error in each
  // run, the notices and the log have something to say that a broken record could disturb.
  FaultFs fs(source.Path(), {Fault::Eio("/sub/b.bin", 65536, 65537)});
  const RecordedCheck plain = CheckRecorded(fs.MountPoint(), "");
  ASSERT_EQ(plain.outcome, Outcome::ReadErrors);

  struct Case {
    const char* what;
    // Prepares the record at file; returns what must hold it while the check runs.
    std::function<std::shared_ptr<void>(const std::string& file)> prepare;
    bool unchangedFile;  // the file's bytes must be left alone
  };
  // ASSERT_TRUE returns from the function it stands in and so needs one that returns nothing,
  // which the prepare functions do not. A failure here ends this lambda only; the caller goes on.
  const auto recordOnce = [&](const std::string& file) {
    ASSERT_TRUE(CheckRecorded(fs.MountPoint(), file).recorded);
  };
  // Null means that the case keeps its record in the plain temporary directory. It lives outside
  // the loop because the prepare functions fill it and the loop reads it afterwards.
  std::unique_ptr<SmallDisk> disk;
  const Case cases[] = {
      {"locked by another writer",
       [&](const std::string& file) -> std::shared_ptr<void> {
         // The record must exist and be valid before it is locked, so that the lock is the only
         // thing wrong with it.
         recordOnce(file);
         sqlite3* db = nullptr;
         sqlite3_open(file.c_str(), &db);
         EXPECT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
         // The open transaction holds the lock as long as the handle lives. The shared_ptr carries
         // the handle out of this function, and closing it rolls the transaction back.
         return std::shared_ptr<void>(db, [](void* p) { sqlite3_close_v2(static_cast<sqlite3*>(p)); });
       },
       false},
      {"on a read-only file system",
       [&](const std::string&) -> std::shared_ptr<void> {
         disk = std::make_unique<SmallDisk>("size=4m");
         recordOnce(disk->Path("history.sqlite"));
         disk->RemountReadOnly();
         return nullptr;
       },
       true},
      {"on a full disk",
       [&](const std::string&) -> std::shared_ptr<void> {
         disk = std::make_unique<SmallDisk>("size=1m");
         // The disk is filled before any record is on it, so the check has to create one where no
         // space is left.
         Fill(disk->Path("filler"));
         return nullptr;
       },
       true},
      {"corrupted",
       [](const std::string& file) -> std::shared_ptr<void> {
         testing::WriteFile(file, 20000);
         return nullptr;
       },
       true},
      {"from a newer version",
       [](const std::string& file) -> std::shared_ptr<void> {
         sqlite3* db = nullptr;
         sqlite3_open(file.c_str(), &db);
         // Here application_id is set and user_version is too high; the next case leaves both at
         // SQLite's default of 0. The two files therefore stand for different reasons to refuse a
         // database.
         sqlite3_exec(db, "PRAGMA application_id = 1517249641; PRAGMA user_version = 99; CREATE TABLE t(x);",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
         return nullptr;
       },
       true},
      {"another program's database",
       [](const std::string& file) -> std::shared_ptr<void> {
         sqlite3* db = nullptr;
         sqlite3_open(file.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE notes(x); INSERT INTO notes VALUES(1);", nullptr, nullptr, nullptr);
         sqlite3_close(db);
         return nullptr;
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir data;
    // Without this, the disk of the case before would still be set, and the path chosen below
    // would lead to it instead of to this case's file.
    disk.reset();
    std::string file = data.Path("history.sqlite");
    // Declared after data and therefore destroyed before it: a lock is let go before its directory
    // goes away.
    const std::shared_ptr<void> hold = c.prepare(file);
    if (disk) file = disk->Path("history.sqlite");
    // Taken after the preparation, so only what the check itself does to the file can make a
    // difference.
    const std::string before = std::filesystem::exists(file) ? testing::ReadFile(file) : std::string();

    const auto started = std::chrono::steady_clock::now();
    const RecordedCheck run = CheckRecorded(fs.MountPoint(), file);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_EQ(run.outcome, plain.outcome);
    EXPECT_EQ(run.notices, plain.notices);
    EXPECT_EQ(run.log, plain.log);
    EXPECT_FALSE(run.recorded);
    EXPECT_NE(run.warning, "");
    if (c.unchangedFile) {
      // A missing file counts as empty on both sides, which is how the full disk, where no record
      // exists beforehand, fits the same comparison.
      EXPECT_EQ(std::filesystem::exists(file) ? testing::ReadFile(file) : std::string(), before);
    }
  }
  disk.reset();
}

// The same promise seen from outside the process: exit status, log and standard error are compared
// with those of a run with --no-history. No tmpfs is mounted here, so root is not needed.
void HistoryCannotBeKeptCli() {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source;
  testing::MakeTree(source.Path(), {{"a.bin", 150000}, {"sub/b.bin", 70000}});
  FaultFs fs(source.Path(), {Fault::Eio("/sub/b.bin", 65536, 65537)});
  TempDir plainWork;
  const RunResult plain = Tool({"--no-history", fs.MountPoint()}, plainWork.Path());
  ASSERT_EQ(plain.exitCode, 1);
  // After the header, whose used size follows the shared /tmp.
  const auto body = [](const std::string& log) { return log.substr(log.find('\n')); };
  const std::string plainLog = body(testing::ReadFile(plainWork.Path("ravide.log")));
  // The summary's time and speed vary; the lines before it must not.
  const auto outcomeLines = [](const std::string& err) {
    std::vector<std::string> lines = Lines(err);
    std::vector<std::string> kept;
    for (const std::string& line : lines)
      if (line.find(" files, ") == std::string::npos) kept.push_back(line);
    return kept;
  };

  struct Case {
    const char* what;
    std::function<void(const std::string&)> prepare;
    // When set, the loop first lets a check write a valid record and then locks it, so prepare has
    // nothing to do.
    bool lock;
  };
  const Case cases[] = {
      {"corrupted", [](const std::string& file) { testing::WriteFile(file, 9000); }, false},
      {"from a newer version",
       [](const std::string& file) {
         sqlite3* db = nullptr;
         sqlite3_open(file.c_str(), &db);
         sqlite3_exec(db, "PRAGMA application_id = 1517249641; PRAGMA user_version = 7; CREATE TABLE t(x);",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
       },
       false},
      {"locked", [](const std::string&) {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir work;
    const std::string file = work.Path("h.sqlite");
    c.prepare(file);
    sqlite3* holder = nullptr;
    if (c.lock) {
      // Status 1 is right here: sub/b.bin fails to read in this run too. --no-log keeps this run
      // from writing the log that is compared below.
      ASSERT_EQ(Tool({"--history=" + file, "--no-log", fs.MountPoint()}, work.Path()).exitCode, 1);
      sqlite3_open(file.c_str(), &holder);
      ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    const std::string before = testing::ReadFile(file);
    const RunResult run = Tool({"--history=" + file, fs.MountPoint()}, work.Path());
    // For the cases without a lock holder is null, which SQLite accepts as nothing to do. Closing
    // comes before the assertions below, as one that fails would leave the function with the
    // handle open.
    sqlite3_close_v2(holder);
    EXPECT_EQ(run.exitCode, plain.exitCode);
    EXPECT_EQ(body(testing::ReadFile(work.Path("ravide.log"))), plainLog);
    std::vector<std::string> expected;
    for (std::string line : outcomeLines(plain.err)) {
      // A line that names the working directory differs between the two runs, so the path of the
      // first run is swapped for that of this one before comparing.
      const std::size_t at = line.find(plainWork.Path());
      if (at != std::string::npos) line.replace(at, plainWork.Path().size(), work.Path());
      expected.push_back(line);
    }
    std::vector<std::string> got = outcomeLines(run.err);
    // Exactly one line more: the warning, naming the record.
    ASSERT_EQ(got.size(), expected.size() + 1) << run.err;
    // With start position 0, rfind can match only at the beginning, so this tests for a prefix.
    EXPECT_EQ(got.back().rfind("zodizede-check: history " + file + ": this check is not recorded: ", 0), 0u)
        << got.back();
    got.pop_back();
    EXPECT_EQ(got, expected);
    if (!c.lock) {
      EXPECT_EQ(testing::ReadFile(file), before);
    }
  }
}

// Takes one record through three stages and counts its checks after each: two volumes at once give
// 2, one volume twice at once gives 4, and a killed check leaves it at 4. Each count builds on the
// one before, hence the assertions between them.
void HistoryTwoChecksAtOnceCli() {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir one, two, work;
  testing::MakeTree(one.Path(), {{"a", 4 * 65536}, {"b", 100}});
  testing::MakeTree(two.Path(), {{"c", 4 * 65536}, {"d", 100}});
  const std::string file = work.Path("h.sqlite");
  {
    // Slow enough that both walks run at the same time.
    FaultFs first(one.Path(), {Fault::Slow("/a", 30000)}, Place(one.Path()));
    FaultFs second(two.Path(), {Fault::Slow("/c", 30000)}, Place(two.Path()));
    CheckBothAtOnce(file, first.MountPoint(), second.MountPoint());
  }
  ASSERT_EQ(RecordedChecks(file), 2);

  // One medium checked twice at once, its paths known from another: each
  // check keeps its files, whichever ends first.
  TempDir three;
  testing::MakeTree(three.Path(), {{"a", 4 * 65536}, {"b", 100}});
  {
    FaultFs same(three.Path(), {Fault::Slow("/a", 300000)}, Place(three.Path()));
    CheckBothAtOnce(file, same.MountPoint(), same.MountPoint());
  }
  ASSERT_EQ(RecordedChecks(file), 4);
  // The two newest ids are those of the pair that just ran. Each must own two rows, for the files
  // a and b; if one check had taken over the other's rows, one count would be off.
  for (const char* check : {"(SELECT max(id) FROM checks)", "(SELECT max(id) - 1 FROM checks)"}) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    const std::string files = std::string("SELECT count(*) FROM checked_files WHERE check_id = ") + check;
    sqlite3_prepare_v2(db, files.c_str(), -1, &stmt, nullptr);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW) << check;
    EXPECT_EQ(sqlite3_column_int64(stmt, 0), 2) << check;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
  }

  // Killed while it reads: the record stays as it was, and sound.
  FaultFs hanging(one.Path(), {Fault::Hang("/a", 65536)}, Place(one.Path()));
  {
    Process p({CheckProgram(), "--history=" + file, "--no-log", hanging.MountPoint()});
    std::this_thread::sleep_for(1s);
    // If the process had ended already, the kill would hit nothing and the counts below would
    // prove nothing.
    ASSERT_TRUE(p.Running());
    p.Signal(SIGKILL);
    // A read stuck in the file system holds even a killed process.
    hanging.Abort();
    p.Wait(60s);
  }
  EXPECT_EQ(RecordedChecks(file), 4);
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  // The text belongs to the statement and must be read before it is finalized.
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

}  // namespace zodizede::faults

namespace zodizede::faults {

// The cases share one server and run in the order of the table, because each takes over the state
// the last one left: killed, started again, stopped, woken, then given a newer version number.
// Moving a case means moving its set-up as well.
void HistoryServerFails() {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_POSTGRES();
  PgServer server;
  ASSERT_TRUE(server.Error().empty()) << server.Error();
  TempDir source;
  // Enough files that the walk is still going when the server goes.
  for (int i = 0; i < 200; ++i) testing::WriteFile(source.Path("f" + std::to_string(i)), 20000);
  FaultFs fs(source.Path(), {Fault::Eio("/f3", 4096, 4097)}, Place(source.Path()));
  const RecordedCheck plain = CheckRecorded(fs.MountPoint(), "");
  ASSERT_EQ(plain.outcome, Outcome::ReadErrors);
  // The only check that may reach the server until the cases are over; the count and the
  // comparison at the end rest on it.
  ASSERT_TRUE(CheckRecorded(fs.MountPoint(), server.Conninfo()).recorded);

  const std::string wrong = "Wrong'Pa55";
  struct Case {
    const char* what;
    // Called inside the loop and not while the table is built, so starting or waking the server
    // happens just before its own case.
    std::function<std::string()> where;  // the record, once the fault is set up
    std::function<void()> duringWalk;
    // An empty text is found in any warning, so such a case asks only that there is one.
    const char* says;  // in the warning
  };
  const std::vector<Case> cases = {
      {"a wrong password", [&] { return server.Conninfo(wrong); }, {}, "password authentication failed"},
      {"a wrong password in a URI", [&] { return server.Uri(wrong); }, {}, "password authentication failed"},
      {"no server at the socket",
       [&] { return "host=/nonexistent dbname=x password=" + wrong; },
       {},
       "/nonexistent"},
      {"a connection string libpq cannot read",
       [&] { return "postgresql://u:" + wrong + "@[::1/x?bad"; },
       {},
       "cannot be read"},
      {"killed in the middle of the check", [&] { return server.Conninfo(); },
       [&] { server.Signal(SIGKILL); }, ""},
      {"hanging from the middle of the check",
       [&] {
         EXPECT_TRUE(server.Start()) << server.Error();
         return server.Conninfo();
       },
       [&] { server.Signal(SIGSTOP); }, "time"},
      {"a newer version's record",
       [&] {
         // The case before left the server stopped; without waking it, the statement below would
         // get no answer.
         server.Signal(SIGCONT);
         EXPECT_EQ(server.Sql("UPDATE zodizede.version SET version = 99"), "");
         return server.Conninfo();
       },
       {},
       "newer version"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string where = c.where();
    const auto started = std::chrono::steady_clock::now();
    const RecordedCheck run = CheckRecorded(fs.MountPoint(), where, -1, c.duringWalk);
    // A stopped server keeps its connections open and sends no error, so only a time limit in the
    // check can end the wait.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20s);
    EXPECT_EQ(run.outcome, plain.outcome);
    EXPECT_EQ(run.notices, plain.notices);
    EXPECT_EQ(run.log, plain.log);
    EXPECT_FALSE(run.recorded);
    EXPECT_NE(run.warning.find(c.says), std::string::npos) << run.warning;
    EXPECT_NE(run.warning, "");
    EXPECT_EQ(run.warning.find(wrong), std::string::npos) << run.warning;
    // The location as shown to people must hide the password too, even for the string that libpq
    // cannot read.
    EXPECT_EQ(history::ShownHistory(where).find(wrong), std::string::npos);
  }
  // Nothing of those checks reached the record, and it goes on from the
  // last one that did.
  server.Signal(SIGCONT);
  EXPECT_EQ(server.Sql("SELECT count(*) FROM zodizede.checks"), "1");
  // Puts back the version that the case above raised, or the next check would be refused as well.
  EXPECT_EQ(server.Sql("UPDATE zodizede.version SET version = 1"), "");
  testing::ChangeSilently(source.Path("f7"));
  const RecordedCheck next = CheckRecorded(fs.MountPoint(), server.Conninfo());
  ASSERT_TRUE(next.recorded) << next.warning;
  // f7 is compared with the check made before the faults. Exactly one change shows that the failed
  // checks in between left no trace in the record.
  EXPECT_EQ(next.changes, (testing::ChangeList{{history::ChangeKind::Silent, {"f7"}}}));
}

void HistoryServerFailsCli() {
  ZODIZEDE_REQUIRE_FUSE();
  ZODIZEDE_REQUIRE_POSTGRES();
  PgServer server;
  ASSERT_TRUE(server.Error().empty()) << server.Error();
  TempDir source, work;
  testing::MakeTree(source.Path(), {{"a.bin", 150000}});
  FaultFs fs(source.Path(), {Fault::Eio("/a.bin", 65536, 65537)}, Place(source.Path()));
  const RunResult plain = Tool({"--no-history", "--no-log", fs.MountPoint()}, work.Path());
  ASSERT_EQ(plain.exitCode, 1);
  const std::string wrong = "Wrong'Pa55";
  // The same login in both spellings libpq takes. Either way the warning must name the server in
  // the keyword form, beginning with the user.
  for (const std::string& where : {server.Uri(wrong), server.Conninfo(wrong)}) {
    SCOPED_TRACE(where);
    // --json makes the report on standard output part of the test, as the password must not turn
    // up there either.
    const RunResult run = Tool({"--history=" + where, "--no-log", "--json", fs.MountPoint()}, work.Path());
    EXPECT_EQ(run.exitCode, plain.exitCode);
    const std::vector<std::string> lines = Lines(run.err);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("zodizede-check: history postgresql: user=postgres", 0), 0u) << run.err;
    EXPECT_NE(lines.back().find(": this check is not recorded: "), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(wrong), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find(wrong), std::string::npos) << run.out;
  }
  // From here on the password is right and the server is what is missing.
  server.Stop();
  const auto started = std::chrono::steady_clock::now();
  const RunResult gone = Tool({"--history=" + server.Conninfo(), "--no-log", fs.MountPoint()}, work.Path());
  EXPECT_LT(std::chrono::steady_clock::now() - started, 20s);
  EXPECT_EQ(gone.exitCode, plain.exitCode);
  EXPECT_NE(gone.err.find(": this check is not recorded: "), std::string::npos) << gone.err;
}

}  // namespace zodizede::faults
