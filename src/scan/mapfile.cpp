#include "scan/mapfile.h"

#include <cstdio>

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

}  // namespace zodizede
