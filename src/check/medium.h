#pragma once
// The medium a check reads, found as it is when the check starts: a drive's
// mount point, or the medium mounted for the check when nobody has mounted
// it, and undone again afterwards. Written once for the window and
// zodizede-check.

#include <functional>
#include <string>

#include "platform/systemroot.h"
#include "scan/outcome.h"
#include "text/phrasebook.h"

namespace zodizede {

enum class MountStatus {
  Mounted,    // mounted by this call, at mountPoint
  NoService,  // nothing to mount with (no UDisks2 on the system bus)
  Failed,     // the service answered with an error: see error
};

struct MountResult {
  MountStatus status = MountStatus::Failed;
  std::string mountPoint;
  std::string error;  // the service's message, or what went wrong on the way
};

// Mounts a medium read-only for the length of a check; the programs give
// UDisks2's (mount/udisks.h). Calls may block the job's thread (a password
// prompt).
class Mounter {
 public:
  virtual ~Mounter() = default;
  virtual MountResult MountReadOnly(unsigned major, unsigned minor) = 0;
  // "" when done, else why not.
  virtual std::string Unmount(unsigned major, unsigned minor) = 0;
};

// A drive's medium, ready to be walked or not.
struct Medium {
  std::string rootPath;  // "" when it cannot be checked
  std::string problem;   // why not, in the book's words ("" when rootPath is set)
  Outcome unavailable = Outcome::NoMedium;
  std::string mountedAt;                 // where this check mounted it; "" when it was mounted already
  std::function<std::string()> release;  // unmounts what was mounted here; "" or why not
};

// The drive named ("sr0", "sdb1") as it is now: its mount point; with no
// medium, or not mounted and mounter null (or refusing), a problem that says
// why and what to do.
// device: how the drive is named to the person ("/dev/sdb1").
Medium OpenMedium(const std::string& driveName, const std::string& device, const SystemRoot& root,
                  Mounter* mounter, const Phrasebook& book);

// What a person is told instead of the bare failure, about device
// ("/dev/sdb1"), from texts.h as book says it: no medium in it; not mounted
// and nothing to mount it with (how to mount it by hand); the service
// refused (its reason).
std::string NoMediumText(const std::string& device, const Phrasebook& book);
std::string NotMountedText(const std::string& device, const Phrasebook& book);
std::string MountFailedText(const std::string& device, const std::string& error, const Phrasebook& book);

}  // namespace zodizede
