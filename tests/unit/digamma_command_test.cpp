// The digamma command through our host: the accurate polygamma(0, x)
// element for element in every shape, its poles, and every refusal.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "accurate/psi.h"
#include "elementwise_testing.h"

namespace {

// The command computes psi.h's polygamma(0, x), not util's fast digamma.
double of_order_0(double x) {
  return polygamma(0, x);
}

class DigammaCommand : public ::testing::Test {
 protected:
  std::size_t live_before = mexhost::live_blocks();
  // Nothing a call obtained outlives it but its result.
  void TearDown() override { EXPECT_EQ(mexhost::live_blocks(), live_before); }
};

TEST_F(DigammaCommand, IsTheAccuratePolygammaElementForElement) {
  elementwise_testing::expect_unary_command("digamma", of_order_0);
}

// The poles of the accurate form: the one-sided limit the sign of zero
// names, NaN at the negative whole numbers where no side is named.
TEST_F(DigammaCommand, PolesTakeTheLimitTheSignOfZeroNames) {
  const double inf = std::numeric_limits<double>::infinity();
  mex_testing::Arrays a;
  mex_testing::Call call("digamma", 1, {a.row({0.0, -0.0, -1.0, -0x1p53, inf})});
  ASSERT_TRUE(call.ok()) << call.message();
  std::vector<double> y = mex_testing::real_values(call.result());
  EXPECT_EQ(y[0], -inf);
  EXPECT_EQ(y[1], inf);
  EXPECT_TRUE(std::isnan(y[2]));
  EXPECT_TRUE(std::isnan(y[3]));
  EXPECT_EQ(y[4], inf);
}

TEST_F(DigammaCommand, RefusesWithItsMessagesInOrder) {
  elementwise_testing::expect_usage_refusals("digamma", 1, 1, "Usage: y = digamma(x)");
  elementwise_testing::expect_argument_refusals("digamma", 1, 1);
}

}  // namespace
