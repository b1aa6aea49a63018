/*
 * Drives one check from start to join and hands its log back without the header; failed
 * expectations here are recorded without stopping the calling case.
 */
#include "common.h"

#include <gtest/gtest.h>

namespace zodizede::faults {

JobResult RunJob(const std::string& root, const std::string& logPath, ScanDisplay& display,
                 std::chrono::seconds deadline, const std::string& description) {
  JobResult result;
  CheckRun job(CheckTarget::Directory(root, description), testing::Unverified(logPath), display);
  const auto start = std::chrono::steady_clock::now();
  job.Start();
  result.ended = testing::WaitFor([&] { return job.Outcome() != Outcome::NotRun; }, deadline);
  EXPECT_TRUE(result.ended) << "the check did not end within " << deadline.count() << " s";
  if (!result.ended) job.Stop();
  // Needed even after an outcome appears, so the values below are read once the job is over;
  // `took` therefore includes this wait.
  job.WaitFor();
  result.took = std::chrono::steady_clock::now() - start;
  result.outcome = job.Outcome();
  result.state = job.State();
  return result;
}

std::vector<std::string> LogBody(const std::string& path) {
  std::vector<std::string> lines = Lines(testing::ReadFile(path));
  EXPECT_GE(lines.size(), 2u);
  // EXPECT_GE does not return, so this keeps lines[1] and begin() + 2 in range.
  if (lines.size() < 2) return lines;
  EXPECT_EQ(lines[0].rfind("Zodizede log of ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "");
  return {lines.begin() + 2, lines.end()};
}

std::string CheckProgram() { return ZODIZEDE_CHECK_PROGRAM; }

}  // namespace zodizede::faults
