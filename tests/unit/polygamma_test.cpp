// Polygamma functions against 50-digit references, their special values and
// the identities that tie the branches together.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "fast/util.h"
#include "polygamma_bounds.h"

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan_ = std::numeric_limits<double>::quiet_NaN();
const double eps = DBL_EPSILON;

using polygamma_bounds::bound;
using polygamma_bounds::digamma_method;
using polygamma_bounds::tetragamma_method;
using polygamma_bounds::trigamma_method;

struct PolygammaRow {
  const char* reason;
  double x, digamma, trigamma, tetragamma;
};

const PolygammaRow reference[] = {
#include "../reference/polygamma.inc"
};

void expect_near_reference(const polygamma_bounds::Method& m, const char* name,
                           const PolygammaRow& row, double expected) {
  double got = m.f(row.x);
  EXPECT_NEAR(got, expected, bound(m, row.x)) << name << "(" << row.x << "): " << row.reason;
}

TEST(Polygamma, MatchesHighPrecisionReference) {
  for (const PolygammaRow& row : reference) {
    expect_near_reference(digamma_method, "digamma", row, row.digamma);
    expect_near_reference(trigamma_method, "trigamma", row, row.trigamma);
    expect_near_reference(tetragamma_method, "tetragamma", row, row.tetragamma);
  }
}

// Where the series is cut, the error is about the first omitted term. At 1,
// digamma is off by its cut at 12 (2.4e-15, a few ulps of the series value
// 2.44 it is summed from), trigamma and tetragamma in the thirteenth digit.
TEST(Polygamma, ValuesAtOneShowTheSeriesCut) {
  EXPECT_NEAR(digamma(1), -0.5772156649015329, 691.0 / 32760 / std::pow(12, 12) + 8 * eps);
  double trigamma_error = std::fabs(trigamma(1) - 1.6449340668482264);
  double tetragamma_error = std::fabs(tetragamma(1) + 2.4041138063191885);
  EXPECT_LT(trigamma_error, 1e-12);
  EXPECT_LT(tetragamma_error, 1e-12);
  EXPECT_GT(trigamma_error + tetragamma_error, 1e-15);  // the cut at 8 shows
}

// The positive paths are defined by their operations: the bits of each step
// of the recurrence and of the series, as scripts/maintainer/polygamma_bits.py evaluates
// them in IEEE doubles apart from the library's code. The array kernels
// share the library's definition of these paths, so a change to it moves
// both alike and the kernels' bit comparison cannot see it; this can.
const PolygammaRow specified_bits[] = {
#include "../reference/polygamma_bits.inc"
};

std::uint64_t bits(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

TEST(Polygamma, PositivePathsGiveTheBitsOfTheirOperations) {
  for (const PolygammaRow& row : specified_bits) {
    SCOPED_TRACE(row.reason);
    EXPECT_EQ(bits(digamma(row.x)), bits(row.digamma)) << "digamma(" << row.x << ")";
    EXPECT_EQ(bits(trigamma(row.x)), bits(row.trigamma)) << "trigamma(" << row.x << ")";
    EXPECT_EQ(bits(tetragamma(row.x)), bits(row.tetragamma)) << "tetragamma(" << row.x << ")";
  }
}

struct SpecialCase {
  const char* reason;
  double x, digamma, trigamma, tetragamma;
};

const SpecialCase special_cases[] = {
    {"NaN in, NaN out", nan_, nan_, nan_, nan_},
    {"-infinity is not a limit of any branch", -inf, nan_, nan_, nan_},
    {"+infinity runs through the series", inf, inf, 0, 0},
    {"pole at +0", 0.0, -inf, -inf, -inf},
    {"pole at -0", -0.0, -inf, -inf, -inf},
    {"pole at -1", -1.0, -inf, -inf, -inf},
    {"pole at -3: trigamma too answers -infinity", -3.0, -inf, -inf, -inf},
    {"every double of magnitude 2^52 or more is whole", -4503599627370496.0, -inf, -inf, -inf},
    {"huge negative whole number", -1e300, -inf, -inf, -inf},
    {"smallest positive double: leading term overflows", 5e-324, -inf, inf, -inf},
};

void expect_same(double got, double expected, const char* name, const SpecialCase& c) {
  if (std::isnan(expected))
    EXPECT_TRUE(std::isnan(got)) << name << ": " << c.reason;
  else
    EXPECT_EQ(got, expected) << name << ": " << c.reason;
}

TEST(Polygamma, SpecialValues) {
  for (const SpecialCase& c : special_cases) {
    expect_same(digamma(c.x), c.digamma, "digamma", c);
    expect_same(trigamma(c.x), c.trigamma, "trigamma", c);
    expect_same(tetragamma(c.x), c.tetragamma, "tetragamma", c);
  }
  // (x*x)*x overflows its reciprocal before x*x does.
  EXPECT_EQ(tetragamma(1e-110), -inf);
  EXPECT_TRUE(std::isfinite(trigamma(1e-110)));
  EXPECT_TRUE(std::isfinite(digamma(1e-110)));
}

// psi(x) = psi(x + 1) - 1/x and its derivatives hold across the branches:
// from a reflected x into the recurrence, and from the recurrence into the
// series. The tolerance is the sum of the two functions' bounds.
TEST(Polygamma, RecurrenceIdentityHoldsAcrossBranches) {
  const double xs[] = {-10.3, -2.7, -0.75, -0.25, 0.3, 6.5, 7.5, 11.5, 40.25};
  for (double x : xs) {
    SCOPED_TRACE(x);
    EXPECT_NEAR(digamma(x), digamma(x + 1) - 1 / x,
                bound(digamma_method, x) + bound(digamma_method, x + 1) + 4 * eps / std::fabs(x));
    EXPECT_NEAR(trigamma(x), trigamma(x + 1) + 1 / (x * x),
                bound(trigamma_method, x) + bound(trigamma_method, x + 1) + 4 * eps / (x * x));
    EXPECT_NEAR(tetragamma(x), tetragamma(x + 1) - 2 / (x * x * x),
                bound(tetragamma_method, x) + bound(tetragamma_method, x + 1) +
                    8 * eps / std::fabs(x * x * x));
  }
}

TEST(Polygamma, ReflectionClosedForms) {
  // digamma(-0.5) - digamma(0.5) = 2: the recurrence term 1/(-0.5), exact in
  // double, so only the roundings of two values near 0.04 and -1.96 remain.
  EXPECT_NEAR(digamma(-0.5) - digamma(0.5), 2, 8 * eps);
  // psi''(-1/4) = psi''(3/4) + 2/(1/4)^3: the two sides reach the series at
  // different points (8.25 and 8.75), so their cuts differ.
  EXPECT_GT(tetragamma(-0.25), 0);  // unlike for every x > 0
  // At a half-integer cos(pi x) = 0, so psi''(x) = psi''(1 - x) exactly:
  // the cosine factor must vanish, not leave a rounded cos(pi/2).
  for (double x : {-0.5, -1000.5, -100000.5, -1e10 - 0.5, -1e15 - 0.5})
    EXPECT_EQ(tetragamma(x), tetragamma(1 - x)) << x;
  EXPECT_NEAR(tetragamma(-0.25), tetragamma(0.75) + 128,
              bound(tetragamma_method, -0.25) + bound(tetragamma_method, 0.75) + 128 * 4 * eps);
}

// The small-argument formula meets the recurrence where they hand over: the
// next double above each threshold gives nearly the same value.
TEST(Polygamma, SmallArgumentThresholdsJoinTheRecurrence) {
  double x = 1e-6, above = std::nextafter(x, 1.0);
  EXPECT_NEAR(digamma(x), digamma(above), 1e-9);  // d psi/dx = 1e12 per unit, step 2e-22
  x = 1e-4;
  above = std::nextafter(x, 1.0);
  EXPECT_NEAR(trigamma(x) / trigamma(above), 1, 1e-11);
  EXPECT_NEAR(tetragamma(x) / tetragamma(above), 1, 1e-11);
}

}  // namespace
