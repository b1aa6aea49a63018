#include "scan/scanthread.h"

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

ScanThread::~ScanThread() {
  Terminate();
  WaitFor();
}

void ScanThread::Start() { thread_ = std::thread([this] { Execute(); }); }

void ScanThread::WaitFor() {
  if (thread_.joinable()) thread_.join();
}

void ScanThread::Execute() {
  state_.FilesChecked = 0;
  state_.BytesRead = 0;
  state_.FilePercent = 0;

  const auto used = GetUsedBytes(state_.RootPath);
  if (!used) {
    display_.ShowNotice(kNoticeFailed, NoticeIcon::Warning);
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
    display_.ShowNotice(kNoticeFailed, NoticeIcon::Warning);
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

  Walk walk(state_, terminated_, display_, log, root.Device());
  const int result = walk.ScanDirectory(root, path);

  display_.SetTitle(kApplicationTitle);
  if (result == kWalkFailed) {
    display_.ShowNotice(kNoticeFailed, NoticeIcon::Warning);
  } else {
    display_.ShowNotice(kNoticeChecked, NoticeIcon::Information);
    if (state_.ErrorCount != 0) display_.ShowNotice(kNoticeErrors, NoticeIcon::Information);
  }
  log.Finish(result != kWalkFailed);
  outcome_ = result == kWalkFailed    ? ScanOutcome::WalkFailed
             : state_.ErrorCount != 0 ? ScanOutcome::CheckedWithErrors
                                      : ScanOutcome::Checked;
  display_.SetStatus(kStatusDone);
  display_.RunEnded();
}

}  // namespace zodizede
