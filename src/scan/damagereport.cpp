#include "scan/damagereport.h"

#include <cstdio>

#include "log/scanlog.h"
#include "scan/texts.h"

namespace zodizede {

void DamageReport::Clear() {
  damaged_.clear();
  weak_.clear();
}

void DamageReport::FileEnded(const std::string& fullPath, const FileEnd& end) {
  if (end.failed) {
    damaged_.push_back(
        {fullPath, end.size, end.firstBadOffset, end.readableBytes, end.mapped, end.unreadable, end.untried});
  } else if (end.Weak()) {
    weak_.push_back({fullPath, end.size, end.slowBlocks, end.slowestBlockNs, end.slowestBlockOffset});
  }
}

std::string SlowFilesNotice(std::size_t count) {
  if (count == 1) return kSlowFileOne;
  char text[160];
  std::snprintf(text, sizeof text, kSlowFilesFormat, count);
  return text;
}

std::string DamagedFilesText(const std::vector<DamagedFile>& files) {
  if (files.empty()) return {};
  std::string text = kDamagedFilesHeading;
  for (const DamagedFile& file : files) {
    const std::string path = EscapeControlCharacters(file.path);
    std::vector<char> line(path.size() + 160);
    if (file.firstBadOffset < 0) {
      std::snprintf(line.data(), line.size(), kUnopenedFileFormat, path.c_str());
    } else {
      const long long size = file.size > 0 ? file.size : 0;
      const long long percent = size > 0 ? static_cast<long long>(file.readableBytes) * 100 / size : 0;
      std::snprintf(line.data(), line.size(), kDamagedFileFormat, path.c_str(),
                    static_cast<long long>(file.readableBytes), size, percent,
                    static_cast<long long>(file.firstBadOffset));
    }
    text += line.data();
  }
  return text;
}

std::string WeakFilesText(const std::vector<WeakFile>& files) {
  std::string text;
  for (const WeakFile& file : files) {
    const std::string path = EscapeControlCharacters(file.path);
    std::vector<char> line(path.size() + 160);
    std::snprintf(line.data(), line.size(), kSlowFileFormat, path.c_str(),
                  static_cast<double>(file.slowestBlockNs) / 1e9,
                  static_cast<long long>(file.slowestBlockOffset), file.slowBlocks,
                  file.slowBlocks == 1 ? "" : "s");
    text += line.data();
  }
  return text;
}

}  // namespace zodizede
