#pragma once
// How the texts a display shows are said. The engine composes its notices
// and their details from texts.h through the display's phrasebook: English
// as written here (tests, and whatever reads English), the user's language
// in the window and zodizede-check (translations/texts.h). The log never
// goes through it: its words stay English.

#include <cstdint>
#include <string>

#include "scan/texts.h"

namespace zodizede {

class Phrasebook {
 public:
  virtual ~Phrasebook() = default;
  // One of texts.h's marked texts; its %s placeholders stay for FillIn.
  virtual std::string Say(const char* text) const;
  // A counted text: its %n replaced by count, in the form count takes.
  virtual std::string Say(const CountedText& text, std::int64_t count) const;
  // A number of seconds with one decimal.
  virtual std::string Seconds(double seconds) const;
  // A moment to the second with its year in full, local time:
  // "2026-12-15 10:20:31" (two checks a minute apart are told apart).
  virtual std::string Date(std::int64_t unixSeconds) const;
};

// The English one: texts.h's words, "1 file", a decimal point, and dates
// as year-month-day.
const Phrasebook& EnglishPhrasebook();

}  // namespace zodizede
