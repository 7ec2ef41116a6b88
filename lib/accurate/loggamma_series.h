// loggamma_series.h -- log_multigamma's series path, written once for both
// of its users: loggamma.cpp's log_multigamma and the AVX2 kernel of
// kernels/multigamma.cpp.
//
// The path takes 2 to multigamma_series_terms terms (2 <= ceil(d) <= 10)
// and x below multigamma_series_end (2^50) where every term's argument is
// positive. The terms pair by Legendre's duplication formula (A&S 6.1.18)
// into the chain log Gamma(z + 2q), q < p, z = 2x - 2p + 1, p = ceil(d)/2
// rounded down, and an odd count leaves log Gamma(v), v = x - p. Each is
// carried up by the recurrence to an argument w >= multigamma_series_start
// shared by the whole chain, log Gamma(z + 2q) = log Gamma(w) -
// log((z + 2q) ... (w - 1)), and Stirling's series (A&S 6.1.40) is summed
// once at w, with its (w - 1/2) log w folded with the duplication's powers
// of 2 into p (w - 1/2) log(w/2) and a whole multiple of log 2. So the
// whole sum takes two logarithms (three for an odd count): log(w/2), that
// of the product of every factor the recurrences divide by, and log of the
// odd term's own w. Every piece is carried as a pair hi + lo (the factors
// exact, products by Dekker's splitting, sums by TwoSum) and the sum rounded
// once; the logarithm is this file's own, from a table of 128 pieces of
// [1, 2) and the series of log1p, so the path calls no function of the math
// library and every build gives the same bits.
//
// Each piece is a template over the number type T: double, or a group of
// lanes whose +, -, *, / are the IEEE operations lane by lane, whose T(c) is
// c in every lane, and for which these are defined lane by lane:
//   truncated(T)              toward zero (magnitudes below 2^31);
//   below(T a, T b)           a mask of the lanes where a < b;
//   any_lane(mask)            whether the mask holds a lane;
//   chosen(mask, T a, T b)    b where the mask holds, a elsewhere;
//   log_parts(T v, ...)       for a positive normal v = 2^e m, m in [1, 2):
//                             m, the centre c of m's 128th of [1, 2), e and
//                             2^-e as T, and the index of c's piece;
//   looked_up(table, index)   table[index] in each lane.
// Each piece is one expression for every T, the loops run under masks while
// any lane needs another step, and the builds contract nothing into fused
// multiply-adds: so a lane goes through the scalar function's operations in
// the scalar function's order and gets its bits.
//
// Everything here has internal linkage (see psi_series.h); the tables of
// loggamma_tables.inc come with it. The pieces are inlined by force: passed
// between functions, pairs of lane groups would go through memory. Internal to the library: not
// installed, not part of loggamma.h's interface.
#ifndef LOGGAMMA_SERIES_H
#define LOGGAMMA_SERIES_H

#include <cmath>
#include <cstdint>
#include <cstring>

#include "accurate/lane_operations.h"

namespace loggamma_series {
namespace {

#include "loggamma_tables.inc"

// The terms and the arguments the series path takes: from 2 terms to this
// many, for x below the end, where 2x and the factors z + k are exact and
// the product of the factors, at most (2x)^20 for 10 terms, stays below
// 2^1020 (and the operands of its exact products far below the 2^996 where
// Dekker's splitting would overflow).
constexpr int multigamma_series_terms = 10;
constexpr double multigamma_series_end = 0x1p50;
// The recurrences carry every argument up to this, where the seven terms of
// Stirling's series (loggamma_tables.inc) leave out less than 2^-56 of the
// least value the path computes.
constexpr double multigamma_series_start = 12;

// The operations of the list above, for double (truncated, below,
// any_lane and chosen from lane_operations.h).
using lane_operations::any_lane;
using lane_operations::below;
using lane_operations::chosen;
using lane_operations::truncated;
// v = 2^e m for a positive normal v, m in [1, 2): m, e and 2^-e (0 for
// e = 1023) as doubles, and the index of m's 128th of [1, 2); the parts
// each logarithm's own operation (log_parts here, rising_series.h's
// reciprocal_parts) starts from.
inline void double_parts(double v, double& m, double& e, double& scale, int& index) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  std::uint64_t biased = bits >> 52;
  e = static_cast<double>(static_cast<int>(biased) - 1023);
  std::uint64_t scale_bits = (2046 - biased) << 52;  // 2^-e
  std::memcpy(&scale, &scale_bits, sizeof scale);
  index = static_cast<int>((bits >> 45) & 127);
  std::uint64_t m_bits = (bits & 0x000FFFFFFFFFFFFFu) | 0x3FF0000000000000u;
  std::memcpy(&m, &m_bits, sizeof m);
}
inline void log_parts(double v, double& m, double& c, double& e, double& scale, int& index) {
  double_parts(v, m, e, scale, index);
  std::uint64_t m_bits;
  std::memcpy(&m_bits, &m, sizeof m_bits);
  std::uint64_t c_bits = (m_bits & ~((std::uint64_t{1} << 45) - 1)) | (std::uint64_t{1} << 44);
  std::memcpy(&c, &c_bits, sizeof c);
}
inline double looked_up(const double* table, int index) {
  return table[index];
}

// A value carried as hi + lo.
template <class T>
struct Wide {
  T hi, lo;
};

// The rounding error of s = a + b: a + b = s + e exactly (Knuth's TwoSum).
template <class T>
[[gnu::always_inline]] inline T sum_error(T a, T b, T s) {
  T bb = s - a;
  return (a - (s - bb)) + (b - bb);
}
inline double sum_error(double a, double b, double s) {
  return sum_error<double>(a, b, s);
}

// a b = hi + lo exactly (Dekker's splitting; |a|, |b| below 2^995).
template <class T>
[[gnu::always_inline]] inline Wide<T> exact_product(T a, T b) {
  const T splitter(134217729.0);  // 2^27 + 1
  T ta = splitter * a;
  T a1 = ta - (ta - a);
  T a2 = a - a1;
  T tb = splitter * b;
  T b1 = tb - (tb - b);
  T b2 = b - b1;
  T p = a * b;
  return {p, ((a1 * b1 - p) + a1 * b2 + a2 * b1) + a2 * b2};
}

// a (f + fe), f + fe a factor carried exactly.
template <class T>
[[gnu::always_inline]] inline Wide<T> times_factor(Wide<T> a, T f, T fe) {
  Wide<T> p = exact_product(a.hi, f);
  return {p.hi, p.lo + (a.hi * fe + a.lo * f)};
}

// s (y + k0) (y + k0 + 1) ... (y + m - 1), lane by lane (no factor where
// m <= k0), each factor carried exactly: the recurrence's steps under a mask
// while any lane needs one.
template <class T>
[[gnu::always_inline]] inline Wide<T> times_factors(Wide<T> s, T y, T k0, T m) {
  for (T k = k0;; k = k + T(1.0)) {
    auto active = below(k, m);
    if (!any_lane(active)) break;
    T f = y + k;
    Wide<T> next = times_factor(s, f, sum_error(y, k, f));
    s.hi = chosen(active, s.hi, next.hi);
    s.lo = chosen(active, s.lo, next.lo);
  }
  return s;
}

template <class T>
[[gnu::always_inline]] inline Wide<T> times(Wide<T> a, Wide<T> b) {
  Wide<T> p = exact_product(a.hi, b.hi);
  return {p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi)};
}

// log(hi + lo) for hi positive and normal, |lo| below a unit in its last
// place, to about 2^-59 absolute: hi = 2^e m, c the centre of m's piece,
// log = e log 2 + log c + log1p(r), r = (m - c + lo 2^-e)/c within 2^-8
// (m - c exact, r's rounding about 2^-61), log1p cut after r^6 (r^7/7 below
// 2^-58). e log 2's hi and log c's hi are multiples of 2^-40 below 2^11, so
// their sum is exact.
template <class T, class Index>
[[gnu::always_inline]] inline Wide<T> log_wide(Wide<T> v) {
  T m(0.0), c(0.0), e(0.0), scale(0.0);
  Index index;
  log_parts(v.hi, m, c, e, scale, index);
  T r = ((m - c) + v.lo * scale) * looked_up(log_centre_inverse, index);
  T r2 = r * r;
  // log1p(r) - r = r^2 (-1/2 + r/3 - r^2/4 + r^3/5 - r^4/6)
  T tail =
      (T(-1.0 / 2) + r * T(1.0 / 3)) + r2 * ((T(-1.0 / 4) + r * T(1.0 / 5)) + r2 * T(-1.0 / 6));
  T base = e * T(log_two_short_hi) + looked_up(log_centre_hi, index);
  T s = base + r;
  return {s, sum_error(base, r, s) +
                 ((looked_up(log_centre_lo, index) + e * T(log_two_short_lo)) + r2 * tail)};
}

// Stirling's series after its leading terms, S(z) = sum_{k<terms} c_k /
// z^(2k-1), from zi = 1/z, in all of its terms or fewer.
constexpr int stirling_terms = sizeof stirling / sizeof stirling[0];
template <class T>
[[gnu::always_inline]] inline T stirling_of(T zi, int terms) {
  T z2 = zi * zi;
  T s(stirling[terms - 1]);
  for (int k = terms - 2; k >= 0; --k)
    s = s * z2 + T(stirling[k]);
  return zi * s;
}

// The same in all of its terms at w >= multigamma_series_start.
template <class T>
[[gnu::always_inline]] inline T stirling_tail(T w) {
  return stirling_of(T(1.0) / w, stirling_terms);
}

// A whole m >= 1 with y + m >= multigamma_series_start for 0 < y below it,
// else 0.
template <class T>
[[gnu::always_inline]] inline T steps_to_series(T y) {
  const T start(multigamma_series_start);
  const auto short_of_start = below(y, start);
  // truncated() takes magnitudes below 2^31 alone (the double form converts
  // to int), so a y far above the start, whose steps are 0 anyway, gives it 0.
  const T gap = chosen(short_of_start, T(0.0), start - y);
  return chosen(short_of_start, T(0.0), truncated(gap) + T(1.0));
}

// (w' - 1/2) log(w'/h) - w' + S(w') as a pair, w' = w + we (we the rounding
// error of w, below a unit in its last place), h = 2 for the chain (halved)
// or 1.
template <class T, class Index>
[[gnu::always_inline]] inline Wide<T> stirling_main(T w, T we, bool halved) {
  T a = w - T(0.5);  // exact: w >= 12
  Wide<T> l = halved ? log_wide<T, Index>({T(0.5) * w, T(0.5) * we}) : log_wide<T, Index>({w, we});
  // (w + we - 1/2) log - (w + we) = a log - w + we (log - 1)
  Wide<T> main = exact_product(a, l.hi);
  T s = main.hi - w;
  return {s, sum_error(main.hi, -w, s) +
                 ((main.lo + a * l.lo) + (stirling_tail(w) + we * (l.hi - T(1.0))))};
}

// The count of terms, the whole i with 0 <= i < d: ceil(d) for
// 0 < d <= 2^31 - 1 (by conversion to an integer: the math library's ceil
// is a call on baseline x86), else 0.
inline int32_t multigamma_terms(double d) {
  if (!(d > 0)) return 0;
  int32_t whole = static_cast<int32_t>(d);
  return whole < d ? whole + 1 : whole;
}

// What the path needs of d, the same for every x: the count of terms (from
// 2 to multigamma_series_terms), p, and the constant (d(d - 1)/4 + p) log pi,
// with log(2 pi)/2 for an odd count, as a pair.
struct MultigammaPlan {
  int p;
  bool odd;
  double head_hi, head_lo;
};

inline MultigammaPlan multigamma_plan(double d, int32_t count) {
  MultigammaPlan plan;
  plan.p = count / 2;
  plan.odd = count % 2 != 0;
  double c = (d - 1) * d * 0.25;
  double pd = plan.p;
  Wide<double> a = exact_product(c, log_pi_hi);
  Wide<double> b = exact_product(pd, log_pi_hi);
  double s = a.hi + b.hi;
  double lo = sum_error(a.hi, b.hi, s) + ((a.lo + b.lo) + (c + pd) * log_pi_lo);
  if (plan.odd) {
    double t = s + half_log_two_pi_hi;
    lo = lo + (sum_error(s, half_log_two_pi_hi, t) + half_log_two_pi_lo);
    s = t;
  }
  plan.head_hi = s;
  plan.head_lo = lo;
  return plan;
}

// log Gamma_d(x) for x below multigamma_series_end whose smallest term's
// argument x - (count - 1)/2 is positive.
//
// With w = z + m (m whole, at least 2p - 2, so that w >= z + 2(p - 1)),
//   sum_{q<p} log Gamma(z + 2q) = p St(w) - log Q,
//   Q = prod_{q<p} (z + 2q) (z + 2q + 1) ... (w - 1),
// St(w) = (w - 1/2) log w - w + log(2 pi)/2 + S(w); and the duplication's
// p (p + 1 - 2x) log 2 = p (m + 2 - p - w) log 2, whose -p w log 2 joins
// p (w - 1/2) log w into p (w - 1/2) log(w/2) - (p/2) log 2. So
//   log Gamma_d(x) = (d(d - 1)/4 + p) log pi + p (m + 2 - p) log 2
//                    + p [(w - 1/2) log(w/2) - w + S(w)] - log Q
//                    [+ St(w_v) - log((v)(v + 1) ... (w_v - 1))],
// the odd term's product joining Q. Q is built as prod_{i<p} S_i, S_(p-1) =
// (z + 2p - 2) ... (w - 1) and S_i = S_(i+1) (z + 2i)(z + 2i + 1).
template <class T, class Index>
[[gnu::always_inline]] inline T multigamma_positive(T x, const MultigammaPlan& plan) {
  const T p(plan.p);
  const T first(2.0 * plan.p - 2);         // the least m
  T z = T(2.0) * x - T(2.0 * plan.p - 1);  // exact, as every z + k below w
  T m = steps_to_series(z);
  m = chosen(below(m, first), m, first);
  T w = z + m;
  T we = sum_error(z, m, w);
  Wide<T> chain = stirling_main<T, Index>(w, we, true);
  Wide<T> main = exact_product(p, chain.hi);
  main.lo = main.lo + p * chain.lo;
  Wide<T> s = times_factors(Wide<T>{T(1.0), T(0.0)}, z, first, m);
  Wide<T> q = s;
  for (int i = plan.p - 2; i >= 0; --i) {
    T k0(2.0 * i);
    T k1(2.0 * i + 1);
    T f0 = z + k0;
    T f1 = z + k1;
    s = times_factor(s, f0, sum_error(z, k0, f0));
    s = times_factor(s, f1, sum_error(z, k1, f1));
    q = times(q, s);
  }
  Wide<T> odd{T(0.0), T(0.0)};
  if (plan.odd) {
    T v = x - p;  // exact
    T mv = steps_to_series(v);
    T wv = v + mv;
    odd = stirling_main<T, Index>(wv, sum_error(v, mv, wv), false);
    q = times_factors(q, v, T(0.0), mv);
  }
  Wide<T> log_q = log_wide<T, Index>(q);
  T twos = p * ((m + T(2.0)) - p);  // whole, below 2^7: twos log_two_short_hi is exact
  T s1 = main.hi - log_q.hi;
  T e1 = sum_error(main.hi, -log_q.hi, s1);
  T t = twos * T(log_two_short_hi);
  T s2 = s1 + t;
  T e2 = sum_error(s1, t, s2);
  T s3 = s2 + T(plan.head_hi);
  T e3 = sum_error(s2, T(plan.head_hi), s3);
  T lo = ((e1 + e2) + e3) + ((main.lo - log_q.lo) + (twos * T(log_two_short_lo) + T(plan.head_lo)));
  if (plan.odd) {
    T s4 = s3 + odd.hi;
    lo = lo + (sum_error(s3, odd.hi, s4) + odd.lo);
    s3 = s4;
  }
  return s3 + lo;
}

}  // namespace
}  // namespace loggamma_series

#endif  // LOGGAMMA_SERIES_H
