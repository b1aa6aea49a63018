#include "scan/fileobserver.h"

#include <algorithm>

namespace zodizede {

void AppendRange(std::vector<ByteRange>& ranges, std::int64_t begin, std::int64_t end) {
  if (end <= begin) return;
  if (ranges.empty() || begin > ranges.back().end) {
    ranges.push_back({begin, end});
  } else if (begin >= ranges.back().begin) {
    ranges.back().end = std::max(ranges.back().end, end);
  } else {
    ranges.push_back({begin, end});
    ranges = JoinedRanges(std::move(ranges));
  }
}

std::vector<ByteRange> MissingRanges(const std::vector<ByteRange>& ranges, std::int64_t size) {
  std::vector<ByteRange> missing;
  std::int64_t at = 0;
  for (const ByteRange& r : ranges) {
    if (r.begin >= size) break;
    if (r.begin > at) missing.push_back({at, r.begin});
    at = std::max(at, r.end);
  }
  if (at < size) missing.push_back({at, size});
  return missing;
}

std::vector<ByteRange> JoinedRanges(std::vector<ByteRange> ranges) {
  std::sort(ranges.begin(), ranges.end(),
            [](const ByteRange& a, const ByteRange& b) { return a.begin < b.begin; });
  std::vector<ByteRange> joined;
  for (const ByteRange& r : ranges) {
    if (r.end <= r.begin) continue;
    if (!joined.empty() && r.begin <= joined.back().end)
      joined.back().end = std::max(joined.back().end, r.end);
    else
      joined.push_back(r);
  }
  return joined;
}

bool FileObservers::OrdersFiles() const {
  for (const FileObserver* o : observers_)
    if (o->OrdersFiles()) return true;
  return false;
}

bool FileObservers::ReadFirst(std::string_view name) const {
  for (const FileObserver* o : observers_)
    if (o->ReadFirst(name)) return true;
  return false;
}

void FileObservers::DirectoryEntered(std::string_view relativePath) {
  for (FileObserver* o : observers_) o->DirectoryEntered(relativePath);
}

void FileObservers::EntrySkipped(std::string_view relativePath) {
  for (FileObserver* o : observers_) o->EntrySkipped(relativePath);
}

void FileObservers::FileStarted(const FileStart& file) {
  for (FileObserver* o : observers_) o->FileStarted(file);
}

void FileObservers::BlockRead(const char* data, std::size_t size) {
  for (FileObserver* o : observers_) o->BlockRead(data, size);
}

void FileObservers::BytesRecovered(std::int64_t offset, const char* data, std::size_t size) {
  for (FileObserver* o : observers_) o->BytesRecovered(offset, data, size);
}

void FileObservers::FileEnded(const FileEnd& end) {
  for (FileObserver* o : observers_) o->FileEnded(end);
}

void FileObservers::DirectoryFilesEnded(ScanLog& log) {
  for (FileObserver* o : observers_) o->DirectoryFilesEnded(log);
}

void FileObservers::WalkEnded(bool complete) {
  for (FileObserver* o : observers_) o->WalkEnded(complete);
}

}  // namespace zodizede
