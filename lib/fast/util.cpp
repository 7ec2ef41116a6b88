// util.cpp -- the toolbox's special functions.
//
// All arithmetic is IEEE double, evaluated in exactly the order written here:
// the build forbids contraction into fused multiply-adds and any reordering,
// so a result is the same bits on every host of one architecture.

#include "fast/util.h"

#include <cmath>
#include <limits>

#include "fast/fast_series.h"
#include "fast/logsumexp_passes.h"
#include "mex.h"

namespace {

const double nan_value = std::numeric_limits<double>::quiet_NaN();
const double inf_value = std::numeric_limits<double>::infinity();
const double pi = 3.141592653589793;  // the double nearest pi

// A pole of every polygamma function: zero (either sign) or a negative whole
// number. Every double of magnitude 2^52 or more is whole, so huge negative
// arguments land here too.
bool is_pole(double x) {
  return x <= 0 && std::floor(x) == x;
}

}  // namespace

// ---------------------------------------------------------------------------
// Polygamma functions
//
// One plan for all three: NaN and -infinity give NaN; the poles give
// -infinity; a negative argument reflects to 1 - x (which is at least 1, so
// the inner call never reflects again); a tiny positive argument takes the
// first three terms of the expansion at zero; anything else is carried up to
// the threshold by the recurrence and finished by the asymptotic series.
// The series cut fixes the accuracy for x > 0: its error, about the first
// omitted term at the point where the recurrence ends, is a fixed absolute
// amount there, so relative to the result it is largest for the arguments
// whose recurrence ends just above the threshold and whose value is smallest.
// The reflection adds a few roundings of its term, taken at the exact offset
// from the nearest whole number, so it keeps its digits near the poles and
// for every |x|; next to a zero between two poles its term cancels against
// the inner value, and the relative error grows there.
// The positive path of each (the small-argument threshold, the recurrence's
// threshold and step, the series and its coefficients) lives in
// fast_series.h, written once as templates that this file instantiates with
// double and the AVX2 kernels of kernels/ with four lanes; the expansions at
// zero and the reflections, which only the scalar functions take, are here.
// ---------------------------------------------------------------------------

/*
 * digamma(x) = psi(x) = d/dx log Gamma(x).
 *
 * Method: reflection psi(x) = psi(1 - x) - pi cot(pi x) for x < 0;
 * psi(x) = -1/x - gamma + zeta(2) x for 0 < x <= 1e-6; recurrence
 * psi(x) = psi(x + 1) - 1/x up to x >= 12 (at most 12 steps); then
 * psi(x) ~ log x - 1/(2x) - sum B_2k / (2k x^2k), cut after x^-10.
 * Accuracy, largest / median relative error in units of eps = 2^-52 against
 * 50-digit values at up to 3000 sampled points per domain: the largest
 * found, not a bound (scripts/maintainer/accuracy.py):
 *   (0, 1e-4]                           3.1 / 0.27
 *   (1e-4, 1)                           12 / 0.76
 *   [1, 8)                              4.8e3 / 5.1
 *   [8, 50)                             6 / 0.26
 *   [50, 1e6)                           0.95 / 0.21
 *   [1e6, 1e15]                         0.74 / 0.17
 *   (-50, 0), 0.05 or more from a pole  1.6e3 / 0.52
 *   (-50, 0), within 0.05 of a pole     1.3 / 0.27
 *   (-1e15, -50]                        3.0e3 / 0.3
 *   next to -(n + 1/2)                  5.4e3 / 0.34
 *   next to digamma's zeros below 0     9.1e8 / 3.7e2
 *
 * The error comes from the series cut (691/(32760 x^12), 2.4e-15 at
 * x = 12), carried by the recurrence: large relative to psi next to its zero
 * 1.4616..., in [1, 8); from the reflection next to the zeros between poles.
 * Special values: psi(+inf) = +inf; poles -inf; psi(NaN) = psi(-inf) = NaN;
 * psi(x) = -inf once 1/x overflows.
 */
double digamma(double x) {
  using fast_series::Digamma;
  static const double digamma1 = -0.5772156649015329;  // psi(1) = -Euler's gamma
  static const double trigamma1 = 1.6449340668482264;  // psi'(1) = pi^2/6

  if (std::isnan(x) || x == -inf_value) return nan_value;
  if (is_pole(x)) return -inf_value;
  // psi(x) = psi(1 - x) - pi cot(pi x); cot has period 1 in x, so it is taken
  // at the exact offset r = x - round(x) in [-1/2, 1/2].
  if (x < 0) {
    double r = x - std::round(x);
    return digamma(1 - x) + pi / std::tan(-pi * r);
  }
  // psi(x) = -1/x - gamma + zeta(2) x + O(x^2)
  if (x <= Digamma::small) return (digamma1 - 1 / x) + trigamma1 * x;
  return fast_series::positive<Digamma>(x);
}

/*
 * trigamma(x) = psi'(x).
 *
 * Method: reflection psi'(x) = pi^2 / sin^2(pi x) - psi'(1 - x) for x < 0;
 * psi'(x) = 1/x^2 + zeta(2) - 2 zeta(3) x for 0 < x <= 1e-4; recurrence
 * psi'(x) = psi'(x + 1) + 1/x^2 up to x >= 8 (at most 8 steps); then
 * psi'(x) ~ 1/x + 1/(2x^2) + sum B_2k / x^(2k+1), cut after x^-11.
 * Accuracy, largest / median relative error in units of eps = 2^-52 against
 * 50-digit values at up to 3000 sampled points per domain: the largest
 * found, not a bound (scripts/maintainer/accuracy.py):
 *   (0, 1e-4]                           1.6 / 0.26
 *   (1e-4, 1)                           2.6e2 / 0.92
 *   [1, 8)                              1.3e4 / 3.4e3
 *   [8, 50)                             1.4e4 / 0.42
 *   [50, 1e6)                           1.3 / 0.29
 *   [1e6, 1e15]                         1.1 / 0.22
 *   (-50, 0), 0.05 or more from a pole  1.1e2 / 0.66
 *   (-50, 0), within 0.05 of a pole     4.5 / 0.52
 *   (-1e15, -50]                        2.5 / 0.48
 *   next to -(n + 1/2)                  1.0e2 / 0.44
 *   next to digamma's zeros below 0     87 / 0.62
 *
 * The error comes from the series cut (691/(2730 x^13), 4.6e-13 at x = 8),
 * which the recurrence carries down to every x below 8: largest relative to
 * psi' in [1, 50); for x < 0 it is that of psi'(1 - x) (psi' has no zeros).
 * Special values: psi'(+inf) = 0; poles -inf (not +inf); NaN and -inf give
 * NaN; +inf once x*x underflows.
 */
double trigamma(double x) {
  using fast_series::Trigamma;

  if (std::isnan(x) || x == -inf_value) return nan_value;
  if (is_pole(x)) return -inf_value;
  if (x < 0) {  // psi'(x) = pi^2 / sin^2(pi x) - psi'(1 - x); sin^2 has period 1
    double r = x - std::round(x);
    double q = pi / std::sin(-pi * r);
    return q * q - trigamma(1 - x);
  }
  // psi'(x) = 1/x^2 + zeta(2) - 2 zeta(3) x + O(x^2)
  if (x <= Trigamma::small) return (1 / (x * x) + 1.6449340668482264) + (-2.4041138063191885) * x;
  return fast_series::positive<Trigamma>(x);
}

/*
 * tetragamma(x) = psi''(x).
 *
 * Method: reflection psi''(x) = psi''(1 - x) - 2 pi^3 cos(pi x) / sin^3(pi x)
 * for x < 0; psi''(x) = -2/x^3 - 2 zeta(3) + 6 zeta(4) x for
 * 0 < x <= 1e-4; recurrence psi''(x) = psi''(x + 1) - 2/x^3 up to x >= 8
 * (at most 8 steps); then psi''(x) ~ -[1/x^2 + 1/x^3 + sum (2k+1) B_2k /
 * x^(2k+2)], cut after x^-12.
 * Accuracy, largest / median relative error in units of eps = 2^-52 against
 * 50-digit values at up to 3000 sampled points per domain: the largest
 * found, not a bound (scripts/maintainer/accuracy.py):
 *   (0, 1e-4]                           1.5 / 0.28
 *   (1e-4, 1)                           2.5e2 / 0.63
 *   [1, 8)                              1.3e5 / 2.0e4
 *   [8, 50)                             1.8e5 / 0.6
 *   [50, 1e6)                           1.6 / 0.35
 *   [1e6, 1e15]                         1.6 / 0.28
 *   (-50, 0), 0.05 or more from a pole  1.1e4 / 0.98
 *   (-50, 0), within 0.05 of a pole     3.9 / 0.77
 *   (-1e15, -50]                        3.7 / 0.77
 *   next to -(n + 1/2)                  7.3e5 / 0.65
 *   next to digamma's zeros below 0     1.3e2 / 0.94
 *
 * The error comes from the series cut (13 * 691/(2730 x^14), 7.5e-13 at
 * x = 8), which the recurrence carries down to every x below 8: largest
 * relative to psi'' in [1, 50), and for x < 0 where psi''(1 - x) is that
 * large against the reflection term, and next to the zeros between poles.
 * Special values: psi''(+inf) = 0; poles -inf; NaN and -inf give NaN;
 * -inf once (x*x)*x underflows.
 */
double tetragamma(double x) {
  using fast_series::Tetragamma;

  if (std::isnan(x) || x == -inf_value) return nan_value;
  if (is_pole(x)) return -inf_value;
  if (x < 0) {  // psi''(x) = psi''(1 - x) - 2 pi^3 cos(pi x) / sin^3(pi x)
    // cos/sin^3 has period 1; cos(pi r) = sin(pi (1/2 - |r|)) from an exact
    // argument, so it is exactly 0 at the half-integers.
    double r = x - std::round(x);
    double q = pi / std::sin(pi * r);
    return tetragamma(1 - x) - 2 * (q * (q * q)) * std::sin(pi * (0.5 - std::fabs(r)));
  }
  // psi''(x) = -2/x^3 - 2 zeta(3) + 6 zeta(4) x + O(x^2)
  if (x <= Tetragamma::small)
    return (-2 / ((x * x) * x) + (-2.4041138063191885)) + 6.493939402266829 * x;
  return fast_series::positive<Tetragamma>(x);
}

// ---------------------------------------------------------------------------
// Log-gamma and log-sum
// ---------------------------------------------------------------------------

/*
 * logSum(a, b) = log(exp(a) + exp(b)), without forming exp(a) or exp(b).
 *
 * Method: with a the larger, a + log(exp(b - a) + 1); exp of a non-positive
 * difference cannot overflow.
 * Accuracy, largest / median relative error in units of eps = 2^-52 against
 * 50-digit values at up to 3000 sampled points per domain: the largest
 * found, not a bound (scripts/maintainer/accuracy.py):
 *   a, b in [-50, 50]                    13 / 0.062
 *   a in [-1000, 1000], \|a - b\| <= 40  0.53 / 0.13
 *
 * The error comes from the roundings of exp, log and the sum, and from the
 * tail of exp(b - a) that 1 + exp(b - a) loses (the plain log, not log1p):
 * an absolute error below 1.2e-16, large relative to a result near 0.
 * Special values: an infinite or NaN smaller operand returns the larger one
 * unchanged, so logSum(a, -inf) = a, logSum(+inf, b) = +inf, logSum(a, NaN)
 * = a; logSum(NaN, b) = NaN (no exchange, as b > NaN is false).
 */
double logSum(double a, double b) {
  if (b > a) {
    double larger = b;
    b = a;
    a = larger;
  }
  if (!std::isfinite(b)) return a;
  return a + std::log(std::exp(b - a) + 1);
}

/*
 * logsumexp(x, n, stride) = log(exp(x[0]) + exp(x[stride]) + ... +
 * exp(x[(n - 1) stride])), without forming any exp(x[i]).
 *
 * Method: with m the largest element (its first occurrence at k),
 * m + log1p(s), s = sum over i != k of exp(x[i] - m). Every exponent is at
 * most 0, so no term overflows and s < n; the term exp(0) = 1 of the maximum
 * is left out of s so that log1p keeps the small sums that 1 + s would round
 * away. s is summed with Neumaier's compensation (A. Neumaier, ZAMM 54,
 * 1974, 39-51), which keeps its error near one rounding of each term
 * whatever n is (a plain sum loses up to n - 1 roundings).
 * Error bound: eps (|y|/2 + log1p(s) + sum of w[i] (|x[i] - m|/2 + 2))
 * with weights w[i] = exp(x[i] - m) / (1 + s): the rounding of the result, of
 * log1p and of each difference, exp and addition (plus 2^-1074 per subnormal
 * term). About one ulp of |m| + log1p(s), so about eps absolute where a
 * negative m cancels against log1p(s) and the result is near 0.
 * Accuracy, largest / median relative error in units of eps = 2^-52 against
 * 50-digit values at up to 3000 sampled points per domain: the largest
 * found, not a bound (scripts/maintainer/accuracy.py):
 *   n = 2 ... 10, x in [-800, 800]                0.47 / 0
 *   n = 2 ... 10, x - max(x) >= -40, max(x) >= 1  0.49 / 0.17
 *   n = 2 ... 10, x in [-3, 0]: results near 0    2.9e3 / 0.3
 *   n = 1000, x ~ N(0, 3)                         0.44 / 0.15
 *   n = 1e5, x in [-1, 0]                         0.55 / 0.53
 *
 * Special values: n = 0 gives -inf (the empty sum is 0); any NaN gives NaN;
 * otherwise any +inf gives +inf, and all elements -inf give -inf. One element
 * gives itself (-0 gives +0, as log(exp(-0)) does).
 */
namespace {

// Doubles at a stride, as logsumexp_passes.h reads a run: in place when they
// lie in a row, else gathered.
struct StridedDoubles {
  using Element = double;
  const double* x;
  size_t stride;
  const double* elements(size_t first, size_t count, double* scratch) const {
    if (stride == 1) return x + first;
    for (size_t k = 0; k < count; ++k)
      scratch[k] = x[(first + k) * stride];
    return scratch;
  }
  const double* doubles(size_t first, size_t count, double* scratch) const {
    return elements(first, count, scratch);
  }
};

}  // namespace

double logsumexp(const double* x, size_t n, size_t stride) {
  // The passes are logsumexp_passes.h's, which the logsumexp command's
  // single path shares.
  return logsumexp_passes::logsumexp(StridedDoubles{x, stride}, n);
}

/*
 * gammaln(x) = log Gamma(x) for x > 0.
 *
 * Method: Lanczos' series with gamma = 5 and six terms,
 * Gamma(x) = sqrt(2 pi) (x + 5.5)^(x + 0.5) e^-(x + 5.5) s(x) / x.
 * Accuracy, largest / median relative error in units of eps = 2^-52 against
 * 50-digit values at up to 3000 sampled points per domain: the largest
 * found, not a bound (scripts/maintainer/accuracy.py):
 *   (0, 1e-12]    0.86 / 0.00049
 *   (0, 1e-4]     1.1 / 0.24
 *   (1e-4, 0.5]   3.5e2 / 5.2
 *   (0.5, 3)      5.7e5 / 1.3e2
 *   [3, 50)       1.8e3 / 1.6e3
 *   [50, 1e6)     1.8e3 / 15
 *   [1e6, 1e300]  1.1 / 0.22
 *
 * The error comes from the six-term series: an absolute error in
 * log Gamma(x) that grows with x while staying small against the result,
 * and that is large relative to it next to the zeros at 1 and 2; for large
 * x from the rounding of (x + 0.5) log(x + 5.5).
 * No recurrence: the cost is the same for every x.
 * Special values: NaN for x < 0 (no reflection) and -inf; +inf at +0 and
 * -0; +inf and NaN pass through. For x so small that s / x overflows
 * (x below about 2.3e-307) the two logarithms are taken apart, giving
 * log Gamma(x) ~ -log x instead of +inf.
 */
double gammaln(double x) {
  static const double gamma_series[6] = {76.18009172947146,    -86.50532032941678,
                                         24.01409824083091,    -1.231739572450155,
                                         0.001208650973866179, -5.395239384953e-06};
  static const double half_log_2pi = 0.9189385332046728;  // log(2 pi) / 2, nearest double

  if (x < 0) return nan_value;
  if (x == 0) return inf_value;
  if (!std::isfinite(x)) return x;

  double s = 1.000000000190015;
  double divisor = x;
  for (int k = 0; k < 6; ++k) {  // divisors x + 1 ... x + 6
    divisor = divisor + 1.0;
    s = s + gamma_series[k] / divisor;
  }
  double t = x + 5.5;
  double u = (x + 0.5) * std::log(t) + half_log_2pi - t;
  double quotient = s / x;
  if (std::isinf(quotient)) return u + (std::log(s) - std::log(x));
  return u + std::log(quotient);
}

/*
 * gammaln2(x, d) = log Gamma_d(x), the log of the multivariate gamma
 * function of dimension d.
 *
 * Method: log Gamma_d(x) = d(d-1)/4 log pi + sum_{j=1..d} log Gamma(x + (1-j)/2),
 * summed in increasing j; one term for every whole i with 0 <= i < d, the
 * constant term from d itself, so a fractional d adds ceil(d) terms and
 * d <= 0 gives the constant term alone. d must not exceed 2^31 - 1.
 * Accuracy, largest / median relative error in units of eps = 2^-52 against
 * 50-digit values at up to 3000 sampled points per domain: the largest
 * found, not a bound (scripts/maintainer/accuracy.py):
 *   d = 1 ... 10, x - (d - 1)/2 in [0.01, 50)  1.3e4 / 1.5e3
 *   d = 1 ... 10, x in [50, 1e6)               1.8e3 / 16
 *
 * The error is that of each gammaln term, added, plus d(d-1)/4 times the
 * error of log pi, whose constant here is written to 14 digits (one unit in
 * the last place low).
 * Special values: NaN once a term's argument is negative, otherwise +inf
 * once one is zero.
 */
double gammaln2(double x, double d) {
  static const double log_pi = 1.1447298858494;  // log(pi) to 14 digits

  double r = (d - 1) * d * 0.25 * log_pi;
  for (int32_t i = 0; static_cast<double>(i) < d; ++i)
    r = r + gammaln(x - i / 2.0);
  return r;
}

// ---------------------------------------------------------------------------
// Pochhammer family
//
// The log rising factorial log (x)_n = sum_{k<n} log(x + k) and its first and
// second derivatives in x. The cached forms keep, each in a table of its own
// and one per thread (thread_local), the partial sums for the last x that
// reached the table: counts 1 to 200
// are served from it, extending it term by term when a count is new, and a
// new x starts it again from entry 0. The slow_ forms keep nothing and sum
// up to 20 terms. Longer products take a closed form in gammaln, digamma or
// trigamma. Factors x + k are carried by adding 1.0 to the previous one, and
// sums run in increasing k. A negative count gives NaN and touches nothing.
// ---------------------------------------------------------------------------

namespace {

// The closed form of log (x)_n for the counts the term-by-term sums do not
// reach. From x >= 10000 n the product is taken as x (x + h)^(n-1) with
// h = floor(n/2): two logarithms in place of two log-gammas. For odd n, h is
// half a step below the centre of the factors and the result is low by about
// (n - 1)/(2x); for even n it is high by about h^3/(3 x^2).
double log_rising_closed(double x, int32_t n) {
  if (x >= 10000.0 * n) return (n - 1) * std::log(x + n / 2) + std::log(x);
  return gammaln(x + n) - gammaln(x);
}

// The terms of the three sums at the factor f = x + k. Each sum adds its
// terms; for the second derivative adding -1/f^2 is the same IEEE operation
// as subtracting 1/f^2.
double log_term(double f) {
  return std::log(f);
}
double reciprocal_term(double f) {
  return 1 / f;
}
double negative_square_term(double f) {
  return -1 / (f * f);
}

// The table of one cached form: entry k holds the sum of the terms at
// x, x + 1, ..., x + k for x = cache_x; entries 0 to max_cached - 1 are valid,
// and max_cached = 0 (as at load) means empty, so no x is a hit.
struct PartialSums {
  double cache_x;
  double cache_v[UTIL_POCHHAMMER_TABLE_COUNTS];
  int32_t max_cached;
};

// Entry n - 1 of `table` for x, 1 <= n <= 200: a read when the table holds it,
// else after a reset (a new x, or NaN) and an extension from the last valid
// entry, the factor carried by adding 1.0 from (x + max_cached) - 1.
template <double (*term)(double)>
double partial_sum(PartialSums& table, double x, int32_t n) {
  if (table.max_cached == 0 || x != table.cache_x) {
    table.cache_v[0] = term(x);
    table.max_cached = 1;
    table.cache_x = x;
  }
  if (n <= table.max_cached) return table.cache_v[n - 1];
  double factor = (x + table.max_cached) - 1;
  for (int32_t k = table.max_cached; k < n; ++k) {
    factor = factor + 1.0;
    table.cache_v[k] = table.cache_v[k - 1] + term(factor);
  }
  table.max_cached = n;
  return table.cache_v[n - 1];
}

// The sum of the terms at x, x + 1, ..., x + n - 1 from scratch, n >= 1.
template <double (*term)(double)>
double plain_sum(double x, int32_t n) {
  double sum = term(x);
  double factor = x;
  for (int32_t k = 1; k < n; ++k) {
    factor = factor + 1.0;
    sum = sum + term(factor);
  }
  return sum;
}

}  // namespace

/*
 * pochhammer(x, n) = log (x)_n = log x(x+1)...(x+n-1), cached.
 *
 * Method: for 1 <= n <= 200 entry n-1 of a table of partial sums for the
 * last x seen (entry k = entry k-1 + log(x + k)); above 200, log_rising_closed,
 * leaving the table alone.
 * Accuracy, largest / median relative error in units of eps = 2^-52 against
 * 50-digit values at up to 3000 sampled points per domain: the largest
 * found, not a bound (scripts/maintainer/accuracy.py):
 *   n = 1 ... 20, x in [0.01, 50)         7.4 / 0.27
 *   n = 21 ... 200, x in [0.01, 50)       5.1 / 0.76
 *   n = 201 ... 10000, x in [0.01, 1000)  6.8e2 / 17
 *   n = 201 ... 1000, x >= 10000 n        6.9e7 / 3.3e4
 *
 * The error comes from the roundings of the running sum; in the closed
 * form from gammaln's error, twice, and the cancellation of
 * gammaln(x + n) - gammaln(x), or from the two-log approximation.
 * Special values: 0 for n = 0 (table untouched); NaN for x < 0, even where
 * the product is positive, and -inf for x = 0; NaN for x NaN or n < 0.
 */
double pochhammer(double x, int32_t n) {
  thread_local PartialSums table;

  if (n < 0) return nan_value;
  if (n == 0) return 0;
  if (n > UTIL_POCHHAMMER_TABLE_COUNTS) return log_rising_closed(x, n);
  return partial_sum<log_term>(table, x, n);
}

/*
 * slow_pochhammer(x, n) = log (x)_n, uncached.
 *
 * Method: for 1 <= n <= 20 the log of the whole product x(x+1)...(x+n-1);
 * above 20, log_rising_closed.
 * Accuracy, largest / median relative error in units of eps = 2^-52 against
 * 50-digit values at up to 3000 sampled points per domain: the largest
 * found, not a bound (scripts/maintainer/accuracy.py):
 *   n = 1 ... 20, x in [0.01, 50)         1.9 / 0.17
 *   n = 21 ... 200, x in [0.01, 50)       2.2e3 / 9.5e2
 *   n = 201 ... 10000, x in [0.01, 1000)  7.2e2 / 18
 *   n = 201 ... 1000, x >= 10000 n        6.2e7 / 3.1e4
 *
 * The error comes from n roundings of the product and one of its log;
 * beyond 20 as pochhammer's closed form.
 * Special values: 0 for n = 0; for x < 0 finite where the product is
 * positive, NaN where it is negative, -inf where a factor is zero; NaN for
 * n < 0. When the product overflows (x finite, large), the sum of the logs
 * of the factors' magnitudes if the product is positive, NaN if negative.
 */
double slow_pochhammer(double x, int32_t n) {
  if (n < 0) return nan_value;
  if (n == 0) return 0;
  if (n > 20) return log_rising_closed(x, n);

  double p = x;
  double factor = x;
  for (int32_t k = 1; k < n; ++k) {
    factor = factor + 1.0;
    p = p * factor;
  }
  if (std::isinf(p) && std::isfinite(x)) {
    if (p < 0) return nan_value;
    double sum = std::log(std::fabs(x));
    factor = x;
    for (int32_t k = 1; k < n; ++k) {
      factor = factor + 1.0;
      sum = sum + std::log(std::fabs(factor));
    }
    return sum;
  }
  return std::log(p);
}

/*
 * di_pochhammer(x, n) = d/dx log (x)_n = sum_{k<n} 1/(x + k), cached.
 *
 * Method: for 1 <= n <= 200 a table as in pochhammer (entry k = entry k-1 +
 * 1/(x + k)); above 200, psi(x + n) - psi(x), leaving the table alone.
 * Accuracy, largest / median relative error in units of eps = 2^-52 against
 * 50-digit values at up to 3000 sampled points per domain: the largest
 * found, not a bound (scripts/maintainer/accuracy.py):
 *   n = 1 ... 20, x in [0.01, 50)         1.9 / 0.31
 *   n = 21 ... 200, x in [0.01, 50)       6.6 / 0.97
 *   n = 201 ... 10000, x in [0.01, 1000)  15 / 0.69
 *   n = 201 ... 1000, x >= 10000 n        1.4e8 / 1.6e6
 *
 * The error comes from the roundings of the sum; in the closed form from
 * digamma's error, twice, and the cancellation of the difference, large
 * when n is small against x.
 * Special values: 0 for n = 0; an infinite term where x + k is zero; the
 * closed form takes digamma's answers, its reflection included; NaN for
 * x NaN or n < 0.
 */
double di_pochhammer(double x, int32_t n) {
  thread_local PartialSums table;

  if (n < 0) return nan_value;
  if (n == 0) return 0;
  if (n > UTIL_POCHHAMMER_TABLE_COUNTS) return digamma(x + n) - digamma(x);
  return partial_sum<reciprocal_term>(table, x, n);
}

/*
 * slow_di_pochhammer(x, n) = sum_{k<n} 1/(x + k), uncached.
 *
 * Method: the sum for 1 <= n <= 20; above 20, psi(x + n) - psi(x).
 * Accuracy, largest / median relative error in units of eps = 2^-52 against
 * 50-digit values at up to 3000 sampled points per domain: the largest
 * found, not a bound (scripts/maintainer/accuracy.py):
 *   n = 1 ... 20, x in [0.01, 50)         2 / 0.31
 *   n = 21 ... 200, x in [0.01, 50)       12 / 1.4
 *   n = 201 ... 10000, x in [0.01, 1000)  11 / 0.72
 *   n = 201 ... 1000, x >= 10000 n        1.4e8 / 1.5e6
 *
 * Sources of error and special values: as di_pochhammer.
 */
double slow_di_pochhammer(double x, int32_t n) {
  if (n < 0) return nan_value;
  if (n == 0) return 0;
  if (n > 20) return digamma(x + n) - digamma(x);
  return plain_sum<reciprocal_term>(x, n);
}

/*
 * tri_pochhammer(x, n) = d^2/dx^2 log (x)_n = -sum_{k<n} 1/(x + k)^2, cached.
 *
 * Method: for 1 <= n <= 200 a table as in pochhammer (entry k = entry k-1 -
 * 1/((x + k)(x + k))); above 200, psi'(x + n) - psi'(x), leaving the table
 * alone.
 * Accuracy, largest / median relative error in units of eps = 2^-52 against
 * 50-digit values at up to 3000 sampled points per domain: the largest
 * found, not a bound (scripts/maintainer/accuracy.py):
 *   n = 1 ... 20, x in [0.01, 50)         2.4 / 0.34
 *   n = 21 ... 200, x in [0.01, 50)       8.7 / 1.1
 *   n = 201 ... 10000, x in [0.01, 1000)  1.3e4 / 4.1
 *   n = 201 ... 1000, x >= 10000 n        9.8e6 / 7.3e4
 *
 * The error comes from the roundings of the sum; in the closed form from
 * trigamma's series cut, twice, and the cancellation of the difference.
 * Special values: 0 for n = 0; an infinite term where x + k is zero; the
 * closed form takes trigamma's answers, its reflection included; NaN for
 * x NaN or n < 0.
 */
double tri_pochhammer(double x, int32_t n) {
  thread_local PartialSums table;

  if (n < 0) return nan_value;
  if (n == 0) return 0;
  if (n > UTIL_POCHHAMMER_TABLE_COUNTS) return trigamma(x + n) - trigamma(x);
  return partial_sum<negative_square_term>(table, x, n);
}

/*
 * slow_tri_pochhammer(x, n) = -sum_{k<n} 1/(x + k)^2, uncached.
 *
 * Method: the sum for 1 <= n <= 20; above 20, psi'(x + n) - psi'(x).
 * Accuracy, largest / median relative error in units of eps = 2^-52 against
 * 50-digit values at up to 3000 sampled points per domain: the largest
 * found, not a bound (scripts/maintainer/accuracy.py):
 *   n = 1 ... 20, x in [0.01, 50)         2.5 / 0.34
 *   n = 21 ... 200, x in [0.01, 50)       1.6e4 / 0.86
 *   n = 201 ... 10000, x in [0.01, 1000)  1.4e4 / 3.7
 *   n = 201 ... 1000, x >= 10000 n        1.2e7 / 7.3e4
 *
 * Sources of error and special values: as tri_pochhammer.
 */
double slow_tri_pochhammer(double x, int32_t n) {
  if (n < 0) return nan_value;
  if (n == 0) return 0;
  if (n > 20) return trigamma(x + n) - trigamma(x);
  return plain_sum<negative_square_term>(x, n);
}

// ---------------------------------------------------------------------------
// Sorted membership
// ---------------------------------------------------------------------------

/*
 * ismember_sorted(a, na, b, nb): for each a[i], 1 if it equals some b[j],
 * else 0; both arrays ascending (not checked).
 *
 * Method: one merging pass. j only moves forward and stays put on a match,
 * so repeats in a are all flagged and repeats in b are stepped over; the pass
 * ends as soon as b runs out. At most na + nb greater-than tests.
 * Special values: IEEE comparisons, so -0 matches +0, a NaN in a is never
 * flagged, and a NaN in b stops j there, leaving every later a unflagged.
 * The na flags come zeroed from the host's mxCalloc, also for na = 0 or
 * nb = 0, and belong to the caller.
 */
int32_t* ismember_sorted(const double* a, uint32_t na, const double* b, uint32_t nb) {
  int32_t* flags = static_cast<int32_t*>(mxCalloc(na, sizeof(int32_t)));
  if (nb == 0) return flags;
  uint32_t j = 0;
  for (uint32_t i = 0; i < na; ++i) {
    while (a[i] > b[j]) {
      ++j;
      if (j == nb) return flags;
    }
    if (a[i] == b[j]) flags[i] = 1;
  }
  return flags;
}
