/*
 * Holds a source tree's includes against a table of folders, and draws that table as text.
 * ReadTable turns the text into rows and collects what is wrong with them as messages in the table
 * itself, so a caller has to look at those before relying on the rest. Violations walks the tree
 * and compares each quoted include with the folders Reachable finds for the including one. Cycle
 * belongs before Drawing, whose heights settle only when no folder leads back to itself.
 */
#include "layers.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>

namespace zodizede::layers {

namespace {

// The first row of that name wins, so a lookup judges a folder listed twice by its earlier row.
// The pointer leads into the table's vector and is good only while that vector stays unchanged.
const Folder* Find(const Table& table, const std::string& name) {
  for (const Folder& folder : table.folders)
    if (folder.name == name) return &folder;
  return nullptr;
}

std::string Joined(const std::vector<std::string>& words, const char* separator) {
  std::string out;
  for (const std::string& word : words) out += (out.empty() ? "" : separator) + word;
  return out;
}

}  // namespace

Table ReadTable(std::string_view text) {
  Table table;
  std::istringstream lines{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Counted before blank lines and comments are skipped, so that a message gives the line's real
    // place in the text.
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    Folder folder;
    words >> folder.name >> folder.kind;
    for (std::string below; words >> below;) folder.buildsOn.push_back(below);
    // A row without a known kind is dropped, and rows that build on it are then reported too, by
    // the pass at the end. Drawing depends on this check, since it pads the kind to a fixed width.
    if (folder.kind != "engine" && folder.kind != "qt" && folder.kind != "program") {
      table.problems.push_back("line " + std::to_string(number) +
                               ": no kind (engine, qt or program): " + line);
      continue;
    }
    if (Find(table, folder.name) != nullptr)
      table.problems.push_back("line " + std::to_string(number) + ": " + folder.name + " listed twice");
    table.folders.push_back(std::move(folder));
  }
  // A second pass, because a row may build on one listed further down.
  for (const Folder& folder : table.folders)
    for (const std::string& below : folder.buildsOn)
      if (Find(table, below) == nullptr)
        table.problems.push_back(folder.name + " builds on " + below + ", which has no row");
  return table;
}

// A depth-first walk from each row that returns the first cycle it meets, written as "log -> scan
// -> log", or an empty string. OnPath marks the folders between the start and the current one;
// meeting one of them again closes a circle.
std::string Cycle(const Table& table) {
  enum class Mark { None, OnPath, Done };
  std::map<std::string, Mark> marks;
  std::vector<std::string> path;
  std::string found;
  const std::function<bool(const std::string&)> visit = [&](const std::string& name) {
    // A new name starts as None, the enum's zero value. The reference survives the recursion,
    // because a std::map does not move its entries when others are added.
    Mark& mark = marks[name];
    if (mark == Mark::Done) return false;
    if (mark == Mark::OnPath) {
      // The way into the circle is left out: with x, a, b on the path and a met again, the answer
      // is a -> b -> a.
      const auto from = std::find(path.begin(), path.end(), name);
      std::vector<std::string> cycle(from, path.end());
      cycle.push_back(name);
      found = Joined(cycle, " -> ");
      return true;
    }
    mark = Mark::OnPath;
    path.push_back(name);
    // A name without a row counts as building on nothing; ReadTable has already reported it.
    if (const Folder* folder = Find(table, name))
      for (const std::string& below : folder->buildsOn)
        if (visit(below)) return true;
    path.pop_back();
    // Done keeps a folder that two others share from being walked twice or taken for a cycle.
    marks[name] = Mark::Done;
    return false;
  };
  for (const Folder& folder : table.folders)
    if (visit(folder.name)) return found;
  return {};
}

// The folder itself and whatever it builds on, directly or through others.
std::set<std::string> Reachable(const Table& table, const std::string& name) {
  std::set<std::string> reached;
  std::vector<std::string> next{name};
  while (!next.empty()) {
    const std::string at = next.back();
    next.pop_back();
    // Skipping what was already reached also ends the walk when the table has a cycle.
    if (!reached.insert(at).second) continue;
    if (const Folder* folder = Find(table, at))
      next.insert(next.end(), folder->buildsOn.begin(), folder->buildsOn.end());
  }
  return reached;
}

std::vector<std::string> Violations(const Table& table, const std::string& source) {
  namespace fs = std::filesystem;
  std::vector<std::string> found;
  std::set<std::string> present;
  // #include "folder/file.h": a header of the tree; "version.h" and the like
  // (no folder) are generated beside it.
  static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"/]+)/[^"]*")");
  static const std::regex kQtInclude(R"(^\s*#\s*include\s*<Q)");
  std::vector<fs::path> folders;
  for (const fs::directory_entry& entry : fs::directory_iterator(source))
    if (entry.is_directory()) folders.push_back(entry.path());
  // Directory iteration has no fixed order; sorting here and for the files below keeps the
  // messages in the same order on each run.
  std::sort(folders.begin(), folders.end());
  for (const fs::path& dir : folders) {
    const std::string name = dir.filename().string();
    present.insert(name);
    const Folder* folder = Find(table, name);
    if (folder == nullptr) {
      found.push_back("src/" + name + " has no row in src/layers.txt");
      continue;
    }
    const std::set<std::string> allowed = Reachable(table, name);
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      std::ifstream in(file);
      const std::string shown = fs::relative(file, source).string();
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        std::smatch match;
        const std::string at = shown + ":" + std::to_string(number) + ": ";
        // The first part of the path decides: "text/escape.h" needs text among the allowed
        // folders. Indirect ones count as allowed, while the message names just the direct ones
        // from the row.
        if (std::regex_search(line, match, kInclude) && !allowed.count(match[1].str())) {
          const std::string header = line.substr(line.find('"') + 1, line.rfind('"') - line.find('"') - 1);
          found.push_back(at + "includes " + header + ", but " + name +
                          (folder->buildsOn.empty()
                               ? " builds on nothing"
                               : " builds on " + Joined(folder->buildsOn, ", ") + " only"));
        }
        if (folder->kind == "engine" && std::regex_search(line, kQtInclude))
          found.push_back(at + "includes a Qt header, but " + name +
                          " is part of the engine, which has no Qt");
      }
    }
  }
  // The opposite check: a row must not outlive its folder.
  for (const Folder& folder : table.folders)
    if (!present.count(folder.name))
      found.push_back("src/layers.txt has a row for src/" + folder.name + ", which is gone");
  return found;
}

std::string Drawing(const Table& table) {
  // Each folder's height: one above the highest it builds on. The table has
  // no cycle here (Cycle is checked first); a cycle would stop at the depth
  // of the table.
  std::map<std::string, int> height;
  // One pass is enough only if each row comes after those it builds on. Listed the other way
  // round, as window, scan, log, text, the height of window grows 1, 2, 3 over the passes; as many
  // passes as rows cover the longest chain.
  for (std::size_t round = 0; round < table.folders.size(); ++round)
    for (const Folder& folder : table.folders) {
      int h = 0;
      for (const std::string& below : folder.buildsOn) h = std::max(h, height[below] + 1);
      height[folder.name] = h;
    }
  std::vector<const Folder*> order;
  for (const Folder& folder : table.folders) order.push_back(&folder);
  // Highest first; within a height as the table lists them.
  std::stable_sort(order.begin(), order.end(),
                   [&](const Folder* a, const Folder* b) { return height[a->name] > height[b->name]; });
  std::size_t width = 0;
  for (const Folder* folder : order) width = std::max(width, folder->name.size());
  std::string out;
  for (const Folder* folder : order) {
    // The longest kind, "program", has 7 letters, so the count of spaces stays above zero. A kind
    // longer than 8 would make this unsigned subtraction wrap.
    std::string line =
        "    " + folder->kind + std::string(8 - folder->kind.size(), ' ') + "src/" + folder->name;
    // Lines up the arrows: if the longest name is "window", "log" gets 6 - 3 + 2 = 5 spaces. A
    // folder that builds on nothing ends at its name, with no trailing spaces.
    if (!folder->buildsOn.empty())
      line += std::string(width - folder->name.size() + 2, ' ') + "-> " + Joined(folder->buildsOn, ", ");
    out += line + "\n";
  }
  return out;
}

}  // namespace zodizede::layers
