// The accurate polygamma(k, x) against 50-digit references, its special
// values, and identities that tie its paths together.

#include "accurate/psi.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan_ = std::numeric_limits<double>::quiet_NaN();
const double eps = DBL_EPSILON;

// The documented accuracy for the orders 0 ... 20 (help/polygamma.m): 2
// units of epsilon relative to the value, or to the terms that cancel next
// to a zero.
const double documented_bound = 2 * eps;

struct ReferenceRow {
  const char* reason;
  int k;
  double x, value, scale;
};

const ReferenceRow reference[] = {
#include "../reference/psi.inc"
};

// Orders 21 to 100 carry the rounding of the sums over poles and of zeta's
// terms in double: measured up to 1.7 eps at 600 random points
// (help/polygamma.m) and 6.6 eps at the row k = 100, x = -0.4; this bound
// leaves room above that.
const double mid_order_bound = 16 * eps;

// Orders 101 to 1000 (help/polygamma.m): 8 eps, at x < 0 through the sums
// over the poles, at x > 0 through the factorial tables.
const double high_order_bound = 8 * eps;

// The bound of order k up to 1000.
double bound_of(int k) {
  return k > 100 ? high_order_bound : k > 20 ? mid_order_bound : documented_bound;
}

TEST(Psi, MatchesHighPrecisionReference) {
  for (const ReferenceRow& row : reference) {
    EXPECT_NEAR(polygamma(row.k, row.x), row.value, bound_of(row.k) * row.scale)
        << "polygamma(" << row.k << ", " << row.x << "): " << row.reason;
  }
}

// For even k the poles pair off about a half-integer, and what is left of
// psi^(k)(-m - 1/2) are the poles beyond those of psi^(k)(m + 3/2):
// psi^(k)(-m - 1/2) = psi^(k)(m + 3/2) (A&S 6.4.7 with cot's even
// derivatives 0 there). The left side takes the sums over poles, the right
// the series for x > 0; rows where both overflow must give the same
// infinity, rows where both underflow the same signed zero or subnormal.
TEST(Psi, EvenOrdersAtHalfIntegersMatchTheirMirror) {
  const int orders[] = {102, 150, 200, 1000};
  const double ms[] = {0, 1, 2, 7, 40, 180, 200, 399, 1e4, 1e7};
  for (int k : orders) {
    for (double m : ms) {
      double left = polygamma(k, -m - 0.5);
      double right = polygamma(k, m + 1.5);
      if (std::isinf(right) || right == 0) {
        EXPECT_EQ(left, right) << "k = " << k << ", m = " << m;
        EXPECT_EQ(std::signbit(left), std::signbit(right)) << "k = " << k << ", m = " << m;
      } else {
        EXPECT_NEAR(left, right, 2 * high_order_bound * std::fabs(right))
            << "k = " << k << ", m = " << m;
      }
      EXPECT_LE(right, 0) << "k = " << k << ", m = " << m << ": even orders are negative for x > 0";
    }
  }
}

struct CorrectionRow {
  const char* reason;
  int k;
  double x, value, bound;  // bound in units of eps, relative to the value
};

const CorrectionRow corrections[] = {
#include "../reference/psi_corrections.inc"
};

// Rows that one correction term decides (the rounding of 1 + x, the sign of
// the rounding of x + j, the start of the series for high orders): each
// bound lies between the error measured with the term and without it.
TEST(Psi, CorrectionTermsHoldAtThePointsThatNeedThem) {
  for (const CorrectionRow& row : corrections) {
    EXPECT_NEAR(polygamma(row.k, row.x), row.value, row.bound * eps * std::fabs(row.value))
        << "polygamma(" << row.k << ", " << row.x << "): " << row.reason;
  }
}

struct SpecialCase {
  const char* reason;
  int k;
  double x, expected;
};

const SpecialCase special_cases[] = {
    {"NaN in, NaN out", 0, nan_, nan_},
    {"NaN in, NaN out, any order", 5, nan_, nan_},
    {"negative order", -1, 2.0, nan_},
    {"-infinity: no limit through the poles", 0, -inf, nan_},
    {"-infinity, order 1", 1, -inf, nan_},
    {"psi(+inf) = +inf", 0, inf, inf},
    {"odd order at +inf: +0", 1, inf, 0.0},
    {"even order at +inf: -0", 2, inf, -0.0},
    {"odd order, pole at 0: +inf from both sides", 1, 0.0, inf},
    {"odd order, pole at -0", 3, -0.0, inf},
    {"odd order, negative pole", 1, -3.0, inf},
    {"odd order, huge negative (whole) argument", 1, -1e300, inf},
    {"even order at +0: the limit from the right", 0, 0.0, -inf},
    {"even order at -0: the limit from the left", 0, -0.0, inf},
    {"order 2 at +0", 2, 0.0, -inf},
    {"order 2 at -0", 2, -0.0, inf},
    {"odd order 3 at +0: the pole, not the positive path", 3, 0.0, inf},
    {"even order 4 at +0: the limit from the right", 4, 0.0, -inf},
    {"even order, negative pole: the two limits differ", 0, -1.0, nan_},
    {"order 2, negative pole", 2, -5.0, nan_},
    {"every double of magnitude 2^52 or more is whole", 0, -4503599627370496.0, nan_},
    {"digamma overflows with -1/x", 0, 5e-324, -inf},
    {"trigamma overflows with 1/x^2", 1, 1e-160, inf},
    {"tetragamma overflows with -2/x^3", 2, 1e-110, -inf},
    {"order 5 overflows: 120/x^6", 5, 1e-60, inf},
    {"subnormal x, order 8: no 0 * inf in the correction of x + j", 8, 4.1447759908397182e-317,
     -inf},
    {"subnormal x, order 3", 3, 1e-310, inf},
    {"subnormal negative x, order 4: the remainder series ends", 4, -2.9495741494417285e-312, inf},
    {"order 200 overflows at 1/2, sign (-1)^(k+1)", 200, 0.5, -inf},
    {"order 171 overflows next to a pole", 171, -3 + 1e-3, inf},
    {"order 3 underflows: 2/x^3", 3, 1e200, 0.0},
    {"order 4 underflows to -0", 4, 1e200, -0.0},
    {"large order next to a negative pole overflows", 1000, -0.001, inf},
    {"even order 1000 left of a pole: +inf", 1000, -0.3, inf},
    {"even order 1000 right of a pole: -inf", 1000, -0.7, -inf},
    {"even order 1000 at -1/2: the pairs cancel, the rest still overflows", 1000, -0.5, -inf},
    {"odd order 1001 near a pole: +inf", 1001, -0.3, inf},
    {"even order at a huge half-integer underflows to -0, the sign of the limit", 1000, -1e15 - 0.5,
     -0.0},
    {"order 2 at 1e155: -1/x^2 is subnormal, not -0", 2, 1e155, -1e-310},
    {"order 18 at 2^-52: x^19 is normal but 18!/x^19 overflows: -inf, not NaN", 18,
     2.2204460492503131e-16, -inf},
    {"order 3 at 1e-80: 6/x^4 overflows: +inf", 3, 1e-80, inf},
};

TEST(Psi, SpecialValues) {
  for (const SpecialCase& c : special_cases) {
    double got = polygamma(c.k, c.x);
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(got)) << c.reason << ": got " << got;
    } else {
      EXPECT_EQ(got, c.expected) << c.reason;
      EXPECT_EQ(std::signbit(got), std::signbit(c.expected)) << c.reason << ": sign";
    }
  }
}

// psi^(k)(x + 1) - psi^(k)(x) = (-1)^k k!/x^(k+1) (A&S 6.4.6): the two sides
// of each row come from different paths (x < 0 through the reflection,
// x + 1 > 0 through the recurrence; the polynomial on [1, 2] against the
// series below it; the two sides of the series start). Each value is within
// bound_of(k) of its magnitude, so the residual is within that of the
// three terms' magnitudes, plus the rounding of the right side.
TEST(Psi, RecurrenceTiesThePaths) {
  const double xs[] = {-0.75, -0.3, -0.1, -1e-6, 0.25, 0.5,   0.9,
                       1.2,   1.46, 1.9,  2.5,   5.5,  5.999, 9.5};
  for (int k = 0; k <= 6; ++k) {
    double factorial = std::tgamma(k + 1.0);
    for (double x : xs) {
      double step = (k % 2 == 0 ? 1 : -1) * factorial / std::pow(x, k + 1);
      double a = polygamma(k, x + 1);
      double b = polygamma(k, x);
      double magnitude = std::fabs(a) + std::fabs(b) + std::fabs(step);
      EXPECT_NEAR(a - b, step, (bound_of(k) + 2 * eps) * magnitude) << "k = " << k << ", x = " << x;
    }
  }
}

// Legendre's duplication, psi^(k)(2x) = 2^-(k+1) [psi^(k)(x) + psi^(k)(x + 1/2)]
// + [k = 0] log 2 (A&S 6.4.8 with m = 2): ties far-apart arguments and, for
// x < 0, points on both sides of a pole.
TEST(Psi, DuplicationFormula) {
  const double xs[] = {0.1, 0.7, 3.3, 12.5, 40.25, -0.2, -2.6, -7.45};
  for (int k = 0; k <= 4; ++k) {
    for (double x : xs) {
      double a = polygamma(k, x);
      double b = polygamma(k, x + 0.5);
      double scale = std::ldexp(1.0, -(k + 1));
      double rhs = scale * (a + b) + (k == 0 ? std::log(2.0) : 0.0);
      double lhs = polygamma(k, 2 * x);
      double magnitude = std::fabs(lhs) + scale * (std::fabs(a) + std::fabs(b)) + (k == 0 ? 1 : 0);
      EXPECT_NEAR(lhs, rhs, (documented_bound + 2 * eps) * magnitude)
          << "k = " << k << ", x = " << x;
    }
  }
}

// Odd orders are positive everywhere off the poles, and next to a negative
// pole the value grows as k!/r^(k+1) for every order: the pole term is
// exact in r, so the relative difference from it is small.
TEST(Psi, NextToPolesThePoleTermDominates) {
  const double offsets[] = {1e-8, -1e-8, 1e-12, -1e-12};
  for (int k = 0; k <= 6; ++k) {
    for (double pole : {-1.0, -20.0, -12345.0}) {
      for (double r : offsets) {
        double x = pole + r;
        double dr = x - pole;  // exact: the distance the function sees
        double lead = (k % 2 == 0 ? -1 : 1) * std::tgamma(k + 1.0) / std::pow(dr, k + 1);
        double got = polygamma(k, x);
        // The rest of the function is O(log |pole|) for k = 0 and O(1) for k >= 1.
        double rest = 20 + std::log(-pole);
        EXPECT_NEAR(got, lead, bound_of(k) * std::fabs(lead) + rest)
            << "k = " << k << ", x = " << x;
        if (k % 2 == 1) {
          EXPECT_GT(got, 0) << "k = " << k << ", x = " << x;
        }
      }
    }
  }
}

}  // namespace
