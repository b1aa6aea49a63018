/*
 * Makes arbitrary bytes fit for display or markup, and reads the display form back.
 * EscapeControlCharacters spells backslashes and control bytes as escapes, and
 * UnescapeControlCharacters accepts only those same spellings, so a text has exactly one escaped
 * form. MarkupText works separately on markup characters and on bytes that are not valid UTF-8,
 * and MarkupName chains the two escapes.
 */
#include "text/escape.h"

#include "text/utf8.h"

namespace zodizede {

namespace {

// Two lower-case digits every time, as UnescapeControlCharacters demands: byte 27 becomes \x1b.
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
    // Where char is signed, bytes from 0x80 up would compare as negative and UTF-8 text would be
    // escaped as control bytes.
    const auto byte = static_cast<unsigned char>(c);
    // Doubled so that a literal backslash followed by n stays distinct from an escaped newline.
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

// On false, out keeps what was decoded before the bad spot. Since out is cleared first, text must
// not view it.
bool UnescapeControlCharacters(std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  const auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7f) return false;
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return false;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'x': {
        // Here i stands on the x, and the digits are the two characters after it: in the four
        // characters \x1b, i is 1 and the last digit sits at 3, just in range.
        if (i + 2 >= text.size()) return false;
        const int high = hex(text[i + 1]);
        const int low = hex(text[i + 2]);
        if (high < 0 || low < 0) return false;
        const auto value = static_cast<unsigned char>(high * 16 + low);
        // Only what the escape writes as \xHH: other bytes stand as themselves.
        if (value >= 0x20 && value != 0x7f) return false;
        if (value == '\n' || value == '\t' || value == '\r') return false;
        out += static_cast<char>(value);
        i += 2;
        break;
      }
      default: return false;
    }
  }
  return true;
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
      // A rejected sequence gives up one byte at a time: U+FFFE (ef bf be) starts as \xef, and the
      // bytes after it are then judged on their own.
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

// Control characters go first, because MarkupText would let tabs and line breaks through and split
// a name over lines.
std::string MarkupName(std::string_view name) { return MarkupText(EscapeControlCharacters(name)); }

}  // namespace zodizede
