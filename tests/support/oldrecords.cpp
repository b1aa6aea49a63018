/*
 * Writes SQLite record files in two older layouts by building one long SQL text and running it in
 * a single go. Each public function adds its version's tables, its user_version and its rows, and
 * WriteOldRecord puts the shared volumes and checks tables in front. Strings are placed between
 * single quotes as they stand, so keys, roots and paths must not contain one. The two layouts
 * differ mainly in how a file row refers to its path: by hash in version 1, by number in version
 * 2.
 */
#include "oldrecords.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <xxhash.h>

#include <map>

namespace zodizede::testing {

namespace {

// A record as an older version wrote it: the media and checks every
// version keeps alike, then the version's own tables and rows (`sql`).
void WriteOldRecord(const std::string& file, const std::string& sql) {
  // The ASSERT leaves the function early, which googletest allows only in functions returning
  // void.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // The journal mode is set before BEGIN because SQLite can't switch to WAL inside a transaction.
  // COMMIT follows `sql` directly, so `sql` must end with a semicolon.
  const std::string all = R"sql(
PRAGMA journal_mode = WAL;
BEGIN;
CREATE TABLE volumes(id INTEGER PRIMARY KEY, key TEXT NOT NULL UNIQUE, label TEXT NOT NULL, fs_type TEXT NOT NULL,
  uuid TEXT NOT NULL, size_bytes INTEGER NOT NULL);
CREATE TABLE checks(id INTEGER PRIMARY KEY, volume_id INTEGER NOT NULL REFERENCES volumes(id), root TEXT NOT NULL,
  started INTEGER NOT NULL, seconds REAL NOT NULL, outcome TEXT NOT NULL, walked_all INTEGER NOT NULL,
  files INTEGER NOT NULL, bytes_read INTEGER NOT NULL, read_errors INTEGER NOT NULL, weak_files INTEGER NOT NULL,
  checksum_mismatches INTEGER NOT NULL, mb_per_second REAL NOT NULL, previous_id INTEGER);
CREATE INDEX checks_by_volume ON checks(volume_id, started, id);
)sql" + sql + "COMMIT;";
  char* error = nullptr;
  // EXPECT rather than ASSERT, so the message is freed and the database closed after a failure
  // too. Closing before COMMIT rolls the rows back.
  EXPECT_EQ(sqlite3_exec(db, all.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

}  // namespace

// Writes one check, with id 7, that holds all rows. There must be at least one row, since the
// change entry takes the first path, and no path may occur twice, as its hash is the primary key.
void WriteVersion1Record(const std::string& file, const std::string& key, const std::string& root,
                         const std::vector<OldRow>& rows) {
  std::string sql = R"sql(
CREATE TABLE paths(id INTEGER PRIMARY KEY, path TEXT NOT NULL);
CREATE TABLE files(check_id INTEGER NOT NULL REFERENCES checks(id), path_id INTEGER NOT NULL REFERENCES paths(id),
  size INTEGER NOT NULL, mtime_ns INTEGER NOT NULL, bytes_read INTEGER NOT NULL, status INTEGER NOT NULL,
  first_bad_offset INTEGER, fingerprint BLOB, weak INTEGER, checksum_mismatch INTEGER,
  PRIMARY KEY(check_id, path_id)) WITHOUT ROWID;
CREATE TABLE changes(check_id INTEGER NOT NULL REFERENCES checks(id), kind INTEGER NOT NULL,
  path_id INTEGER NOT NULL REFERENCES paths(id), PRIMARY KEY(check_id, kind, path_id)) WITHOUT ROWID;
PRAGMA application_id = 1517249641;
PRAGMA user_version = 1;
)sql";
  sql += "INSERT INTO volumes VALUES(1, '" + key + "', '', 'fuse.zodizede-faultfs', '', 0);";
  sql += "INSERT INTO checks VALUES(7, 1, '" + root + "', 1700000000, 1.5, 'checked', 1, " +
         std::to_string(rows.size()) + ", 0, 0, 0, 0, 1.0, NULL);";
  for (const OldRow& row : rows) {
    // SQLite integers are signed, so the 64-bit hash is stored as the signed number with the same
    // bits: a hash of all one bits is written as -1.
    const std::string hash =
        std::to_string(static_cast<std::int64_t>(XXH3_64bits(row.path.data(), row.path.size())));
    sql += "INSERT INTO paths VALUES(" + hash + ", '" + row.path + "');";
    // The size is written a second time as bytes_read, which marks the file as read to its end.
    // The fingerprint goes into a blob literal and so needs an even number of hex digits.
    sql += "INSERT INTO files VALUES(7, " + hash + ", " + std::to_string(row.size) + ", " +
           std::to_string(row.modifiedNs) + ", " + std::to_string(row.size) + ", 0, NULL, x'" +
           row.fingerprint + "', 0, NULL);";
  }
  // What that check found changed since one before it, long forgotten.
  sql += "INSERT INTO changes SELECT 7, 5, id FROM paths WHERE path = '" + rows.front().path + "';";
  WriteOldRecord(file, sql);
}

// Writes the checks in the order given, each naming the one before it as previous_id. Paths are
// stored once and shared by all checks.
void WriteVersion2Record(const std::string& file, const std::string& key, const std::string& root,
                         const std::vector<OldCheck>& checks) {
  std::string sql = R"sql(
CREATE TABLE paths(id INTEGER PRIMARY KEY, hash INTEGER NOT NULL, path TEXT NOT NULL);
CREATE INDEX paths_by_hash ON paths(hash);
CREATE TABLE files(id INTEGER PRIMARY KEY, size INTEGER NOT NULL, mtime_ns INTEGER NOT NULL, bytes_read INTEGER,
  status INTEGER NOT NULL, first_bad_offset INTEGER, fingerprint BLOB, weak INTEGER, checksum_mismatch INTEGER);
CREATE TABLE changes(check_id INTEGER NOT NULL REFERENCES checks(id), kind INTEGER NOT NULL,
  path_id INTEGER NOT NULL REFERENCES paths(id), PRIMARY KEY(check_id, kind, path_id)) WITHOUT ROWID;
CREATE TABLE forgets(count INTEGER NOT NULL);
INSERT INTO forgets VALUES(0);
CREATE VIEW checked_files AS SELECT f.id >> 32 AS check_id, p.path FROM files f JOIN paths p ON p.id = f.id & 4294967295;
PRAGMA application_id = 1517249641;
PRAGMA user_version = 2;
)sql";
  sql += "INSERT INTO volumes VALUES(1, '" + key + "', '', 'fuse.zodizede-faultfs', '', 0);";
  // Path to number, kept across checks so that a path seen again reuses its row in paths.
  std::map<std::string, int> numbers;
  // Zero stands for no earlier check and is written as NULL, so check ids should start above it.
  std::int64_t previous = 0;
  for (const OldCheck& check : checks) {
    // The start time grows with the id, so a check with a higher id also counts as the later one.
    sql += "INSERT INTO checks VALUES(" + std::to_string(check.id) + ", 1, '" + root + "', " +
           std::to_string(1700000000 + check.id) + ", 1.5, '" + (check.walkedAll ? "checked" : "stopped") +
           "', " + (check.walkedAll ? "1" : "0") + ", " + std::to_string(check.rows.size()) +
           ", 0, 0, 0, 0, 1.0, " + (previous != 0 ? std::to_string(previous) : std::string("NULL")) + ");";
    previous = check.id;
    for (const OldRow& row : check.rows) {
      // The size is taken before the insertion, so new paths get 1, 2, 3 and so on. For a known
      // path nothing is inserted, and `number` points to its existing entry.
      auto [number, added] = numbers.try_emplace(row.path, static_cast<int>(numbers.size()) + 1);
      if (added) {
        // The hash is just an indexed column here, not the key as in version 1.
        const auto hash = static_cast<std::int64_t>(XXH3_64bits(row.path.data(), row.path.size()));
        sql += "INSERT INTO paths VALUES(" + std::to_string(number->second) + ", " + std::to_string(hash) +
               ", '" + row.path + "');";
      }
      // Check 3 and path 2 give (3 << 32) | 2 = 12884901890. The checked_files view takes this
      // apart again: shifting right by 32 gives 3, and masking the low 32 bits gives 2.
      sql += "INSERT INTO files VALUES((" + std::to_string(check.id) + " << 32) | " +
             std::to_string(number->second) + ", " + std::to_string(row.size) + ", " +
             std::to_string(row.modifiedNs) + ", NULL, 0, NULL, x'" + row.fingerprint + "', 0, NULL);";
    }
  }
  WriteOldRecord(file, sql);
}

}  // namespace zodizede::testing
