/*
 * Puts a root in front of absolute paths, reads one-line attributes below it and parses device
 * numbers.
 */
#include "platform/systemroot.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <system_error>

namespace zodizede {

std::string SystemRoot::Join(const std::string& absolute) const {
  // Trailing slashes go first: "/cap/" and "/sys" give "/cap/sys", and a root of "/" becomes
  // empty, leaving the path as it is.
  std::string base = path;
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (base.empty()) return absolute;
  if (absolute.empty() || absolute.front() != '/') return base + "/" + absolute;
  return base + absolute;
}

std::string SystemRoot::ReadAttribute(const std::string& sysDevice, const std::string& attribute) const {
  std::ifstream in(Join(sysDevice + "/" + attribute));
  std::string line;
  std::getline(in, line);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

bool ParseDeviceNumber(const std::string& text, DeviceNumber& out) {
  const char* end = text.data() + text.size();
  DeviceNumber parsed;
  const auto [colon, majorError] = std::from_chars(text.data(), end, parsed.major);
  if (majorError != std::errc{} || colon == end || *colon != ':') return false;
  const auto [stop, minorError] = std::from_chars(colon + 1, end, parsed.minor);
  // The second number must reach the end of the text, so "8:17x" fails; out keeps its old value
  // unless both parse.
  if (minorError != std::errc{} || stop != end) return false;
  out = parsed;
  return true;
}

}  // namespace zodizede
