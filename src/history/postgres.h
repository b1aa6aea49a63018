#pragma once
// A connection to a PostgreSQL server through libpq and the results of its
// statements, each freed on every path. Values go as parameters only, never
// inside a statement's text; every wait on the server is bounded, so that a
// server that hangs never holds a check.

#include <libpq-fe.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zodizede::history::pg {

// How long connecting may take (libpq's connect_timeout, whole seconds) and
// how long one statement may take, on the server and waited for here.
constexpr int kConnectSeconds = 3;
constexpr std::chrono::milliseconds kStatementTime{5000};

// A statement's parameters, in the order of $1, $2, ...: bytes from the
// medium (names, labels) go as bytea in binary, so no byte is ever read as
// SQL or refused as text of the wrong encoding.
class Params {
 public:
  Params& Add(std::int64_t value);
  Params& Add(double value);
  Params& Add(const std::optional<std::int64_t>& value);
  Params& Add(const std::optional<bool>& value);
  Params& Bool(bool value);
  Params& Text(std::string_view text);  // ASCII words of our own (an outcome)
  Params& Bytes(std::string_view bytes);
  Params& Null();
  int Count() const { return static_cast<int>(values_.size()); }

 private:
  friend class Connection;
  std::vector<std::string> values_;
  std::vector<bool> null_;
  std::vector<int> formats_;
};

class Result {
 public:
  Result() = default;
  explicit Result(PGresult* result) : result_(result) {}
  ~Result() { PQclear(result_); }
  Result(Result&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
  Result& operator=(Result&& other) noexcept;
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;

  // The statement ran (returning rows or not).
  bool Ok() const;
  int Rows() const { return result_ ? PQntuples(result_) : 0; }
  bool Null(int row, int column) const { return PQgetisnull(result_, row, column) != 0; }
  std::int64_t Int(int row, int column) const;
  double Real(int row, int column) const;
  bool Bool(int row, int column) const { return PQgetvalue(result_, row, column)[0] == 't'; }
  std::string Text(int row, int column) const;
  // A bytea column as its bytes.
  std::string Bytes(int row, int column) const;
  bool Empty() const { return result_ == nullptr; }
  std::string Message() const { return result_ ? PQresultErrorMessage(result_) : ""; }
  // The server's SQLSTATE, "" when it sent none.
  std::string State() const;

 private:
  PGresult* result_ = nullptr;
};

// What the connection string says, with no password anywhere: the form in
// which the record is named to the person, in logs, notices and --json.
// Also what a message from libpq is cleaned with (Clean below).
std::string Shown(const std::string& conninfo);

// Whether text is a libpq connection string or URI rather than a file name:
// postgresql:// or postgres://, or key=value pairs.
bool IsConnectionString(std::string_view text);

class Connection {
 public:
  Connection() = default;
  ~Connection() { PQfinish(conn_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Connects within kConnectSeconds and sets the server's own limits on
  // statements and lock waits. False, with Error() saying why, else.
  bool Open(const std::string& conninfo);
  bool IsOpen() const { return conn_ != nullptr; }
  // Runs one statement within kStatementTime; on a timeout or a lost
  // server the connection is closed and every later statement fails at once.
  Result Run(const char* sql, const Params& params = Params());
  // A statement that returns no rows; false with Error() set when it failed.
  bool Exec(const char* sql, const Params& params = Params()) { return Run(sql, params).Ok(); }
  // The same for a statement run many times: the server parses and plans
  // its text once a connection, under name, and from then on only runs it.
  bool ExecPrepared(const char* name, const std::string& sql, const Params& params);
  // Ends a transaction that went wrong, if the server is still there.
  void Abandon();
  // The first line of what went wrong last, without any password.
  const std::string& Error() const { return error_; }

 private:
  // A statement's parameters as libpq takes them, pointing into params.
  struct ParamArrays {
    explicit ParamArrays(const Params& params);
    std::vector<const char*> values;
    std::vector<int> lengths;
  };
  void Failed(const std::string& why);
  // The answers to what was just sent (sent: what PQsend* returned), within
  // kStatementTime; the connection closed on a timeout or a lost server.
  Result Await(int sent);
  PGconn* conn_ = nullptr;
  std::vector<std::string> prepared_;  // names of this connection's prepared statements
  std::string error_;
  std::vector<std::string> secrets_;  // never shown: the password, the whole connection string
};

}  // namespace zodizede::history::pg
