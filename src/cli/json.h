#pragma once
// Just enough JSON for the tool's one report object.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zodizede::cli {

// text as a JSON string literal, quotes included. Names come from the file
// system as bytes: valid UTF-8 passes through, control characters are
// escaped, and every byte that is not part of valid UTF-8 becomes \u00XX
// (its Latin-1 reading), so the output is always valid JSON.
std::string JsonString(std::string_view text);

// Builds one object, member by member, in the order given.
class JsonObject {
 public:
  JsonObject& Add(std::string_view key, std::string_view value);
  JsonObject& Add(std::string_view key, const char* value) { return Add(key, std::string_view(value)); }
  JsonObject& Add(std::string_view key, std::int64_t value);
  JsonObject& Add(std::string_view key, double value, int decimals);
  JsonObject& AddNull(std::string_view key);
  JsonObject& AddBool(std::string_view key, bool value);
  JsonObject& Add(std::string_view key, const std::vector<std::string>& values);
  JsonObject& Add(std::string_view key, const JsonObject& value);
  JsonObject& Add(std::string_view key, const std::vector<JsonObject>& values);
  // Pairs of numbers as two-element arrays, one a line.
  JsonObject& Add(std::string_view key, const std::vector<std::pair<std::int64_t, std::int64_t>>& pairs);
  // The object, pretty-printed with two-space indents, ending in a newline.
  std::string Text() const;

 private:
  JsonObject& Raw(std::string_view key, std::string value);
  std::vector<std::pair<std::string, std::string>> members_;
};

}  // namespace zodizede::cli
