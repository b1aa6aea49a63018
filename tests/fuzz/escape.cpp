// Names from the medium as the log, the terminal, --json and the reports
// write them. The one-line escape reads back to the same bytes (through the
// reader of a rescue folder's record) and leaves no control byte; the JSON string is valid UTF-8 that a JSON
// reader takes, and gives back valid UTF-8 names exactly; the markup is text an XML reader takes, and gives
// back the one-line escape.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <cctype>
#include <optional>
#include <string>

#include "cli/json.h"
#include "fuzzing.h"
#include "text/escape.h"

namespace {

// The escaped form read back, as a rescue folder's record is read; nothing
// where the form is not one the escape writes.
std::optional<std::string> ReadBack(std::string_view escaped) {
  std::string out;
  if (!zodizede::UnescapeControlCharacters(escaped, out)) return std::nullopt;
  return out;
}

// The markup's text back to the one-line escape: the markup writes a byte
// that is not UTF-8 as \xHH, where the one-line escape keeps it as it is.
std::string WithoutMarkupBytes(std::string_view text) {
  const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
      out += "\\\\";
      ++i;
    } else if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' && hex(text[i + 2]) &&
               hex(text[i + 3]) && std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16) >= 0x80) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16));
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool ValidUtf8(std::string_view bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString decoded = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  return !decoder.hasError();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view name = zodizede::fuzz::Text(data, size);

  const std::string escaped = zodizede::EscapeControlCharacters(name);
  for (const char c : escaped) {
    const auto byte = static_cast<unsigned char>(c);
    ZODIZEDE_REQUIRE(byte >= 0x20 && byte != 0x7f);
  }
  ZODIZEDE_REQUIRE(ReadBack(escaped) == std::string(name));

  const std::string json = "[" + zodizede::cli::JsonString(name) + "]";
  ZODIZEDE_REQUIRE(ValidUtf8(json));
  for (const char c : json) ZODIZEDE_REQUIRE(static_cast<unsigned char>(c) >= 0x20);
  QJsonParseError error;
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray(json.data(), static_cast<qsizetype>(json.size())), &error);
  ZODIZEDE_REQUIRE(error.error == QJsonParseError::NoError && document.isArray());
  const QString read = document.array().at(0).toString();
  if (ValidUtf8(name)) {
    const QByteArray back = read.toUtf8();
    ZODIZEDE_REQUIRE(std::string_view(back.constData(), static_cast<std::size_t>(back.size())) == name);
  } else {
    // Each byte that is not UTF-8 stands for one character: never fewer.
    ZODIZEDE_REQUIRE(read.size() <= static_cast<qsizetype>(name.size()));
  }

  const std::string markup = zodizede::MarkupName(name);
  ZODIZEDE_REQUIRE(ValidUtf8(markup));
  const std::string element = "<n>" + markup + "</n>";
  QXmlStreamReader xml(QByteArray(element.data(), static_cast<qsizetype>(element.size())));
  ZODIZEDE_REQUIRE(xml.readNextStartElement());
  const QByteArray text = xml.readElementText().toUtf8();
  ZODIZEDE_REQUIRE(!xml.hasError());
  ZODIZEDE_REQUIRE(ReadBack(WithoutMarkupBytes(std::string_view(
                       text.constData(), static_cast<std::size_t>(text.size())))) == std::string(name));
  return 0;
}
