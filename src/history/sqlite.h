#pragma once
// A prepared statement and a connection to the record's file, each closed
// on every path; what they run knows nothing of the record's tables.

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace zodizede::history::sqlite {

// How long the end of a check waits for another process's commit (a second
// check ending at the same moment copies its rows in well under a second).
constexpr int kBusyMilliseconds = 3000;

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
  Statement& Bind(const char* name, std::int64_t value) {
    return Bind(sqlite3_bind_parameter_index(stmt_, name), value);
  }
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
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string();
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
  bool Open(const std::string& path, int flags);
  sqlite3* Db() const { return db_; }
  std::string Error() const { return db_ ? sqlite3_errmsg(db_) : "out of memory"; }
  bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  // The single integer a pragma or query returns; nothing on an error.
  std::optional<std::int64_t> Integer(const char* sql);

 private:
  sqlite3* db_ = nullptr;
};

// The record's file opened for writing, made where it is missing (its
// folders too), private to its owner. False, with problem saying why.
bool OpenToWrite(Connection& db, const std::string& path, std::string& problem);

}  // namespace zodizede::history::sqlite
