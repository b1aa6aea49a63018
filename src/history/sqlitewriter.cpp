// The writer of a check, its first phase: the walk hands each file's row
// over in batches, and the writer thread compares it with the check before
// and stages it in the check's temporary tables.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "history/sqliteschema.h"
#include "history/sqlitewriter.h"

namespace zodizede::history::sqlite {

namespace {

// Files handed from the walk to the writer thread at a time, kBatches of
// them in flight at most: about 2 MiB of rows whatever the number of files.
constexpr std::size_t kBatchRows = 1024;
constexpr int kWriterNice = 19;
constexpr std::size_t kSeenColumns = 15;

// INSERT OR IGNORE of `rows` rows into temp.seen, their parameters numbered
// row after row.
std::string InsertRows(std::size_t rows) {
  std::string sql = "INSERT OR IGNORE INTO temp.seen VALUES";
  for (std::size_t r = 0; r < rows; ++r) {
    sql += r == 0 ? "(" : ", (";
    for (std::size_t c = 1; c <= kSeenColumns; ++c) {
      sql += '?';
      sql += std::to_string(r * kSeenColumns + c);
      sql += c == kSeenColumns ? ")" : ", ";
    }
  }
  return sql;
}

// Where a path is looked for in the record: its XXH3-64. Two paths with
// the same hash are both kept, told apart by their text.
std::int64_t PathHash(std::string_view path) {
  return static_cast<std::int64_t>(XXH3_64bits(path.data(), path.size()));
}

}  // namespace

SqliteCheckWriter::SqliteCheckWriter(std::string path, const VolumeIdentity& volume)
    : path_(std::move(path)) {
  if (std::string why; !OpenToWrite(db_, path_, why)) {
    Fail(why);
    return;
  }
  // A file we may not write to, or must not, is found out now, so that
  // the walk does not collect rows for nothing. A lock held elsewhere is
  // not waited for here; the end of the check tries again.
  sqlite3_busy_timeout(db_.Db(), 0);
  std::string problem;
  Schema schema = CheckSchema(db_, problem);
  if (schema == Schema::Refused && sqlite3_errcode(db_.Db()) != SQLITE_BUSY) {
    Fail(problem);
    return;
  }
  sqlite3_busy_timeout(db_.Db(), kBusyMilliseconds);
  // A record of the version before is carried over now, so that this
  // check can be compared with its last one as the walk goes.
  if (schema == Schema::Old) {
    if (!db_.Exec("BEGIN IMMEDIATE")) {
      Fail(db_.Error());
      return;
    }
    schema = CheckSchema(db_, problem);
    if ((schema == Schema::Old && !CarryOver(db_)) || !db_.Exec("COMMIT")) {
      Fail(db_.Error());
      db_.Exec("ROLLBACK");
      return;
    }
    if (schema == Schema::Old) schema = Schema::Ours;
  }
  // The rows of this check wait in a temporary table (a file of its own,
  // in the temporary folder), so that the record is locked only for the
  // copy at the end and memory stays flat whatever the number of files.
  // A power cut may cost the last check's record, never the file's
  // soundness: the write-ahead log is synced at checkpoints only.
  db_.Exec("PRAGMA synchronous = NORMAL");
  // key: the record's number for a path it knows, so that a check in the
  // walk order of the one before appends; for a path it does not know,
  // minus the order in which the walk met it. path_id: the number the path
  // has in the end.
  if (!db_.Exec("PRAGMA temp_store = FILE") || !db_.Exec("PRAGMA temp.journal_mode = OFF") ||
      !db_.Exec("CREATE TEMP TABLE seen(key INTEGER PRIMARY KEY, path_id INTEGER, hash INTEGER NOT NULL,"
                " path TEXT, size INTEGER NOT NULL, mtime_ns INTEGER NOT NULL, bytes_read INTEGER,"
                " status INTEGER NOT NULL, first_bad_offset INTEGER, fingerprint BLOB, weak INTEGER,"
                " checksum_mismatch INTEGER, prev_mismatch INTEGER, kinds INTEGER NOT NULL,"
                " matched INTEGER NOT NULL)") ||
      !db_.Exec("CREATE INDEX temp.new_paths ON seen(hash) WHERE key < 0") ||
      // A file found as the check before left it costs no row here, only
      // its place in a run of such files (path numbers first to last of
      // the check before); its verdict, if one comes, waits beside.
      !db_.Exec("CREATE TEMP TABLE unchanged(first INTEGER PRIMARY KEY, last INTEGER NOT NULL)") ||
      !db_.Exec("CREATE TEMP TABLE verdicts(path_id INTEGER PRIMARY KEY, mismatch INTEGER)")) {
    Fail(db_.Error());
    return;
  }
  insert_ = std::make_unique<Statement>(db_.Db(), InsertRows(1).c_str());
  insertGroup_ = std::make_unique<Statement>(db_.Db(), InsertRows(kRowsPerInsert).c_str());
  // A checksum verdict for a file staged before: found by its key, or by
  // its path among those the record did not know.
  const std::string verdict =
      "UPDATE temp.seen SET checksum_mismatch = ?1,"
      " kinds = kinds | CASE WHEN ?1 = 1 AND prev_mismatch = 0 THEN ?2 ELSE 0 END WHERE ";
  verdict_ = std::make_unique<Statement>(db_.Db(), (verdict + "key = ?3").c_str());
  newPathVerdict_ =
      std::make_unique<Statement>(db_.Db(), (verdict + "key < 0 AND hash = ?3 AND path = ?4").c_str());
  // Runs that meet (a file listed twice) keep the longer.
  run_ = std::make_unique<Statement>(db_.Db(),
                                     "INSERT INTO temp.unchanged VALUES(?1, ?2)"
                                     " ON CONFLICT(first) DO UPDATE SET last = max(last, excluded.last)");
  lateVerdict_ = std::make_unique<Statement>(db_.Db(), "INSERT OR REPLACE INTO temp.verdicts VALUES(?1, ?2)");
  if (!insert_->Valid() || !insertGroup_->Valid() || !verdict_->Valid() || !newPathVerdict_->Valid() ||
      !run_->Valid() || !lateVerdict_->Valid() || (schema == Schema::Ours && !FindPrevious(volume))) {
    Fail(db_.Error());
    return;
  }
  unchanged_.reserve(kBatchRows);
  ready_ = true;
}

SqliteCheckWriter::~SqliteCheckWriter() {
  Finish();
  following_.reset();
  behind_.reset();
  lookup_.reset();
  insert_.reset();
  insertGroup_.reset();
  verdict_.reset();
  newPathVerdict_.reset();
  run_.reset();
  lateVerdict_.reset();
}

void SqliteCheckWriter::Add(const FileRecord& file) {
  StagedRow* row = NextRow();
  if (row == nullptr) return;
  row->path.assign(file.path);
  row->verdictOnly = false;
  row->size = file.size;
  row->modifiedNs = file.modifiedNs;
  row->bytesRead = file.bytesRead;
  row->firstBadOffset = file.firstBadOffset;
  row->status = file.status;
  row->hasFingerprint = file.fingerprint.has_value();
  if (file.fingerprint) row->fingerprint = *file.fingerprint;
  row->weak = file.weak;
  row->mismatch = file.checksumMismatch;
  RowFilled();
}

void SqliteCheckWriter::SetChecksumMismatch(std::string_view path, bool mismatch) {
  StagedRow* row = NextRow();
  if (row == nullptr) return;
  row->path.assign(path);
  row->verdictOnly = true;
  row->mismatch = mismatch;
  RowFilled();
}

StagedRow* SqliteCheckWriter::NextRow() {
  if (!ready_) return nullptr;
  // Started by the first file, on the walk's thread: it inherits that
  // thread's signal mask, so a stop signal never lands on it.
  if (!thread_.joinable()) {
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error& e) {
      Fail(std::string("cannot start its thread: ") + e.what());
      ready_ = false;
      return nullptr;
    }
  }
  if (filling_ == nullptr) {
    filling_ = &batches_.Acquire();
    if (filling_->rows.empty()) filling_->rows.resize(kBatchRows);
  }
  return &filling_->rows[filling_->used];
}

void SqliteCheckWriter::RowFilled() {
  if (++filling_->used == kBatchRows) Hand();
}

void SqliteCheckWriter::Hand() {
  batches_.Publish(*filling_);
  filling_ = nullptr;
}

void SqliteCheckWriter::Finish() {
  ready_ = false;
  if (!thread_.joinable()) return;
  if (filling_ != nullptr && filling_->used > 0) Hand();
  batches_.Close();
  thread_.join();
  // Ends the read of the record it has held, before the write at the end.
  if (following_) following_->Reset();
  followed_ = false;
}

void SqliteCheckWriter::Run() {
  // Keeping the record gives way to the reading: where the cores are
  // busy, the walk and the kernel's I/O threads get them first. The walk
  // waits for this thread only when every batch is in its hands.
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kWriterNice);
  while (Batch* batch = batches_.Take()) {
    if (problem_.empty()) Store(*batch);
    batch->used = 0;
    batches_.Release(*batch);
  }
}

void SqliteCheckWriter::Store(const Batch& batch) {
  if (!db_.Exec("BEGIN")) return Fail(db_.Error());
  for (std::size_t i = 0; i < batch.used && problem_.empty(); ++i) {
    const StagedRow& row = batch.rows[i];
    if (row.verdictOnly)
      StoreVerdict(row);
    else
      StoreRow(row);
  }
  InsertPending();
  StoreRuns();
  if (!db_.Exec("COMMIT")) {
    Fail(db_.Error());
    db_.Exec("ROLLBACK");
  }
}

std::optional<std::int64_t> SqliteCheckWriter::FindPath(std::string_view path, std::int64_t hash) {
  if (!lookup_) return std::nullopt;
  Statement& p = *lookup_;
  p.Bind(1, hash).Bind(2, volumeId_);
  int rc;
  while ((rc = p.Step()) == SQLITE_ROW) {
    if (p.TextView(1) == path) return p.Int(0);  // else another path with the same hash
  }
  if (rc != SQLITE_DONE) Fail(db_.Error());
  return std::nullopt;
}

void SqliteCheckWriter::StoreRow(const StagedRow& row) {
  const std::int64_t hash = PathHash(row.path);
  std::optional<std::int64_t> pathId;
  std::optional<RowBefore> before;  // the file's row in the check before, if any
  bool followed = false;
  if (followed_ && following_->TextView(1) == row.path) {
    // The next file of this walk is most likely the next of that one.
    pathId = following_->Int(0);
    before = ReadRowBefore(*following_);
    Follow();
    fruitlessMoves_ = 0;
    followed = true;
  } else if (const auto kept = window_.empty() ? window_.end() : window_.find(row.path);
             kept != window_.end()) {
    pathId = kept->second.pathId;
    before = kept->second.row;
    window_.erase(kept);
    fruitlessMoves_ = 0;
  } else {
    pathId = FindPath(row.path, hash);
    if (pathId && lookup_->Int(10) != 0) before = ReadRowBefore(*lookup_);
    if (lookup_) lookup_->Reset();
    if (before && following_) Reach(*pathId);
  }
  if (before && KeepsBefore(row, *before)) return Unchanged(*pathId, followed);
  std::int64_t kinds = 0;
  std::optional<bool> previousMismatch;
  if (before) {
    kinds = ChangeBits(row, *before);
    previousMismatch = before->mismatch;
  }
  if (!before && previousWalkedAll_) kinds |= KindBit(ChangeKind::Added);
  if (kinds != 0) ++changedRows_;

  PendingRow& pending = pending_[pendingRows_++];
  pending.row = &row;
  pending.pathId = pathId;
  pending.key = pathId ? *pathId : -++newPaths_;
  pending.hash = hash;
  pending.previousMismatch = previousMismatch;
  pending.kinds = kinds;
  pending.matched = before.has_value();
  if (pendingRows_ < kRowsPerInsert) return;
  for (std::size_t i = 0; i < kRowsPerInsert; ++i)
    BindRow(*insertGroup_, static_cast<int>(i * kSeenColumns), pending_[i]);
  pendingRows_ = 0;
  const int rc = insertGroup_->Step();
  insertGroup_->Reset();
  if (rc != SQLITE_DONE) Fail(db_.Error());
}

void SqliteCheckWriter::Unchanged(std::int64_t p, bool followed) {
  unchanged_.emplace_back(p, followed && followed_ ? following_->Int(0) : p + 1);
}

void SqliteCheckWriter::StoreRuns() {
  std::sort(unchanged_.begin(), unchanged_.end());
  std::int64_t first = 0;
  std::int64_t last = 0;
  std::int64_t next = 0;  // the check before's row after last
  for (const auto& [p, after] : unchanged_) {
    if (p == last) continue;  // listed twice
    if (p != next) {
      InsertRun(first, last);
      first = p;
    }
    last = p;
    next = after;
  }
  InsertRun(first, last);
  unchanged_.clear();
}

void SqliteCheckWriter::InsertRun(std::int64_t first, std::int64_t last) {
  if (last == 0) return;
  run_->Bind(1, first).Bind(2, last);
  const int rc = run_->Step();
  run_->Reset();
  if (rc != SQLITE_DONE) Fail(db_.Error());
  ++runs_;
}

void SqliteCheckWriter::InsertPending() {
  for (std::size_t i = 0; i < pendingRows_ && problem_.empty(); ++i) {
    BindRow(*insert_, 0, pending_[i]);
    const int rc = insert_->Step();
    insert_->Reset();
    if (rc != SQLITE_DONE) Fail(db_.Error());
  }
  pendingRows_ = 0;
}

void SqliteCheckWriter::BindRow(Statement& s, int base, const PendingRow& p) {
  const StagedRow& row = *p.row;
  using Column = std::optional<std::int64_t>;
  s.Bind(base + 1, p.key).Bind(base + 2, p.pathId).Bind(base + 3, p.hash).BindUncopied(base + 4, row.path);
  s.Bind(base + 5, row.size).Bind(base + 6, row.modifiedNs);
  s.Bind(base + 7, row.status == FileStatus::Read ? Column() : Column(row.bytesRead));
  s.Bind(base + 8, std::int64_t{static_cast<int>(row.status)});
  s.Bind(base + 9, row.status == FileStatus::Unreadable ? Column(row.firstBadOffset) : Column());
  if (row.hasFingerprint)
    s.BindUncopied(base + 10, row.fingerprint.data(), static_cast<int>(row.fingerprint.size()));
  else
    s.BindNull(base + 10);
  s.Bind(base + 11, row.weak).Bind(base + 12, row.mismatch).Bind(base + 13, p.previousMismatch);
  s.Bind(base + 14, p.kinds).Bind(base + 15, std::int64_t{p.matched});
}

void SqliteCheckWriter::StoreVerdict(const StagedRow& row) {
  InsertPending();
  // May mark the file newly mismatched: that is for the end to tell.
  if (row.mismatch == true) ++changedRows_;
  const std::int64_t hash = PathHash(row.path);
  const std::optional<std::int64_t> pathId = FindPath(row.path, hash);
  const bool before = pathId && lookup_->Int(10) != 0;
  if (lookup_) lookup_->Reset();
  // True when it found the file's row.
  const auto apply = [&](Statement& s) {
    s.Bind(1, row.mismatch).Bind(2, KindBit(ChangeKind::NewlyMismatched));
    const int rc = s.Step();
    s.Reset();
    if (rc != SQLITE_DONE) Fail(db_.Error());
    return rc == SQLITE_DONE && sqlite3_changes(db_.Db()) > 0;
  };
  if (pathId && apply(verdict_->Bind(3, *pathId))) return;
  // A path another check added since this file was staged is still
  // among the new ones here.
  if (apply(newPathVerdict_->Bind(3, hash).Bind(4, std::string_view(row.path))) || !before) return;
  // Else the file's row, if this check met it, is the check before's:
  // the verdict goes to it at the end.
  lateVerdict_->Bind(1, *pathId).Bind(2, row.mismatch);
  const int rc = lateVerdict_->Step();
  lateVerdict_->Reset();
  if (rc != SQLITE_DONE) Fail(db_.Error());
  ++lateVerdicts_;
}

}  // namespace zodizede::history::sqlite
