// The lnpochhammer command through our host: each of its three results is
// loggamma.h's form over every broadcast of x and n, bit for bit, whatever
// came before, only the results asked for are computed, and every refusal.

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

// x: ordinary, with inexact x + k (0.1, 1e-3), negative (NaN), both zeros,
// large against n, NaN and infinity.
const std::vector<double> xs = {0.5, 2.25, -1.5, 0, 1, 10.125, NAN, inf, 4194304, -0.0, 0.1, 1e-3};
// n: zero, the direct sums and products (up to 32), the asymptotic
// differences beyond, with and without a direct head (x < 32).
const std::vector<double> ns = {0, 1, 5, 32, 33, 200, 201, 1000, 20, 3, 400};

double library(int output, double x, double n) {
  int32_t count = static_cast<int32_t>(n);
  switch (output) {
    case 0:
      return log_rising(x, count);
    case 1:
      return log_rising_d1(x, count);
    default:
      return log_rising_d2(x, count);
  }
}

class LnpochhammerCommand : public ::testing::Test {
 protected:
  std::size_t live_before = mexhost::live_blocks();
  void TearDown() override { EXPECT_EQ(mexhost::live_blocks(), live_before); }
};

TEST_F(LnpochhammerCommand, EachResultIsTheLibraryFormOverEveryBroadcast) {
  for (int nout = 1; nout <= 3; ++nout) {
    SCOPED_TRACE(std::to_string(nout) + " results");
    elementwise_testing::expect_binary_command("lnpochhammer", nout, cycle(xs), cycle(ns), library);
  }
}

TEST_F(LnpochhammerCommand, OnlyTheResultsAskedForAreMade) {
  mex_testing::Arrays a;
  for (int nout = 0; nout <= 3; ++nout) {
    mex_testing::Call call("lnpochhammer", nout, {a.scalar(1), a.scalar(5)});
    ASSERT_TRUE(call.ok());
    std::size_t made = 0;
    for (const mxArray* r : call.outcome.results)
      made += r != nullptr;
    EXPECT_EQ(made, static_cast<std::size_t>(nout > 1 ? nout : 1));
  }
}

TEST_F(LnpochhammerCommand, AcceptsEveryCountFromZeroTo2147483647) {
  mex_testing::Arrays a;
  // -0 is the count 0; 2^31 - 1 takes the asymptotic differences.
  std::vector<double> counts = {-0.0, 0, 1, 200, 201, 2147483647.0};
  mex_testing::Call call("lnpochhammer", 3, {a.scalar(1), a.row(counts)});
  ASSERT_TRUE(call.ok()) << call.message();
  for (int k = 0; k < 3; ++k) {
    std::vector<double> got = mex_testing::real_values(call.outcome.results[k]);
    for (std::size_t i = 0; i < counts.size(); ++i)
      EXPECT_TRUE(mex_testing::same_bits(got[i], library(k, 1, counts[i]))) << k << ", " << i;
  }
}

TEST_F(LnpochhammerCommand, RefusesWithItsMessagesInOrder) {
  elementwise_testing::expect_usage_refusals("lnpochhammer", 2, 3,
                                             "Usage: [p, dp, d2p] = lnpochhammer(x, n)");
  elementwise_testing::expect_argument_refusals("lnpochhammer", 2, 1);
  elementwise_testing::expect_argument_refusals("lnpochhammer", 2, 2);
  elementwise_testing::expect_size_refusals("lnpochhammer", cycle(xs), cycle(ns));
  elementwise_testing::expect_out_of_memory("lnpochhammer", 3);
}

TEST_F(LnpochhammerCommand, RefusesAnythingButACount) {
  const char* not_count = "Input argument 2 must hold whole numbers from 0 to 2147483647.";
  struct Case {
    const char* reason;
    double n;
  };
  const Case cases[] = {
      {"fraction", 2.5},      {"negative", -1},      {"small negative fraction", -0.5},
      {"NaN", NAN},           {"+Inf", inf},         {"-Inf", -inf},
      {"2^31", 2147483648.0}, {"far beyond", 1e300}, {"smallest subnormal", 5e-324},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    mex_testing::Arrays a;
    // The bad count last among good ones: every element is tested first.
    mex_testing::Call call("lnpochhammer", 3, {a.scalar(1), a.row({0, 5, c.n})});
    EXPECT_FALSE(call.ok());
    EXPECT_EQ(call.message(), not_count);
    for (const mxArray* r : call.outcome.results)
      EXPECT_EQ(r, nullptr);
  }
}

}  // namespace
