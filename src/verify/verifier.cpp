#include "verify/verifier.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "log/scanlog.h"

namespace zodizede {

namespace {

constexpr std::size_t kSlotBytes = 65536;
// No real list has a line this long; past it the line is malformed and its
// bytes are not kept.
constexpr std::size_t kMaxLineBytes = 1 << 20;

std::string_view Directory(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

}  // namespace

Verifier::Verifier() = default;

Verifier::~Verifier() { StopThread(); }

void Verifier::StopThread() {
  if (!thread_.joinable()) return;
  slots_.Close();
  thread_.join();
}

void Verifier::EntrySkipped(std::string_view relativePath) {
  // A name that leads through a link, a device or another file system is
  // never followed: it names nothing on this volume.
  const std::string prefix(relativePath);
  for (auto it = listed_.lower_bound(prefix); it != listed_.end(); ++it) {
    const std::string& path = it->first;
    if (path.compare(0, prefix.size(), prefix) != 0) break;
    if (path.size() != prefix.size() && path[prefix.size()] != '/') continue;
    if (it->second.state == State::Pending) it->second.state = State::Skipped;
  }
}

void Verifier::FileStarted(const FileStart& file) {
  if (const auto kind = RecogniseList(file.name)) {
    // Assigned, not emplaced: clang does not take a nested struct with
    // member initialisers as default-constructible inside its own class.
    list_ = OpenList{};
    list_->kind = *kind;
    list_->path = std::string(file.relativePath);
    list_->directory = std::string(Directory(file.relativePath));
    listsRead_.insert(list_->path);
  }
  if (listed_.empty()) return;
  const auto found = listed_.find(std::string(file.relativePath));
  if (found == listed_.end() || found->second.state != State::Pending) return;
  hashing_ = &found->second;
  current_ = {hashing_, std::string(file.name), found->first};
  currentSet_ = 0;
  for (const Expected& expected : hashing_->expected) currentSet_ |= DigestBit(expected.algorithm);
  firstBlock_ = true;
  if (!thread_.joinable() && !sameThread_) {
    try {
      thread_ = std::thread([this] { HashThread(); });
    } catch (const std::system_error&) {
      // No thread to be had: the same digests on the walk's thread, slower.
      sameThread_ = std::make_unique<MultiDigest>();
    }
  }
  if (sameThread_) sameThread_->Begin(currentSet_);
}

void Verifier::BlockRead(const char* data, std::size_t size) {
  if (list_) ListBytes(data, size);
  if (hashing_) HashBytes(data, size);
}

void Verifier::FileEnded(const FileEnd& end) {
  if (list_) {
    if (end.complete) {
      if (!list_->partialLine.empty() || list_->overlong) ListLineEnded();
      CommitList(*list_);
    } else if (end.failed) {
      // Unreadable: a read error already; of its lines none can be trusted.
      findings_.lists.push_back({list_->path, DigestAlgorithmName(list_->kind.algorithm), true});
      listAlgorithms_.push_back(0);
    }
    list_.reset();
  }
  if (!hashing_) return;
  if (sameThread_) {
    Digests digests;
    sameThread_->Finish(digests);
    if (end.complete) done_.push_back(digests);
  } else if (open_ == nullptr && !(firstBlock_ && !end.complete)) {
    // An empty file still has digests; a file that failed before its first
    // byte has nothing to hand over.
    open_ = &slots_.Acquire();
    open_->size = 0;
    open_->begin = currentSet_;
  }
  if (open_ != nullptr) {
    open_->end = true;
    open_->discard = !end.complete;
    Publish();
  }
  if (end.complete) {
    hashing_->state = State::Hashing;
    inFlight_.push_back(std::move(current_));
  } else {
    hashing_->state = end.failed ? State::Unreadable : State::Unchecked;
  }
  hashing_ = nullptr;
}

void Verifier::DirectoryFilesEnded(ScanLog& log) { Drain(&log); }

void Verifier::WalkEnded(bool complete) {
  Drain(nullptr);
  StopThread();
  findings_.missingKnown = complete;
  for (auto& [path, listed] : listed_) {
    switch (listed.state) {
      case State::Matched: ++findings_.verified; break;
      case State::Unreadable: findings_.unreadable.push_back(path); break;
      case State::Skipped:
        findings_.malformedLines += static_cast<std::int64_t>(listed.expected.size());
        break;
      case State::Pending:
        if (complete) findings_.missing.push_back(path);
        break;
      case State::Mismatched:  // listed as they were found
      case State::Hashing:
      case State::Unchecked: break;
    }
  }
  for (std::size_t i = 0; i < findings_.lists.size(); ++i) {
    if (listAlgorithms_[i] == 0) continue;
    std::string names;
    for (int a = 0; a < kDigestAlgorithmCount; ++a) {
      if ((listAlgorithms_[i] & DigestBit(static_cast<DigestAlgorithm>(a))) == 0) continue;
      if (!names.empty()) names += ", ";
      names += DigestAlgorithmName(static_cast<DigestAlgorithm>(a));
    }
    findings_.lists[i].algorithm = names;
  }
  listed_.clear();
}

// ------------------------------------------------------------------- lists

void Verifier::ListBytes(const char* data, std::size_t size) {
  OpenList& list = *list_;
  while (size > 0) {
    const auto* newline = static_cast<const char*>(std::memchr(data, '\n', size));
    const std::size_t part = newline ? static_cast<std::size_t>(newline - data) : size;
    if (!list.overlong) {
      if (list.partialLine.size() + part > kMaxLineBytes) {
        list.overlong = true;
        list.partialLine.clear();
      } else {
        list.partialLine.append(data, part);
      }
    }
    if (!newline) return;
    ListLineEnded();
    data += part + 1;
    size -= part + 1;
  }
}

void Verifier::ListLineEnded() {
  OpenList& list = *list_;
  ListLine line;
  if (list.overlong) {
    line.kind = ListLine::Malformed;
  } else {
    line = ParseListLine(list.partialLine, list.kind);
  }
  if (line.kind != ListLine::Ignored) list.lines.push_back(std::move(line));
  list.partialLine.clear();
  list.overlong = false;
}

void Verifier::CommitList(OpenList& list) {
  const std::size_t index = findings_.lists.size();
  findings_.lists.push_back({list.path, DigestAlgorithmName(list.kind.algorithm), false});
  DigestSet algorithms = 0;
  for (ListLine& line : list.lines) {
    const auto path =
        line.kind == ListLine::Entry ? ResolveListedName(list.directory, line.name) : std::nullopt;
    if (!path) {
      ++findings_.malformedLines;
      continue;
    }
    algorithms |= DigestBit(line.algorithm);
    // A list never holds its own digest (one that names itself was made by
    // "sha256sum * > SHA256SUMS", from itself still empty). A list of the
    // same directory read before this one was read unhashed unless an
    // earlier list named it: its line cannot be checked now.
    if (*path == list.path) continue;
    const auto known = listed_.find(*path);
    if (known == listed_.end() ? listsRead_.count(*path) != 0 : known->second.state != State::Pending)
      continue;
    listed_[*path].expected.push_back({index, line.algorithm, std::move(line.digest)});
  }
  listAlgorithms_.push_back(algorithms);
}

// ----------------------------------------------------------------- hashing

void Verifier::Publish() {
  slots_.Publish(*open_);
  open_ = nullptr;
}

void Verifier::HashBytes(const char* data, std::size_t size) {
  if (sameThread_) {
    sameThread_->Update(data, size);
    return;
  }
  while (size > 0) {
    // The slot filled last goes only now, so that a file's end rides on its
    // last bytes: one hand-over per small file.
    if (open_ != nullptr) Publish();
    Slot& slot = slots_.Acquire();
    // Made when first filled: where the hashing keeps up, few slots are.
    if (!slot.bytes) slot.bytes = std::make_unique<char[]>(kSlotBytes);
    const std::size_t part = std::min(size, kSlotBytes);
    std::memcpy(slot.bytes.get(), data, part);
    slot.size = part;
    slot.begin = firstBlock_ ? currentSet_ : 0;
    slot.end = false;
    slot.discard = false;
    open_ = &slot;
    firstBlock_ = false;
    data += part;
    size -= part;
  }
}

void Verifier::HashThread() {
  MultiDigest digest;
  Digests digests;
  while (Slot* slot = slots_.Take()) {
    if (slot->begin != 0) digest.Begin(slot->begin);
    if (slot->size > 0) digest.Update(slot->bytes.get(), slot->size);
    if (slot->end) digest.Finish(digests);
    // Before the slot goes back: Drain takes the digests once every slot is back.
    if (slot->end && !slot->discard) {
      std::lock_guard<std::mutex> lock(doneMutex_);
      done_.push_back(digests);
    }
    slots_.Release(*slot);
  }
}

void Verifier::Drain(ScanLog* log) {
  if (inFlight_.empty()) return;
  std::vector<Digests> done;
  slots_.WaitReleased();
  {
    std::lock_guard<std::mutex> lock(doneMutex_);
    done.swap(done_);
  }
  for (std::size_t i = 0; i < inFlight_.size() && i < done.size(); ++i) {
    InFlight& file = inFlight_[i];
    bool matches = true;
    for (const Expected& expected : file.listed->expected)
      if (!done[i].Equals(expected.algorithm, expected.digest.data())) matches = false;
    file.listed->state = matches ? State::Matched : State::Mismatched;
    if (verdict_) verdict_(file.path, matches);
    if (matches) continue;
    findings_.mismatched.push_back(file.path);
    if (log != nullptr) log->Mismatch(file.name);
  }
  inFlight_.clear();
}

}  // namespace zodizede
