#include "history/pgschema.h"

#include <array>
#include <optional>

namespace zodizede::history::pg {

namespace {

// The tables' version, in zodizede.version.
constexpr int kSchemaVersion = 3;

// The carry-over, one step a version: step N makes a record of version N
// out of one of version N - 1 (0: nothing yet). A new version adds a step.
//
// Names, labels, paths, mount points, stations and users are kept as bytes
// (bytea): they come from file systems and machines in any encoding, which a
// text column of the server's encoding could refuse. Keys and paths are
// found through their SHA-256, which a unique index holds at any length.
constexpr std::array<const char*, kSchemaVersion> kSteps{R"sql(
CREATE TABLE zodizede.volumes(
  id bigserial PRIMARY KEY,
  key bytea NOT NULL,
  key_hash bytea GENERATED ALWAYS AS (sha256(key)) STORED UNIQUE,
  label bytea NOT NULL,
  fs_type bytea NOT NULL,
  uuid bytea NOT NULL,
  size_bytes bigint NOT NULL);
CREATE TABLE zodizede.checks(
  id bigserial PRIMARY KEY,
  volume_id bigint NOT NULL REFERENCES zodizede.volumes(id),
  root bytea NOT NULL,
  started bigint NOT NULL,
  seconds double precision NOT NULL,
  outcome text NOT NULL,
  walked_all boolean NOT NULL,
  files bigint NOT NULL,
  bytes_read bigint NOT NULL,
  read_errors bigint NOT NULL,
  weak_files bigint NOT NULL,
  checksum_mismatches bigint NOT NULL,
  mb_per_second double precision NOT NULL,
  previous_id bigint,
  station bytea,
  user_name bytea);
CREATE INDEX checks_by_volume ON zodizede.checks(volume_id, started, id);
-- Every file of every medium as the last check that met it found it; since:
-- that check. bytes_read is null for a file read to its end.
CREATE TABLE zodizede.files(
  volume_id bigint NOT NULL REFERENCES zodizede.volumes(id),
  path bytea NOT NULL,
  path_hash bytea GENERATED ALWAYS AS (sha256(path)) STORED,
  since bigint NOT NULL,
  size bigint NOT NULL,
  mtime_ns bigint NOT NULL,
  bytes_read bigint,
  status smallint NOT NULL,
  first_bad_offset bigint,
  fingerprint bytea,
  weak boolean,
  checksum_mismatch boolean,
  PRIMARY KEY(volume_id, path_hash));
CREATE TABLE zodizede.changes(
  check_id bigint NOT NULL REFERENCES zodizede.checks(id),
  kind smallint NOT NULL,
  path bytea NOT NULL);
CREATE INDEX changes_by_check ON zodizede.changes(check_id, kind);
)sql",
                                                         // 2: the catalogue id a check was given.
                                                         R"sql(
ALTER TABLE zodizede.checks ADD COLUMN IF NOT EXISTS catalogue_id bytea;
)sql",
                                                         // 3: each surface scan of a medium, its map as
                                                         // ranges of device bytes (status: 0 untried,
                                                         // 1 good, 2 slow, 3 unreadable).
                                                         R"sql(
CREATE TABLE IF NOT EXISTS zodizede.surface_scans(
  id bigserial PRIMARY KEY,
  volume_id bigint NOT NULL REFERENCES zodizede.volumes(id),
  started bigint NOT NULL,
  seconds double precision NOT NULL,
  outcome text NOT NULL,
  device_bytes bigint NOT NULL,
  sector_bytes bigint NOT NULL,
  station bytea,
  user_name bytea);
CREATE INDEX IF NOT EXISTS surface_scans_by_volume ON zodizede.surface_scans(volume_id, id);
CREATE TABLE IF NOT EXISTS zodizede.surface_ranges(
  scan_id bigint NOT NULL REFERENCES zodizede.surface_scans(id),
  first_byte bigint NOT NULL,
  byte_count bigint NOT NULL,
  status smallint NOT NULL,
  PRIMARY KEY(scan_id, first_byte));
)sql"};

// The version the server's record is at: 0 for none; nothing when it
// cannot be read.
std::optional<int> Version(Connection& db, std::string& problem) {
  Result to = db.Run("SELECT to_regclass('zodizede.version') IS NOT NULL");
  if (!to.Ok() || to.Rows() != 1) {
    problem = db.Error();
    return std::nullopt;
  }
  if (!to.Bool(0, 0)) return 0;
  Result version = db.Run("SELECT coalesce(max(version), 0) FROM zodizede.version");
  if (!version.Ok() || version.Rows() != 1) {
    problem = db.Error();
    return std::nullopt;
  }
  return static_cast<int>(version.Int(0, 0));
}

constexpr const char* kNewer = "it was written by a newer version of Zodizede";

}  // namespace

Schema CheckSchema(Connection& db, std::string& problem) {
  const std::optional<int> version = Version(db, problem);
  if (!version) return Schema::Refused;
  if (*version > kSchemaVersion) {
    problem = kNewer;
    return Schema::Refused;
  }
  if (*version == 0) return Schema::Empty;
  return *version == kSchemaVersion ? Schema::Ours : Schema::Old;
}

bool Prepare(Connection& db, std::string& problem) {
  switch (CheckSchema(db, problem)) {
    case Schema::Refused: return false;
    case Schema::Ours: return true;  // nothing to make: no right to make tables needed
    case Schema::Empty:
    case Schema::Old: break;
  }
  // One station at a time makes or carries over the tables; the others
  // wait for it and find them made.
  const auto fail = [&] {
    if (problem.empty()) problem = db.Error();
    db.Abandon();
    return false;
  };
  if (!db.Exec("BEGIN") || !db.Exec("SELECT pg_advisory_xact_lock(1516594281)") ||
      !db.Exec("CREATE SCHEMA IF NOT EXISTS zodizede") ||
      !db.Exec("CREATE TABLE IF NOT EXISTS zodizede.version(version integer NOT NULL)"))
    return fail();
  const std::optional<int> version = Version(db, problem);
  if (!version) return fail();
  if (*version > kSchemaVersion) {
    problem = kNewer;
    return fail();
  }
  for (int step = *version; step < kSchemaVersion; ++step)
    if (!db.Exec(kSteps[static_cast<std::size_t>(step)])) return fail();
  Params to;
  to.Add(std::int64_t{kSchemaVersion});
  if (!db.Exec("DELETE FROM zodizede.version") ||
      !db.Exec("INSERT INTO zodizede.version VALUES($1::integer)", to) || !db.Exec("COMMIT"))
    return fail();
  return true;
}

bool HasCatalogueIds(Connection& db) {
  std::string problem;
  const std::optional<int> version = Version(db, problem);
  return version && *version >= 2;
}

bool HasSurfaceScans(Connection& db) {
  std::string problem;
  const std::optional<int> version = Version(db, problem);
  return version && *version >= 3;
}

}  // namespace zodizede::history::pg
