// loggamma.cpp -- the log-gamma family to full double accuracy.
//
// log |Gamma(x)|, x > 0:
//   x < 0.4375           log Gamma(1 + x) - log x, the first term from the
//                        Taylor piece about 1 + j/8 nearest 1 + x, its offset
//                        t = x - j/8 exact (1 + x itself is never formed);
//   0.4375 <= x < 8.25   the Taylor piece about the nearest c = j/8,
//                        |t| = |x - c| <= 1/16, exact;
//   8.25 <= x < 32       the piece about the nearest c = j/2, |t| <= 1/4;
//   x >= 32              Stirling's series (A&S 6.1.40),
//                        x (log x - 1) - log(x)/2 + log(2 pi)/2 + S(1/x),
//                        the product x (log x - 1) rounded once.
// A piece is a0 + a1 t + t^2 (a2 + a3 t + ...), a0 = log Gamma(c) and
// a1 = psi(c) as pairs hi + lo, a1 t and its sum with a0 carried exactly
// (fused multiply-add, TwoSum), so the value keeps its relative accuracy at
// the zeros 1 and 2, which are centres (a0 = 0). The coefficients are
// loggamma_tables.inc, written by scripts/maintainer/loggamma_tables.py with mpmath.
// x < 0: on (-0.4375, 0) log Gamma(1 + x) - log|x| as above (no
// cancellation: both terms are positive); below, the reflection
//   log |Gamma(x)| = log(pi / |x sin(pi x)|) - log Gamma(-x),
// with sin(pi x) from the exact reduction r = x - round(x).
//
// All arithmetic is IEEE double in the order written; the build forbids
// contracting into fused multiply-adds, and the explicit std::fma calls give
// the exact error of a product, on every machine the same bits.

#include "accurate/loggamma.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "accurate/loggamma_series.h"
#include "accurate/rising_series.h"

namespace {

// The tables (loggamma_tables.inc) and log_multigamma's series path, which
// the kernels share.
using namespace loggamma_series;

const double nan_value = std::numeric_limits<double>::quiet_NaN();
const double inf_value = std::numeric_limits<double>::infinity();
const double pi = 3.141592653589793;  // the nearest double to pi

// The ranges of the pieces and the start of Stirling's series (the table
// script's PIECE_GRIDS and STIRLING_START).
const double eighths_start = 0.4375;  // the first centre 4/8 less 1/16
const double halves_start = 8.25;     // the first centre 17/2 less 1/4
const double stirling_start = 32;
// From here Stirling's series needs two terms, and from the next one: the
// first term left out is below 2^-60 of the value.
const double stirling_two_terms = 1024;
const double stirling_one_term = 67108864;  // 2^26
// Above this x < 0 takes the shift to 1 + r by the product of the factors
// between, below it the reflection.
const double shift_end = 16;
// Every double at or beyond this magnitude is a whole number.
const double all_whole = 0x1p52;
// Below this log_multigamma's paired arguments 2x - 2p + 1 and p + 1 - 2x
// (p < 2^30) are exact.
const double pairs_end = 0x1p50;

// The rounding error of p = a * b: a * b = p + e exactly, barring underflow.
double product_error(double a, double b, double p) {
  return std::fma(a, b, -p);
}

// A value carried as hi + lo, |lo| below a unit in the last place of hi.
struct Pair {
  double hi, lo;
};

Pair add(Pair a, Pair b) {
  double s = a.hi + b.hi;
  return {s, sum_error(a.hi, b.hi, s) + (a.lo + b.lo)};
}

// c (hi + lo) as a pair, the products rounded (below 2^-52 of the piece:
// log_multigamma's error is no larger measured with them exact).
Pair scaled(double c, Pair v) {
  return {c * v.hi, c * v.lo};
}

// The value of a Taylor piece at offset t as a pair.
Pair piece_pair(const LogGammaPiece& piece, double t) {
  double q = piece.a[piece.count - 1];
  for (int i = piece.count - 2; i >= 0; --i)
    q = q * t + piece.a[i];
  double linear = piece.a1_hi * t;
  double linear_error = product_error(piece.a1_hi, t, linear);
  double s = piece.a0_hi + linear;
  double s_error = sum_error(piece.a0_hi, linear, s);
  return {s, ((t * t) * q + piece.a1_lo * t) + ((linear_error + s_error) + piece.a0_lo)};
}

double from_piece(const LogGammaPiece& piece, double t) {
  Pair v = piece_pair(piece, t);
  return v.hi + v.lo;
}

// log Gamma(1 + x) for -1/2 <= x < 0.4375 from the piece about 1 + j/8,
// j = round(8x); x - j/8 is exact (Sterbenz) for j != 0 and is x for j = 0.
Pair loggamma_one_plus(double x) {
  double j = std::floor(8 * x + 0.5);
  return piece_pair(loggamma_eighths[static_cast<int>(j) + 4], x - j / 8);
}

// log(p) for p = hi + lo > 0 finite, |lo| at most half a unit in the last
// place of hi, as a pair: rising_series.h's log_of, a subnormal hi scaled
// up by 2^54 first.
Pair log_pair(Pair p) {
  if (p.hi >= 0x1p-1022) {
    Wide<double> v = log_of<double, int>({p.hi, p.lo});
    return {v.hi, v.lo};
  }
  Wide<double> v = log_of<double, int>({p.hi * 0x1p54, p.lo * 0x1p54});
  // -54 log 2 (the product with log_two_short_hi exact) added as a pair.
  return add({-54 * log_two_short_hi, -54 * log_two_short_lo}, {v.hi, v.lo});
}

// The product below is kept in [2^-600, 2^600] (a factor above 2^300 scaled
// first), its power of two apart.
const double product_high = 0x1p600;
const double product_low = 0x1p-600;
const double factor_high = 0x1p300;

// log(first (from + 1) (from + 2) ... (from + count)) for first > 0 and
// from + 1 > 0: the product carried as a pair hi + lo, each factor from + k
// taken exactly as a pair (TwoSum), then one logarithm.
Pair log_product(double first, double from, int32_t count) {
  double hi = first, lo = 0;
  int exponent = 0;
  if (hi < product_low) {
    hi = hi * product_high;
    exponent = -600;
  } else if (hi > factor_high) {
    hi = hi * 0x1p-700;
    exponent = 700;
  }
  for (int32_t k = 1; k <= count; ++k) {
    double f = from + k;
    double fe = sum_error(from, k, f);
    if (f > factor_high) {
      f = f * 0x1p-700;
      fe = fe * 0x1p-700;
      exponent += 700;
    }
    double h = hi * f;
    double l = product_error(hi, f, h) + (hi * fe + lo * f);
    hi = h + l;
    lo = (h - hi) + l;
    if (hi > product_high) {
      hi = hi * product_low;
      lo = lo * product_low;
      exponent += 600;
    }
  }
  Pair value = log_pair({hi, lo});
  if (exponent == 0) return value;
  double e = exponent;
  double eh = e * log_two_hi;
  return add({eh, product_error(e, log_two_hi, eh) + e * log_two_lo}, value);
}

// Stirling's series after its leading terms, S(x) = sum_k c_k / x^(2k-1).
double stirling_series(double x) {
  int terms = x >= stirling_one_term ? 1 : x >= stirling_two_terms ? 2 : stirling_terms;
  return stirling_of(1 / x, terms);
}

// log Gamma(x) for finite x >= 8.25, as a pair.
Pair loggamma_large(double x) {
  if (x < stirling_start) {
    double j = std::floor(2 * x + 0.5);
    return piece_pair(loggamma_halves[static_cast<int>(j) - 17], x - j / 2);
  }
  double l = std::log(x);
  double u = l - 1;  // exact: 1 is a multiple of the unit in the last place of l
  double hi = x * u;
  return {hi, ((half_log_two_pi_hi - 0.5 * l) + stirling_series(x)) + half_log_two_pi_lo};
}

// log Gamma(x) for finite x > 0.
double loggamma_positive(double x) {
  if (x < eighths_start) {
    Pair g = loggamma_one_plus(x);
    return g.hi + (g.lo - std::log(x));
  }
  if (x < halves_start) {
    double j = std::floor(8 * x + 0.5);
    return from_piece(loggamma_eighths[static_cast<int>(j) - 4], x - j / 8);
  }
  Pair v = loggamma_large(x);
  return v.hi + v.lo;
}

// log Gamma(x) for finite x > 0, as a pair.
Pair loggamma_positive_pair(double x) {
  if (x < eighths_start) {
    Pair g = loggamma_one_plus(x);
    Pair l = log_pair({x, 0});
    return add(g, {-l.hi, -l.lo});
  }
  if (x < halves_start) {
    double j = std::floor(8 * x + 0.5);
    return piece_pair(loggamma_eighths[static_cast<int>(j) - 4], x - j / 8);
  }
  return loggamma_large(x);
}

}  // namespace

/*
 * loggamma_sign(x, sign) = log |Gamma(x)|, with the sign of Gamma(x).
 *
 * Method: see the head of this file.
 * Accuracy: docs/accuracy.md (scripts/maintainer/accuracy.py), relative to the value,
 * or to the sum of the magnitudes of the reflection's two terms where they
 * cancel to less than 1/100 of it.
 * Special values: +inf with sign +1 at +0, +inf and -inf and at the poles
 * -1, -2, ... (every x <= -2^52); +inf with sign -1 at -0; NaN (sign +1) for
 * NaN; +0 at 1 and 2.
 */
double loggamma_sign(double x, int* sign) {
  *sign = 1;
  if (std::isnan(x)) return x;
  if (x > 0) return x == inf_value ? inf_value : loggamma_positive(x);
  if (x == 0) {
    if (std::signbit(x)) *sign = -1;
    return inf_value;
  }
  if (x <= -all_whole) return inf_value;  // -inf and the whole numbers there
  double whole = std::round(x);
  double r = x - whole;  // exact, |r| <= 1/2
  if (r == 0) return inf_value;
  // The sign of Gamma(x) is that of sin(pi x) = (-1)^whole sin(pi r).
  bool odd = std::fmod(whole, 2.0) != 0;
  if ((r < 0) != odd) *sign = -1;
  if (x > -shift_end) {
    // Gamma(x) = Gamma(1 + r) / (r (r - 1) ... (r - n)), n = -whole.
    Pair g = loggamma_one_plus(r);
    Pair p = log_product(std::fabs(r), -r, static_cast<int32_t>(-whole));
    Pair v = add(g, {-p.hi, -p.lo});
    return v.hi + v.lo;
  }
  // Gamma(x) = -pi / (x sin(pi x) Gamma(-x)), pi / |sin(pi x)| =
  // 1 / (|r| s(r)) with s(r) = sin(pi r) / (pi r) in [2/pi, 1]:
  // log |Gamma(x)| = -log |x r| - log s(r) - log Gamma(-x), the first and
  // last as pairs.
  double a = pi * r;
  double xr = -x * std::fabs(r);
  Pair log_xr = log_pair({xr, product_error(-x, std::fabs(r), xr)});
  Pair g = loggamma_large(-x);
  Pair v = add({-log_xr.hi, -log_xr.lo - std::log(std::sin(a) / a)}, {-g.hi, -g.lo});
  return v.hi + v.lo;
}

double loggamma(double x) {
  int sign;
  return loggamma_sign(x, &sign);
}

/*
 * log_multigamma(x, d) = log Gamma_d(x), the log of the multivariate gamma
 * function of dimension d.
 *
 * Method: d(d-1)/4 log pi + sum over whole 0 <= i < d of log Gamma(x - i/2),
 * the terms of util's gammaln2. From 2 to 10 terms and x < 2^50, the series
 * path of loggamma_series.h: one Stirling series for the paired terms at a
 * shared argument, the products the recurrences divide by in one logarithm
 * of its own, every piece as a pair, rounded once. Otherwise the terms pair
 * by Legendre's duplication
 * formula (A&S 6.1.18), log Gamma(b) + log Gamma(b + 1/2) =
 * (1 - 2b) log 2 + log(pi)/2 + log Gamma(2b), and the 2b form one chain
 * z, z + 2, ... whose log-gammas are p log Gamma(z) and logarithms of
 * products (block below): one log-gamma for an even count of terms, two for
 * an odd one. The constants with log pi and log 2 as pairs, the log-gamma
 * from its pair form, the logarithms of the products in double, summed as
 * hi + lo (TwoSum at each addition); the pieces differ in sign
 * (p (p + 1 - 2x) log 2 and log Gamma(z) may be negative), and the sum stays
 * within the measured error. The arguments are exact for
 * x < 2^50; from there one log-gamma each.
 * Accuracy: docs/accuracy.md (scripts/maintainer/accuracy.py).
 * Special values: NaN for d NaN or above 2^31 - 1, once a term's argument is
 * negative, and for x NaN; otherwise +inf once a term's argument is zero or
 * x is +inf.
 */
double log_multigamma(double x, double d) {
  if (std::isnan(d) || d > 2147483647.0) return nan_value;
  int32_t count = multigamma_terms(d);
  if (count > 0) {
    if (!(x - (count - 1) / 2.0 >= 0)) return nan_value;  // a negative argument, or NaN
    // The smallest argument zero (a zero elsewhere leaves a negative one).
    if (x == inf_value || x - (count - 1) / 2.0 == 0) return inf_value;
    if (count >= 2 && count <= multigamma_series_terms && x < multigamma_series_end)
      return multigamma_positive<double, int>(x, multigamma_plan(d, count));
  }
  double c = (d - 1) * d * 0.25;
  double hi = c * log_pi_hi;
  double lo = product_error(c, log_pi_hi, hi) + c * log_pi_lo;
  auto add_term = [&hi, &lo](double term) {
    double s = hi + term;
    lo += sum_error(hi, term, s);
    hi = s;
  };
  if (count == 0) return hi + lo;
  if (x >= pairs_end) {  // the arguments x - i/2 are not all exact: one log-gamma each
    for (int32_t i = 0; i < count; ++i)
      add_term(loggamma_positive(x - i / 2.0));
    return std::isfinite(hi) ? hi + lo : inf_value;
  }
  auto add_pair = [&add_term, &lo](Pair term) {
    add_term(term.hi);
    lo += term.lo;
  };
  // The terms two by two, (b, b + 1/2) for b = x - k - 1/2, k < p, by the
  // duplication formula log Gamma(b) + log Gamma(b + 1/2) =
  // (1 - 2b) log 2 + log(pi)/2 + log Gamma(2b). The 2b form one chain z, z + 2,
  // ..., z + 2(p - 1) from z = 2x - 2p + 1, whose log-gammas sum to
  // p log Gamma(z) + sum_{q < p-1} (p - 1 - q) log((z + 2q)(z + 2q + 1)); the
  // (1 - 2b) log 2 sum to p (p + 1 - 2x) log 2. An odd count leaves
  // log Gamma(x - p). Every argument and p + 1 - 2x are exact: x < 2^50.
  int32_t p = count / 2;
  if (count % 2 != 0) add_pair(loggamma_positive_pair(x - p));
  if (p == 0) return hi + lo;
  double pd = p;
  add_pair(scaled(pd * 0.5, {log_pi_hi, log_pi_lo}));
  double e = pd + 1 - 2 * x;
  add_pair(scaled(pd * e, {log_two_hi, log_two_lo}));
  double z = 2 * x - (2 * pd - 1);
  add_pair(scaled(pd, loggamma_positive_pair(z)));
  for (int32_t q = 0; q < p - 1; ++q) {
    double u = z + 2 * q;
    add_term(static_cast<double>(p - 1 - q) * std::log(u * (u + 1)));
  }
  return std::isfinite(hi) ? hi + lo : inf_value;
}

// ---------------------------------------------------------------------------
// The log rising factorial and its derivatives: rising_series.h's pieces
// with double, and, outside their domain, x below rising_direct_start (the
// product from log_product's scaled form, 1/x or its square past DBL_MAX).
// ---------------------------------------------------------------------------

namespace {

using Rising = loggamma_series::Rising<double>;

// The direct terms asked for, x > 0 below rising_direct_end.
template <unsigned want>
Rising direct_rising(double x, int32_t m) {
  if (x >= rising_direct_start) return direct_terms<want, double, int>(x, m);
  Rising out = direct_terms<want & ~rising_p, double, int>(x, m);
  if (want & rising_p) {
    Pair p = log_product(x, x, m - 1);
    out.p = {p.hi, p.lo};
  }
  if (std::isinf(out.d1.hi)) out.d1.lo = 0;
  if (std::isinf(out.d2.hi)) out.d2 = {-inf_value, 0};
  return out;
}

// The window about 1 in which log_near_one takes log1p's series; beyond,
// log_of's 2^-106 absolute is below 2^-76 of the value.
const double near_one = 0x1p-30;

// log v as a pair for v = t0 + t1 > 0 in [1/4, 4], |t1| below 2^-52 t0:
// within near_one of 1, log1p of v - 1 = (t0 - 1) + t1, whose first part
// is exact (Sterbenz), as s - s^2/2 (the rest below 2^-60 of the value);
// elsewhere log_of of the pair, within 2^-58 of the value.
Wide<double> log_near_one(double t0, double t1) {
  if (std::fabs(t0 - 1) >= near_one) {
    double h = t0 + t1;
    return log_of<double, int>({h, sum_error(t0, t1, h)});
  }
  double d = t0 - 1;
  double s = d + t1;
  // log1p(s + e) = s + e - s^2/2 + ..., e the rounding of s.
  return {s, sum_error(d, t1, s) - 0.5 * (s * s)};
}

// log (x)_n as a pair for x > 0 and 1 <= n <= rising_near_count, where it
// lies near 1 and neither rising_series.h's product, a pair good to 2^-104
// of (x)_n, nor its head and asymptotic differences, good to 2^-58
// absolute, comes close enough (measured: within 0.5 eps at the doubles
// nearest every root of (x)_n = 1 for n up to 170). The product of the
// factors x + k, each exact as a pair (TwoSum), carried in three parts t0 +
// t1 + t2 (each step's exact products and TwoSums, leaving out the products
// of the last parts, below 2^-150 of the product); the logarithm from the
// leading two (t2 is below a rounding of the result). Every partial product
// lies between x and (x)_n < e, far from the 2^995 where Dekker's splitting
// overflows; a subnormal x (n from 172) takes its first factors exactly, its
// few bits times small whole numbers (within 0.32 eps at the doubles
// nearest the roots for n = 172 and 173).
Wide<double> log_rising_three_parts(double x, int32_t n) {
  double t0 = x, t1 = 0, t2 = 0;
  for (int32_t k = 1; k < n; ++k) {
    double f = x + k;
    double fe = sum_error(x, static_cast<double>(k), f);
    Wide<double> a = exact_product(t0, f);
    Wide<double> b = exact_product(t0, fe);
    Wide<double> c = exact_product(t1, f);
    double s1 = a.lo + b.hi;
    double e1 = sum_error(a.lo, b.hi, s1);
    double s2 = s1 + c.hi;
    double e2 = sum_error(s1, c.hi, s2);
    double rest = ((e1 + e2) + (b.lo + c.lo)) + (t1 * fe + t2 * f);
    t0 = a.hi + s2;
    double u = sum_error(a.hi, s2, t0);
    t1 = u + rest;
    t2 = sum_error(u, rest, t1);
  }
  return log_near_one(t0, t1);
}

// a + b, or a alone when it is infinite (the head's 1/x past DBL_MAX).
Wide<double> joined(Wide<double> a, Wide<double> b) {
  return std::isinf(a.hi) ? a : sum_of(a, b);
}

// The results asked for, for x > 0 finite and n >= 1: the head and the
// asymptotic differences as headed_terms takes them (direct_rising mends
// the tiny x).
// P again in three parts where it lies near 0 (rising_series.h says where).
template <unsigned want>
Rising rising_positive(double x, int32_t n) {
  if (n <= rising_direct_max && x < rising_direct_end) {
    Rising v = direct_rising<want>(x, n);
    if ((want & rising_p) && std::fabs(v.p.hi) < rising_near_zero)
      v.p = log_rising_three_parts(x, n);
    return v;
  }
  // With no head (its terms would be exactly 0: the same bits) this takes a
  // quarter less time.
  if (x >= rising_start) return asymptotic_terms<want, double, int>(x, n);
  double m = head_count(x);
  Rising head = direct_rising<want>(x, static_cast<int32_t>(m));
  Rising tail = asymptotic_terms<want, double, int>(x + m, n - m);
  Rising v = {joined(head.p, tail.p), joined(head.d1, tail.d1), joined(head.d2, tail.d2)};
  if ((want & rising_p) && x < rising_cancel_x && n <= rising_near_count &&
      std::fabs(v.p.hi) < rising_cancel_p)
    v.p = log_rising_three_parts(x, n);
  return v;
}

// The results asked for into *p, *d1 and *d2 (the others untouched).
template <unsigned want>
void rising(double x, int32_t n, double* p_out, double* d1_out, double* d2_out) {
  double p, d1, d2;
  if (n < 0 || (n > 0 && (std::isnan(x) || x < 0))) {
    p = d1 = d2 = nan_value;
  } else if (n == 0) {
    p = d1 = d2 = 0;
  } else if (x == 0) {
    p = -inf_value;
    d1 = 1 / x;
    d2 = -inf_value;
  } else if (x == inf_value) {
    p = inf_value;
    d1 = 0.0;
    d2 = -0.0;
  } else {
    Rising v = rising_positive<want>(x, n);
    p = v.p.hi + v.p.lo;
    d1 = v.d1.hi + v.d1.lo;
    // Negative for every x > 0, so a D2 that underflows is -0, its limit's
    // side (a sum of -0 terms would give +0).
    d2 = -std::fabs(v.d2.hi + v.d2.lo);
  }
  if (want & rising_p) *p_out = p;
  if (want & rising_d1) *d1_out = d1;
  if (want & rising_d2) *d2_out = d2;
}

template <unsigned want>
double rising_one(double x, int32_t n) {
  double v;
  rising<want>(x, n, &v, &v, &v);
  return v;
}

}  // namespace

/*
 * log_rising(x, n) = log (x)_n, log_rising_d1(x, n) = sum_{k<n} 1/(x + k),
 * log_rising_d2(x, n) = -sum_{k<n} 1/(x + k)^2.
 *
 * Method: rising_series.h (its head comment). Accuracy: docs/accuracy.md
 * (scripts/maintainer/accuracy.py), relative to the value.
 * Special values: 0 for n = 0 (whatever x); NaN for n < 0, x NaN or x < 0;
 * at x = +-0: -inf, 1/x (+inf or -inf, the side of the zero) and -inf; at
 * x = +inf: +inf, +0 and -0.
 */
double log_rising(double x, int32_t n) {
  return rising_one<rising_p>(x, n);
}
double log_rising_d1(double x, int32_t n) {
  return rising_one<rising_d1>(x, n);
}
double log_rising_d2(double x, int32_t n) {
  return rising_one<rising_d2>(x, n);
}

/*
 * log_rising_all(x, n, p, d1, d2): those of log_rising, log_rising_d1 and
 * log_rising_d2 whose pointer is not null, computed together (the pieces
 * they share once), each with the bits of its function alone.
 */
void log_rising_all(double x, int32_t n, double* p, double* d1, double* d2) {
  for_results_asked(p, d1, d2, [&](auto want) { rising<decltype(want)::value>(x, n, p, d1, d2); });
}

// ---------------------------------------------------------------------------
// The inverse of digamma
// ---------------------------------------------------------------------------

namespace {

// From here the root is x >= 12.7, where the asymptotic series of the root
// in 1/exp(y) (inverse_exp, the table script's INVERSE_EXP_START) leaves out
// less than 2^-60 of x.
const double inverse_series_start = 2.5;
// From here up to inverse_series_start the pieces about y0 = j/8; below it
// those in v = -1/(y + gamma) (the table script's INVERSE_Y_GRID, -64/8 less
// 1/16).
const double inverse_pieces_start = -8.0625;
const int inverse_first_piece = -64;
// Below here the root is x < 1e-10, where psi(x) = -1/x - gamma + O(x)
// leaves x = 1/(-gamma - y) exact to far below a rounding.
const double inverse_tiny_start = -1e10;

// x0 + c1 u + u^2 (c2 + c3 u + ...) at u + u_lo (|u_lo| below a unit in the
// last place of u), its leading terms c1 u and their sum with x0 exact
// (fused multiply-add, TwoSum), so the root is rounded once.
double from_inverse_piece(const InversePiece& piece, double u, double u_lo) {
  double q = piece.c[piece.count - 1];
  for (int i = piece.count - 2; i >= 0; --i)
    q = q * u + piece.c[i];
  double linear = piece.c1_hi * u;
  double linear_error = product_error(piece.c1_hi, u, linear);
  double s = piece.x0_hi + linear;
  double s_error = sum_error(piece.x0_hi, linear, s);
  return s + (((u * u) * q + (piece.c1_lo * u + piece.c1_hi * u_lo)) +
              ((linear_error + s_error) + piece.x0_lo));
}

}  // namespace

/*
 * invdigamma(y) = the x > 0 with psi(x) = y.
 *
 * Method: y >= 2.5: x = E + 1/2 + sum_k a_k / E^(2k-1), E = exp(y), the
 * root's asymptotic series (scripts/maintainer/loggamma_tables.py derives it from that
 * of psi(w + 1/2), A&S 6.3.18), eight terms for 2^-60 of x;
 * -8.0625 <= y < 2.5: the Taylor series of the root about the nearest
 * y0 = j/8 (|y - y0| <= 1/16); -1e10 <= y < -8.0625: that of the root in
 * v = -1/(y + gamma) about the nearest v0 = j/64, v as a pair. Each piece
 * is the series of psi (or of -1/(psi + gamma)) about the root at its
 * centre, reverted (the table script), at most eleven terms for 2^-60 of
 * x, its leading two carried exactly so that x is rounded once;
 * y < -1e10: x = 1/(-gamma - y).
 * Accuracy: docs/accuracy.md (scripts/maintainer/accuracy.py), relative to the root.
 * Special values: +inf for y = +inf and for y above about 709.78 (the root
 * overflows); +0 for y = -inf; NaN for NaN. The root is subnormal for y
 * below about -4.5e307, rounded as a subnormal.
 */
double invdigamma(double y) {
  if (std::isnan(y)) return y;
  if (y == inf_value) return inf_value;
  if (y < inverse_tiny_start) return 1 / (-euler_gamma - y);
  if (y >= inverse_series_start) {
    // x = E + 1/2 + sum_k a_k / E^(2k-1), E = exp(y): the only rounding of
    // the size of x is exp's and the last addition's.
    double e = std::exp(y);
    if (std::isinf(e)) return e;
    double inverse = 1 / e;
    double s = inverse * inverse;
    const int terms = sizeof inverse_exp / sizeof inverse_exp[0];
    double series = inverse_exp[terms - 1];
    for (int k = terms - 2; k >= 0; --k)
      series = series * s + inverse_exp[k];
    return e + (0.5 + inverse * series);
  }
  if (y >= inverse_pieces_start) {
    // u = y - j/8 is exact: j/8 is a multiple of y's unit in the last place.
    double j = std::floor(8 * y + 0.5);
    return from_inverse_piece(inverse_pieces[static_cast<int>(j) - inverse_first_piece], y - j / 8,
                              0);
  }
  // v = 1/D, D = -y - gamma as a pair, v's remainder by a fused
  // multiply-add; u = v - j/64 exact (Sterbenz for j > 0).
  double dd = -y - euler_gamma;
  double dd_lo = sum_error(-y, -euler_gamma, dd) - euler_gamma_lo;
  double v = 1 / dd;
  double v_lo = (std::fma(-v, dd, 1.0) - v * dd_lo) / dd;
  double j = std::floor(64 * v + 0.5);
  return from_inverse_piece(inverse_small[static_cast<int>(j)], v - j / 64, v_lo);
}
