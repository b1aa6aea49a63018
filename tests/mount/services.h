#pragma once
// The system services a desktop mounts media with, started for a test on a
// bus of their own: a private system bus (for the whole test program, since
// Qt keeps its system bus connection), and for the length of one test
// systemd-udevd and udisksd. The machine's own bus, if any, is left alone.

#include <memory>
#include <string>
#include <vector>

#include "support.h"

namespace zodizede::testing {

// What is missing to run the services here; "" when nothing is.
std::string SystemServicesMissing();

// The private system bus. Started by the first call, then pointed to by
// DBUS_SYSTEM_BUS_ADDRESS in this process and its children; stopped at exit.
// Throws when it cannot start.
void StartPrivateSystemBus();

// systemd-udevd, told about one device only, then udisksd on the private
// bus. The destructor stops both by their process ids and removes what they
// left in /run/udev, /dev/disk, /dev/block, /run/udisks2 where those did not
// exist before (and /media/root, /media
// where empty), so that no stale udev
// database outlives the test.
class UDisks2Service {
 public:
  // blockDevice: "/dev/loop7", the one device udev is asked to describe.
  explicit UDisks2Service(const std::string& blockDevice)
      : UDisks2Service(std::vector<std::string>{blockDevice}) {}
  // The same for several devices.
  explicit UDisks2Service(const std::vector<std::string>& blockDevices);
  ~UDisks2Service();
  UDisks2Service(const UDisks2Service&) = delete;
  UDisks2Service& operator=(const UDisks2Service&) = delete;

  std::string Log() const;  // what the daemons wrote, for failure messages

 private:
  void Stop();
  std::vector<std::string> created_;    // paths to remove afterwards
  std::vector<std::string> emptyDirs_;  // removed afterwards if empty
  std::unique_ptr<Process> udevd_;
  std::unique_ptr<Process> udisksd_;
};

}  // namespace zodizede::testing
