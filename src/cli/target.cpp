/*
 * Turns a command-line argument into a drive or directory to check, or into a one-line error. The
 * argument is tried as a drive name first, then as a path, where stat tells block devices from
 * directories. A drive found on either way, or picked as the default, passes through one helper
 * that fills in its mount point or the reason there is none. So a returned Target may still be
 * impossible to check, and callers have to look at rootPath before walking it.
 */
#include "cli/target.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "cli/say.h"

namespace zodizede::cli {

namespace {

Target FromDrive(const Drive& drive) {
  Target target;
  target.name = drive.device;
  target.drive = drive;
  if (!drive.hasMedium)
    target.problem = Say(QCoreApplication::translate("zodizede-check", "has no medium"));
  else if (drive.mountPoint.empty())
    target.problem = Say(QCoreApplication::translate("zodizede-check", "is not mounted"));
  else
    target.rootPath = drive.mountPoint;
  return target;
}

std::string RealPath(const std::string& path) {
  // Given a null buffer, realpath allocates its result, which has to be released with free; the
  // deleter does so after the copy. A failure gives "".
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

}  // namespace

std::optional<Target> ResolveTarget(const std::string& arg, std::string& error, const SystemRoot& root) {
  if (arg.empty()) {
    error = Say(QCoreApplication::translate("zodizede-check", "the TARGET is empty"));
    return std::nullopt;
  }
  // Drive names win over the working directory: sr0 is the drive even if a directory sr0 exists
  // here, while ./sr0 has a slash and is taken as a path.
  if (arg.find('/') == std::string::npos) {
    for (const Drive& drive : ListDrives(root))
      if (drive.name == arg) return FromDrive(drive);
  }

  struct stat st {};
  if (::stat(arg.c_str(), &st) != 0) {
    error =
        Say(QCoreApplication::translate("zodizede-check", "%1: no such drive, mount point or directory (%2)")
                .arg(Arg(arg), Arg(std::strerror(errno))));
    return std::nullopt;
  }
  if (S_ISBLK(st.st_mode)) {
    // Device numbers are compared instead of paths, because stat follows links: a symbolic link or
    // a second node for the same device still finds its drive.
    for (const Drive& drive : ListDrives(root)) {
      struct stat driveSt {};
      if (::stat(drive.device.c_str(), &driveSt) == 0 && S_ISBLK(driveSt.st_mode) &&
          driveSt.st_rdev == st.st_rdev)
        return FromDrive(drive);
    }
    if (const std::optional<Drive> named = DriveOfDeviceNumber(major(st.st_rdev), minor(st.st_rdev), root))
      return FromDrive(*named);
    error = Say(QCoreApplication::translate(
                    "zodizede-check", "%1: not a drive that can be checked; give its mount point instead")
                    .arg(Arg(arg)));
    return std::nullopt;
  }
  if (S_ISDIR(st.st_mode)) {
    Target target;
    target.rootPath = RealPath(arg);
    if (target.rootPath.empty()) {
      error =
          Say(QCoreApplication::translate("zodizede-check", "%1: cannot resolve the directory's path (%2)")
                  .arg(Arg(arg), Arg(std::strerror(errno))));
      return std::nullopt;
    }
    target.name = target.rootPath;
    return target;
  }
  error = Say(QCoreApplication::translate("zodizede-check", "%1: not a drive, mount point or directory")
                  .arg(Arg(arg)));
  return std::nullopt;
}

std::optional<Target> DefaultTarget(const SystemRoot& root) {
  const std::vector<Drive> drives = CheckableDrives(root);
  const int chosen = DefaultDriveIndex(drives);
  if (chosen < 0) return std::nullopt;
  return FromDrive(drives[static_cast<std::size_t>(chosen)]);
}

}  // namespace zodizede::cli
