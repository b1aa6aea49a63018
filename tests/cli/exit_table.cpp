// Prints the README's table of exit statuses (--markdown); scripts/exit-table
// puts it between its markers.
#include <cstdio>
#include <cstring>
#include <string>

#include "exittable.h"

int main(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], "--markdown") != 0) {
    std::fprintf(stderr, "usage: %s --markdown\n", argv[0]);
    return 64;
  }
  const std::string page = zodizede::cli::ExitStatusMarkdown();
  std::fwrite(page.data(), 1, page.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
