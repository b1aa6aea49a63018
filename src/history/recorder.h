#pragma once
// Records a check as the walk goes: each file's facts and the fingerprint of
// its bytes go to the store's writer, and at the end of the walk the check is
// committed and compared with the volume's check before it.

#include <xxhash.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "history/record.h"
#include "platform/boundedqueue.h"
#include "scan/fileobserver.h"
#include "text/phrasebook.h"
#include "verify/verifier.h"

namespace zodizede::history {

class HistoryRecorder final : public FileObserver {
 public:
  // store: where the record goes. stopRequested tells a stopped check from
  // one the medium cut short.
  HistoryRecorder(HistoryStore& store, std::function<bool()> stopRequested);
  ~HistoryRecorder() override;  // ends the fingerprint's thread
  HistoryRecorder(const HistoryRecorder&) = delete;
  HistoryRecorder& operator=(const HistoryRecorder&) = delete;

  // The job's thread, once the volume is found and before the walk. A check
  // whose volume cannot be told (not mounted) is not recorded. catalogueId:
  // kept with the check, "" for none.
  void Begin(VolumeIdentity volume, std::string root, std::string catalogueId = {});

  void FileStarted(const FileStart& file) override;
  // The fingerprint of a small file is taken here, on the job's thread: a
  // hand-over would cost more than XXH3 over its bytes. A large file's is
  // taken on a thread of its own from the walk's own buffers, a few blocks
  // a hand-over, while the walk reads on. The record's own work runs on the
  // store's writer thread.
  void BlockRead(const char* data, std::size_t size) override;
  // After a failure: no fingerprint is wanted, and the walk's buffers are
  // let go before it reads on into them.
  void BytesRecovered(std::int64_t offset, const char* data, std::size_t size) override;
  void FileEnded(const FileEnd& end) override;
  void WalkEnded(bool complete) override;
  // Records the verifier's verdict on each file a checksum list names. The
  // verifier must be observed before the recorder.
  void RecordVerdictsOf(Verifier& verifier);

  // After the walk: this check as recorded (with its differences), the check
  // it was compared with, and the one warning when the record failed. Read
  // only once the job has ended (or from its own thread). The warning is
  // said through book ("" when there is none); the store's reason stays as
  // the store gives it.
  const std::optional<CheckSummary>& Recorded() const noexcept { return recorded_; }
  const std::optional<CheckSummary>& Previous() const noexcept { return previous_; }
  std::string Warning(const Phrasebook& book = EnglishPhrasebook()) const;
  HistoryStore& Store() const noexcept { return store_; }

 private:
  void ChecksumVerdict(std::string_view path, bool matches);

  // Blocks of a large file for the fingerprint's thread, in order.
  static constexpr std::size_t kBlocksPerHandOver = 4;
  struct HandOver {
    std::array<const char*, kBlocksPerHandOver> data{};
    std::array<std::size_t, kBlocksPerHandOver> size{};
    std::size_t count = 0;
    bool first = false;  // the file's first: the fingerprint starts anew
  };
  // Hand-overs with the thread at most, and the blocks of the one being
  // filled: never more than the walk keeps as they are.
  static constexpr std::size_t kHandOvers = 3;
  static_assert(kHandOvers * kBlocksPerHandOver + kBlocksPerHandOver - 1 <= kBlocksKept);
  void HandOverBlocks();
  // Waits until the thread has fingerprinted every block handed over.
  void WaitFingerprinted();
  void FingerprintThread();

  HistoryStore& store_;
  std::function<bool()> stopRequested_;
  std::unique_ptr<CheckWriter> writer_;
  CheckSummary check_;
  std::chrono::steady_clock::time_point started_;
  XXH3_state_t* hash_ = nullptr;  // the current file's, on either thread
  bool threaded_ = false;         // the current file's fingerprint is the thread's
  HandOver filling_;
  BoundedQueue<HandOver, kHandOvers> handOvers_;
  std::thread thread_;
  bool noThread_ = false;  // none could be started: every file on the job's thread
  std::string path_;
  FileRecord file_;
  std::optional<CheckSummary> recorded_;
  std::optional<CheckSummary> previous_;
  const char* warning_ = nullptr;  // texts.h's, filled in with warningReason_
  std::string warningReason_;
};

}  // namespace zodizede::history
