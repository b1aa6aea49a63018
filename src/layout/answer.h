#pragma once
// What passes between WhatRangesHold and its helper, as lines of text: the
// ranges asked on the helper's standard input, what they hold on its
// standard output. Names travel as hexadecimal, so that every byte a medium
// may hold in a name survives and no line can be broken by one. The answer
// comes from a process that parsed hostile bytes: it is read as hostile
// too (bounded lines and counts, every range inside an asked one).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/layout.h"

namespace zodizede::layout {

// At most this many holdings in one answer, on both sides.
inline constexpr std::size_t kHoldingLimit = 200000;

// Sorted, overlaps merged, empty and negative ranges dropped.
std::vector<Range> Normalized(std::vector<Range> ranges);

// The request: "range BEGIN END" lines and "end".
std::string WriteRequest(const std::vector<Range>& ranges);
// At most `limit` ranges, normalized; nothing when it is not a request.
std::optional<std::vector<Range>> ReadRequest(std::string_view text, std::size_t limit);

// The answer: "filesystem HEX", one line per holding ("file BEGIN END
// OFFSET HEXPATH", "directory BEGIN END HEXPATH" followed by its "name HEX"
// lines and "cut" when the listing was cut, "structure BEGIN END HEXNAME",
// "unused BEGIN END", "unknown BEGIN END"), and "end".
std::string WriteAnswer(const Layout& layout);
// The file system and holdings of an answer, the holdings sorted; nothing
// when it is not a whole answer to `asked` (normalized): a line too long,
// more holdings than `holdingLimit`, a range outside the asked ones, a
// listing longer than kListingLimit, no "end".
std::optional<Layout> ReadAnswer(std::string_view text, const std::vector<Range>& asked,
                                 std::size_t holdingLimit);

}  // namespace zodizede::layout
