#pragma once
// What the record on a PostgreSQL server holds: its tables in a schema of
// their own, the version they are at, and the carry-over of a record an
// older version made.

#include <string>

#include "history/postgres.h"

namespace zodizede::history::pg {

enum class Schema { Empty, Ours, Old, Refused };

// What the server holds, read only: nothing yet, our record at this
// version, one of an older version (read as it is; a check carries it
// over), or one we must not touch (a newer version's), problem saying why.
Schema CheckSchema(Connection& db, std::string& problem);

// This version's tables, made or carried over a version at a time in one
// transaction, which a second station doing the same at that moment waits
// for. False with problem set when it cannot (a newer version's record,
// no right to make tables).
bool Prepare(Connection& db, std::string& problem);

// Whether the record's checks have their catalogue_id column (version 2 on).
bool HasCatalogueIds(Connection& db);
// Whether it has the tables of surface scans (version 3 on).
bool HasSurfaceScans(Connection& db);

}  // namespace zodizede::history::pg
