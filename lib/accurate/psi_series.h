// psi_series.h -- the branch-free pieces of psi.cpp's positive paths of
// orders 0, 1 and 2, written once for both of their users: the scalar
// polygamma of psi.cpp and the AVX2 kernels of kernels/kernels.cpp.
//
// Each piece is a template over the number type T: double, or a group of
// lanes whose +, -, *, / are the IEEE operations lane by lane, whose T(c) is
// c in every lane, and for which these are defined lane by lane:
//   log(T)                     the platform's log;
//   truncated(T)               toward zero, as a conversion to int and back
//                              (arguments below 2^31 in magnitude);
//   smaller(T, T)              the lesser of two numbers (neither NaN);
//   unit_coefficient(T, i)     digamma_pieces[piece][i] for each lane's piece.
// Each piece is one expression for every T, so a lane goes through the
// scalar function's operations in the scalar function's order and gets its
// bits (the builds contract nothing into fused multiply-adds). What stays
// in psi.cpp is the branch structure (which piece, how many recurrence
// steps), which the kernels reproduce with masks and by sorting lanes.
//
// Everything here has internal linkage: kernels.cpp compiles these templates
// for AVX2, and an instantiation it made must never stand in for psi.cpp's
// on a processor without AVX2. The tables of psi_tables.inc come with it.
//
// Internal to the library: not installed, not part of psi.h's interface.
#ifndef PSI_SERIES_H
#define PSI_SERIES_H

#include <cmath>

#include "accurate/lane_operations.h"

namespace psi_series {
namespace {

#include "psi_tables.inc"

// Start of the asymptotic series for k = 0, 1, 2 (the tables hold the terms
// it needs there); below it the recurrence carries x up (k = 1, 2) or down
// onto [1, 2] (k = 0).
constexpr double asymptotic_start = 6;
// Where psi''(y) ~ -1/y^2 is formed from 1/y (y^2 overflows just above).
constexpr double tetragamma_square_limit = 0x1p500;

// The operations of the list above, for double (unit_coefficient here, the
// rest from lane_operations.h).
using lane_operations::smaller;
using lane_operations::truncated;
inline double unit_coefficient(double piece, int i) {
  return digamma_pieces[static_cast<int>(piece)][i];
}

// The rounding error of s = a + b: a + b = s + e exactly (Knuth's TwoSum).
template <class T>
T two_sum_error(T a, T b, T s) {
  T bb = s - a;
  return (a - (s - bb)) + (b - bb);
}
inline double two_sum_error(double a, double b, double s) {
  return two_sum_error<double>(a, b, s);
}

// c[0] + c[1] w + ... + c[n-1] w^(n-1), as two interleaved Horner chains in
// w^2 (even and odd coefficients), which halves the chain of dependent
// operations against one Horner chain. The loops are unrolled (n is a
// constant wherever the series is inlined): their own steps would cost as
// much as the arithmetic.
template <class T>
T series_in(const double* c, int n, T w) {
  T w2 = w * w;
  int top_even = (n - 1) - ((n - 1) % 2);
  int top_odd = (n - 1) - (n % 2);
  T even = T(c[top_even]);
#pragma GCC unroll 16
  for (int i = top_even - 2; i >= 0; i -= 2)
    even = even * w2 + T(c[i]);
  T odd = T(c[top_odd]);
#pragma GCC unroll 16
  for (int i = top_odd - 2; i >= 1; i -= 2)
    odd = odd * w2 + T(c[i]);
  return even + w * odd;
}

// Two doubles side by side in one register, each operation IEEE's lane by
// lane.
typedef double Pair __attribute__((vector_size(16)));

// series_in for double. For even n the even chain runs in one lane of a
// Pair and the odd chain in the other, the operations of the template above
// in its order (so the same bits) in half the instructions: the scalar
// paths' time follows their count of operations in flight more than their
// chains of dependent ones (bench/polygamma_bench). For odd n the even chain
// is a step longer, and joining the two costs more than it saves.
inline double series_in(const double* c, int n, double w) {
  if (n % 2 == 1) return series_in<double>(c, n, w);
  double w2 = w * w;
  const Pair w2s = {w2, w2};
  Pair chains = {c[n - 2], c[n - 1]};
#pragma GCC unroll 16
  for (int i = n - 4; i >= 0; i -= 2)
    chains = chains * w2s + Pair{c[i], c[i + 1]};
  return chains[0] + w * chains[1];
}

// A whole m >= 1 with x + m >= asymptotic_start, for 0 < x < asymptotic_start
// (by conversion to int: the math library's ceil is a call on baseline x86).
template <class T>
T steps_to_asymptotic(T x) {
  return truncated(T(asymptotic_start) - x) + T(1);
}

// One term 1/v more in the sum held as the fraction p/q: p/q + 1/v =
// (p v + q)/(q v), all positive (a division costs as much as several
// products).
template <class T>
void add_reciprocal(T& p, T& q, T v) {
  p = p * v + q;
  q = q * v;
}

// ---- digamma

// psi(x) for 1 <= x <= 2: (x - x0) g(x), g a polynomial on each quarter.
// x - x0_hi is exact (Sterbenz), so the zero x0 costs no digit.
template <class T>
T digamma_unit(T x) {
  T piece = smaller(truncated((x - T(1)) * T(4)), T(3));
  T t = x - (T(1.125) + T(0.25) * piece);  // exact: the centres are multiples of 1/8
  T p = unit_coefficient(piece, digamma_piece_terms - 1);
  for (int i = digamma_piece_terms - 2; i >= 0; --i)
    p = p * t + unit_coefficient(piece, i);
  return ((x - T(digamma_root_hi)) - T(digamma_root_lo)) * p;
}

// psi(x) for 0 < x < 1 from unit = psi(s), s = 1 + x: psi(x) = psi(1 + x) -
// 1/x; 1 + x = s + e exactly, and psi(s + e) = psi(s) + e psi'(s), psi'(s) ~
// 1/(s - 1/2) to the 20% the tiny e needs.
template <class T>
T digamma_below_one(T x, T s, T unit) {
  T e = (T(1) - s) + x;
  return (unit + e / (s - T(0.5))) - T(1) / x;
}

// psi(x) for 2 < x < asymptotic_start from unit = psi(r), r = x - m in
// [1, 2), and the sum p/q of 1/(r + j), j < m.
template <class T>
T digamma_above_two(T unit, T p, T q) {
  return unit + p / q;
}

// psi(x) ~ log x - 1/(2x) - sum B_2j / (2j x^2j), x >= asymptotic_start
// (the series after its first two terms economised to a polynomial in
// 1/x^2, psi_tables.inc).
template <class T>
T digamma_asymptotic_series(T x) {
  using std::log;
  T r = T(1) / x;
  T w = r * r;
  T p = series_in(digamma_asymptotic, digamma_asymptotic_terms, w);
  return log(x) - (T(0.5) * r + w * p);
}

// ---- trigamma

// The recurrence's sum 1/x^2 + 1/(x + 1)^2 + ..., its terms past the first
// as the fraction p/q.
template <class T>
T trigamma_steps_sum(T p, T q, T x) {
  return p / q + T(1) / (x * x);
}

// psi'(y + e) for y >= asymptotic_start by the series: psi'(y) ~ 1/y +
// 1/(2y^2) + sum B_2j / y^(2j+1), then psi'(y + e) = psi'(y) + e psi''(y)
// with psi''(y) ~ -1/y^2. Positive. Declared inline, which psi.cpp's two
// uses of it need to be inlined.
template <class T>
inline T trigamma_asymptotic_series(T y, T e) {
  T r = T(1) / y;
  T w = r * r;
  T p = series_in(trigamma_asymptotic, trigamma_asymptotic_terms, w);
  return r + w * ((T(0.5) - e) + r * p);
}

// psi'(x) = sum + psi'(y + e), the recurrence's sum and the series at y + e.
template <class T>
T trigamma_series(T sum, T y, T e) {
  return sum + trigamma_asymptotic_series(y, e);
}

// ---- tetragamma

// The recurrence's sum 1/x^3 + 1/(x + 1)^3 + ..., as trigamma_steps_sum.
template <class T>
T tetragamma_steps_sum(T p, T q, T x) {
  return p / q + T(1) / ((x * x) * x);
}

// w = 1/y^2 and r = 1/y for y < tetragamma_square_limit. The leading 1/y^2
// is one division (two roundings); 1/y = y / y^2 only scales the terms after
// it.
template <class T>
void tetragamma_reciprocals(T y, T& w, T& r) {
  w = T(1) / (y * y);
  r = y * w;
}

// psi''(x) = -2 sum + psi''(y + e), the recurrence's sum and the series at
// y + e, from w ~ 1/y^2 and r ~ 1/y: psi''(y) ~ -[1/y^2 + 1/y^3 + sum (2j +
// 1) B_2j / y^(2j+2)], then psi''(y + e) = psi''(y) + e psi'''(y) with
// psi'''(y) ~ 2/y^3.
template <class T>
T tetragamma_series(T sum, T w, T r, T e) {
  T p = series_in(tetragamma_asymptotic, tetragamma_asymptotic_terms, w);
  T tail = w * (T(1) + r * ((T(1) - T(2) * e) + r * p));
  return -(T(2) * sum + tail);
}

}  // namespace
}  // namespace psi_series

#endif  // PSI_SERIES_H
