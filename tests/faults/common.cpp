#include "common.h"

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "harness.h"

namespace zodizede::faults {

JobResult RunJob(const std::string& root, const std::string& logPath, ScanDisplay& display,
                 std::chrono::seconds deadline, const std::string& description) {
  JobResult result;
  ScanThread job(root, description, logPath, display);
  const auto start = std::chrono::steady_clock::now();
  job.Start();
  result.ended = testing::WaitFor([&] { return job.Outcome() != ScanOutcome::NotRun; }, deadline);
  EXPECT_TRUE(result.ended) << "the check did not end within " << deadline.count() << " s";
  if (!result.ended) job.Terminate();
  job.WaitFor();
  result.took = std::chrono::steady_clock::now() - start;
  result.outcome = job.Outcome();
  result.state = job.State();
  return result;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> LogBody(const std::string& path) {
  std::vector<std::string> lines = Lines(testing::ReadFile(path));
  EXPECT_GE(lines.size(), 2u);
  if (lines.size() < 2) return lines;
  EXPECT_EQ(lines[0].rfind("Zodizede log of ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "");
  return {lines.begin() + 2, lines.end()};
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

bool Exists(const std::string& path) { return std::filesystem::exists(std::filesystem::symlink_status(path)); }

int OpenCount(pid_t pid, const std::string& path) {
  int count = 0;
  std::error_code ec;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    std::error_code linkError;
    if (std::filesystem::read_symlink(fd.path(), linkError) == path) ++count;
  }
  return count;
}

Tmpfs::Tmpfs(bool readOnly) {
  if (::mount("zodizede-test", dir_.Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0),
              "size=16m,mode=0755") != 0)
    throw std::runtime_error(std::string("cannot mount a tmpfs: ") + std::strerror(errno));
}

Tmpfs::~Tmpfs() { ::umount2(dir_.Path().c_str(), MNT_DETACH); }

void Tmpfs::RemountReadOnly() {
  if (::mount(nullptr, dir_.Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0)
    throw std::runtime_error(std::string("cannot remount the tmpfs read-only: ") + std::strerror(errno));
}

FaultVolume::FaultVolume(std::initializer_list<std::pair<std::string_view, std::uint64_t>> tree,
                         const std::vector<testing::Fault>& faults, testing::FaultFsOptions options) {
  testing::MakeTree(source_.Path(), tree);
  fs_ = std::make_unique<testing::FaultFs>(source_.Path(), faults, options);
  // sdz is the only disk, so it gets 8:224.
  testing::WriteMachine(sysroot_.Path(),
                        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                        "40 22 8:224 / " + fs_->MountPoint() + " ro,relatime shared:2 - vfat /dev/sdz ro\n",
                        {{"sdz", "1"}});
  testing::MakeDirs(sysroot_.Path("run/udev/data"));
  testing::WriteFile(sysroot_.Path("run/udev/data/b8:224"),
                     std::string_view("E:ID_FS_LABEL=TESTVOL\nE:ID_FS_TYPE=vfat\n"));
}

std::string CheckProgram() { return ZODIZEDE_CHECK_PROGRAM; }

}  // namespace zodizede::faults
