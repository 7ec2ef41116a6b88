// loggamma.h: log |Gamma| with its sign, the multivariate log-gamma, the log
// rising factorial with its derivatives and the inverse of digamma, against
// 50-digit references (scripts/maintainer/reference.py) on every path, with their
// special values. Tolerances are the documented bounds (loggamma.h's
// functions: 1.5 eps for loggamma, 4 eps for log_multigamma,
// docs/accuracy.md; for invdigamma, log_multigamma's series path and the
// rising forms their measured errors, below),
// relative to the value or, for loggamma at x < 0 where the reflection's
// terms cancel to below 1/100 of their size, to that size (the table's
// scale column).

#include "accurate/loggamma.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "accurate/rising_series.h"

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan_ = std::numeric_limits<double>::quiet_NaN();
const double eps = DBL_EPSILON;

const double loggamma_bound = 1.5 * eps;
const double multigamma_bound = 4 * eps;
// log_multigamma's series path (2 to 10 terms, x below 2^50), which carries
// every piece as a pair and rounds once: the largest error measured there,
// 0.51 eps over 40000 points of whole d and d = 2.25, with a little
// headroom. Each of the path's corrections moves some row of its table past
// it.
const double multigamma_series_bound = 0.6 * eps;
// The rising forms, from the largest errors measured (docs/accuracy.md,
// 3000 points per domain): P 0.50 eps, DP 0.89, D2P 1.57, with a little
// headroom, relative to the value everywhere: P near 0 too, where (x)_n is
// within a rounding of 1 (at most 0.53 eps at the 81 doubles nearest each
// root of (x)_n = 1 for n = 2 ... 170, and 0.49 at 6000 points of
// |P| in [1e-4, 300] with n = 33 ... 200). The asymptotic
// differences without a head (x from 12 with n above 32, or x from 2^30),
// which round one sum of pairs, 0.51 eps at most for each result over 12000
// points of x up to 1e15 and n up to 1e6: 0.6 eps there. A dropped
// correction moves some row of the table past them.
const double rising_bounds[3] = {0.6 * eps, 1.0 * eps, 1.7 * eps};
const double rising_asymptotic_bound = 0.6 * eps;
// invdigamma, from the largest errors measured (docs/accuracy.md): on the
// pieces (-1e10 <= y < 2.5), which take no function of the math library,
// 0.49 eps, with a little headroom (a dropped correction there costs 0.15
// to 0.5 eps); elsewhere (exp(y), or one division) 0.9 eps, with headroom
// for the rounding of another math library.
const double invdigamma_piece_bound = 0.6 * eps;
const double invdigamma_bound = 1.2 * eps;
const double invdigamma_pieces_start = -1e10, invdigamma_pieces_end = 2.5;

struct LogGammaRow {
  const char* reason;
  double x, value;
  int sign;
  double scale;
};
const LogGammaRow loggamma_reference[] = {
#include "../reference/loggamma.inc"
};

struct Gammaln2Row {
  const char* reason;
  double x, d, value;
};
const Gammaln2Row multigamma_reference[] = {
#include "../reference/gammaln2.inc"
#include "../reference/log_multigamma.inc"
};
const Gammaln2Row multigamma_series_reference[] = {
#include "../reference/log_multigamma_series.inc"
};

struct RisingRow {
  const char* reason;
  double x;
  int32_t n;
  double value[3];
};
const RisingRow rising_reference[] = {
#include "../reference/log_rising.inc"
};

struct InvdigammaRow {
  const char* reason;
  double y, x, rest;  // the root is x + rest
};
const InvdigammaRow invdigamma_reference[] = {
#include "../reference/invdigamma.inc"
};

bool same(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

TEST(LogGamma, MatchesTheReferenceWithItsSign) {
  for (const LogGammaRow& row : loggamma_reference) {
    int sign = 0;
    double v = loggamma_sign(row.x, &sign);
    EXPECT_LE(std::fabs(v - row.value), loggamma_bound * row.scale)
        << row.reason << ": loggamma(" << row.x << ") = " << v << ", want " << row.value;
    EXPECT_EQ(sign, row.sign) << row.reason;
    EXPECT_TRUE(same(loggamma(row.x), v)) << row.reason;
  }
}

TEST(LogGamma, SpecialValues) {
  struct Case {
    const char* reason;
    double x, value;
    int sign;
  };
  const Case cases[] = {
      {"log Gamma(1) is +0", 1, 0.0, 1},
      {"log Gamma(2) is +0", 2, 0.0, 1},
      {"the pole at +0", 0.0, inf, 1},
      {"the pole at -0: Gamma(-0) = -inf", -0.0, inf, -1},
      {"a negative pole", -3, inf, 1},
      {"every x <= -2^52 is a pole", -0x1p52, inf, 1},
      {"-inf", -inf, inf, 1},
      {"+inf", inf, inf, 1},
      {"NaN", nan_, nan_, 1},
      {"the result overflows", 1e306, inf, 1},
  };
  for (const Case& c : cases) {
    int sign = 0;
    EXPECT_TRUE(same(loggamma_sign(c.x, &sign), c.value)) << c.reason;
    EXPECT_EQ(sign, c.sign) << c.reason;
  }
}

// Gamma(x + 1) = x Gamma(x) ties the paths together across their seams
// (0.4375, 8.25, 32 and the shift's -16), where the two sides take
// different routes; the sign flips with x on (-1, 0).
TEST(LogGamma, RecurrenceAcrossTheSeams) {
  for (double x : {0.4375, 0.44, 7.3, 8.2, 31.5, 31.99, -15.5, -16.25, -0.3, -2.7}) {
    int s0, s1;
    double a = loggamma_sign(x + 1, &s1);
    double b = loggamma_sign(x, &s0) + std::log(std::fabs(x));
    EXPECT_NEAR(a, b, 8 * eps * (std::fabs(a) + std::fabs(std::log(std::fabs(x))) + 1)) << x;
    EXPECT_EQ(s1, x < 0 ? -s0 : s0) << x;
  }
}

TEST(LogMultigamma, MatchesTheReference) {
  for (const Gammaln2Row& row : multigamma_reference) {
    double v = log_multigamma(row.x, row.d);
    EXPECT_LE(std::fabs(v - row.value), multigamma_bound * std::fabs(row.value))
        << row.reason << ": log_multigamma(" << row.x << ", " << row.d << ") = " << v;
  }
}

TEST(LogMultigamma, TheSeriesPathRoundsOnce) {
  for (const Gammaln2Row& row : multigamma_series_reference) {
    double v = log_multigamma(row.x, row.d);
    EXPECT_LE(std::fabs(v - row.value), multigamma_series_bound * std::fabs(row.value))
        << row.reason << ": log_multigamma(" << row.x << ", " << row.d << ") = " << v;
  }
}

TEST(LogMultigamma, SpecialValues) {
  struct Case {
    const char* reason;
    double x, d, value;
  };
  const Case cases[] = {
      {"d = 0: no term, no constant", 7, 0, 0},
      {"a term's argument negative", 0.25, 2, nan_},
      {"a term's argument zero", 0.5, 2, inf},
      {"a zero term before a negative one", 0.5, 3, nan_},
      {"x = +inf", inf, 3, inf},
      {"x NaN", nan_, 2, nan_},
      {"d NaN", 3, nan_, nan_},
      {"d beyond 2^31 - 1", 3, 2147483648.0, nan_},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(same(log_multigamma(c.x, c.d), c.value)) << c.reason;
}

double (*const rising_forms[3])(double, int32_t) = {log_rising, log_rising_d1, log_rising_d2};

TEST(LogRising, MatchesTheReference) {
  for (const RisingRow& row : rising_reference)
    for (int m = 0; m < 3; ++m) {
      double v = rising_forms[m](row.x, row.n);
      bool asymptotic = (row.x >= 12 && row.n > 32) || row.x >= 0x1p30;
      double bound = asymptotic ? rising_asymptotic_bound : rising_bounds[m];
      EXPECT_LE(std::fabs(v - row.value[m]), bound * std::fabs(row.value[m]))
          << row.reason << ", derivative " << m << ": (" << row.x << ", " << row.n << ") = " << v
          << ", want " << row.value[m];
    }
}

// The values at x = +-0 and +inf, n = 0 and the refused arguments, each
// result a pure function of (x, n): the same answer whatever came before.
TEST(LogRising, SpecialValues) {
  struct Case {
    const char* reason;
    double x;
    int32_t n;
    double value[3];
  };
  const Case cases[] = {
      {"n = 0 at any x", 2.5, 0, {0, 0, 0}},
      {"n = 0 at NaN", nan_, 0, {0, 0, 0}},
      {"n = 0 at x < 0", -3, 0, {0, 0, 0}},
      {"+0", 0.0, 3, {-inf, inf, -inf}},
      {"-0: 1/x from the left", -0.0, 3, {-inf, -inf, -inf}},
      {"+0 past the direct sums", 0.0, 201, {-inf, inf, -inf}},
      {"+inf", inf, 3, {inf, 0.0, -0.0}},
      {"+inf past the direct sums", inf, 201, {inf, 0.0, -0.0}},
      {"x < 0", -1.5, 3, {nan_, nan_, nan_}},
      {"NaN", nan_, 3, {nan_, nan_, nan_}},
      {"n < 0", 2, -1, {nan_, nan_, nan_}},
      {"the subnormal x: 1/x overflows",
       1e-310,
       2,
       {std::log(1e-310) + std::log1p(1e-310), inf, -inf}},
  };
  // D2 underflows to -0, its limit's side, in the direct sums and in the
  // asymptotic differences.
  EXPECT_TRUE(same(log_rising_d2(1e300, 20), -0.0));
  EXPECT_TRUE(same(log_rising_d2(1e300, 1000), -0.0));
  // 1/x past DBL_MAX before a head: the sums stay infinite.
  EXPECT_TRUE(same(log_rising_d1(1e-310, 100), inf));
  EXPECT_TRUE(same(log_rising_d2(1e-310, 100), -inf));
  EXPECT_TRUE(std::isfinite(log_rising(1e-310, 100)));
  for (const Case& c : cases)
    for (int m = 0; m < 3; ++m) {
      // Twice, with another call between, as a cached form would not give.
      double first = rising_forms[m](c.x, c.n);
      rising_forms[m](-c.x, c.n + 1);
      EXPECT_TRUE(same(first, c.value[m])) << c.reason << ", derivative " << m << ": " << first;
      EXPECT_TRUE(same(rising_forms[m](c.x, c.n), first)) << c.reason << ", derivative " << m;
    }
}

// (x)_(n+1) = (x)_n (x + n) at the seam n = 32 and in the asymptotic
// differences, with and without the direct head (x < 32 and x >= 32).
TEST(LogRising, RecurrenceInTheCount) {
  for (double x : {0.1, 3.7, 31.99, 32.0, 1e5, 1e12})
    for (int32_t n : {31, 32, 33, 500, 123456}) {
      double f = x + n;
      double p0 = log_rising(x, n), p1 = log_rising(x, n + 1);
      EXPECT_NEAR(p1, p0 + std::log(f), 8 * eps * (std::fabs(p1) + std::fabs(std::log(f))))
          << x << ", " << n;
      double d0 = log_rising_d1(x, n), d1 = log_rising_d1(x, n + 1);
      EXPECT_NEAR(d1, d0 + 1 / f, 8 * eps * d1) << x << ", " << n;
      double s0 = log_rising_d2(x, n), s1 = log_rising_d2(x, n + 1);
      EXPECT_NEAR(s1, s0 - 1 / (f * f), 8 * eps * std::fabs(s1)) << x << ", " << n;
    }
}

// log_of, the logarithm of a pair behind the rising functions (and
// loggamma's products), within its documented bound: 2^-58 of the value
// and 2^-106 absolute (where, next to 1, lo is as large as the value and
// adds its own rounding), against 50-digit values as pairs: next to 1 on
// both sides, the ends of pieces, the exponents' extremes, lo 0 and half a
// unit either way.
TEST(LogPair, WithinItsBound) {
  struct Row {
    const char* reason;
    double hi, lo, log_hi, log_lo;
  };
  const Row rows[] = {
#include "../reference/log_pair.inc"
  };
  for (const Row& row : rows) {
    loggamma_series::Wide<double> v = loggamma_series::log_of<double, int>({row.hi, row.lo});
    double error = std::fabs((v.hi - row.log_hi) + (v.lo - row.log_lo));
    EXPECT_LE(error, 0x1p-58 * std::fabs(row.log_hi) + 0x1p-106)
        << row.reason << ": " << error / std::fabs(row.log_hi) << " relative";
  }
}

TEST(Invdigamma, MatchesTheReference) {
  for (const InvdigammaRow& row : invdigamma_reference) {
    double v = invdigamma(row.y);
    bool piece = row.y >= invdigamma_pieces_start && row.y < invdigamma_pieces_end;
    // v - x is exact (Sterbenz); a subnormal root is rounded to its grid.
    double error = std::fabs((v - row.x) - row.rest);
    double bound = (piece ? invdigamma_piece_bound : invdigamma_bound) * row.x +
                   std::numeric_limits<double>::denorm_min() / 2;
    EXPECT_LE(error, bound) << row.reason << ": invdigamma(" << row.y << ") = " << v << ", want "
                            << row.x << " + " << row.rest << ", " << error / row.x / eps
                            << " eps off";
  }
}

TEST(Invdigamma, SpecialValues) {
  struct Case {
    const char* reason;
    double y, x;
  };
  const Case cases[] = {
      {"-inf: the root goes to 0", -inf, 0.0},
      {"+inf", inf, inf},
      {"NaN", nan_, nan_},
      {"the root overflows", 710, inf},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(same(invdigamma(c.y), c.x)) << c.reason;
  EXPECT_GT(invdigamma(-1.7976931348623157e308), 0) << "the most negative double: a subnormal root";
}

}  // namespace
