#pragma once
// Records a check as the walk goes: each file's facts and the fingerprint of
// its bytes go to the store's writer, and at the end of the walk the check is
// committed and compared with the volume's check before it.

#include <xxhash.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "history/record.h"
#include "scan/fileobserver.h"
#include "text/phrasebook.h"
#include "verify/verifier.h"

namespace zodizede::history {

class HistoryRecorder final : public FileObserver {
 public:
  // store: where the record goes. stopRequested tells a stopped check from
  // one the medium cut short.
  HistoryRecorder(HistoryStore& store, std::function<bool()> stopRequested);
  ~HistoryRecorder() override;
  HistoryRecorder(const HistoryRecorder&) = delete;
  HistoryRecorder& operator=(const HistoryRecorder&) = delete;

  // The job's thread, once the volume is found and before the walk. A check
  // whose volume cannot be told (not mounted) is not recorded.
  void Begin(VolumeIdentity volume, std::string root);

  void FileStarted(const FileStart& file) override;
  // The fingerprint is taken here, on the job's thread: XXH3 runs at memory
  // speed, so handing the block to another thread would cost more. The
  // record's own work runs on the store's writer thread.
  void BlockRead(const char* data, std::size_t size) override;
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

  HistoryStore& store_;
  std::function<bool()> stopRequested_;
  std::unique_ptr<CheckWriter> writer_;
  CheckSummary check_;
  std::chrono::steady_clock::time_point started_;
  XXH3_state_t* hash_ = nullptr;
  std::string path_;
  FileRecord file_;
  std::optional<CheckSummary> recorded_;
  std::optional<CheckSummary> previous_;
  const char* warning_ = nullptr;  // texts.h's, filled in with warningReason_
  std::string warningReason_;
};

}  // namespace zodizede::history
