// The record of checks on a real PostgreSQL server of the test's own: the
// same record as the SQLite file's (identity, every comparison, Forget),
// names of any bytes kept as they are, two stations ending at once, the
// carry-over of an SQLite record, and the shelf. A server that fails is
// the fault matrix's (tests/faults/history_cases.cpp).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <tuple>

#include "history/comparison.h"
#include "history/location.h"
#include "history/pgstore.h"
#include "history/shelf.h"
#include "history/sqlitestore.h"
#include "history/surfacehistory.h"
#include "pgserver.h"
#include "recorded_check.h"

namespace zodizede {
namespace {

using history::ChangeKind;
using testing::ChangeList;
using testing::PgServer;
using testing::TempDir;

testing::RecordedCheck Check(const std::string& root, const std::string& where,
                             const std::function<void()>& duringWalk = {}) {
  return testing::CheckRecorded(root, where, -1, duringWalk);
}

std::int64_t Number(const PgServer& server, const std::string& sql) {
  const std::string value = server.Sql(sql);
  return value.empty() || value.starts_with("ERROR") ? -1 : std::stoll(value);
}

#define START_SERVER(server)   \
  ZODIZEDE_REQUIRE_POSTGRES(); \
  PgServer server;             \
  ASSERT_TRUE(server.Error().empty()) << server.Error()

TEST(Postgres, SameRecordAsTheFileOneEveryKindOfChangeAndForget) {
  START_SERVER(server);
  TempDir medium;
  testing::MakeTree(medium.Path(), {{"a.bin", 100000}, {"sub/b.bin", 70000}, {"gone.bin", 10}, {"same", 3}});
  // As a URI and as key=value: both name the same record.
  const auto first = Check(medium.Path(), server.Uri());
  ASSERT_TRUE(first.recorded) << first.warning;
  EXPECT_EQ(first.recorded->previousId, 0);
  EXPECT_EQ(first.recorded->files, 4);
  EXPECT_FALSE(first.recorded->station.empty());
  EXPECT_EQ(first.recorded->user, "root");

  // Unchanged: compared, nothing written but the check.
  const auto second = Check(medium.Path(), server.Conninfo());
  ASSERT_TRUE(second.recorded) << second.warning;
  EXPECT_EQ(second.recorded->previousId, first.recorded->id);
  EXPECT_EQ(second.changes, ChangeList{});
  EXPECT_EQ(Number(server, "SELECT count(*) FROM zodizede.files WHERE since = " +
                               std::to_string(second.recorded->id)),
            0);

  testing::ChangeSilently(medium.Path("sub/b.bin"));
  testing::WriteFile(medium.Path("a.bin"), std::string(10, 'x'));
  ASSERT_EQ(::unlink(medium.Path("gone.bin").c_str()), 0);
  testing::WriteFile(medium.Path("new.bin"), 5);
  const auto third = Check(medium.Path(), server.Conninfo());
  ASSERT_TRUE(third.recorded) << third.warning;
  EXPECT_EQ(third.changes, (ChangeList{{ChangeKind::Silent, {"sub/b.bin"}},
                                       {ChangeKind::Modified, {"a.bin"}},
                                       {ChangeKind::Missing, {"gone.bin"}},
                                       {ChangeKind::Added, {"new.bin"}}}));
  EXPECT_EQ(third.recorded->changes.Worse(), 1);
  ASSERT_TRUE(third.previous);
  EXPECT_EQ(third.previous->id, second.recorded->id);

  // The same through the reads the window and --history make.
  const auto store = history::OpenHistory(server.Conninfo());
  const auto checks = store->Checks(third.recorded->volume.key);
  ASSERT_EQ(checks.size(), 3u) << store->Problem();
  EXPECT_EQ(checks.back().changes[ChangeKind::Silent], 1);
  EXPECT_EQ(checks.back().root, medium.Path());
  std::vector<std::string> silent;
  ASSERT_TRUE(store->ForEachChange(third.recorded->id, [&](const history::Change& c) {
    if (c.kind == ChangeKind::Silent) silent.push_back(c.path);
  }));
  EXPECT_EQ(silent, std::vector<std::string>{"sub/b.bin"});

  ASSERT_TRUE(store->Forget(third.recorded->volume.key)) << store->Problem();
  EXPECT_TRUE(store->Checks(third.recorded->volume.key).empty());
  EXPECT_EQ(Number(server,
                   "SELECT (SELECT count(*) FROM zodizede.files) + (SELECT count(*) FROM"
                   " zodizede.changes) + (SELECT count(*) FROM zodizede.volumes)"),
            0);
  const auto after = Check(medium.Path(), server.Conninfo());
  ASSERT_TRUE(after.recorded) << after.warning;
  EXPECT_EQ(after.recorded->previousId, 0);
}

// Rows go in statements of many rows, the full ones prepared once a
// connection: hundreds of files fill several, used twice and more on one
// connection, and end in a part-filled one; none may lose or double a row.
TEST(Postgres, HundredsOfFilesChangedAndGoneWriteEveryRowOnce) {
  START_SERVER(server);
  TempDir medium;
  constexpr int kFiles = 700;
  const auto name = [](int i) { return "f" + std::to_string(1000 + i); };
  for (int i = 0; i < kFiles; ++i) testing::WriteFile(medium.Path(name(i)), 1);
  const auto count = [&](const std::string& what, std::int64_t check) {
    return Number(server, "SELECT count(*) FROM zodizede." + what + " = " + std::to_string(check));
  };
  const auto first = Check(medium.Path(), server.Conninfo());
  ASSERT_TRUE(first.recorded) << first.warning;
  EXPECT_EQ(count("files WHERE since", first.recorded->id), kFiles);

  for (int i = 0; i < kFiles; ++i) testing::WriteFile(medium.Path(name(i)), 2);
  const auto second = Check(medium.Path(), server.Conninfo());
  ASSERT_TRUE(second.recorded) << second.warning;
  EXPECT_EQ(second.recorded->changes[ChangeKind::Modified], kFiles);
  EXPECT_EQ(count("files WHERE since", second.recorded->id), kFiles);
  EXPECT_EQ(count("changes WHERE check_id", second.recorded->id), kFiles);

  for (int i = 0; i < kFiles - 100; ++i) ASSERT_EQ(::unlink(medium.Path(name(i)).c_str()), 0);
  const auto third = Check(medium.Path(), server.Conninfo());
  ASSERT_TRUE(third.recorded) << third.warning;
  EXPECT_EQ(third.recorded->changes[ChangeKind::Missing], kFiles - 100);
  EXPECT_EQ(count("changes WHERE check_id", third.recorded->id), kFiles - 100);
  EXPECT_EQ(Number(server, "SELECT count(*) FROM zodizede.files"), 100);
}

TEST(Postgres, NamesOfAnyBytesAndSqlLookingTextKeptAsTheyAre) {
  START_SERVER(server);
  TempDir medium;
  const std::vector<std::string> names = {"it's \"quoted\"", "back\\slash\\",
                                          std::string("bin\x01\x7f\xff\xfe\x80", 7),
                                          "x'); DROP TABLE zodizede.checks; --", "$1 $2 ?1 :cur %s"};
  for (const std::string& name : names) testing::WriteFile(medium.Path(name), 4000);
  testing::MakeDirs(medium.Path("dir'; DELETE FROM zodizede.files; --"));
  testing::WriteFile(medium.Path("dir'; DELETE FROM zodizede.files; --/\xc3\x28.bin"), 3000);
  const auto first = Check(medium.Path(), server.Conninfo());
  ASSERT_TRUE(first.recorded) << first.warning;
  for (const std::string& name : names) testing::ChangeSilently(medium.Path(name));
  const auto second = Check(medium.Path(), server.Conninfo());
  ASSERT_TRUE(second.recorded) << second.warning;
  EXPECT_EQ(second.changes,
            (ChangeList{{ChangeKind::Silent, std::set<std::string>(names.begin(), names.end())}}));
  EXPECT_EQ(Number(server, "SELECT count(*) FROM zodizede.files"), 6);
  EXPECT_EQ(Number(server, "SELECT count(*) FROM zodizede.checks"), 2);
}

TEST(Postgres, TwoStationsEndingChecksOfOneMediumAtOnceCompareInTurn) {
  START_SERVER(server);
  TempDir medium, other;
  testing::MakeTree(medium.Path(), {{"a.bin", 200000}, {"b.bin", 3000}});
  testing::MakeTree(other.Path(), {{"c.bin", 1000}});
  ASSERT_TRUE(Check(medium.Path(), server.Conninfo()).recorded);
  // Both writers began before either ends: each compares with the check
  // that was last when it ended, from whichever station.
  const auto store1 = history::OpenHistory(server.Conninfo());
  const auto store2 = history::OpenHistory(server.Conninfo());
  const history::VolumeIdentity volume =
      history::IdentifyVolume(medium.Path(), GetVolumeInformation(medium.Path()));
  auto one = store1->BeginCheck(volume);
  auto two = store2->BeginCheck(volume);
  const auto feed = [](history::CheckWriter& w, std::int64_t size) {
    history::FileRecord f;
    f.path = "a.bin";
    f.size = size;
    f.bytesRead = size;
    f.fingerprint = history::Fingerprint{};
    w.Add(f);
  };
  feed(*one, 200000);
  feed(*two, 200000);
  history::CheckSummary c1, c2;
  c1.volume = c2.volume = volume;
  c1.root = c2.root = medium.Path();
  c1.startedUnix = c2.startedUnix = std::time(nullptr);
  std::thread t([&] { EXPECT_TRUE(one->Commit(c1)) << one->Problem(); });
  EXPECT_TRUE(two->Commit(c2)) << two->Problem();
  t.join();
  ASSERT_NE(c1.id, 0);
  ASSERT_NE(c2.id, 0);
  // One of them came second and was compared with the other's.
  EXPECT_TRUE(c1.previousId == c2.id || c2.previousId == c1.id) << c1.previousId << " " << c2.previousId;
  const history::CheckSummary& later = c1.id > c2.id ? c1 : c2;
  EXPECT_EQ(later.changes.Total(), 0);  // a.bin as the other had it
}

TEST(Postgres, SqliteRecordImportedTwiceAddsItOnceAndComparesOnFromIt) {
  START_SERVER(server);
  TempDir medium, other, data;
  testing::MakeTree(medium.Path(), {{"a.bin", 50000}, {"b.bin", 3000}});
  testing::MakeTree(other.Path(), {{"c.bin", 1000}});
  const std::string file = data.Path("history.sqlite");
  ASSERT_TRUE(Check(medium.Path(), file).recorded);
  testing::WriteFile(medium.Path("b.bin"), 10);
  ASSERT_TRUE(Check(medium.Path(), file).recorded);
  const auto checked = Check(other.Path(), file);
  ASSERT_TRUE(checked.recorded);

  const auto from = history::OpenSqliteHistory(file);
  // Surface scans come along: one of a checked medium, one of a medium
  // the record knows only from its scan.
  const auto scanOf = [](const history::VolumeIdentity& volume, std::vector<surface::Range> ranges) {
    history::SurfaceRecord scan;
    scan.volume = volume;
    scan.startedUnix = 1797000000;
    scan.deviceBytes = 1 << 20;
    scan.sectorBytes = 2048;
    scan.ranges = std::move(ranges);
    return scan;
  };
  const std::vector<surface::Range> damaged = {{0, 4096, surface::Status::Good},
                                               {4096, 2048, surface::Status::Unreadable},
                                               {6144, (1 << 20) - 6144, surface::Status::Good}};
  for (history::SurfaceRecord scan :
       {scanOf(checked.recorded->volume, damaged),
        scanOf({"uuid:udf:4ab1", "DISC", "udf", "4ab1", 1 << 20}, {{0, 1 << 20, surface::Status::Slow}})})
    ASSERT_TRUE(history::RecordSurfaceScan(*from, scan).recorded);
  const auto into = history::OpenHistory(server.Conninfo());
  std::int64_t added = 0;
  ASSERT_TRUE(into->Import(*from, added)) << into->Problem();
  EXPECT_EQ(added, 3);
  ASSERT_TRUE(into->Import(*from, added)) << into->Problem();
  EXPECT_EQ(added, 0);
  const auto scans = [](history::HistoryStore& store) {
    std::vector<std::tuple<std::string, std::int64_t, std::string, std::vector<surface::Range>>> all;
    EXPECT_TRUE(store.ForEachSurfaceScan([&](const history::SurfaceRecord& scan) {
      all.emplace_back(scan.volume.key, scan.startedUnix, scan.station, scan.ranges);
    })) << store.Problem();
    return all;
  };
  EXPECT_EQ(scans(*into), scans(*from));
  ASSERT_EQ(scans(*into).size(), 2u);
  // The server's next scan of that medium compares with the imported one.
  history::SurfaceRecord again = scanOf(checked.recorded->volume, damaged);
  const history::SurfaceHistory since = history::RecordSurfaceScan(*into, again);
  ASSERT_TRUE(since.recorded) << since.Warning();
  ASSERT_TRUE(since.previous);
  EXPECT_EQ(since.previous->ranges, damaged);
  const auto checks = into->Checks("");
  ASSERT_EQ(checks.size(), 3u);
  const auto original = from->Checks("");
  for (std::size_t i = 0; i < checks.size(); ++i) {
    EXPECT_EQ(checks[i].volume.key, original[i].volume.key);
    EXPECT_EQ(checks[i].startedUnix, original[i].startedUnix);
    EXPECT_EQ(checks[i].changes.byKind, original[i].changes.byKind);
    EXPECT_EQ(checks[i].previousId != 0, original[i].previousId != 0);
  }
  // The server's record goes on from the imported files.
  testing::ChangeSilently(medium.Path("a.bin"));
  const auto next = Check(medium.Path(), server.Conninfo());
  ASSERT_TRUE(next.recorded) << next.warning;
  EXPECT_EQ(next.changes, (ChangeList{{ChangeKind::Silent, {"a.bin"}}}));
}

TEST(Postgres, ShelfOfBothStoresListsEveryMediumAndThoseDue) {
  ZODIZEDE_REQUIRE_POSTGRES();
  PgServer server;
  ASSERT_TRUE(server.Error().empty()) << server.Error();
  TempDir data, fresh, old, worse;
  testing::MakeTree(fresh.Path(), {{"a", 100}});
  testing::MakeTree(old.Path(), {{"b", 100}});
  testing::MakeTree(worse.Path(), {{"c", 5000}});
  for (const std::string& where : {data.Path("history.sqlite"), server.Conninfo()}) {
    SCOPED_TRACE(where);
    ASSERT_TRUE(Check(fresh.Path(), where).recorded);
    ASSERT_TRUE(Check(old.Path(), where).recorded);
    ASSERT_TRUE(Check(worse.Path(), where).recorded);
    testing::ChangeSilently(worse.Path("c"));
    ASSERT_TRUE(Check(worse.Path(), where).recorded);
    testing::ChangeSilently(worse.Path("c"));  // back as the first check found it, for the next store
    const auto store = history::OpenHistory(where);
    const std::vector<history::Medium> media = history::Shelf(*store);
    ASSERT_EQ(media.size(), 3u) << store->Problem();
    const std::int64_t now = std::time(nullptr);
    std::map<std::string, std::string> condition;
    std::set<std::string> due;
    for (const history::Medium& m : media) {
      condition[m.last.root] = history::ConditionName(m.condition);
      // "old" as if checked 40 days ago.
      const std::int64_t at = m.last.root == old.Path() ? now + 40 * 86400 : now;
      if (history::IsDue(m, 30, at)) due.insert(m.last.root);
    }
    EXPECT_EQ(condition, (std::map<std::string, std::string>{
                             {fresh.Path(), "good"}, {old.Path(), "good"}, {worse.Path(), "changed"}}));
    EXPECT_EQ(due, (std::set<std::string>{old.Path(), worse.Path()}));
    for (const history::Medium& m : media) EXPECT_EQ(m.checks, m.last.root == worse.Path() ? 2 : 1);
  }
}

// A record of the version before catalogue ids, in either store: read as it
// is, every check with its counts and no id; carried over by the next
// check, which keeps its id, as the medium on the shelf does after a check
// that was given none.
TEST(Postgres, RecordsFromBeforeCatalogueIdsReadAsTheyAreAndCarryOver) {
  START_SERVER(server);
  TempDir data;
  const std::string file = data.Path("history.sqlite");
  const auto downgradeFile = [&] {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "ALTER TABLE checks DROP COLUMN catalogue_id; PRAGMA user_version = 3",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close_v2(db);
  };
  const auto downgradeServer = [&] {
    EXPECT_EQ(server.Sql("ALTER TABLE zodizede.checks DROP COLUMN catalogue_id;"
                         " UPDATE zodizede.version SET version = 1"),
              "");
  };
  struct Store {
    std::string where;
    std::function<void()> downgrade;
  };
  for (const Store& s : {Store{file, downgradeFile}, Store{server.Conninfo(), downgradeServer}}) {
    SCOPED_TRACE(s.where);
    const auto store = history::OpenHistory(s.where);
    const history::VolumeIdentity volume{"uuid:shelf-1", "DISC", "iso9660", "", 700};
    const auto commit = [&](const std::string& id, std::int64_t files) {
      auto writer = store->BeginCheck(volume);
      history::FileRecord row;
      row.path = "a";
      row.size = files;
      writer->Add(row);
      history::CheckSummary check;
      check.volume = volume;
      check.files = files;
      check.catalogueId = id;
      EXPECT_TRUE(writer->Commit(check)) << writer->Problem();
    };
    commit("", 1);
    s.downgrade();
    auto checks = store->Checks("");
    ASSERT_EQ(checks.size(), 1u) << store->Problem();
    EXPECT_EQ(checks[0].files, 1);
    EXPECT_EQ(checks[0].catalogueId, "");
    ASSERT_EQ(history::Shelf(*store).size(), 1u);

    // Any bytes but control characters: quotes, SQL, a byte that is no UTF-8.
    const std::string id = "LP-0042 'x'); DROP TABLE checks; -- \xff\xc3\xa9";
    commit(id, 2);
    commit("", 3);
    checks = store->Checks(volume.key);
    ASSERT_EQ(checks.size(), 3u) << store->Problem();
    EXPECT_EQ(checks[0].files, 1);
    EXPECT_EQ(checks[0].catalogueId, "");
    EXPECT_EQ(checks[1].catalogueId, id);
    EXPECT_EQ(checks[2].catalogueId, "");
    EXPECT_EQ(checks[2].previousId, checks[1].id);
    const auto one = store->Check(checks[1].id);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->catalogueId, id);
    const std::vector<history::Medium> media = history::Shelf(*store);
    ASSERT_EQ(media.size(), 1u);
    EXPECT_EQ(media[0].catalogueId, id);
    EXPECT_EQ(media[0].last.catalogueId, "");
  }
  EXPECT_EQ(server.Sql("SELECT max(version) FROM zodizede.version"), "3");
  // Imported, each check keeps its id.
  const auto into = history::OpenHistory(server.Conninfo());
  ASSERT_TRUE(into->Forget("uuid:shelf-1")) << into->Problem();
  std::int64_t added = 0;
  const auto from = history::OpenSqliteHistory(file);
  ASSERT_TRUE(into->Import(*from, added)) << into->Problem();
  EXPECT_EQ(added, 3);
  const auto imported = into->Checks("");
  ASSERT_EQ(imported.size(), 3u);
  EXPECT_EQ(imported[1].catalogueId, from->Checks("")[1].catalogueId);
}

// A medium's surface scans in either store, from a record of the version
// before them (its check kept): each scan compared with the one before
// over what both tried, a thousand bad places on a large device kept as
// their ranges and read back whole, another size not compared, and Forget
// taking them with the medium.
TEST(Postgres, SurfaceScansInBothStoresCompareWithTheOneBeforeAndGoWithForget) {
  START_SERVER(server);
  TempDir data;
  const std::string file = data.Path("history.sqlite");
  const auto sqliteCount = [&](const char* sql) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    std::int64_t n = -1;
    sqlite3_exec(
        db, sql,
        [](void* out, int, char** values, char**) {
          *static_cast<std::int64_t*>(out) = std::stoll(values[0]);
          return 0;
        },
        &n, nullptr);
    sqlite3_close_v2(db);
    return n;
  };
  struct Store {
    std::string where;
    std::function<void()> downgrade;  // to the version before surface scans
    std::function<std::int64_t(const char*)> count;
    const char* prefix;  // of the tables' names
  };
  const Store stores[] = {
      {file,
       [&] {
         EXPECT_EQ(sqliteCount("DROP TABLE surface_ranges; DROP TABLE surface_scans; PRAGMA user_version = 4;"
                               " SELECT 0"),
                   0);
       },
       sqliteCount, ""},
      {server.Conninfo(),
       [&] {
         EXPECT_EQ(server.Sql("DROP TABLE zodizede.surface_ranges; DROP TABLE zodizede.surface_scans;"
                              " UPDATE zodizede.version SET version = 2"),
                   "");
       },
       [&](const char* sql) { return Number(server, sql); }, "zodizede."},
  };
  using surface::Range;
  using surface::Shift;
  using enum surface::Status;
  constexpr std::int64_t kSize = std::int64_t{100} * 1000 * 1000 * 1000;
  std::vector<Range> thousand;
  for (std::int64_t at = 0; at < 1000; ++at) {
    thousand.push_back({at * (kSize / 1000), kSize / 1000 - 4096, Good});
    thousand.push_back({(at + 1) * (kSize / 1000) - 4096, 4096, Unreadable});
  }
  const std::vector<Range> damaged{
      {0, 100, Good}, {100, 10, Unreadable}, {110, 390, Good}, {500, 100, Slow}, {600, kSize - 600, Untried}};
  struct Scan {
    const char* what;
    std::int64_t size;
    std::vector<Range> ranges;
    bool compared;
    std::vector<surface::ShiftedRange> shifts;
    const char* says;
  };
  const Scan scans[] = {
      {"the first",
       kSize,
       {{0, kSize, Good}},
       false,
       {},
       "The first surface scan of this medium in the history."},
      {"a bad, a slow and an untried place",
       kSize,
       damaged,
       true,
       {{100, 10, Shift::NewlyBad}, {500, 100, Shift::NewlySlow}},
       ": 1 range newly unreadable, 1 range newly slow"},
      {"the same", kSize, damaged, true, {}, ": nothing newly unreadable or slow"},
      {"a thousand bad places",
       kSize,
       thousand,
       true,
       {{100, 10, Shift::ReadableAgain}},  // the rest untried before; slow to good is no shift
       ": 1 range readable again"},
      {"another size",
       4096,
       {{0, 4096, Good}},
       false,
       {},
       "read a device of another size (100000000000 bytes)"},
  };
  for (const Store& s : stores) {
    SCOPED_TRACE(s.where);
    const auto store = history::OpenHistory(s.where);
    const history::VolumeIdentity volume{"uuid:vfat:5A0D-1D3E", "CARD", "vfat", "5A0D-1D3E", 64 << 20};
    {
      auto writer = store->BeginCheck(volume);
      history::FileRecord row;
      row.path = "a";
      writer->Add(row);
      history::CheckSummary check;
      check.volume = volume;
      check.files = 1;
      ASSERT_TRUE(writer->Commit(check)) << writer->Problem();
    }
    s.downgrade();
    std::vector<surface::Range> before;
    for (const Scan& scan : scans) {
      SCOPED_TRACE(scan.what);
      history::SurfaceRecord record;
      record.volume = history::VolumeIdentity{volume.key, "", "vfat", volume.uuid, 0};
      record.startedUnix = 1797000000;
      record.outcome = Outcome::Checked;
      record.deviceBytes = scan.size;
      record.sectorBytes = 512;
      record.ranges = scan.ranges;
      const history::SurfaceHistory since = history::RecordSurfaceScan(*store, record);
      ASSERT_TRUE(since.recorded) << since.Warning();
      EXPECT_EQ(since.previous.has_value(), !before.empty());
      if (since.previous) {
        // Read back as it was kept: every range, in order.
        EXPECT_EQ(since.previous->ranges, before);
        EXPECT_EQ(since.previous->sectorBytes, 512);
      }
      EXPECT_EQ(since.compared, scan.compared);
      EXPECT_EQ(since.shifts, scan.shifts);
      EXPECT_NE(since.Summary().find(scan.says), std::string::npos) << since.Summary();
      before = scan.ranges;
    }
    // The check from before the surface scans is kept, its medium's facts too.
    const std::vector<history::CheckSummary> checks = store->Checks("");
    ASSERT_EQ(checks.size(), 1u) << store->Problem();
    EXPECT_EQ(checks[0].volume.label, "CARD");
    EXPECT_EQ(checks[0].volume.sizeBytes, 64 << 20);
    EXPECT_EQ(s.count(("SELECT count(*) FROM " + std::string(s.prefix) + "surface_ranges").c_str()),
              1 + 5 + 5 + 2000 + 1);
    ASSERT_TRUE(store->Forget(volume.key)) << store->Problem();
    for (const char* table : {"surface_scans", "surface_ranges", "volumes"})
      EXPECT_EQ(s.count(("SELECT count(*) FROM " + std::string(s.prefix) + table).c_str()), 0) << table;
  }
  EXPECT_EQ(server.Sql("SELECT max(version) FROM zodizede.version"), "3");
}

TEST(Postgres, WhereTheRecordIsAndHowItIsShown) {
  struct Case {
    std::string where;
    bool server;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"/home/a/history.sqlite", false, "/home/a/history.sqlite"},
      {"rel/h=1.sqlite", false, "rel/h=1.sqlite"},
      {"h=1.sqlite", false, "h=1.sqlite"},
      {"postgresql://anna:s3cret@db.example/zodi", true, "postgresql: user=anna dbname=zodi host=db.example"},
      {"postgres://db.example/zodi?password=s3cret", true, "postgresql: dbname=zodi host=db.example"},
      {"host=db dbname=zodi password='s3cret' user=x", true, "postgresql: user=x dbname=zodi host=db"},
      {"host=db sslpassword=s3cret", true, "postgresql: host=db"},
      {"postgresql://anna:s3cret@[bad", true, "(a PostgreSQL connection string that cannot be read)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    EXPECT_EQ(history::IsServer(c.where), c.server);
    EXPECT_EQ(history::ShownHistory(c.where), c.shown);
  }
}

}  // namespace
}  // namespace zodizede
