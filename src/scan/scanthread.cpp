#include "scan/scanthread.h"

#include <system_error>
#include <utility>

#include "log/scanlog.h"
#include "platform/fileservices.h"
#include "platform/volume.h"
#include "scan/progress.h"
#include "scan/walk.h"

namespace zodizede {

ScanThread::ScanThread(std::string rootPath, std::string volumeDescription, std::string logPath,
                       ScanDisplay& display)
    : volumeDescription_(std::move(volumeDescription)), logPath_(std::move(logPath)), display_(display) {
  state_.RootPath = std::move(rootPath);
}

ScanThread::ScanThread(std::function<ScanTarget()> findTarget, std::string logPath, ScanDisplay& display)
    : findTarget_(std::move(findTarget)), logPath_(std::move(logPath)), display_(display) {}

ScanThread::~ScanThread() {
  Terminate();
  WaitFor();
}

namespace {

// The walk goes one call deeper per directory level. Reserved, not used: only
// the pages a deep tree touches are ever backed by memory.
constexpr std::size_t kJobStackBytes = std::size_t{256} << 20;

void* RunExecute(void* scan) {
  static_cast<ScanThread*>(scan)->Execute();
  return nullptr;
}

}  // namespace

void ScanThread::Start() {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kJobStackBytes);
  int error = pthread_create(&thread_, &attributes, RunExecute, this);
  pthread_attr_destroy(&attributes);
  // Where that much cannot be reserved, the usual stack: the walk then fails
  // at a shallower depth instead of overflowing.
  if (error != 0) error = pthread_create(&thread_, nullptr, RunExecute, this);
  // No thread at all, as std::thread would report it.
  if (error != 0) throw std::system_error(error, std::generic_category(), "ScanThread::Start");
  started_ = true;
}

void ScanThread::WaitFor() {
  if (started_) pthread_join(thread_, nullptr);
  started_ = false;
}

void ScanThread::Execute() {
  if (findTarget_) {
    ScanTarget target = findTarget_();
    state_.RootPath = std::move(target.rootPath);
    volumeDescription_ = std::move(target.volumeDescription);
    display_.ShowVolume(volumeDescription_);
  }
  state_.FilesChecked = 0;
  state_.BytesRead = 0;
  state_.FilePercent = 0;

  const auto used = GetUsedBytes(state_.RootPath);
  if (!used) {
    display_.ShowNotice(Notice::Failed);
    outcome_ = ScanOutcome::NoMedium;
    display_.RunEnded();
    return;
  }
  state_.UsedBytes = *used;
  const std::string usedText = UsedMegabytesText(state_.UsedBytes);
  display_.SetStatus(usedText);
  state_.ErrorCount = 0;

  DirectoryHandle root = DirectoryHandle::Open(state_.RootPath);
  if (!root.Valid()) {
    display_.ShowNotice(Notice::Failed);
    outcome_ = ScanOutcome::RootFailed;
    display_.RunEnded();
    return;
  }

  // The log is created or truncated only now that the root is entered: a
  // check that fails earlier leaves the previous log as it was.
  ScanLog log;
  logOpened_ = log.Open(logPath_);
  log.Header(volumeDescription_, usedText);
  std::string path = state_.RootPath;
  log.Directory(path);
  display_.ShowCurrentDirectory(state_, path);

  Walk walk(state_, terminated_, display_, log, root.Device(), observers_);
  const WalkResult result = walk.ScanDirectory(root, path);
  const bool walked = result == WalkResult::Done;
  // Before the notices: observers finish their work (hashing still queued)
  // so that what they found is whole when the displays report it.
  observers_.WalkEnded(walked);

  display_.SetTitle(kApplicationTitle);
  if (!walked) {
    display_.ShowNotice(Notice::Failed);
  } else {
    display_.ShowNotice(Notice::Checked);
    if (state_.ErrorCount != 0) display_.ShowNotice(Notice::ReadErrors);
  }
  log.Finish(walked);
  outcome_ = !walked                  ? ScanOutcome::WalkFailed
             : state_.ErrorCount != 0 ? ScanOutcome::CheckedWithErrors
                                      : ScanOutcome::Checked;
  display_.SetStatus(kStatusDone);
  display_.RunEnded();
}

}  // namespace zodizede
