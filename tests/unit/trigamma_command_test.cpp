// The trigamma command through our host: the accurate polygamma(1, x)
// element for element in every shape, its poles, and every refusal.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "accurate/psi.h"
#include "elementwise_testing.h"

namespace {

// The command computes psi.h's polygamma(1, x), not util's fast trigamma.
double of_order_1(double x) {
  return polygamma(1, x);
}

class TrigammaCommand : public ::testing::Test {
 protected:
  std::size_t live_before = mexhost::live_blocks();
  // Nothing a call obtained outlives it but its result.
  void TearDown() override { EXPECT_EQ(mexhost::live_blocks(), live_before); }
};

TEST_F(TrigammaCommand, IsTheAccuratePolygammaElementForElement) {
  elementwise_testing::expect_unary_command("trigamma", of_order_1);
}

// The poles of the accurate form: +Inf from both sides at 0 and at every
// negative whole number (util's fast trigamma gives -Inf there). Results
// below the normal range are kept, not flushed to zero.
TEST_F(TrigammaCommand, PolesArePlusInfinityAndSubnormalResultsKept) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Row {
    const char* reason;
    double x, y;
  };
  const Row rows[] = {
      {"+0", 0.0, inf},
      {"-0", -0.0, inf},
      {"-1", -1.0, inf},
      {"-2^53, every double past it whole", -0x1p53, inf},
      {"1/x is subnormal at the largest double", std::numeric_limits<double>::max(),
       1 / std::numeric_limits<double>::max()},
  };
  mex_testing::Arrays a;
  std::vector<double> x;
  for (const Row& r : rows)
    x.push_back(r.x);
  mex_testing::Call call("trigamma", 1, {a.row(x)});
  ASSERT_TRUE(call.ok()) << call.message();
  std::vector<double> y = mex_testing::real_values(call.result());
  for (std::size_t i = 0; i < x.size(); ++i)
    EXPECT_TRUE(mex_testing::same_bits(y[i], rows[i].y)) << rows[i].reason << ": " << y[i];
  EXPECT_GT(y[4], 0.0);
  EXPECT_LT(y[4], std::numeric_limits<double>::min());
}

TEST_F(TrigammaCommand, RefusesWithItsMessagesInOrder) {
  elementwise_testing::expect_usage_refusals("trigamma", 1, 1, "Usage: y = trigamma(x)");
  elementwise_testing::expect_argument_refusals("trigamma", 1, 1);
}

}  // namespace
