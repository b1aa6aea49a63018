/*
 * Runs SQL statements on a PostgreSQL server through libpq and turns the answers into C++ values,
 * with waits bounded by a deadline. Params collects a statement's values as strings with a null
 * flag and a format each; ParamArrays lends them to libpq as raw pointers. Run and ExecPrepared
 * send without waiting, then Await flushes, reads the answers and hands back one Result. Open must
 * succeed before a statement can run. Once Await loses the server it drops the connection, and
 * later calls fail at once with the stored error. Messages pass through Failed, which uses the
 * secrets Open collected.
 */
#include "history/postgres.h"

#include <poll.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace zodizede::history::pg {

namespace {

using Clock = std::chrono::steady_clock;

// libpq's parse of a connection string or URI; null when it cannot read it.
using Options = std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)>;
Options Parse(const std::string& conninfo) {
  char* error = nullptr;
  Options options(PQconninfoParse(conninfo.c_str(), &error), &PQconninfoFree);
  PQfreemem(error);  // it may quote the string, password and all
  return options;
}

// libpq's messages often span lines, so "ERROR:  x\nDETAIL:  y" becomes "ERROR:  x". A null
// message gives an empty line.
std::string FirstLine(const char* message) {
  std::string line = message == nullptr ? std::string() : std::string(message);
  line = line.substr(0, line.find('\n'));
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// Waits until the socket is ready for events or the deadline passes.
bool Wait(PGconn* conn, short events, Clock::time_point deadline) {
  // The cast drops fractions, so less than a millisecond left counts as passed. A negative timeout
  // must not reach poll, which would then wait without end.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  if (left <= 0) return false;
  pollfd fd{PQsocket(conn), events, 0};
  int ready;
  do ready = ::poll(&fd, 1, static_cast<int>(left));
  while (ready < 0 && errno == EINTR);
  return ready > 0;
}

}  // namespace

Params& Params::Add(std::int64_t value) {
  values_.push_back(std::to_string(value));
  null_.push_back(false);
  formats_.push_back(0);
  return *this;
}

Params& Params::Add(double value) {
  // Not printf: the programs' locale may write a decimal comma.
  char buffer[64];
  // The shortest text that reads back as the same double, so 0.1 goes as "0.1" and loses nothing.
  // to_chars writes no terminating zero, hence the end pointer.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  values_.emplace_back(buffer, end);
  null_.push_back(false);
  formats_.push_back(0);
  return *this;
}

Params& Params::Add(const std::optional<std::int64_t>& value) { return value ? Add(*value) : Null(); }
Params& Params::Add(const std::optional<bool>& value) { return value ? Bool(*value) : Null(); }

Params& Params::Bool(bool value) { return Text(value ? "t" : "f"); }

Params& Params::Text(std::string_view text) {
  values_.emplace_back(text);
  null_.push_back(false);
  formats_.push_back(0);
  return *this;
}

Params& Params::Bytes(std::string_view bytes) {
  values_.emplace_back(bytes);
  null_.push_back(false);
  // Format 1 is libpq's binary: the server takes the bytes by their length, zeros included. The
  // other adders use 0, text.
  formats_.push_back(1);
  return *this;
}

// Pushes to all three vectors like the other adders, since index i must mean the same parameter in
// each. The empty string is only a placeholder; the flag makes it NULL.
Params& Params::Null() {
  values_.emplace_back();
  null_.push_back(true);
  formats_.push_back(0);
  return *this;
}

Result& Result::operator=(Result&& other) noexcept {
  if (this != &other) {
    PQclear(result_);
    result_ = other.result_;
    other.result_ = nullptr;
  }
  return *this;
}

// An empty Result, as Run gives without a connection, counts as a failure. Either success status
// will do, as a command without rows and a query report different ones.
bool Result::Ok() const {
  const ExecStatusType status = result_ ? PQresultStatus(result_) : PGRES_FATAL_ERROR;
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

std::int64_t Result::Int(int row, int column) const {
  const char* text = PQgetvalue(result_, row, column);
  std::int64_t value = 0;
  // The column arrives as text. A NULL column reads as an empty string and so gives 0, which only
  // Null() can tell from a stored 0.
  std::from_chars(text, text + std::strlen(text), value);
  return value;
}

double Result::Real(int row, int column) const {
  const char* text = PQgetvalue(result_, row, column);
  double value = 0;
  std::from_chars(text, text + std::strlen(text), value);
  return value;
}

std::string Result::Text(int row, int column) const {
  return std::string(PQgetvalue(result_, row, column),
                     static_cast<std::size_t>(PQgetlength(result_, row, column)));
}

std::string Result::Bytes(int row, int column) const {
  // In text results a bytea arrives escaped, such as \x6100 for the two bytes 'a' and zero. The
  // size has to come from libpq, as the bytes may hold zeros.
  std::size_t size = 0;
  unsigned char* bytes =
      PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(result_, row, column)), &size);
  if (bytes == nullptr) return {};
  std::string out(reinterpret_cast<const char*>(bytes), size);
  PQfreemem(bytes);
  return out;
}

std::string Result::State() const {
  const char* state = result_ ? PQresultErrorField(result_, PG_DIAG_SQLSTATE) : nullptr;
  return state ? state : "";
}

bool IsConnectionString(std::string_view text) {
  if (text.starts_with("postgresql://") || text.starts_with("postgres://")) return true;
  // key=value pairs libpq takes, not a file name that holds a '='.
  const std::size_t equals = text.find('=');
  // A slash before the first '=' means a path: "/media/a=b" is refused, while
  // "host=/run/postgresql" goes on to the parse. "a=b.db" fails there, because libpq knows no
  // option named a.
  return equals != std::string_view::npos && text.find('/') > equals && Parse(std::string(text)) != nullptr;
}

// Options whose values are secrets: never shown, and cleaned from messages.
bool Secret(const char* keyword) {
  return std::strcmp(keyword, "password") == 0 || std::strcmp(keyword, "sslpassword") == 0;
}

std::string Shown(const std::string& conninfo) {
  const Options options = Parse(conninfo);
  if (!options) return "(a PostgreSQL connection string that cannot be read)";
  std::string shown;
  for (const PQconninfoOption* o = options.get(); o->keyword != nullptr; ++o) {
    if (o->val == nullptr || o->val[0] == '\0' || Secret(o->keyword)) continue;
    if (!shown.empty()) shown += ' ';
    shown += o->keyword;
    shown += '=';
    shown += o->val;
  }
  return "postgresql: " + (shown.empty() ? std::string("(libpq's defaults)") : shown);
}

bool Connection::Open(const std::string& conninfo) {
  const Options options = Parse(conninfo);
  if (!options) {
    // A fixed text, as no secrets have been collected yet to clean a message with.
    Failed("its connection string cannot be read");
    return false;
  }
  // Collected before connecting, because a failed connection already reports through Failed.
  for (const PQconninfoOption* o = options.get(); o->keyword != nullptr; ++o)
    if (Secret(o->keyword) && o->val != nullptr && o->val[0] != '\0') secrets_.emplace_back(o->val);
  if (const char* password = std::getenv("PGPASSWORD"); password != nullptr && password[0] != '\0')
    secrets_.emplace_back(password);
  secrets_.push_back(conninfo);
  // The string's own settings first, then ours over them: a bounded wait.
  const std::string seconds = std::to_string(kConnectSeconds);
  const char* keys[] = {"dbname", "connect_timeout", "application_name", nullptr};
  const char* values[] = {conninfo.c_str(), seconds.c_str(), "zodizede", nullptr};
  // The 1 lets libpq expand dbname as a whole connection string. Later keys override earlier ones,
  // so a connect_timeout in the string loses to ours.
  conn_ = PQconnectdbParams(keys, values, 1);
  if (conn_ == nullptr || PQstatus(conn_) != CONNECTION_OK) {
    Failed(conn_ ? PQerrorMessage(conn_) : "out of memory");
    PQfinish(conn_);
    conn_ = nullptr;
    return false;
  }
  // Notices (a schema that is there already) are not for the terminal.
  PQsetNoticeProcessor(
      conn_, [](void*, const char*) {}, nullptr);
  // Bare numbers are milliseconds here: 5000 for a statement or a lock wait, 60000 for an idle
  // transaction. Three statements in one text work only because Exec sends them without
  // parameters.
  const std::string limits = "SET statement_timeout = " + std::to_string(kStatementTime.count()) +
                             "; SET lock_timeout = " + std::to_string(kStatementTime.count()) +
                             // A station that vanishes mid-commit frees its locks soon.
                             "; SET idle_in_transaction_session_timeout = 60000";
  return Exec(limits.c_str());
}

Connection::ParamArrays::ParamArrays(const Params& params)
    : values(params.values_.size()), lengths(params.values_.size()) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    // A null pointer is SQL NULL, while an empty string keeps a valid pointer and stays an empty
    // value. The pointers borrow from params, which must outlive the send.
    values[i] = params.null_[i] ? nullptr : params.values_[i].data();
    lengths[i] = static_cast<int>(params.values_[i].size());
  }
}

Result Connection::Run(const char* sql, const Params& params) {
  if (conn_ == nullptr) {
    // An error already stored, such as the timeout that closed the connection, says more than this
    // one and is kept.
    if (error_.empty()) error_ = "no connection to the server";
    return {};
  }
  // Without parameters, the simple protocol: a few statements in one text.
  const int n = params.Count();
  const ParamArrays arrays(params);
  return Await(n == 0 ? PQsendQuery(conn_, sql)
                      : PQsendQueryParams(conn_, sql, n, nullptr, arrays.values.data(), arrays.lengths.data(),
                                          params.formats_.data(), 0));
}

bool Connection::ExecPrepared(const char* name, const std::string& sql, const Params& params) {
  if (conn_ == nullptr) {
    if (error_.empty()) error_ = "no connection to the server";
    return false;
  }
  const int n = params.Count();
  // Only the name is looked up, so a name must go with the same SQL for as long as the connection
  // lives. It is noted after the server accepted the statement, so a failed preparation is tried
  // again next time.
  if (std::find(prepared_.begin(), prepared_.end(), name) == prepared_.end()) {
    if (!Await(PQsendPrepare(conn_, name, sql.c_str(), n, nullptr)).Ok()) return false;
    prepared_.emplace_back(name);
  }
  const ParamArrays arrays(params);
  return Await(PQsendQueryPrepared(conn_, name, n, arrays.values.data(), arrays.lengths.data(),
                                   params.formats_.data(), 0))
      .Ok();
}

Result Connection::Await(int sent) {
  // A little longer than the server's own limit, which says more when it ends a statement.
  const Clock::time_point deadline = Clock::now() + kStatementTime + std::chrono::seconds(1);
  // Prepared statements end with their connection, so their names are forgotten too. The message
  // is taken before PQfinish, which frees it.
  const auto lost = [&](const std::string& why) {
    Failed(why);
    PQfinish(conn_);
    conn_ = nullptr;
    prepared_.clear();
    return Result();
  };
  if (sent == 0) return lost(PQerrorMessage(conn_));
  PQsetnonblocking(conn_, 1);
  int flushed;
  while ((flushed = PQflush(conn_)) == 1) {
    // Also waits for input: a server blocked on sending to us would not read the rest of our
    // statement.
    if (!Wait(conn_, POLLOUT | POLLIN, deadline)) return lost("the server did not answer in time");
    if (PQconsumeInput(conn_) == 0) return lost(PQerrorMessage(conn_));
  }
  if (flushed < 0) return lost(PQerrorMessage(conn_));
  Result kept;
  bool failed = false;  // the first failure is the one to tell
  // libpq accepts no new statement until PQgetResult has returned null, so the answers are read to
  // the end even after a failure. The last answer is kept, or the first failed one.
  for (;;) {
    while (PQisBusy(conn_) != 0) {
      if (!Wait(conn_, POLLIN, deadline)) return lost("the server did not answer in time");
      if (PQconsumeInput(conn_) == 0) return lost(PQerrorMessage(conn_));
    }
    Result next(PQgetResult(conn_));
    if (next.Empty()) break;
    if (failed) continue;
    if (!next.Ok()) {
      failed = true;
      Failed(next.Message());
    }
    kept = std::move(next);
  }
  // When the server sent an error before going away, that error is told rather than the broken
  // connection.
  if (PQstatus(conn_) == CONNECTION_BAD) return lost(failed ? error_ : std::string(PQerrorMessage(conn_)));
  return kept;
}

void Connection::Abandon() {
  // A lost connection needs no ROLLBACK, as the server ends its transaction itself. A ROLLBACK
  // that succeeds leaves error_ alone, so Error() still tells what went wrong before.
  if (conn_ != nullptr && PQtransactionStatus(conn_) != PQTRANS_IDLE) Run("ROLLBACK");
}

void Connection::Failed(const std::string& why) {
  std::string line = FirstLine(why.c_str());
  for (const std::string& secret : secrets_) {
    if (secret.empty()) continue;
    for (std::size_t at; (at = line.find(secret)) != std::string::npos;)
      line.replace(at, secret.size(), "***");
  }
  error_ = line.empty() ? "the server failed" : line;
}

}  // namespace zodizede::history::pg
