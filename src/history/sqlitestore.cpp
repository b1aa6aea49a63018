#include "history/sqlitestore.h"

#include <sqlite3.h>
#include <xxhash.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

namespace zodizede::history {

namespace {

// "Zodi": tells our files from other SQLite files.
constexpr int kApplicationId = 0x5a6f6469;
constexpr int kSchemaVersion = 1;
// How long the end of a check waits for another process's commit (a second
// check ending at the same moment copies its rows in well under a second).
constexpr int kBusyMilliseconds = 3000;
// Rows per transaction of the temporary table: one per file would cost a
// journal round each.
constexpr int kRowsPerBatch = 4096;

constexpr const char* kSchema = R"sql(
CREATE TABLE volumes(
  id INTEGER PRIMARY KEY,
  key TEXT NOT NULL UNIQUE,
  label TEXT NOT NULL,
  fs_type TEXT NOT NULL,
  uuid TEXT NOT NULL,
  size_bytes INTEGER NOT NULL);
CREATE TABLE checks(
  id INTEGER PRIMARY KEY,
  volume_id INTEGER NOT NULL REFERENCES volumes(id),
  root TEXT NOT NULL,
  started INTEGER NOT NULL,
  seconds REAL NOT NULL,
  outcome TEXT NOT NULL,
  walked_all INTEGER NOT NULL,
  files INTEGER NOT NULL,
  bytes_read INTEGER NOT NULL,
  read_errors INTEGER NOT NULL,
  weak_files INTEGER NOT NULL,
  checksum_mismatches INTEGER NOT NULL,
  mb_per_second REAL NOT NULL,
  previous_id INTEGER);
CREATE INDEX checks_by_volume ON checks(volume_id, started, id);
CREATE TABLE paths(
  id INTEGER PRIMARY KEY,
  path TEXT NOT NULL);
CREATE TABLE files(
  check_id INTEGER NOT NULL REFERENCES checks(id),
  path_id INTEGER NOT NULL REFERENCES paths(id),
  size INTEGER NOT NULL,
  mtime_ns INTEGER NOT NULL,
  bytes_read INTEGER NOT NULL,
  status INTEGER NOT NULL,
  first_bad_offset INTEGER,
  fingerprint BLOB,
  weak INTEGER,
  checksum_mismatch INTEGER,
  PRIMARY KEY(check_id, path_id)) WITHOUT ROWID;
CREATE TABLE changes(
  check_id INTEGER NOT NULL REFERENCES checks(id),
  kind INTEGER NOT NULL,
  path_id INTEGER NOT NULL REFERENCES paths(id),
  PRIMARY KEY(check_id, kind, path_id)) WITHOUT ROWID;
)sql";

// The differences between check :cur and check :prev. One pass over the
// files of :cur, each looked up in :prev, keeps the few that differ; each
// kind is one ChangeKind. A file is compared only as far as both checks read
// it: a failure counts as new only where the check before read past it.
constexpr const char* kCompare = R"sql(
WITH differing AS MATERIALIZED (
  SELECT c.path_id AS id,
    c.status = 1 AND p.status <> 1 AND (p.status = 0 OR p.bytes_read > c.first_bad_offset) AS k1,
    p.status = 1 AND c.status <> 1 AND (c.status = 0 OR c.bytes_read > p.first_bad_offset) AS k2,
    c.weak = 1 AND p.weak = 0 AS k3,
    c.status = 0 AND p.status = 0 AND c.size = p.size AND c.mtime_ns = p.mtime_ns
      AND c.fingerprint <> p.fingerprint AS k4,
    c.size >= 0 AND p.size >= 0 AND (c.size <> p.size OR c.mtime_ns <> p.mtime_ns) AS k5,
    p.path_id IS NULL AND :prevAll AS k7
  FROM files c LEFT JOIN files p ON p.check_id = :prev AND p.path_id = c.path_id
  WHERE c.check_id = :cur)
INSERT INTO changes(check_id, kind, path_id)
SELECT :cur, kinds.kind, d.id
  FROM (SELECT * FROM differing WHERE k1 OR k2 OR k3 OR k4 OR k5 OR k7) AS d,
       (SELECT 1 AS kind UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5
        UNION ALL SELECT 7) AS kinds
 WHERE CASE kinds.kind WHEN 1 THEN d.k1 WHEN 2 THEN d.k2 WHEN 3 THEN d.k3 WHEN 4 THEN d.k4
                       WHEN 5 THEN d.k5 ELSE d.k7 END
)sql";

// Files of :prev that :cur, having walked the whole volume, did not find.
constexpr const char* kMissing = R"sql(
INSERT INTO changes(check_id, kind, path_id)
SELECT :cur, 6, p.path_id FROM files p
 WHERE p.check_id = :prev
   AND NOT EXISTS (SELECT 1 FROM files c WHERE c.check_id = :cur AND c.path_id = p.path_id)
)sql";

constexpr const char* kCheckColumns =
    "c.id, v.key, v.label, v.fs_type, v.uuid, v.size_bytes, c.root, c.started, c.seconds, c.outcome, "
    "c.walked_all, c.files, c.bytes_read, c.read_errors, c.weak_files, c.checksum_mismatches, "
    "c.mb_per_second, coalesce(c.previous_id, 0)";

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Valid() const { return stmt_ != nullptr; }
  Statement& Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
  }
  Statement& Bind(int index, double value) {
    sqlite3_bind_double(stmt_, index, value);
    return *this;
  }
  Statement& Bind(int index, std::string_view text) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int index, const std::optional<bool>& flag) {
    if (flag) return Bind(index, std::int64_t{*flag ? 1 : 0});
    sqlite3_bind_null(stmt_, index);
    return *this;
  }
  Statement& Bind(const char* name, std::int64_t value) { return Bind(sqlite3_bind_parameter_index(stmt_, name), value); }
  Statement& BindBlob(int index, const void* data, int size) {
    sqlite3_bind_blob(stmt_, index, data, size, SQLITE_TRANSIENT);
    return *this;
  }
  Statement& BindNull(int index) {
    sqlite3_bind_null(stmt_, index);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error.
  int Step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
  void Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  double Real(int column) const { return sqlite3_column_double(stmt_, column); }
  std::string Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// One connection, closed on every path.
class Connection {
 public:
  Connection() = default;
  ~Connection() { sqlite3_close_v2(db_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // False, with Error() saying why, when the file cannot be opened.
  bool Open(const std::string& path, int flags) {
    sqlite3_close_v2(db_);  // a failed open leaves a handle too
    db_ = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return false;
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
    return true;
  }
  sqlite3* Db() const { return db_; }
  std::string Error() const { return db_ ? sqlite3_errmsg(db_) : "out of memory"; }
  bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  // The single integer a pragma or query returns; nothing on an error.
  std::optional<std::int64_t> Integer(const char* sql) {
    Statement statement(db_, sql);
    if (statement.Step() != SQLITE_ROW) return std::nullopt;
    return statement.Int(0);
  }

 private:
  sqlite3* db_ = nullptr;
};

// A path's id: its XXH3-64, so that a check's rows need no look-up of the
// paths recorded before, and a path shared by many media is kept once.
std::int64_t PathId(std::string_view path) {
  return static_cast<std::int64_t>(XXH3_64bits(path.data(), path.size()));
}

enum class Schema { Empty, Ours, Refused };

// What the file holds: nothing yet, our record, or something we must not
// touch (another program's file, a newer schema, not a database at all).
Schema CheckSchema(Connection& db, std::string& problem) {
  const auto id = db.Integer("PRAGMA application_id");
  const auto version = db.Integer("PRAGMA user_version");
  if (!id || !version) {
    problem = db.Error();
    return Schema::Refused;
  }
  if (*id == kApplicationId) {
    if (*version > kSchemaVersion) {
      problem = "it was written by a newer version of Zodizede";
      return Schema::Refused;
    }
    return Schema::Ours;
  }
  const auto tables = db.Integer("SELECT count(*) FROM sqlite_schema");
  if (!tables) {
    problem = db.Error();
    return Schema::Refused;
  }
  if (*id == 0 && *tables == 0) return Schema::Empty;
  problem = "it is not a Zodizede history";
  return Schema::Refused;
}

// mkdir -p, private to the user: the record names every file of every medium.
bool MakeFolders(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  if (slash == std::string::npos || slash == 0) return true;
  const std::string dir = file.substr(0, slash);
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  if (!MakeFolders(dir)) return false;
  return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

class SqliteCheckWriter final : public CheckWriter {
 public:
  explicit SqliteCheckWriter(std::string path) : path_(std::move(path)) {
    if (!MakeFolders(path_)) {
      Fail(std::string("cannot make its folder: ") + std::strerror(errno));
      return;
    }
    if (!db_.Open(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {
      Fail(db_.Error());
      return;
    }
    // A file we may not write to, or must not, is found out now, so that
    // the walk does not collect rows for nothing. A lock held elsewhere is
    // not waited for here; the end of the check tries again.
    sqlite3_busy_timeout(db_.Db(), 0);
    std::string problem;
    if (CheckSchema(db_, problem) == Schema::Refused && sqlite3_errcode(db_.Db()) != SQLITE_BUSY) {
      Fail(problem);
      return;
    }
    sqlite3_busy_timeout(db_.Db(), kBusyMilliseconds);
    // The rows of this check wait in a temporary table (a file of its own,
    // in the temporary folder), so that the record is locked only for the
    // copy at the end and memory stays flat whatever the number of files.
    // A power cut may cost the last check's record, never the file's
    // soundness: the write-ahead log is synced at checkpoints only.
    db_.Exec("PRAGMA synchronous = NORMAL");
    if (!db_.Exec("PRAGMA temp_store = FILE") ||
        !db_.Exec("PRAGMA temp.journal_mode = OFF") ||
        !db_.Exec("CREATE TEMP TABLE seen(path_id INTEGER NOT NULL, path TEXT NOT NULL, size INTEGER NOT NULL,"
                  " mtime_ns INTEGER NOT NULL, bytes_read INTEGER NOT NULL, status INTEGER NOT NULL,"
                  " first_bad_offset INTEGER, fingerprint BLOB, weak INTEGER, checksum_mismatch INTEGER)")) {
      Fail(db_.Error());
      return;
    }
    insert_ = std::make_unique<Statement>(db_.Db(),
                                          "INSERT INTO temp.seen VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    if (!insert_->Valid()) Fail(db_.Error());
  }

  ~SqliteCheckWriter() override {
    insert_.reset();
    if (inBatch_) db_.Exec("ROLLBACK");
  }

  void Add(const FileRecord& file) override {
    if (!problem_.empty()) return;
    if (!inBatch_) {
      if (!db_.Exec("BEGIN")) return Fail(db_.Error());
      inBatch_ = true;
    }
    Statement& s = *insert_;
    s.Bind(1, PathId(file.path)).Bind(2, file.path).Bind(3, file.size).Bind(4, file.modifiedNs).Bind(5, file.bytesRead);
    s.Bind(6, std::int64_t{static_cast<int>(file.status)});
    if (file.status == FileStatus::Unreadable) s.Bind(7, file.firstBadOffset); else s.BindNull(7);
    if (file.fingerprint) s.BindBlob(8, file.fingerprint->data(), static_cast<int>(file.fingerprint->size()));
    else s.BindNull(8);
    s.Bind(9, file.weak).Bind(10, file.checksumMismatch);
    const int rc = s.Step();
    s.Reset();
    if (rc != SQLITE_DONE) return Fail(db_.Error());
    if (++rowsInBatch_ == kRowsPerBatch) EndBatch();
  }

  bool Commit(CheckSummary& check) override {
    if (inBatch_) EndBatch();
    if (!problem_.empty()) return false;
    // Kept by the file for good once set; a file in use by another check
    // that set it already needs nothing.
    db_.Exec("PRAGMA journal_mode = WAL");
    if (!db_.Exec("BEGIN IMMEDIATE")) return Fail(db_.Error()), false;
    const bool written = Write(check);
    if (!written) {
      if (problem_.empty()) Fail(db_.Error());
      db_.Exec("ROLLBACK");
      return false;
    }
    if (!db_.Exec("COMMIT")) {
      Fail(db_.Error());
      db_.Exec("ROLLBACK");
      return false;
    }
    return true;
  }

  const std::string& Problem() const override { return problem_; }

 private:
  void Fail(const std::string& why) {
    if (problem_.empty()) problem_ = why;
  }

  void EndBatch() {
    inBatch_ = false;
    rowsInBatch_ = 0;
    if (!db_.Exec("COMMIT")) {
      Fail(db_.Error());
      db_.Exec("ROLLBACK");
    }
  }

  // Everything of the check inside the one write transaction.
  bool Write(CheckSummary& check) {
    std::string problem;
    switch (CheckSchema(db_, problem)) {
      case Schema::Refused: return Fail(problem), false;
      case Schema::Empty:
        if (!db_.Exec(kSchema)) return false;
        if (!db_.Exec(("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str()) ||
            !db_.Exec(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str()))
          return false;
        break;
      case Schema::Ours: break;
    }

    const VolumeIdentity& v = check.volume;
    Statement volume(db_.Db(),
                     "INSERT INTO volumes(key, label, fs_type, uuid, size_bytes) VALUES(?1, ?2, ?3, ?4, ?5)"
                     " ON CONFLICT(key) DO UPDATE SET label = ?2, fs_type = ?3, uuid = ?4, size_bytes = ?5"
                     " RETURNING id");
    volume.Bind(1, v.key).Bind(2, v.label).Bind(3, v.fsType).Bind(4, v.uuid).Bind(5, v.sizeBytes);
    if (volume.Step() != SQLITE_ROW) return false;
    const std::int64_t volumeId = volume.Int(0);
    if (volume.Step() != SQLITE_DONE) return false;

    bool previousWalkedAll = false;
    {
      Statement previous(db_.Db(),
                         "SELECT id, walked_all FROM checks WHERE volume_id = ?1 ORDER BY started DESC, id DESC LIMIT 1");
      previous.Bind(1, volumeId);
      const int rc = previous.Step();
      if (rc == SQLITE_ROW) {
        check.previousId = previous.Int(0);
        previousWalkedAll = previous.Int(1) != 0;
      } else if (rc != SQLITE_DONE) {
        return false;
      }
    }

    Statement insertCheck(db_.Db(),
                          "INSERT INTO checks(volume_id, root, started, seconds, outcome, walked_all, files, bytes_read,"
                          " read_errors, weak_files, checksum_mismatches, mb_per_second, previous_id)"
                          " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
    insertCheck.Bind(1, volumeId).Bind(2, check.root).Bind(3, check.startedUnix).Bind(4, check.seconds);
    insertCheck.Bind(5, std::string_view(OutcomeName(check.outcome))).Bind(6, std::int64_t{check.walkedAll});
    insertCheck.Bind(7, check.files).Bind(8, check.bytesRead).Bind(9, check.readErrors);
    insertCheck.Bind(10, check.weakFiles).Bind(11, check.checksumMismatches).Bind(12, check.megabytesPerSecond);
    if (check.previousId != 0) insertCheck.Bind(13, check.previousId); else insertCheck.BindNull(13);
    if (insertCheck.Step() != SQLITE_DONE) return false;
    check.id = sqlite3_last_insert_rowid(db_.Db());

    // Both in path-id order, so that the rows append to the trees. A path
    // whose id another path has already (a collision of the 64-bit hash,
    // which practically never happens) is left out.
    if (!db_.Exec("INSERT OR IGNORE INTO paths(id, path) SELECT path_id, path FROM temp.seen ORDER BY path_id"))
      return false;
    Statement files(db_.Db(),
                    "INSERT OR IGNORE INTO files SELECT ?1, s.path_id, s.size, s.mtime_ns, s.bytes_read, s.status,"
                    " s.first_bad_offset, s.fingerprint, s.weak, s.checksum_mismatch"
                    " FROM temp.seen s CROSS JOIN paths p ON p.id = s.path_id WHERE p.path = s.path"
                    " ORDER BY s.path_id");
    if (files.Bind(1, check.id).Step() != SQLITE_DONE) return false;

    if (check.previousId != 0) {
      Statement compare(db_.Db(), kCompare);
      compare.Bind(":cur", check.id).Bind(":prev", check.previousId).Bind(":prevAll", std::int64_t{previousWalkedAll});
      if (compare.Step() != SQLITE_DONE) return false;
      if (check.walkedAll) {
        Statement missing(db_.Db(), kMissing);
        if (missing.Bind(":cur", check.id).Bind(":prev", check.previousId).Step() != SQLITE_DONE) return false;
      }
      Statement counts(db_.Db(), "SELECT kind, count(*) FROM changes WHERE check_id = ?1 GROUP BY kind");
      counts.Bind(1, check.id);
      int rc;
      while ((rc = counts.Step()) == SQLITE_ROW) {
        const std::int64_t kind = counts.Int(0);
        if (kind >= 1 && kind <= static_cast<std::int64_t>(kChangeKinds.size()))
          check.changes[static_cast<ChangeKind>(kind)] = counts.Int(1);
      }
      if (rc != SQLITE_DONE) return false;
    }
    return true;
  }

  std::string path_;
  Connection db_;
  std::unique_ptr<Statement> insert_;
  bool inBatch_ = false;
  int rowsInBatch_ = 0;
  std::string problem_;
};

class SqliteHistoryStore final : public HistoryStore {
 public:
  explicit SqliteHistoryStore(std::string path) : path_(std::move(path)) {}

  std::unique_ptr<CheckWriter> BeginCheck() override { return std::make_unique<SqliteCheckWriter>(path_); }

  std::vector<CheckSummary> Checks(const std::string& volumeKey) override {
    ClearProblem();
    std::vector<CheckSummary> checks;
    Connection db;
    if (!OpenExisting(db)) return checks;
    Statement rows(db.Db(), (std::string("SELECT ") + kCheckColumns +
                             " FROM checks c JOIN volumes v ON v.id = c.volume_id"
                             " WHERE ?1 = '' OR v.key = ?1 ORDER BY v.key, c.started, c.id")
                                .c_str());
    rows.Bind(1, std::string_view(volumeKey));
    Statement counts(db.Db(), "SELECT kind, count(*) FROM changes WHERE check_id = ?1 GROUP BY kind");
    int rc;
    while ((rc = rows.Step()) == SQLITE_ROW) {
      CheckSummary c;
      c.id = rows.Int(0);
      c.volume = {rows.Text(1), rows.Text(2), rows.Text(3), rows.Text(4), rows.Int(5)};
      c.root = rows.Text(6);
      c.startedUnix = rows.Int(7);
      c.seconds = rows.Real(8);
      c.outcome = OutcomeFromName(rows.Text(9)).value_or(Outcome::WalkFailed);
      c.walkedAll = rows.Int(10) != 0;
      c.files = rows.Int(11);
      c.bytesRead = rows.Int(12);
      c.readErrors = rows.Int(13);
      c.weakFiles = rows.Int(14);
      c.checksumMismatches = rows.Int(15);
      c.megabytesPerSecond = rows.Real(16);
      c.previousId = rows.Int(17);
      counts.Bind(1, c.id);
      while (counts.Step() == SQLITE_ROW) {
        const std::int64_t kind = counts.Int(0);
        if (kind >= 1 && kind <= static_cast<std::int64_t>(kChangeKinds.size()))
          c.changes[static_cast<ChangeKind>(kind)] = counts.Int(1);
      }
      counts.Reset();
      checks.push_back(std::move(c));
    }
    if (rc != SQLITE_DONE) Fail(db.Error());
    return checks;
  }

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
      if (kind < 1 || kind > static_cast<std::int64_t>(kChangeKinds.size())) continue;
      visit({rows.Text(0), static_cast<ChangeKind>(kind)});
    }
    if (rc != SQLITE_DONE) return Fail(db.Error()), false;
    return true;
  }

  bool Forget(const std::string& volumeKey) override {
    ClearProblem();
    Connection db;
    if (!OpenExisting(db)) return Problem().empty();
    // Overwritten, not only unlinked from the tree: forgetting is for privacy.
    db.Exec("PRAGMA secure_delete = ON");
    if (!db.Exec("BEGIN IMMEDIATE")) return Fail(db.Error()), false;
    const auto abandon = [&] {
      Fail(db.Error());
      db.Exec("ROLLBACK");
      return false;
    };
    Statement volume(db.Db(), "SELECT id FROM volumes WHERE key = ?1");
    volume.Bind(1, std::string_view(volumeKey));
    const int found = volume.Step();
    if (found == SQLITE_ROW) {
      const std::int64_t id = volume.Int(0);
      for (const char* sql : {"DELETE FROM changes WHERE check_id IN (SELECT id FROM checks WHERE volume_id = ?1)",
                              "DELETE FROM files WHERE check_id IN (SELECT id FROM checks WHERE volume_id = ?1)",
                              "DELETE FROM checks WHERE volume_id = ?1", "DELETE FROM volumes WHERE id = ?1"}) {
        Statement remove(db.Db(), sql);
        if (remove.Bind(1, id).Step() != SQLITE_DONE) return abandon();
      }
      // Paths are shared by every volume that has them; those only this
      // volume had go with it.
      if (!db.Exec("DELETE FROM paths WHERE id NOT IN (SELECT path_id FROM files)")) return abandon();
    } else if (found != SQLITE_DONE) {
      return abandon();
    }
    if (!db.Exec("COMMIT")) return abandon();
    // The old pages also leave the write-ahead log.
    db.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    return true;
  }

  std::string Problem() const override {
    std::lock_guard lock(mutex_);
    return problem_;
  }

 private:
  // Each operation says what went wrong in it, not in an earlier one.
  void ClearProblem() {
    std::lock_guard lock(mutex_);
    problem_.clear();
  }
  void Fail(const std::string& why) {
    std::lock_guard lock(mutex_);
    if (problem_.empty()) problem_ = why;
  }

  // The record as it is; a missing file is an empty record, not a problem.
  bool OpenExisting(Connection& db) {
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0 && errno == ENOENT) return false;
    if (!db.Open(path_, SQLITE_OPEN_READWRITE) && !db.Open(path_, SQLITE_OPEN_READONLY)) {
      Fail(db.Error());
      return false;
    }
    std::string problem;
    const Schema schema = CheckSchema(db, problem);
    if (schema == Schema::Refused) Fail(problem);
    return schema == Schema::Ours;
  }

  const std::string path_;
  mutable std::mutex mutex_;
  std::string problem_;
};

}  // namespace

std::string DefaultHistoryPath() {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string base;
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
  return std::make_unique<SqliteHistoryStore>(path);
}

}  // namespace zodizede::history
