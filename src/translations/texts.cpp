/*
 * Turns a check's results into sentences in the user's language. Each text is looked up in one
 * translation context, and numbers are formatted by the default QLocale before they are put in.
 * The static methods return QString for display, while the phrasebook behind Book wraps the same
 * lookups as std::string in the locale's encoding. Names from the medium are escaped before they
 * enter a sentence.
 */
#include "translations/texts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <cstdio>

#include "scan/progress.h"
#include "text/escape.h"

namespace zodizede {

QString Texts::Engine(const char* text) { return QCoreApplication::translate("zodizede::Texts", text); }

// translate picks the plural form from the count and writes it for %Ln with the locale's digit
// grouping; the count is narrowed to int for that.
QString Texts::Files(std::int64_t files) {
  return QCoreApplication::translate("zodizede::Texts", "%Ln files", nullptr, int(files));
}

QString Texts::ReadErrors(std::int64_t errors) {
  return QCoreApplication::translate("zodizede::Texts", "%Ln read errors", nullptr, int(errors));
}

QString Texts::Megabytes(std::int64_t bytes) {
  // Rounded as printf rounds (the log and the English window agree to the
  // digit), with the locale's decimal sign.
  char number[32];
  std::snprintf(number, sizeof number, "%.1f", static_cast<double>(bytes) / static_cast<double>(kMegabyte));
  const QString text = QString::fromLatin1(number).replace(QLatin1Char('.'), QLocale().decimalPoint());
  // The width of 4 pads only the number, on the left, so that figures below 100 line up; callers
  // that put the result inside a sentence trim it.
  return QCoreApplication::translate("zodizede::Texts", "%1 MB").arg(text, 4);
}

namespace {

class TranslatedPhrasebook : public Phrasebook {
 public:
  std::string Say(const char* text) const override { return Bytes(Texts::Engine(text)); }
  std::string Say(const CountedText& text, std::int64_t count) const override {
    return Bytes(QCoreApplication::translate("zodizede::Texts", text.other, nullptr, int(count)));
  }
  std::string Seconds(double seconds) const override { return Bytes(QLocale().toString(seconds, 'f', 1)); }
  std::string Date(std::int64_t unixSeconds) const override {
    const QLocale locale;
    // The C locale has no custom of its own: year-month-day, as in English.
    if (locale.language() == QLocale::C) return Phrasebook::Date(unixSeconds);
    // The locale's short forms, with the year in full and the seconds.
    QString date = locale.dateFormat(QLocale::ShortFormat);
    // The check is needed because replace changes each "yy" it finds: "dd.MM.yy" becomes
    // "dd.MM.yyyy", but a format that already has "yyyy" would end up with eight.
    if (!date.contains(QStringLiteral("yyyy"))) date.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    QString time = locale.timeFormat(QLocale::ShortFormat);
    // "h:mm AP" becomes "h:mm:ss AP"; a format that already shows seconds stays as it is.
    if (!time.contains(QLatin1Char('s'))) time.replace(QStringLiteral("mm"), QStringLiteral("mm:ss"));
    // The moment is in local time, as in the base class.
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(unixSeconds);
    return Bytes(locale.toString(moment.date(), date) + QLatin1Char(' ') +
                 locale.toString(moment.time(), time));
  }

 private:
  static std::string Bytes(const QString& text) { return text.toLocal8Bit().toStdString(); }
};

}  // namespace

QString Texts::Holding(const layout::Holding& holding, const std::string& fileSystem) {
  const QLocale locale;
  const auto shown = [](const std::string& bytes) {
    // Escaping comes first, on the raw bytes, so that a line break in a name cannot split the
    // one-line description.
    const std::string escaped = EscapeControlCharacters(bytes);
    return QString::fromLocal8Bit(escaped.data(), qsizetype(escaped.size()));
  };
  switch (holding.kind) {
    case layout::HoldingKind::File:
      // The range's end is exclusive, hence the - 1: a range of 512 bytes at file offset 4096 is
      // shown as bytes 4096 to 4607. Passing all values in one arg call also keeps a "%2" inside a
      // path from being taken for a placeholder, which chained calls would do.
      return QCoreApplication::translate("zodizede::Texts", "file %1, its bytes %2 to %3")
          .arg(shown(holding.path), locale.toString(qlonglong(holding.fileOffset)),
               locale.toString(qlonglong(holding.fileOffset + holding.range.end - holding.range.begin - 1)));
    case layout::HoldingKind::Directory: {
      QStringList names;
      for (const std::string& name : holding.listing) names << shown(name);
      // The dots mark a listing that holds only part of the directory's names.
      if (holding.listingCut) names << QStringLiteral("...");
      return QCoreApplication::translate("zodizede::Texts", "directory %1, which lists: %2")
          .arg(shown(holding.path), names.join(QStringLiteral(", ")));
    }
    case layout::HoldingKind::Structure:
      return QCoreApplication::translate("zodizede::Texts", "the %1 file system's %2")
          .arg(shown(fileSystem), shown(holding.structure));
    case layout::HoldingKind::Unused:
      return QCoreApplication::translate("zodizede::Texts", "space the file system does not use");
    // Leaves the switch for the text below, which a value outside the enum reaches too.
    case layout::HoldingKind::Unknown: break;
  }
  return QCoreApplication::translate("zodizede::Texts", "not known what it holds");
}

QString Texts::DeviceBytes(std::int64_t begin, std::int64_t end, std::int64_t sector) {
  const QLocale locale;
  // The exclusive end is turned into the last byte and the last sector: 4096 to 8192 with sectors
  // of 512 gives bytes 4096 to 8191, sectors 8 to 15. sector must not be zero.
  return QCoreApplication::translate("zodizede::Texts", "bytes %1 to %2 (sectors %3 to %4)")
      .arg(locale.toString(qlonglong(begin)), locale.toString(qlonglong(end - 1)),
           locale.toString(qlonglong(begin / sector)), locale.toString(qlonglong(end / sector - 1)));
}

QString Texts::SurfaceCounts(const surface::SurfaceMap& map, double seconds) {
  using surface::Status;
  const QLocale locale;
  // Whatever is no longer untried counts here, unreadable ranges included, so the rate covers more
  // than the "read" figure below, which adds up good and slow bytes only.
  const std::int64_t tried = map.Size() - map.Bytes(Status::Untried);
  // With no time elapsed the rate is shown as 0 instead of dividing by zero.
  const double rate = seconds > 0 ? static_cast<double>(tried) / seconds / kMegabyte : 0;
  return QCoreApplication::translate("zodizede::Texts",
                                     "%1 of %2 read, slow ranges: %3, unreadable ranges: %4, %5 s, %6 MB/s")
      .arg(Megabytes(map.Bytes(Status::Good) + map.Bytes(Status::Slow)).trimmed(),
           Megabytes(map.Size()).trimmed(), locale.toString(qulonglong(map.Ranges(Status::Slow).size())),
           locale.toString(qulonglong(map.Ranges(Status::Unreadable).size())),
           locale.toString(seconds, 'f', 1), locale.toString(rate, 'f', 1));
}

const Phrasebook& Texts::Book() {
  static const TranslatedPhrasebook book;
  return book;
}

}  // namespace zodizede
