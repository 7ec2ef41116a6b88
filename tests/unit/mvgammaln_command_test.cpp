// The mvgammaln command through our host: loggamma.h's log_multigamma over
// every broadcast of x and d, bit for bit, and every refusal.

#include <gtest/gtest.h>

#include "accurate/loggamma.h"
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

// x: ordinary, large, at and below the poles of the later terms, specials.
const std::vector<double> xs = {3, 0.5, 200, 2.25, -1, 0, NAN, inf, 1e5, 1.5};
// d: whole, fractional (ceil(d) terms), zero and negative (the constant term
// alone), NaN (no term), the largest dimensions a test can afford.
const std::vector<double> ds = {1, 2, 2.5, 0, -1, 10, 3, NAN, -inf, 7};

class MvgammalnCommand : public ::testing::Test {
 protected:
  std::size_t live_before = mexhost::live_blocks();
  void TearDown() override { EXPECT_EQ(mexhost::live_blocks(), live_before); }
};

TEST_F(MvgammalnCommand, IsTheLibraryFunctionOverEveryBroadcast) {
  elementwise_testing::expect_binary_command(
      "mvgammaln", 1, cycle(xs), cycle(ds),
      [](int, double x, double d) { return log_multigamma(x, d); });
}

// One d for every x takes the array form (in vector lanes where the
// processor has them): the library's bits at every count of terms, for x of
// every kind (about the smallest term's pole, where the recurrences stop,
// large, specials) in one array, double and single.
TEST_F(MvgammalnCommand, OneDForEveryXIsTheLibraryFunction) {
  std::vector<double> x = {NAN, inf, -inf, 0, -1, 1e300, 0x1p50, 0x1p50 - 0.125};
  for (int i = 0; i < 2000; ++i)
    x.push_back(i % 2 ? (i % 61) / 4.0 + 1e-9 * i : 0.5 + i / 40.0);
  for (double d : {2.0, 3.0, 4.0, 5.0, 6.5, 9.0, 10.0, 1.0, 11.0}) {
    SCOPED_TRACE(d);
    mex_testing::Arrays a;
    mex_testing::Call call("mvgammaln", 1, {a.dense({1, x.size()}, x), a.scalar(d)});
    ASSERT_TRUE(call.ok()) << call.message();
    std::vector<double> y = mex_testing::real_values(call.result());
    std::vector<float> xs(x.begin(), x.end());
    mex_testing::Call single("mvgammaln", 1, {a.singles({1, xs.size()}, xs), a.scalar(d)});
    ASSERT_TRUE(single.ok()) << single.message();
    std::vector<float> ys = mex_testing::single_values(single.result());
    int wrong = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
      double expected = log_multigamma(x[i], d);
      float expected_single = static_cast<float>(log_multigamma(xs[i], d));
      if ((!mex_testing::same_bits(y[i], expected) ||
           !mex_testing::same_bits(ys[i], expected_single)) &&
          wrong++ < 5)
        ADD_FAILURE() << "mvgammaln(" << x[i] << ", " << d << ") = " << y[i] << " and " << ys[i]
                      << ", library " << expected;
    }
  }
}

TEST_F(MvgammalnCommand, RefusesWithItsMessagesInOrder) {
  elementwise_testing::expect_usage_refusals("mvgammaln", 2, 1, "Usage: y = mvgammaln(x, d)");
  elementwise_testing::expect_argument_refusals("mvgammaln", 2, 1);
  elementwise_testing::expect_argument_refusals("mvgammaln", 2, 2);
  elementwise_testing::expect_size_refusals("mvgammaln", cycle(xs), cycle(ds));
  elementwise_testing::expect_out_of_memory("mvgammaln", 1);
}

TEST_F(MvgammalnCommand, RefusesADimensionItsTermsCannotBeCounted) {
  // log_multigamma counts its terms in a signed 32-bit integer.
  const char* too_large = "Input argument 2 must not exceed 2147483647.";
  mex_testing::Arrays a;
  struct Case {
    const char* reason;
    std::vector<const mxArray*> args;
    const char* message;
  };
  const Case cases[] = {
      {"2^31", {a.scalar(1), a.scalar(2147483648.0)}, too_large},
      {"+Inf", {a.scalar(1), a.scalar(inf)}, too_large},
      {"one bad element among good ones", {a.scalar(1), a.row({1, 2, 1e10})}, too_large},
      {"sizes come first",
       {a.row({1, 2}), a.row({1, 2, 1e10})},
       "Arguments must have compatible sizes (1x2 and 1x3)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    mex_testing::Call call("mvgammaln", 1, c.args);
    EXPECT_FALSE(call.ok());
    EXPECT_EQ(call.message(), c.message);
    EXPECT_EQ(call.result(), nullptr);
  }
}

}  // namespace
