/*
 * Checks that the machine can host the daemons, then starts them in the order they depend on each
 * other. A filtered copy of the installed bus configuration feeds one dbus-daemon, whose address
 * goes into the environment, so StartPrivateSystemBus has to run before a UDisks2Service is built
 * or anything else connects to the system bus. The bus is held in a global until exit, while udevd
 * and udisksd belong to a UDisks2Service object. That object notes which paths are absent before
 * it starts anything, and this record decides what Stop may remove.
 */
#include "services.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zodizede::testing {

namespace {

using namespace std::chrono_literals;

const char* const kUdevd = "/lib/systemd/systemd-udevd";
const char* const kUdisksd = "/usr/libexec/udisks2/udisksd";
// What the daemons create on a machine where they have not run.
const char* const kLeftovers[] = {"/run/udev", "/dev/disk", "/dev/block", "/run/udisks2"};
// Where udisksd mounts for root, innermost first; removed only when empty.
const char* const kMediaDirs[] = {"/media/root", "/media"};

// The machine's system.conf for a bus of our own: no pid file (it would be
// the machine bus's), root instead of messagebus, nothing activated on
// demand (a service we did not start would run beyond the test), policies
// from the absolute directory.
std::string PrivateBusConfig() {
  std::ifstream in("/usr/share/dbus-1/system.conf");
  if (!in) throw std::runtime_error("cannot read /usr/share/dbus-1/system.conf");
  std::ostringstream out;
  for (std::string line; std::getline(in, line);) {
    // The filter works on whole lines: one that contains any of these tags is dropped entirely.
    if (line.find("<pidfile>") != std::string::npos || line.find("<user>") != std::string::npos ||
        line.find("<standard_system_servicedirs") != std::string::npos ||
        line.find("if_selinux_enabled") != std::string::npos)
      continue;
    if (line.find("<includedir>system.d</includedir>") != std::string::npos)
      line = "  <includedir>/usr/share/dbus-1/system.d</includedir>";
    out << line << '\n';
  }
  return out.str();
}

struct PrivateBus {
  TempDir dir;
  pid_t pid = -1;
  // The body runs before dir is destroyed, so the daemon is signalled while its socket directory
  // still exists. The check on pid matters because kill with -1 would signal every process root
  // may reach.
  ~PrivateBus() {
    if (pid > 0) ::kill(pid, SIGTERM);
  }
};

PrivateBus* g_bus = nullptr;

void StopBusAtExit() {
  delete g_bus;
  g_bus = nullptr;
}

}  // namespace

std::string SystemServicesMissing() {
  if (!IsRoot()) return "root (the services run as root)";
  for (const char* program : {kUdevd, kUdisksd})
    if (::access(program, X_OK) != 0) return std::string(program) + " (Debian packages udev, udisks2)";
  for (const char* program : {"dbus-daemon", "udevadm", "losetup", "mkfs.ext4"}) {
    const std::string missing = ProgramMissing(program);
    if (!missing.empty()) return missing;
  }
  if (Exists("/run/udev/control")) return "a udevd of its own: another one runs on this machine";
  return LoopMissing();
}

// Until the release at the end, a throw destroys the local object and leaves g_bus null, so a
// later call tries again.
void StartPrivateSystemBus() {
  if (g_bus != nullptr) return;
  auto bus = std::make_unique<PrivateBus>();
  const std::string config = bus->dir.Path("system.conf");
  WriteFile(config, PrivateBusConfig());
  const std::string address = "unix:path=" + bus->dir.Path("bus");
  const RunResult started = Run({FindProgram("dbus-daemon"), "--config-file=" + config,
                                 "--address=" + address, "--fork", "--print-pid"},
                                30s);
  if (!started.exited || started.exitCode != 0)
    throw std::runtime_error("dbus-daemon did not start: " + started.err);
  bus->pid = static_cast<pid_t>(std::atol(started.out.c_str()));
  if (bus->pid <= 0) throw std::runtime_error("dbus-daemon printed no process id: " + started.out);
  ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
  g_bus = bus.release();
  std::atexit(StopBusAtExit);
}

UDisks2Service::UDisks2Service(const std::vector<std::string>& blockDevices) {
  // Recorded before any daemon starts; afterwards nothing would tell their directories from the
  // machine's own.
  for (const char* path : kLeftovers)
    if (!Exists(path)) created_.push_back(path);
  for (const char* path : kMediaDirs)
    if (!Exists(path)) emptyDirs_.push_back(path);
  udevd_ = std::make_unique<Process>(std::vector<std::string>{kUdevd});
  if (!WaitFor([] { return Exists("/run/udev/control"); }, 20s)) {
    // A constructor that throws gets no destructor call, so each failure path calls Stop itself to
    // remove the recorded paths.
    Stop();
    throw std::runtime_error("systemd-udevd did not start");
  }
  // Only our devices are described on purpose; udevd handles the others'
  // events only as the kernel sends them while it runs.
  std::vector<std::string> trigger = {"udevadm", "trigger", "--action=add"};
  // "/dev/loop7" has its last slash at index 4, so substr(5) gives "loop7" and the path
  // "/sys/class/block/loop7".
  for (const std::string& device : blockDevices)
    trigger.push_back("/sys/class/block/" + device.substr(device.rfind('/') + 1));
  const RunResult triggered = Run(trigger, 30s);
  // Waits until udevd has worked through its event queue, so the device is described before
  // udisksd starts and looks at it.
  const RunResult settle = Run({"udevadm", "settle", "--timeout=30"}, 40s);
  if (triggered.exitCode != 0 || settle.exitCode != 0) {
    Stop();
    throw std::runtime_error("udevadm failed: " + triggered.err + settle.err);
  }
  udisksd_ = std::make_unique<Process>(std::vector<std::string>{kUdisksd});
  const bool registered = WaitFor(
      [] {
        QDBusConnectionInterface* bus = QDBusConnection::systemBus().interface();
        return bus != nullptr && bus->isServiceRegistered(QStringLiteral("org.freedesktop.UDisks2")).value();
      },
      30s);
  if (!registered) {
    // Taken before Stop, which resets both processes and would leave the log empty.
    const std::string log = Log();
    Stop();
    throw std::runtime_error("udisksd did not take its name on the bus: " + log);
  }
}

UDisks2Service::~UDisks2Service() { Stop(); }

std::string UDisks2Service::Log() const {
  std::string log;
  if (udevd_) log += "udevd: " + udevd_->Err();
  if (udisksd_) log += "udisksd: " + udisksd_->Err() + udisksd_->Out();
  return log;
}

void UDisks2Service::Stop() {
  // Reverse of the start order; the reset makes a second Stop do nothing.
  for (std::unique_ptr<Process>* daemon : {&udisksd_, &udevd_}) {
    if (!*daemon) continue;
    (*daemon)->Signal(SIGTERM);
    (*daemon)->Wait(10s);  // killed if it does not end by then
    daemon->reset();
  }
  // Only after both daemons have ended, or they could create the paths again.
  for (const std::string& path : created_) RemoveTree(path);
  created_.clear();
  for (const std::string& path : emptyDirs_) ::rmdir(path.c_str());
  emptyDirs_.clear();
}

}  // namespace zodizede::testing
