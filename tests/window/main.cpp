// The window tests run a real QApplication on the offscreen platform. The
// same binary, started with --close-child, plays the whole program for the
// tests that close the window during a check (see test_close.cpp).
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <cstring>

int RunCloseChild(int argc, char** argv);

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "--close-child") == 0) return RunCloseChild(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
