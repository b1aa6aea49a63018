#pragma once
// String helpers the platform layer's sources of facts share.

#include <string>

namespace zodizede {

// A C library's string, "" for a null pointer.
inline std::string TextOf(const char* s) { return s != nullptr ? s : ""; }

// "/media/user/MY STICK" -> "MY STICK"; "/" -> "".
inline std::string LastPathComponent(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  const std::size_t slash = trimmed.rfind('/');
  return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

}  // namespace zodizede
