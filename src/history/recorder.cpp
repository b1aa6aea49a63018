#include "history/recorder.h"

#if defined(__x86_64__)
// XXH3 on the widest vector unit this processor has (AVX2, AVX-512), chosen
// at run time: twice as fast as the library's baseline, the same hashes.
#include <xxh_x86dispatch.h>
#endif

#include <system_error>
#include <utility>

#include "history/texts.h"
#include "scan/progress.h"

namespace zodizede::history {

namespace {

// From this size on a file's fingerprint is taken on the recorder's thread:
// waiting for that thread at the file's end costs a wake-up or two, tens of
// microseconds here, which XXH3 takes for about a megabyte.
constexpr std::int64_t kThreadedFingerprintBytes = std::int64_t{4} << 20;

}  // namespace

HistoryRecorder::HistoryRecorder(HistoryStore& store, std::function<bool()> stopRequested)
    : store_(store), stopRequested_(std::move(stopRequested)), hash_(XXH3_createState()) {}

HistoryRecorder::~HistoryRecorder() {
  if (thread_.joinable()) {
    handOvers_.Close();
    thread_.join();
  }
  XXH3_freeState(hash_);
}

std::string HistoryRecorder::Warning(const Phrasebook& book) const {
  return warning_ == nullptr ? std::string() : FillIn(book.Say(warning_).c_str(), {warningReason_});
}

void HistoryRecorder::Begin(VolumeIdentity volume, std::string root, std::string catalogueId) {
  if (volume.key.empty()) {
    warning_ = kHistoryUnknownVolume;
    return;
  }
  check_.volume = std::move(volume);
  check_.root = std::move(root);
  check_.catalogueId = std::move(catalogueId);
  check_.startedUnix =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  started_ = std::chrono::steady_clock::now();
  writer_ = store_.BeginCheck(check_.volume);
}

void HistoryRecorder::FileStarted(const FileStart& file) {
  if (!writer_) return;
  path_.assign(file.relativePath);
  file_ = {};
  file_.size = file.size;
  file_.modifiedNs = file.modifiedNs;
  if (hash_ == nullptr) return;
  threaded_ = file.size >= kThreadedFingerprintBytes && !noThread_;
  if (threaded_ && !thread_.joinable()) {
    try {
      thread_ = std::thread([this] { FingerprintThread(); });
    } catch (const std::system_error&) {
      noThread_ = true;  // the same fingerprints on this thread
      threaded_ = false;
    }
  }
  if (threaded_) {
    filling_ = {};
    filling_.first = true;
  } else {
    XXH3_128bits_reset(hash_);
  }
}

void HistoryRecorder::BlockRead(const char* data, std::size_t size) {
  if (!writer_ || hash_ == nullptr) return;
  if (!threaded_) {
    XXH3_128bits_update(hash_, data, size);
    return;
  }
  filling_.data[filling_.count] = data;
  filling_.size[filling_.count] = size;
  if (++filling_.count == kBlocksPerHandOver) HandOverBlocks();
}

void HistoryRecorder::BytesRecovered(std::int64_t offset, const char* data, std::size_t size) {
  (void)offset;
  (void)data;
  (void)size;
  if (threaded_) WaitFingerprinted();
}

void HistoryRecorder::HandOverBlocks() {
  HandOver& next = handOvers_.Acquire();
  next = filling_;
  handOvers_.Publish(next);
  filling_ = {};
}

void HistoryRecorder::WaitFingerprinted() {
  if (filling_.count > 0 || filling_.first) HandOverBlocks();
  handOvers_.WaitReleased();
}

void HistoryRecorder::FingerprintThread() {
  while (HandOver* blocks = handOvers_.Take()) {
    if (blocks->first) XXH3_128bits_reset(hash_);
    for (std::size_t i = 0; i < blocks->count; ++i)
      XXH3_128bits_update(hash_, blocks->data[i], blocks->size[i]);
    handOvers_.Release(*blocks);
  }
}

void HistoryRecorder::FileEnded(const FileEnd& end) {
  if (!writer_) return;
  // Also for a file that failed: the state is the next file's, and the
  // walk's buffers are wanted again.
  if (threaded_) WaitFingerprinted();
  threaded_ = false;
  ++check_.files;
  if (end.size > 0) check_.bytesRead += end.size;
  file_.path = path_;
  file_.bytesRead = end.bytesRead;
  if (end.failed) {
    ++check_.readErrors;
    file_.status = FileStatus::Unreadable;
    // A file that could not be opened fails at its first byte.
    file_.firstBadOffset = end.firstBadOffset >= 0 ? end.firstBadOffset : 0;
  } else if (!end.complete) {
    file_.status = FileStatus::Unfinished;
  } else {
    file_.weak = end.Weak();
    if (end.Weak()) ++check_.weakFiles;
    if (hash_ != nullptr) {
      XXH128_canonical_t canonical;
      XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(hash_));
      Fingerprint fingerprint;
      std::copy(std::begin(canonical.digest), std::end(canonical.digest), fingerprint.begin());
      file_.fingerprint = fingerprint;
    }
  }
  writer_->Add(file_);
}

void HistoryRecorder::RecordVerdictsOf(Verifier& verifier) {
  verifier.OnVerdict([this](std::string_view path, bool matches) { ChecksumVerdict(path, matches); });
}

void HistoryRecorder::ChecksumVerdict(std::string_view path, bool matches) {
  if (!writer_) return;
  if (!matches) ++check_.checksumMismatches;
  writer_->SetChecksumMismatch(path, !matches);
}

void HistoryRecorder::WalkEnded(bool complete) {
  if (!writer_) return;
  check_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  check_.walkedAll = complete;
  check_.outcome = complete ? (check_.readErrors != 0 ? Outcome::ReadErrors : Outcome::Checked)
                   : stopRequested_ && stopRequested_() ? Outcome::Stopped
                                                        : Outcome::WalkFailed;
  check_.megabytesPerSecond = MegabytesPerSecond(check_.bytesRead, check_.seconds);
  if (writer_->Commit(check_)) {
    recorded_ = check_;
    if (check_.previousId != 0) previous_ = store_.Check(check_.previousId);
  } else {
    warning_ = kHistoryNotRecordedFormat;
    warningReason_ = writer_->Problem();
  }
  writer_.reset();
}

}  // namespace zodizede::history
