#pragma once
// Where the record of checks is kept, as both programs find it: an SQLite
// file, or a PostgreSQL server named by a libpq connection string or URI.

#include <memory>
#include <string>

#include "history/record.h"

namespace zodizede::history {

// The record when no --history is given: $ZODIZEDE_HISTORY, else history=
// in the settings file (SettingsPath), else the user's own SQLite file
// (DefaultHistoryPath); "" when none of them is known.
std::string ConfiguredHistory();

// $XDG_CONFIG_HOME/zodizede/zodizede.conf, or ~/.config/... when that is
// not set; "" when neither is known.
std::string SettingsPath();

// Whether `where` names a server rather than a file.
bool IsServer(const std::string& where);

// The record `where` names.
std::unique_ptr<HistoryStore> OpenHistory(const std::string& where);

// `where` as it is shown to the person, in messages and --json: a file's
// path as it is, a server without any password.
std::string ShownHistory(const std::string& where);

}  // namespace zodizede::history
