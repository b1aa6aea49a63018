#pragma once
// A rescue: every file the walk reads written below a folder on another
// drive under its path from the volume's root, from the walk's own reads;
// what a damaged file lacks is left as zeros and mapped in a ddrescue
// mapfile beside the tree. Nothing is ever written to the medium, and
// nothing in the folder is followed if it is a link.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "scan/fileobserver.h"
#include "text/phrasebook.h"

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
  // Every file not saved whole that has a copy: those saved in part, and
  // those of which nothing read (saved 0), each with its mapfile.
  std::vector<RescuedInPart> partial;
  // Names the folder refused, writes that failed, and damaged files whose
  // copy from an earlier rescue was left as it was (EEXIST).
  std::vector<RescueTrouble> notWritten;
  std::vector<std::string> skipped;  // FIFOs, sockets, devices, other file systems
  bool full = false;                 // the folder ran out of room
  std::int64_t roomNeeded = 0;       // bytes still to write when it did

  // The size and the bytes saved of the files saved in part.
  std::int64_t PartialBytes() const;
  std::int64_t PartialSaved() const;
};

class Rescuer final : public FileObserver {
 public:
  explicit Rescuer(std::string folder);
  ~Rescuer() override;
  Rescuer(const Rescuer&) = delete;
  Rescuer& operator=(const Rescuer&) = delete;

  // Before the walk of the volume at rootPath: opens the folder, refuses
  // one on the medium being checked or one that cannot be written. Empty
  // when the rescue can go ahead, else why not in the book's words.
  std::string Prepare(const std::string& rootPath, const Phrasebook& book);
  const RescueReport& Report() const noexcept { return report_; }

  void DirectoryEntered(std::string_view relativePath) override;
  void EntrySkipped(std::string_view relativePath) override;
  void FileStarted(const FileStart& file) override;
  void BlockRead(const char* data, std::size_t size) override;
  void BytesRecovered(std::int64_t offset, const char* data, std::size_t size) override;
  void FileEnded(const FileEnd& end) override;
  void WalkEnded(bool complete) override;

 private:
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
};

}  // namespace zodizede
