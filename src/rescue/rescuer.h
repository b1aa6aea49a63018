#pragma once
// A rescue: every file the walk reads written below a folder on another
// drive under its path from the volume's root, from the walk's own reads;
// what a damaged file lacks is left as zeros and mapped in a ddrescue
// mapfile beside the tree. Nothing is ever written to the medium, and
// nothing in the folder is followed if it is a link.

#include <sys/types.h>
#include <sys/uio.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "rescue/state.h"
#include "scan/fileobserver.h"
#include "text/phrasebook.h"

struct XXH3_state_s;

namespace zodizede {

// The hidden folder in the rescue folder that holds the mapfiles, so that
// the rest of it stays the medium's tree.
inline constexpr const char* kRescueMetaFolder = ".zodizede-rescue";
// Further tries of each failed page after the map, unless asked otherwise.
inline constexpr int kDefaultRescueRetries = 2;

struct RescuedInPart {
  std::string path;  // below the volume's root
  std::int64_t size = 0;
  std::int64_t saved = 0;  // bytes read and written
  std::string mapfile;     // below the rescue folder
};

// A file of a second source left as the folder had it: a combined file
// must agree with the folder's record in size and time, and in every byte
// both sources read.
struct NotCombined {
  enum Reason { SizeOrTime, Bytes };
  std::string path;  // below the volume's root
  Reason reason = SizeOrTime;
};

struct RescueTrouble {
  std::string path;  // below the volume's root
  int error = 0;     // errno of the write that failed
};

struct RescueReport {
  std::string folder;
  std::int64_t whole = 0;   // files saved whole
  std::int64_t inPart = 0;  // files of which some bytes, not all, were saved
  std::int64_t none = 0;    // files of which nothing was saved
  std::int64_t links = 0;   // symbolic links copied as links
  // Files the folder held whole from an earlier rescue (same size and time
  // on the medium and in the copy): not read again, so not checked now.
  std::int64_t alreadyWhole = 0;
  std::int64_t alreadyWholeBytes = 0;
  bool combined = false;  // the folder held the rescue of another medium
  // Combining: the folder's copies that agreed with this medium where both
  // read, filled where only this one did.
  std::int64_t filesCombined = 0;
  std::vector<NotCombined> notCombined;
  // Every file not saved whole that has a copy: those saved in part, and
  // those of which nothing read (saved 0), each with its mapfile.
  std::vector<RescuedInPart> partial;
  // Names the folder refused, writes that failed, and damaged files whose
  // copy from an earlier rescue was left as it was (EEXIST).
  std::vector<RescueTrouble> notWritten;
  std::vector<std::string> skipped;  // FIFOs, sockets, devices, other file systems
  bool full = false;                 // the folder ran out of room
  std::int64_t roomNeeded = 0;       // bytes still to write when it did
  int stateError = 0;                // errno of the folder's state that could not be written

  // The size and the bytes saved of the files saved in part.
  std::int64_t PartialBytes() const;
  std::int64_t PartialSaved() const;
};

class Rescuer final : public FileObserver, public HeldBytes {
 public:
  // combine: a folder that holds the rescue of another medium (the same
  // disc's copy, another file system's id) is filled from this one where
  // both agree, instead of refused.
  explicit Rescuer(std::string folder, bool combine = false);
  ~Rescuer() override;
  Rescuer(const Rescuer&) = delete;
  Rescuer& operator=(const Rescuer&) = delete;

  // Before the walk of the volume at rootPath, known as medium (its
  // identity in the record): opens the folder, refuses one on the medium
  // being checked, one that cannot be written, one whose state cannot be
  // read, and one holding the rescue of another medium unless combining:
  // askCombine, where given, is asked then with the identity of the medium
  // the folder holds, and true combines. Empty when the rescue can go
  // ahead, else why not in the book's words.
  using AskCombine = std::function<bool(const std::string& heldMedium)>;
  std::string Prepare(const std::string& rootPath, const std::string& medium, const Phrasebook& book,
                      const AskCombine& askCombine = {});
  const RescueReport& Report() const noexcept { return report_; }

  void DirectoryEntered(std::string_view relativePath) override;
  void EntrySkipped(std::string_view relativePath) override;
  void FileStarted(const FileStart& file) override;
  void BlockRead(const char* data, std::size_t size) override;
  void BytesRecovered(std::int64_t offset, const char* data, std::size_t size) override;
  void FileEnded(const FileEnd& end) override;
  void WalkEnded(bool complete) override;
  // What the folder already holds of the file just started: all of it for
  // a whole copy, the mapfile's read ranges for one in part of the same
  // medium; nothing when it is to be read whole (a new file, a changed one,
  // one of another medium being combined, whose overlap is compared).
  std::vector<ByteRange> Held(const FileStart& file) override;

 private:
  // How the current file's copy is written.
  enum class Mode {
    Fresh,    // aside in the hidden folder, placed when done
    Taken,    // held whole already: nothing read, nothing written
    Resume,   // in part, same medium: the bytes it lacks written into it in place
    Combine,  // in part, another medium: compared where both read, the rest aside, then merged
    Leave,    // another medium's file that disagrees with the record: not written
  };
  // Looks at the folder's record of file and its copy; sets how_, held_.
  void Decide(const FileStart& file);
  // The current file's copy in the tree, a regular file opened with flags; -1 else.
  int OpenCopy(int flags) const;
  // The read ('+') ranges of the current file's mapfile; nothing when it
  // cannot be read or is not one.
  std::optional<std::vector<ByteRange>> MapfileRanges() const;
  void RemoveMapfile();
  void EndResumed(const FileEnd& end, std::int64_t size);
  void EndCombined(const FileEnd& end, std::int64_t size);
  // A copy continued in place (fd, closed here) ends: whole, or in part
  // with its mapfile, as saved_ says.
  void EndInPlace(int& fd, const FileEnd& end, std::int64_t size);
  // The fingerprint of the copy at path in dirFd, read back; "" when it cannot be read.
  std::string FingerprintOf(int dirFd, const std::string& name) const;
  void Recorded(bool whole, std::int64_t size, std::string fingerprint);
  // Writes the state whole when it changed and the last write was cheap
  // next to the reading since (at most a tenth of the time); always when now.
  void SaveState(bool now);

  struct Directory {
    std::string path;
    std::uint32_t mode = 0;
    std::int64_t modifiedNs = 0;
  };
  // Writes data at offset of the current copy; false (and the file left)
  // when the write fails.
  bool Write(std::int64_t offset, const char* data, std::size_t size);
  void NotWritten(std::string_view path, int error);
  bool WriteMapfile(const FileEnd& end, std::int64_t size, std::string& mapfile);
  // Writes the blocks gathered for the current copy in one call; a write
  // that fails gives up the copy as a failed Write does.
  void WriteGathered();
  void CloseFile();
  // Moves the finished copy from the hidden folder to its place; a copy
  // that is not whole never replaces one already there. False when it was
  // not placed (and is gone).
  bool Place(bool whole);

  std::string folder_;
  int folderFd_ = -1;  // the rescue folder
  int rootFd_ = -1;    // the volume's root, to look at links and directories (O_PATH)
  int current_ = -1;   // the copy of the directory entered last
  int currentError_ = 0;
  std::vector<Directory> directories_;  // their times and modes, set once their files are in

  int metaFd_ = -1;       // the hidden folder, where each copy is written before it is placed
  int fd_ = -1;           // the copy of the file being read
  bool written_ = false;  // a copy is in the hidden folder, to be placed or removed
  std::string name_;
  std::string path_;
  std::int64_t size_ = -1;
  std::int64_t modifiedNs_ = 0;
  std::uint32_t mode_ = 0;
  std::vector<ByteRange> saved_;  // of the current file
  RescueReport report_;

  bool combine_ = false;
  RescueState state_;
  bool stateChanged_ = false;
  std::chrono::steady_clock::time_point stateSaved_{};
  std::chrono::steady_clock::duration stateCost_{};
  Mode how_ = Mode::Fresh;
  std::vector<ByteRange> held_;   // what the folder held of the current file (its read ranges)
  int oldFd_ = -1;                // Combine: the folder's copy, compared and then filled
  bool differs_ = false;          // Combine: a byte both read disagrees
  std::vector<ByteRange> fresh_;  // Combine: what this source gave that the folder lacked
  XXH3_state_s* hash_ = nullptr;  // the fingerprint of bytes read in order from the start
  // A fresh copy's blocks in order, the walk's own buffers, written a few
  // at a time: fewer, larger writes. Never more than kBlocksKept wait.
  static constexpr std::size_t kGathered = 8;
  std::array<iovec, kGathered> gathered_{};
  std::size_t gatheredCount_ = 0;
  std::int64_t gatheredAt_ = 0;
  std::int64_t hashed_ = 0;
  bool inOrder_ = true;
};

}  // namespace zodizede
