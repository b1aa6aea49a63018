#pragma once
// A PostgreSQL server of a test's own: a cluster made by initdb in a
// temporary folder, run by pg_ctl as the postgres user, listening only on a
// Unix socket in that folder (no TCP port), with password logins. Stopped
// by its process id when the object goes, however the test ends.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "support.h"

namespace zodizede::testing {

class PgServer {
 public:
  static constexpr std::string_view kPassword = "pw-of-the-test";

  // What a server needs that this machine lacks ("" for nothing): root,
  // the postgres user, PostgreSQL's programs.
  static std::string Missing();

  PgServer();  // made and started; Error() says why not
  ~PgServer();
  PgServer(const PgServer&) = delete;
  PgServer& operator=(const PgServer&) = delete;

  const std::string& Error() const { return error_; }
  pid_t Pid() const { return pid_; }
  // Starts the cluster again after Kill (its data as it was left).
  bool Start();
  // Sends the server's main process a signal: SIGKILL ends it at once
  // (then Start again), SIGSTOP makes it hang until SIGCONT.
  void Signal(int signal);
  // Ends it and waits until it is gone.
  void Stop();

  // A key=value connection string for the test's database.
  std::string Conninfo(std::string_view password = kPassword) const;
  // The same as a postgresql:// URI (the socket's folder percent-encoded).
  std::string Uri(std::string_view password = kPassword) const;
  // Runs statements as the database's owner, for a test to set things up
  // or look: the first row's first column, "" for none, "ERROR: ..." on
  // failure.
  std::string Sql(const std::string& sql) const;

 private:
  TempDir dir_;
  std::string error_;
  pid_t pid_ = -1;
};

#define ZODIZEDE_REQUIRE_POSTGRES() ZODIZEDE_REQUIRE_MISSING_NOTHING(::zodizede::testing::PgServer::Missing())

}  // namespace zodizede::testing
