#pragma once
// Mounting a medium the way file managers do: through the UDisks2 system
// service (org.freedesktop.UDisks2) on the system bus, so that an ordinary
// user may mount where polkit allows it, with its prompt where it asks for
// one. Needs a QCoreApplication; the calls block the calling thread (not
// the UI thread: a prompt may take its time).

#include <string>

#include "scan/phrasebook.h"

namespace zodizede::mount {

enum class MountStatus {
  Mounted,    // mounted by this call, at mountPoint
  NoService,  // no UDisks2 on the system bus (a server, a container)
  Failed,     // UDisks2 answered with an error: see error
};

struct MountResult {
  MountStatus status = MountStatus::Failed;
  std::string mountPoint;
  std::string error;  // UDisks2's message, or what went wrong on the way
};

// Mounts the block device with this device number read-only.
MountResult MountReadOnly(unsigned major, unsigned minor);

// Unmounts it again; "" when done, else why not.
std::string Unmount(unsigned major, unsigned minor);

// What a person is told instead of the bare failure, about device
// ("/dev/sdb1"), from texts.h as book says it: no medium in it; not mounted
// and no UDisks2 to mount it (how to mount it by hand); UDisks2 refused (its
// reason).
std::string NoMediumText(const std::string& device, const Phrasebook& book);
std::string NotMountedText(const std::string& device, const Phrasebook& book);
std::string MountFailedText(const std::string& device, const std::string& error, const Phrasebook& book);

}  // namespace zodizede::mount
