#pragma once
// How a name from the medium is written where a person or a file reads it:
// the log, a notice's details, the terminal. Escaped once, where it is
// written out; JSON has its own escaping.

#include <string>
#include <string_view>

namespace zodizede {

// Names as the file system gives their bytes, but with control characters
// written as \n, \t, \r or \xHH, so that one entry stays one line, and a
// backslash written as \\, so that every escaped name maps back to exactly
// one name.
std::string EscapeControlCharacters(std::string_view text);

}  // namespace zodizede
