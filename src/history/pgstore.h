#pragma once
// The record on a PostgreSQL server, shared by every station that checks
// media into it: the same record as the SQLite file's, each check also
// naming its station and user.

#include <memory>
#include <string>

#include "history/record.h"

namespace zodizede::history {

// The record on the server a libpq connection string or URI names.
// Opening does nothing yet: every operation connects for itself, within a
// few seconds, so a server that is gone or hangs never holds a check.
std::unique_ptr<HistoryStore> OpenPostgresHistory(const std::string& conninfo);

}  // namespace zodizede::history
