#pragma once
// How a name from the medium is written where a person or a file reads it:
// the log, a notice's details, the terminal. Escaped once, where it is
// written out; JSON has its own escaping, pages and XML files theirs.

#include <string>
#include <string_view>

namespace zodizede {

// Names as the file system gives their bytes, but with control characters
// written as \n, \t, \r or \xHH, so that one entry stays one line, and a
// backslash written as \\, so that every escaped name maps back to exactly
// one name.
std::string EscapeControlCharacters(std::string_view text);
// Back to the name's bytes: false for anything EscapeControlCharacters
// never writes (a lone backslash, an unknown or short escape, a raw control
// character), so that a crafted file cannot smuggle one in.
bool UnescapeControlCharacters(std::string_view text, std::string& out);

// Text between the tags of a page or an XML file, or in an attribute's
// quotes: & < > " and ' as entities; what such a file cannot hold (bytes
// that are not UTF-8, control characters but tab and line ends, U+FFFE and
// U+FFFF) as \xHH. For texts whose names are escaped already (notices).
std::string MarkupText(std::string_view text);

// A name from the medium there: escaped as EscapeControlCharacters does,
// then as MarkupText; each escaped name still maps back to one name.
std::string MarkupName(std::string_view name);

}  // namespace zodizede
