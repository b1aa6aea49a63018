#pragma once
// Names and paths come as the file system's bytes; the window shows them in
// the locale's encoding.

#include <QString>

#include <string>

#include "text/escape.h"

namespace zodizede::window {

inline QString Local(const std::string& text) {
  return QString::fromLocal8Bit(text.data(), qsizetype(text.size()));
}

// A name or path from the medium (a file, a directory, a label, a mount
// point named after it) on one line: its control characters escaped as the
// log and the notices' details escape them.
inline QString LocalName(const std::string& name) { return Local(EscapeControlCharacters(name)); }

}  // namespace zodizede::window
