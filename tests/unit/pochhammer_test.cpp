// The Pochhammer family: the six forms against 50-digit references on every
// branch (term-by-term sums, closed forms, the two-log form), the cutovers,
// the special values and mends, and what the three caches let a caller see.
//
// Every test in one process shares the caches, so each test that relies on a
// cache's state sets that state up itself.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "fast/util.h"
#include "polygamma_bounds.h"

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan_ = std::numeric_limits<double>::quiet_NaN();
const double eps = DBL_EPSILON;

struct PochhammerRow {
  const char* reason;
  double x;
  int n;
  double log_rising, di_rising, tri_rising;  // log |(x)_n| and its two derivatives
};
struct TwoLogRow {
  const char* reason;
  double x;
  int n;
  double two_log, exact;
};

const PochhammerRow reference[] = {
#include "../reference/pochhammer.inc"
};
const TwoLogRow two_log_reference[] = {
#include "../reference/two_log.inc"
};

enum class Q { log, di, tri };

struct Form {
  const char* name;
  double (*f)(double, int32_t);
  Q q;
  int cutover;  // the largest count summed term by term
  bool cached;
};

const Form forms[] = {
    {"pochhammer", pochhammer, Q::log, 200, true},
    {"slow_pochhammer", slow_pochhammer, Q::log, 20, false},
    {"di_pochhammer", di_pochhammer, Q::di, 200, true},
    {"slow_di_pochhammer", slow_di_pochhammer, Q::di, 20, false},
    {"tri_pochhammer", tri_pochhammer, Q::tri, 200, true},
    {"slow_tri_pochhammer", slow_tri_pochhammer, Q::tri, 20, false},
};
const Form* const cached_forms[] = {&forms[0], &forms[2], &forms[4]};

double column(Q q, const PochhammerRow& row) {
  return q == Q::log ? row.log_rising : q == Q::di ? row.di_rising : row.tri_rising;
}

// What the form should give for a row. For x < 0 the log column is
// log |(x)_n|: the cached sums take log x and the closed forms gammaln(x),
// both NaN, and only slow_pochhammer's product has a logarithm, where it is
// positive.
double expected(const Form& form, const PochhammerRow& row) {
  if (form.q != Q::log || row.x >= 0) return column(form.q, row);
  if (form.cached || row.n > form.cutover) return nan_;
  int negative = 0;
  for (int k = 0; k < row.n; ++k)
    negative += row.x + k < 0;
  return negative % 2 == 0 ? row.log_rising : nan_;
}

// A term-by-term sum (or product, for slow_pochhammer): half an ulp of each
// partial sum and each term (or factor), and the drift of the factor carried
// by adding 1.0, up to half an ulp of it per step, times the term's
// sensitivity |f dt/df| to its factor f.
double summed_bound(Q q, double x, int n) {
  double partial = 0, bound = 0, f = x;
  for (int k = 0; k < n; ++k, f += 1) {
    double a = std::fabs(f);
    double term = q == Q::log ? std::fabs(std::log(a)) : q == Q::di ? 1 / a : 1 / (a * a);
    double sensitivity = q == Q::log ? 1 : q == Q::di ? term : 2 * term;
    partial += term;
    bound += eps * (partial + term + k * sensitivity + (q == Q::log ? 1 : 0));
  }
  return bound;
}

// Lanczos' series is within 2e-10 relative of Gamma, so 2e-10 absolute in
// log Gamma, plus a few ulps of (y + 0.5) log(y + 5.5), y + 5.5 and log(s/y).
double gammaln_bound(double y) {
  double t = y + 5.5;
  return 2e-10 + 4 * eps * ((y + 0.5) * std::fabs(std::log(t)) + t + std::fabs(std::log(y)) + 4);
}

// digamma and trigamma: the bounds of their own tests, from how each is built.
double digamma_bound(double y) {
  return polygamma_bounds::bound(polygamma_bounds::digamma_method, y);
}
double trigamma_bound(double y) {
  return polygamma_bounds::bound(polygamma_bounds::trigamma_method, y);
}

// The two-log form's own error: for odd n the offset floor(n/2) is half a
// step below the centre of the factors, (n - 1)/(2x) at first order; the
// second order is about n^3 / (24 x^2).
double two_log_error(double x, int n) {
  return (n % 2 == 1 ? (n - 1) / (2 * x) : 0) + std::pow(n, 3) / (24 * x * x);
}

double bound(const Form& form, double x, int n, double value) {
  if (n <= form.cutover) return summed_bound(form.q, x, n);
  double rounded = eps * std::fabs(value);  // the difference itself
  switch (form.q) {
    case Q::log:
      if (x >= 10000.0 * n) return two_log_error(x, n) + 4 * rounded;
      return gammaln_bound(x + n) + gammaln_bound(x) + rounded;
    case Q::di:
      return digamma_bound(x + n) + digamma_bound(x) + rounded;
    case Q::tri:
      return trigamma_bound(x + n) + trigamma_bound(x) + rounded;
  }
  return 0;
}

void expect_value(const Form& form, double x, int n, double want, const char* reason) {
  double got = form.f(x, n);
  if (std::isnan(want))
    EXPECT_TRUE(std::isnan(got)) << form.name << "(" << x << ", " << n << ") = " << got << ": "
                                 << reason;
  else
    EXPECT_NEAR(got, want, bound(form, x, n, want))
        << form.name << "(" << x << ", " << n << "): " << reason;
}

// Every row calls the cached forms with another x than the row before, so
// each call starts its table again.
TEST(Pochhammer, MatchesHighPrecisionReference) {
  for (const PochhammerRow& row : reference)
    for (const Form& form : forms)
      expect_value(form, row.x, row.n, expected(form, row), row.reason);
}

// The first form past each cutover is the closed form exactly: the
// difference of gammaln, digamma or trigamma at x + n and at x. (That the
// counts up to the cutover are summed shows in the reference test: at
// n = 200 the log sums stay within 3e-11 of the truth while gammaln(x +
// 200) alone is 1e-10 off.)
TEST(Pochhammer, FirstCountPastTheCutoverTakesTheClosedForm) {
  for (const Form& form : forms)
    for (double x : {0.5, 1.0, 123.456}) {
      int n = form.cutover + 1;
      double closed = form.q == Q::log  ? gammaln(x + n) - gammaln(x)
                      : form.q == Q::di ? digamma(x + n) - digamma(x)
                                        : trigamma(x + n) - trigamma(x);
      EXPECT_EQ(form.f(x, n), closed) << form.name << "(" << x << ", " << n << ")";
    }
}

// From x >= 10000 n the log forms take (n - 1) log(x + floor(n/2)) + log x:
// the value matches that expression to a few roundings (two logarithms, a
// product, a sum), so the offset is the truncated half (10 for n = 21), and
// it is off the true value by the approximation's error. A count still in
// the summed range is not approximated.
TEST(Pochhammer, TwoLogFormFromTenThousandN) {
  for (const TwoLogRow& row : two_log_reference)
    for (const Form* form : {&forms[0], &forms[1]}) {
      double got = form->f(row.x, row.n);
      SCOPED_TRACE(::testing::Message()
                   << form->name << "(" << row.x << ", " << row.n << "): " << row.reason);
      if (row.n <= form->cutover) {
        EXPECT_NEAR(got, row.exact, summed_bound(Q::log, row.x, row.n));
        continue;
      }
      EXPECT_NEAR(got, row.two_log, 4 * eps * row.two_log);
      EXPECT_NEAR(got, row.exact, two_log_error(row.x, row.n) + 4 * eps * row.exact);
    }
}

TEST(Pochhammer, SpecialValuesOfAllSix) {
  const struct {
    const char* reason;
    double x;
    int32_t n;
    double values[6];  // in the order of forms[]
  } cases[] = {
      {"n = 0: the empty product", 2.5, 0, {0, 0, 0, 0, 0, 0}},
      {"n = 0 with NaN x", nan_, 0, {0, 0, 0, 0, 0, 0}},
      {"n = 0 with x = -1", -1, 0, {0, 0, 0, 0, 0, 0}},
      {"n = 0 with x = +infinity", inf, 0, {0, 0, 0, 0, 0, 0}},
      {"negative count", 2.5, -1, {nan_, nan_, nan_, nan_, nan_, nan_}},
      {"most negative count", 2.5, INT32_MIN, {nan_, nan_, nan_, nan_, nan_, nan_}},
      {"negative count and negative x", -3.5, -7, {nan_, nan_, nan_, nan_, nan_, nan_}},
      {"NaN x", nan_, 5, {nan_, nan_, nan_, nan_, nan_, nan_}},
      {"NaN x past both cutovers", nan_, 300, {nan_, nan_, nan_, nan_, nan_, nan_}},
      {"x = 0: the first factor is zero", 0.0, 3, {-inf, -inf, inf, inf, -inf, -inf}},
      {"x = 0 past both cutovers: trigamma's poles answer -infinity, so +infinity",
       0.0,
       201,
       {-inf, -inf, inf, inf, inf, inf}},
      {"x = -3: the factor x + 3 is zero, log(-3) NaN, the product -0",
       -3.0,
       5,
       {nan_, -inf, inf, inf, -inf, -inf}},
  };
  for (const auto& c : cases)
    for (int i = 0; i < 6; ++i) {
      double got = forms[i].f(c.x, c.n);
      if (std::isnan(c.values[i]))
        EXPECT_TRUE(std::isnan(got)) << forms[i].name << ": " << c.reason << ": " << got;
      else
        EXPECT_EQ(got, c.values[i]) << forms[i].name << ": " << c.reason;
    }
}

// When the product leaves the double range, slow_pochhammer sums the logs of
// the factors' magnitudes if it is positive, and answers NaN if it is
// negative, instead of +infinity. The factors are the ones pochhammer sums
// the logs of (x + k rounds to x at these magnitudes), so the two agree.
TEST(Pochhammer, OverflowingProductSumsLogarithms) {
  const struct {
    const char* reason;
    double x;
    int n;
    bool positive;
  } cases[] = {
      {"1e16^20 overflows; pochhammer(1e16, 20) is finite", 1e16, 20, true},
      {"largest double squared", DBL_MAX, 2, true},
      {"twenty negative factors: positive", -1e300, 20, true},
      {"nineteen negative factors: negative", -1e300, 19, false},
  };
  for (const auto& c : cases) {
    double got = slow_pochhammer(c.x, c.n);
    if (!c.positive) {
      EXPECT_TRUE(std::isnan(got)) << c.reason << ": " << got;
      continue;
    }
    EXPECT_TRUE(std::isfinite(got)) << c.reason;
    EXPECT_NEAR(got, pochhammer(std::fabs(c.x), c.n), summed_bound(Q::log, c.x, c.n)) << c.reason;
  }
}

// Meaningful as the first call of a process (ctest runs every test in a
// process of its own): at load every table is empty, and x = 0, the value a
// zeroed key holds, must still start the table rather than extend it.
TEST(PochhammerCache, FirstCallStartsTheTableWhateverTheKey) {
  EXPECT_EQ(pochhammer(0.0, 3), -inf);
  EXPECT_EQ(di_pochhammer(0.0, 3), inf);
  EXPECT_EQ(tri_pochhammer(0.0, 3), -inf);
}

// The same for x = -0, which equals the zeroed key: a table extended rather
// than started would take its first term at (x + 0) - 1 + 1 = +0, and
// di_pochhammer would give 1/+0 + ... = +infinity for the -infinity of 1/-0.
// With +0 every sum is infinite of the right sign either way.
TEST(PochhammerCache, FirstCallStartsTheTableForNegativeZero) {
  EXPECT_EQ(pochhammer(-0.0, 3), -inf);
  EXPECT_EQ(di_pochhammer(-0.0, 3), -inf);
  EXPECT_EQ(tri_pochhammer(-0.0, 3), -inf);
}

// Reads, extensions and closed-form calls in a mixed order for one x, each
// checked against the reference, and a repeat returns the identical double.
TEST(PochhammerCache, ReadsAndExtensionsMatchReference) {
  const int counts[] = {10, 3, 10, 5, 50, 21, 200, 201, 199, 1, 1000, 20, 19, 2};
  for (const Form* form : cached_forms)
    for (double x : {2.5, 123.456}) {
      form->f(-1, 1);  // a key of its own first
      double first_ten = form->f(x, 10);
      for (int n : counts) {
        const PochhammerRow* row = nullptr;
        for (const PochhammerRow& r : reference)
          if (r.x == x && r.n == n) row = &r;
        ASSERT_NE(row, nullptr) << x << ", " << n;
        expect_value(*form, x, n, expected(*form, *row), "cache sequence");
      }
      EXPECT_EQ(form->f(x, 10), first_ten) << form->name << ": a repeat reads the same entry";
    }
}

// The values for x = 2 and counts 1 and 5; a table still holding the key
// 1.0's entries would give log 120, 137/60 and -5269/3600 for n = 5.
struct AtTwo {
  const Form* form;
  double n1, n5;
};
const AtTwo at_two[] = {
    {&forms[0], std::log(2.0), std::log(720.0)},
    {&forms[2], 0.5, 87.0 / 60},
    {&forms[4], -0.25, -1769.0 / 3600},
};

void expect_fresh_at_two(const AtTwo& t, const std::string& after) {
  EXPECT_NEAR(t.form->f(2, 1), t.n1, summed_bound(t.form->q, 2, 1)) << t.form->name << after;
  EXPECT_NEAR(t.form->f(2, 5), t.n5, summed_bound(t.form->q, 2, 5)) << t.form->name << after;
}

// A new key, NaN included, drops the count of valid entries to 1: the next
// extension never reads the entries left by the old key.
TEST(PochhammerCache, NewKeyNeverReadsStaleEntries) {
  for (const AtTwo& t : at_two) {
    t.form->f(1, 200);
    expect_fresh_at_two(t, " after a full table for x = 1");
    EXPECT_TRUE(std::isnan(t.form->f(nan_, 200))) << t.form->name;
    EXPECT_TRUE(std::isnan(t.form->f(nan_, 3))) << t.form->name << ": NaN never matches NaN";
    expect_fresh_at_two(t, " after a NaN key");
  }
}

// Calls that do not reach the table (n = 0, n > 200, n < 0) leave its key and
// entries as they were: had one taken its x as the key without starting
// again, x = 2 would read the entries of x = 1.
TEST(PochhammerCache, CallsOutsideTheTableLeaveIt) {
  const int32_t counts[] = {0, 201, 100000, -1, INT32_MIN};
  for (const AtTwo& t : at_two)
    for (int32_t n : counts) {
      t.form->f(1, 200);
      t.form->f(2, n);
      expect_fresh_at_two(t, " after a call with n = " + std::to_string(n));
    }
}

// The key is compared as a number, so -0 and +0 are one key: after a table
// for -0, di_pochhammer(+0, 3) reads 1/-0 + 1 + 1/2 = -infinity, where a
// fresh start (and the uncached form) gives +infinity.
TEST(PochhammerCache, SignedZerosShareAKey) {
  di_pochhammer(1, 1);
  EXPECT_EQ(di_pochhammer(-0.0, 3), -inf);
  EXPECT_EQ(di_pochhammer(0.0, 3), -inf) << "a read of the table for -0";
  EXPECT_EQ(slow_di_pochhammer(0.0, 3), inf);
  di_pochhammer(1, 1);
  EXPECT_EQ(di_pochhammer(0.0, 3), inf);
  EXPECT_EQ(di_pochhammer(-0.0, 3), inf) << "a read of the table for +0";
}

// The three caches are separate: one function's key never makes another's
// empty table look filled.
TEST(PochhammerCache, EachFunctionHasItsOwnTable) {
  for (const Form* filled : cached_forms)
    for (const AtTwo& t : at_two) {
      if (t.form == filled) continue;
      t.form->f(-1, 1);
      filled->f(2, 200);
      expect_fresh_at_two(t, std::string(" after ") + filled->name + "(2, 200)");
    }
}

// Threads calling the cached forms at once, each with keys and counts of its
// own in an order that makes every call reset or extend its table: each call
// gives the bits a lone thread got for the same (x, n). One table shared by
// the threads would hand one thread another's entries.
TEST(PochhammerCache, EachThreadHasItsOwnTable) {
  const int threads = 8, rounds = 4000;
  auto key = [](int t, int r) { return 0.5 + t + 0.125 * (r % 3); };
  auto count = [](int t, int r) { return 1 + (7 * r + 13 * t) % 200; };
  for (const Form* form : cached_forms) {
    SCOPED_TRACE(form->name);
    std::vector<std::vector<double>> alone(threads, std::vector<double>(rounds));
    for (int t = 0; t < threads; ++t)
      for (int r = 0; r < rounds; ++r)
        alone[t][r] = form->f(key(t, r), count(t, r));
    std::vector<int> mismatches(threads, 0);
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
      pool.emplace_back([&, t] {
        for (int r = 0; r < rounds; ++r) {
          double v = form->f(key(t, r), count(t, r));
          if (std::memcmp(&v, &alone[t][r], sizeof v) != 0) ++mismatches[t];
        }
      });
    for (std::thread& th : pool)
      th.join();
    for (int t = 0; t < threads; ++t)
      EXPECT_EQ(mismatches[t], 0) << "thread " << t;
  }
}

}  // namespace
