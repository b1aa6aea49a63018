// The window tests run a real QApplication on the offscreen platform. The
// same binary, started with --close-child, plays the whole program for the
// tests that close the window during a check (see test_close.cpp).
#include "window.h"

int main(int argc, char** argv) { return zodizede::testing::WindowTestMain(argc, argv); }
