// Log-gamma, multivariate log-gamma and log-sum against 50-digit references,
// their special values, and the tiny arguments where s / x overflows.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "fast/util.h"

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan_ = std::numeric_limits<double>::quiet_NaN();
const double eps = DBL_EPSILON;

struct GammalnRow {
  const char* reason;
  double x, value;
};
struct Gammaln2Row {
  const char* reason;
  double x, d, value;
};
struct LogsumRow {
  const char* reason;
  double a, b, value;
};

const GammalnRow gammaln_reference[] = {
#include "../reference/gammaln.inc"
};
const Gammaln2Row gammaln2_reference[] = {
#include "../reference/gammaln2.inc"
};
const LogsumRow logsum_reference[] = {
#include "../reference/logsum.inc"
};

// Lanczos' series is within 2e-10 relative of Gamma(x), so within 2e-10
// absolute of log Gamma(x); the rest is a few ulps of each part of the sum,
// (x + 0.5) log(x + 5.5), x + 5.5 and log(s / x) (up to 745 for tiny x).
double gammaln_bound(double x) {
  double t = x + 5.5;
  return 2e-10 + 4 * eps * ((x + 0.5) * std::fabs(std::log(t)) + t + std::fabs(std::log(x)) + 4);
}

bool same(double got, double expected) {
  return std::isnan(expected) ? std::isnan(got) : got == expected;
}

// The tolerance of the reference test per range of x: twice the largest
// error measured by scripts/maintainer/gammaln_error.py (mpmath at 50 digits, on the
// table's arguments and 20000 more per range), in absolute terms where the
// Lanczos series' error dominates and in units of the result's last place
// where the rounding of (x + 0.5) log(x + 5.5) does. A wrong digit in a
// series coefficient shows far below the 2e-10 that gammaln_bound allows.
struct GammalnRange {
  double low, high;  // low <= x < high
  double absolute, ulps;
};
const GammalnRange gammaln_ranges[] = {
    {0, 1e-300, 0, 1},          // measured 0.5 ulps: the rounding of -log x
    {1e-300, 0.5, 1.4e-13, 0},  // measured 6.7e-14
    {0.5, 3, 9e-14, 0},         // measured 4.4e-14; log Gamma is 0 at 1 and 2
    {3, 8, 1.8e-13, 0},         // measured 9.0e-14
    {8, 20, 2e-11, 0},          // measured 1.0e-11, near 20
    {20, 50, 1.2e-10, 0},       // measured 5.8e-11, near 50
    {50, 1e3, 3.6e-10, 0},      // measured 1.8e-10, near 1000
    {1e3, 1e6, 0, 400},         // measured 202 ulps, near 1300
    {1e6, inf, 0, 6},           // measured 2.6 ulps
};

// The spacing of doubles at |v|, as the script counts ulps.
double ulp(double v) {
  return std::nextafter(std::fabs(v), inf) - std::fabs(v);
}

double gammaln_tolerance(double x, double value) {
  for (const GammalnRange& r : gammaln_ranges)
    if (x >= r.low && x < r.high) return r.absolute + r.ulps * ulp(value);
  ADD_FAILURE() << "no tolerance for x = " << x;
  return 0;
}

TEST(Gammaln, MatchesHighPrecisionReference) {
  for (const GammalnRow& row : gammaln_reference)
    EXPECT_NEAR(gammaln(row.x), row.value, gammaln_tolerance(row.x, row.value))
        << "gammaln(" << row.x << "): " << row.reason;
}

TEST(Gammaln, SpecialValues) {
  const struct {
    const char* reason;
    double x, value;
  } cases[] = {
      {"+0 is a pole", 0.0, inf},
      {"-0 is the same pole", -0.0, inf},
      {"smallest negative double: no reflection", -5e-324, nan_},
      {"negative non-integer", -1.5, nan_},
      {"negative integer", -3.0, nan_},
      {"-infinity is negative", -inf, nan_},
      {"+infinity passes through", inf, inf},
      {"NaN passes through", nan_, nan_},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(same(gammaln(c.x), c.value)) << c.reason << ": " << gammaln(c.x);
}

// log Gamma(x) = -log x - gamma x + O(x^2): below 1e-300 the result is -log x
// to a few ulps of it (the series' own error there is 2e-16), on both sides
// of 2.3e-307, below which s / x overflows and the two logarithms are taken
// apart.
TEST(Gammaln, TinyArgumentsGiveMinusLogX) {
  for (double x = 5e-324; x < 1e-300; x *= 3) {
    double g = gammaln(x);
    ASSERT_TRUE(std::isfinite(g)) << x;
    EXPECT_NEAR(g, -std::log(x), 4 * eps * std::fabs(std::log(x))) << x;
  }
}

// A sum of gammaln terms: each term's bound and an ulp of each partial sum,
// and the constant term d(d-1)/4 log(pi), whose log(pi) is written to 14
// digits (2.2e-16 below the nearest double) and is rounded twice on the way.
double gammaln2_bound(double x, double d) {
  double quarter = std::fabs((d - 1) * d / 4);
  double partial = quarter * 1.1447298858494;
  double bound = quarter * 2.3e-16 + 2 * eps * partial;
  for (int i = 0; i < d; ++i) {
    partial += std::fabs(gammaln(x - i / 2.0));
    bound += gammaln_bound(x - i / 2.0) + eps * partial;
  }
  return bound;
}

TEST(Gammaln2, MatchesHighPrecisionReference) {
  for (const Gammaln2Row& row : gammaln2_reference)
    EXPECT_NEAR(gammaln2(row.x, row.d), row.value, gammaln2_bound(row.x, row.d))
        << "gammaln2(" << row.x << ", " << row.d << "): " << row.reason;
}

TEST(Gammaln2, TermsAndConstant) {
  for (double x : {0.5, 3.0, 1e5}) {
    EXPECT_EQ(gammaln2(x, 1), gammaln(x)) << "d = 1: the constant term is zero, x = " << x;
    EXPECT_EQ(gammaln2(x, 0), 0) << "d = 0: no term, x = " << x;
  }
  // d < 0 adds no term: the constant alone, with the 14-digit log(pi), which
  // is one ulp below the nearest double to it.
  EXPECT_EQ(gammaln2(10, -1), 0.5 * 1.1447298858494);
  EXPECT_NE(gammaln2(10, -1), 0.5 * 1.1447298858494002);
  EXPECT_EQ(gammaln2(3, 2), 0.5 * 1.1447298858494 + gammaln(3) + gammaln(2.5));
}

TEST(Gammaln2, SpecialValues) {
  const struct {
    const char* reason;
    double x, d, value;
  } cases[] = {
      {"third term takes x - 1 = 0", 1, 3, inf},
      {"fourth term takes -0.5", 1, 4, nan_},
      {"second term takes -0.1 even though gammaln(0.4) is finite", 0.4, 2, nan_},
      {"NaN x", nan_, 2, nan_},
      {"NaN d: NaN constant term, no terms", 2, nan_, nan_},
      {"+infinity x", inf, 3, inf},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(same(gammaln2(c.x, c.d), c.value))
        << c.reason << ": gammaln2(" << c.x << ", " << c.d << ") = " << gammaln2(c.x, c.d);
}

// Two roundings of the result, plus the tail of exp(b - a) that the plain
// 1 + exp(b - a) loses: at most half an ulp of 1, absolute.
TEST(LogSum, MatchesHighPrecisionReference) {
  for (const LogsumRow& row : logsum_reference) {
    double bound = 2 * eps * std::fabs(row.value) + eps / 2;
    EXPECT_NEAR(logSum(row.a, row.b), row.value, bound)
        << "logSum(" << row.a << ", " << row.b << "): " << row.reason;
    EXPECT_EQ(logSum(row.b, row.a), logSum(row.a, row.b)) << "exchanged: " << row.reason;
  }
}

TEST(LogSum, InfinitiesAndNaN) {
  const struct {
    const char* reason;
    double a, b, value;
  } cases[] = {
      {"-infinity second: the other operand", 3.5, -inf, 3.5},
      {"-infinity first: the other operand", -inf, -2.0, -2.0},
      {"-infinity first, very negative other", -inf, -1e300, -1e300},
      {"both -infinity", -inf, -inf, -inf},
      {"+infinity first", inf, 3.0, inf},
      {"+infinity second", 3.0, inf, inf},
      {"+infinity over -infinity", -inf, inf, inf},
      {"both +infinity: no inf - inf", inf, inf, inf},
      {"NaN second: a unchanged", 2.5, nan_, 2.5},
      {"NaN second, a = -infinity", -inf, nan_, -inf},
      {"NaN second, a = +infinity", inf, nan_, inf},
      {"NaN first: no exchange", nan_, 2.5, nan_},
      {"NaN first, b = +infinity", nan_, inf, nan_},
      {"both NaN", nan_, nan_, nan_},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(same(logSum(c.a, c.b), c.value))
        << c.reason << ": logSum(" << c.a << ", " << c.b << ") = " << logSum(c.a, c.b);
}

}  // namespace
