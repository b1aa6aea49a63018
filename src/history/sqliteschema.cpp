#include "history/sqliteschema.h"

namespace zodizede::history::sqlite {

namespace {

// "Zodi": tells our files from other SQLite files.
constexpr int kApplicationId = 0x5a6f6469;
// 5: a medium's surface scans, each with its map's ranges. 4: a check
// keeps the catalogue id it was given. 3: a file's row written
// only when a check finds it otherwise than the record has it, the rows it
// replaces kept apart; 2 stored every file anew with every check. A record
// of an older version is carried over by the next check or forget.
constexpr int kSchemaVersion = 5;

// This version's tables.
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
  previous_id INTEGER,
  catalogue_id TEXT);
CREATE INDEX checks_by_volume ON checks(volume_id, started, id);
)sql";

// Since version 5: each surface scan of a medium, its map as ranges of
// device bytes (status: 0 untried, 1 good, 2 slow, 3 unreadable), so that
// a large device with many bad places stays a few rows per place. Made only
// where missing: a record that has them under an older number (set back by
// hand) carries over too.
constexpr const char* kSurfaceScans = R"sql(
CREATE TABLE IF NOT EXISTS surface_scans(
  id INTEGER PRIMARY KEY,
  volume_id INTEGER NOT NULL REFERENCES volumes(id),
  started INTEGER NOT NULL,
  seconds REAL NOT NULL,
  outcome TEXT NOT NULL,
  device_bytes INTEGER NOT NULL,
  sector_bytes INTEGER NOT NULL,
  station TEXT);
CREATE INDEX IF NOT EXISTS surface_scans_by_volume ON surface_scans(volume_id, id);
CREATE TABLE IF NOT EXISTS surface_ranges(
  scan_id INTEGER NOT NULL REFERENCES surface_scans(id),
  first_byte INTEGER NOT NULL,
  byte_count INTEGER NOT NULL,
  status INTEGER NOT NULL,
  PRIMARY KEY(scan_id, first_byte)) WITHOUT ROWID;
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
  FROM checks c JOIN files f ON f.id BETWEEN )sql" ZODIZEDE_ROWS_OF("c.volume_id") R"sql(
       AND f.since <= c.id
  JOIN paths p ON p.id = )sql" ZODIZEDE_PATH_OF("f.id") R"sql(
UNION ALL
SELECT c.id, p.path, e.size, e.mtime_ns, coalesce(e.bytes_read, e.size), e.status, e.first_bad_offset,
       e.fingerprint, e.weak, e.checksum_mismatch
  FROM earlier_files e JOIN checks u ON u.id = )sql" ZODIZEDE_OWNER_OF("e.id") R"sql(
  JOIN checks c ON c.volume_id = u.volume_id AND c.id >= e.since AND c.id < u.id
  JOIN paths p ON p.id = )sql" ZODIZEDE_PATH_OF("e.id") R"sql(;
)sql";

bool SetVersion(Connection& db, int version) {
  return db.Exec(("PRAGMA user_version = " + std::to_string(version)).c_str());
}

}  // namespace

bool HasCatalogueIds(Connection& db) {
  const auto version = db.Integer("PRAGMA user_version");
  return version && *version >= 4;
}

bool HasSurfaceScans(Connection& db) {
  const auto version = db.Integer("PRAGMA user_version");
  return version && *version >= 5;
}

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
    if (*version >= 1 && *version < kSchemaVersion) return Schema::Old;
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

bool Create(Connection& db) {
  return db.Exec(kSchema) && db.Exec(kSurfaceScans) && db.Exec(kSharedTables) && db.Exec(kFiles) &&
         db.Exec(("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str()) &&
         SetVersion(db, kSchemaVersion);
}

// The carry-over, one step a version: below version N, what makes the
// record of the version before one of N.
namespace {

// Version 1 kept paths by their hash and files by (check, path hash); its
// tables are set aside, copied into version 2's and dropped.
constexpr const char* kSetAsideV1 = R"sql(
ALTER TABLE changes RENAME TO changes_v1;
ALTER TABLE files RENAME TO files_v1;
ALTER TABLE paths RENAME TO paths_v1;
)sql";
// clang-format off
constexpr const char* kCopyV1 = R"sql(
INSERT INTO paths(hash, path) SELECT id, path FROM paths_v1 ORDER BY rowid;
INSERT INTO files
SELECT )sql" ZODIZEDE_ROW_ID("f.check_id", "p.id") R"sql(, f.size, f.mtime_ns, CASE WHEN f.status = 0 THEN NULL ELSE f.bytes_read END,
       f.status, f.first_bad_offset, f.fingerprint, f.weak, f.checksum_mismatch
  FROM files_v1 f JOIN paths p ON p.hash = f.path_id ORDER BY 1;
INSERT INTO changes SELECT c.check_id, c.kind, p.id FROM changes_v1 c JOIN paths p ON p.hash = c.path_id;
DROP TABLE changes_v1;
DROP TABLE files_v1;
DROP TABLE paths_v1;
)sql";
// clang-format on

// The files of version 2, into which a record of version 1 is carried on
// its way to this version: every check's rows, id the check's id times
// 2^32 plus the path's.
constexpr const char* kFilesV2 = R"sql(
CREATE TABLE files(id INTEGER PRIMARY KEY, )sql" ZODIZEDE_ROW_COLUMN_DEFINITIONS R"sql();
)sql";

// Version 2 kept every check's rows: the last row of each file of a medium
// becomes its row, unless a later check that walked the whole medium did
// not find it; every other row is held until the medium's next check.
constexpr const char* kCarryOverV2 = R"sql(
DROP VIEW IF EXISTS checked_files;
ALTER TABLE files RENAME TO files_v2;
)sql";
// clang-format off
constexpr const char* kCopyV2 = R"sql(
CREATE TEMP TABLE carried_checks AS
SELECT c.id AS check_id, c.volume_id,
       (SELECT min(n.id) FROM checks n WHERE n.volume_id = c.volume_id AND n.id > c.id) AS next_id
  FROM checks c;
CREATE TEMP TABLE carried_last AS
SELECT n.volume_id, )sql" ZODIZEDE_PATH_OF("f.id") R"sql( AS path_id, max()sql" ZODIZEDE_OWNER_OF("f.id") R"sql() AS check_id
  FROM files_v2 f JOIN temp.carried_checks n ON n.check_id = )sql" ZODIZEDE_OWNER_OF("f.id") R"sql( GROUP BY 1, 2;
DELETE FROM temp.carried_last
 WHERE EXISTS (SELECT 1 FROM checks w WHERE w.volume_id = carried_last.volume_id AND w.id > carried_last.check_id
                  AND w.walked_all);
INSERT INTO files
SELECT )sql" ZODIZEDE_ROW_ID("l.volume_id", "l.path_id") ", l.check_id, " ZODIZEDE_ROW_COLUMNS R"sql(
  FROM temp.carried_last l JOIN files_v2 f ON f.id = )sql" ZODIZEDE_ROW_ID("l.check_id", "l.path_id") R"sql( ORDER BY 1;
INSERT INTO earlier_files
SELECT )sql" ZODIZEDE_ROW_ID("n.next_id", "(" ZODIZEDE_PATH_OF("f.id") ")") ", " ZODIZEDE_OWNER_OF("f.id") ", " ZODIZEDE_ROW_COLUMNS R"sql(
  FROM files_v2 f JOIN temp.carried_checks n ON n.check_id = )sql" ZODIZEDE_OWNER_OF("f.id") R"sql(
 WHERE n.next_id IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM files s WHERE s.id = )sql" ZODIZEDE_ROW_ID("n.volume_id", "(" ZODIZEDE_PATH_OF("f.id") ")") R"sql(
                      AND s.since = )sql" ZODIZEDE_OWNER_OF("f.id") R"sql()
 ORDER BY 1;
DROP TABLE files_v2;
DROP TABLE temp.carried_checks;
DROP TABLE temp.carried_last;
)sql";
// clang-format on

// Version 3 had no catalogue ids: its checks have none.
constexpr const char* kCarryOverV3 = "ALTER TABLE checks ADD COLUMN catalogue_id TEXT;";

}  // namespace

bool CarryOver(Connection& db) {
  const auto version = db.Integer("PRAGMA user_version");
  if (!version) return false;
  if (*version < 2 && !(db.Exec(kSetAsideV1) && db.Exec(kSharedTables) && db.Exec(kFilesV2) &&
                        db.Exec(kCopyV1) && SetVersion(db, 2)))
    return false;
  if (*version < 3 && !(db.Exec(kCarryOverV2) && db.Exec(kFiles) && db.Exec(kCopyV2) && SetVersion(db, 3)))
    return false;
  if (*version < 4 && !(db.Exec(kCarryOverV3) && SetVersion(db, 4))) return false;
  // Version 4 had no surface scans: its media have none yet.
  if (*version < 5 && !(db.Exec(kSurfaceScans) && SetVersion(db, 5))) return false;
  static_assert(kSchemaVersion == 5, "each version adds its step above");
  return true;
}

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

}  // namespace zodizede::history::sqlite
