#include "cli/manifest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "history/report.h"
#include "platform/fileservices.h"
#include "text/escape.h"

namespace zodizede::cli {

namespace {

constexpr const char* kHeadings[] = {"id",         "label",   "type",  "size",   "identity",
                                     "date",       "outcome", "files", "errors", "weak",
                                     "mismatched", "changes", "log",   "report", "reason"};

}  // namespace

std::string CsvField(std::string_view text) {
  std::string field = EscapeControlCharacters(text);
  if (!field.empty() && (field[0] == '=' || field[0] == '+' || field[0] == '-' || field[0] == '@'))
    field.insert(0, 1, '\'');
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (const char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::vector<std::string> ManifestRow(const CheckReport& report, const std::string& catalogueId,
                                     const std::string& label, const std::string& reportPath,
                                     const std::string& reason) {
  const bool walked = report.entered;
  const auto number = [&](std::int64_t n) { return walked ? std::to_string(n) : std::string(); };
  const std::optional<history::CheckSummary>& recorded = report.history.recorded;
  return {catalogueId.empty() ? std::string("unassigned") : catalogueId,
          label,
          report.volume.fsType,
          report.volume.key.empty() ? std::string() : std::to_string(report.volume.sizeBytes),
          report.volume.key,
          history::DateText(report.startedUnix),
          std::string(OutcomeName(report.outcome)),
          number(report.files),
          number(report.readErrors),
          number(static_cast<std::int64_t>(report.weak.size())),
          number(report.checksums ? static_cast<std::int64_t>(report.checksums->mismatched.size()) : 0),
          recorded && recorded->previousId != 0 ? std::to_string(recorded->changes.Total()) : std::string(),
          report.log == LogOpenResult::Opened ? report.logPath : std::string(),
          reportPath,
          reason};
}

Manifest::~Manifest() {
  if (fd_ >= 0) ::close(fd_);
}

std::string Manifest::Open(const std::string& path) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) return std::strerror(errno);
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return std::strerror(errno);
  if (st.st_size > 0) return {};
  return Write(std::vector<std::string>(std::begin(kHeadings), std::end(kHeadings)));
}

std::string Manifest::Append(const std::vector<std::string>& fields) {
  if (fd_ < 0) return std::strerror(EBADF);
  std::vector<std::string> row;
  row.reserve(fields.size());
  for (const std::string& field : fields) row.push_back(CsvField(field));
  return Write(row);
}

std::string Manifest::Write(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) line += (i == 0 ? "" : ",") + fields[i];
  line += "\r\n";
  // Written straight to the file, not through a buffer that would keep a
  // failed row's rest and write it before the next one.
  const off_t before = ::lseek(fd_, 0, SEEK_END);
  int error = WriteAll(fd_, line);
  // The row on the disk before the next medium: a crash keeps it.
  if (error == 0 && ::fdatasync(fd_) == 0) return {};
  if (error == 0) error = errno;
  // A full disk may have taken part of the row: the file keeps whole rows only.
  if (before >= 0 && ::ftruncate(fd_, before) != 0) {
    // Nothing better to do: the reason of the write is the one to tell.
  }
  return std::strerror(error);
}

}  // namespace zodizede::cli
