#include "rescue/state.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "text/escape.h"

namespace zodizede {

namespace {

constexpr std::string_view kHeader = "zodizede-rescue ";
// An escaped path takes at most four bytes for each of PATH_MAX; a longer
// line is none this version writes.
constexpr std::size_t kLongestLine = 4 * PATH_MAX + 128;
// No file system holds a file this large (2^62 bytes).
constexpr std::int64_t kLargestSize = std::int64_t{1} << 62;

// A whole number in decimal, within [low, high].
std::optional<std::int64_t> Number(std::string_view field, std::int64_t low, std::int64_t high) {
  if (field.empty() || field.size() > 20) return std::nullopt;
  const std::string text(field);
  char* stop = nullptr;
  errno = 0;
  const long long value = std::strtoll(text.c_str(), &stop, 10);
  if (errno != 0 || stop != text.c_str() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

// The next field of line, up to a space; line keeps what follows it.
std::string_view Field(std::string_view& line) {
  const std::size_t space = line.find(' ');
  const std::string_view field = line.substr(0, space);
  line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
  return field;
}

bool Fingerprint(std::string_view field) {
  if (field.size() != 32) return false;
  for (const char c : field)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

bool SafeRelativePath(std::string_view path) {
  if (path.empty() || path.size() >= PATH_MAX || path.front() == '/') return false;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (part.empty() || part == "." || part == ".." || part.find('\0') != std::string_view::npos)
      return false;
    if (slash == std::string_view::npos) break;
    path = path.substr(slash + 1);
    if (path.empty()) return false;
  }
  return true;
}

std::string RescueStateText(const RescueState& state) {
  std::string text = "# What this folder holds of a medium's files, for Zodizede to continue its rescue.\n";
  text += std::string(kHeader) + std::to_string(kRescueStateVersion) + "\n";
  text += "medium " + EscapeControlCharacters(state.medium) + "\n";
  for (const std::string& source : state.sources) text += "source " + EscapeControlCharacters(source) + "\n";
  for (const auto& [path, file] : state.files) {
    text += file.whole ? "whole " : "part ";
    text += std::to_string(file.size) + " " + std::to_string(file.modifiedNs) + " ";
    text += file.fingerprint.empty() ? std::string("-") : file.fingerprint;
    // Appended piece by piece: GCC 12 at -O2 takes `" " + std::string` for an overlapping copy (-Wrestrict).
    text += ' ';
    text += EscapeControlCharacters(path);
    text += '\n';
  }
  return text;
}

std::optional<RescueState> ReadRescueState(std::string_view text) {
  RescueState state;
  bool header = false;
  bool medium = false;
  std::string name;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    if (line.empty() || line.front() == '#') continue;
    if (line.size() > kLongestLine) {
      if (!header) return std::nullopt;
      continue;
    }
    if (!header) {
      // The first line that is not a comment says the version: one this
      // version does not know is not guessed at.
      if (line.substr(0, kHeader.size()) != kHeader) return std::nullopt;
      if (Number(line.substr(kHeader.size()), kRescueStateVersion, kRescueStateVersion) == std::nullopt)
        return std::nullopt;
      header = true;
      continue;
    }
    const std::string_view kind = Field(line);
    if (kind == "medium" || kind == "source") {
      if (!UnescapeControlCharacters(line, name) || name.empty()) continue;
      if (kind == "medium" && !medium) {
        state.medium = name;
        medium = true;
      } else if (kind == "source") {
        state.sources.push_back(name);
      }
      continue;
    }
    if (kind != "whole" && kind != "part") continue;
    RescuedFile file;
    file.whole = kind == "whole";
    const std::optional<std::int64_t> size = Number(Field(line), 0, kLargestSize);
    const std::optional<std::int64_t> time = Number(Field(line), LLONG_MIN + 1, LLONG_MAX);
    const std::string_view fingerprint = Field(line);
    if (!size || !time) continue;
    if (fingerprint != "-" && !Fingerprint(fingerprint)) continue;
    if (!UnescapeControlCharacters(line, name) || !SafeRelativePath(name)) continue;
    file.size = *size;
    file.modifiedNs = *time;
    if (fingerprint != "-") file.fingerprint = std::string(fingerprint);
    state.files[name] = std::move(file);
  }
  if (!header || !medium) return std::nullopt;
  return state;
}

}  // namespace zodizede
