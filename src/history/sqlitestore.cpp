#include "history/sqlitestore.h"

#include <sqlite3.h>
#include <xxhash.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>
#include <utility>

namespace zodizede::history {

namespace {

// "Zodi": tells our files from other SQLite files.
constexpr int kApplicationId = 0x5a6f6469;
constexpr int kSchemaVersion = 1;
// How long the end of a check waits for another process's commit (a second
// check ending at the same moment copies its rows in well under a second).
constexpr int kBusyMilliseconds = 3000;
// Files handed from the walk to the writer thread at a time, and batches in
// flight at most: about 2 MiB of rows whatever the number of files.
constexpr std::size_t kBatchRows = 1024;
constexpr std::size_t kBatches = 16;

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

// The differences found during the walk, one bit per ChangeKind in each
// row's kinds, into the record.
constexpr const char* kChanges = R"sql(
INSERT INTO changes(check_id, kind, path_id)
SELECT :cur, kinds.kind, s.path_id
  FROM temp.seen AS s,
       (SELECT 1 AS kind UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5
        UNION ALL SELECT 7 UNION ALL SELECT 8) AS kinds
 WHERE s.kinds <> 0 AND (s.kinds >> kinds.kind) & 1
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
  bool Null(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
  bool BlobEquals(int column, const void* data, std::size_t size) const {
    const void* blob = sqlite3_column_blob(stmt_, column);
    return blob != nullptr && static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)) == size &&
           std::memcmp(blob, data, size) == 0;
  }
  std::string_view TextView(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string_view();
  }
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

// A file's row on its way from the walk to the writer thread. Batches are
// reused, and with them each row's path buffer: the walk allocates nothing
// per file once the first batches have been filled.
struct StagedRow {
  std::string path;
  bool verdictOnly = false;  // a checksum verdict for a file staged before
  std::int64_t size = -1;
  std::int64_t modifiedNs = 0;
  std::int64_t bytesRead = 0;
  std::int64_t firstBadOffset = -1;
  FileStatus status = FileStatus::Read;
  bool hasFingerprint = false;
  Fingerprint fingerprint{};
  std::optional<bool> weak;
  std::optional<bool> mismatch;
};

struct Batch {
  std::vector<StagedRow> rows = std::vector<StagedRow>(kBatchRows);
  std::size_t used = 0;
};

constexpr std::int64_t KindBit(ChangeKind kind) { return std::int64_t{1} << static_cast<int>(kind); }

// The kinds of change of one file against its row in the check before
// (walk order, one file at a time). A file is compared only as far as both
// checks read it: a failure counts as new only where the check before read
// past it.
std::int64_t ChangeBits(const StagedRow& c, const Statement& p) {
  constexpr int kSize = 1, kMtime = 2, kBytesRead = 3, kStatus = 4, kFirstBad = 5, kFingerprint = 6, kWeak = 7;
  const auto status = static_cast<FileStatus>(p.Int(kStatus));
  const std::int64_t size = p.Int(kSize);
  std::int64_t bits = 0;
  if (c.status == FileStatus::Unreadable && status != FileStatus::Unreadable &&
      (status == FileStatus::Read || p.Int(kBytesRead) > c.firstBadOffset))
    bits |= KindBit(ChangeKind::NewlyUnreadable);
  if (status == FileStatus::Unreadable && c.status != FileStatus::Unreadable &&
      (c.status == FileStatus::Read || c.bytesRead > p.Int(kFirstBad)))
    bits |= KindBit(ChangeKind::ReadableAgain);
  if (c.weak == true && !p.Null(kWeak) && p.Int(kWeak) == 0) bits |= KindBit(ChangeKind::NewlyWeak);
  if (c.status == FileStatus::Read && status == FileStatus::Read && c.size == size && c.modifiedNs == p.Int(kMtime) &&
      c.hasFingerprint && !p.Null(kFingerprint) && !p.BlobEquals(kFingerprint, c.fingerprint.data(), c.fingerprint.size()))
    bits |= KindBit(ChangeKind::Silent);
  if (c.size >= 0 && size >= 0 && (c.size != size || c.modifiedNs != p.Int(kMtime))) bits |= KindBit(ChangeKind::Modified);
  return bits;
}

class SqliteCheckWriter final : public CheckWriter {
 public:
  SqliteCheckWriter(std::string path, const VolumeIdentity& volume) : path_(std::move(path)) {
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
    const Schema schema = CheckSchema(db_, problem);
    if (schema == Schema::Refused && sqlite3_errcode(db_.Db()) != SQLITE_BUSY) {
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
    if (!db_.Exec("PRAGMA temp_store = FILE") || !db_.Exec("PRAGMA temp.journal_mode = OFF") ||
        !db_.Exec("CREATE TEMP TABLE seen(path_id INTEGER PRIMARY KEY, path TEXT, size INTEGER NOT NULL,"
                  " mtime_ns INTEGER NOT NULL, bytes_read INTEGER NOT NULL, status INTEGER NOT NULL,"
                  " first_bad_offset INTEGER, fingerprint BLOB, weak INTEGER, checksum_mismatch INTEGER,"
                  " prev_mismatch INTEGER, kinds INTEGER NOT NULL)")) {
      Fail(db_.Error());
      return;
    }
    // path: only for a path the record does not know yet.
    insert_ = std::make_unique<Statement>(
        db_.Db(), "INSERT OR IGNORE INTO temp.seen VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
    verdict_ = std::make_unique<Statement>(
        db_.Db(), "UPDATE temp.seen SET checksum_mismatch = ?2,"
                  " kinds = kinds | CASE WHEN ?2 = 1 AND prev_mismatch = 0 THEN ?3 ELSE 0 END WHERE path_id = ?1");
    if (!insert_->Valid() || !verdict_->Valid() || (schema == Schema::Ours && !FindPrevious(volume))) {
      Fail(db_.Error());
      return;
    }

    for (Batch& batch : batches_) free_.push_back(&batch);
    ready_ = true;
  }

  ~SqliteCheckWriter() override {
    Finish();
    lookup_.reset();
    insert_.reset();
    verdict_.reset();
  }

  void Add(const FileRecord& file) override {
    StagedRow* row = NextRow();
    if (row == nullptr) return;
    row->path.assign(file.path);
    row->verdictOnly = false;
    row->size = file.size;
    row->modifiedNs = file.modifiedNs;
    row->bytesRead = file.bytesRead;
    row->firstBadOffset = file.firstBadOffset;
    row->status = file.status;
    row->hasFingerprint = file.fingerprint.has_value();
    if (file.fingerprint) row->fingerprint = *file.fingerprint;
    row->weak = file.weak;
    row->mismatch = file.checksumMismatch;
    RowFilled();
  }

  void SetChecksumMismatch(std::string_view path, bool mismatch) override {
    StagedRow* row = NextRow();
    if (row == nullptr) return;
    row->path.assign(path);
    row->verdictOnly = true;
    row->mismatch = mismatch;
    RowFilled();
  }

  bool Commit(CheckSummary& check) override {
    Finish();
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

  // Read only after Commit, once the writer thread is gone.
  const std::string& Problem() const override { return problem_; }

 private:
  // The volume's last check: each file is compared with its row there as it
  // comes in, so that the end of the check has only rows to copy.
  bool FindPrevious(const VolumeIdentity& volume) {
    Statement previous(db_.Db(),
                       "SELECT c.id, c.walked_all, (SELECT count(*) FROM files f WHERE f.check_id = c.id)"
                       " FROM checks c JOIN volumes v ON v.id = c.volume_id WHERE v.key = ?1"
                       " ORDER BY c.started DESC, c.id DESC LIMIT 1");
    previous.Bind(1, std::string_view(volume.key));
    const int rc = previous.Step();
    if (rc == SQLITE_ROW) {
      previousId_ = previous.Int(0);
      previousWalkedAll_ = previous.Int(1) != 0;
      previousFiles_ = previous.Int(2);
    } else if (rc != SQLITE_DONE) {
      return false;
    }
    // Whether the path is known, and its row in the check before if any.
    lookup_ = std::make_unique<Statement>(
        db_.Db(), "SELECT p.path, f.size, f.mtime_ns, f.bytes_read, f.status, f.first_bad_offset, f.fingerprint,"
                  " f.weak, f.checksum_mismatch, f.path_id IS NOT NULL"
                  " FROM paths p LEFT JOIN files f ON f.check_id = ?2 AND f.path_id = p.id WHERE p.id = ?1");
    return lookup_->Valid();
  }

  void Fail(const std::string& why) {
    if (problem_.empty()) problem_ = why;
  }

  // The walk's side: the next row to fill, null when nothing is recorded.
  // Waits only when every batch is still with the writer thread, which
  // keeps memory bounded; a failed writer hands them back at once.
  StagedRow* NextRow() {
    if (!ready_) return nullptr;
    // Started by the first file, on the walk's thread: it inherits that
    // thread's signal mask, so a stop signal never lands on it.
    if (!thread_.joinable()) {
      try {
        thread_ = std::thread([this] { Run(); });
      } catch (const std::system_error& e) {
        Fail(std::string("cannot start its thread: ") + e.what());
        ready_ = false;
        return nullptr;
      }
    }
    if (filling_ == nullptr) {
      std::unique_lock lock(mutex_);
      freed_.wait(lock, [this] { return !free_.empty(); });
      filling_ = free_.back();
      free_.pop_back();
    }
    return &filling_->rows[filling_->used];
  }

  void RowFilled() {
    if (++filling_->used == kBatchRows) Hand();
  }

  void Hand() {
    {
      std::lock_guard lock(mutex_);
      full_.push_back(filling_);
    }
    filling_ = nullptr;
    filled_.notify_one();
  }

  // Hands over what is left and waits for the writer thread to end.
  void Finish() {
    ready_ = false;
    if (!thread_.joinable()) return;
    if (filling_ != nullptr && filling_->used > 0) Hand();
    {
      std::lock_guard lock(mutex_);
      closing_ = true;
    }
    filled_.notify_one();
    thread_.join();
  }

  void Run() {
    for (;;) {
      Batch* batch = nullptr;
      {
        std::unique_lock lock(mutex_);
        filled_.wait(lock, [this] { return !full_.empty() || closing_; });
        if (full_.empty()) return;
        batch = full_.front();
        full_.pop_front();
      }
      if (problem_.empty()) Store(*batch);
      batch->used = 0;
      {
        std::lock_guard lock(mutex_);
        free_.push_back(batch);
      }
      freed_.notify_one();
    }
  }

  // The writer thread's side: one transaction of the temporary table per
  // batch; the look-ups read the record as it is.
  void Store(const Batch& batch) {
    if (!db_.Exec("BEGIN")) return Fail(db_.Error());
    for (std::size_t i = 0; i < batch.used && problem_.empty(); ++i) {
      const StagedRow& row = batch.rows[i];
      if (row.verdictOnly)
        StoreVerdict(row);
      else
        StoreRow(row);
    }
    if (!db_.Exec("COMMIT")) {
      Fail(db_.Error());
      db_.Exec("ROLLBACK");
    }
  }

  void StoreRow(const StagedRow& row) {
    const std::int64_t id = PathId(row.path);
    bool known = false;  // the path is in the record, for this volume or another
    bool before = false;  // the check before has a row for it
    std::int64_t kinds = 0;
    std::optional<bool> previousMismatch;
    if (lookup_) {
      Statement& p = *lookup_;
      p.Bind(1, id).Bind(2, previousId_);
      const int rc = p.Step();
      if (rc == SQLITE_ROW) {
        // Another path with the same id (a collision of the 64-bit hash,
        // which practically never happens) is left out.
        if (p.TextView(0) != row.path) return p.Reset();
        known = true;
        before = p.Int(9) != 0;
        if (before) {
          ++previousMatched_;
          kinds = ChangeBits(row, p);
          if (!p.Null(8)) previousMismatch = p.Int(8) != 0;
        }
      } else if (rc != SQLITE_DONE) {
        Fail(db_.Error());
      }
      p.Reset();
    }
    if (!before && previousWalkedAll_) kinds |= KindBit(ChangeKind::Added);

    Statement& s = *insert_;
    s.Bind(1, id);
    if (known) s.BindNull(2); else s.Bind(2, std::string_view(row.path));
    s.Bind(3, row.size).Bind(4, row.modifiedNs).Bind(5, row.bytesRead).Bind(6, std::int64_t{static_cast<int>(row.status)});
    if (row.status == FileStatus::Unreadable) s.Bind(7, row.firstBadOffset); else s.BindNull(7);
    if (row.hasFingerprint) s.BindBlob(8, row.fingerprint.data(), static_cast<int>(row.fingerprint.size()));
    else s.BindNull(8);
    s.Bind(9, row.weak).Bind(10, row.mismatch).Bind(11, previousMismatch).Bind(12, kinds);
    const int rc = s.Step();
    s.Reset();
    if (rc != SQLITE_DONE) Fail(db_.Error());
  }

  void StoreVerdict(const StagedRow& row) {
    Statement& s = *verdict_;
    s.Bind(1, PathId(row.path)).Bind(2, row.mismatch).Bind(3, KindBit(ChangeKind::NewlyMismatched));
    const int rc = s.Step();
    s.Reset();
    if (rc != SQLITE_DONE) Fail(db_.Error());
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

    // Compared with the check that was the volume's last when this one
    // began, unless it has been forgotten since.
    if (previousId_ != 0) {
      Statement still(db_.Db(), "SELECT 1 FROM checks WHERE id = ?1");
      const int rc = still.Bind(1, previousId_).Step();
      if (rc == SQLITE_ROW) check.previousId = previousId_;
      else if (rc != SQLITE_DONE) return false;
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

    // In path-id order, the temporary table's own, so that the rows append
    // to the trees.
    if (!db_.Exec("INSERT OR IGNORE INTO paths(id, path) SELECT path_id, path FROM temp.seen WHERE path IS NOT NULL"))
      return false;
    Statement files(db_.Db(),
                    "INSERT OR IGNORE INTO files SELECT ?1, path_id, size, mtime_ns, bytes_read, status,"
                    " first_bad_offset, fingerprint, weak, checksum_mismatch FROM temp.seen");
    if (files.Bind(1, check.id).Step() != SQLITE_DONE) return false;
    if (check.previousId == 0) return true;

    Statement changes(db_.Db(), kChanges);
    if (changes.Bind(":cur", check.id).Step() != SQLITE_DONE) return false;
    // Some file of the check before was not found again.
    if (check.walkedAll && previousMatched_ < previousFiles_) {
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
    return rc == SQLITE_DONE;
  }

  std::string path_;
  Connection db_;
  std::unique_ptr<Statement> lookup_;  // null when there is nothing to compare with
  std::unique_ptr<Statement> insert_;
  std::unique_ptr<Statement> verdict_;
  std::int64_t previousId_ = 0;
  bool previousWalkedAll_ = false;
  std::int64_t previousFiles_ = 0;
  std::int64_t previousMatched_ = 0;  // files of this check found in the check before
  std::string problem_;  // the writer thread's while it runs

  // Between the walk and the writer thread.
  std::array<Batch, kBatches> batches_;
  Batch* filling_ = nullptr;  // the walk's
  std::mutex mutex_;
  std::condition_variable filled_;  // a batch was handed over, or closing
  std::condition_variable freed_;   // a batch came back
  std::vector<Batch*> free_;
  std::deque<Batch*> full_;
  bool closing_ = false;
  bool ready_ = false;  // set up to take rows
  std::thread thread_;
};

class SqliteHistoryStore final : public HistoryStore {
 public:
  explicit SqliteHistoryStore(std::string path) : path_(std::move(path)) {}

  std::unique_ptr<CheckWriter> BeginCheck(const VolumeIdentity& volume) override {
    return std::make_unique<SqliteCheckWriter>(path_, volume);
  }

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
