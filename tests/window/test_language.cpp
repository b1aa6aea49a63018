// The program in the user's language: the window started under a German,
// French or Spanish locale loads that translation and shows its notices in
// it; zodizede-check speaks it on the terminal. The window runs as a child
// process with the locale in its environment, exactly as a user starts it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include <string>
#include <string_view>
#include <vector>

#include "history/texts.h"
#include "scan/texts.h"
#include "verify/texts.h"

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
  // the notice (a machine without a drive to check), its caption and its
  // button, whose text comes from Qt's own translations.
  const Case cases[] = {
      {"de_DE.UTF-8",
       "&Prüfen\n&Laufwerk:\n Gelesen\nEs gibt kein CD-, DVD-, USB- oder Kartenlaufwerk zu prüfen. Legen Sie "
       "eine "
       "Disc ein oder stecken Sie einen USB-Stick oder ein Kartenlesegerät an, und wählen Sie es in der "
       "Liste "
       "„Laufwerk“.\nInfo\nOK\n"},
      {"fr_FR.UTF-8",
       "&Vérifier\n&Lecteur :\n Lu\nIl n’y a aucun lecteur CD, DVD, USB ou de cartes à vérifier. Insérez un "
       "disque, ou branchez une clé USB ou un lecteur de cartes, et choisissez-le dans la liste « Lecteur "
       "».\n"
       "Information\nOK\n"},
      {"es_ES.UTF-8",
       "&Comprobar\n&Unidad:\n Leído\nNo hay ninguna unidad de CD, DVD, USB o tarjetas que comprobar. "
       "Inserte un "
       "disco, o conecte una memoria USB o un lector de tarjetas, y elíjalo en la lista "
       "«Unidad».\nInformación\nAceptar\n"},
      // No translation for the language: English, as the program is written.
      {"ja_JP.UTF-8",
       "&Check\n&Drive:\n Read\nThere is no CD, DVD, USB or card drive to check. Insert a disc, or plug in a "
       "USB "
       "stick or a card reader, and choose it in the Drive list.\nInfo\nOK\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const testing::RunResult run =
        RunIn(c.locale, {QCoreApplication::applicationFilePath().toStdString(), testing::kLanguageChildFlag,
                         ZODIZEDE_FIXTURES "/sysroot/fixed-and-network"});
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

// A check's closing lines on the terminal: the notices, the summary with its
// plurals and the checksum line, in the user's language (here one file
// differs from the volume's md5sum.txt).
TEST(Language, CheckToolSummaryFollowsTheLocale) {
  testing::TempDir volume;
  testing::WriteFile(volume.Path("a.txt"), std::string_view("hello\n"));
  testing::WriteFile(volume.Path("md5sum.txt"),
                     std::string_view("00000000000000000000000000000000  a.txt\n"));
  struct Said {
    const char* locale;
    std::vector<std::string> lines;
  };
  const Said cases[] = {
      {"de_DE.UTF-8",
       {"Datenträger geprüft.\n", "\n2 Dateien, ", " gelesen, 0 Lesefehler, ",
        "\nPrüfsummenlisten: 1, Dateien verglichen: 0, abweichend: 1, fehlen: 0\n"}},
      {"fr_FR.UTF-8",
       {"Disque vérifié.\n", "\n2 fichiers, ", " 0 erreur de lecture, ",
        "\nlistes de sommes de contrôle : 1, fichiers vérifiés : 0, différents : 1, manquants : 0\n"}},
      {"es_ES.UTF-8",
       {"Disco comprobado.\n", "\n2 archivos, ", " 0 errores de lectura, ",
        "\nlistas de sumas de comprobación: 1, archivos verificados: 0, difieren: 1, faltan: 0\n"}},
      {"C.UTF-8",
       {"Disk checked.\n", "\n2 files, ", " read, 0 read errors, ",
        "\nchecksum lists: 1, files verified: 0, differ: 1, missing: 0\n"}},
  };
  for (const Said& c : cases) {
    SCOPED_TRACE(c.locale);
    const testing::RunResult run = RunIn(c.locale, {ZODIZEDE_CHECK, "--no-log", volume.Path()});
    ASSERT_TRUE(run.exited) << run.err;
    EXPECT_EQ(run.exitCode, 1) << run.err;  // a file differs from its list
    for (const std::string& line : c.lines)
      EXPECT_NE(run.err.find(line), std::string::npos) << line << "\n" << run.err;
  }
}

// The record of checks as zodizede-check --history lists it: its headings in
// the user's language (an empty record has nothing else).
TEST(Language, CheckToolHistoryTableFollowsTheLocale) {
  testing::TempDir data;
  const Case cases[] = {
      {"de_DE.UTF-8", "Datum\tDatenträger\tDateisystem\tErgebnis\tDateien\tFehler\tMB/s\tÄnderungen\n"},
      {"fr_FR.UTF-8", "date\tvolume\tsystème de fichiers\trésultat\tfichiers\terreurs\tMo/s\tchangements\n"},
      {"es_ES.UTF-8", "fecha\tvolumen\tsistema de archivos\tresultado\tarchivos\terrores\tMB/s\tcambios\n"},
      {"C.UTF-8", "date\tvolume\ttype\toutcome\tfiles\terrors\tMB/s\tchanges\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const testing::RunResult run =
        RunIn(c.locale, {ZODIZEDE_CHECK, "--history=" + data.Path("h.sqlite"), "--history"});
    ASSERT_TRUE(run.exited) << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, c.shown);
  }
}

// Every text with a count, in every language shipped, has its forms: a
// missing one would show the English source, "1 files were slow".
TEST(Language, CountedTextsHaveTheirFormsInEveryLanguage) {
  std::vector<CountedText> counted = {kSlowFiles, kSlowFileFormat, kChecksumDiffer, kChecksumMissing,
                                      kChecksumAlsoMissing};
  for (const ChangeTexts& change : kChangeTexts) counted.push_back(change.count);
  const auto english = [](const char* text, int count) {
    return QString::fromUtf8(text).replace(QStringLiteral("%n"), QString::number(count));
  };
  for (const char* language : {"de", "fr", "es", "en"}) {
    SCOPED_TRACE(language);
    QTranslator translator;
    ASSERT_TRUE(translator.load(
        QStringLiteral(":/zodizede/translations/zodizede_%1.qm").arg(QLatin1String(language))));
    for (const CountedText& text : counted) {
      SCOPED_TRACE(text.other);
      const QString one = translator.translate("zodizede::Texts", text.other, nullptr, 1);
      const QString many = translator.translate("zodizede::Texts", text.other, nullptr, 2);
      ASSERT_FALSE(one.isEmpty());
      ASSERT_FALSE(many.isEmpty());
      EXPECT_TRUE(one.contains(QStringLiteral("%n")) && many.contains(QStringLiteral("%n")));
      EXPECT_NE(one, many);
      if (std::string(language) == "en") {
        // English's forms are the engine's own, word for word.
        EXPECT_EQ(QString(one).replace(QStringLiteral("%n"), QStringLiteral("1")), english(text.one, 1));
        EXPECT_EQ(QString(many).replace(QStringLiteral("%n"), QStringLiteral("2")), english(text.other, 2));
      }
    }
  }
}

}  // namespace
}  // namespace zodizede
