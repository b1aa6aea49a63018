#pragma once
// A report written where the person asked for it, whole or not at all: a
// file beside it first, renamed over the place at the end, so that a full
// disk or a crash never leaves half a report that looks like one.

#include <string>

namespace zodizede::report {

// "" when written, else why not (strerror's words).
std::string WriteWhole(const std::string& path, const std::string& text);

}  // namespace zodizede::report
