/*
 * Writes small text files below a root directory in the layout of /proc, /sys and /run/udev.
 * WriteSingleDriveMachine combines the other writers: WriteMachine lays down the mount table and
 * the disks, and WriteUdevLabel adds the label. The disk's devno ties the three together, as it
 * appears in the mount line, in the disk's dev file and in the udev file's name.
 */
#include "machine.h"

#include <cstdio>

#include "support.h"

namespace zodizede::testing {

namespace {
// Creates the parent folders first, so callers may write in any order; the path must contain a
// slash.
void WriteText(const std::string& path, const std::string& text) {
  MakeDirs(path.substr(0, path.rfind('/')));
  WriteFile(path, std::string_view(text));
}
}  // namespace

std::string MountLine(const std::string& devno, const std::string& mountPoint, const std::string& fsType,
                      const std::string& source) {
  // Mount-table fields escape blanks and backslashes as octal.
  std::string escaped;
  // "/media/My Disk" becomes "/media/My\040Disk"; a raw blank would end the field early.
  for (const char c : mountPoint) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\\') {
      // Room for the backslash, three octal digits and the closing zero.
      char code[5];
      std::snprintf(code, sizeof code, "\\%03o", static_cast<unsigned char>(c));
      escaped += code;
    } else {
      escaped += c;
    }
  }
  return "40 22 " + devno + " / " + escaped + " ro,relatime shared:2 - " + fsType + " " + source + " ro\n";
}

void WriteDisk(const std::string& root, const FakeDisk& disk) {
  const std::string dir = root + "/sys/block/" + disk.name;
  WriteText(dir + "/dev", disk.devno + "\n");
  WriteText(dir + "/removable", disk.removable ? "1\n" : "0\n");
  WriteText(dir + "/size", std::to_string(disk.sectors) + "\n");
}

void WriteMachine(const std::string& root, const std::string& mountinfo, const std::vector<FakeDisk>& disks) {
  WriteText(root + "/proc/self/mountinfo", mountinfo);
  MakeDirs(root + "/sys/block");
  for (const FakeDisk& disk : disks) WriteDisk(root, disk);
}

void WriteUdevLabel(const std::string& root, const std::string& devno, const std::string& label,
                    const std::string& fsType) {
  WriteText(root + "/run/udev/data/b" + devno, "E:ID_FS_LABEL=" + label + "\nE:ID_FS_TYPE=" + fsType + "\n");
}

void WriteSingleDriveMachine(const std::string& root, const std::string& mountPoint,
                             const std::string& fsType, const std::string& label, const FakeDisk& disk) {
  WriteMachine(root, kRootMountLine + MountLine(disk.devno, mountPoint, fsType, "/dev/" + disk.name), {disk});
  // Without a label no udev file is written at all, so the file system type is missing there too.
  if (!label.empty()) WriteUdevLabel(root, disk.devno, label, fsType);
}

}  // namespace zodizede::testing
