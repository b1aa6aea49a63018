#pragma once
// Checks the files of a volume against the checksum lists it carries, from
// the bytes the walk reads: each list is parsed as it is read (the walk reads
// a directory's lists before its other files), and each file a list names is
// hashed on a thread of its own while the walk goes on reading.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/boundedqueue.h"
#include "scan/fileobserver.h"
#include "verify/checksumlist.h"
#include "verify/digest.h"

namespace zodizede {

struct ChecksumListFound {
  std::string path;        // below the root
  std::string algorithm;   // "SHA256"; several joined by ", " when its lines mix them
  bool readError = false;  // the list could not be read: none of its lines count
};

// What a check found; paths are below the root, '/'-separated.
struct ChecksumFindings {
  std::vector<ChecksumListFound> lists;
  std::int64_t verified = 0;            // files that match every list naming them
  std::vector<std::string> mismatched;  // files whose content differs from a list, in walk order
  std::vector<std::string> missing;     // named by a list, never found by a complete walk
  std::vector<std::string> unreadable;  // named by a list and failed to read: read errors already
  std::int64_t malformedLines = 0;      // lines that name nothing checkable, or leave the volume
  bool missingKnown = false;            // the walk was complete, so missing is meaningful

  bool Differ() const { return !mismatched.empty() || !missing.empty(); }
};

class Verifier final : public FileObserver {
 public:
  Verifier();
  ~Verifier() override;  // stops and joins the hashing thread if the walk never ended
  Verifier(const Verifier&) = delete;
  Verifier& operator=(const Verifier&) = delete;

  bool OrdersFiles() const override { return true; }
  bool ReadFirst(std::string_view name) const override { return RecogniseList(name).has_value(); }
  void EntrySkipped(std::string_view relativePath) override;
  void FileStarted(const FileStart& file) override;
  void BlockRead(const char* data, std::size_t size) override;
  void FileEnded(const FileEnd& end) override;
  void DirectoryFilesEnded(ScanLog& log) override;
  void WalkEnded(bool complete) override;

  // Whole once the walk has ended.
  const ChecksumFindings& Findings() const noexcept { return findings_; }
  // Told, on the walk's thread, each listed file's verdict once it is known
  // (at the end of its directory's files): whether it matches every list.
  void OnVerdict(std::function<void(std::string_view path, bool matches)> verdict) {
    verdict_ = std::move(verdict);
  }

 private:
  struct Expected {
    std::size_t list;
    DigestAlgorithm algorithm;
    std::vector<unsigned char> digest;
  };
  enum class State : std::uint8_t { Pending, Hashing, Matched, Mismatched, Unreadable, Skipped, Unchecked };
  struct Listed {
    std::vector<Expected> expected;
    State state = State::Pending;
  };
  // A list being read: its lines are taken only once it has been read whole.
  struct OpenList {
    ListKind kind;
    std::string path;
    std::string directory;
    std::string partialLine;
    bool overlong = false;  // the current line outgrew kMaxLineBytes
    std::vector<ListLine> lines;
  };
  // A file handed to the hashing thread, until its digests are back.
  struct InFlight {
    Listed* listed;
    std::string name;
    std::string path;
  };
  struct Slot {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    DigestSet begin = 0;   // not 0: a file starts here, hashed with these
    bool end = false;      // the file's last slot
    bool discard = false;  // it ended unread: no digests wanted
  };

  void ListBytes(const char* data, std::size_t size);
  void ListLineEnded();
  void CommitList(OpenList& list);

  void Publish();
  void HashBytes(const char* data, std::size_t size);
  // Waits until every slot handed over is hashed, then compares; log may be null.
  void Drain(ScanLog* log);
  void HashThread();
  void StopThread();  // once every slot handed over is hashed

  std::map<std::string, Listed> listed_;
  std::set<std::string> listsRead_;  // paths of the lists read so far
  std::optional<OpenList> list_;
  Listed* hashing_ = nullptr;  // the current file, when a list names it
  InFlight current_;
  DigestSet currentSet_ = 0;
  bool firstBlock_ = false;
  Slot* open_ = nullptr;  // the slot being filled, not handed over yet
  std::vector<InFlight> inFlight_;
  ChecksumFindings findings_;
  std::function<void(std::string_view, bool)> verdict_;
  std::vector<DigestSet> listAlgorithms_;  // per entry of findings_.lists

  // Copies of the walk's blocks waiting to be hashed. Enough to ride out a
  // slow block on either side; more only costs memory.
  static constexpr std::size_t kSlots = 16;
  // Shared with the hashing thread.
  BoundedQueue<Slot, kSlots> slots_;
  std::mutex doneMutex_;
  std::vector<Digests> done_;  // digests of the files handed over, in order
  std::thread thread_;
  std::unique_ptr<MultiDigest> sameThread_;  // where no thread could be started
};

}  // namespace zodizede
