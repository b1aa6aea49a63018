#include "history/sqlite.h"

namespace zodizede::history::sqlite {

bool Connection::Open(const std::string& path, int flags) {
  sqlite3_close_v2(db_);  // a failed open leaves a handle too
  db_ = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return false;
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyMilliseconds);
  return true;
}

std::optional<std::int64_t> Connection::Integer(const char* sql) {
  Statement statement(db_, sql);
  if (statement.Step() != SQLITE_ROW) return std::nullopt;
  return statement.Int(0);
}

}  // namespace zodizede::history::sqlite
