/*
 * Keeps checks and surface scans in one SQLite file and serves them through the HistoryStore
 * interface. An operation that reads or changes the file here clears the last problem and works on
 * a connection local to the call, so the object holds only the path and the reason of a failure.
 * Readers and Forget go through OpenExisting, which takes a missing file as an empty record, while
 * RecordSurfaceScan opens to write and makes the tables if needed. Forget and RecordSurfaceScan
 * each change the record in one transaction that is rolled back on failure. Checks themselves are
 * written by a separate SqliteCheckWriter.
 */
#include "history/sqlitestore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "history/comparison.h"
#include "history/sqlite.h"
#include "history/sqliteschema.h"
#include "history/sqlitewriter.h"

namespace zodizede::history {

namespace {

using sqlite::Connection;
using sqlite::Schema;
using sqlite::Statement;

// Paths no row of any file names.
// clang-format off
constexpr const char* kUnusedPaths =
    "DELETE FROM paths WHERE id NOT IN (SELECT " ZODIZEDE_PATH_OF("id") " FROM files)"
    " AND id NOT IN (SELECT " ZODIZEDE_PATH_OF("id") " FROM earlier_files)";
// clang-format on

// The columns ReadChecks reads, from c (checks) and v (volumes); a record
// of a version before catalogue ids reads none.
std::string CheckColumns(Connection& db) {
  // ReadChecks picks these by position, 0 (c.id) to 18 (the catalogue id), so a column added or
  // moved here must be added or moved there too. Both forms of the last column keep the count at
  // 19.
  return std::string(
             "c.id, v.key, v.label, v.fs_type, v.uuid, v.size_bytes, c.root, c.started, c.seconds, "
             "c.outcome, "
             "c.walked_all, c.files, c.bytes_read, c.read_errors, c.weak_files, c.checksum_mismatches, "
             "c.mb_per_second, coalesce(c.previous_id, 0), ") +
         (sqlite::HasCatalogueIds(db) ? "coalesce(c.catalogue_id, '')" : "''");
}

class SqliteHistoryStore final : public HistoryStore {
 public:
  explicit SqliteHistoryStore(std::string path) : path_(std::move(path)) {}

  // The writer gets its own copy of the path and opens its own connection. Its failures are kept
  // in the writer and do not show in this object's Problem().
  std::unique_ptr<CheckWriter> BeginCheck(const VolumeIdentity& volume) override {
    return std::make_unique<sqlite::SqliteCheckWriter>(path_, volume);
  }

  // An empty result can mean no checks, no file or a failed read; only the failure leaves a
  // Problem(). A volume's checks come together in order of start, with the id settling equal start
  // times.
  std::vector<CheckSummary> Checks(const std::string& volumeKey) override {
    ClearProblem();
    std::vector<CheckSummary> checks;
    Connection db;
    if (!OpenExisting(db)) return checks;
    Statement rows(db.Db(), ("SELECT " + CheckColumns(db) +
                             " FROM checks c JOIN volumes v ON v.id = c.volume_id"
                             " WHERE ?1 = '' OR v.key = ?1 ORDER BY v.key, c.started, c.id")
                                .c_str());
    rows.Bind(1, std::string_view(volumeKey));
    ReadChecks(db, rows, checks);
    return checks;
  }

  // Gives nullopt for an unknown id and a missing file as well as for a failed read, and only the
  // last sets a problem.
  std::optional<CheckSummary> Check(std::int64_t id) override {
    ClearProblem();
    std::vector<CheckSummary> checks;
    Connection db;
    if (!OpenExisting(db)) return std::nullopt;
    Statement rows(db.Db(), ("SELECT " + CheckColumns(db) +
                             " FROM checks c JOIN volumes v ON v.id = c.volume_id WHERE c.id = ?1")
                                .c_str());
    rows.Bind(1, id);
    ReadChecks(db, rows, checks);
    if (checks.empty()) return std::nullopt;
    return std::move(checks.front());
  }

  // The checks the statement's rows (CheckColumns) name, with the counts
  // of their differences; none, with the reason, when either cannot be
  // read (counts of 0 would say that nothing changed).
  void ReadChecks(Connection& db, Statement& rows, std::vector<CheckSummary>& checks) {
    // Prepared once for the whole list; CountChanges runs it again for each check's id.
    Statement counts(db.Db(), sqlite::kChangeCounts);
    int rc;
    bool counted = true;
    while ((rc = rows.Step()) == SQLITE_ROW) {
      CheckSummary c;
      c.id = rows.Int(0);
      c.volume = {rows.Text(1), rows.Text(2), rows.Text(3), rows.Text(4), rows.Int(5)};
      c.root = rows.Text(6);
      c.startedUnix = rows.Int(7);
      c.seconds = rows.Real(8);
      // An outcome name this code does not know is read as WalkFailed, so one odd row does not
      // cost the whole list.
      c.outcome = OutcomeFromName(rows.Text(9)).value_or(Outcome::WalkFailed);
      c.walkedAll = rows.Int(10) != 0;
      c.files = rows.Int(11);
      c.bytesRead = rows.Int(12);
      c.readErrors = rows.Int(13);
      c.weakFiles = rows.Int(14);
      c.checksumMismatches = rows.Int(15);
      c.megabytesPerSecond = rows.Real(16);
      // 0 stands for no check before; CheckColumns turns the NULL into it.
      c.previousId = rows.Int(17);
      c.catalogueId = rows.Text(18);
      // A failed count leaves the loop with rc still at SQLITE_ROW, and counted carries the
      // failure to the test below.
      if (!(counted = sqlite::CountChanges(counts, c.id, c.changes))) break;
      checks.push_back(std::move(c));
    }
    if (!counted || rc != SQLITE_DONE) {
      Fail(db.Error());
      checks.clear();
    }
  }

  // Visits the changes grouped by kind, then by path, while the rows are being read, so a visitor
  // may already have seen some when false comes back. A missing file also gives false, but with an
  // empty Problem().
  bool ForEachChange(std::int64_t checkId, const std::function<void(const Change&)>& visit) override {
    ClearProblem();
    Connection db;
    if (!OpenExisting(db)) return false;
    Statement rows(db.Db(),
                   "SELECT p.path, ch.kind FROM changes ch JOIN paths p ON p.id = ch.path_id"
                   " WHERE ch.check_id = ?1 ORDER BY ch.kind, p.path");
    rows.Bind(1, checkId);
    int rc;
    while ((rc = rows.Step()) == SQLITE_ROW) {
      const std::int64_t kind = rows.Int(1);
      // Kinds are numbered from 1, so the last valid one equals the size of kChangeKinds. A number
      // outside that range is passed over before the cast could make an undefined kind of it.
      if (kind < 1 || kind > static_cast<std::int64_t>(kChangeKinds.size())) continue;
      visit({rows.Text(0), static_cast<ChangeKind>(kind)});
    }
    if (rc != SQLITE_DONE) return Fail(db.Error()), false;
    return true;
  }

  // Removes a volume and all that hangs on it in one transaction. A volume the record does not
  // know is no failure: nothing is deleted and the result is true.
  bool Forget(const std::string& volumeKey) override {
    ClearProblem();
    Connection db;
    // With no file there is nothing to forget, which counts as success; only a problem set by
    // OpenExisting makes this false.
    if (!OpenExisting(db)) return Problem().empty();
    // Overwritten, not only unlinked from the tree: forgetting is for privacy.
    db.Exec("PRAGMA secure_delete = ON");
    // Takes the write lock before anything is read, so no other connection can change the record
    // between the lookups and the deletes.
    if (!db.Exec("BEGIN IMMEDIATE")) return Fail(db.Error()), false;
    // The error text is fetched before the ROLLBACK, which would replace it with its own result.
    const auto abandon = [&] {
      Fail(db.Error());
      db.Exec("ROLLBACK");
      return false;
    };
    std::string problem;
    // Looked at again although OpenExisting did so, because that was before the lock and another
    // process may have changed the file since. A refusal brings its own text in problem, so it
    // does not go through abandon, which reports db.Error().
    const Schema schema = sqlite::CheckSchema(db, problem);
    if (schema == Schema::Refused) {
      Fail(problem);
      db.Exec("ROLLBACK");
      return false;
    }
    // The deletes below are written for the present tables, so an older record is brought to them
    // first, within the same transaction.
    if (schema == Schema::Old && !sqlite::CarryOver(db)) return abandon();
    Statement volume(db.Db(), "SELECT id FROM volumes WHERE key = ?1");
    volume.Bind(1, std::string_view(volumeKey));
    const int found = volume.Step();
    if (found == SQLITE_ROW) {
      const std::int64_t id = volume.Int(0);
      // A row's id holds both its owner's number and its path's number, so the files of one volume
      // are one unbroken range of ids.
      Statement files(db.Db(), "DELETE FROM files WHERE id BETWEEN " ZODIZEDE_ROWS_OF("?1"));
      if (files.Bind(1, id).Step() != SQLITE_DONE) return abandon();
      // Here the owner in the id is a check, not a volume, so the range delete runs once per
      // check. It has to come before the checks are deleted, since their ids are read from that
      // table.
      Statement earlier(db.Db(), "DELETE FROM earlier_files WHERE id BETWEEN " ZODIZEDE_ROWS_OF("?1"));
      Statement checks(db.Db(), "SELECT id FROM checks WHERE volume_id = ?1");
      checks.Bind(1, id);
      int rc;
      while ((rc = checks.Step()) == SQLITE_ROW) {
        if (earlier.Bind(1, checks.Int(0)).Step() != SQLITE_DONE) return abandon();
        // SQLite refuses to bind a statement that has been stepped and not reset, so the next
        // check's id could not be set without this.
        earlier.Reset();
      }
      if (rc != SQLITE_DONE) return abandon();
      // The order matters: changes and surface_ranges find their rows through checks and
      // surface_scans, so they go before those, and the volume's own row goes last.
      for (const char* sql :
           {"DELETE FROM changes WHERE check_id IN (SELECT id FROM checks WHERE volume_id = ?1)",
            "DELETE FROM checks WHERE volume_id = ?1",
            "DELETE FROM surface_ranges WHERE scan_id IN (SELECT id FROM surface_scans WHERE volume_id = ?1)",
            "DELETE FROM surface_scans WHERE volume_id = ?1", "DELETE FROM volumes WHERE id = ?1"}) {
        Statement remove(db.Db(), sql);
        if (remove.Bind(1, id).Step() != SQLITE_DONE) return abandon();
      }
      // Paths are shared by every volume that has them; those only this
      // volume had go with it (kUnusedPaths).
      if (!db.Exec(kUnusedPaths) || !db.Exec("UPDATE forgets SET count = count + 1")) return abandon();
    } else if (found != SQLITE_DONE) {
      return abandon();
    }
    if (!db.Exec("COMMIT")) return abandon();
    // The old pages also leave the write-ahead log.
    db.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    return true;
  }

  // Hands over the volume's rows of the files table. The path is only a view, so a visitor that
  // keeps it beyond the call must copy it.
  bool ForEachFile(const std::string& volumeKey,
                   const std::function<void(std::string_view path, const RowBefore& row)>& visit) override {
    ClearProblem();
    Connection db;
    if (!OpenExisting(db)) return Problem().empty();
    Statement volume(db.Db(), "SELECT id FROM volumes WHERE key = ?1");
    const int found = volume.Bind(1, std::string_view(volumeKey)).Step();
    // An unknown volume has no files, which is a good answer and not a failure.
    if (found == SQLITE_DONE) return true;
    if (found != SQLITE_ROW) return Fail(db.Error()), false;
    // Laid out as the writer reads a row before, path number first.
    Statement rows(db.Db(), (std::string("SELECT " ZODIZEDE_PATH_OF("f.id") ", ") + sqlite::kRowBefore +
                             " FROM files f JOIN paths p ON p.id = " ZODIZEDE_PATH_OF(
                                 "f.id") " WHERE f.id BETWEEN " ZODIZEDE_ROWS_OF("?1"))
                                .c_str());
    // The volume statement still stands on its row here; resetting it earlier would lose the id.
    rows.Bind(1, volume.Int(0));
    int rc;
    while ((rc = rows.Step()) == SQLITE_ROW) visit(rows.TextView(1), sqlite::ReadRowBefore(rows));
    if (rc != SQLITE_DONE) return Fail(db.Error()), false;
    return true;
  }

  // Stores the scan and hands back the same medium's last one before it. Fills in scan.station and
  // scan.id on the way, before the commit, so the id and previous count only when this returns
  // true.
  bool RecordSurfaceScan(SurfaceRecord& scan, std::optional<SurfaceRecord>& previous) override {
    ClearProblem();
    previous.reset();
    Connection db;
    if (std::string why; !sqlite::OpenToWrite(db, path_, why)) return Fail(why), false;
    // Must come before BEGIN, as SQLite does not change to or from WAL inside a transaction.
    db.Exec("PRAGMA journal_mode = WAL");
    if (!db.Exec("BEGIN IMMEDIATE")) return Fail(db.Error()), false;
    // Takes a reason for failures that are not SQLite's own, such as a refused schema; without
    // one, the connection's error is used.
    const auto abandon = [&](const std::string& why = {}) {
      Fail(why.empty() ? db.Error() : why);
      db.Exec("ROLLBACK");
      return false;
    };
    std::string problem;
    // Past this switch the tables are the present ones. Making or carrying them over belongs to
    // the same transaction, so a later failure undoes that too.
    switch (sqlite::CheckSchema(db, problem)) {
      case Schema::Refused: return abandon(problem);
      case Schema::Empty:
        if (!sqlite::Create(db)) return abandon();
        break;
      case Schema::Old:
        if (!sqlite::CarryOver(db)) return abandon();
        break;
      case Schema::Ours: break;
    }
    // A medium the record knows keeps what its checks found of it; one it
    // does not know yet is known by what the device says.
    const VolumeIdentity& v = scan.volume;
    Statement add(db.Db(),
                  "INSERT INTO volumes(key, label, fs_type, uuid, size_bytes) VALUES(?1, ?2, ?3, ?4, ?5)"
                  " ON CONFLICT(key) DO NOTHING");
    add.Bind(1, v.key).Bind(2, v.label).Bind(3, v.fsType).Bind(4, v.uuid).Bind(5, v.sizeBytes);
    if (add.Step() != SQLITE_DONE) return abandon();
    // Looked up by key and not taken from sqlite3_last_insert_rowid, which does not move when the
    // insert above met a known key and did nothing.
    Statement volume(db.Db(), "SELECT id FROM volumes WHERE key = ?1");
    if (volume.Bind(1, v.key).Step() != SQLITE_ROW) return abandon();
    const std::int64_t volumeId = volume.Int(0);

    // Read before the new scan is inserted, else the newest row would be the scan itself. With
    // scans 4 and 7 stored for this volume, 7 becomes previous.
    const bool read = ReadSurfaceScans(db, "WHERE s.volume_id = ?1 ORDER BY s.id DESC LIMIT 1", volumeId,
                                       [&](SurfaceRecord& before) {
                                         // Both records then describe the medium in the same
                                         // words, even where the stored row has an older label.
                                         before.volume = v;
                                         previous = std::move(before);
                                       });
    if (!read) return abandon();

    scan.station = ThisStation();
    Statement insert(db.Db(),
                     "INSERT INTO surface_scans(volume_id, started, seconds, outcome, device_bytes,"
                     " sector_bytes, station) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    insert.Bind(1, volumeId).Bind(2, scan.startedUnix).Bind(3, scan.seconds);
    insert.Bind(4, std::string_view(OutcomeName(scan.outcome))).Bind(5, scan.deviceBytes);
    insert.Bind(6, scan.sectorBytes).Bind(7, std::string_view(scan.station));
    if (insert.Step() != SQLITE_DONE) return abandon();
    // Read at once, before the inserts of the ranges can move the last row id; the ranges need it
    // as their scan_id.
    scan.id = sqlite3_last_insert_rowid(db.Db());
    Statement range(
        db.Db(),
        "INSERT INTO surface_ranges(scan_id, first_byte, byte_count, status) VALUES(?1, ?2, ?3, ?4)");
    for (const surface::Range& r : scan.ranges) {
      // The status is stored as its enum number, so renumbering the enum would change the meaning
      // of ranges already recorded.
      range.Bind(1, scan.id)
          .Bind(2, r.begin)
          .Bind(3, r.length)
          .Bind(4, std::int64_t{static_cast<int>(r.status)});
      if (range.Step() != SQLITE_DONE) return abandon();
      range.Reset();
    }
    if (!db.Exec("COMMIT")) return abandon();
    return true;
  }

  // Visits the scans of every volume in the order of their ids. As with ForEachFile, a missing
  // file is success without a visit.
  bool ForEachSurfaceScan(const std::function<void(const SurfaceRecord&)>& visit) override {
    ClearProblem();
    Connection db;
    if (!OpenExisting(db)) return Problem().empty();
    // OpenExisting also lets through older records, which it does not carry over, and such a
    // record may lack this table. Asking first keeps that from looking like a read error.
    Statement table(db.Db(), "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'surface_scans'");
    const int made = table.Step();
    if (made == SQLITE_DONE) return true;
    if (made != SQLITE_ROW) return Fail(db.Error()), false;
    if (!ReadSurfaceScans(db, "ORDER BY s.id", 0, [&](SurfaceRecord& scan) { visit(scan); }))
      return Fail(db.Error()), false;
    return true;
  }

  // Refuses every time, leaving added at 0 and the reason in Problem().
  bool Import(HistoryStore&, std::int64_t& added) override {
    added = 0;
    ClearProblem();
    Fail("a history file is carried over as a file; only a PostgreSQL record imports one");
    return false;
  }

  // Callers need this to tell an empty record from a failed read where the results look alike.
  std::string Problem() const override { return problem_.Why(); }

 private:
  void ClearProblem() { problem_.Clear(); }
  void Fail(const std::string& why) { problem_.Fail(why); }

  // The surface scans `tail` picks (after the join of each scan with its
  // medium; ?1 is volumeId), with their ranges, each handed to visit.
  static bool ReadSurfaceScans(Connection& db, const char* tail, std::int64_t volumeId,
                               const std::function<void(SurfaceRecord&)>& visit) {
    // The tail becomes part of the SQL text, so it must be fixed text from the code; a value goes
    // in through ?1 only.
    Statement scans(db.Db(),
                    (std::string("SELECT s.id, v.key, v.label, v.fs_type, v.uuid, v.size_bytes, s.started,"
                                 " s.seconds, s.outcome, s.device_bytes, s.sector_bytes,"
                                 " coalesce(s.station, '') FROM surface_scans s"
                                 " JOIN volumes v ON v.id = s.volume_id ") +
                     tail)
                        .c_str());
    // ForEachSurfaceScan's tail has no parameter, and SQLite answers a bind to one that does not
    // exist with an error.
    if (std::string_view(tail).find("?1") != std::string_view::npos) scans.Bind(1, volumeId);
    Statement ranges(
        db.Db(),
        "SELECT first_byte, byte_count, status FROM surface_ranges WHERE scan_id = ?1 ORDER BY first_byte");
    int rc;
    while ((rc = scans.Step()) == SQLITE_ROW) {
      SurfaceRecord scan;
      scan.id = scans.Int(0);
      scan.volume = VolumeIdentity{scans.Text(1), scans.Text(2), scans.Text(3), scans.Text(4), scans.Int(5)};
      scan.startedUnix = scans.Int(6);
      scan.seconds = scans.Real(7);
      // An unknown name becomes Stopped here, where ReadChecks falls back to WalkFailed.
      scan.outcome = OutcomeFromName(scans.Text(8)).value_or(Outcome::Stopped);
      scan.deviceBytes = scans.Int(9);
      scan.sectorBytes = scans.Int(10);
      scan.station = scans.Text(11);
      ranges.Bind(1, scan.id);
      int each;
      while ((each = ranges.Step()) == SQLITE_ROW)
        scan.ranges.push_back({ranges.Int(0), ranges.Int(1), SurfaceStatus(ranges.Int(2))});
      // The reason stays on the connection: this method is static and cannot set the problem, so
      // its callers report db.Error().
      if (each != SQLITE_DONE) return false;
      ranges.Reset();
      // Passed as a changeable reference so that the visitor may move it away, as
      // RecordSurfaceScan does; the loop makes a new one each time.
      visit(scan);
    }
    return rc == SQLITE_DONE;
  }

  // The record as it is; a missing file is an empty record, not a problem.
  bool OpenExisting(Connection& db) {
    struct stat st {};
    // Only ENOENT counts as no record. Any other failure of stat goes on to the open below, which
    // then reports it.
    if (::stat(path_.c_str(), &st) != 0 && errno == ENOENT) return false;
    // Read-only is the fallback for a file this user may read but not write. Neither mode has the
    // create flag, so a file removed since the stat is not made anew.
    if (!db.Open(path_, SQLITE_OPEN_READWRITE) && !db.Open(path_, SQLITE_OPEN_READONLY)) {
      Fail(db.Error());
      return false;
    }
    std::string problem;
    const Schema schema = sqlite::CheckSchema(db, problem);
    // An Empty schema sets no problem and still returns false below, so a file without tables is
    // treated like a missing one.
    if (schema == Schema::Refused) Fail(problem);
    // Older versions keep checks and changes as this one does (without
    // catalogue ids); Forget carries them over.
    return schema == Schema::Ours || schema == Schema::Old;
  }

  const std::string path_;
  FirstProblem problem_;
};

}  // namespace

std::string DefaultHistoryPath() {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string base;
  // A relative value is passed over as if it were not set. With XDG_DATA_HOME=data and
  // HOME=/home/u the result is /home/u/.local/share/zodizede/history.sqlite.
  if (data != nullptr && data[0] == '/') {
    base = data;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return {};
    base = std::string(home) + "/.local/share";
  }
  return base + "/zodizede/history.sqlite";
}

std::unique_ptr<HistoryStore> OpenSqliteHistory(const std::string& path) {
  // SQLite's count of the memory it holds takes a process-wide lock on
  // every allocation, a few per file the record's writer stores; nothing
  // here reads that count. Only possible before SQLite's first use, else
  // refused, which changes nothing.
  static std::once_flag uncounted;
  // sqlite3_config is not safe to call from two threads at once; call_once lets one caller through
  // and makes the others wait for it.
  std::call_once(uncounted, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
  return std::make_unique<SqliteHistoryStore>(path);
}

}  // namespace zodizede::history
