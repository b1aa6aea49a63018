/*
 * Runs a private PostgreSQL server for tests, reached through a Unix socket in its own temporary
 * folder. The constructor creates the database cluster and calls Start; failures are kept in
 * error_ instead of being thrown. pid_ links the rest: Start reads it from the server's pid file,
 * Signal and Stop send to it, and a later Start waits for that process to be gone. Conninfo and
 * Uri give the same address in libpq's two notations, and Sql connects with the first.
 */
#include "pgserver.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

namespace zodizede::testing {

namespace {

constexpr const char* kBin = "/usr/lib/postgresql/15/bin/";
// Limit for a single command. It is longer than the 50 seconds pg_ctl is told to wait, so pg_ctl
// can give up first and report why.
constexpr std::chrono::seconds kStartTime{60};

const passwd* PostgresUser() { return ::getpwnam("postgres"); }

// Signal 0 only tests for the process. Other errors, such as EPERM, mean it still exists.
bool Gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

// Names the first thing that is lacking; each check returns at once.
std::string PgServer::Missing() {
  if (!IsRoot()) return "root (to run PostgreSQL as its own user)";
  if (PostgresUser() == nullptr) return "the postgres user (Debian package postgresql)";
  if (::access((std::string(kBin) + "initdb").c_str(), X_OK) != 0)
    return "PostgreSQL 15 (Debian package postgresql)";
  return ProgramMissing("runuser");
}

PgServer::PgServer() {
  const passwd* user = PostgresUser();
  if (user == nullptr) {
    error_ = "no postgres user";
    return;
  }
  const std::string pwfile = dir_.Path("pwfile");
  WriteFile(pwfile, std::string(kPassword) + "\n");
  // The commands below run as postgres, which must be able to read the password file and create
  // the data folder, the log and the socket in here.
  if (::chown(dir_.Path().c_str(), user->pw_uid, user->pw_gid) != 0 ||
      ::chown(pwfile.c_str(), user->pw_uid, user->pw_gid) != 0) {
    error_ = "cannot hand the folder to postgres";
    return;
  }
  const RunResult init = Run({"runuser", "-u", "postgres", "--", std::string(kBin) + "initdb", "-D",
                              dir_.Path("data"), "-U", "postgres", "--auth=scram-sha-256",
                              "--pwfile=" + pwfile, "-E", "UTF8", "--no-sync", "--no-instructions"},
                             kStartTime);
  if (!init.exited || init.exitCode != 0) {
    error_ = "initdb failed: " + init.err;
    return;
  }
  Start();
}

// Also starts a server again after it was stopped or killed; the data folder is kept in between.
bool PgServer::Start() {
  // No TCP at all; the socket in the test's folder; no waiting on disks.
  const std::string options =
      "-c listen_addresses='' -k " + dir_.Path() + " -c fsync=off -c full_page_writes=off";
  // A killed server's sessions hold its memory a moment longer: the new
  // one starts once they have gone.
  if (pid_ > 0) WaitFor([&] { return Gone(pid_); }, std::chrono::seconds(10));
  RunResult start;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Tries at least once. The deadline is checked only between tries, so a slow last try can run
  // past the 20 seconds.
  do {
    start = Run({"runuser", "-u", "postgres", "--", std::string(kBin) + "pg_ctl", "-D", dir_.Path("data"),
                 "-l", dir_.Path("server.log"), "-w", "-t", "50", "-o", options, "start"},
                kStartTime);
    if (start.exited && start.exitCode == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  } while (std::chrono::steady_clock::now() < deadline);
  // The first line of postmaster.pid is the main server process; the commands started above are
  // not what Signal has to reach.
  std::ifstream pidFile(dir_.Path("data/postmaster.pid"));
  pid_t pid = -1;
  if (!start.exited || start.exitCode != 0 || !(pidFile >> pid) || pid <= 0) {
    error_ = "pg_ctl start failed: " + start.err + ReadFile(dir_.Path("server.log"));
    return false;
  }
  pid_ = pid;
  error_.clear();
  return true;
}

void PgServer::Signal(int signal) {
  // The check matters: kill with 0 or -1 would signal a whole process group or every process it
  // may reach.
  if (pid_ > 0) ::kill(pid_, signal);
}

void PgServer::Stop() {
  // A server halted by SIGSTOP can't act on SIGINT, so it is sent SIGCONT first.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGCONT);
  ::kill(pid_, SIGINT);  // fast shutdown: sessions rolled back
  if (!WaitFor([&] { return Gone(pid_); }, std::chrono::seconds(15))) {
    ::kill(pid_, SIGKILL);
    WaitFor([&] { return Gone(pid_); }, std::chrono::seconds(5));
  }
  // Makes a second Stop do nothing, and keeps signals from a process that is given the same number
  // later.
  pid_ = -1;
}

PgServer::~PgServer() { Stop(); }

// libpq takes a host that begins with a slash as the folder of the socket.
std::string PgServer::Conninfo(std::string_view password) const {
  return "host=" + dir_.Path() + " dbname=postgres user=postgres password=" + std::string(password);
}

std::string PgServer::Uri(std::string_view password) const {
  std::string host;
  // A plain slash would end the host part of the URI, so "/tmp/x" is written "%2Ftmp%2Fx".
  for (const char c : dir_.Path()) host += c == '/' ? std::string("%2F") : std::string(1, c);
  return "postgresql://postgres:" + std::string(password) + "@" + host + "/postgres";
}

// Returns the first column of the first row, or text starting with "ERROR: ". No rows and NULL
// both give an empty string. Each call opens its own connection, so session settings and open
// transactions don't carry over.
std::string PgServer::Sql(const std::string& sql) const {
  PGconn* conn = PQconnectdb(Conninfo().c_str());
  std::string value;
  if (PQstatus(conn) != CONNECTION_OK) {
    value = std::string("ERROR: ") + PQerrorMessage(conn);
  } else {
    PGresult* result = PQexec(conn, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
      value = std::string("ERROR: ") + PQresultErrorMessage(result);
    else if (PQntuples(result) > 0 && PQnfields(result) > 0)
      value = PQgetvalue(result, 0, 0);
    PQclear(result);
  }
  // Needed after a failed connection too, as PQconnectdb still allocates the object.
  PQfinish(conn);
  return value;
}

}  // namespace zodizede::testing
