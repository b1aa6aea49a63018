// The record on a PostgreSQL server. A check's files are held beside the
// walk and written at its end in one transaction that first locks the
// medium's row: a second station ending a check of the same medium waits
// for it, then compares with the check it wrote.
#include "history/pgstore.h"

#include <pwd.h>
#include <unistd.h>

#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "history/comparison.h"
#include "history/pgschema.h"
#include "history/postgres.h"

namespace zodizede::history {

namespace {

using pg::Connection;
using pg::Params;
using pg::Result;

// Rows written by one statement.
constexpr std::size_t kRowsPerStatement = 256;

// A file's columns after its volume and path, in every statement that
// writes one: since, then what RowColumns binds.
constexpr const char* kFileColumns =
    "since, size, mtime_ns, bytes_read, status, first_bad_offset, fingerprint, weak, checksum_mismatch";
constexpr int kFileValues = 11;  // volume, path, since and the eight of a row

// The statement that writes `rows` files' rows, each found again by its
// path: $1 the volume, then kFileValues - 1 a row. Numbers of parameters
// only: no value is ever written into it.
std::string UpsertFiles(std::size_t rows) {
  std::string sql = std::string("INSERT INTO zodizede.files(volume_id, path, ") + kFileColumns + ") VALUES";
  int n = 2;
  for (std::size_t r = 0; r < rows; ++r) {
    sql += r == 0 ? "($1" : ", ($1";
    for (int c = 1; c < kFileValues - 1; ++c, ++n) sql += ", $" + std::to_string(n);
    sql += ", $" + std::to_string(n++) + ")";
  }
  sql +=
      " ON CONFLICT (volume_id, path_hash) DO UPDATE SET since = excluded.since, size = excluded.size,"
      " mtime_ns = excluded.mtime_ns, bytes_read = excluded.bytes_read, status = excluded.status,"
      " first_bad_offset = excluded.first_bad_offset, fingerprint = excluded.fingerprint,"
      " weak = excluded.weak, checksum_mismatch = excluded.checksum_mismatch";
  return sql;
}

// (check, kind, path) rows into changes.
std::string InsertChanges(std::size_t rows) {
  std::string sql = "INSERT INTO zodizede.changes(check_id, kind, path) VALUES";
  for (std::size_t r = 0; r < rows; ++r)
    sql += (r == 0 ? "($" : ", ($") + std::to_string(3 * r + 1) + ", $" + std::to_string(3 * r + 2) +
           "::smallint, $" + std::to_string(3 * r + 3) + ")";
  return sql;
}

std::string_view Bytes(const Fingerprint& f) { return {reinterpret_cast<const char*>(f.data()), f.size()}; }

// A file's row as this check found it, after its path and since.
void RowColumns(Params& p, const RowNow& row) {
  using Column = std::optional<std::int64_t>;
  p.Add(row.size).Add(row.modifiedNs);
  p.Add(row.status == FileStatus::Read ? Column() : Column(row.bytesRead));
  p.Add(std::int64_t{static_cast<int>(row.status)});
  p.Add(row.status == FileStatus::Unreadable ? Column(row.firstBadOffset) : Column());
  if (row.hasFingerprint)
    p.Bytes(Bytes(row.fingerprint));
  else
    p.Null();
  p.Add(row.weak).Add(row.mismatch);
}

// The same of a row another record holds, as it holds it.
void RowColumns(Params& p, const RowBefore& row) {
  using Column = std::optional<std::int64_t>;
  p.Add(row.size).Add(row.modifiedNs);
  p.Add(row.bytesReadKnown ? Column(row.bytesRead) : Column());
  p.Add(std::int64_t{static_cast<int>(row.status)});
  p.Add(row.firstBadKnown ? Column(row.firstBadOffset) : Column());
  if (row.fingerprintKnown)
    p.Bytes(Bytes(row.fingerprint));
  else
    p.Null();
  p.Add(row.weak).Add(row.mismatch);
}

// The columns a row before is read from, in ReadRow's places from the path on.
constexpr const char* kRowColumns =
    "path, size, mtime_ns, bytes_read, status, first_bad_offset, fingerprint, weak, checksum_mismatch";

// Row i's file from column `path` (kRowColumns) on.
RowBefore ReadRow(const Result& r, int i, int path) {
  const int kSize = path + 1, kMtime = path + 2, kBytesRead = path + 3, kStatus = path + 4,
            kFirstBad = path + 5, kFingerprint = path + 6, kWeak = path + 7, kMismatch = path + 8;
  RowBefore row;
  row.size = r.Int(i, kSize);
  row.modifiedNs = r.Int(i, kMtime);
  row.bytesReadKnown = !r.Null(i, kBytesRead);
  if (row.bytesReadKnown) row.bytesRead = r.Int(i, kBytesRead);
  row.status = static_cast<FileStatus>(r.Int(i, kStatus));
  row.firstBadKnown = !r.Null(i, kFirstBad);
  if (row.firstBadKnown) row.firstBadOffset = r.Int(i, kFirstBad);
  row.hasFingerprint = !r.Null(i, kFingerprint);
  if (row.hasFingerprint) {
    const std::string bytes = r.Bytes(i, kFingerprint);
    row.fingerprintKnown = bytes.size() == row.fingerprint.size();
    if (row.fingerprintKnown) std::copy(bytes.begin(), bytes.end(), row.fingerprint.begin());
  }
  if (!r.Null(i, kWeak)) row.weak = r.Bool(i, kWeak);
  if (!r.Null(i, kMismatch)) row.mismatch = r.Bool(i, kMismatch);
  return row;
}

// Rows gathered into statements of up to kRowsPerStatement rows, each
// statement's parameters starting with the same fixed ones ($1 ...).
class Batch {
 public:
  // name: the full statement's, prepared under it.
  Batch(Connection& db, const char* name, std::string (*sql)(std::size_t), Params fixed = Params())
      : db_(db), name_(name), sql_(sql), fixed_(std::move(fixed)), params_(fixed_) {}
  // Where the next row's parameters go; RowAdded when they are there.
  Params& Next() { return params_; }
  bool RowAdded() { return ++rows_ < kRowsPerStatement || Flush(); }
  bool Flush() {
    if (rows_ == 0) return true;
    // A full statement is prepared once: parsing and planning hundreds of
    // parameters again for every few dozen rows cost more than writing them.
    if (rows_ == kRowsPerStatement && full_.empty()) full_ = sql_(kRowsPerStatement);
    const bool ran = rows_ == kRowsPerStatement ? db_.ExecPrepared(name_, full_, params_)
                                                : db_.Exec(sql_(rows_).c_str(), params_);
    rows_ = 0;
    params_ = fixed_;
    return ran;
  }

 private:
  Connection& db_;
  const char* name_;
  std::string (*sql_)(std::size_t);
  const Params fixed_;
  Params params_;
  std::size_t rows_ = 0;
  std::string full_;
};

// Bytes a record may lack (a station, a user, a catalogue id): null for none.
void BytesOrNull(Params& p, const std::string& bytes) {
  if (bytes.empty())
    p.Null();
  else
    p.Bytes(bytes);
}

// The user of the station (ThisStation), as each check names them.
std::string User() {
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
    return found->pw_name;
  return std::to_string(::geteuid());
}

// The medium's row, made or brought up to date, and locked until the
// transaction ends; its id, or nothing.
std::optional<std::int64_t> LockVolume(Connection& db, const VolumeIdentity& v) {
  Params p;
  p.Bytes(v.key).Bytes(v.label).Bytes(v.fsType).Bytes(v.uuid).Add(v.sizeBytes);
  Result r = db.Run(
      "INSERT INTO zodizede.volumes(key, label, fs_type, uuid, size_bytes) VALUES($1, $2, $3, $4, $5)"
      " ON CONFLICT (key_hash) DO UPDATE SET label = excluded.label, fs_type = excluded.fs_type,"
      " uuid = excluded.uuid, size_bytes = excluded.size_bytes RETURNING id",
      p);
  if (!r.Ok() || r.Rows() != 1) return std::nullopt;
  return r.Int(0, 0);
}

// Inserts a check's row; its id, or nothing.
std::optional<std::int64_t> InsertCheck(Connection& db, std::int64_t volumeId, const CheckSummary& c) {
  Params p;
  p.Add(volumeId).Bytes(c.root).Add(c.startedUnix).Add(c.seconds).Text(OutcomeName(c.outcome));
  p.Bool(c.walkedAll).Add(c.files).Add(c.bytesRead).Add(c.readErrors).Add(c.weakFiles);
  p.Add(c.checksumMismatches).Add(c.megabytesPerSecond);
  p.Add(c.previousId != 0 ? std::optional<std::int64_t>(c.previousId) : std::nullopt);
  for (const std::string* bytes : {&c.station, &c.user, &c.catalogueId}) BytesOrNull(p, *bytes);
  Result r = db.Run(
      "INSERT INTO zodizede.checks(volume_id, root, started, seconds, outcome, walked_all, files, bytes_read,"
      " read_errors, weak_files, checksum_mismatches, mb_per_second, previous_id, station, user_name,"
      " catalogue_id)"
      " VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16) RETURNING id",
      p);
  if (!r.Ok() || r.Rows() != 1) return std::nullopt;
  return r.Int(0, 0);
}

// One check on its way to the server. The files wait here, in memory,
// until the end: the server is not touched during the walk, so that one
// that goes away, or hangs, costs the walk nothing.
class PgCheckWriter final : public CheckWriter {
 public:
  PgCheckWriter(std::string conninfo, const VolumeIdentity&) : conninfo_(std::move(conninfo)) {
    // Found out before the walk: a server that is gone, refuses us or
    // holds a newer record; the tables made or carried over now.
    Connection db;
    std::string problem;
    if (!db.Open(conninfo_)) {
      Fail(db.Error());
    } else if (!pg::Prepare(db, problem)) {
      Fail(problem);
    }
  }

  void Add(const FileRecord& file) override {
    if (!problem_.empty()) return;
    Staged& row = rows_.emplace_back();
    row.path.assign(file.path);
    row.size = file.size;
    row.modifiedNs = file.modifiedNs;
    row.bytesRead = file.bytesRead;
    row.firstBadOffset = file.firstBadOffset;
    row.status = file.status;
    row.hasFingerprint = file.fingerprint.has_value();
    if (file.fingerprint) row.fingerprint = *file.fingerprint;
    row.weak = file.weak;
    row.mismatch = file.checksumMismatch;
  }

  void SetChecksumMismatch(std::string_view path, bool mismatch) override {
    if (problem_.empty()) verdicts_[std::string(path)] = mismatch;
  }

  bool Commit(CheckSummary& check) override {
    if (!problem_.empty()) return false;
    check.station = ThisStation();
    check.user = User();
    Connection db;
    if (!db.Open(conninfo_)) return Fail(db.Error()), false;
    if (!db.Exec("BEGIN") || !Write(db, check)) {
      if (problem_.empty()) Fail(db.Error());
      db.Abandon();
      return false;
    }
    if (!db.Exec("COMMIT")) return Fail(db.Error()), false;
    return true;
  }

  const std::string& Problem() const override { return problem_; }

 private:
  struct Staged : RowNow {
    std::string path;
  };
  struct Before {
    RowBefore row;
    bool found = false;  // met by this check
  };

  void Fail(const std::string& why) {
    if (problem_.empty()) problem_ = why;
  }

  // Everything of the check, inside its transaction.
  bool Write(Connection& db, CheckSummary& check) {
    std::string problem;
    if (pg::CheckSchema(db, problem) != pg::Schema::Ours)
      return Fail(problem.empty() ? db.Error() : problem), false;
    const std::optional<std::int64_t> volumeId = LockVolume(db, check.volume);
    if (!volumeId) return false;
    // The medium's last check, from whichever station: the lock above
    // makes it the last one committed.
    Params v;
    v.Add(*volumeId);
    Result last =
        db.Run("SELECT id, walked_all FROM zodizede.checks WHERE volume_id = $1 ORDER BY id DESC LIMIT 1", v);
    if (!last.Ok()) return false;
    bool previousWalkedAll = false;
    std::unordered_map<std::string, Before> before;
    if (last.Rows() == 1) {
      check.previousId = last.Int(0, 0);
      previousWalkedAll = last.Bool(0, 1);
      if (!ReadFiles(db, *volumeId, before)) return false;
    }
    const std::optional<std::int64_t> id = InsertCheck(db, *volumeId, check);
    if (!id) return false;
    check.id = *id;

    Params fixed;
    fixed.Add(*volumeId);
    Batch files(db, "upsert_files", &UpsertFiles, fixed);
    Batch changes(db, "insert_changes", &InsertChanges);
    const auto change = [&](ChangeKind kind, std::string_view path) {
      ++check.changes[kind];
      changes.Next().Add(check.id).Add(std::int64_t{static_cast<int>(kind)}).Bytes(path);
      return changes.RowAdded();
    };
    std::unordered_set<std::string_view> met;
    for (Staged& row : rows_) {
      // A path a damaged directory listed twice keeps its first listing.
      if (!met.insert(row.path).second) continue;
      if (const auto verdict = verdicts_.find(row.path); verdict != verdicts_.end())
        row.mismatch = verdict->second;
      std::int64_t kinds = 0;
      if (const auto found = before.find(row.path); found != before.end()) {
        found->second.found = true;
        if (KeepsBefore(row, found->second.row)) continue;
        kinds = ChangeBits(row, found->second.row);
        if (NewlyMismatched(row, found->second.row)) kinds |= KindBit(ChangeKind::NewlyMismatched);
      } else if (previousWalkedAll) {
        kinds |= KindBit(ChangeKind::Added);
      }
      Params& p = files.Next();
      p.Bytes(row.path).Add(check.id);
      RowColumns(p, row);
      if (!files.RowAdded()) return false;
      for (const ChangeKind kind : kChangeKinds)
        if ((kinds & KindBit(kind)) != 0 && !change(kind, row.path)) return false;
    }
    if (!files.Flush()) return false;
    // Files the record knew that a check of the whole volume did not find.
    if (check.walkedAll) {
      Batch gone(db, "delete_files", &DeleteFiles, fixed);
      for (const auto& [path, row] : before) {
        if (row.found) continue;
        if (!change(ChangeKind::Missing, path)) return false;
        gone.Next().Bytes(path);
        if (!gone.RowAdded()) return false;
      }
      if (!gone.Flush()) return false;
    }
    return changes.Flush();
  }

  static std::string DeleteFiles(std::size_t rows) {
    std::string sql = "DELETE FROM zodizede.files WHERE volume_id = $1 AND path_hash IN (";
    for (std::size_t r = 0; r < rows; ++r)
      sql += (r == 0 ? "sha256($" : ", sha256($") + std::to_string(r + 2) + ")";
    return sql + ")";
  }

  // The medium's files as the record has them, a page at a time.
  static bool ReadFiles(Connection& db, std::int64_t volumeId,
                        std::unordered_map<std::string, Before>& into) {
    std::string after;
    for (;;) {
      Params p;
      p.Add(volumeId).Bytes(after);
      Result page = db.Run((std::string("SELECT path_hash, ") + kRowColumns +
                            " FROM zodizede.files WHERE volume_id = $1 AND path_hash > $2"
                            " ORDER BY path_hash LIMIT 10000")
                               .c_str(),
                           p);
      if (!page.Ok()) return false;
      for (int i = 0; i < page.Rows(); ++i)
        into.emplace(page.Bytes(i, 1), Before{ReadRow(page, i, 1), false});
      if (page.Rows() < 10000) return true;
      after = page.Bytes(page.Rows() - 1, 0);
    }
  }

  const std::string conninfo_;
  std::vector<Staged> rows_;
  std::unordered_map<std::string, bool> verdicts_;
  std::string problem_;
};

// A check's columns as the reads take them, from c (checks) and v (volumes);
// a record of the version before catalogue ids reads none.
std::string CheckColumns(bool catalogueIds) {
  return std::string(
             "c.id, v.key, v.label, v.fs_type, v.uuid, v.size_bytes, c.root, c.started, c.seconds, c.outcome,"
             " c.walked_all, c.files, c.bytes_read, c.read_errors, c.weak_files, c.checksum_mismatches,"
             " c.mb_per_second, coalesce(c.previous_id, 0), coalesce(c.station, ''), coalesce(c.user_name, "
             "''),"
             " ") +
         (catalogueIds ? "coalesce(c.catalogue_id, ''::bytea)" : "''::bytea");
}

CheckSummary ReadCheck(const Result& r, int i) {
  CheckSummary c;
  c.id = r.Int(i, 0);
  c.volume = {r.Bytes(i, 1), r.Bytes(i, 2), r.Bytes(i, 3), r.Bytes(i, 4), r.Int(i, 5)};
  c.root = r.Bytes(i, 6);
  c.startedUnix = r.Int(i, 7);
  c.seconds = r.Real(i, 8);
  c.outcome = OutcomeFromName(r.Text(i, 9)).value_or(Outcome::WalkFailed);
  c.walkedAll = r.Bool(i, 10);
  c.files = r.Int(i, 11);
  c.bytesRead = r.Int(i, 12);
  c.readErrors = r.Int(i, 13);
  c.weakFiles = r.Int(i, 14);
  c.checksumMismatches = r.Int(i, 15);
  c.megabytesPerSecond = r.Real(i, 16);
  c.previousId = r.Int(i, 17);
  c.station = r.Bytes(i, 18);
  c.user = r.Bytes(i, 19);
  c.catalogueId = r.Bytes(i, 20);
  return c;
}

class PgHistoryStore final : public HistoryStore {
 public:
  explicit PgHistoryStore(std::string conninfo) : conninfo_(std::move(conninfo)) {}

  std::unique_ptr<CheckWriter> BeginCheck(const VolumeIdentity& volume) override {
    return std::make_unique<PgCheckWriter>(conninfo_, volume);
  }

  std::vector<CheckSummary> Checks(const std::string& volumeKey) override {
    Params p;
    p.Bytes(volumeKey);
    return ReadChecks("$1 = ''::bytea OR v.key_hash = sha256($1) ORDER BY v.key, c.started, c.id", p);
  }

  std::optional<CheckSummary> Check(std::int64_t id) override {
    Params p;
    p.Add(id);
    std::vector<CheckSummary> checks = ReadChecks("c.id = $1", p);
    if (checks.empty()) return std::nullopt;
    return std::move(checks.front());
  }

  bool ForEachChange(std::int64_t checkId, const std::function<void(const Change&)>& visit) override {
    Connection db;
    if (!OpenExisting(db)) return Problem().empty();
    Params p;
    p.Add(checkId);
    Result r = db.Run("SELECT path, kind FROM zodizede.changes WHERE check_id = $1 ORDER BY kind, path", p);
    if (!r.Ok()) return Fail(db.Error()), false;
    for (int i = 0; i < r.Rows(); ++i) {
      const std::int64_t kind = r.Int(i, 1);
      if (kind >= 1 && kind <= static_cast<std::int64_t>(kChangeKinds.size()))
        visit({r.Bytes(i, 0), static_cast<ChangeKind>(kind)});
    }
    return true;
  }

  bool Forget(const std::string& volumeKey) override {
    Connection db;
    if (!OpenExisting(db)) return Problem().empty();
    Params key;
    key.Bytes(volumeKey);
    if (!db.Exec("BEGIN")) return Fail(db.Error()), false;
    const auto abandon = [&] {
      Fail(db.Error());
      db.Abandon();
      return false;
    };
    // Locked as a check's end locks it: a check ending meanwhile waits.
    Result volume = db.Run("SELECT id FROM zodizede.volumes WHERE key_hash = sha256($1) FOR UPDATE", key);
    if (!volume.Ok()) return abandon();
    if (volume.Rows() == 1) {
      Params id;
      id.Add(volume.Int(0, 0));
      for (const char* sql :
           {"DELETE FROM zodizede.changes WHERE check_id IN (SELECT id FROM zodizede.checks WHERE volume_id "
            "= $1)",
            "DELETE FROM zodizede.files WHERE volume_id = $1",
            "DELETE FROM zodizede.checks WHERE volume_id = $1"})
        if (!db.Exec(sql, id)) return abandon();
      // A record from before surface scans has none to forget.
      if (pg::HasSurfaceScans(db))
        for (const char* sql : {"DELETE FROM zodizede.surface_ranges WHERE scan_id IN (SELECT id FROM"
                                " zodizede.surface_scans WHERE volume_id = $1)",
                                "DELETE FROM zodizede.surface_scans WHERE volume_id = $1"})
          if (!db.Exec(sql, id)) return abandon();
      if (!db.Exec("DELETE FROM zodizede.volumes WHERE id = $1", id)) return abandon();
    }
    if (!db.Exec("COMMIT")) return abandon();
    return true;
  }

  bool ForEachFile(const std::string& volumeKey,
                   const std::function<void(std::string_view path, const RowBefore& row)>& visit) override {
    Connection db;
    if (!OpenExisting(db)) return Problem().empty();
    Params key;
    key.Bytes(volumeKey);
    Result r = db.Run((std::string("SELECT ") + kRowColumns +
                       " FROM zodizede.files WHERE volume_id ="
                       " (SELECT id FROM zodizede.volumes WHERE key_hash = sha256($1))")
                          .c_str(),
                      key);
    if (!r.Ok()) return Fail(db.Error()), false;
    for (int i = 0; i < r.Rows(); ++i) visit(r.Bytes(i, 0), ReadRow(r, i, 0));
    return true;
  }

  bool RecordSurfaceScan(SurfaceRecord& scan, std::optional<SurfaceRecord>& previous) override {
    ClearProblem();
    previous.reset();
    Connection db;
    std::string problem;
    if (!db.Open(conninfo_)) return Fail(db.Error()), false;
    if (!pg::Prepare(db, problem)) return Fail(problem), false;
    scan.station = ThisStation();
    scan.user = User();
    if (!db.Exec("BEGIN") || !WriteSurfaceScan(db, scan, previous) || !db.Exec("COMMIT")) {
      Fail(db.Error());
      db.Abandon();
      previous.reset();
      return false;
    }
    return true;
  }

  bool ForEachSurfaceScan(const std::function<void(const SurfaceRecord&)>& visit) override {
    Connection db;
    if (!OpenExisting(db)) return Problem().empty();
    if (!pg::HasSurfaceScans(db)) return true;
    if (!ReadSurfaceScans(db, "ORDER BY s.id", Params(), [&](SurfaceRecord& scan) { visit(scan); }))
      return Fail(db.Error()), false;
    return true;
  }

  bool Import(HistoryStore& from, std::int64_t& added) override {
    added = 0;
    ClearProblem();
    const std::vector<CheckSummary> checks = from.Checks("");
    if (!from.Problem().empty()) return Fail(from.Problem()), false;
    Connection db;
    std::string problem;
    if (!db.Open(conninfo_)) return Fail(db.Error()), false;
    if (!pg::Prepare(db, problem)) return Fail(problem), false;
    // A volume at a time, each in a transaction of its own.
    for (std::size_t first = 0; first < checks.size();) {
      std::size_t end = first;
      while (end < checks.size() && checks[end].volume.key == checks[first].volume.key) ++end;
      if (!db.Exec("BEGIN") || !ImportVolume(db, from, checks, first, end, added) || !db.Exec("COMMIT")) {
        Fail(db.Error());
        db.Abandon();
        return false;
      }
      first = end;
    }
    // The surface scans, each in a transaction of its own, as a scan is
    // written; one this record holds already is told by its medium, start,
    // device size and station.
    bool written = true;
    if (!from.ForEachSurfaceScan([&](const SurfaceRecord& scan) {
          if (!written) return;
          SurfaceRecord copy = scan;
          written = db.Exec("BEGIN") && ImportSurfaceScan(db, copy) && db.Exec("COMMIT");
        }))
      return Fail(from.Problem()), false;
    if (!written) {
      Fail(db.Error());
      db.Abandon();
      return false;
    }
    return true;
  }

  static bool ImportSurfaceScan(Connection& db, SurfaceRecord& scan) {
    const std::optional<std::int64_t> volumeId = LockSurfaceVolume(db, scan.volume);
    if (!volumeId) return false;
    Params same;
    same.Add(*volumeId).Add(scan.startedUnix).Add(scan.deviceBytes).Bytes(scan.station);
    Result held = db.Run(
        "SELECT count(*) FROM zodizede.surface_scans WHERE volume_id = $1 AND started = $2 AND device_bytes "
        "= $3"
        " AND coalesce(station, ''::bytea) = $4",
        same);
    if (!held.Ok() || held.Rows() != 1) return false;
    return held.Int(0, 0) > 0 || InsertSurfaceScan(db, *volumeId, scan);
  }

  std::string Problem() const override { return problem_.Why(); }

 private:
  void ClearProblem() { problem_.Clear(); }
  void Fail(const std::string& why) { problem_.Fail(why); }

  // The record as it is; one not made yet is an empty record, not a problem.
  bool OpenExisting(Connection& db) {
    ClearProblem();
    if (!db.Open(conninfo_)) return Fail(db.Error()), false;
    std::string problem;
    const pg::Schema schema = pg::CheckSchema(db, problem);
    if (schema == pg::Schema::Refused) Fail(problem);
    return schema == pg::Schema::Ours || schema == pg::Schema::Old;
  }

  // The scan and the one before it, inside its transaction: the medium's
  // row is locked first, as a check's end locks it, so that two stations
  // ending scans of one medium write in turn.
  static bool WriteSurfaceScan(Connection& db, SurfaceRecord& scan, std::optional<SurfaceRecord>& previous) {
    const VolumeIdentity& v = scan.volume;
    const std::optional<std::int64_t> volumeId = LockSurfaceVolume(db, v);
    if (!volumeId) return false;
    Params id;
    id.Add(*volumeId);
    const bool read = ReadSurfaceScans(db, "WHERE s.volume_id = $1 ORDER BY s.id DESC LIMIT 1", id,
                                       [&](SurfaceRecord& before) {
                                         before.volume = v;
                                         previous = std::move(before);
                                       });
    if (!read) return false;
    return InsertSurfaceScan(db, *volumeId, scan);
  }

  // The surface scans `tail` picks (after the join of each scan with its
  // medium, with params), with their ranges, each handed to visit.
  static bool ReadSurfaceScans(Connection& db, const char* tail, const Params& params,
                               const std::function<void(SurfaceRecord&)>& visit) {
    Result scans =
        db.Run((std::string("SELECT s.id, v.key, v.label, v.fs_type, v.uuid, v.size_bytes, s.started,"
                            " s.seconds, s.outcome, s.device_bytes, s.sector_bytes,"
                            " coalesce(s.station, ''::bytea), coalesce(s.user_name, ''::bytea)"
                            " FROM zodizede.surface_scans s JOIN zodizede.volumes v"
                            " ON v.id = s.volume_id ") +
                tail)
                   .c_str(),
               params);
    if (!scans.Ok()) return false;
    for (int i = 0; i < scans.Rows(); ++i) {
      SurfaceRecord scan;
      scan.id = scans.Int(i, 0);
      scan.volume = VolumeIdentity{scans.Bytes(i, 1), scans.Bytes(i, 2), scans.Bytes(i, 3), scans.Bytes(i, 4),
                                   scans.Int(i, 5)};
      scan.startedUnix = scans.Int(i, 6);
      scan.seconds = scans.Real(i, 7);
      scan.outcome = OutcomeFromName(scans.Text(i, 8)).value_or(Outcome::Stopped);
      scan.deviceBytes = scans.Int(i, 9);
      scan.sectorBytes = scans.Int(i, 10);
      scan.station = scans.Bytes(i, 11);
      scan.user = scans.Bytes(i, 12);
      Params of;
      of.Add(scan.id);
      Result ranges = db.Run(
          "SELECT first_byte, byte_count, status FROM zodizede.surface_ranges WHERE scan_id = $1"
          " ORDER BY first_byte",
          of);
      if (!ranges.Ok()) return false;
      for (int r = 0; r < ranges.Rows(); ++r)
        scan.ranges.push_back({ranges.Int(r, 0), ranges.Int(r, 1), SurfaceStatus(ranges.Int(r, 2))});
      visit(scan);
    }
    return true;
  }

  // The medium's row, made where the record does not know it yet (one it
  // knows keeps what its checks found of it), and locked.
  static std::optional<std::int64_t> LockSurfaceVolume(Connection& db, const VolumeIdentity& v) {
    Params add;
    add.Bytes(v.key).Bytes(v.label).Bytes(v.fsType).Bytes(v.uuid).Add(v.sizeBytes);
    if (!db.Exec("INSERT INTO zodizede.volumes(key, label, fs_type, uuid, size_bytes)"
                 " VALUES($1, $2, $3, $4, $5) ON CONFLICT (key_hash) DO NOTHING",
                 add))
      return std::nullopt;
    Params key;
    key.Bytes(v.key);
    Result volume = db.Run("SELECT id FROM zodizede.volumes WHERE key_hash = sha256($1) FOR UPDATE", key);
    if (!volume.Ok() || volume.Rows() != 1) return std::nullopt;
    return volume.Int(0, 0);
  }

  // The scan and its ranges, its id filled in.
  static bool InsertSurfaceScan(Connection& db, std::int64_t volumeId, SurfaceRecord& scan) {
    Params p;
    p.Add(volumeId).Add(scan.startedUnix).Add(scan.seconds).Text(OutcomeName(scan.outcome));
    p.Add(scan.deviceBytes).Add(scan.sectorBytes);
    for (const std::string* bytes : {&scan.station, &scan.user}) BytesOrNull(p, *bytes);
    Result inserted = db.Run(
        "INSERT INTO zodizede.surface_scans(volume_id, started, seconds, outcome, device_bytes, sector_bytes,"
        " station, user_name) VALUES($1, $2, $3, $4, $5, $6, $7, $8) RETURNING id",
        p);
    if (!inserted.Ok() || inserted.Rows() != 1) return false;
    scan.id = inserted.Int(0, 0);
    Params fixed;
    fixed.Add(scan.id);
    Batch ranges(db, "insert_ranges", &InsertRanges, fixed);
    for (const surface::Range& r : scan.ranges) {
      ranges.Next().Add(r.begin).Add(r.length).Add(std::int64_t{static_cast<int>(r.status)});
      if (!ranges.RowAdded()) return false;
    }
    return ranges.Flush();
  }

  // (first byte, byte count, status) rows of scan $1 into surface_ranges.
  static std::string InsertRanges(std::size_t rows) {
    std::string sql = "INSERT INTO zodizede.surface_ranges(scan_id, first_byte, byte_count, status) VALUES";
    for (std::size_t r = 0; r < rows; ++r)
      sql += (r == 0 ? "($1, $" : ", ($1, $") + std::to_string(3 * r + 2) + ", $" +
             std::to_string(3 * r + 3) + ", $" + std::to_string(3 * r + 4) + "::smallint)";
    return sql;
  }

  // The checks `where` (after the join) names, with their counts of changes.
  std::vector<CheckSummary> ReadChecks(const char* where, const Params& p) {
    std::vector<CheckSummary> checks;
    Connection db;
    if (!OpenExisting(db)) return checks;
    const std::string from =
        " FROM zodizede.checks c JOIN zodizede.volumes v ON v.id = c.volume_id WHERE " + std::string(where);
    Result rows = db.Run(("SELECT " + CheckColumns(pg::HasCatalogueIds(db)) + from).c_str(), p);
    Result counts = db.Run(("SELECT ch.check_id, ch.kind, count(*) FROM zodizede.changes ch"
                            " WHERE ch.check_id IN (SELECT c.id" +
                            from + ") GROUP BY 1, 2")
                               .c_str(),
                           p);
    if (!rows.Ok() || !counts.Ok()) return Fail(db.Error()), checks;
    std::unordered_map<std::int64_t, std::size_t> index;
    for (int i = 0; i < rows.Rows(); ++i) {
      index.emplace(rows.Int(i, 0), checks.size());
      checks.push_back(ReadCheck(rows, i));
    }
    for (int i = 0; i < counts.Rows(); ++i) {
      const auto at = index.find(counts.Int(i, 0));
      const std::int64_t kind = counts.Int(i, 1);
      if (at != index.end() && kind >= 1 && kind <= static_cast<std::int64_t>(kChangeKinds.size()))
        checks[at->second].changes[static_cast<ChangeKind>(kind)] = counts.Int(i, 2);
    }
    return checks;
  }

  // The checks [first, end) of one volume, oldest first, those not here yet.
  bool ImportVolume(Connection& db, HistoryStore& from, const std::vector<CheckSummary>& checks,
                    std::size_t first, std::size_t end, std::int64_t& added) {
    const std::optional<std::int64_t> volumeId = LockVolume(db, checks[first].volume);
    if (!volumeId) return false;
    Params v;
    v.Add(*volumeId);
    Result held = db.Run(
        "SELECT id, started, root, outcome, files, bytes_read FROM zodizede.checks WHERE volume_id = $1", v);
    if (!held.Ok()) return false;
    const bool newVolume = held.Rows() == 0;
    // Another record's check numbers, as this one numbers the same checks.
    std::unordered_map<std::int64_t, std::int64_t> ids;
    std::int64_t lastId = 0;
    for (std::size_t i = first; i < end; ++i) {
      CheckSummary c = checks[i];
      std::int64_t id = 0;
      for (int h = 0; h < held.Rows() && id == 0; ++h)
        if (held.Int(h, 1) == c.startedUnix && held.Bytes(h, 2) == c.root &&
            held.Text(h, 3) == OutcomeName(c.outcome) && held.Int(h, 4) == c.files &&
            held.Int(h, 5) == c.bytesRead)
          id = held.Int(h, 0);
      if (id == 0) {
        const auto previous = ids.find(c.previousId);
        c.previousId = previous == ids.end() ? 0 : previous->second;
        const std::optional<std::int64_t> inserted = InsertCheck(db, *volumeId, c);
        if (!inserted) return false;
        id = *inserted;
        Batch changes(db, "insert_changes", &InsertChanges);
        bool written = true;
        if (!from.ForEachChange(
                checks[i].id,
                [&](const Change& change) {
                  if (!written) return;
                  changes.Next().Add(id).Add(std::int64_t{static_cast<int>(change.kind)}).Bytes(change.path);
                  written = changes.RowAdded();
                }) ||
            !written || !changes.Flush())
          return false;
        ++added;
      }
      ids[checks[i].id] = id;
      lastId = id;
    }
    if (!newVolume) return true;
    // A medium new here takes its files as the other record has them.
    Batch files(db, "upsert_files", &UpsertFiles, v);
    bool written = true;
    if (!from.ForEachFile(checks[first].volume.key, [&](std::string_view path, const RowBefore& row) {
          if (!written) return;
          Params& p = files.Next();
          p.Bytes(path).Add(lastId);
          RowColumns(p, row);
          written = files.RowAdded();
        }))
      return Fail(from.Problem()), false;
    return written && files.Flush();
  }

  const std::string conninfo_;
  FirstProblem problem_;
};

}  // namespace

std::unique_ptr<HistoryStore> OpenPostgresHistory(const std::string& conninfo) {
  return std::make_unique<PgHistoryStore>(conninfo);
}

}  // namespace zodizede::history
