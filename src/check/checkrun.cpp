#include "check/checkrun.h"

#include <ctime>
#include <utility>

#include "check/notices.h"
#include "history/identity.h"
#include "platform/volume.h"
#include "rescue/texts.h"
#include "scan/progress.h"
#include "text/escape.h"

namespace zodizede {

CheckTarget CheckTarget::Directory(std::string path, std::string description) {
  CheckTarget target;
  target.name = path;
  target.rootPath = std::move(path);
  target.volumeDescription = std::move(description);
  return target;
}

CheckTarget CheckTarget::Drive(std::string driveName, SystemRoot root) {
  CheckTarget target;
  target.name = "/dev/" + driveName;
  target.driveName = std::move(driveName);
  target.root = std::move(root);
  return target;
}

// Passes every display step on, and keeps what the report needs of them.
class CheckRun::Relay final : public ScanDisplay {
 public:
  Relay(CheckRun& run, ScanDisplay& to) : run_(run), to_(to) {}

  void ShowVolume(const std::string& description) override { to_.ShowVolume(description); }
  void UpdateProgress(const ScanState& state) override { to_.UpdateProgress(state); }
  void ShowCurrentDirectory(const ScanState& state, const std::string& path) override {
    to_.ShowCurrentDirectory(state, path);
  }
  void SetStatus(const Status& status) override { to_.SetStatus(status); }
  void SetTitle(const std::string& text) override { to_.SetTitle(text); }
  const Phrasebook& Book() const override { return to_.Book(); }
  bool Ask(const Question& question) override { return to_.Ask(question); }
  void ShowNotice(const EndNotice& notice) override { to_.ShowNotice(notice); }
  void RunEnded() override {
    // The log's closing line is written after the notices: whether it went
    // in too.
    run_.report_.log = run_.job_.LogOpen();
    to_.RunEnded();
  }
  void ReadFailed(const std::string& fullPath) override {
    failed.push_back(fullPath);
    to_.ReadFailed(fullPath);
  }

  std::vector<std::string> failed;  // the job's thread only

 private:
  CheckRun& run_;
  ScanDisplay& to_;
};

CheckRun::CheckRun(CheckTarget target, CheckOptions options, ScanDisplay& display)
    : target_(std::move(target)),
      options_(std::move(options)),
      display_(display),
      relay_(std::make_unique<Relay>(*this, display)),
      job_([this] { return Find(); }, options_.logPath, *relay_) {
  job_.MapDamage(options_.mapDamage);
  job_.OnEnd([this](zodizede::Outcome outcome, const std::string& problem) { Ended(outcome, problem); });
  // The verifier before the recorder, which records its verdicts.
  if (options_.verify) job_.Observe(verifier_);
  if (options_.history != nullptr) {
    recorder_ =
        std::make_unique<history::HistoryRecorder>(*options_.history, [this] { return job_.Terminated(); });
    job_.Observe(*recorder_);
    if (options_.verify) recorder_->RecordVerdictsOf(verifier_);
  }
  if (!options_.rescueFolder.empty()) {
    rescuer_ = std::make_unique<Rescuer>(options_.rescueFolder, options_.rescueCombine);
    job_.Observe(*rescuer_);
    // What the folder holds from an earlier rescue is not read again.
    job_.Hold(rescuer_.get());
    // What a damaged file still gives is read past its failures, for the copy.
    job_.MapDamage(true);
    job_.Scrape(options_.rescueRetries);
  }
}

CheckRun::~CheckRun() {
  job_.Terminate();
  job_.WaitFor();
}

void CheckRun::Start() { job_.Start(); }

void CheckRun::Execute() { job_.Execute(); }

// The job's thread, first thing: finding the medium may read a device,
// mount it or wait for a password, and must never hold up the caller.
ScanTarget CheckRun::Find() {
  started_ = std::chrono::steady_clock::now();
  report_.startedUnix = std::time(nullptr);
  ScanTarget found;
  found.problem = target_.problem;
  if (!target_.driveName.empty()) {
    Medium medium =
        OpenMedium(target_.driveName, target_.name, target_.root, options_.mounter, display_.Book());
    found.rootPath = std::move(medium.rootPath);
    found.problem = std::move(medium.problem);
    found.unavailable = medium.unavailable;
    mountedAt_ = std::move(medium.mountedAt);
    if (medium.release)
      found.release = [this, release = std::move(medium.release)] { unmountError_ = release(); };
  } else {
    found.rootPath = target_.rootPath;
    found.unavailable = target_.unavailable;
  }
  if (!mountedAt_.empty()) display_.ShowMounted(target_.name, mountedAt_);
  VolumeInformation info;
  history::VolumeIdentity volume;
  if (!found.rootPath.empty()) {
    info = GetVolumeInformation(found.rootPath, target_.root);
    // The volume as the record, the reports and a rescue folder know it, found with the same facts.
    volume = history::IdentifyVolume(found.rootPath, info);
  }
  // A rescue folder that cannot take the copies refuses the check before
  // anything is read (the medium found is still released).
  if (rescuer_ && !found.rootPath.empty()) {
    const auto askCombine = [this](const std::string& heldMedium) {
      return display_.Ask({Question::Kind::CombineRescue, CombineQuestion(heldMedium)});
    };
    std::string refused = rescuer_->Prepare(found.rootPath, volume.key, display_.Book(), askCombine);
    if (!refused.empty()) {
      found.rootPath.clear();
      found.problem = std::move(refused);
      found.unavailable = zodizede::Outcome::NotRun;
      info = {};
    }
  }
  found.volumeDescription = target_.volumeDescription.empty() ? VolumeDescription(info.label, info.fsType)
                                                              : target_.volumeDescription;
  if (!found.rootPath.empty()) {
    report_.volume = std::move(volume);
    if (recorder_) recorder_->Begin(report_.volume, found.rootPath, options_.catalogueId);
  }
  report_.root = found.rootPath;
  report_.volumeDescription = found.volumeDescription;
  return found;
}

// What the rescue folder holds, as far as the record of checks knows its
// medium, and what combining would do.
std::string CheckRun::CombineQuestion(const std::string& heldMedium) const {
  const Phrasebook& book = display_.Book();
  std::string text =
      FillIn(book.Say(kRescueCombineHeldFormat).c_str(), {EscapeControlCharacters(options_.rescueFolder)});
  if (options_.history != nullptr && !heldMedium.empty()) {
    // The newest check of that medium says how people know it.
    const std::vector<history::CheckSummary> checks = options_.history->Checks(heldMedium);
    if (!checks.empty()) {
      const history::CheckSummary& last = checks.back();
      const std::string& name = last.volume.label.empty() ? heldMedium : last.volume.label;
      text += ' ' + FillIn(book.Say(kRescueCombineKnownFormat).c_str(),
                           {EscapeControlCharacters(name), book.Date(last.startedUnix)});
    }
  }
  return text + "\n\n" + book.Say(kRescueCombineWhat);
}

// The job's thread, once the walk is over and the medium released, before
// the log's closing line.
void CheckRun::Ended(zodizede::Outcome outcome, const std::string& problem) {
  CheckReport& r = report_;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  r.target = target_.name;
  r.catalogueId = options_.catalogueId;
  r.problem = problem;
  r.mountedAt = mountedAt_;
  r.unmountError = unmountError_;
  const ScanState& state = job_.State();
  r.usedBytes = state.UsedBytes;
  r.files = state.FilesChecked;
  r.bytesRead = state.BytesRead;
  r.readErrors = state.ErrorCount;
  r.megabytesPerSecond = MegabytesPerSecond(r.bytesRead, r.seconds);
  r.failedFiles = relay_->failed;
  r.damaged = job_.Damage().Damaged();
  r.weak = job_.Damage().Weak();
  r.mapped = options_.mapDamage;
  if (rescuer_ && job_.Entered()) r.rescue = rescuer_->Report();
  if (options_.verify) r.checksums = verifier_.Findings();
  r.history.path = options_.historyPath;
  if (recorder_) {
    r.history.recorded = recorder_->Recorded();
    r.history.previous = recorder_->Previous();
    r.history.warning = recorder_->Warning(display_.Book());
    if (r.history.recorded && r.history.previous && r.history.recorded->changes.Total() != 0)
      recorder_->Store().ForEachChange(r.history.recorded->id, [&r](const history::Change& change) {
        r.history.changes.push_back(change);
      });
  }
  r.logPath = options_.logPath;
  r.log = job_.LogOpen();
  r.entered = job_.Entered();
  r.outcome = outcome;
  for (const EndNotice& notice : EndNotices(r, display_.Book())) relay_->ShowNotice(notice);
}

}  // namespace zodizede
