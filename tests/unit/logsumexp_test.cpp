// logsumexp against 50-digit references, including sums whose terms overflow
// or underflow exp, long sums, strided reads and the special values.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "fast/util.h"

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan_ = std::numeric_limits<double>::quiet_NaN();

// Each bound is the method's error bound at those elements, computed by the
// script with the reference (the rounding of the result, of log1p, and of
// each difference and term).
struct Row {
  const char* reason;
  std::vector<double> x;
  double value, bound;
};
struct RunRow {
  const char* reason;
  std::size_t n;
  double first, step, value, bound;
};

const Row reference_rows[] = {
#include "../reference/logsumexp.inc"
};
const RunRow reference_runs[] = {
#include "../reference/logsumexp_runs.inc"
};

bool same_bits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(Logsumexp, MatchesHighPrecisionReference) {
  for (const Row& row : reference_rows) {
    EXPECT_NEAR(logsumexp(row.x.data(), row.x.size(), 1), row.value, row.bound) << row.reason;
    // The bound holds in any order: reversed, the maximum moves.
    std::vector<double> reversed(row.x.rbegin(), row.x.rend());
    EXPECT_NEAR(logsumexp(reversed.data(), reversed.size(), 1), row.value, row.bound)
        << "reversed: " << row.reason;
  }
}

TEST(Logsumexp, LongSumsMatchHighPrecisionReference) {
  for (const RunRow& run : reference_runs) {
    std::vector<double> x(run.n);
    for (std::size_t i = 0; i < run.n; ++i)
      x[i] = run.first + static_cast<double>(i) * run.step;
    EXPECT_NEAR(logsumexp(x.data(), x.size(), 1), run.value, run.bound) << run.reason;
  }
}

// A stride reads every stride-th element and nothing between: the gaps hold
// NaN, which would make the result NaN if it were read.
TEST(Logsumexp, StrideReadsOnlyItsElements) {
  for (const Row& row : reference_rows) {
    for (std::size_t stride : {2, 7}) {
      std::vector<double> spread((row.x.size() - 1) * stride + 1, nan_);
      for (std::size_t i = 0; i < row.x.size(); ++i)
        spread[i * stride] = row.x[i];
      EXPECT_TRUE(same_bits(logsumexp(spread.data(), row.x.size(), stride),
                            logsumexp(row.x.data(), row.x.size(), 1)))
          << "stride " << stride << ": " << row.reason;
    }
  }
}

TEST(Logsumexp, SpecialValues) {
  const struct {
    const char* reason;
    std::vector<double> x;
    double value;
  } cases[] = {
      {"no element: the log of an empty sum", {}, -inf},
      {"every element -inf", {-inf, -inf, -inf}, -inf},
      {"-inf elements add nothing", {-inf, 2.5, -inf}, 2.5},
      {"one element gives itself", {-1234.5}, -1234.5},
      {"the largest double alone", {1.7976931348623157e308}, 1.7976931348623157e308},
      {"-0 alone gives log(exp(-0)) = +0", {-0.0}, 0.0},
      {"+inf among finite elements", {1.0, inf, 3.0}, inf},
      {"+inf beside -inf: no inf - inf", {-inf, inf}, inf},
      {"+inf twice", {inf, inf}, inf},
      {"NaN among finite elements", {1.0, nan_, 3.0}, nan_},
      {"NaN after +inf", {inf, nan_}, nan_},
      {"NaN before +inf", {nan_, inf}, nan_},
      {"NaN beside -inf", {-inf, nan_}, nan_},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(same_bits(logsumexp(c.x.data(), c.x.size(), 1), c.value) ||
                (std::isnan(c.value) && std::isnan(logsumexp(c.x.data(), c.x.size(), 1))))
        << c.reason << ": got " << logsumexp(c.x.data(), c.x.size(), 1);
}

}  // namespace
