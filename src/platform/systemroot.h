#pragma once
// Where the machine's /sys, /proc and /dev are read: the real ones, or a
// captured tree that replays a machine in tests. Every path the platform
// layer reads goes through here.

#include <string>

namespace zodizede {

// "" or "/" for the machine itself.
struct SystemRoot {
  std::string path;

  std::string Join(const std::string& absolute) const;  // "/sys/block" -> "<root>/sys/block"
  bool IsMachine() const { return path.empty() || path == "/"; }
  // First line of the attribute of a /sys device directory
  // ("/sys/block/sdb", "size"), without its newline; "" when absent.
  std::string ReadAttribute(const std::string& sysDevice, const std::string& attribute) const;
};

// A block device's major and minor number, as /sys and the mount table give them.
struct DeviceNumber {
  unsigned major = 0;
  unsigned minor = 0;
  bool Known() const { return !(*this == DeviceNumber{}); }
  bool operator==(const DeviceNumber&) const = default;
};

// "8:17" -> {8, 17}; false on anything else.
bool ParseDeviceNumber(const std::string& text, DeviceNumber& out);

}  // namespace zodizede
