// Runs each case of the matrix, and keeps the generated page in step with it.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "matrix.h"

namespace zodizede::faults {
namespace {

class FaultMatrix : public ::testing::TestWithParam<Case> {};

TEST_P(FaultMatrix, Case) { GetParam().run(); }

INSTANTIATE_TEST_SUITE_P(Matrix, FaultMatrix, ::testing::ValuesIn(Matrix()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(FaultMatrixPage, IsGeneratedFromTheTable) {
  std::set<std::string> names;
  for (const Case& c : Matrix()) EXPECT_TRUE(names.insert(c.name).second) << "twice: " << c.name;
  std::ifstream in(ZODIZEDE_FAULTS_PAGE);
  ASSERT_TRUE(in.good()) << ZODIZEDE_FAULTS_PAGE;
  std::stringstream page;
  page << in.rdbuf();
  EXPECT_EQ(page.str(), Markdown()) << "regenerate it with scripts/faults-table";
}

}  // namespace
}  // namespace zodizede::faults
