// The fault matrix binary. Without arguments it runs the matrix as
// GoogleTest tests; --markdown prints the "What happens when..." page made
// from the same table; --window-child plays the whole window program for the
// cases that close it mid-check.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "matrix.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--markdown") == 0) {
    const std::string page = zodizede::faults::Markdown();
    std::fwrite(page.data(), 1, page.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "--window-child") == 0) return zodizede::faults::RunWindowChild(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
