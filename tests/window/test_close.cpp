// Closing the window while a check runs ends the program cleanly and soon:
// in the middle of a slow read, while the job streams display steps, and
// while a notice holds the job. Run as a child process, since the point is
// how the whole program ends.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "window.h"

namespace zodizede {
namespace {

using namespace std::chrono_literals;
using testing::Fault;
using testing::TestVolume;

struct CloseCase {
  const char* name;
  const char* when;
  std::uint64_t fileSize;
  bool slow;
  friend void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }
};

class CloseDuringCheck : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseDuringCheck, EndsWithinTwoSecondsWithExitZero) {
  ZODIZEDE_REQUIRE_FUSE();
  const CloseCase& c = GetParam();
  // A slow file keeps the job in its reads; a large fast one keeps it in
  // display steps, so the close usually meets one pending.
  std::vector<Fault> faults;
  if (c.slow) faults.push_back(Fault::Slow("/big", 20000));
  TestVolume volume({{"dir/", 0}}, faults);
  testing::WriteSparseFile(volume.Source("big"), c.fileSize);

  const std::unique_ptr<testing::Process> started = testing::StartCloseChild(c.when, volume);
  testing::Process& child = *started;
  ASSERT_TRUE(testing::WaitFor(
      [&] { return child.Out().find("closing") != std::string::npos || !child.Running(); }, 60s))
      << child.Err();
  ASSERT_NE(child.Out().find("closing"), std::string::npos) << child.Err();
  const auto closed = std::chrono::steady_clock::now();
  const testing::RunResult result = child.Wait(10s);
  const auto took = std::chrono::steady_clock::now() - closed;
  EXPECT_TRUE(result.exited) << "signal " << result.signal << (result.timedOut ? ", timed out" : "") << "\n"
                             << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_LE(took, 2s);
}

INSTANTIATE_TEST_SUITE_P(Window, CloseDuringCheck,
                         ::testing::Values(CloseCase{"MidSlowRead", "reading", 4 << 20, true},
                                           CloseCase{"MidDisplaySteps", "reading", 256u << 20, false},
                                           CloseCase{"DuringNotice", "notice", 1000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zodizede
