#include "cli/json.h"

#include <cmath>
#include <cstdio>

#include "text/utf8.h"

namespace zodizede::cli {

namespace {

void AppendUnicodeEscape(std::string& out, unsigned unit) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xf];
}

// U+FEFF read as a byte order mark is dropped by some readers (Qt's among
// them) when it opens a string; escaped, every reader keeps it.
constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      switch (byte) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
          if (byte < 0x20 || byte == 0x7f)
            AppendUnicodeEscape(out, byte);
          else
            out += static_cast<char>(byte);
      }
      ++i;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(text, i);
    if (length == 0) {
      AppendUnicodeEscape(out, byte);
      ++i;
    } else if (text.substr(i, length) == kByteOrderMark) {
      AppendUnicodeEscape(out, 0xfeff);
      i += length;
    } else {
      out.append(text, i, length);
      i += length;
    }
  }
  out += '"';
  return out;
}

JsonObject& JsonObject::Raw(std::string_view key, std::string value) {
  members_.emplace_back(JsonString(key), std::move(value));
  return *this;
}

JsonObject& JsonObject::Add(std::string_view key, std::string_view value) {
  return Raw(key, JsonString(value));
}

JsonObject& JsonObject::Add(std::string_view key, std::int64_t value) {
  return Raw(key, std::to_string(value));
}

JsonObject& JsonObject::Add(std::string_view key, double value, int decimals) {
  // JSON has no NaN or infinity.
  if (!std::isfinite(value)) return AddNull(key);
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return Raw(key, text);
}

JsonObject& JsonObject::AddNull(std::string_view key) { return Raw(key, "null"); }

JsonObject& JsonObject::AddBool(std::string_view key, bool value) {
  return Raw(key, value ? "true" : "false");
}

JsonObject& JsonObject::Add(std::string_view key, const std::vector<std::string>& values) {
  if (values.empty()) return Raw(key, "[]");
  std::string array = "[\n";
  for (std::size_t i = 0; i < values.size(); ++i) {
    array += "    " + JsonString(values[i]);
    array += i + 1 < values.size() ? ",\n" : "\n";
  }
  array += "  ]";
  return Raw(key, std::move(array));
}

namespace {

// text, a value printed at the top level, moved in by indent spaces.
std::string Indented(std::string text, std::size_t indent) {
  if (!text.empty() && text.back() == '\n') text.pop_back();
  const std::string margin(indent, ' ');
  std::string out;
  for (const char c : text) {
    out += c;
    if (c == '\n') out += margin;
  }
  return out;
}

}  // namespace

JsonObject& JsonObject::Add(std::string_view key, const JsonObject& value) {
  return Raw(key, Indented(value.Text(), 2));
}

JsonObject& JsonObject::Add(std::string_view key, const std::vector<JsonObject>& values) {
  if (values.empty()) return Raw(key, "[]");
  std::string array = "[\n";
  for (std::size_t i = 0; i < values.size(); ++i) {
    array += "    " + Indented(values[i].Text(), 4);
    array += i + 1 < values.size() ? ",\n" : "\n";
  }
  array += "  ]";
  return Raw(key, std::move(array));
}

JsonObject& JsonObject::Add(std::string_view key,
                            const std::vector<std::pair<std::int64_t, std::int64_t>>& pairs) {
  if (pairs.empty()) return Raw(key, "[]");
  std::string array = "[\n";
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    char pair[48];
    std::snprintf(pair, sizeof pair, "[%lld, %lld]", static_cast<long long>(pairs[i].first),
                  static_cast<long long>(pairs[i].second));
    array += std::string("    ") + pair;
    array += i + 1 < pairs.size() ? ",\n" : "\n";
  }
  array += "  ]";
  return Raw(key, std::move(array));
}

std::string JsonObject::Text() const {
  std::string out = "{\n";
  for (std::size_t i = 0; i < members_.size(); ++i) {
    out += "  " + members_[i].first + ": " + members_[i].second;
    out += i + 1 < members_.size() ? ",\n" : "\n";
  }
  out += "}\n";
  return out;
}

}  // namespace zodizede::cli
