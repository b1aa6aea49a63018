#include "history/sqlite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zodizede::history::sqlite {

namespace {

// mkdir -p, private to the user: the record names every file of every medium.
bool MakeFolders(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  if (slash == std::string::npos || slash == 0) return true;
  const std::string dir = file.substr(0, slash);
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  if (!MakeFolders(dir)) return false;
  return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

bool OpenToWrite(Connection& db, const std::string& path, std::string& problem) {
  if (!MakeFolders(path)) {
    problem = std::string("cannot make its folder: ") + std::strerror(errno);
    return false;
  }
  // Private wherever it is kept, as its folder is: a new record is made
  // readable by its owner only (its write-ahead log takes its mode). One
  // that exists keeps the mode its owner gave it.
  if (const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
      fd >= 0)
    ::close(fd);
  if (!db.Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {
    problem = db.Error();
    return false;
  }
  return true;
}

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
