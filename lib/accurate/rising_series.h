// rising_series.h -- the log rising factorial log (x)_n and its first two
// derivatives in x (loggamma.h's log_rising, log_rising_d1, log_rising_d2),
// and the logarithm of a pair they take, written once for both of their
// users: loggamma.cpp's scalar functions and the AVX2 kernel of
// kernels/rising.cpp.
//
// For n up to rising_direct_max the terms from x itself. The product (x)_n
// from paired factors,
//   (x + k)(x + n - 1 - k) = t + k (n - 1 - k),   t = x (x + n - 1),
// t exact as a pair (TwoSum and Dekker's product), each pair of factors
// t + k (n - 1 - k) exact as a pair by one TwoSum (with the middle factor
// x + (n - 1)/2 for an odd n): half as many factors, multiplied in two
// chains (the even and the odd k), each a product carried with its exact
// rounding errors beside it, merged at the end; then one logarithm. The sums
// of 1/(x + k) and -1/(x + k)^2 carried as pairs (TwoSum), one division per
// term for both. Beyond, the first m = floor(12 - x) terms (x + m above
// 11), then the difference of the asymptotic series at s = x + m and
// y = s + (n - m) in forms that do not cancel:
//   log (s)_k   = k (log y - 1) + (s - 1/2) log1p(k/s) + S(y) - S(s),
//   psi(y) - psi(s)   = log1p(k/s) + k/(2 s y) + R(s) - R(y),
//   psi'(y) - psi'(s) = -k/(s y) - k (s + y)/(2 s^2 y^2) + Q(y) - Q(s),
// S Stirling's series, R(z) = sum B_2j/(2j z^2j), Q(z) = sum B_2j/z^(2j+1):
// every term of each line has the sign of the whole, and the differences of
// the series are far below the leading terms; log y and log1p(k/s) are
// carried as pairs, and log1p(k/s) serves the first two. The results asked
// for (a set of rising_p, rising_d1, rising_d2) are computed together, each
// by the same operations whichever others are asked for.
//
// The logarithm is the toolbox's own, from a table of 128 pieces of [1, 2)
// whose short reciprocals v make r = m v - 1 exact, and the series of
// log1p(r): relative to its value everywhere, 1 included.
//
// Each piece is a template over the number type T, as loggamma_series.h's
// (whose operations, pairs, exact products and tables it takes), with two
// more operations, lane by lane:
//   reciprocal_parts(T v, m, mh, e, scale, index)
//                     for a positive normal finite v = 2^e m, m in [1, 2):
//                     m, mh (m's leading 27 bits), e and 2^-e as T (0 for
//                     e = 1023), and the index of m's piece of [1, 2);
//   looked_up(table, index)  as there.
// The count of terms may differ from lane to lane (a head of m(x) terms
// before the asymptotic differences): its steps run under masks while any
// lane needs one. Everything here has internal linkage. Internal to the
// library: not installed, not part of loggamma.h's interface.
#ifndef RISING_SERIES_H
#define RISING_SERIES_H

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "accurate/loggamma_series.h"

namespace loggamma_series {
namespace {

// The direct terms up to this n.
constexpr int32_t rising_direct_max = 32;
// From here the asymptotic differences, and from above 11 after a head of
// m terms (x + m above 11, m at most 12, so k >= 21): Stirling's series in
// seven terms and R and Q in ten leave out less than 2^-60 of the values
// they enter there, as loggamma_tables.py checks.
constexpr double rising_start = 12;
// Below this x the direct product of up to rising_direct_max factors stays
// below 2^961, far from the 2^995 where Dekker's splitting overflows; from
// here the asymptotic differences take every n.
constexpr double rising_direct_end = 0x1p30;
// From here the direct terms are normal numbers with normal rounding errors
// (x^2 above 2^-1000, 1/x^2 below 2^1000): the templates' domain, up to
// every finite x.
constexpr double rising_direct_start = 0x1p-500;

// Where log (x)_n lies near 0 these forms lose its relative accuracy: the
// direct product is a pair, good to about 2^-104 of itself, so of 1; and a
// head of a tiny x is a large negative logarithm that the asymptotic
// differences cancel, each good to about 2^-58 absolute. So where the direct
// terms give |P| below rising_near_zero, or a head of x below
// rising_cancel_x gives |P| below rising_cancel_p (measured: at most 0.47
// eps from |P| = 1 up, 6.4 eps at |P| = 2^-9), the scalar function forms
// the product again in three parts (loggamma.cpp), and the kernel gives
// those lanes the scalar function's result. Both can hold only for n up to
// rising_near_count: beyond, log (x)_n >= log(2^-1074 Gamma(n)) > 400.
constexpr double rising_near_zero = 0x1p-9;
constexpr double rising_cancel_x = 0x1p-24;
constexpr double rising_cancel_p = 1;
constexpr int32_t rising_near_count = 256;

// The results asked for, a set of these.
constexpr unsigned rising_p = 1;
constexpr unsigned rising_d1 = 2;
constexpr unsigned rising_d2 = 4;

// f(std::integral_constant<unsigned, want>()) for the set `want` of the
// results whose pointers are not null; nothing when none is.
template <class F>
inline void for_results_asked(const double* p, const double* d1, const double* d2, F f) {
  switch ((p ? rising_p : 0u) | (d1 ? rising_d1 : 0u) | (d2 ? rising_d2 : 0u)) {
    case rising_p:
      return f(std::integral_constant<unsigned, rising_p>());
    case rising_d1:
      return f(std::integral_constant<unsigned, rising_d1>());
    case rising_d2:
      return f(std::integral_constant<unsigned, rising_d2>());
    case rising_p | rising_d1:
      return f(std::integral_constant<unsigned, rising_p | rising_d1>());
    case rising_p | rising_d2:
      return f(std::integral_constant<unsigned, rising_p | rising_d2>());
    case rising_d1 | rising_d2:
      return f(std::integral_constant<unsigned, rising_d1 | rising_d2>());
    case rising_p | rising_d1 | rising_d2:
      return f(std::integral_constant<unsigned, rising_p | rising_d1 | rising_d2>());
    default:
      return;
  }
}

// The three results as pairs, or those asked for.
template <class T>
struct Rising {
  Wide<T> p, d1, d2;
};
template <class T>
[[gnu::always_inline]] inline Rising<T> no_results() {
  const Wide<T> zero{T(0.0), T(0.0)};
  return {zero, zero, zero};
}

// The operation of the list above for double.
inline void reciprocal_parts(double v, double& m, double& mh, double& e, double& scale,
                             int& index) {
  double_parts(v, m, e, scale, index);
  std::uint64_t m_bits;
  std::memcpy(&m_bits, &m, sizeof m_bits);
  std::uint64_t mh_bits = m_bits & ~((std::uint64_t{1} << 26) - 1);
  std::memcpy(&mh, &mh_bits, sizeof mh);
}

// log1p's coefficients beyond those that are powers of two.
constexpr double log1p_third = 1.0 / 3;
constexpr double log1p_fifth = 1.0 / 5;
constexpr double log1p_sixth = 1.0 / 6;
constexpr double log1p_seventh = 1.0 / 7;

// log(hi + lo) as a pair, for hi positive, normal and finite and |lo| at
// most half a unit in its last place, within 2^-58 of the result and 2^-106
// absolute (within a few units in the last place of 1, where lo is not
// smaller than the result and adds its own rounding). From hi = 2^1023 on
// lo is dropped (2^-e is taken as 0): it is then below 2^-62 of the value. hi = 2^e m in the
// piece [1 + j/128, 1 + (j + 1)/128) of [1, 2); v = log_reciprocal[j], a
// multiple of 2^-8 near 1/m (1 on the first piece), makes r = m v - 1
// exact, |r| <= 2^-7: m = mh + ml, mh v and ml v exact, mh v - 1 exact
// (Sterbenz), and their sum r itself (loggamma_tables.py). Then log =
// e log 2 - log v + log1p(r + lo 2^-e v), log1p by its series to r^8 (the
// rest below 2^-58 of r on the first piece, 2^-66 elsewhere), lo to first
// order. e log 2 - log v is exact (both hi parts multiples of 2^-40), and 0
// on the first piece at e = 0 and on the last at e = -1, so near 1 the value
// is log1p(r) alone.
template <class T, class Index>
[[gnu::always_inline]] inline Wide<T> log_of(Wide<T> v) {
  T m(0.0), mh(0.0), e(0.0), scale(0.0);
  Index j;
  reciprocal_parts(v.hi, m, mh, e, scale, j);
  T inv = looked_up(log_reciprocal, j);
  T r = (mh * inv - T(1.0)) + (m - mh) * inv;  // exact
  T rl = (v.lo * scale) * inv;
  T r2 = r * r;
  // log1p(r) - r = r^2 (-1/2 + r/3 - r^2/4 + r^3/5 - r^4/6 + r^5/7 - r^6/8)
  T tail = (T(-0.5) + r * T(log1p_third)) +
           r2 * ((T(-0.25) + r * T(log1p_fifth)) +
                 r2 * ((T(-log1p_sixth) + r * T(log1p_seventh)) + r2 * T(-0.125)));
  T base = e * T(log_two_short_hi) + looked_up(minus_log_reciprocal_hi, j);  // exact
  T s = base + r;
  return {s, sum_error(base, r, s) +
                 ((looked_up(minus_log_reciprocal_lo, j) + e * T(log_two_short_lo)) +
                  ((rl - rl * r) + r2 * tail))};
}

// R(z) (order 1) or Q(z) (order 2), from zi = 1/z.
template <class T>
[[gnu::always_inline]] inline T psi_tail_of(int order, T zi) {
  const double* c = order == 1 ? digamma_tail : trigamma_tail;
  const int terms = sizeof digamma_tail / sizeof digamma_tail[0];
  T w = zi * zi;
  T sum(c[terms - 1]);
  for (int j = terms - 2; j >= 0; --j)
    sum = sum * w + T(c[j]);
  return order == 1 ? sum * w : (sum * w) * zi;
}

// t + k (top - k) as a pair, t = t.hi + t.lo (k < top: exact).
template <class T>
[[gnu::always_inline]] inline Wide<T> paired_factor(Wide<T> t, T top, T k) {
  T c = k * (top - k);
  T f = t.hi + c;
  return {f, sum_error(t.hi, c, f) + t.lo};
}

// (x)_m = hi + lo (lo its carried rounding errors, not renormalised), for
// rising_direct_start <= x < rising_direct_end and whole m from 0 (1
// exactly) to rising_direct_max in each lane.
template <class T>
[[gnu::always_inline]] inline Wide<T> rising_product(T x, T m) {
  const Wide<T> one{T(1.0), T(0.0)};
  T top = m - T(1.0);
  T a = x + top;
  Wide<T> t = exact_product(x, a);
  t.lo = t.lo + x * sum_error(x, top, a);
  T half = truncated(T(0.5) * m);
  Wide<T> even = paired_factor(t, top, T(0.0));
  even.hi = chosen(below(T(0.0), half), one.hi, even.hi);
  even.lo = chosen(below(T(0.0), half), one.lo, even.lo);
  Wide<T> odd = paired_factor(t, top, T(1.0));
  odd.hi = chosen(below(T(1.0), half), one.hi, odd.hi);
  odd.lo = chosen(below(T(1.0), half), one.lo, odd.lo);
  for (T k(2.0);; k = k + T(2.0)) {
    auto first = below(k, half);
    if (!any_lane(first)) break;
    Wide<T> f = paired_factor(t, top, k);
    Wide<T> next = times_factor(even, f.hi, f.lo);
    even.hi = chosen(first, even.hi, next.hi);
    even.lo = chosen(first, even.lo, next.lo);
    T k1 = k + T(1.0);
    auto second = below(k1, half);
    Wide<T> g = paired_factor(t, top, k1);
    next = times_factor(odd, g.hi, g.lo);
    odd.hi = chosen(second, odd.hi, next.hi);
    odd.lo = chosen(second, odd.lo, next.lo);
  }
  // The middle factor x + (m - 1)/2 of an odd m.
  auto is_odd = below(half + half, m);
  T c = T(0.5) * top;
  T f = x + c;
  Wide<T> next = times_factor(odd, f, sum_error(x, c, f));
  odd.hi = chosen(is_odd, odd.hi, next.hi);
  odd.lo = chosen(is_odd, odd.lo, next.lo);
  return times(even, odd);
}

// The direct terms asked for, for x in the product's range (above), whole m
// from 0 (no terms: 0 exactly) to rising_direct_max in each lane. With
// `want` holding rising_p, the product's logarithm; the sums start from 1/x
// (which overflows below 1/DBL_MAX, its square below 2^-512: the scalar
// function's to mend).
template <unsigned want, class T, class Index>
[[gnu::always_inline]] inline Rising<T> direct_terms(T x, T m) {
  Rising<T> out = no_results<T>();
  if (want & rising_p) {
    Wide<T> p = rising_product(x, m);
    T hi = p.hi + p.lo;
    out.p = log_of<T, Index>(Wide<T>{hi, p.lo - (hi - p.hi)});
  }
  if (want & (rising_d1 | rising_d2)) {
    Wide<T> d1{T(0.0), T(0.0)};
    Wide<T> d2{T(0.0), T(0.0)};
    for (T k(0.0);; k = k + T(1.0)) {
      auto active = below(k, m);
      if (!any_lane(active)) break;
      T r = T(1.0) / (x + k);
      if (want & rising_d1) {
        T s = d1.hi + r;
        d1.lo = chosen(active, d1.lo, d1.lo + sum_error(d1.hi, r, s));
        d1.hi = chosen(active, d1.hi, s);
      }
      if (want & rising_d2) {
        T term = -(r * r);
        T s = d2.hi + term;
        d2.lo = chosen(active, d2.lo, d2.lo + sum_error(d2.hi, term, s));
        d2.hi = chosen(active, d2.hi, s);
      }
    }
    out.d1 = d1;
    out.d2 = d2;
  }
  return out;
}

// The derivatives of log (s)_k asked for by the asymptotic differences, for
// finite s >= rising_start and whole k >= 1. The exact products of a factor
// that may be as large as s take it scaled by 2^-100 and the other by 2^100,
// so that neither reaches 2^995, where Dekker's splitting overflows.
template <unsigned want, class T, class Index>
[[gnu::always_inline]] inline Rising<T> asymptotic_terms(T s, T k) {
  Rising<T> out = no_results<T>();
  T y = s + k;
  T ye = sum_error(s, k, y);
  T inv_s = T(1.0) / s;
  T inv_y = T(1.0) / y;
  // k/s = q + q_rest, q's rounding found from the exact product q s.
  T q = k * inv_s;
  Wide<T> qs = exact_product(q * T(0x1p100), s * T(0x1p-100));
  T q_rest = ((k - qs.hi) - qs.lo) * inv_s;  // k - qs.hi exact (Sterbenz)
  Wide<T> l1{T(0.0), T(0.0)};
  if (want & (rising_p | rising_d1)) {
    T one_q = T(1.0) + q;
    l1 = log_of<T, Index>({one_q, sum_error(T(1.0), q, one_q) + q_rest});  // log1p(k/s)
  }
  if (want & rising_p) {
    Wide<T> log_y = log_of<T, Index>({y, ye});
    T u = log_y.hi - T(1.0);  // exact: log y > 2
    Wide<T> a = exact_product(k, u);
    T w = s - T(0.5);
    Wide<T> b = exact_product(w * T(0x1p-100), l1.hi * T(0x1p100));
    T rest = ((a.lo + k * log_y.lo) + (b.lo + w * l1.lo)) +
             (stirling_of(inv_y, stirling_terms) - stirling_of(inv_s, stirling_terms));
    T sum = a.hi + b.hi;
    out.p = {sum, sum_error(a.hi, b.hi, sum) + rest};
  }
  if (want & rising_d1) {
    T rest =
        (l1.lo + (T(0.5) * k) * (inv_s * inv_y)) + (psi_tail_of(1, inv_s) - psi_tail_of(1, inv_y));
    out.d1 = {l1.hi, rest};
  }
  if (want & rising_d2) {
    T main = q * inv_y;  // k/(s y)
    Wide<T> my = exact_product(main * T(0x1p100), y * T(0x1p-100));
    T main_lo = ((((q - my.hi) - my.lo) + q_rest) - main * ye) * inv_y;
    // k (s + y)/(2 s^2 y^2) = (k/2) (1/(s y)) (1/s + 1/y), which overflows
    // nowhere.
    T rest = (-main_lo - (T(0.5) * k) * ((inv_s * inv_y) * (inv_s + inv_y))) +
             (psi_tail_of(2, inv_y) - psi_tail_of(2, inv_s));
    out.d2 = {-main, rest};
  }
  return out;
}

template <class T>
[[gnu::always_inline]] inline Wide<T> sum_of(Wide<T> a, Wide<T> b) {
  T s = a.hi + b.hi;
  return {s, sum_error(a.hi, b.hi, s) + (a.lo + b.lo)};
}

// The terms of the head before the asymptotic differences: m =
// floor(rising_start - x) (from 0 to 12), the fewest with x + m above
// rising_start - 1, and 0 from rising_start on. truncated() takes
// magnitudes below 2^31 alone, so the lanes from rising_start on give it 0.
template <class T>
[[gnu::always_inline]] inline T head_count(T x) {
  const T start(rising_start);
  const auto short_of_start = below(x, start);
  return truncated(chosen(short_of_start, T(0.0), start - x));
}

// The results asked for, for finite x from rising_direct_start and a count n
// above rising_direct_max in each lane: the head of head_count(x) terms
// (none, and exactly 0, from rising_start - 1 on) and the asymptotic
// differences from s = x + m, k = n - m; the scalar function adds the two
// parts alike.
template <unsigned want, class T, class Index>
[[gnu::always_inline]] inline Rising<T> headed_terms(T x, T n) {
  T m = head_count(x);
  Rising<T> head = direct_terms<want, T, Index>(x, m);
  Rising<T> rest = asymptotic_terms<want, T, Index>(x + m, n - m);
  return {sum_of(head.p, rest.p), sum_of(head.d1, rest.d1), sum_of(head.d2, rest.d2)};
}

}  // namespace
}  // namespace loggamma_series

#endif  // RISING_SERIES_H
