// The logsum command through our host: the library's logSum over every
// broadcast of its two arguments, bit for bit, and every refusal.

#include <gtest/gtest.h>

#include "elementwise_testing.h"
#include "fast/util.h"

namespace {

const double inf = std::numeric_limits<double>::infinity();

// Cycles through where logSum changes behaviour: ties, a far larger
// operand, both very negative, infinities of both signs, NaN in either place.
elementwise_testing::Values cycle(std::vector<double> pool, std::size_t offset) {
  return [pool, offset](std::size_t count) {
    std::vector<double> v;
    for (std::size_t i = 0; i < count; ++i)
      v.push_back(pool[(i + offset) % pool.size()]);
    return v;
  };
}

const std::vector<double> operands = {0.0, -0.0, 1000, -1000,  -inf,   inf,
                                      NAN, 1,    2.5,  -745.5, 709.75, -1e-300};

class LogsumCommand : public ::testing::Test {
 protected:
  std::size_t live_before = mexhost::live_blocks();
  void TearDown() override { EXPECT_EQ(mexhost::live_blocks(), live_before); }
};

TEST_F(LogsumCommand, IsTheLibraryFunctionOverEveryBroadcast) {
  elementwise_testing::expect_binary_command("logsum", 1, cycle(operands, 0), cycle(operands, 5),
                                             [](int, double a, double b) { return logSum(a, b); });
}

TEST_F(LogsumCommand, EveryPairOfSpecialOperands) {
  // Row against column: every ordered pair once.
  std::size_t n = operands.size();
  mex_testing::Arrays a;
  mex_testing::Call call("logsum", 1, {a.dense({1, n}, operands), a.dense({n, 1}, operands)});
  ASSERT_TRUE(call.ok()) << call.message();
  std::vector<double> got = mex_testing::real_values(call.result());
  for (std::size_t j = 0; j < n; ++j)
    for (std::size_t i = 0; i < n; ++i)
      EXPECT_TRUE(mex_testing::same_bits(got[i + n * j], logSum(operands[j], operands[i])))
          << operands[j] << ", " << operands[i];
}

TEST_F(LogsumCommand, RefusesWithItsMessagesInOrder) {
  elementwise_testing::expect_usage_refusals("logsum", 2, 1, "Usage: y = logsum(a, b)");
  elementwise_testing::expect_argument_refusals("logsum", 2, 1);
  elementwise_testing::expect_argument_refusals("logsum", 2, 2);
  elementwise_testing::expect_size_refusals("logsum", cycle(operands, 0), cycle(operands, 1));
  elementwise_testing::expect_out_of_memory("logsum", 1);
}

}  // namespace
