#pragma once
// The writer of one check into the SQLite record, one object in three files
// by phase: sqlitewriter.cpp, the walk's hand-over and the writer thread
// staging each file's row; sqlitefollower.cpp, finding each file's row in
// the volume's check before; sqlitecommit.cpp, the one transaction at the
// end.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "history/comparison.h"
#include "history/record.h"
#include "history/sqlite.h"
#include "platform/boundedqueue.h"

namespace zodizede::history::sqlite {

// Batches of files handed from the walk to the writer thread in flight at
// most (see sqlitewriter.cpp).
constexpr std::size_t kBatches = 16;
// Rows of the check's temporary table inserted by one statement: each run
// of a statement costs about as much as binding and inserting two rows.
constexpr std::size_t kRowsPerInsert = 16;

// A file's row on its way from the walk to the writer thread. Batches are
// reused, and with them each row's path buffer: the walk allocates nothing
// per file once the first batches have been filled.
struct StagedRow : RowNow {
  std::string path;
  bool verdictOnly = false;  // a checksum verdict for a file staged before
};

// A staged row on the writer thread, its place and changes known, on its
// way into temp.seen.
struct PendingRow {
  const StagedRow* row = nullptr;  // in the batch being stored
  std::int64_t key = 0;
  std::optional<std::int64_t> pathId;
  std::int64_t hash = 0;
  std::optional<bool> previousMismatch;
  std::int64_t kinds = 0;
  bool matched = false;  // has a row in the check before
};

// Its rows are made when the walk first fills it: a check of few files, or
// one whose writer keeps up, touches only the batches it needs (every new
// page of memory costs a page fault).
struct Batch {
  std::vector<StagedRow> rows;
  std::size_t used = 0;
};

// A file's row in the check before as the writer reads it, columns 1 to 9
// (0 is the path's number, 10 whether the row exists); ReadRowBefore reads
// them by these places.
constexpr const char* kRowBefore =
    "p.path, f.size, f.mtime_ns, f.bytes_read, f.status, f.first_bad_offset, f.fingerprint, f.weak, "
    "f.checksum_mismatch";

// A file's row in the check before, from a statement that reads kRowBefore
// after the path's number.
RowBefore ReadRowBefore(const Statement& s);

class SqliteCheckWriter final : public CheckWriter {
 public:
  SqliteCheckWriter(std::string path, const VolumeIdentity& volume);
  ~SqliteCheckWriter() override;
  void Add(const FileRecord& file) override;
  void SetChecksumMismatch(std::string_view path, bool mismatch) override;
  bool Commit(CheckSummary& check) override;

  // Read only after Commit, once the writer thread is gone.
  const std::string& Problem() const override { return problem_; }

 private:
  void Fail(const std::string& why) {
    if (problem_.empty()) problem_ = why;
  }

  // For a statement that failed, while it is still there: finalizing it
  // may clear the connection's message.
  bool Failed() {
    Fail(db_.Error());
    return false;
  }

  // sqlitewriter.cpp: the walk hands rows over, the writer thread stages them.

  // The walk's side: the next row to fill, null when nothing is recorded.
  // Waits only when every batch is still with the writer thread, which
  // keeps memory bounded; a failed writer hands them back at once.
  StagedRow* NextRow();
  void RowFilled();
  void Hand();

  // Hands over what is left and waits for the writer thread to end.
  void Finish();
  void Run();

  // The writer thread's side: one transaction of the temporary table per
  // batch; the look-ups read the record as it is.
  void Store(const Batch& batch);

  // The record's number for a path, if it knows the path; its row in the
  // check before, if any, stays under the look-up for the caller to read.
  std::optional<std::int64_t> FindPath(std::string_view path, std::int64_t hash);

  // A file's row compared with the check before's as it comes in.
  void StoreRow(const StagedRow& row);

  // A file found as the check before left it, path number p there, with
  // the number of the check before's row after it where the follower knows
  // it; else p + 1, as no path number lies between.
  void Unchanged(std::int64_t p, bool followed);

  // The batch's unchanged files into temp.unchanged as runs of the check
  // before's rows, inside the batch's transaction. Sorted first: a walk
  // that meets a directory's files in another order than the check before
  // (another file system's listing of the same tree) still finds them side
  // by side there, a run per directory instead of a run per file.
  void StoreRuns();
  void InsertRun(std::int64_t first, std::int64_t last);

  // The rows staged since the last insert of a whole group, one by one;
  // before anything reads the temporary table, and before the batch goes back.
  void InsertPending();

  // A row of temp.seen into parameters base + 1 to base + kSeenColumns.
  static void BindRow(Statement& s, int base, const PendingRow& p);

  void StoreVerdict(const StagedRow& row);

  // sqlitefollower.cpp: each file's row in the check before.

  // The volume's last check: each file is compared with its row there as it
  // comes in, so that the end of the check has only rows to copy.
  bool FindPrevious(const VolumeIdentity& volume);

  // Puts the check before's rows from the one after path number `after`
  // on; false when there are none left there.
  bool FollowFrom(std::int64_t after);

  // Whether to move the follower to the file just looked up. Where this
  // walk's order is the check before's, the move finds the next files
  // there. Where the two orders differ throughout (the paths were numbered
  // by a walk of the same tree on another medium), every move would be
  // wasted: after kFruitlessMoves moves in a row that found nothing, only
  // every kProbeMoves-th look-up moves it, to find the order again after a
  // stretch of files that differs.
  bool MoveFollower();

  // The follower's next row, false at the end of the check before.
  void Follow();

  // A row of the check before the walk has not met yet, into the window.
  void Hold(const Statement& s);

  // The file with path number p was looked up. Where it lies near the rows
  // the window holds, the window takes in those between: a walk that meets
  // a directory's files in another order than the check before (another
  // file system's listing of the same tree) finds most of them there and
  // looks up only those beyond. Else the follower moves on to it, and the
  // window starts anew there.
  void Reach(std::int64_t p);

  // sqlitecommit.cpp: the end of the check.

  // Each statement of sql in turn, with whichever of :cur, :volume and
  // :prev it names bound.
  bool RunStatements(const char* sql, std::int64_t cur, std::int64_t volume, std::int64_t prev);
  std::optional<std::int64_t> Count(const char* sql, std::int64_t cur, std::int64_t volume,
                                    std::int64_t prev);

  // Runs that overlap, where a file listed twice made a run of its own
  // inside another, become one: a path then lies in one run at most, the
  // one that starts last before it. Only those are held in memory.
  bool SeparateRuns();

  // Everything of the check inside the one write transaction.
  bool Write(CheckSummary& check);

  std::string path_;
  Connection db_;
  std::unique_ptr<Statement> lookup_;     // null when there is nothing to compare with
  std::unique_ptr<Statement> following_;  // null without a check before
  bool followed_ = false;                 // following_ is on a row
  // Rows of the check before from path number windowFrom_ up to the
  // follower's that the walk has not met yet, by path.
  struct WindowRow {
    std::int64_t pathId;
    RowBefore row;
  };
  std::unordered_map<std::string, WindowRow> window_;
  std::int64_t windowFrom_ = 0;
  std::unique_ptr<Statement> behind_;  // rows of the check before below the window
  int fruitlessMoves_ = 0;             // moves of the follower in a row after which it found nothing
  std::int64_t lookupsUnmoved_ = 0;
  std::unique_ptr<Statement> insert_;       // one row of temp.seen
  std::unique_ptr<Statement> insertGroup_;  // kRowsPerInsert rows
  // Rows whose place and changes are known, waiting to be inserted.
  std::array<PendingRow, kRowsPerInsert> pending_{};
  std::size_t pendingRows_ = 0;
  std::unique_ptr<Statement> verdict_;
  std::unique_ptr<Statement> newPathVerdict_;
  std::int64_t previousId_ = 0;
  bool previousWalkedAll_ = false;
  std::int64_t volumeId_ = 0;  // the medium's in the record, 0 before its first check
  // The batch's files found unchanged: path number in the check before,
  // and the number of the row after it there.
  std::vector<std::pair<std::int64_t, std::int64_t>> unchanged_;
  std::int64_t runs_ = 0;          // in temp.unchanged
  std::int64_t lateVerdicts_ = 0;  // in temp.verdicts
  std::unique_ptr<Statement> run_;
  std::unique_ptr<Statement> lateVerdict_;
  std::int64_t newPaths_ = 0;     // paths of this check the record did not know
  std::int64_t changedRows_ = 0;  // files that differ from the check before, or may (a mismatch)
  std::int64_t forgets_ = 0;      // media forgotten before this check began
  std::string problem_;           // the writer thread's while it runs

  // Between the walk and the writer thread.
  BoundedQueue<Batch, kBatches> batches_;
  Batch* filling_ = nullptr;  // the walk's
  bool ready_ = false;        // set up to take rows
  std::thread thread_;
};

}  // namespace zodizede::history::sqlite
