// The writer of a check, its end: the check, its new paths, its rows and
// its differences into the record in one write transaction.
#include <sqlite3.h>

#include <utility>
#include <vector>

#include "history/sqliteschema.h"
#include "history/sqlitewriter.h"

namespace zodizede::history::sqlite {

namespace {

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

// clang-format off
// Files of the medium as the check before knew them that :cur, having
// walked the whole volume, did not find; then their rows are set aside.
constexpr const char* kMissing = R"sql(
INSERT INTO changes(check_id, kind, path_id)
SELECT :cur, 6, )sql" ZODIZEDE_PATH_OF("f.id") R"sql( FROM files f
 WHERE f.id BETWEEN )sql" ZODIZEDE_ROWS_OF(":volume") R"sql( AND f.since <= :prev
   AND NOT EXISTS (SELECT 1 FROM temp.seen s WHERE s.key = )sql" ZODIZEDE_PATH_OF("f.id") R"sql()
   AND NOT )sql" ZODIZEDE_FOUND_UNCHANGED("(" ZODIZEDE_PATH_OF("f.id") ")");
constexpr const char* kMissingRows = R"sql(
INSERT INTO earlier_files
SELECT )sql" ZODIZEDE_ROW_ID(":cur", "m.path_id") ", f.since, " ZODIZEDE_ROW_COLUMNS R"sql(
  FROM changes m JOIN files f ON f.id = )sql" ZODIZEDE_ROW_ID(":volume", "m.path_id") R"sql( WHERE m.check_id = :cur AND m.kind = 6;
DELETE FROM files WHERE id IN (SELECT )sql" ZODIZEDE_ROW_ID(":volume", "path_id") R"sql( FROM changes WHERE check_id = :cur AND kind = 6);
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
SELECT )sql" ZODIZEDE_ROW_ID(":cur", "(" ZODIZEDE_PATH_OF("id") ")") ", since, " ZODIZEDE_ROW_COLUMNS R"sql(
  FROM files WHERE id IN (SELECT )sql" ZODIZEDE_ROW_ID(":volume", "key") R"sql( FROM temp.seen WHERE key > 0 AND path_id = key)
)sql";
constexpr const char* kKnownRows = R"sql(
INSERT OR REPLACE INTO files
SELECT )sql" ZODIZEDE_ROW_ID(":volume", "path_id") ", :cur, " ZODIZEDE_ROW_COLUMNS R"sql(
  FROM temp.seen WHERE key > 0 ORDER BY key
)sql";
constexpr const char* kNewRows = R"sql(
INSERT OR IGNORE INTO files
SELECT )sql" ZODIZEDE_ROW_ID(":volume", "path_id") ", :cur, " ZODIZEDE_ROW_COLUMNS R"sql(
  FROM temp.seen WHERE key < 0 ORDER BY key DESC
)sql";

// Checksum verdicts on files the check found as the record had them: what
// they change, then the rows, the ones replaced set aside.
constexpr const char* kVerdictChanges = R"sql(
INSERT OR IGNORE INTO changes(check_id, kind, path_id)
SELECT :cur, 8, v.path_id FROM temp.verdicts v JOIN files f ON f.id = )sql" ZODIZEDE_ROW_ID(":volume", "v.path_id") R"sql(
 WHERE v.mismatch = 1 AND f.checksum_mismatch = 0 AND )sql" ZODIZEDE_FOUND_UNCHANGED("v.path_id");
constexpr const char* kVerdictRows = R"sql(
DELETE FROM temp.verdicts
 WHERE NOT )sql" ZODIZEDE_FOUND_UNCHANGED("verdicts.path_id") R"sql(
    OR NOT EXISTS (SELECT 1 FROM files f WHERE f.id = )sql" ZODIZEDE_ROW_ID(":volume", "verdicts.path_id") R"sql(
                      AND f.checksum_mismatch IS NOT verdicts.mismatch);
INSERT OR IGNORE INTO earlier_files
SELECT )sql" ZODIZEDE_ROW_ID(":cur", "v.path_id") ", f.since, " ZODIZEDE_ROW_COLUMNS R"sql(
  FROM temp.verdicts v JOIN files f ON f.id = )sql" ZODIZEDE_ROW_ID(":volume", "v.path_id") R"sql(;
UPDATE files SET checksum_mismatch = v.mismatch, since = :cur
  FROM temp.verdicts v WHERE files.id = )sql" ZODIZEDE_ROW_ID(":volume", "v.path_id") R"sql(;
)sql";

static_assert(static_cast<int>(ChangeKind::Missing) == 6 &&
                  static_cast<int>(ChangeKind::NewlyMismatched) == 8,
              "kinds written by number above");

// Whether the record holds any file of the medium.
constexpr const char* kHeldFiles =
    "SELECT EXISTS (SELECT 1 FROM files WHERE id BETWEEN " ZODIZEDE_ROWS_OF(":volume") ")";

// What tells whether some file was not found again: the files the record
// knew before this check, those found as it had them, and those found
// otherwise (only those not also found as it had them: listed twice).
constexpr const char* kKnownFiles =
    "SELECT count(*) FROM files"
    " WHERE id BETWEEN " ZODIZEDE_ROWS_OF(":volume") " AND since <= :prev";
constexpr const char* kUnchangedFiles =
    "SELECT count(*) FROM temp.unchanged u CROSS JOIN files f"
    " WHERE f.id BETWEEN " ZODIZEDE_ROW_ID(":volume", "u.first") " AND " ZODIZEDE_ROW_ID(":volume", "u.last")
    " AND f.since <= :prev";
constexpr const char* kMatchedFiles =
    "SELECT count(*) FROM temp.seen s WHERE s.matched AND NOT " ZODIZEDE_FOUND_UNCHANGED("s.key");
// clang-format on

}  // namespace

bool SqliteCheckWriter::Commit(CheckSummary& check) {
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

bool SqliteCheckWriter::RunStatements(const char* sql, std::int64_t cur, std::int64_t volume,
                                      std::int64_t prev) {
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

std::optional<std::int64_t> SqliteCheckWriter::Count(const char* sql, std::int64_t cur, std::int64_t volume,
                                                     std::int64_t prev) {
  Statement count(db_.Db(), sql);
  count.Bind(":cur", cur).Bind(":volume", volume).Bind(":prev", prev);
  if (count.Step() != SQLITE_ROW) return Failed(), std::nullopt;
  return count.Int(0);
}

bool SqliteCheckWriter::SeparateRuns() {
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

bool SqliteCheckWriter::Write(CheckSummary& check) {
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
    if (rc == SQLITE_ROW)
      check.previousId = previousId_;
    else if (rc != SQLITE_DONE)
      return Failed();
  }

  Statement insertCheck(
      db_.Db(),
      "INSERT INTO checks(volume_id, root, started, seconds, outcome, walked_all, files, bytes_read,"
      " read_errors, weak_files, checksum_mismatches, mb_per_second, previous_id, catalogue_id)"
      " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
  insertCheck.Bind(1, volumeId).Bind(2, check.root).Bind(3, check.startedUnix).Bind(4, check.seconds);
  insertCheck.Bind(5, std::string_view(OutcomeName(check.outcome))).Bind(6, std::int64_t{check.walkedAll});
  insertCheck.Bind(7, check.files).Bind(8, check.bytesRead).Bind(9, check.readErrors);
  insertCheck.Bind(10, check.weakFiles).Bind(11, check.checksumMismatches).Bind(12, check.megabytesPerSecond);
  if (check.previousId != 0)
    insertCheck.Bind(13, check.previousId);
  else
    insertCheck.BindNull(13);
  if (check.catalogueId.empty())
    insertCheck.BindNull(14);
  else
    insertCheck.Bind(14, std::string_view(check.catalogueId));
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
  if (*paths > kMaxPathId || check.id > kMaxOwnerId)
    return Fail("the record has no room for more files"), false;
  // The rows this check found unchanged went with the check before.
  if (check.previousId == 0 && runs_ > 0) return Fail("its medium was forgotten during the check"), false;
  const auto run = [&](const char* sql) { return RunStatements(sql, check.id, volumeId, check.previousId); };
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

}  // namespace zodizede::history::sqlite
