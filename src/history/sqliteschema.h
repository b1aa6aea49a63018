#pragma once
// What the record's file holds: its tables, how a file's row is numbered,
// how to tell our file from any other, and the carry-over of a record an
// older version wrote.

#include <cstdint>
#include <limits>
#include <string>

#include "history/record.h"
#include "history/sqlite.h"

// A file's row is numbered by its owner, the medium's id (or, for a row a
// later check set aside, that check's), in the high bits and the path's
// number in the low ones: a medium's files lie side by side in path order.
// Written once here for the C++ below and the SQL text alike.
#define ZODIZEDE_PATH_BITS 32
#define ZODIZEDE_PATH_MASK 4294967295
#define ZODIZEDE_SQL_TEXT(X) #X
#define ZODIZEDE_SQL_NUMBER(X) ZODIZEDE_SQL_TEXT(X)
// The same in SQL, spliced into statements: the row id of OWNER and PATH,
// the range of OWNER's row ids (after BETWEEN), and the path and owner of
// row id ID. Bare as written, for these operators share one precedence in
// SQL: a caller puts a part in parentheses where it sits beside another.
// Statements that splice them are laid out by hand (clang-format off), as
// the formatter would break a splice in the middle of a line of SQL.
#define ZODIZEDE_ROW_ID(OWNER, PATH) "(" OWNER " << " ZODIZEDE_SQL_NUMBER(ZODIZEDE_PATH_BITS) ") | " PATH
#define ZODIZEDE_ROWS_OF(OWNER)                                                 \
  OWNER " << " ZODIZEDE_SQL_NUMBER(ZODIZEDE_PATH_BITS) " AND " ZODIZEDE_ROW_ID( \
      OWNER, ZODIZEDE_SQL_NUMBER(ZODIZEDE_PATH_MASK))
#define ZODIZEDE_PATH_OF(ID) ID " & " ZODIZEDE_SQL_NUMBER(ZODIZEDE_PATH_MASK)
#define ZODIZEDE_OWNER_OF(ID) ID " >> " ZODIZEDE_SQL_NUMBER(ZODIZEDE_PATH_BITS)

// A file's columns after its id (and since), alike in every table of files
// since version 2: as defined; as named (in a join, no other table names
// them). bytes_read is null when the file was read to its end: then it
// is the size.
#define ZODIZEDE_ROW_COLUMN_DEFINITIONS                                                             \
  "size INTEGER NOT NULL, mtime_ns INTEGER NOT NULL, bytes_read INTEGER, status INTEGER NOT NULL, " \
  "first_bad_offset INTEGER, fingerprint BLOB, weak INTEGER, checksum_mismatch INTEGER"
#define ZODIZEDE_ROW_COLUMNS \
  "size, mtime_ns, bytes_read, status, first_bad_offset, fingerprint, weak, checksum_mismatch"

namespace zodizede::history::sqlite {

constexpr int kPathBits = ZODIZEDE_PATH_BITS;
constexpr std::int64_t kMaxPathId = ZODIZEDE_PATH_MASK;
constexpr std::int64_t kMaxOwnerId = std::numeric_limits<std::int64_t>::max() >> kPathBits;
static_assert(kMaxPathId == (std::int64_t{1} << kPathBits) - 1);

constexpr std::int64_t RowId(std::int64_t owner, std::int64_t path) { return (owner << kPathBits) | path; }
constexpr std::int64_t PathOf(std::int64_t id) { return id & kMaxPathId; }
constexpr std::int64_t OwnerOf(std::int64_t id) { return id >> kPathBits; }
static_assert(PathOf(RowId(kMaxOwnerId, kMaxPathId)) == kMaxPathId &&
              OwnerOf(RowId(kMaxOwnerId, 1)) == kMaxOwnerId);

// Old: ours, of an older version, to be carried over before it is written.
enum class Schema { Empty, Ours, Old, Refused };

// What the file holds: nothing yet, our record, or something we must not
// touch (another program's file, a newer schema, not a database at all).
Schema CheckSchema(Connection& db, std::string& problem);

// Inside a write transaction: the tables of an empty file; this version's
// in place of an older one's, a version at a time.
bool Create(Connection& db);
bool CarryOver(Connection& db);

// Whether the record's checks have their catalogue_id column: an older
// record is read as it is, its checks without one.
bool HasCatalogueIds(Connection& db);
// Whether it has the tables of surface scans (version 5 on).
bool HasSurfaceScans(Connection& db);

// The differences of a check counted by kind; false on an error.
constexpr const char* kChangeCounts = "SELECT kind, count(*) FROM changes WHERE check_id = ?1 GROUP BY kind";
bool CountChanges(Statement& counts, std::int64_t checkId, ChangeCounts& into);

}  // namespace zodizede::history::sqlite
