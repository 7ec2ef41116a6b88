// The polygamma command through our host: its result is the library's
// polygamma over every broadcast of k and x, bit for bit, every order from 0
// to 2147483647 is taken, and every refusal.

#include <gtest/gtest.h>

#include "accurate/psi.h"
#include "elementwise_testing.h"

namespace {

const double inf = std::numeric_limits<double>::infinity();

elementwise_testing::Values cycle(std::vector<double> pool) {
  return [pool](std::size_t count) {
    std::vector<double> v;
    for (std::size_t i = 0; i < count; ++i)
      v.push_back(pool[i % pool.size()]);
    return v;
  };
}

// k: the specialised orders, the general path, the tabled factorials' end,
// the orders carried by logarithms, the largest.
const std::vector<double> ks = {0, 1, 2, 3, 4, 20, 170, 171, 2147483647.0};
// x: every path of each order: the poles, signed zeros, infinities, NaN,
// small, the polynomial on [1, 2], the recurrences, the series, negative
// away from and next to a pole, large negative.
const std::vector<double> xs = {
    0.5,  1.4616321449683622, -2.5, 0, -0.0, 7.25, NAN, inf, -inf, 1e-300, -3, -4.3, 12.5, -1e-9,
    1e15, -1e15 - 0.25};

double library(int, double k, double x) {
  return polygamma(static_cast<int32_t>(k), x);
}

class PolygammaCommand : public ::testing::Test {
 protected:
  std::size_t live_before = mexhost::live_blocks();
  void TearDown() override { EXPECT_EQ(mexhost::live_blocks(), live_before); }
};

TEST_F(PolygammaCommand, IsTheLibraryFunctionOverEveryBroadcast) {
  elementwise_testing::expect_binary_command("polygamma", 1, cycle(ks), cycle(xs), library);
}

TEST_F(PolygammaCommand, AcceptsEveryOrderFromZeroTo2147483647) {
  mex_testing::Arrays a;
  std::vector<double> orders = {-0.0, 0, 1, 2, 100, 101, 2147483647.0};
  mex_testing::Call call("polygamma", 1, {a.row(orders), a.scalar(0.75)});
  ASSERT_TRUE(call.ok()) << call.message();
  std::vector<double> got = mex_testing::real_values(call.outcome.results[0]);
  for (std::size_t i = 0; i < orders.size(); ++i)
    EXPECT_TRUE(mex_testing::same_bits(got[i], library(0, orders[i], 0.75))) << i;
}

// One order for a whole array: orders 0, 1 and 2 go through the array forms
// (vector kernels where the processor has them), the others element by
// element; every lane kind (the series, each recurrence length, the scalar
// paths) at every position of a group of four.
TEST_F(PolygammaCommand, OneOrderOverAnArrayIsTheLibraryFunction) {
  std::vector<double> x;
  for (int i = 0; i < 2003; ++i)
    x.push_back(-20 + 0.02 * i + 1e-3 * (i % 7));
  for (double v : xs)
    x.push_back(v);
  for (double k : {0.0, 1.0, 2.0, 3.0}) {
    SCOPED_TRACE(k);
    mex_testing::Arrays a;
    mex_testing::Call call("polygamma", 1, {a.scalar(k), a.row(x)});
    ASSERT_TRUE(call.ok()) << call.message();
    std::vector<double> got = mex_testing::real_values(call.result());
    ASSERT_EQ(got.size(), x.size());
    int wrong = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
      if (!mex_testing::same_bits(got[i], library(0, k, x[i])) && wrong++ < 5)
        ADD_FAILURE() << "x = " << x[i] << ": " << got[i];
  }
}

TEST_F(PolygammaCommand, RefusesWithItsMessagesInOrder) {
  elementwise_testing::expect_usage_refusals("polygamma", 2, 1, "Usage: y = polygamma(k, x)");
  elementwise_testing::expect_argument_refusals("polygamma", 2, 1);
  elementwise_testing::expect_argument_refusals("polygamma", 2, 2);
  elementwise_testing::expect_size_refusals("polygamma", cycle(ks), cycle(xs));
  elementwise_testing::expect_out_of_memory("polygamma", 1);
}

TEST_F(PolygammaCommand, RefusesAnythingButAnOrder) {
  const char* not_order = "Input argument 1 must hold whole numbers from 0 to 2147483647.";
  struct Case {
    const char* reason;
    double k;
  };
  const Case cases[] = {
      {"fraction", 2.5},      {"negative", -1},      {"small negative fraction", -0.5},
      {"NaN", NAN},           {"+Inf", inf},         {"-Inf", -inf},
      {"2^31", 2147483648.0}, {"far beyond", 1e300}, {"smallest subnormal", 5e-324},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    mex_testing::Arrays a;
    // The bad order last among good ones: every element is tested first.
    mex_testing::Call call("polygamma", 1, {a.row({0, 5, c.k}), a.scalar(1)});
    EXPECT_FALSE(call.ok());
    EXPECT_EQ(call.message(), not_order);
    for (const mxArray* r : call.outcome.results)
      EXPECT_EQ(r, nullptr);
  }
}

}  // namespace
