/*
 * Gives the plain wording: the base class returns texts as written and formats counts, seconds and
 * dates itself, so a derived phrasebook overrides what its language needs, while FillIn puts
 * values into a finished text.
 */
#include "text/phrasebook.h"

#include <cstdio>
#include <ctime>

namespace zodizede {

std::string Phrasebook::Say(const char* text) const { return text; }

std::string Phrasebook::Say(const CountedText& text, std::int64_t count) const {
  std::string said = count == 1 ? text.one : text.other;
  const std::string number = std::to_string(count);
  for (std::size_t at = said.find("%n"); at != std::string::npos; at = said.find("%n", at + number.size()))
    said.replace(at, 2, number);
  return said;
}

std::string Phrasebook::Seconds(double seconds) const {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", seconds);
  return text;
}

std::string Phrasebook::Date(std::int64_t unixSeconds) const {
  const std::time_t time = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  // A time that cannot be broken down is shown as its bare number of seconds.
  if (localtime_r(&time, &local) == nullptr) return std::to_string(unixSeconds);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

const Phrasebook& EnglishPhrasebook() {
  static const Phrasebook english;
  return english;
}

std::string FillIn(const char* format, std::initializer_list<std::string> values) {
  std::string text = format;
  std::size_t at = 0;
  for (const std::string& value : values) {
    at = text.find("%s", at);
    // Surplus values are dropped; surplus placeholders stay in the text.
    if (at == std::string::npos) break;
    text.replace(at, 2, value);
    // Stepping over the value keeps a "%s" inside it from being filled: "%s, %s" with "a%s" and
    // "b" gives "a%s, b".
    at += value.size();
  }
  return text;
}

}  // namespace zodizede
