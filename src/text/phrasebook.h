#pragma once
// How the texts a display shows are said. Every layer keeps its own texts
// beside the code that uses them (scan/texts.h, log/texts.h,
// verify/texts.h, history/texts.h, ...), marked for the translators with
// QT_TRANSLATE_NOOP, or QT_TRANSLATE_N_NOOP for a text with a count, in the
// context "zodizede::Texts"; the marks are Qt Linguist's, so that its tools
// find the texts where they live, and this folder defines them as Qt does
// for the engine, which has no Qt.
//
// The engine composes its notices and their details through the display's
// phrasebook: English as written (tests, and whatever reads English), the
// user's language in the window and zodizede-check (translations/texts.h).
// The log never goes through it: its words stay English.

#include <cstdint>
#include <initializer_list>
#include <string>

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x  // as Qt defines it
#endif
#ifndef QT_TRANSLATE_N_NOOP
#define QT_TRANSLATE_N_NOOP(scope, x) x  // likewise
#endif

namespace zodizede {

// A text with a count (%n), as English says it for one and for any other
// count. The displays show the translation of `other`, the text marked for
// the translators, in the form the count takes in the user's language.
struct CountedText {
  const char* one;
  const char* other;
};

class Phrasebook {
 public:
  virtual ~Phrasebook() = default;
  // One of the marked texts; its %s placeholders stay for FillIn.
  virtual std::string Say(const char* text) const;
  // A counted text: its %n replaced by count, in the form count takes.
  virtual std::string Say(const CountedText& text, std::int64_t count) const;
  // A number of seconds with one decimal.
  virtual std::string Seconds(double seconds) const;
  // A moment to the second with its year in full, local time:
  // "2026-12-15 10:20:31" (two checks a minute apart are told apart).
  virtual std::string Date(std::int64_t unixSeconds) const;
};

// The English one: the texts' own words, "1 file", a decimal point, and
// dates as year-month-day.
const Phrasebook& EnglishPhrasebook();

// A marked text with each "%s" replaced by the next value, in turn.
std::string FillIn(const char* format, std::initializer_list<std::string> values);

}  // namespace zodizede
