#pragma once
// Names and paths come as the file system's bytes; the window shows them in
// the locale's encoding.

#include <QString>

#include <string>

namespace zodizede::window {

inline QString Local(const std::string& text) {
  return QString::fromLocal8Bit(text.data(), qsizetype(text.size()));
}

}  // namespace zodizede::window
