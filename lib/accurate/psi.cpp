// psi.cpp -- polygamma functions of every order, to full double accuracy.
//
// psi^(k)(x) = (-1)^(k+1) k! zeta(k+1, x) for k >= 1, with the Hurwitz zeta
// function zeta(n, x) = sum_{j>=0} (x + j)^-n; psi itself for k = 0.
//
// Plan, for x > 0: carry x up by the recurrence
//   psi^(k)(x) = psi^(k)(x + 1) + (-1)^(k+1) k! / x^(k+1)
// to a threshold that grows with k, then sum the asymptotic series
//   psi^(k)(y) ~ (-1)^(k+1) [(k-1)!/y^k + k!/(2 y^(k+1))
//                            + sum_j B_2j (2j+k-1)!/((2j)! y^(2j+k))]
// (Abramowitz and Stegun 6.4.11) with as many terms as double precision
// needs there. Digamma instead steps down onto [1, 2], where a polynomial
// keeps relative accuracy through its zero at 1.4616... For x < 0 the
// reflection
//   psi^(k)(x) = (-1)^k psi^(k)(1 - x) - pi d^k/dx^k cot(pi x)    (A&S 6.4.7)
// with the exact reduction r = x - round(x), so that cot(pi x) = cot(pi r)
// keeps every digit of x: next to a pole the pole term (-1)^k k!/r^(k+1) is
// split off and the rest summed as a power series in r; elsewhere the k-th
// derivative is pi^(k+1) P_k(cot(pi r)), P_k a polynomial built by its
// recurrence.
//
// Where x + j or 1 - x is not a double, the rounding error e of the sum is
// recovered exactly (two_sum_error) and the value corrected by e times the
// derivative, so that no argument loses a digit. The orders 3 to 20 take
// zeta(k + 1, x) in double-double (Dekker's error-free products and Knuth's
// TwoSum), rounded once; at x < 0 the reflection is carried in
// double-double where its two terms cancel (next to the zeros) or where
// P_k magnifies the rounding of cot(pi r) (|r| >= 0.3, orders from 2): each
// term to double-double accuracy, the sum rounded once. All arithmetic is
// IEEE double in the order written; the build forbids fused multiply-adds.

#include "accurate/psi.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "accurate/psi_series.h"

namespace {

// The tables (psi_tables.inc) and the branch-free pieces of the paths of
// orders 0, 1 and 2, which the kernels share.
using namespace psi_series;

const double nan_value = std::numeric_limits<double>::quiet_NaN();
const double inf_value = std::numeric_limits<double>::infinity();
const double pi = 3.141592653589793;  // the nearest double to pi

// Below this distance |r| to a pole the reflection takes the pole term and a
// power series; from here to 1/2 the polynomial in cot(pi r) (both keep
// relative accuracy there; scripts/maintainer/psi_tables.py sizes the series for it).
const double pole_split = 0.3;
// Start of the asymptotic series for k >= 3 (for k = 0, 1, 2 psi_series.h's
// asymptotic_start): general_base + general_slope * k (checked by
// scripts/maintainer/psi_tables.py up to k = 20000).
const double general_base = 10;
const double general_slope = 0.31;
// Orders with their factorial in the table of doubles.
const int32_t largest_tabled_order = 170;
// From this order on, x < 0 takes both terms of the reflection as sums over
// the poles (polygamma_negative_large_order): at orders 8 to 100 it measured
// at most 1.9 eps where P_k loses up to 32, and from order 16 on it takes
// less time; below 12 its sums need too many terms.
const int32_t pole_sum_order = 12;
// The orders 3 to 20 take zeta(k + 1, x) in double-double (x > 0, and x < 0
// with |r| >= pole_split) where its powers x^(k+1) stay normal doubles:
// |the exponent of x| (k + 1) below this.
const int largest_double2_order = 20;
const int double2_exponent_limit = 1000;
// A term below this fraction of a sum of like-signed terms changes nothing.
const double negligible = 0x1p-60;
// Where the reflection's terms exceed this multiple of their sum, digamma at
// x < 0 takes them in double-double: below it the rounding of the cot term
// and of psi(1 - x), each up to about two units of their last place, costs
// at most about this many of the value's (at 2.5 they reached 2.3 eps).
// About the zero in (-1, 0), where psi(1 - x) lies next to psi's positive
// zero and the double-double route would lose its digits, the Taylor series
// covers the whole interval (psi_tables.py's CANCELLING_RATIO).
const double cancelling_ratio = 1.5;
// The same for psi'', whose double-double path is rarely taken (only next to
// the half-integers): from a lower ratio.
const double cancelling_ratio_order2 = 1.25;

// r = x - n for the whole number n nearest x < 0, |x| < 2^52, not whole:
// r in [-1/2, 1/2], exact (x - trunc(x) and f + 1 are, by Sterbenz). By
// conversion to an integer, not the math library's call.
double offset_to_nearest_whole(double x) {
  double f = x - static_cast<double>(static_cast<int64_t>(x));  // in (-1, 0)
  return (f < -0.5) ? f + 1 : f;
}

// Whether 0 < x < infinity, by one comparison of x's bit pattern as an
// integer: less one, it lies below the largest double's pattern for the
// positive finite x alone (that of +0 wraps around to the top; -0, the
// negative numbers, +infinity and every NaN lie at or above it). Two
// comparisons of doubles took about 5% of the positive paths' time (they
// share the processor's floating-point queue with the series).
bool positive_finite(double x) {
  std::uint64_t pattern;
  std::memcpy(&pattern, &x, sizeof pattern);
  return pattern - 1 < 0x7fefffffffffffffu;
}

// (-1)^k.
double alternating(int32_t k) {
  return (k % 2 == 0) ? 1.0 : -1.0;
}

// log k! for k > 170 by Stirling's series (A&S 6.1.41; the first omitted
// term is below 1e-17 of the result there).
double log_factorial(int32_t k) {
  double n = static_cast<double>(k) + 1;  // log k! = log Gamma(n)
  double r = 1 / n;
  double w = r * r;
  static const double half_log_2pi = 0.91893853320467274;  // log(2 pi)/2
  double series = r * (1.0 / 12 - w * (1.0 / 360 - w * (1.0 / 1260)));
  return ((n - 0.5) * std::log(n) - n) + (half_log_2pi + series);
}

// ---------------------------------------------------------------------------
// Digamma, x > 0
// ---------------------------------------------------------------------------

// The pieces are psi_series.h's.
double digamma_positive(double x) {
  if (x >= asymptotic_start) return digamma_asymptotic_series(x);
  if (x < 1) {
    double s = 1 + x;
    return digamma_below_one(x, s, digamma_unit(s));
  }
  if (x <= 2) return digamma_unit(x);
  // psi(x) = psi(r) + sum_{j<m} 1/(r + j) with r = x - m in [1, 2): every
  // r + j = x - (m - j) is exact, and the terms are positive.
  double m = static_cast<double>(static_cast<int>(x) - 1);  // floor(x) - 1, x < 10
  double r = x - m;
  // The sum as one fraction p/q (see recurrence), at most 4 factors.
  double p = 0;
  double q = 1;
  for (int j = static_cast<int>(m) - 1; j >= 0; --j)
    add_reciprocal(p, q, r + j);
  return digamma_above_two(digamma_unit(r), p, q);
}

// ---------------------------------------------------------------------------
// Trigamma and tetragamma, x > 0
// ---------------------------------------------------------------------------

// The recurrences of trigamma and tetragamma below asymptotic_start take
// last = m - 1 steps past j = 0, j = last down to 1, at most 5 (but see
// recurrence). They run as the five steps j = 5 down to 1 whatever last is,
// so that no branch hangs on it (a loop of last steps mispredicts its exit
// for most arguments: with it, trigamma's arguments below 6 took a quarter
// more time): step j is taken where step_taken[5 + last - j] is 1, and a
// step not taken multiplies its power of x + j by 0 and adds
// step_skipped[5 + last - j] = 1, so that the power is 1.
const double step_taken[11] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1};
const double step_skipped[11] = {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0};

// The recurrence psi^(k)(x) = psi^(k)(x + m) + (-1)^(k+1) k! sum_{j<m}
// (x + j)^-n, n = k + 1, for 0 < x < asymptotic_start: y = x + m with its
// rounding error e, and the terms past j = 0, smallest first, as the
// fraction p/q (`power` forms (x + j)^n; a division costs as much as several
// products). p and q get the operations and bits of add_reciprocal over j =
// last down to 1 from p = 0, q = 1: each step not taken adds q = 1 to p, so
// p starts at last - 5 and is exactly 0 at the first step taken. Where 6 - x
// rounds to 6 (x <= 2^-51), last is 6 and p/q starts from 1 without the
// step j = 6: it is below 3 either way, beside 1/x^n >= 2^102 whose unit in
// the last place is 2^50, so the functions keep the bits of the six steps.
// The rounding of x + j moves a term by at most one unit in its last place,
// and those terms hold a small share of the sum.
template <class Power>
[[gnu::always_inline]] inline void recurrence(double x, Power power, double& p, double& q,
                                              double& y, double& e) {
  double m = steps_to_asymptotic(x);
  int last = static_cast<int>(asymptotic_start - x);  // m - 1
  y = x + m;
  e = two_sum_error(x, m, y);
  p = static_cast<double>(last - 5);
  q = 1;
#pragma GCC unroll 5
  for (int j = 5; j >= 1; --j) {
    int i = 5 + last - j;
    add_reciprocal(p, q, step_taken[i] * power(x + j) + step_skipped[i]);
  }
}

// psi'(x) for x > 0: psi'(x + m) + sum_{j<m} 1/(x + j)^2. From
// asymptotic_start the series alone (the sum is 0 there, and 0 + the
// positive series is the series).
[[gnu::always_inline]] inline double trigamma_positive(double x) {
  if (x >= asymptotic_start) return trigamma_asymptotic_series(x, 0.0);
  double p = 0;
  double q = 0;
  double y = 0;
  double e = 0;
  recurrence(
      x, [](double v) { return v * v; }, p, q, y, e);
  return trigamma_steps_sum(p, q, x) + trigamma_asymptotic_series(y, e);
}

// psi''(x) for x > 0: psi''(x + m) - 2 sum_{j<m} 1/(x + j)^3.
double tetragamma_positive(double x) {
  double sum = 0;
  double y = x;
  double e = 0;
  if (x < asymptotic_start) {
    double p = 0;
    double q = 0;
    recurrence(
        x, [](double v) { return (v * v) * v; }, p, q, y, e);
    sum = tetragamma_steps_sum(p, q, x);
  }
  // Beyond tetragamma_square_limit y^2 overflows, and the value, about
  // -1/y^2, is subnormal or 0: then 1/y and one more division by y, which
  // keep it.
  double w;
  double r;
  if (y < tetragamma_square_limit) {
    tetragamma_reciprocals(y, w, r);
  } else {
    w = (1 / y) / y;
    r = 1 / y;
  }
  return tetragamma_series(sum, w, r, e);
}

// ---------------------------------------------------------------------------
// Any order k >= 1, x > 0
// ---------------------------------------------------------------------------

// The start of the asymptotic series for order k.
double general_threshold(int32_t k) {
  return general_base + general_slope * k;
}

// The sum of the asymptotic series of zeta(k + 1, y) after its leading term,
// relative to that term y^-k / k: k/(2y) + sum_j B_2j/(2j)! (k)_2j y^-2j,
// with (k)_2j = k (k+1) ... (k+2j-1) (without k/(2y) when with_first is
// false); stops once a term is negligible.
double zeta_tail_relative(int32_t k, double y, bool with_first = true) {
  double kd = static_cast<double>(k);
  double w = 1 / (y * y);
  double sum = with_first ? kd / (2 * y) : 0.0;
  double rising = kd * (kd + 1) * w;  // (k)_2j y^-2j for j = 1
  for (int j = 1; j <= 31; ++j) {
    double term = bernoulli_ratio[j - 1] * rising;
    sum = sum + term;
    if (std::fabs(term) < negligible * (1 + sum)) break;
    rising = rising * ((kd + 2 * j) * (kd + 2 * j + 1)) * w;
  }
  return sum;
}

// zeta(n, x + lo) = sum_{j>=0} (x + lo + j)^-n for n = k + 1 >= 2, x > 0
// and |lo| below half a unit of x (the rounding error of an argument formed
// by a sum), as 2^scale times the value returned; each term is a power of
// (x + j) 2^-e, e the exponent of x, so nothing overflows for the orders up
// to largest_factorial_order (the first term is in (2^-n, 1], a normal
// double for n <= 1022).
double zeta_scaled(int32_t k, double x, double lo, int& scale) {
  int32_t n = k + 1;
  int e = std::ilogb(x);
  scale = -e * n;
  double threshold = general_threshold(k);
  double sum = 0;
  double j = 0;
  for (; x + j < threshold; j = j + 1) {
    double v = x + j;
    double ev = two_sum_error(x, j, v) + lo;
    double t = std::pow(std::ldexp(v, -e), -n);
    t = t - t * (n * (ev / v));  // ev/v first: t/v overflows for a subnormal x
    sum = sum + t;
    // The terms that follow sum to less than t (1 + v/k): past this, none
    // can change the sum.
    if (t * (1 + v / k) < negligible * sum) return sum;
  }
  double y = x + j;
  // lo is left out here: it matters only where zeta(n, 1 - x) is most of a
  // reflected value, next to a half-integer, and where 1 - x is past the
  // threshold that happens only at the half-integer itself, where lo = 0.
  double ey = two_sum_error(x, j, y);
  // y^-k / k (1 + tail) in units of 2^scale, corrected for y + ey.
  double lead = std::pow(std::ldexp(y, -e), -n) * (y / k);
  double tail = lead * (1 + zeta_tail_relative(k, y));
  tail = tail - tail * (k * (ey / y));
  return sum + tail;
}

// log zeta(n, x) for the orders beyond the factorial table, with terms taken
// relative to the first, x^-n.
double log_zeta(int32_t k, double x) {
  double n = static_cast<double>(k) + 1;  // k + 1 overflows int32_t at the largest k
  double threshold = general_threshold(k);
  double sum = 0;
  double j = 0;
  for (; x + j < threshold; j = j + 1) {
    double v = x + j;
    double t = std::pow(x / v, n);
    sum = sum + t;
    if (t * (1 + v / k) < negligible * sum) return std::log(sum) - n * std::log(x);
  }
  double y = x + j;
  double lead = std::pow(x / y, n) * (y / k);
  sum = sum + lead * (1 + zeta_tail_relative(k, y));
  return std::log(sum) - n * std::log(x);
}

// A value m 2^e whose exponent may lie far outside the double range: the
// high orders' factorials and powers, combined before the one rounding into
// a double at the end. m is 0 or |m| in [0.5, 1).
struct Scaled {
  double m;
  int64_t e;
};

Scaled make_scaled(double v, int64_t e) {
  int f = 0;
  double m = std::frexp(v, &f);
  return {m, e + f};
}

Scaled times(Scaled a, Scaled b) {
  return make_scaled(a.m * b.m, a.e + b.e);
}

// ldexp of a mantissa by an exponent that may not fit an int: beyond the
// clamp every nonzero |m| in [0.5, 1) overflows or underflows all the same.
double scale_by(double m, int64_t e) {
  const int64_t clamp = 1 << 20;
  if (e > clamp) e = clamp;
  if (e < -clamp) e = -clamp;
  return std::ldexp(m, static_cast<int>(e));
}

Scaled plus(Scaled a, Scaled b) {
  if (a.m == 0) return b;
  if (b.m == 0) return a;
  int64_t top = (a.e > b.e) ? a.e : b.e;
  return make_scaled(scale_by(a.m, a.e - top) + scale_by(b.m, b.e - top), top);
}

// The double nearest m 2^e: +-inf beyond the range, subnormal or a signed
// zero below it.
double to_double(Scaled a) {
  return scale_by(a.m, a.e);
}

// 2^L for a real L, as m 2^e: exact in the exponent, the fraction through
// exp2 (for the quantities carried as their logarithm).
Scaled exp2_scaled(double L) {
  double whole = std::floor(L);
  return make_scaled(std::exp2(L - whole), static_cast<int64_t>(whole));
}

const double log2_e = 1.4426950408889634;  // 1/log(2)

// k!: from the tables up to largest_factorial_order (rounded once), beyond
// as its logarithm (about k log2(k) units of the last place).
Scaled factorial_scaled(int32_t k) {
  if (k <= largest_tabled_order) return make_scaled(factorials[k], 0);
  if (k <= largest_factorial_order) {
    const ScaledFactorial& f = large_factorials[k - largest_tabled_order - 1];
    return {f.m, f.e};
  }
  return exp2_scaled(log_factorial(k) * log2_e);
}

// v^-n for v > 0 and n = k + 1, as m 2^e: one pow of v 2^-e in [1, 2) up to
// largest_factorial_order (where the result is a normal double), beyond
// through the logarithm.
Scaled inverse_power_scaled(double v, int32_t k) {
  int e = std::ilogb(v);
  double w = std::ldexp(v, -e);
  double n = static_cast<double>(k) + 1;
  if (k <= largest_factorial_order)
    return make_scaled(std::pow(w, -n), -static_cast<int64_t>(e) * (k + 1));
  return exp2_scaled(-n * (std::log2(w) + e));
}

// k! zeta(k + 1, x + lo) for k >= 3 and x > 0 (lo as in zeta_scaled): the
// magnitude of psi^(k)(x + lo).
Scaled factorial_zeta(int32_t k, double x, double lo) {
  if (k <= largest_factorial_order) {
    int scale = 0;
    double z = zeta_scaled(k, x, lo, scale);
    return times(factorial_scaled(k), make_scaled(z, scale));
  }
  double log_value = log_factorial(k) + log_zeta(k, x);
  return exp2_scaled(log_value * log2_e);
}

// ---------------------------------------------------------------------------
// Double-double arithmetic: the orders 3 to 11 and, at x < 0, the
// reflection where its terms cancel
// ---------------------------------------------------------------------------

// A value hi + lo with |lo| at most half a unit in the last place of hi.
struct Double2 {
  double hi;
  double lo;
};

// hi + lo renormalised (Dekker's FastTwoSum, |hi| >= |lo|).
Double2 renormalised(double hi, double lo) {
  double s = hi + lo;
  return {s, lo - (s - hi)};
}

Double2 plus(Double2 a, Double2 b) {
  double s = a.hi + b.hi;
  double e = two_sum_error(a.hi, b.hi, s);
  return renormalised(s, e + (a.lo + b.lo));
}

Double2 plus(Double2 a, double b) {
  return plus(a, Double2{b, 0});
}

// a b = p + e exactly, by Dekker's splitting (the build has no fused
// multiply-add); |a|, |b| well inside the range.
Double2 two_product(double a, double b) {
  const double splitter = 134217729.0;  // 2^27 + 1
  double ta = splitter * a;
  double a1 = ta - (ta - a);
  double a2 = a - a1;
  double tb = splitter * b;
  double b1 = tb - (tb - b);
  double b2 = b - b1;
  double p = a * b;
  double e = ((a1 * b1 - p) + a1 * b2 + a2 * b1) + a2 * b2;
  return {p, e};
}

// 1/r to double-double accuracy: q = 1/r rounded, and the residual 1 - q r
// (q r = p + e exactly, 1 - p exact as p is within a unit of 1) over r.
Double2 reciprocal(double r) {
  double q = 1 / r;
  Double2 p = two_product(q, r);
  return {q, ((1 - p.hi) - p.lo) / r};
}

Double2 times(Double2 a, Double2 b) {
  Double2 p = two_product(a.hi, b.hi);
  return renormalised(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

// a / b to double-double accuracy: q = a_hi / b_hi and the residual a - q b
// over b_hi.
Double2 divided(Double2 a, Double2 b) {
  double q = a.hi / b.hi;
  Double2 qb = two_product(q, b.hi);
  double residual = (((a.hi - qb.hi) - qb.lo) + a.lo) - q * b.lo;
  return renormalised(q, residual / b.hi);
}

// v^-n for v > 0 and n >= 1 (v^n a normal double) in
// double-double, by binary powering.
Double2 inverse_power_double2(double v, int32_t n) {
  Double2 power = {1, 0};
  Double2 base = {v, 0};
  for (int32_t m = n; m > 0; m /= 2) {
    if (m % 2 == 1) power = times(power, base);
    base = times(base, base);
  }
  return divided(Double2{1, 0}, power);
}

// zeta(k + 1, s + e) in double-double for 2 <= k <= largest_double2_order,
// s > 0 with double2_powers_fit(k, s),
// e below half a unit of s: the terms of zeta_scaled (below the threshold of
// the asymptotic series) each in double-double, then y^-k/k (1 + k/(2y) +
// ...) with the terms past k/(2y) (below 6% of the sum) in double.
Double2 zeta_double2(int32_t k, double s, double e) {
  int32_t n = k + 1;
  double threshold = general_threshold(k);
  Double2 sum = {0, 0};
  double j = 0;
  for (; s + j < threshold; j = j + 1) {
    double v = s + j;
    double ev = two_sum_error(s, j, v) + e;
    Double2 t = inverse_power_double2(v, n);
    t.lo = t.lo - t.hi * (n * (ev / v));
    sum = plus(sum, t);
  }
  double y = s + j;
  double ey = two_sum_error(s, j, y) + e;
  double kd = static_cast<double>(k);
  Double2 lead = divided(inverse_power_double2(y, k), Double2{kd, 0});
  // 1 + k/(2y) + the rest, the rest summed apart (below 6% of the bracket;
  // summed with k/(2y) it would carry that sum's larger rounding).
  Double2 bracket = plus(plus(Double2{1, 0}, 0.5 * kd / y), zeta_tail_relative(k, y, false));
  Double2 tail = times(lead, bracket);
  tail.lo = tail.lo - tail.hi * (kd * (ey / y));
  return plus(sum, tail);
}

// Whether x^(k+1) and x^-(k+1) are normal doubles, with room for the sums.
bool double2_powers_fit(int32_t k, double x) {
  int e = std::ilogb(x);
  return (e < 0 ? -e : e) * (k + 1) < double2_exponent_limit;
}

// psi^(k)(x) for k >= 3 and x > 0. Kept out of line, as the other general
// paths below: inlined, their frames would burden the fast paths' callers.
[[gnu::noinline]] double polygamma_positive(int32_t k, double x) {
  double sign = -alternating(k);  // (-1)^(k+1)
  if (x == inf_value) return sign * 0.0;
  if (k <= largest_double2_order && double2_powers_fit(k, x)) {
    // k! zeta(k + 1, x) in double-double, rounded once; where k! x^-(k+1)
    // overflows (the products' splits then give NaN), the scaled path
    // below, which rounds to the infinity.
    Double2 z = times(Double2{factorials[k], 0}, zeta_double2(k, x, 0));
    double value = z.hi + z.lo;
    if (std::isfinite(value)) return sign * value;
  }
  if (k <= largest_tabled_order) {
    int scale = 0;
    double z = zeta_scaled(k, x, 0, scale);
    int fe = 0;
    double fm = std::frexp(factorials[k], &fe);
    return sign * std::ldexp(fm * z, fe + scale);
  }
  return sign * to_double(factorial_zeta(k, x, 0));
}

// psi^(k)(x), k >= 0, x > 0.
double positive(int32_t k, double x) {
  switch (k) {
    case 0:
      return digamma_positive(x);
    case 1:
      return trigamma_positive(x);
    case 2:
      return tetragamma_positive(x);
    default:
      return polygamma_positive(k, x);
  }
}

// ---------------------------------------------------------------------------
// x < 0
// ---------------------------------------------------------------------------

// The k-th derivative of pi cot(pi r) - 1/r at |r| <= pole_split:
// -2 sum_i zeta(2i) (2i-1)!/(2i-1-k)! r^(2i-1-k).
double cot_remainder(int32_t k, double r) {
  double u = r * r;
  const double* c = nullptr;
  int terms = 0;
  switch (k) {
    case 0:
      c = cot_remainder0, terms = cot_remainder0_terms;
      break;
    case 1:
      c = cot_remainder1, terms = cot_remainder1_terms;
      break;
    case 2:
      c = cot_remainder2, terms = cot_remainder2_terms;
      break;
    default:
      break;
  }
  if (c != nullptr) {
    double p = series_in(c, terms, u);
    return (k == 1) ? p : p * r;
  }
  // Any other order: the coefficients by their ratio, from i0 with 2 i0 - 1
  // = k or k + 1, so the power p = 2i - 1 - k starts at 0 or 1.
  int i = (k + 2) / 2;
  int p = 2 * i - 1 - k;
  double coefficient = (p == 0) ? factorials[k] : factorials[k + 1];  // (2i-1)!/p!
  double power = (p == 0) ? 1.0 : r;
  double sum = 0;
  // Past the largest term (p > k) the terms fall by r^2 < 0.09 or faster;
  // "not above" also ends a sum whose terms underflow to 0 (a subnormal r).
  for (;; ++i, p += 2) {
    double zeta = (i <= 40) ? zeta_even[i - 1] : 1.0;
    double term = -2 * zeta * coefficient * power;
    sum = sum + term;
    if (p > k && !(std::fabs(term) > negligible * std::fabs(sum))) break;
    coefficient = coefficient * ((2.0 * i) * (2.0 * i + 1)) / ((p + 1.0) * (p + 2.0));
    power = power * u;
  }
  return sum;
}

// The coefficients a[0 ... k + 1] of P_k(c) = d^k/dt^k cot t in c = cot t,
// by the recurrence P_0 = c, P_(k+1) = -(1 + c^2) P_k'(c), k <= largest_double2_order
// + 1. P_k has the parity of k + 1 and all its coefficients the sign (-1)^k.
void cot_derivative_coefficients(int32_t k, double* a) {
  for (int32_t i = 0; i <= k + 1; ++i)
    a[i] = 0;
  a[1] = 1;
  for (int32_t m = 0; m < k; ++m) {
    // degree m + 1 -> m + 2; coefficients of the parity of m + 1 are nonzero
    double b[largest_double2_order + 3] = {0};
    for (int32_t i = (m + 1) % 2; i <= m + 1; i += 2) {
      if (i == 0) continue;
      b[i - 1] = b[i - 1] - i * a[i];
      b[i + 1] = b[i + 1] - i * a[i];
    }
    for (int32_t i = 0; i <= m + 2; ++i)
      a[i] = b[i];
  }
}

// d^k/dt^k cot t as the polynomial P_k(c) in c = cot t, summed in c^2
// without cancellation (its coefficients share one sign).
double cot_derivative(int32_t k, double c) {
  switch (k) {
    case 0:
      return c;
    case 1:
      return -(1 + c * c);
    case 2:
      return 2 * c * (1 + c * c);
    default:
      break;
  }
  double a[largest_double2_order + 3];
  cot_derivative_coefficients(k, a);
  double u = c * c;
  int32_t top = k + 1;
  double p = a[top];
  for (int32_t i = top - 2; i >= 0; i -= 2)
    p = p * u + a[i];
  return (top % 2 == 1) ? p * c : p;
}

// P_2(c) = 2c(1 + c^2), as cot_derivative, and its slope P_2'(c) = 2 + 6c^2
// (for the correction of c's rounding; only psi'' takes it).
double cot_derivative2(double c, double& slope) {
  double u = c * c;
  slope = 2 + 6 * u;
  return 2 * c * (1 + u);
}

// psi^(k)(1 - x) for x < 0: 1 - x = s + e exactly, and psi^(k)(s + e) =
// psi^(k)(s) + e psi^(k+1)(s), with psi^(k+1)(s) / psi^(k)(s) ~ -k/(s - 1/2)
// for k >= 1 and psi'(s) ~ 1/(s - 1/2), to the accuracy the tiny e needs.
// `value` is psi^(k)(s).
double reflected(int32_t k, double value, double s, double e) {
  if (e == 0) return value;
  if (k == 0) return value + e / (s - 0.5);
  return value - k * e * (value / (s - 0.5));
}

double reflected_positive(int32_t k, double x) {
  double s = 1 - x;
  double e = two_sum_error(1, -x, s);
  return reflected(k, positive(k, s), s, e);
}

// cot(pi r) for pole_split <= |r| <= 1/2: tan(pi (1/2 - |r|)) sign(r);
// 1/2 - |r| is exact.
double cot_from_tan(double r) {
  double c = std::tan(pi * (0.5 - std::fabs(r)));
  return (r < 0) ? -c : c;
}

// psi^(k)(x) for k >= pole_sum_order, x < 0 not a pole, r = x - round(x), by
// the reflection with both terms as sums over poles:
//   -pi d^k/dx^k cot(pi x) = (-1)^(k+1) k! sum_q (r - q)^-n   (all whole q),
//   (-1)^k psi^(k)(1 - x) = -k! zeta(n, 1 - x),                n = k + 1.
// The poles around x are taken in pairs: the i-th nearest on x's side of its
// nearest pole, at distance d + i (d = |r|), and the i-th on the other side,
// at 1 - d + i. For even n every term is positive. For odd n the two of a
// pair have opposite signs and, next to a half-integer, nearly cancel: their
// sum is taken as (d + i)^-n (1 - ((d + i)/(1 - d + i))^n), the bracket as
// -expm1(n log1p(-(1 - 2d)/(1 - d + i))) from the exact 1 - 2d, so it keeps
// its digits down to the exact 0 at the half-integer itself, where only
// zeta(n, 1 - x) is left. Every pair then has the sign of the first, and the
// pairs fall off as fast as the terms, so the sum stops at the first
// negligible pair. Each factor is carried as a mantissa and an exponent
// (Scaled), and the result rounded once: +-inf, subnormal or a signed zero
// exactly as the value lies beyond, below or within the double range.
double polygamma_negative_large_order(int32_t k, double x, double r) {
  double n = static_cast<double>(k) + 1;  // k + 1 overflows int32_t at the largest k
  bool odd_n = (k % 2 == 0);
  double d = std::fabs(r);
  double one_less_2d = 1 - 2 * d;  // exact for d >= 1/4, where the pairs cancel
  // 1 - d rounds for d < 1/2 (by up to half a unit of 1/2, twice d's), and
  // for even n the far pole's term, as large as the near one's at d ~ 1/2,
  // takes that rounding n times: it is corrected. d + i and 1 - d + i for
  // i >= 1 round too, but their terms are below 3^-n of the first pair's.
  double u = 1 - d;
  double eu = two_sum_error(1, -d, u);
  Scaled sum = {0, 0};
  for (double i = 0;; i = i + 1) {
    double near = d + i;
    double far = u + i;
    Scaled t = inverse_power_scaled(near, k);
    Scaled pair;
    if (odd_n) {
      double bracket = -std::expm1(n * std::log1p(-one_less_2d / far));
      pair = times(t, make_scaled(bracket, 0));
    } else {
      Scaled f = inverse_power_scaled(far, k);
      f.m = f.m - f.m * (n * (eu / far));  // (far + eu)^-n
      pair = plus(t, f);
    }
    Scaled next = plus(sum, pair);
    // The pairs fall off: stop once one no longer moves the sum (an exact
    // zero pair, at a half-integer, ends it too).
    bool done = pair.m == 0 || pair.e < next.e - 62;
    sum = next;
    if (done) break;
  }
  // sum_q (r - q)^-n: odd n takes the sign of r, the nearest pole's term.
  if (odd_n && r < 0) sum.m = -sum.m;
  Scaled cot_part = times(factorial_scaled(k), sum);
  cot_part.m = -alternating(k) * cot_part.m;  // (-1)^(k+1)
  // 1 - x = s + e exactly; next to a half-integer of an even order, where
  // zeta(n, 1 - x) is most of the value, e moves it by n e/s.
  double s = 1 - x;
  double e = two_sum_error(1, -x, s);
  Scaled inner = factorial_zeta(k, s, e);
  inner.m = -inner.m;
  return to_double(plus(cot_part, inner));
}

// log 2 split so that e log2_hi is exact for every exponent e of a double.
const double log2_hi = 0x1.62e42fefa2000p-1;
const double log2_lo = 7.371002565167799e-13;
// 2 zeta(2) = pi^2/3 as hi + lo.
const double two_zeta2_hi = 3.289868133696453;
const double two_zeta2_lo = 6.081344700796952e-17;

// log s for s >= 6 to double-double accuracy: s = 2^e m, m in [1/sqrt 2,
// sqrt 2), log s = e log 2 + log m with e log2_hi exact and log m (|log m| <
// 0.35, rounded by the math library to within a unit of its last place,
// about 2^-54 against log s >= log 6) in double.
Double2 log_double2(double s) {
  int e = 0;
  double m = std::frexp(s, &e);
  if (m < 0.7071067811865476) {
    m = 2 * m;
    e = e - 1;
  }
  double ed = static_cast<double>(e);
  Double2 sum = renormalised(ed * log2_hi, std::log(m));
  return plus(sum, ed * log2_lo);
}

// pi cot(pi r) for 0 < |r| < pole_split in double-double: 1/r - 2 zeta(2) r
// - ..., 1/r and the first term of the series in double-double, the rest
// (below 2% of 1/r) in double.
Double2 pi_cot_near_pole(double r) {
  Double2 cot = reciprocal(r);
  Double2 first = two_product(two_zeta2_hi, r);
  double u = r * r;
  double rest = u * r * series_in(cot_remainder0 + 1, cot_remainder0_terms - 1, u);
  cot = plus(cot, Double2{-first.hi, -(first.lo + two_zeta2_lo * r)});
  return plus(cot, rest);
}

// cot(pi r) for pole_split <= |r| <= 1/2 in double-double: tan(u) of sign
// r, u = pi (1/2 - |r|) in [0, pi/5] (1/2 - |r| exact) as pi_hi d + pi_lo d,
// and tan u = u + u^3/3 + u^5 T(u^2) with u^3/3 in double-double (the high
// orders magnify its rounding) and the rest (below 2% of tan u, T
// economised: psi_tables.inc) in double.
Double2 cot_far_from_pole(double r) {
  double d = 0.5 - std::fabs(r);
  Double2 p = two_product(pi, d);
  Double2 u = renormalised(p.hi, p.lo + pi_lo * d);
  Double2 u2 = two_product(u.hi, u.hi);
  Double2 u3 = two_product(u2.hi, u.hi);
  u3.lo = u3.lo + u2.lo * u.hi + 3 * u2.hi * u.lo;
  double third = u3.hi / 3;  // u^3/3 = third + (u3 - 3 third)/3
  Double2 t3 = two_product(third, 3);
  Double2 cubic = {third, (((u3.hi - t3.hi) - t3.lo) + u3.lo) / 3};
  double rest = u3.hi * u2.hi * series_in(tan_rest, tan_rest_terms, u2.hi);
  Double2 t = plus(plus(u, cubic), rest);
  if (r < 0) t = {-t.hi, -t.lo};
  return t;
}

// psi(x) for x < 0 where psi(1 - x) and pi cot(pi r) = pi_cot cancel (about
// digamma's zeros): the reflection in double-double. 1 - x = s + e exactly;
// below 6, psi(s + e) = psi(y + e_y) - sum_{j<m} 1/(s + e + j), y = s + m
// >= 6, the terms in double-double; psi(y + e_y) by its asymptotic series
// with log y in double-double and the rest (below 5% of it) in double.
// Rounded once.
double digamma_negative_cancelling(double x, Double2 pi_cot) {
  double s = 1 - x;
  double e = two_sum_error(1, -x, s);
  Double2 steps = {0, 0};
  double y = s;
  double ey = e;
  if (s < asymptotic_start) {
    double m = steps_to_asymptotic(s);
    for (double j = 0; j < m; j = j + 1) {
      double v = s + j;
      double ev = two_sum_error(s, j, v) + e;
      Double2 t = reciprocal(v);
      t.lo = t.lo - t.hi * (ev / v);
      steps = plus(steps, t);
    }
    y = s + m;
    ey = two_sum_error(s, m, y) + e;
  }
  double v = 1 / y;
  double w = v * v;
  double tail =
      (0.5 * v + w * series_in(digamma_asymptotic, digamma_asymptotic_terms, w)) - ey / (y - 0.5);
  Double2 inner = plus(plus(log_double2(y), -tail), Double2{-steps.hi, -steps.lo});
  Double2 value = plus(inner, Double2{-pi_cot.hi, -pi_cot.lo});
  return value.hi + value.lo;
}

// Whether the reflection's terms a - b exceed ratio times their sum.
bool cancels(double a, double b, double ratio = cancelling_ratio) {
  return std::fabs(a) + std::fabs(b) > ratio * std::fabs(a - b);
}

// psi^(k)(x) for 2 <= k <= largest_double2_order, x < 0 with pole_split <= |r| <=
// 1/2 (r = x - round(x)), by the reflection in double-double:
// (-1)^k psi^(k)(1 - x) = -k! zeta(k + 1, 1 - x) and pi^(k+1) P_k(cot(pi r))
// each to double-double accuracy and summed, rounded once. For the orders
// from 3 the polynomial magnifies the rounding of a cot in double about k/2
// times at |r| ~ 0.3; for even k the two terms cancel next to the zeros
// about the half-integers. c = cot(pi r) and P_k(c) in double-double;
// pi^(k+1) by powering pi_hi + pi_lo.
double reflection_far_from_pole(int32_t k, double x, double r) {
  double s = 1 - x;
  double e = two_sum_error(1, -x, s);
  Double2 zeta = zeta_double2(k, s, e);
  Double2 inner = times(Double2{-factorials[k], 0}, zeta);
  Double2 c = cot_far_from_pole(r);
  double a[largest_double2_order + 3];
  cot_derivative_coefficients(k, a);
  // Horner's rule in u = c^2, in double-double: at |r| ~ 0.3 (c ~ 0.73) the
  // high powers outweigh the constant term.
  Double2 u = times(c, c);
  int32_t low = (k % 2 == 0) ? 1 : 0;
  Double2 p = {a[k + 1], 0};
  for (int32_t i = k - 1; i >= low; i -= 2)
    p = plus(times(p, u), a[i]);
  if (low == 1) p = times(p, c);
  Double2 pi_power = {pi, pi_lo};
  for (int32_t i = 0; i < k; ++i)
    pi_power = times(pi_power, Double2{pi, pi_lo});
  Double2 cot = times(pi_power, p);
  Double2 value = plus(inner, Double2{-cot.hi, -cot.lo});
  return value.hi + value.lo;
}

// psi(x) next to its zero z_n in (-n, -n + 1), where the two terms of the
// reflection cancel: the Taylor series about z_n, in d = x - z_n (x - hi is
// exact, Sterbenz). Sets `done` when x is close enough to a tabled zero.
double digamma_near_negative_zero(double x, bool& done) {
  done = false;
  if (x <= -digamma_negative_zero_count) return 0;
  int n = static_cast<int>(-x) + 1;  // ceil(-x), x not whole
  const NegativeZero& z = digamma_negative_zeros[n - 1];
  double d = (x - z.hi) - z.lo;
  if (std::fabs(d) > z.half_width) return 0;
  done = true;
  const double* a = digamma_zero_taylor + z.offset;
  double p = a[z.terms - 1];
  for (int j = z.terms - 2; j >= 0; --j)
    p = p * d + a[j];
  return p * d;
}

// psi'(x) for x < 0 not a pole: negative()'s reflection for order 1 on a
// path of its own, straight through, with trigamma's positive path and the
// series of the pole's remainder in line. The order's tests, frame and calls
// of the general path took a third of its time (bench/polygamma_bench).
[[gnu::noinline]] double trigamma_negative(double x) {
  double r = offset_to_nearest_whole(x);
  double s = 1 - x;
  double e = two_sum_error(1, -x, s);
  double inner = -reflected(1, trigamma_positive(s), s, e);
  double cot_term;  // d/dx pi cot(pi x)
  if (std::fabs(r) < pole_split)
    cot_term = -1 / (r * r) + cot_remainder(1, r);
  else
    cot_term = pi_powers[1] * cot_derivative(1, cot_from_tan(r));
  return inner - cot_term;
}

// psi^(k)(x) for x < 0 not a pole, k != 1 (trigamma_negative).
[[gnu::noinline]] double negative(int32_t k, double x) {
  if (k == 0) {
    bool done = false;
    double value = digamma_near_negative_zero(x, done);
    if (done) return value;
  }
  double r = offset_to_nearest_whole(x);  // cot(pi x) = cot(pi r)
  if (k >= 3 && k <= largest_double2_order && std::fabs(r) >= pole_split &&
      double2_powers_fit(k, 1 - x))
    return reflection_far_from_pole(k, x, r);
  if (k >= pole_sum_order) return polygamma_negative_large_order(k, x, r);
  double inner = alternating(k) * reflected_positive(k, x);
  double cot_term;  // d^k/dx^k pi cot(pi x)
  if (std::fabs(r) < pole_split) {
    // (-1)^k k!/r^(k+1) + the remainder series
    double pole;
    if (k == 0)
      pole = 1 / r;
    else if (k == 2)
      pole = 2 / ((r * r) * r);
    else
      pole = alternating(k) * factorials[k] * std::pow(r, -(k + 1));
    cot_term = pole + cot_remainder(k, r);
    // The terms cancel to less than 1/1.5 of their size: next to digamma's zeros.
    if (k == 0 && cancels(inner, cot_term))
      return digamma_negative_cancelling(x, pi_cot_near_pole(r));
  } else if (k == 2) {
    // cot(pi r) in double-double (P_2 nearly doubles its rounding), P_2(c)
    // = P_2(c_hi) + c_lo P_2'(c_hi); in double-double where the terms cancel.
    Double2 c = cot_far_from_pole(r);
    double slope = 0;
    double p = cot_derivative2(c.hi, slope);
    cot_term = pi_powers[k] * (p + c.lo * slope);
    if (cancels(inner, cot_term, cancelling_ratio_order2)) return reflection_far_from_pole(k, x, r);
  } else {
    cot_term = pi_powers[k] * cot_derivative(k, cot_from_tan(r));
    if (k == 0 && cancels(inner, cot_term)) {
      Double2 t = cot_far_from_pole(r);
      Double2 pi_t = two_product(pi, t.hi);
      pi_t.lo = pi_t.lo + (pi * t.lo + pi_lo * t.hi);
      return digamma_negative_cancelling(x, pi_t);
    }
  }
  return inner - cot_term;
}

}  // namespace

/*
 * polygamma(k, x) = psi^(k)(x), the k-th derivative of psi(x) = d/dx log Gamma(x).
 *
 * Method: for x > 0, k = 0: the asymptotic series from x >= 6; on [1, 2] a
 * polynomial per quarter times (x - x0), x0 the zero 1.4616...; between, the
 * recurrence down onto [1, 2]; below 1, psi(x) = psi(1 + x) - 1/x. For
 * x > 0, k >= 1: the recurrence up to 6 (k = 1, 2) or 10 + 0.31 k, then the
 * asymptotic series (A&S 6.4.11). For x < 0 the reflection (A&S 6.4.7) on
 * the exact reduction r = x - round(x): below order 12, next to a pole the
 * pole term and a power series, elsewhere pi^(k+1) P_k(cot(pi r)); from
 * there, both terms as sums over the poles that matter, in pairs about x.
 * Orders 3 to 20 sum zeta(k + 1, x) in double-double; at x < 0 the
 * reflection goes to double-double where its terms cancel to less than 1/1.5
 * of their size (digamma, beside the Taylor series about its zeros; psi''
 * from 1/1.25) and, for the orders 3 to 20, at |r| >= 0.3.
 * Accuracy: see docs/accuracy.md and help/polygamma.m (measured against
 * mpmath); orders above 1000 carry k! and the powers as their logarithms,
 * whose rounding (about k log2 k units in the last place) sets their error.
 * Special values: NaN for k < 0, x NaN, x = -inf; psi(+inf) = +inf and
 * psi^(k)(+inf) = 0 (of the sign of (-1)^(k+1)) for k >= 1; poles: +inf for
 * odd k; for even k the two one-sided limits differ: -inf at +0 and +inf at
 * -0 (the limit from the side the zero's sign names, as C's tgamma does at
 * its poles) and NaN at the negative whole numbers, where no side is named;
 * +-inf where the value overflows, subnormal or a zero of the value's sign
 * where it underflows.
 */
double polygamma(int32_t k, double x) {
  if (positive_finite(x) && k >= 0) return positive(k, x);  // the common case first
  if (k < 0 || std::isnan(x) || x == -inf_value) return nan_value;
  if (x == inf_value) return (k == 0) ? inf_value : -alternating(k) * 0.0;
  if (x <= 0 && std::floor(x) == x) {  // a pole; every |x| >= 2^52 is one
    if (k % 2 == 1) return inf_value;
    if (x == 0) return std::signbit(x) ? inf_value : -inf_value;
    return nan_value;
  }
  // x < 0 from here: the first test took every finite x > 0 (subnormals
  // included), the others NaN, the infinities and the poles.
  if (k == 1) return trigamma_negative(x);
  return negative(k, x);
}
