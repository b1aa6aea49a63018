#pragma once
// The record in an SQLite file of its own: the one HistoryStore built.

#include <memory>
#include <string>

#include "history/record.h"

namespace zodizede::history {

// $XDG_DATA_HOME/zodizede/history.sqlite, or ~/.local/share/... when that is
// not set; "" when neither is known.
std::string DefaultHistoryPath();

// The record in the file at path. Opening does nothing yet: every operation
// opens the file for itself, so a writer on the job's thread and a reader
// on the window's never share a connection. The file and its folder are
// made by the first check recorded.
std::unique_ptr<HistoryStore> OpenSqliteHistory(const std::string& path);

}  // namespace zodizede::history
