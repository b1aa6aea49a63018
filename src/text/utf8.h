#pragma once
// Names from a medium are bytes; where they are written as UTF-8 text
// (JSON, a page, an XML file), the bytes that are not are escaped.

#include <cstddef>
#include <string_view>

namespace zodizede {

// Length of the valid UTF-8 sequence starting at text[i], or 0 when the byte
// there does not start one (stray continuation, overlong form, surrogate,
// beyond U+10FFFF, cut short).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i);

}  // namespace zodizede
