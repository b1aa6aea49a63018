#include "scan/damagereport.h"

#include "scan/progress.h"
#include "scan/texts.h"
#include "text/escape.h"

namespace zodizede {

void DamageReport::Clear() {
  damaged_.clear();
  weak_.clear();
}

void DamageReport::FileEnded(const std::string& fullPath, const FileEnd& end) {
  if (end.failed) {
    damaged_.push_back({fullPath, end.size, end.firstBadOffset, end.readableBytes, end.exactTo, end.mapped,
                        end.unreadable, end.untried});
  } else if (end.Weak()) {
    weak_.push_back({fullPath, end.size, end.slowBlocks, end.slowestBlockNs, end.slowestBlockOffset});
  }
}

std::string SlowFilesNotice(std::size_t count, const Phrasebook& book) {
  return book.Say(kSlowFiles, static_cast<std::int64_t>(count));
}

std::string DamagedFilesText(const std::vector<DamagedFile>& files, const Phrasebook& book) {
  if (files.empty()) return {};
  std::string text = book.Say(kDamagedFilesHeading) + '\n';
  for (const DamagedFile& file : files) {
    const std::string path = EscapeControlCharacters(file.path);
    if (file.firstBadOffset < 0) {
      text += FillIn(book.Say(kUnopenedFileFormat).c_str(), {path});
    } else {
      const std::int64_t size = file.size > 0 ? file.size : 0;
      const std::int64_t percent = size > 0 ? file.readableBytes * 100 / size : 0;
      if (file.mapped)
        text += FillIn(book.Say(kMappedFileFormat).c_str(),
                       {path, std::to_string(file.readableBytes), std::to_string(size),
                        std::to_string(percent), std::to_string(file.firstBadOffset)});
      else
        text += FillIn(
            book.Say(file.exactTo > 0 ? kDamagedFileFormat : kDamagedFileRoughFormat).c_str(),
            {path, std::to_string(file.firstBadOffset), std::to_string(size), std::to_string(percent)});
    }
    text += '\n';
  }
  return text;
}

std::string WeakFilesText(const std::vector<WeakFile>& files, const Phrasebook& book) {
  std::string text;
  for (const WeakFile& file : files) {
    text += FillIn(
        book.Say(kSlowFileFormat, file.slowBlocks).c_str(),
        {EscapeControlCharacters(file.path), book.Seconds(static_cast<double>(file.slowestBlockNs) / 1e9),
         std::to_string(file.slowestBlockOffset)});
    text += '\n';
  }
  return text;
}

}  // namespace zodizede
