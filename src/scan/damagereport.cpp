#include "scan/damagereport.h"

#include <cstdio>

#include "log/scanlog.h"
#include "scan/walk.h"

namespace zodizede {

void DamageReport::Begin(const std::string& rootPath) {
  rootPath_ = rootPath;
  damaged_.clear();
  weak_.clear();
}

void DamageReport::FileStarted(const FileStart& file) {
  current_ = file.relativePath.empty() ? rootPath_ : JoinPath(rootPath_, std::string(file.relativePath));
}

void DamageReport::FileEnded(const FileEnd& end) {
  if (end.failed) {
    damaged_.push_back({current_, end.size, end.firstBadOffset, end.readableBytes, end.mapped, end.unreadable,
                        end.untried});
  } else if (end.Weak()) {
    weak_.push_back({current_, end.size, end.slowBlocks, end.slowestBlockNs, end.slowestBlockOffset});
  }
}

std::string WeakFilesNotice(std::size_t count) {
  const std::string files = count == 1 ? "1 file was" : std::to_string(count) + " files were";
  return files + " slow to read. The medium may be wearing out: copy your files from it soon.";
}

std::string DamagedFilesText(const std::vector<DamagedFile>& files) {
  if (files.empty()) return {};
  std::string text = "Damaged files (readable bytes):\n";
  for (const DamagedFile& file : files) {
    text += EscapeControlCharacters(file.path);
    char line[160];
    if (file.firstBadOffset < 0) {
      std::snprintf(line, sizeof line, ": could not be opened\n");
    } else {
      const long long size = file.size > 0 ? file.size : 0;
      const long long percent = size > 0 ? static_cast<long long>(file.readableBytes) * 100 / size : 0;
      std::snprintf(line, sizeof line, ": %lld of %lld bytes (%lld%%), unreadable from byte %lld\n",
                    static_cast<long long>(file.readableBytes), size, percent,
                    static_cast<long long>(file.firstBadOffset));
    }
    text += line;
  }
  return text;
}

std::string WeakFilesText(const std::vector<WeakFile>& files) {
  if (files.empty()) return {};
  std::string text;
  for (const WeakFile& file : files) {
    char line[160];
    std::snprintf(line, sizeof line, ": slowest block %.1f s at byte %lld, %d slow block%s\n",
                  static_cast<double>(file.slowestBlockNs) / 1e9, static_cast<long long>(file.slowestBlockOffset),
                  file.slowBlocks, file.slowBlocks == 1 ? "" : "s");
    text += EscapeControlCharacters(file.path) + line;
  }
  return text;
}

}  // namespace zodizede
