// Every input the layout target found or was seeded with, read again as the
// surface scan reads a device: through the confined helper process, under
// its time and memory bounds. A crafted image may end the helper, never the
// caller, and never past the bound.
//   layout_replay HELPER SECONDS FOLDER...

#include <dirent.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "layout/layout.h"

namespace {

std::vector<std::string> Inputs(const std::string& folder) {
  std::vector<std::string> found;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return found;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string path = folder + "/" + entry->d_name;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) found.push_back(path);
  }
  ::closedir(dir);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zodizede::layout;
  if (argc < 4) {
    std::fprintf(stderr, "usage: layout_replay HELPER SECONDS FOLDER...\n");
    return 64;
  }
  LayoutOptions options;
  options.helper = argv[1];
  options.bounds.time = std::chrono::seconds(std::atoi(argv[2]));
  // What the caller may add to the bound: killing and reaping the helper.
  const auto slack = std::chrono::seconds(2);
  int inputs = 0, named = 0, late = 0;
  std::map<std::string, int> unnamed;
  auto slowest = std::chrono::steady_clock::duration::zero();
  for (int i = 3; i < argc; ++i) {
    for (const std::string& input : Inputs(argv[i])) {
      struct stat st {};
      if (::stat(input.c_str(), &st) != 0) continue;
      ++inputs;
      const auto start = std::chrono::steady_clock::now();
      const Layout layout = WhatRangesHold(input, {{0, st.st_size + 4096}}, options);
      const auto took = std::chrono::steady_clock::now() - start;
      slowest = std::max(slowest, took);
      if (took > options.bounds.time + slack) {
        ++late;
        std::fprintf(
            stderr, "past the bound (%lld ms): %s\n",
            static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()),
            input.c_str());
      }
      if (layout.named)
        ++named;
      else
        ++unnamed[layout.why != nullptr ? layout.why : "?"];
    }
  }
  std::printf(
      "layout through its helper: %d inputs, %d named, slowest %lld ms, %d past the bound\n", inputs, named,
      static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count()), late);
  for (const auto& [why, count] : unnamed) std::printf("  %d unnamed: %s\n", count, why.c_str());
  return late == 0 ? 0 : 1;
}
