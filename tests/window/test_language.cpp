// The program in the user's language: the window started under a German,
// French or Spanish locale loads that translation and shows its notices in
// it; zodizede-check speaks it on the terminal. The window runs as a child
// process with the locale in its environment, exactly as a user starts it.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "window.h"

namespace zodizede {
namespace {

using namespace std::chrono_literals;

// Runs a program as a user with this locale starts it, and gives its output.
testing::RunResult RunIn(const char* locale, const std::vector<std::string>& argv) {
  testing::RunOptions options;
  options.environment = {{"LANG", locale}};
  options.unsetEnvironment = {"LANGUAGE", "LC_ALL", "LC_MESSAGES"};
  return testing::Run(argv, 60s, options);
}

struct Case {
  const char* locale;
  const char* shown;
};

TEST(Language, WindowFollowsTheLocale) {
  // What the child prints: Check, the drive list's caption, a grid heading,
  // the notice and its caption.
  const Case cases[] = {
      {"de_DE.UTF-8", "&Prüfen\n&Laufwerk:\n Gelesen\nDer Vorgang war nicht erfolgreich.\nInfo\n"},
      {"fr_FR.UTF-8", "&Vérifier\n&Lecteur :\n Lu\nL’opération n’a pas réussi.\nInformation\n"},
      {"es_ES.UTF-8", "&Comprobar\n&Unidad:\n Leído\nLa operación no se completó.\nInformación\n"},
      // No translation for the language: English, as the program is written.
      {"ja_JP.UTF-8", "&Check\n&Drive:\n Read\nOperation was not successfull.\nInfo\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const testing::RunResult run = RunIn(c.locale, {QCoreApplication::applicationFilePath().toStdString(),
                                                    testing::kLanguageChildFlag, ZODIZEDE_FIXTURES "/sysroot/fixed-and-network"});
    ASSERT_TRUE(run.exited) << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, c.shown);
  }
}

TEST(Language, CheckToolFollowsTheLocale) {
  // The first line of --help.
  const Case cases[] = {
      {"de_DE.UTF-8", "Aufruf: zodizede-check [OPTION]... [ZIEL]"},
      {"fr_FR.UTF-8", "Usage : zodizede-check [OPTION]... [CIBLE]"},
      {"es_ES.UTF-8", "Uso: zodizede-check [OPCIÓN]... [DESTINO]"},
      {"C.UTF-8", "Usage: zodizede-check [OPTION]... [TARGET]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const testing::RunResult run = RunIn(c.locale, {ZODIZEDE_CHECK, "--help"});
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), c.shown);
  }
}

}  // namespace
}  // namespace zodizede
