#include "translations/texts.h"

#include <QCoreApplication>
#include <QLocale>

#include <cstdio>

#include "scan/progress.h"

namespace zodizede {

QString Texts::Engine(const std::string& english) {
  return QCoreApplication::translate("zodizede::Texts", english.c_str());
}

QString Texts::Files(std::int64_t files) { return QCoreApplication::translate("zodizede::Texts", "%Ln files", nullptr, int(files)); }

QString Texts::ReadErrors(std::int64_t errors) { return QCoreApplication::translate("zodizede::Texts", "%Ln read errors", nullptr, int(errors)); }

QString Texts::Megabytes(std::int64_t bytes) {
  // Rounded as printf rounds (the log and the English window agree to the
  // digit), with the locale's decimal sign.
  char number[32];
  std::snprintf(number, sizeof number, "%.1f", static_cast<double>(bytes) / static_cast<double>(kMegabyte));
  const QString text = QString::fromLatin1(number).replace(QLatin1Char('.'), QLocale().decimalPoint());
  return QCoreApplication::translate("zodizede::Texts", "%1 MB").arg(text, 4);
}

}  // namespace zodizede
