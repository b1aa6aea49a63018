#include "scan/scanthread.h"

#include <cstdlib>
#include <cstring>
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

// ZODIZEDE_BLOCK_TIMING=0 turns the timing of blocks off, for measuring
// what it costs (bench/run); no file is found weak then.
bool TimeBlocks() {
  const char* value = std::getenv("ZODIZEDE_BLOCK_TIMING");
  return value == nullptr || std::strcmp(value, "0") != 0;
}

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
  std::string problem;
  std::function<void()> release;
  zodizede::Outcome unavailable = zodizede::Outcome::NoMedium;
  if (findTarget_) {
    ScanTarget target = findTarget_();
    state_.RootPath = std::move(target.rootPath);
    volumeDescription_ = std::move(target.volumeDescription);
    problem = std::move(target.problem);
    release = std::move(target.release);
    unavailable = target.unavailable;
    display_.ShowVolume(volumeDescription_);
  }
  const auto releaseTarget = [&release] {
    if (!release) return;
    const std::function<void()> once = std::move(release);
    release = nullptr;
    once();
  };
  const auto end = [&](zodizede::Outcome outcome) {
    outcome_ = outcome;
    if (tell_) tell_(outcome, problem);
  };
  state_.FilesChecked = 0;
  state_.BytesRead = 0;
  state_.FileBytesRead = 0;
  state_.FilePercent = 0;
  state_.Walked = false;
  entered_ = false;

  const auto used = GetUsedBytes(state_.RootPath);
  if (!used) {
    releaseTarget();
    end(Terminated() ? zodizede::Outcome::Stopped : unavailable);
    display_.RunEnded();
    return;
  }
  state_.UsedBytes = *used;
  display_.SetStatus({Status::Kind::UsedSpace, state_.UsedBytes});
  state_.ErrorCount = 0;

  DirectoryHandle root = DirectoryHandle::Open(state_.RootPath);
  if (!root.Valid()) {
    releaseTarget();
    end(Terminated() ? zodizede::Outcome::Stopped : zodizede::Outcome::RootFailed);
    display_.RunEnded();
    return;
  }

  entered_ = true;
  // The log is created or truncated only now that the root is entered: a
  // check that fails earlier leaves the previous log as it was.
  ScanLog log;
  logOpen_ = log.Open(logPath_);
  log.Header(volumeDescription_, UsedMegabytesText(state_.UsedBytes));
  std::string path = state_.RootPath;
  log.Directory(path);
  display_.ShowCurrentDirectory(state_, path);

  damage_.Clear();
  Walk walk(state_, terminated_, display_, log, root.Device(), observers_, damage_,
            {mapDamage_, TimeBlocks(), scrape_, retries_, held_});
  const WalkResult result = walk.ScanDirectory(root, path);
  const bool walked = result == WalkResult::Done;
  // Before the notices: observers finish their work (hashing still queued)
  // so that what they found is whole when the displays report it.
  observers_.WalkEnded(walked);
  if (walked) {
    state_.Walked = true;
    display_.UpdateProgress(state_);
  }
  // Nothing on the volume stays open: a medium mounted for the check is
  // unmounted before the person is told the outcome.
  root = DirectoryHandle();
  releaseTarget();

  display_.SetTitle(kApplicationTitle);
  // A log that lost lines (a full disk) is not pointed to as the check's.
  if (logOpen_ == LogOpenResult::Opened && !log.Flush()) logOpen_ = LogOpenResult::Cut;
  end(!walked                  ? (Terminated() ? zodizede::Outcome::Stopped : zodizede::Outcome::WalkFailed)
      : state_.ErrorCount != 0 ? zodizede::Outcome::ReadErrors
                               : zodizede::Outcome::Checked);
  log.Finish(walked);
  if (logOpen_ == LogOpenResult::Opened && log.Failed()) logOpen_ = LogOpenResult::Cut;
  display_.SetStatus({Status::Kind::Done});
  display_.RunEnded();
}

}  // namespace zodizede
