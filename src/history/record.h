#pragma once
// The record of checks: what is kept of each check and each file it read,
// and what changed since the volume's check before. Storage sits behind
// HistoryStore, so that another database (a server keeping the records of
// many machines) can take the place of the local SQLite file.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/identity.h"
#include "scan/outcome.h"
#include "surface/map.h"

namespace zodizede::history {

using Fingerprint = std::array<unsigned char, 16>;  // XXH3-128 of a file's bytes, big-endian

// What happened to a file; stored as these numbers.
enum class FileStatus {
  Read = 0,        // read to its end
  Unreadable = 1,  // the open or a read failed; firstBadOffset says where
  Unfinished = 2,  // the check stopped, or the medium went, before its end
};

struct FileRecord {
  std::string_view path;   // below the volume's root, '/'-separated
  std::int64_t size = -1;  // at its open; -1 when it could not be opened
  std::int64_t modifiedNs = 0;
  std::int64_t bytesRead = 0;
  FileStatus status = FileStatus::Read;
  std::int64_t firstBadOffset = -1;
  std::optional<Fingerprint> fingerprint;  // of the whole file; only when read to its end
  // Read to its end with a slow block; unknown when not read to its end.
  std::optional<bool> weak;
  // Differs from a checksum list on the medium; unknown where no list names
  // the file. Known only at the end of its directory: see CheckWriter.
  std::optional<bool> checksumMismatch;
};

// A recorded check ended Checked, ReadErrors, WalkFailed or Stopped
// (scan/outcome.h), kept as OutcomeName's word.

// The differences between a check and the volume's check before it.
enum class ChangeKind {
  NewlyUnreadable = 1,  // read before (or read past the place that fails now), fails now
  ReadableAgain = 2,    // failed before, now read past that place
  NewlyWeak = 3,        // read with difficulty now, not before
  Silent = 4,           // other content with the same size and modification time
  Modified = 5,         // size or modification time changed
  Missing = 6,          // gone (only said when this check walked the whole volume)
  Added = 7,            // new (only said when the check before walked the whole volume)
  NewlyMismatched = 8,  // differs from a checksum list on the medium now, matched it before
};
inline constexpr std::array<ChangeKind, 8> kChangeKinds{
    ChangeKind::NewlyUnreadable, ChangeKind::ReadableAgain,  ChangeKind::NewlyWeak,
    ChangeKind::Silent,          ChangeKind::Modified,       ChangeKind::Missing,
    ChangeKind::Added,           ChangeKind::NewlyMismatched};
const char* ChangeName(ChangeKind kind);  // "newly_unreadable", ..., for JSON and tables
// Whether a change means the medium got worse, rather than that someone used it.
bool IsWorse(ChangeKind kind);

struct ChangeCounts {
  std::array<std::int64_t, kChangeKinds.size()> byKind{};
  std::int64_t& operator[](ChangeKind kind) { return byKind[static_cast<std::size_t>(kind) - 1]; }
  std::int64_t operator[](ChangeKind kind) const { return byKind[static_cast<std::size_t>(kind) - 1]; }
  std::int64_t Worse() const;  // files that got worse
  std::int64_t Total() const;
};

struct Change {
  std::string path;
  ChangeKind kind;
};

struct CheckSummary {
  std::int64_t id = 0;  // given by the store
  VolumeIdentity volume;
  std::string root;              // where the volume was mounted
  std::int64_t startedUnix = 0;  // seconds since the epoch
  double seconds = 0;
  Outcome outcome = Outcome::Checked;
  bool walkedAll = false;  // every directory walked to its end
  std::int64_t files = 0;
  std::int64_t bytesRead = 0;
  std::int64_t readErrors = 0;
  std::int64_t weakFiles = 0;
  std::int64_t checksumMismatches = 0;
  double megabytesPerSecond = 0;
  std::int64_t previousId = 0;  // the check compared with; 0 for the volume's first
  ChangeCounts changes;
  // Where and by whom, as a record shared by many machines keeps them;
  // empty where the record does not (a user's own file).
  std::string station;  // the machine's host name
  std::string user;
  // The number the collection's catalogue knows the medium by, as the
  // person gave it for this check; "" for none.
  std::string catalogueId;
};

// A catalogue id is the person's text, kept as given: any bytes up to this
// many, but no control characters, which would break the lines of every
// list that shows it (a scanner's line end is not part of the id).
inline constexpr std::size_t kMaxCatalogueIdBytes = 256;
enum class CatalogueIdFault { None, Empty, TooLong, ControlCharacter };
CatalogueIdFault CheckCatalogueId(std::string_view id);

// A surface scan as the record keeps it: the map's ranges (never its
// sectors), filed under the medium's identity as its checks are.
struct SurfaceRecord {
  std::int64_t id = 0;  // given by the store
  VolumeIdentity volume;
  std::int64_t startedUnix = 0;
  double seconds = 0;
  Outcome outcome = Outcome::Checked;  // surface::OutcomeOf
  std::int64_t deviceBytes = 0;
  std::int64_t sectorBytes = 0;
  std::string station;  // the machine's host name, filled in by the store
  std::string user;     // kept where checks keep theirs (a shared record)
  std::vector<surface::Range> ranges;
};

// A range's status as the record stores it: surface::Status's number; any
// other number (a record written by hand) as untried, which is compared
// with nothing.
surface::Status SurfaceStatus(std::int64_t stored);

// This machine's host name, as a record shared by many names its work; ""
// when it has none.
std::string ThisStation();

struct RowBefore;  // comparison.h

// One check on its way into the record, for the volume it was begun with.
// Files stream in during the walk and are kept outside the record (memory
// stays flat); Commit writes the check, its files and its differences in one
// short transaction, or nothing. Destroyed without Commit, it leaves the
// record as it was. Add and SetChecksumMismatch come from the walk's thread
// and return at once: the work is done elsewhere.
class CheckWriter {
 public:
  virtual ~CheckWriter() = default;
  virtual void Add(const FileRecord& file) = 0;
  // A file added before turned out to differ from (or match) a checksum list.
  virtual void SetChecksumMismatch(std::string_view path, bool mismatch) = 0;
  // check: everything but id, previousId and changes, which Commit fills
  // in. False, with Problem() saying why, when nothing was recorded.
  virtual bool Commit(CheckSummary& check) = 0;
  // "" while all is well; else one line saying what went wrong first.
  virtual const std::string& Problem() const = 0;
};

class HistoryStore {
 public:
  virtual ~HistoryStore() = default;
  // A writer for one check of the volume, always; one that cannot record
  // says so in its Problem() and ignores what it is given.
  virtual std::unique_ptr<CheckWriter> BeginCheck(const VolumeIdentity& volume) = 0;
  // The checks of one volume (every volume for ""), grouped by volume and
  // oldest first. Empty, with Problem() set, when the record cannot be read.
  virtual std::vector<CheckSummary> Checks(const std::string& volumeKey) = 0;
  // One check by its id; nothing when it is not recorded (or, with
  // Problem() set, when the record cannot be read).
  virtual std::optional<CheckSummary> Check(std::int64_t id) = 0;
  // The differences recorded for a check, path by path, in path order.
  virtual bool ForEachChange(std::int64_t checkId, const std::function<void(const Change&)>& visit) = 0;
  // Removes every check and surface scan of the volume and every path
  // recorded for it.
  virtual bool Forget(const std::string& volumeKey) = 0;
  // Records a finished or stopped surface scan (its id and station filled
  // in) and gives the medium's surface scan before it, when there is one.
  // In one transaction, so that two stations ending scans of one medium
  // at once each compare with a whole scan. False, with Problem() set, when
  // nothing was recorded.
  virtual bool RecordSurfaceScan(SurfaceRecord& scan, std::optional<SurfaceRecord>& previous) = 0;
  // The volume's files as the record has them: as the last check that met
  // each found it, in no particular order.
  virtual bool ForEachFile(const std::string& volumeKey,
                           const std::function<void(std::string_view path, const RowBefore& row)>& visit) = 0;
  // Every surface scan the record holds, oldest first, with its medium and
  // its ranges. False, with Problem() set, when they cannot be read; a
  // record from before surface scans holds none.
  virtual bool ForEachSurfaceScan(const std::function<void(const SurfaceRecord&)>& visit) = 0;
  // Copies every check of another record that this one does not hold yet,
  // with its differences, the files of media new to this one, and its
  // surface scans; checks told by their volume, start, mount point and
  // counts, scans by their volume, start, device size and station, so that
  // a second import adds nothing. False, with Problem() set, when it
  // cannot; added: the checks copied.
  virtual bool Import(HistoryStore& from, std::int64_t& added) = 0;
  // What went wrong first, "" when nothing did. A store is used from the
  // job's thread and the window's at once.
  virtual std::string Problem() const = 0;
};

// A store's Problem(): the first thing that went wrong in its current
// operation, read and written from both threads.
class FirstProblem {
 public:
  // Each operation says what went wrong in it, not in an earlier one.
  void Clear() {
    std::lock_guard lock(mutex_);
    why_.clear();
  }
  void Fail(const std::string& why) {
    std::lock_guard lock(mutex_);
    if (why_.empty()) why_ = why;
  }
  std::string Why() const {
    std::lock_guard lock(mutex_);
    return why_;
  }

 private:
  mutable std::mutex mutex_;
  std::string why_;
};

}  // namespace zodizede::history
