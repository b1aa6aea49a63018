#include "scan/mapfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "text/escape.h"

namespace zodizede {

std::string MapfileText(std::string_view source, MapPosition position, const std::vector<MapRange>& ranges) {
  std::string text = "# Mapfile. Created by Zodizede\n# File: " + EscapeControlCharacters(source) +
                     "\n# current_pos  current_status  current_pass\n";
  char line[96];
  std::snprintf(line, sizeof line, "0x%08llX     %c               1\n",
                static_cast<unsigned long long>(position.at), static_cast<char>(position.status));
  text += line;
  text += "#      pos        size  status\n";
  const auto add = [&](const MapRange& r) {
    std::snprintf(line, sizeof line, "0x%08llX  0x%08llX  %c\n", static_cast<unsigned long long>(r.begin),
                  static_cast<unsigned long long>(r.length), static_cast<char>(r.status));
    text += line;
  };
  // ddrescue takes one line per run of a status: neighbours are joined here.
  MapRange pending{0, 0, MapStatus::NonTried};
  for (const MapRange& r : ranges) {
    if (r.length <= 0) continue;
    if (pending.length > 0 && pending.status == r.status && pending.begin + pending.length == r.begin) {
      pending.length += r.length;
      continue;
    }
    if (pending.length > 0) add(pending);
    pending = r;
  }
  if (pending.length > 0) add(pending);
  return text;
}

namespace {

// A number as ddrescue writes them (0x hexadecimal, else decimal), whole
// and within [0, limit]; -1 when it is not one.
std::int64_t Number(std::string_view field, std::int64_t limit) {
  if (field.empty() || field.size() > 24 || field[0] == '-' || field[0] == '+') return -1;
  const std::string text(field);
  char* stop = nullptr;
  errno = 0;
  const long long value = std::strtoll(text.c_str(), &stop, 0);
  if (errno != 0 || stop != text.c_str() + text.size() || value < 0 || value > limit) return -1;
  return value;
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (at < line.size() && fields.size() < 8) {
    const std::size_t begin = line.find_first_not_of(" \t", at);
    if (begin == std::string_view::npos) break;
    const std::size_t end = std::min(line.find_first_of(" \t", begin), line.size());
    fields.push_back(line.substr(begin, end - begin));
    at = end;
  }
  return fields;
}

bool Status(std::string_view field, MapStatus& status) {
  if (field.size() != 1) return false;
  switch (field[0]) {
    case '+':
    case '?':
    case '*':
    case '/':
    case '-': status = static_cast<MapStatus>(field[0]); return true;
    default: return false;
  }
}

}  // namespace

std::optional<std::vector<MapRange>> ReadMapfile(std::string_view text, std::int64_t limit) {
  std::vector<MapRange> ranges;
  bool position = false;
  std::int64_t at = 0;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.empty() || fields[0][0] == '#') continue;
    MapStatus status;
    if (!position) {
      // "pos status [pass]": where ddrescue stood; not a range.
      if (fields.size() < 2 || fields.size() > 3 || Number(fields[0], limit) < 0 ||
          !Status(fields[1], status))
        return std::nullopt;
      position = true;
      continue;
    }
    if (fields.size() != 3 || !Status(fields[2], status)) return std::nullopt;
    const std::int64_t begin = Number(fields[0], limit);
    const std::int64_t length = Number(fields[1], limit);
    if (begin < at || length <= 0 || length > limit - begin) return std::nullopt;
    ranges.push_back({begin, length, status});
    at = begin + length;
  }
  if (!position) return std::nullopt;
  return ranges;
}

}  // namespace zodizede
