#include "check/medium.h"

#include "platform/drives.h"

namespace zodizede {

namespace {

// A drive that cannot be checked as it is (%s: its device).
constexpr const char* kNoMediumFormat = QT_TRANSLATE_NOOP("zodizede::Texts", "There is no medium in %s.");
constexpr const char* kNotMountedFormat = QT_TRANSLATE_NOOP(
    "zodizede::Texts",
    "The medium in %s is not mounted, and there is no UDisks2 service to mount it. Mount it with the file "
    "manager, or as root: mount -o ro %s /mnt, then check it again.");
constexpr const char* kMountFailedFormat =
    QT_TRANSLATE_NOOP("zodizede::Texts", "The medium in %s is not mounted and could not be mounted: %s");

}  // namespace

Medium OpenMedium(const std::string& driveName, const std::string& device, const SystemRoot& root,
                  Mounter* mounter, const Phrasebook& book) {
  Medium medium;
  const DriveNow now = CurrentDriveState(driveName, root);
  medium.rootPath = now.mountPoint;
  if (now.present && !now.hasMedium) {
    medium.problem = NoMediumText(device, book);
    return medium;
  }
  if (!now.present || !now.mountPoint.empty()) return medium;
  medium.unavailable = Outcome::NotMounted;
  MountResult mounted;
  if (mounter != nullptr)
    mounted = mounter->MountReadOnly(now.major, now.minor);
  else
    mounted.status = MountStatus::NoService;
  switch (mounted.status) {
    case MountStatus::Mounted:
      medium.rootPath = mounted.mountPoint;
      medium.mountedAt = mounted.mountPoint;
      // Only what this check mounted is unmounted again.
      medium.release = [mounter, major = now.major, minor = now.minor] {
        return mounter->Unmount(major, minor);
      };
      break;
    case MountStatus::NoService: medium.problem = NotMountedText(device, book); break;
    case MountStatus::Failed: medium.problem = MountFailedText(device, mounted.error, book); break;
  }
  return medium;
}

std::string NoMediumText(const std::string& device, const Phrasebook& book) {
  return FillIn(book.Say(kNoMediumFormat).c_str(), {device});
}

std::string NotMountedText(const std::string& device, const Phrasebook& book) {
  return FillIn(book.Say(kNotMountedFormat).c_str(), {device, device});
}

std::string MountFailedText(const std::string& device, const std::string& error, const Phrasebook& book) {
  return FillIn(book.Say(kMountFailedFormat).c_str(), {device, error});
}

}  // namespace zodizede
