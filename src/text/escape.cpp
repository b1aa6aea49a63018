#include "text/escape.h"

#include "text/utf8.h"

namespace zodizede {

namespace {

void AppendHex(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xf];
}

}  // namespace

std::string EscapeControlCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (byte >= 0x20 && byte != 0x7f) {
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      AppendHex(out, byte);
    }
  }
  return out;
}

std::string MarkupText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80) {
      // U+FFFE and U+FFFF are UTF-8 but no character an XML file may hold.
      std::size_t length = Utf8SequenceLength(text, i);
      if (length == 3 && byte == 0xef && static_cast<unsigned char>(text[i + 1]) == 0xbf &&
          static_cast<unsigned char>(text[i + 2]) >= 0xbe)
        length = 0;
      if (length == 0) {
        AppendHex(out, byte);
        ++i;
      } else {
        out.append(text, i, length);
        i += length;
      }
      continue;
    }
    switch (byte) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      case '\t':
      case '\n':
      case '\r': out += static_cast<char>(byte); break;
      default:
        if (byte < 0x20)
          AppendHex(out, byte);
        else
          out += static_cast<char>(byte);
    }
    ++i;
  }
  return out;
}

std::string MarkupName(std::string_view name) { return MarkupText(EscapeControlCharacters(name)); }

}  // namespace zodizede
