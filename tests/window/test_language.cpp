// The program in the user's language: the window started under a German,
// French or Spanish locale loads that translation and shows its notices in
// it; zodizede-check speaks it on the terminal. The window runs as a child
// process with the locale in its environment, exactly as a user starts it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTranslator>

#include <fcntl.h>
#include <sys/stat.h>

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
      {"de_DE.UTF-8",
       "Datum\tDatenträger\tDateisystem\tErgebnis\tDateien\tFehler\tMB/s\tÄnderungen\tKatalognummer\n"},
      {"fr_FR.UTF-8",
       "date\tvolume\tsystème de fichiers\trésultat\tfichiers\terreurs\tMo/s\tchangements\tnuméro de "
       "catalogue\n"},
      {"es_ES.UTF-8",
       "fecha\tvolumen\tsistema de archivos\tresultado\tarchivos\terrores\tMB/s\tcambios\tnúmero de "
       "catálogo\n"},
      {"C.UTF-8", "date\tvolume\ttype\toutcome\tfiles\terrors\tMB/s\tchanges\tcatalogue id\n"},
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

// A card with every kind of finding at once (an unreadable file, a slow
// one, one that differs from its checksum list, one changed since the last
// check) ends in three notices in this order, the serious words first and
// every one with the warning icon; in the user's language.
TEST(Language, EveryKindOfFindingIsThreeNoticesInTheUsersLanguage) {
  ZODIZEDE_REQUIRE_FUSE();
  testing::TestVolume volume(
      {{"a.bin", 70000}, {"s.bin", 70000}, {"m.txt", 6}, {"c.bin", 5000}},
      {testing::Fault::Eio("/a.bin", 4096, 4097), testing::Fault::Slow("/s.bin", 0, 1, 600000)});
  testing::WriteFile(volume.Source("md5sum.txt"),
                     std::string_view("00000000000000000000000000000000  m.txt\n"));
  testing::TempDir data;
  const std::string history = data.Path("h.sqlite");
  const auto check = [&](const char* locale) {
    return RunIn(locale, {QCoreApplication::applicationFilePath().toStdString(), testing::kLanguageChildFlag,
                          volume.Root(), volume.LogPath(), history});
  };
  const testing::RunResult first = check("C.UTF-8");
  ASSERT_TRUE(first.exited) << first.err;
  ASSERT_EQ(first.exitCode, 0) << first.err;

  const std::string c = volume.Source("c.bin");
  struct stat before {};
  ASSERT_EQ(::stat(c.c_str(), &before), 0);
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  struct Said {
    const char* locale;
    const char* shown;  // each notice: its icon's number, its text, its details, "--"
  };
  // QMessageBox::Warning is 2.
  const Said cases[] = {
      {"C.UTF-8",
       "2 Disk checked.\n\n--\n"
       "2 There were errors. See ravide.log for details.\n\n--\n"
       "2 1 file could not be read\n"
       "1 file was slow to read. The medium may be wearing out: copy your files from it soon.\n"
       "1 file differs from the checksum lists on the medium.\n"
       "Since the check of DATE: 1 file changed although its size and date did not\n"
       "Damaged files:\nROOT/a.bin: reads to byte 4096 of 70000 (5%)\n\n"
       "Slow to read:\nROOT/s.bin: slowest block 0.6 s at byte 0, 1 slow block\n\n"
       "Differ:\nROOT/m.txt\n\n"
       "Changed although size and date did not:\n  c.bin\n\n"
       "Log: LOG\n--\n"},
      {"de_DE.UTF-8",
       "2 Datenträger geprüft.\n\n--\n"
       "2 Es gab Fehler. Einzelheiten stehen in ravide.log.\n\n--\n"
       "2 1 Datei ließ sich nicht lesen\n"
       "1 Datei ließ sich nur langsam lesen. Das Medium nutzt sich vielleicht ab: Kopieren Sie Ihre Dateien "
       "bald davon.\n"
       "1 Datei weicht von den Prüfsummenlisten auf dem Medium ab.\n"
       "Seit der Prüfung vom DATE: 1 Datei hat sich verändert, obwohl Größe und Datum gleich blieben\n"
       "Beschädigte Dateien:\nROOT/a.bin: lesbar bis Byte 4096 von 70000 (5 %)\n\n"
       "Nur langsam lesbar:\nROOT/s.bin: langsamster Block 0,6 s bei Byte 0, 1 langsamer Block\n\n"
       "Abweichend:\nROOT/m.txt\n\n"
       "Verändert, obwohl Größe und Datum gleich blieben:\n  c.bin\n\n"
       "Protokoll: LOG\n--\n"},
  };
  char fill = 'p';
  for (const Said& said : cases) {
    SCOPED_TRACE(said.locale);
    // New bytes in c.bin with its size and time as before: changed since
    // the check before this one, which nobody wrote.
    testing::WriteFile(c, std::string(5000, fill++));
    ASSERT_EQ(::utimensat(AT_FDCWD, c.c_str(), times, 0), 0);
    const testing::RunResult run = check(said.locale);
    ASSERT_TRUE(run.exited) << run.err;
    ASSERT_EQ(run.exitCode, 0) << run.err;
    QString shown = QString::fromStdString(run.out);
    shown.replace(QString::fromStdString(volume.MountPoint()), QStringLiteral("ROOT"))
        .replace(QString::fromStdString(volume.LogPath()), QStringLiteral("LOG"))
        .replace(QRegularExpression(
                     QStringLiteral("(\\d{4}-\\d\\d-\\d\\d|\\d\\d\\.\\d\\d\\.\\d{4}) \\d\\d:\\d\\d:\\d\\d")),
                 QStringLiteral("DATE"));
    EXPECT_EQ(shown.toStdString(), said.shown);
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
