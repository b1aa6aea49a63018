// The writer of a check, following the volume's check before: its rows are
// read in path order beside the walk, a window of them held where the walk
// meets a directory's files in another order, a path looked up by its hash
// only beyond it.
#include <sqlite3.h>

#include <algorithm>

#include "history/sqliteschema.h"
#include "history/sqlitewriter.h"

namespace zodizede::history::sqlite {

namespace {

// How far, in path numbers, the window on the check before reaches out to a
// file looked up near it, and the rows it holds at most.
constexpr std::int64_t kWindowReach = 1024;
constexpr std::size_t kWindowRows = 4096;
// When the follower of the check before gives up moving to each looked-up
// file, and how often it tries again then (see MoveFollower).
constexpr int kFruitlessMoves = 8;
constexpr std::int64_t kProbeMoves = 64;

}  // namespace

RowBefore ReadRowBefore(const Statement& p) {
  constexpr int kSize = 2, kMtime = 3, kBytesRead = 4, kStatus = 5, kFirstBad = 6, kFingerprint = 7,
                kWeak = 8, kMismatch = 9;
  RowBefore row;
  row.size = p.Int(kSize);
  row.modifiedNs = p.Int(kMtime);
  row.bytesRead = p.Int(kBytesRead);
  row.bytesReadKnown = !p.Null(kBytesRead);
  row.status = static_cast<FileStatus>(p.Int(kStatus));
  row.firstBadOffset = p.Int(kFirstBad);
  row.firstBadKnown = !p.Null(kFirstBad);
  row.hasFingerprint = !p.Null(kFingerprint);
  row.fingerprintKnown =
      row.hasFingerprint && p.Blob(kFingerprint, row.fingerprint.data(), row.fingerprint.size());
  if (!p.Null(kWeak)) row.weak = p.Int(kWeak) != 0;
  if (!p.Null(kMismatch)) row.mismatch = p.Int(kMismatch) != 0;
  return row;
}

bool SqliteCheckWriter::FindPrevious(const VolumeIdentity& volume) {
  Statement previous(db_.Db(),
                     "SELECT c.id, c.walked_all, v.id"
                     " FROM checks c JOIN volumes v ON v.id = c.volume_id WHERE v.key = ?1"
                     " ORDER BY c.started DESC, c.id DESC LIMIT 1");
  previous.Bind(1, std::string_view(volume.key));
  const int rc = previous.Step();
  if (rc == SQLITE_ROW) {
    previousId_ = previous.Int(0);
    previousWalkedAll_ = previous.Int(1) != 0;
    volumeId_ = previous.Int(2);
  } else if (rc != SQLITE_DONE) {
    return false;
  }
  const auto forgets = db_.Integer("SELECT count FROM forgets");
  if (!forgets) return false;
  forgets_ = *forgets;
  // The path's number if the record knows it, and the file's row on this
  // medium if any (none for volume 0).
  lookup_ =
      std::make_unique<Statement>(db_.Db(), (std::string("SELECT p.id, ") + kRowBefore +
                                             ", f.id IS NOT NULL FROM paths p LEFT JOIN files f"
                                             " ON f.id = " ZODIZEDE_ROW_ID("?2", "p.id") " WHERE p.hash = ?1")
                                                .c_str());
  if (!lookup_->Valid()) return false;
  // It reads the record for the whole walk: only where that holds up no
  // other check's commit, in a write-ahead log.
  Statement mode(db_.Db(), "PRAGMA journal_mode");
  if (previousId_ == 0 || mode.Step() != SQLITE_ROW || mode.TextView(0) != "wal") return true;
  // The same columns, row after row of the medium's files in path number
  // order, which is the order the first walk met them in: a walk of the
  // same medium finds its files there one after the other, and looks a
  // path up only where the order differs.
  const std::string rows =
      std::string("SELECT " ZODIZEDE_PATH_OF("f.id") ", ") + kRowBefore +
      ", 1 FROM files f JOIN paths p"
      " ON p.id = " ZODIZEDE_PATH_OF("f.id") " WHERE f.id > ?1 AND f.id <= ?2 ORDER BY f.id";
  following_ = std::make_unique<Statement>(db_.Db(), rows.c_str());
  behind_ = std::make_unique<Statement>(db_.Db(), rows.c_str());
  if (!following_->Valid() || !behind_->Valid()) return false;
  followed_ = FollowFrom(0);
  return problem_.empty();
}

bool SqliteCheckWriter::FollowFrom(std::int64_t after) {
  Statement& f = *following_;
  f.Reset();
  f.Bind(1, RowId(volumeId_, after)).Bind(2, RowId(volumeId_, kMaxPathId));
  const int rc = f.Step();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail(db_.Error());
  return rc == SQLITE_ROW;
}

bool SqliteCheckWriter::MoveFollower() {
  if (fruitlessMoves_ < kFruitlessMoves) {
    ++fruitlessMoves_;
    return true;
  }
  return ++lookupsUnmoved_ % kProbeMoves == 0;
}

void SqliteCheckWriter::Follow() {
  const int rc = following_->Step();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail(db_.Error());
  followed_ = rc == SQLITE_ROW;
}

void SqliteCheckWriter::Hold(const Statement& s) {
  window_.try_emplace(std::string(s.TextView(1)), WindowRow{s.Int(0), ReadRowBefore(s)});
}

void SqliteCheckWriter::Reach(std::int64_t p) {
  const auto room = static_cast<std::int64_t>(kWindowRows - window_.size());
  if (followed_ && p >= following_->Int(0)) {
    if (p - following_->Int(0) <= std::min(kWindowReach, room)) {
      for (; followed_ && following_->Int(0) < p && problem_.empty(); Follow()) Hold(*following_);
      if (followed_ && following_->Int(0) == p) Follow();
      return;
    }
  } else if (p < windowFrom_) {
    if (windowFrom_ - p <= std::min(kWindowReach, room)) {
      Statement& b = *behind_;
      b.Bind(1, RowId(volumeId_, p)).Bind(2, RowId(volumeId_, windowFrom_ - 1));
      int rc;
      while ((rc = b.Step()) == SQLITE_ROW) Hold(b);
      if (rc != SQLITE_DONE) Fail(db_.Error());
      b.Reset();
      windowFrom_ = p;
      return;
    }
  } else {
    return;  // met before: a file listed twice
  }
  if (MoveFollower()) {
    window_.clear();
    windowFrom_ = p;
    followed_ = FollowFrom(p);
  }
}

}  // namespace zodizede::history::sqlite
