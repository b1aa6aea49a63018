/*
 * Finds the place of the record by falling through environment, settings file and default, and
 * opens it with the store that fits. Each step hands on to the next by returning an empty string,
 * and nothing is cached, so every call reads the environment again.
 */
#include "history/location.h"

#include <cstdlib>
#include <fstream>

#include "history/pgstore.h"
#include "history/postgres.h"
#include "history/sqlitestore.h"

namespace zodizede::history {

namespace {

// The value of `history=` in the settings file: lines of key=value, '#'
// starting a comment; "" when it has none.
std::string SettingsHistory() {
  const std::string path = SettingsPath();
  if (path.empty()) return {};
  // A file that cannot be opened fails the first getline, which leaves the value empty.
  std::ifstream file(path);
  std::string line;
  std::string value;
  while (std::getline(file, line)) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    constexpr std::string_view kKey = "history=";
    if (line.compare(start, kKey.size(), kKey) != 0) continue;
    // Only trailing blanks go: "  history=/a \r" gives "/a", but "history= /a" keeps its leading
    // space. A later bare "history=" empties an earlier value.
    value = line.substr(start + kKey.size());
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
      value.pop_back();
  }
  return value;  // the last one, as a later line overrides
}

}  // namespace

std::string SettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative path counts as not set and falls through to HOME.
  if (config != nullptr && config[0] == '/') return std::string(config) + "/zodizede/zodizede.conf";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return {};
  return std::string(home) + "/.config/zodizede/zodizede.conf";
}

std::string ConfiguredHistory() {
  if (const char* set = std::getenv("ZODIZEDE_HISTORY"); set != nullptr && set[0] != '\0') return set;
  if (std::string set = SettingsHistory(); !set.empty()) return set;
  return DefaultHistoryPath();
}

bool IsServer(const std::string& where) { return pg::IsConnectionString(where); }

std::unique_ptr<HistoryStore> OpenHistory(const std::string& where) {
  return IsServer(where) ? OpenPostgresHistory(where) : OpenSqliteHistory(where);
}

// The same test as in OpenHistory, so a string opened as a server is never shown as a plain path.
std::string ShownHistory(const std::string& where) { return IsServer(where) ? pg::Shown(where) : where; }

}  // namespace zodizede::history
