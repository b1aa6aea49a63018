// The window tests run a real QApplication on the offscreen platform, in
// English whatever the machine's locale, with the program's translations as
// it loads them. The same binary, started with --close-child or
// --language-child, plays the whole program for the tests that close the
// window during a check (test_close.cpp) and that run it in another language
// (test_language.cpp).
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <cstring>

#include "translations/translations.h"

int RunCloseChild(int argc, char** argv);
int RunLanguageChild(int argc, char** argv);

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const bool languageChild = argc > 1 && std::strcmp(argv[1], "--language-child") == 0;
  if (!languageChild) {
    unsetenv("LANGUAGE");
    setenv("LC_ALL", "C.UTF-8", 1);
  }
  QApplication application(argc, argv);
  zodizede::InstallTranslations();
  if (languageChild) return RunLanguageChild(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "--close-child") == 0) return RunCloseChild(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
