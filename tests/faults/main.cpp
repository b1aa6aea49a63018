// The fault matrix binary. Without arguments it runs the matrix as
// GoogleTest tests; --markdown prints the "What happens when..." page made
// from the same table; --close-child plays the whole window program for the
// cases that close it mid-check (tests/support/window.h).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "matrix.h"
#include "window.h"

#ifdef ZODIZEDE_TSAN_SUPPRESSIONS
// Read by ThreadSanitizer at start-up, in this binary and its window children;
// TSAN_OPTIONS given in the environment still come on top.
extern "C" const char* __tsan_default_options() { return "suppressions=" ZODIZEDE_TSAN_SUPPRESSIONS; }
#endif

int main(int argc, char** argv) {
#ifdef ZODIZEDE_TSAN_SUPPRESSIONS
  // For the zodizede-check children: their Qt D-Bus thread is as invisible
  // to the sanitizer as ours.
  setenv("TSAN_OPTIONS", "suppressions=" ZODIZEDE_TSAN_SUPPRESSIONS, 0);
#endif
#ifdef ZODIZEDE_LSAN_SUPPRESSIONS
  // For the fault filesystem servers the tests start: they inherit it.
  setenv("LSAN_OPTIONS", "suppressions=" ZODIZEDE_LSAN_SUPPRESSIONS, 0);
#endif
  if (argc == 2 && std::strcmp(argv[1], "--markdown") == 0) {
    const std::string page = zodizede::faults::Markdown();
    std::fwrite(page.data(), 1, page.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  return zodizede::testing::WindowTestMain(argc, argv);
}
