#include "log/scanlog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "log/texts.h"
#include "text/escape.h"

namespace zodizede {

std::string DefaultLogPath() {
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  return std::string(buffer.data()) + "/" + kLogFileName;
}

std::string LogNotWrittenText(LogOpenResult result, const std::string& shownPath, const Phrasebook& book) {
  if (shownPath.empty()) return book.Say(kNoLogWritten);
  switch (result) {
    case LogOpenResult::Opened: return {};
    case LogOpenResult::InUse: return FillIn(book.Say(kLogInUseFormat).c_str(), {shownPath});
    case LogOpenResult::Failed:
    case LogOpenResult::Cut: break;
  }
  return FillIn(book.Say(kLogUnwritableFormat).c_str(), {shownPath});
}

ScanLog::~ScanLog() {
  if (file_ != nullptr) std::fclose(file_);
}

LogOpenResult ScanLog::Open(const std::string& path) {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  failed_ = false;
  if (path.empty()) return LogOpenResult::Failed;
  // O_NOFOLLOW: a link planted at the log's place must not make a check
  // truncate some other file. O_NONBLOCK: a FIFO there fails instead of
  // waiting for a reader. No O_TRUNC: a log another check is writing must
  // keep its lines, so it is emptied only once the lock is ours.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return LogOpenResult::Failed;
  // flock belongs to this open file: released when the log is closed, and
  // it conflicts with another open of the same file in this process too.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool inUse = errno == EWOULDBLOCK;
    ::close(fd);
    return inUse ? LogOpenResult::InUse : LogOpenResult::Failed;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // Only a regular file is emptied: O_NONBLOCK let a FIFO or device open.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || (S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0)) {
    ::close(fd);
    return LogOpenResult::Failed;
  }
  file_ = ::fdopen(fd, "w");
  if (file_ == nullptr) {
    ::close(fd);
    return LogOpenResult::Failed;
  }
  // Line by line, so that a check cut short (a pulled medium, a killed
  // program) leaves every line it wrote, and the log can be followed live.
  std::setvbuf(file_, nullptr, _IOLBF, 0);
  return LogOpenResult::Opened;
}

void ScanLog::Line(const char* prefix, std::string_view text) {
  if (file_ == nullptr) return;
  const std::string escaped = EscapeControlCharacters(text);
  if (std::fprintf(file_, "%s%s\n", prefix, escaped.c_str()) < 0) failed_ = true;
}

void ScanLog::Header(const std::string& volumeDescription, const std::string& usedMegabytes) {
  if (file_ == nullptr) return;
  const std::string description = EscapeControlCharacters(volumeDescription);
  if (std::fprintf(file_, kLogHeaderFormat, description.c_str(), usedMegabytes.c_str()) < 0) failed_ = true;
}

void ScanLog::Directory(const std::string& path) { Line(kLogDirectoryPrefix, path); }

void ScanLog::Error(const std::string& name) { Line(kLogErrorPrefix, name); }

void ScanLog::Mismatch(const std::string& name) { Line(kLogMismatchPrefix, name); }

void ScanLog::Finish(bool walked) {
  if (file_ == nullptr) return;
  if (std::fprintf(file_, "%s\n", walked ? kLogWalked : kLogFailed) < 0) failed_ = true;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
}

bool ScanLog::Flush() {
  if (file_ != nullptr && (std::fflush(file_) != 0 || std::ferror(file_))) failed_ = true;
  return !failed_;
}

}  // namespace zodizede
