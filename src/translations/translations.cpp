#include "translations/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zodizede {

void InstallTranslations() {
  static QTranslator* translator = nullptr;
  if (translator != nullptr) return;
  // Qt's own texts (the notices' buttons, "Show Details..."), from the
  // distribution's Qt translations where they are installed.
  auto* qt = new QTranslator(QCoreApplication::instance());
  if (qt->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(qt);
  translator = new QTranslator(QCoreApplication::instance());
  // The installed files first, so that a distribution can bring newer ones;
  // the copy built into the program otherwise (an uninstalled build).
  const QString places[] = {QStringLiteral(ZODIZEDE_TRANSLATIONS_DIR),
                            QStringLiteral(":/zodizede/translations")};
  for (const QString& place : places)
    if (translator->load(QLocale(), QStringLiteral("zodizede"), QStringLiteral("_"), place)) {
      QCoreApplication::installTranslator(translator);
      return;
    }
  for (const QString& place : places)
    if (translator->load(QStringLiteral("zodizede_en"), place)) {
      QCoreApplication::installTranslator(translator);
      return;
    }
}

std::string PageLanguage() {
  const QLocale locale;
  if (locale.language() == QLocale::C || locale.language() == QLocale::English) return {};
  return locale.bcp47Name().toStdString();
}

}  // namespace zodizede
