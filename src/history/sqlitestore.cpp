#include "history/sqlitestore.h"

#include <sqlite3.h>
#include <xxhash.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zodizede::history {

namespace {

// "Zodi": tells our files from other SQLite files.
constexpr int kApplicationId = 0x5a6f6469;
// 3: a file's row written only when a check finds it otherwise than the
// record has it, the rows it replaces kept apart; 2 stored every file anew
// with every check. A record of version 1 or 2 is carried over by the next
// check or forget.
constexpr int kSchemaVersion = 3;
// How long the end of a check waits for another process's commit (a second
// check ending at the same moment copies its rows in well under a second).
constexpr int kBusyMilliseconds = 3000;
// Files handed from the walk to the writer thread at a time, and batches in
// flight at most: about 2 MiB of rows whatever the number of files.
constexpr std::size_t kBatchRows = 1024;
constexpr std::size_t kBatches = 16;
constexpr int kWriterNice = 19;
// How far, in path numbers, the window on the check before reaches out to a
// file looked up near it, and the rows it holds at most.
constexpr std::int64_t kWindowReach = 1024;
constexpr std::size_t kWindowRows = 4096;
// When the follower of the check before gives up moving to each looked-up
// file, and how often it tries again then (see MoveFollower).
constexpr int kFruitlessMoves = 8;
constexpr std::int64_t kProbeMoves = 64;
// Rows of the check's temporary table inserted by one statement: each run
// of a statement costs about as much as binding and inserting two rows.
constexpr std::size_t kRowsPerInsert = 16;
constexpr std::size_t kSeenColumns = 15;

// INSERT OR IGNORE of `rows` rows into temp.seen, their parameters numbered
// row after row.
std::string InsertRows(std::size_t rows) {
  std::string sql = "INSERT OR IGNORE INTO temp.seen VALUES";
  for (std::size_t r = 0; r < rows; ++r) {
    sql += r == 0 ? "(" : ", (";
    for (std::size_t c = 1; c <= kSeenColumns; ++c) {
      sql += '?';
      sql += std::to_string(r * kSeenColumns + c);
      sql += c == kSeenColumns ? ")" : ", ";
    }
  }
  return sql;
}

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
)sql";

// The tables that grow with the files and are alike since version 2.
constexpr const char* kSharedTables = R"sql(
-- Numbered in the order the walk first met them, so that a later check of
-- the same medium, walking in the same order, finds its rows side by side.
CREATE TABLE paths(
  id INTEGER PRIMARY KEY,
  hash INTEGER NOT NULL,  -- XXH3-64 of path
  path TEXT NOT NULL);
CREATE INDEX paths_by_hash ON paths(hash);
CREATE TABLE changes(
  check_id INTEGER NOT NULL REFERENCES checks(id),
  kind INTEGER NOT NULL,
  path_id INTEGER NOT NULL REFERENCES paths(id),
  PRIMARY KEY(check_id, kind, path_id)) WITHOUT ROWID;
-- Media forgotten so far: a check that looked paths up before a forget
-- makes sure at its end that they are still there.
CREATE TABLE forgets(count INTEGER NOT NULL);
INSERT INTO forgets VALUES(0);
)sql";

// A file's columns after its id (and since), alike in every table of files
// since version 2: as defined; as named (in a join, no other table names
// them). bytes_read is null when the file was read to its end: then it
// is the size.
#define ZODIZEDE_ROW_COLUMN_DEFINITIONS                                                             \
  "size INTEGER NOT NULL, mtime_ns INTEGER NOT NULL, bytes_read INTEGER, status INTEGER NOT NULL, " \
  "first_bad_offset INTEGER, fingerprint BLOB, weak INTEGER, checksum_mismatch INTEGER"
#define ZODIZEDE_ROW_COLUMNS \
  "size, mtime_ns, bytes_read, status, first_bad_offset, fingerprint, weak, checksum_mismatch"

// The files of version 2, into which a record of version 1 is carried on
// its way to this version: every check's rows, id the check's id times
// 2^32 plus the path's.
constexpr const char* kFilesV2 = R"sql(
CREATE TABLE files(id INTEGER PRIMARY KEY, )sql" ZODIZEDE_ROW_COLUMN_DEFINITIONS R"sql();
)sql";

constexpr const char* kFiles = R"sql(
-- Every file of every medium as the last check that met it found it. id:
-- the volume's id times 2^32 plus the path's, so that a medium's files lie
-- side by side in path order; since: the check that first found it so. A
-- check of a medium that has not changed writes none of them.
CREATE TABLE files(id INTEGER PRIMARY KEY, since INTEGER NOT NULL, )sql" ZODIZEDE_ROW_COLUMN_DEFINITIONS
                               R"sql();
-- The rows of files a later check replaced or found missing. id: that
-- check's id times 2^32 plus the path's; a row held for the checks of its
-- medium from since up to that one.
CREATE TABLE earlier_files(id INTEGER PRIMARY KEY, since INTEGER NOT NULL, )sql" ZODIZEDE_ROW_COLUMN_DEFINITIONS
                               R"sql();
-- The files every check knew as a person reading the record wants them: a
-- check that stopped knows the files it did not reach as checks before it
-- found them.
CREATE VIEW checked_files AS
SELECT c.id AS check_id, p.path, f.size, f.mtime_ns, coalesce(f.bytes_read, f.size) AS bytes_read, f.status,
       f.first_bad_offset, f.fingerprint, f.weak, f.checksum_mismatch
  FROM checks c JOIN files f ON f.id BETWEEN c.volume_id << 32 AND (c.volume_id << 32) | 4294967295
       AND f.since <= c.id
  JOIN paths p ON p.id = f.id & 4294967295
UNION ALL
SELECT c.id, p.path, e.size, e.mtime_ns, coalesce(e.bytes_read, e.size), e.status, e.first_bad_offset,
       e.fingerprint, e.weak, e.checksum_mismatch
  FROM earlier_files e JOIN checks u ON u.id = e.id >> 32
  JOIN checks c ON c.volume_id = u.volume_id AND c.id >= e.since AND c.id < u.id
  JOIN paths p ON p.id = e.id & 4294967295;
)sql";

// Version 2 kept every check's rows: the last row of each file of a medium
// becomes its row, unless a later check that walked the whole medium did
// not find it; every other row is held until the medium's next check.
constexpr const char* kCarryOverV2 = R"sql(
DROP VIEW IF EXISTS checked_files;
ALTER TABLE files RENAME TO files_v2;
)sql";
constexpr const char* kCopyV2 = R"sql(
CREATE TEMP TABLE carried_checks AS
SELECT c.id AS check_id, c.volume_id,
       (SELECT min(n.id) FROM checks n WHERE n.volume_id = c.volume_id AND n.id > c.id) AS next_id
  FROM checks c;
CREATE TEMP TABLE carried_last AS
SELECT n.volume_id, f.id & 4294967295 AS path_id, max(f.id >> 32) AS check_id
  FROM files_v2 f JOIN temp.carried_checks n ON n.check_id = f.id >> 32 GROUP BY 1, 2;
DELETE FROM temp.carried_last
 WHERE EXISTS (SELECT 1 FROM checks w WHERE w.volume_id = carried_last.volume_id AND w.id > carried_last.check_id
                  AND w.walked_all);
INSERT INTO files
SELECT (l.volume_id << 32) | l.path_id, l.check_id, )sql" ZODIZEDE_ROW_COLUMNS R"sql(
  FROM temp.carried_last l JOIN files_v2 f ON f.id = (l.check_id << 32) | l.path_id ORDER BY 1;
INSERT INTO earlier_files
SELECT (n.next_id << 32) | (f.id & 4294967295), f.id >> 32, )sql" ZODIZEDE_ROW_COLUMNS R"sql(
  FROM files_v2 f JOIN temp.carried_checks n ON n.check_id = f.id >> 32
 WHERE n.next_id IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM files s WHERE s.id = (n.volume_id << 32) | (f.id & 4294967295)
                      AND s.since = f.id >> 32)
 ORDER BY 1;
DROP TABLE files_v2;
DROP TABLE temp.carried_checks;
DROP TABLE temp.carried_last;
)sql";

// A medium's files are those with ids from (its id << 32) up to this above
// it, as are the earlier rows a check replaced, from (the check's << 32).
constexpr std::int64_t kPathIdMask = 0xffffffff;

// Version 1 kept paths by their hash and files by (check, path hash); its
// tables are set aside, copied into this version's and dropped.
constexpr const char* kSetAsideV1 = R"sql(
ALTER TABLE changes RENAME TO changes_v1;
ALTER TABLE files RENAME TO files_v1;
ALTER TABLE paths RENAME TO paths_v1;
)sql";
constexpr const char* kCopyV1 = R"sql(
INSERT INTO paths(hash, path) SELECT id, path FROM paths_v1 ORDER BY rowid;
INSERT INTO files
SELECT (f.check_id << 32) | p.id, f.size, f.mtime_ns, CASE WHEN f.status = 0 THEN NULL ELSE f.bytes_read END,
       f.status, f.first_bad_offset, f.fingerprint, f.weak, f.checksum_mismatch
  FROM files_v1 f JOIN paths p ON p.hash = f.path_id ORDER BY 1;
INSERT INTO changes SELECT c.check_id, c.kind, p.id FROM changes_v1 c JOIN paths p ON p.hash = c.path_id;
DROP TABLE changes_v1;
DROP TABLE files_v1;
DROP TABLE paths_v1;
)sql";

// The differences found during the walk, one bit per ChangeKind in each
// row's kinds, into the record.
constexpr const char* kChanges = R"sql(
INSERT OR IGNORE INTO changes(check_id, kind, path_id)
SELECT :cur, kinds.kind, s.path_id
  FROM temp.seen AS s CROSS JOIN  -- one pass over the check's files
       (SELECT 1 AS kind UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5
        UNION ALL SELECT 7 UNION ALL SELECT 8) AS kinds
 WHERE s.kinds <> 0 AND (s.kinds >> kinds.kind) & 1
)sql";

// Whether the path number X lies in a run of files the check found as the
// record had them (temp.unchanged, its runs apart by then).
#define ZODIZEDE_FOUND_UNCHANGED(X)                                   \
  "coalesce((SELECT u.last FROM temp.unchanged u WHERE u.first <= " X \
  " ORDER BY u.first DESC LIMIT 1), -1) >= " X

// Files of the medium as the check before knew them that :cur, having
// walked the whole volume, did not find; then their rows are set aside.
constexpr const char* kMissing = R"sql(
INSERT INTO changes(check_id, kind, path_id)
SELECT :cur, 6, f.id & 4294967295 FROM files f
 WHERE f.id BETWEEN :volume << 32 AND (:volume << 32) | 4294967295 AND f.since <= :prev
   AND NOT EXISTS (SELECT 1 FROM temp.seen s WHERE s.key = f.id & 4294967295)
   AND NOT )sql" ZODIZEDE_FOUND_UNCHANGED("(f.id & 4294967295)");
constexpr const char* kMissingRows = R"sql(
INSERT INTO earlier_files
SELECT (:cur << 32) | m.path_id, f.since, )sql" ZODIZEDE_ROW_COLUMNS R"sql(
  FROM changes m JOIN files f ON f.id = (:volume << 32) | m.path_id WHERE m.check_id = :cur AND m.kind = 6;
DELETE FROM files WHERE id IN (SELECT (:volume << 32) | path_id FROM changes WHERE check_id = :cur AND kind = 6);
)sql";

// This check's paths the record did not know when they were met, numbered
// in the order the walk met them (their keys count down), each once though
// a damaged directory may list it twice; another check may have added some
// since.
constexpr const char* kNewPaths = R"sql(
INSERT INTO paths(hash, path)
SELECT s.hash, s.path FROM temp.seen s
 WHERE s.path_id IS NULL AND NOT EXISTS (SELECT 1 FROM paths p WHERE p.hash = s.hash AND p.path = s.path)
 GROUP BY s.hash, s.path ORDER BY max(s.key) DESC;
UPDATE temp.seen SET path_id = (SELECT p.id FROM paths p WHERE p.hash = seen.hash AND p.path = seen.path)
 WHERE path_id IS NULL;
)sql";

// A medium forgotten while this check ran takes the paths only it had,
// numbers this check looked up, which a third check may have given to
// other paths since: those are numbered anew.
constexpr const char* kForgottenPaths = R"sql(
UPDATE temp.seen SET path_id = NULL
 WHERE key > 0 AND NOT EXISTS (SELECT 1 FROM paths p WHERE p.id = seen.key AND p.path = seen.path)
)sql";

// The rows the check's files replace set aside, then the check's rows into
// the record in path order, those of known paths first: both come out of
// the temporary table in its own order, unsorted. A path listed twice
// keeps the row of its first listing.
constexpr const char* kReplacedRows = R"sql(
INSERT OR IGNORE INTO earlier_files
SELECT (:cur << 32) | (id & 4294967295), since, )sql" ZODIZEDE_ROW_COLUMNS R"sql(
  FROM files WHERE id IN (SELECT (:volume << 32) | key FROM temp.seen WHERE key > 0 AND path_id = key)
)sql";
constexpr const char* kKnownRows = R"sql(
INSERT OR REPLACE INTO files
SELECT (:volume << 32) | path_id, :cur, )sql" ZODIZEDE_ROW_COLUMNS R"sql(
  FROM temp.seen WHERE key > 0 ORDER BY key
)sql";
constexpr const char* kNewRows = R"sql(
INSERT OR IGNORE INTO files
SELECT (:volume << 32) | path_id, :cur, )sql" ZODIZEDE_ROW_COLUMNS R"sql(
  FROM temp.seen WHERE key < 0 ORDER BY key DESC
)sql";

// Checksum verdicts on files the check found as the record had them: what
// they change, then the rows, the ones replaced set aside.
constexpr const char* kVerdictChanges = R"sql(
INSERT OR IGNORE INTO changes(check_id, kind, path_id)
SELECT :cur, 8, v.path_id FROM temp.verdicts v JOIN files f ON f.id = (:volume << 32) | v.path_id
 WHERE v.mismatch = 1 AND f.checksum_mismatch = 0 AND )sql" ZODIZEDE_FOUND_UNCHANGED("v.path_id");
constexpr const char* kVerdictRows = R"sql(
DELETE FROM temp.verdicts
 WHERE NOT )sql" ZODIZEDE_FOUND_UNCHANGED("verdicts.path_id") R"sql(
    OR NOT EXISTS (SELECT 1 FROM files f WHERE f.id = (:volume << 32) | verdicts.path_id
                      AND f.checksum_mismatch IS NOT verdicts.mismatch);
INSERT OR IGNORE INTO earlier_files
SELECT (:cur << 32) | v.path_id, f.since, )sql" ZODIZEDE_ROW_COLUMNS R"sql(
  FROM temp.verdicts v JOIN files f ON f.id = (:volume << 32) | v.path_id;
UPDATE files SET checksum_mismatch = v.mismatch, since = :cur
  FROM temp.verdicts v WHERE files.id = (:volume << 32) | v.path_id;
)sql";

static_assert(static_cast<int>(ChangeKind::Missing) == 6 &&
                  static_cast<int>(ChangeKind::NewlyMismatched) == 8,
              "kinds written by number above");

// Whether the record holds any file of the medium.
constexpr const char* kHeldFiles =
    "SELECT EXISTS (SELECT 1 FROM files WHERE id BETWEEN :volume << 32 AND (:volume << 32) | 4294967295)";

// What tells whether some file was not found again: the files the record
// knew before this check, those found as it had them, and those found
// otherwise (only those not also found as it had them: listed twice).
constexpr const char* kKnownFiles =
    "SELECT count(*) FROM files"
    " WHERE id BETWEEN :volume << 32 AND (:volume << 32) | 4294967295 AND since <= :prev";
constexpr const char* kUnchangedFiles =
    "SELECT count(*) FROM temp.unchanged u CROSS JOIN files f"
    " WHERE f.id BETWEEN (:volume << 32) | u.first AND (:volume << 32) | u.last AND f.since <= :prev";
constexpr const char* kMatchedFiles =
    "SELECT count(*) FROM temp.seen s WHERE s.matched AND NOT " ZODIZEDE_FOUND_UNCHANGED("s.key");

constexpr const char* kCheckColumns =
    "c.id, v.key, v.label, v.fs_type, v.uuid, v.size_bytes, c.root, c.started, c.seconds, c.outcome, "
    "c.walked_all, c.files, c.bytes_read, c.read_errors, c.weak_files, c.checksum_mismatches, "
    "c.mb_per_second, coalesce(c.previous_id, 0)";

constexpr const char* kChangeCounts = "SELECT kind, count(*) FROM changes WHERE check_id = ?1 GROUP BY kind";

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
  Statement& Bind(int index, const std::optional<std::int64_t>& value) {
    if (value) return Bind(index, *value);
    sqlite3_bind_null(stmt_, index);
    return *this;
  }
  Statement& Bind(const char* name, std::int64_t value) { return Bind(sqlite3_bind_parameter_index(stmt_, name), value); }
  // Not copied: for bytes that stay put until the next Step has run, as a
  // staged row's do (the writer binds a file's row per file).
  Statement& BindUncopied(int index, std::string_view text) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    return *this;
  }
  Statement& BindUncopied(int index, const void* data, int size) {
    sqlite3_bind_blob(stmt_, index, data, size, SQLITE_STATIC);
    return *this;
  }
  Statement& BindNull(int index) {
    sqlite3_bind_null(stmt_, index);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error.
  int Step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
  // Bindings stay: every statement run again here binds all its
  // parameters anew.
  void Reset() { sqlite3_reset(stmt_); }
  std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  double Real(int column) const { return sqlite3_column_double(stmt_, column); }
  bool Null(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
  // Copies a blob of exactly size bytes; false for any other.
  bool Blob(int column, void* out, std::size_t size) const {
    const void* blob = sqlite3_column_blob(stmt_, column);
    if (blob == nullptr || static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)) != size)
      return false;
    std::memcpy(out, blob, size);
    return true;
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

// Where a path is looked for in the record: its XXH3-64. Two paths with
// the same hash are both kept, told apart by their text.
std::int64_t PathHash(std::string_view path) {
  return static_cast<std::int64_t>(XXH3_64bits(path.data(), path.size()));
}

// Old: ours, of version 1 or 2, to be carried over before it is written.
enum class Schema { Empty, Ours, Old, Refused };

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
    if (*version == 1 || *version == 2) return Schema::Old;
    if (*version == kSchemaVersion) return Schema::Ours;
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

// Inside a write transaction: the tables of an empty file, or this
// version's in place of an older one's, version 1 by way of 2.
bool Create(Connection& db) {
  return db.Exec(kSchema) && db.Exec(kSharedTables) && db.Exec(kFiles) &&
         db.Exec(("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str()) &&
         db.Exec(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
}
bool CarryOver(Connection& db) {
  const auto version = db.Integer("PRAGMA user_version");
  if (!version) return false;
  if (*version == 1 &&
      !(db.Exec(kSetAsideV1) && db.Exec(kSharedTables) && db.Exec(kFilesV2) && db.Exec(kCopyV1)))
    return false;
  return db.Exec(kCarryOverV2) && db.Exec(kFiles) && db.Exec(kCopyV2) &&
         db.Exec(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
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

// A staged row on the writer thread, its place and changes known, on its
// way into temp.seen.
struct PendingRow {
  const StagedRow* row = nullptr;  // in the batch being stored
  std::int64_t key = 0;
  std::optional<std::int64_t> pathId;
  std::int64_t hash = 0;
  std::optional<bool> previousMismatch;
  std::int64_t kinds = 0;
  bool matched = false;  // has a row in the check before
};

// Its rows are made when the walk first fills it: a check of few files, or
// one whose writer keeps up, touches only the batches it needs (every new
// page of memory costs a page fault).
struct Batch {
  std::vector<StagedRow> rows;
  std::size_t used = 0;
};

constexpr std::int64_t KindBit(ChangeKind kind) { return std::int64_t{1} << static_cast<int>(kind); }

// A file's row in the check before as the writer reads it, columns 1 to 9
// (0 is the path's number, 10 whether the row exists); RowBefore reads
// them by these places.
constexpr const char* kRowBefore =
    "p.path, f.size, f.mtime_ns, f.bytes_read, f.status, f.first_bad_offset, f.fingerprint, f.weak, f.checksum_mismatch";

// A check's differences counted by kind, through a statement of
// kChangeCounts; false on an error.
bool CountChanges(Statement& counts, std::int64_t checkId, ChangeCounts& into) {
  counts.Bind(1, checkId);
  int rc;
  while ((rc = counts.Step()) == SQLITE_ROW) {
    const std::int64_t kind = counts.Int(0);
    if (kind >= 1 && kind <= static_cast<std::int64_t>(kChangeKinds.size()))
      into[static_cast<ChangeKind>(kind)] = counts.Int(1);
  }
  counts.Reset();
  return rc == SQLITE_DONE;
}

// What the comparison needs of a file's row in the check before, copied out
// of the statement that read it.
struct RowBefore {
  explicit RowBefore(const Statement& p) {
    constexpr int kSize = 2, kMtime = 3, kBytesRead = 4, kStatus = 5, kFirstBad = 6, kFingerprint = 7,
                  kWeak = 8, kMismatch = 9;
    size = p.Int(kSize);
    modifiedNs = p.Int(kMtime);
    bytesRead = p.Int(kBytesRead);
    bytesReadKnown = !p.Null(kBytesRead);
    status = static_cast<FileStatus>(p.Int(kStatus));
    firstBadOffset = p.Int(kFirstBad);
    firstBadKnown = !p.Null(kFirstBad);
    hasFingerprint = !p.Null(kFingerprint);
    // A blob of another length is a fingerprint no read will match.
    fingerprintKnown = hasFingerprint && p.Blob(kFingerprint, fingerprint.data(), fingerprint.size());
    if (!p.Null(kWeak)) weak = p.Int(kWeak) != 0;
    if (!p.Null(kMismatch)) mismatch = p.Int(kMismatch) != 0;
  }
  std::int64_t size = -1;
  std::int64_t modifiedNs = 0;
  std::int64_t bytesRead = 0;
  bool bytesReadKnown = false;
  FileStatus status = FileStatus::Read;
  std::int64_t firstBadOffset = 0;
  bool firstBadKnown = false;
  bool hasFingerprint = false;
  bool fingerprintKnown = false;
  Fingerprint fingerprint{};
  std::optional<bool> weak;
  std::optional<bool> mismatch;
};

// The kinds of change of one file against its row in the check before
// (walk order, one file at a time). A file is compared only as far as both
// checks read it: a failure counts as new only where the check before read
// past it.
std::int64_t ChangeBits(const StagedRow& c, const RowBefore& p) {
  std::int64_t bits = 0;
  if (c.status == FileStatus::Unreadable && p.status != FileStatus::Unreadable &&
      (p.status == FileStatus::Read || p.bytesRead > c.firstBadOffset))
    bits |= KindBit(ChangeKind::NewlyUnreadable);
  if (p.status == FileStatus::Unreadable && c.status != FileStatus::Unreadable &&
      (c.status == FileStatus::Read || c.bytesRead > p.firstBadOffset))
    bits |= KindBit(ChangeKind::ReadableAgain);
  if (c.weak == true && p.weak == false) bits |= KindBit(ChangeKind::NewlyWeak);
  if (c.status == FileStatus::Read && p.status == FileStatus::Read && c.size == p.size &&
      c.modifiedNs == p.modifiedNs && c.hasFingerprint && p.hasFingerprint &&
      !(p.fingerprintKnown && p.fingerprint == c.fingerprint))
    bits |= KindBit(ChangeKind::Silent);
  if (c.size >= 0 && p.size >= 0 && (c.size != p.size || c.modifiedNs != p.modifiedNs))
    bits |= KindBit(ChangeKind::Modified);
  return bits;
}

// Whether this check's row of a file would be the check before's as it is:
// every column as temp.seen would take it (see BindRow).
bool SameAsBefore(const StagedRow& c, const RowBefore& p) {
  const bool bytesRead =
      c.status == FileStatus::Read ? !p.bytesReadKnown : p.bytesReadKnown && p.bytesRead == c.bytesRead;
  const bool firstBad = c.status == FileStatus::Unreadable
                            ? p.firstBadKnown && p.firstBadOffset == c.firstBadOffset
                            : !p.firstBadKnown;
  const bool fingerprint =
      c.hasFingerprint ? p.fingerprintKnown && p.fingerprint == c.fingerprint : !p.hasFingerprint;
  return c.size == p.size && c.modifiedNs == p.modifiedNs && c.status == p.status && bytesRead && firstBad &&
         fingerprint && c.weak == p.weak && c.mismatch == p.mismatch;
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
    Schema schema = CheckSchema(db_, problem);
    if (schema == Schema::Refused && sqlite3_errcode(db_.Db()) != SQLITE_BUSY) {
      Fail(problem);
      return;
    }
    sqlite3_busy_timeout(db_.Db(), kBusyMilliseconds);
    // A record of the version before is carried over now, so that this
    // check can be compared with its last one as the walk goes.
    if (schema == Schema::Old) {
      if (!db_.Exec("BEGIN IMMEDIATE")) {
        Fail(db_.Error());
        return;
      }
      schema = CheckSchema(db_, problem);
      if ((schema == Schema::Old && !CarryOver(db_)) || !db_.Exec("COMMIT")) {
        Fail(db_.Error());
        db_.Exec("ROLLBACK");
        return;
      }
      if (schema == Schema::Old) schema = Schema::Ours;
    }
    // The rows of this check wait in a temporary table (a file of its own,
    // in the temporary folder), so that the record is locked only for the
    // copy at the end and memory stays flat whatever the number of files.
    // A power cut may cost the last check's record, never the file's
    // soundness: the write-ahead log is synced at checkpoints only.
    db_.Exec("PRAGMA synchronous = NORMAL");
    // key: the record's number for a path it knows, so that a check in the
    // walk order of the one before appends; for a path it does not know,
    // minus the order in which the walk met it. path_id: the number the path
    // has in the end.
    if (!db_.Exec("PRAGMA temp_store = FILE") || !db_.Exec("PRAGMA temp.journal_mode = OFF") ||
        !db_.Exec("CREATE TEMP TABLE seen(key INTEGER PRIMARY KEY, path_id INTEGER, hash INTEGER NOT NULL,"
                  " path TEXT, size INTEGER NOT NULL, mtime_ns INTEGER NOT NULL, bytes_read INTEGER,"
                  " status INTEGER NOT NULL, first_bad_offset INTEGER, fingerprint BLOB, weak INTEGER,"
                  " checksum_mismatch INTEGER, prev_mismatch INTEGER, kinds INTEGER NOT NULL,"
                  " matched INTEGER NOT NULL)") ||
        !db_.Exec("CREATE INDEX temp.new_paths ON seen(hash) WHERE key < 0") ||
        // A file found as the check before left it costs no row here, only
        // its place in a run of such files (path numbers first to last of
        // the check before); its verdict, if one comes, waits beside.
        !db_.Exec("CREATE TEMP TABLE unchanged(first INTEGER PRIMARY KEY, last INTEGER NOT NULL)") ||
        !db_.Exec("CREATE TEMP TABLE verdicts(path_id INTEGER PRIMARY KEY, mismatch INTEGER)")) {
      Fail(db_.Error());
      return;
    }
    insert_ = std::make_unique<Statement>(db_.Db(), InsertRows(1).c_str());
    insertGroup_ = std::make_unique<Statement>(db_.Db(), InsertRows(kRowsPerInsert).c_str());
    // A checksum verdict for a file staged before: found by its key, or by
    // its path among those the record did not know.
    const std::string verdict =
        "UPDATE temp.seen SET checksum_mismatch = ?1,"
        " kinds = kinds | CASE WHEN ?1 = 1 AND prev_mismatch = 0 THEN ?2 ELSE 0 END WHERE ";
    verdict_ = std::make_unique<Statement>(db_.Db(), (verdict + "key = ?3").c_str());
    newPathVerdict_ =
        std::make_unique<Statement>(db_.Db(), (verdict + "key < 0 AND hash = ?3 AND path = ?4").c_str());
    // Runs that meet (a file listed twice) keep the longer.
    run_ = std::make_unique<Statement>(db_.Db(),
                                       "INSERT INTO temp.unchanged VALUES(?1, ?2)"
                                       " ON CONFLICT(first) DO UPDATE SET last = max(last, excluded.last)");
    lateVerdict_ =
        std::make_unique<Statement>(db_.Db(), "INSERT OR REPLACE INTO temp.verdicts VALUES(?1, ?2)");
    if (!insert_->Valid() || !insertGroup_->Valid() || !verdict_->Valid() || !newPathVerdict_->Valid() ||
        !run_->Valid() || !lateVerdict_->Valid() || (schema == Schema::Ours && !FindPrevious(volume))) {
      Fail(db_.Error());
      return;
    }

    for (Batch& batch : batches_) free_.push_back(&batch);
    unchanged_.reserve(kBatchRows);
    ready_ = true;
  }

  ~SqliteCheckWriter() override {
    Finish();
    following_.reset();
    behind_.reset();
    lookup_.reset();
    insert_.reset();
    insertGroup_.reset();
    verdict_.reset();
    newPathVerdict_.reset();
    run_.reset();
    lateVerdict_.reset();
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
                       "SELECT c.id, c.walked_all, v.id"
                       " FROM checks c JOIN volumes v ON v.id = c.volume_id WHERE v.key = ?1"
                       " ORDER BY c.started DESC, c.id DESC LIMIT 1");
    previous.Bind(1, std::string_view(volume.key));
    const int rc = previous.Step();
    if (rc == SQLITE_ROW) {
      previousId_ = previous.Int(0);
      previousWalkedAll_ = previous.Int(1) != 0;
      volumeId_ = previous.Int(2);
    } else if (rc != SQLITE_DONE) {
      return false;
    }
    const auto forgets = db_.Integer("SELECT count FROM forgets");
    if (!forgets) return false;
    forgets_ = *forgets;
    // The path's number if the record knows it, and the file's row on this
    // medium if any (none for volume 0).
    lookup_ = std::make_unique<Statement>(
        db_.Db(), (std::string("SELECT p.id, ") + kRowBefore +
                   ", f.id IS NOT NULL FROM paths p LEFT JOIN files f ON f.id = (?2 << 32) | p.id WHERE p.hash = ?1")
                      .c_str());
    if (!lookup_->Valid()) return false;
    // It reads the record for the whole walk: only where that holds up no
    // other check's commit, in a write-ahead log.
    Statement mode(db_.Db(), "PRAGMA journal_mode");
    if (previousId_ == 0 || mode.Step() != SQLITE_ROW || mode.TextView(0) != "wal") return true;
    // The same columns, row after row of the medium's files in path number
    // order, which is the order the first walk met them in: a walk of the
    // same medium finds its files there one after the other, and looks a
    // path up only where the order differs.
    const std::string rows = std::string("SELECT f.id & 4294967295, ") + kRowBefore +
                             ", 1 FROM files f JOIN paths p ON p.id = f.id & 4294967295"
                             " WHERE f.id > ?1 AND f.id <= ?2 ORDER BY f.id";
    following_ = std::make_unique<Statement>(db_.Db(), rows.c_str());
    behind_ = std::make_unique<Statement>(db_.Db(), rows.c_str());
    if (!following_->Valid() || !behind_->Valid()) return false;
    followed_ = FollowFrom(0);
    return problem_.empty();
  }

  void Fail(const std::string& why) {
    if (problem_.empty()) problem_ = why;
  }

  // For a statement that failed, while it is still there: finalizing it
  // may clear the connection's message.
  bool Failed() {
    Fail(db_.Error());
    return false;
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
      if (filling_->rows.empty()) filling_->rows.resize(kBatchRows);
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
    // Ends the read of the record it has held, before the write at the end.
    if (following_) following_->Reset();
    followed_ = false;
  }

  void Run() {
    // Keeping the record gives way to the reading: where the cores are
    // busy, the walk and the kernel's I/O threads get them first. The walk
    // waits for this thread only when every batch is in its hands.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kWriterNice);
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
    InsertPending();
    StoreRuns();
    if (!db_.Exec("COMMIT")) {
      Fail(db_.Error());
      db_.Exec("ROLLBACK");
    }
  }

  // The record's number for a path, if it knows the path; its row in the
  // check before, if any, stays under the look-up for the caller to read.
  std::optional<std::int64_t> FindPath(std::string_view path, std::int64_t hash) {
    if (!lookup_) return std::nullopt;
    Statement& p = *lookup_;
    p.Bind(1, hash).Bind(2, volumeId_);
    int rc;
    while ((rc = p.Step()) == SQLITE_ROW) {
      if (p.TextView(1) == path) return p.Int(0);  // else another path with the same hash
    }
    if (rc != SQLITE_DONE) Fail(db_.Error());
    return std::nullopt;
  }

  // Puts the check before's rows from the one after path number `after`
  // on; false when there are none left there.
  bool FollowFrom(std::int64_t after) {
    Statement& f = *following_;
    f.Reset();
    f.Bind(1, (volumeId_ << 32) | after).Bind(2, (volumeId_ << 32) | kPathIdMask);
    const int rc = f.Step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail(db_.Error());
    return rc == SQLITE_ROW;
  }

  // Whether to move the follower to the file just looked up. Where this
  // walk's order is the check before's, the move finds the next files
  // there. Where the two orders differ throughout (the paths were numbered
  // by a walk of the same tree on another medium), every move would be
  // wasted: after kFruitlessMoves moves in a row that found nothing, only
  // every kProbeMoves-th look-up moves it, to find the order again after a
  // stretch of files that differs.
  bool MoveFollower() {
    if (fruitlessMoves_ < kFruitlessMoves) {
      ++fruitlessMoves_;
      return true;
    }
    return ++lookupsUnmoved_ % kProbeMoves == 0;
  }

  // The follower's next row, false at the end of the check before.
  void Follow() {
    const int rc = following_->Step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail(db_.Error());
    followed_ = rc == SQLITE_ROW;
  }

  // A row of the check before the walk has not met yet, into the window.
  void Hold(const Statement& s) {
    window_.try_emplace(std::string(s.TextView(1)), WindowRow{s.Int(0), RowBefore(s)});
  }

  // The file with path number p was looked up. Where it lies near the rows
  // the window holds, the window takes in those between: a walk that meets
  // a directory's files in another order than the check before (another
  // file system's listing of the same tree) finds most of them there and
  // looks up only those beyond. Else the follower moves on to it, and the
  // window starts anew there.
  void Reach(std::int64_t p) {
    const auto room = static_cast<std::int64_t>(kWindowRows - window_.size());
    if (followed_ && p >= following_->Int(0)) {
      if (p - following_->Int(0) <= std::min(kWindowReach, room)) {
        for (; followed_ && following_->Int(0) < p && problem_.empty(); Follow()) Hold(*following_);
        if (followed_ && following_->Int(0) == p) Follow();
        return;
      }
    } else if (p < windowFrom_) {
      if (windowFrom_ - p <= std::min(kWindowReach, room)) {
        Statement& b = *behind_;
        b.Bind(1, (volumeId_ << 32) | p).Bind(2, (volumeId_ << 32) | (windowFrom_ - 1));
        int rc;
        while ((rc = b.Step()) == SQLITE_ROW) Hold(b);
        if (rc != SQLITE_DONE) Fail(db_.Error());
        b.Reset();
        windowFrom_ = p;
        return;
      }
    } else {
      return;  // met before: a file listed twice
    }
    if (MoveFollower()) {
      window_.clear();
      windowFrom_ = p;
      followed_ = FollowFrom(p);
    }
  }

  void StoreRow(const StagedRow& row) {
    const std::int64_t hash = PathHash(row.path);
    std::optional<std::int64_t> pathId;
    std::optional<RowBefore> before;  // the file's row in the check before, if any
    bool followed = false;
    if (followed_ && following_->TextView(1) == row.path) {
      // The next file of this walk is most likely the next of that one.
      pathId = following_->Int(0);
      before.emplace(*following_);
      Follow();
      fruitlessMoves_ = 0;
      followed = true;
    } else if (const auto kept = window_.empty() ? window_.end() : window_.find(row.path);
               kept != window_.end()) {
      pathId = kept->second.pathId;
      before = kept->second.row;
      window_.erase(kept);
      fruitlessMoves_ = 0;
    } else {
      pathId = FindPath(row.path, hash);
      if (pathId && lookup_->Int(10) != 0) before.emplace(*lookup_);
      if (lookup_) lookup_->Reset();
      if (before && following_) Reach(*pathId);
    }
    if (before && SameAsBefore(row, *before)) return Unchanged(*pathId, followed);
    std::int64_t kinds = 0;
    std::optional<bool> previousMismatch;
    if (before) {
      kinds = ChangeBits(row, *before);
      previousMismatch = before->mismatch;
    }
    if (!before && previousWalkedAll_) kinds |= KindBit(ChangeKind::Added);
    if (kinds != 0) ++changedRows_;

    PendingRow& pending = pending_[pendingRows_++];
    pending.row = &row;
    pending.pathId = pathId;
    pending.key = pathId ? *pathId : -++newPaths_;
    pending.hash = hash;
    pending.previousMismatch = previousMismatch;
    pending.kinds = kinds;
    pending.matched = before.has_value();
    if (pendingRows_ < kRowsPerInsert) return;
    for (std::size_t i = 0; i < kRowsPerInsert; ++i)
      BindRow(*insertGroup_, static_cast<int>(i * kSeenColumns), pending_[i]);
    pendingRows_ = 0;
    const int rc = insertGroup_->Step();
    insertGroup_->Reset();
    if (rc != SQLITE_DONE) Fail(db_.Error());
  }

  // A file found as the check before left it, path number p there, with
  // the number of the check before's row after it where the follower knows
  // it; else p + 1, as no path number lies between.
  void Unchanged(std::int64_t p, bool followed) {
    unchanged_.emplace_back(p, followed && followed_ ? following_->Int(0) : p + 1);
  }

  // The batch's unchanged files into temp.unchanged as runs of the check
  // before's rows, inside the batch's transaction. Sorted first: a walk
  // that meets a directory's files in another order than the check before
  // (another file system's listing of the same tree) still finds them side
  // by side there, a run per directory instead of a run per file.
  void StoreRuns() {
    std::sort(unchanged_.begin(), unchanged_.end());
    std::int64_t first = 0;
    std::int64_t last = 0;
    std::int64_t next = 0;  // the check before's row after last
    for (const auto& [p, after] : unchanged_) {
      if (p == last) continue;  // listed twice
      if (p != next) {
        InsertRun(first, last);
        first = p;
      }
      last = p;
      next = after;
    }
    InsertRun(first, last);
    unchanged_.clear();
  }

  void InsertRun(std::int64_t first, std::int64_t last) {
    if (last == 0) return;
    run_->Bind(1, first).Bind(2, last);
    const int rc = run_->Step();
    run_->Reset();
    if (rc != SQLITE_DONE) Fail(db_.Error());
    ++runs_;
  }

  // The rows staged since the last insert of a whole group, one by one;
  // before anything reads the temporary table, and before the batch goes back.
  void InsertPending() {
    for (std::size_t i = 0; i < pendingRows_ && problem_.empty(); ++i) {
      BindRow(*insert_, 0, pending_[i]);
      const int rc = insert_->Step();
      insert_->Reset();
      if (rc != SQLITE_DONE) Fail(db_.Error());
    }
    pendingRows_ = 0;
  }

  // A row of temp.seen into parameters base + 1 to base + kSeenColumns.
  static void BindRow(Statement& s, int base, const PendingRow& p) {
    const StagedRow& row = *p.row;
    using Column = std::optional<std::int64_t>;
    s.Bind(base + 1, p.key).Bind(base + 2, p.pathId).Bind(base + 3, p.hash).BindUncopied(base + 4, row.path);
    s.Bind(base + 5, row.size).Bind(base + 6, row.modifiedNs);
    s.Bind(base + 7, row.status == FileStatus::Read ? Column() : Column(row.bytesRead));
    s.Bind(base + 8, std::int64_t{static_cast<int>(row.status)});
    s.Bind(base + 9, row.status == FileStatus::Unreadable ? Column(row.firstBadOffset) : Column());
    if (row.hasFingerprint)
      s.BindUncopied(base + 10, row.fingerprint.data(), static_cast<int>(row.fingerprint.size()));
    else
      s.BindNull(base + 10);
    s.Bind(base + 11, row.weak).Bind(base + 12, row.mismatch).Bind(base + 13, p.previousMismatch);
    s.Bind(base + 14, p.kinds).Bind(base + 15, std::int64_t{p.matched});
  }

  void StoreVerdict(const StagedRow& row) {
    InsertPending();
    // May mark the file newly mismatched: that is for the end to tell.
    if (row.mismatch == true) ++changedRows_;
    const std::int64_t hash = PathHash(row.path);
    const std::optional<std::int64_t> pathId = FindPath(row.path, hash);
    const bool before = pathId && lookup_->Int(10) != 0;
    if (lookup_) lookup_->Reset();
    // True when it found the file's row.
    const auto apply = [&](Statement& s) {
      s.Bind(1, row.mismatch).Bind(2, KindBit(ChangeKind::NewlyMismatched));
      const int rc = s.Step();
      s.Reset();
      if (rc != SQLITE_DONE) Fail(db_.Error());
      return rc == SQLITE_DONE && sqlite3_changes(db_.Db()) > 0;
    };
    if (pathId && apply(verdict_->Bind(3, *pathId))) return;
    // A path another check added since this file was staged is still
    // among the new ones here.
    if (apply(newPathVerdict_->Bind(3, hash).Bind(4, std::string_view(row.path))) || !before) return;
    // Else the file's row, if this check met it, is the check before's:
    // the verdict goes to it at the end.
    lateVerdict_->Bind(1, *pathId).Bind(2, row.mismatch);
    const int rc = lateVerdict_->Step();
    lateVerdict_->Reset();
    if (rc != SQLITE_DONE) Fail(db_.Error());
    ++lateVerdicts_;
  }

  // Each statement of sql in turn, with whichever of :cur, :volume and
  // :prev it names bound.
  bool RunStatements(const char* sql, std::int64_t cur, std::int64_t volume, std::int64_t prev) {
    for (const char* next = sql; *next != '\0';) {
      sqlite3_stmt* raw = nullptr;
      if (sqlite3_prepare_v2(db_.Db(), next, -1, &raw, &next) != SQLITE_OK) return Failed();
      if (raw == nullptr) continue;  // only white space left
      const auto bind = [&](const char* name, std::int64_t value) {
        if (const int index = sqlite3_bind_parameter_index(raw, name); index > 0)
          sqlite3_bind_int64(raw, index, value);
      };
      bind(":cur", cur);
      bind(":volume", volume);
      bind(":prev", prev);
      const int rc = sqlite3_step(raw);
      if (rc != SQLITE_DONE) Fail(db_.Error());
      sqlite3_finalize(raw);
      if (rc != SQLITE_DONE) return false;
    }
    return true;
  }
  std::optional<std::int64_t> Count(const char* sql, std::int64_t cur, std::int64_t volume,
                                    std::int64_t prev) {
    Statement count(db_.Db(), sql);
    count.Bind(":cur", cur).Bind(":volume", volume).Bind(":prev", prev);
    if (count.Step() != SQLITE_ROW) return Failed(), std::nullopt;
    return count.Int(0);
  }

  // Runs that overlap, where a file listed twice made a run of its own
  // inside another, become one: a path then lies in one run at most, the
  // one that starts last before it. Only those are held in memory.
  bool SeparateRuns() {
    std::vector<std::int64_t> inside;                           // firsts of runs merged into the one before
    std::vector<std::pair<std::int64_t, std::int64_t>> longer;  // first, new last
    {
      Statement runs(db_.Db(), "SELECT first, last FROM temp.unchanged ORDER BY first");
      std::int64_t first = 0;
      std::int64_t last = -1;
      int rc;
      while ((rc = runs.Step()) == SQLITE_ROW) {
        if (runs.Int(0) > last) {
          first = runs.Int(0);
          last = runs.Int(1);
          continue;
        }
        inside.push_back(runs.Int(0));
        if (runs.Int(1) > last) {
          last = runs.Int(1);
          longer.emplace_back(first, last);
        }
      }
      if (rc != SQLITE_DONE) return Failed();
    }
    Statement remove(db_.Db(), "DELETE FROM temp.unchanged WHERE first = ?1");
    for (const std::int64_t first : inside) {
      if (remove.Bind(1, first).Step() != SQLITE_DONE) return Failed();
      remove.Reset();
    }
    Statement extend(db_.Db(), "UPDATE temp.unchanged SET last = ?2 WHERE first = ?1");
    for (const auto& [first, last] : longer) {
      if (extend.Bind(1, first).Bind(2, last).Step() != SQLITE_DONE) return Failed();
      extend.Reset();
    }
    return true;
  }

  // Everything of the check inside the one write transaction.
  bool Write(CheckSummary& check) {
    std::string problem;
    switch (CheckSchema(db_, problem)) {
      case Schema::Refused: return Fail(problem), false;
      case Schema::Empty:
        if (!Create(db_)) return false;
        break;
      case Schema::Old:  // an older Zodizede made the record meanwhile
        if (!CarryOver(db_)) return false;
        break;
      case Schema::Ours: break;
    }

    const VolumeIdentity& v = check.volume;
    Statement volume(db_.Db(),
                     "INSERT INTO volumes(key, label, fs_type, uuid, size_bytes) VALUES(?1, ?2, ?3, ?4, ?5)"
                     " ON CONFLICT(key) DO UPDATE SET label = ?2, fs_type = ?3, uuid = ?4, size_bytes = ?5"
                     " RETURNING id");
    volume.Bind(1, v.key).Bind(2, v.label).Bind(3, v.fsType).Bind(4, v.uuid).Bind(5, v.sizeBytes);
    if (volume.Step() != SQLITE_ROW) return Failed();
    const std::int64_t volumeId = volume.Int(0);
    if (volume.Step() != SQLITE_DONE) return Failed();

    // Compared with the check that was the volume's last when this one
    // began, unless it has been forgotten since.
    if (previousId_ != 0) {
      Statement still(db_.Db(), "SELECT 1 FROM checks WHERE id = ?1");
      const int rc = still.Bind(1, previousId_).Step();
      if (rc == SQLITE_ROW) check.previousId = previousId_;
      else if (rc != SQLITE_DONE)
        return Failed();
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
    if (insertCheck.Step() != SQLITE_DONE) return Failed();
    check.id = sqlite3_last_insert_rowid(db_.Db());

    // The passes over all of the check's rows run only where some row needs
    // them: a check of an unchanged medium needs neither.
    const auto forgets = db_.Integer("SELECT count FROM forgets");
    if (!forgets) return false;
    const bool forgotten = *forgets != forgets_;
    if ((forgotten && !db_.Exec(kForgottenPaths)) || ((forgotten || newPaths_ > 0) && !db_.Exec(kNewPaths)))
      return false;
    const auto paths = db_.Integer("SELECT coalesce(max(id), 0) FROM paths");
    if (!paths) return false;
    if (*paths > kPathIdMask || check.id > (std::numeric_limits<std::int64_t>::max() >> 32))
      return Fail("the record has no room for more files"), false;
    // The rows this check found unchanged went with the check before.
    if (check.previousId == 0 && runs_ > 0) return Fail("its medium was forgotten during the check"), false;
    const auto run = [&](const char* sql) {
      return RunStatements(sql, check.id, volumeId, check.previousId);
    };
    if (check.previousId != 0) {
      if (runs_ > 0 && !SeparateRuns()) return false;
      if (lateVerdicts_ > 0 && !(run(kVerdictChanges) && run(kVerdictRows))) return false;
      // Some file the record knew was not found again: the files found,
      // each once though a damaged directory may have listed one twice,
      // are fewer than it knew.
      if (check.walkedAll) {
        const auto known = Count(kKnownFiles, check.id, volumeId, check.previousId);
        const auto unchanged = Count(kUnchangedFiles, check.id, volumeId, check.previousId);
        const auto matched = Count(kMatchedFiles, check.id, volumeId, check.previousId);
        if (!known || !unchanged || !matched) return false;
        if (*unchanged + *matched < *known && !(run(kMissing) && run(kMissingRows))) return false;
      }
    }
    // Rows this check replaces: those it compared with, and any another
    // check of the same medium ending meanwhile stored.
    const auto held = Count(kHeldFiles, check.id, volumeId, check.previousId);
    if (!held) return false;
    if ((*held != 0 && !run(kReplacedRows)) || !run(kKnownRows) || !run(kNewRows)) return false;
    if (changedRows_ > 0 && !run(kChanges)) return false;
    Statement counts(db_.Db(), kChangeCounts);
    return CountChanges(counts, check.id, check.changes) || Failed();
  }

  std::string path_;
  Connection db_;
  std::unique_ptr<Statement> lookup_;  // null when there is nothing to compare with
  std::unique_ptr<Statement> following_;  // null without a check before
  bool followed_ = false;  // following_ is on a row
  // Rows of the check before from path number windowFrom_ up to the
  // follower's that the walk has not met yet, by path.
  struct WindowRow {
    std::int64_t pathId;
    RowBefore row;
  };
  std::unordered_map<std::string, WindowRow> window_;
  std::int64_t windowFrom_ = 0;
  std::unique_ptr<Statement> behind_;  // rows of the check before below the window
  int fruitlessMoves_ = 0;  // moves of the follower in a row after which it found nothing
  std::int64_t lookupsUnmoved_ = 0;
  std::unique_ptr<Statement> insert_;       // one row of temp.seen
  std::unique_ptr<Statement> insertGroup_;  // kRowsPerInsert rows
  // Rows whose place and changes are known, waiting to be inserted.
  std::array<PendingRow, kRowsPerInsert> pending_{};
  std::size_t pendingRows_ = 0;
  std::unique_ptr<Statement> verdict_;
  std::unique_ptr<Statement> newPathVerdict_;
  std::int64_t previousId_ = 0;
  bool previousWalkedAll_ = false;
  std::int64_t volumeId_ = 0;  // the medium's in the record, 0 before its first check
  // The batch's files found unchanged: path number in the check before,
  // and the number of the row after it there.
  std::vector<std::pair<std::int64_t, std::int64_t>> unchanged_;
  std::int64_t runs_ = 0;          // in temp.unchanged
  std::int64_t lateVerdicts_ = 0;  // in temp.verdicts
  std::unique_ptr<Statement> run_;
  std::unique_ptr<Statement> lateVerdict_;
  std::int64_t newPaths_ = 0;  // paths of this check the record did not know
  std::int64_t changedRows_ = 0;  // files that differ from the check before, or may (a mismatch)
  std::int64_t forgets_ = 0;  // media forgotten before this check began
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
    ReadChecks(db, rows, checks);
    return checks;
  }

  std::optional<CheckSummary> Check(std::int64_t id) override {
    ClearProblem();
    std::vector<CheckSummary> checks;
    Connection db;
    if (!OpenExisting(db)) return std::nullopt;
    Statement rows(db.Db(), (std::string("SELECT ") + kCheckColumns +
                             " FROM checks c JOIN volumes v ON v.id = c.volume_id WHERE c.id = ?1")
                                .c_str());
    rows.Bind(1, id);
    ReadChecks(db, rows, checks);
    if (checks.empty()) return std::nullopt;
    return std::move(checks.front());
  }

  // The checks the statement's rows (kCheckColumns) name, with the counts
  // of their differences.
  void ReadChecks(Connection& db, Statement& rows, std::vector<CheckSummary>& checks) {
    Statement counts(db.Db(), kChangeCounts);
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
      CountChanges(counts, c.id, c.changes);
      checks.push_back(std::move(c));
    }
    if (rc != SQLITE_DONE) Fail(db.Error());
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
    std::string problem;
    const Schema schema = CheckSchema(db, problem);
    if (schema == Schema::Refused) {
      Fail(problem);
      db.Exec("ROLLBACK");
      return false;
    }
    if (schema == Schema::Old && !CarryOver(db)) return abandon();
    Statement volume(db.Db(), "SELECT id FROM volumes WHERE key = ?1");
    volume.Bind(1, std::string_view(volumeKey));
    const int found = volume.Step();
    if (found == SQLITE_ROW) {
      const std::int64_t id = volume.Int(0);
      Statement files(db.Db(), "DELETE FROM files WHERE id BETWEEN ?1 << 32 AND (?1 << 32) | 4294967295");
      if (files.Bind(1, id).Step() != SQLITE_DONE) return abandon();
      Statement earlier(db.Db(),
                        "DELETE FROM earlier_files WHERE id BETWEEN ?1 << 32 AND (?1 << 32) | 4294967295");
      Statement checks(db.Db(), "SELECT id FROM checks WHERE volume_id = ?1");
      checks.Bind(1, id);
      int rc;
      while ((rc = checks.Step()) == SQLITE_ROW) {
        if (earlier.Bind(1, checks.Int(0)).Step() != SQLITE_DONE) return abandon();
        earlier.Reset();
      }
      if (rc != SQLITE_DONE) return abandon();
      for (const char* sql : {"DELETE FROM changes WHERE check_id IN (SELECT id FROM checks WHERE volume_id = ?1)",
                              "DELETE FROM checks WHERE volume_id = ?1", "DELETE FROM volumes WHERE id = ?1"}) {
        Statement remove(db.Db(), sql);
        if (remove.Bind(1, id).Step() != SQLITE_DONE) return abandon();
      }
      // Paths are shared by every volume that has them; those only this
      // volume had go with it.
      if (!db.Exec("DELETE FROM paths WHERE id NOT IN (SELECT id & 4294967295 FROM files)"
                   " AND id NOT IN (SELECT id & 4294967295 FROM earlier_files)") ||
          !db.Exec("UPDATE forgets SET count = count + 1"))
        return abandon();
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
    // Versions 1 and 2 keep checks and changes as this one does; Forget
    // carries them over.
    return schema == Schema::Ours || schema == Schema::Old;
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
  // SQLite's count of the memory it holds takes a process-wide lock on
  // every allocation, a few per file the record's writer stores; nothing
  // here reads that count. Only possible before SQLite's first use, else
  // refused, which changes nothing.
  static std::once_flag uncounted;
  std::call_once(uncounted, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
  return std::make_unique<SqliteHistoryStore>(path);
}

}  // namespace zodizede::history
