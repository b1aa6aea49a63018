// The mount tests run the window on the offscreen platform, like the window
// tests.
#include "window.h"

int main(int argc, char** argv) { return zodizede::testing::WindowTestMain(argc, argv); }
