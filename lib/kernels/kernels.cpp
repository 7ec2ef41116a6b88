// kernels.cpp -- array forms of the polygamma functions; AVX2 kernels for
// their positive paths.
//
// Each kernel runs util.cpp's scalar function for x above its
// small-argument threshold, lane by lane: the thresholds, the recurrence's
// step and the series are fast_series.h's, the very templates util.cpp
// calls with double, here instantiated over Lanes (four doubles in an AVX
// register). The recurrence runs under a mask until every lane has reached
// the threshold (a lane that is there already is left alone), then the
// series. Arguments at or below the small-argument threshold, negative, zero
// or NaN go to the scalar function. Lanes' operations are the IEEE ones of
// double (add, subtract, multiply, divide, each rounded once; no FMA is
// enabled), so each lane's result is the scalar result, bit for bit.
//
// The accurate polygamma of orders 0, 1, 2 (psi.cpp) has kernels of the same
// kind over psi_series.h's pieces, below: its branches, which psi.cpp takes
// by tests, become lanes sorted into the series and the recurrence, the
// recurrence's per-lane step count a mask, digamma's three branches below
// the series all computed and each lane's chosen.

#include "kernels/kernels.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "accurate/psi.h"
#include "fast/util.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kernels {

namespace {

template <double (*f)(double)>
void scalar_loop(const double* in, double* out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    out[i] = f(in[i]);
}

// psi.h's polygamma of a fixed order, as a function of x alone.
template <int order>
double polygamma_of_order(double x) {
  return ::polygamma(order, x);
}

}  // namespace

void digamma_scalar(const double* in, double* out, std::size_t n) {
  scalar_loop<::digamma>(in, out, n);
}
void trigamma_scalar(const double* in, double* out, std::size_t n) {
  scalar_loop<::trigamma>(in, out, n);
}
void tetragamma_scalar(const double* in, double* out, std::size_t n) {
  scalar_loop<::tetragamma>(in, out, n);
}
void polygamma0_scalar(const double* in, double* out, std::size_t n) {
  scalar_loop<polygamma_of_order<0>>(in, out, n);
}
void polygamma1_scalar(const double* in, double* out, std::size_t n) {
  scalar_loop<polygamma_of_order<1>>(in, out, n);
}
void polygamma2_scalar(const double* in, double* out, std::size_t n) {
  scalar_loop<polygamma_of_order<2>>(in, out, n);
}

#if defined(__x86_64__)

bool avx2_supported() {
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported;
}

namespace {

bool scalar_forced() {
  const char* choice = std::getenv("NUMTOOLBOX_KERNELS");
  return choice != nullptr && std::strcmp(choice, "scalar") == 0;
}

}  // namespace

// Everything from here to avx2_end.h is compiled for AVX2; it runs only
// where avx2_supported().
#include "kernels/avx2_begin.h"

// The series, included here (at file scope) and nowhere above, so that its
// templates are compiled for AVX2 and inline into the kernels when
// instantiated over Lanes; its internal linkage keeps these copies apart
// from util.cpp's. Had a header above brought it in already, its templates
// would be compiled without AVX2 and called out of line, lane groups passed
// through memory: the same bits, far slower.
#if defined(FAST_SERIES_H) || defined(PSI_SERIES_H)
#error "fast_series.h and psi_series.h must first be included inside the AVX2 region"
#endif
}  // namespace kernels
#include "accurate/psi_series.h"
#include "fast/fast_series.h"
#include "kernels/lanes.h"
namespace kernels {

namespace {

// What psi_series.h asks of its number type beyond the arithmetic and
// lanes.h's truncation and lesser of two, lane by lane: each lane's
// coefficient i of its piece of digamma's unit interval (a gather of plain
// loads).
inline Lanes unit_coefficient(Lanes piece, int i) {
  __m128i row = _mm256_cvttpd_epi32(piece.v);
  __m128i at = _mm_mullo_epi32(row, _mm_set1_epi32(psi_series::digamma_piece_terms));
  const __m256d every = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
  return _mm256_mask_i32gather_pd(_mm256_setzero_pd(), &psi_series::digamma_pieces[0][i], at, every,
                                  8);
}

// lanes.h's sorted_lanes: every lane above `small` gets `finish` at its own
// x (its result when it needs no step), the others (at or below `small`,
// negative or NaN) the scalar function, and the lanes below the threshold
// go through the steps under a mask (a lane stops at the threshold) and
// `finish`.
template <class Series, double (*scalar)(double)>
void positive_path(const double* in, double* out, std::size_t n) {
  const __m256d small = _mm256_set1_pd(Series::small);
  const __m256d threshold = _mm256_set1_pd(Series::threshold);
  const __m256d one = _mm256_set1_pd(1);
  const __m256d zero = _mm256_setzero_pd();
  sorted_lanes(
      in, out, n,
      [&](__m256d x, __m256d& finished, __m256d& steps) {
        finished = _mm256_cmp_pd(x, small, _CMP_GT_OQ);  // false for NaN
        steps = _mm256_and_pd(finished, _mm256_cmp_pd(x, threshold, _CMP_LT_OQ));
      },
      [&](__m256d x, __m256d) { return Series::finish(Lanes(zero), Lanes(x)); },
      [&](Lanes lanes_x) {
        __m256d x = lanes_x.v;
        __m256d result = zero;
        __m256d active = _mm256_cmp_pd(x, threshold, _CMP_LT_OQ);
        while (lanes(active) != 0) {
          result = select(active, result, Series::step(Lanes(result), Lanes(x)).v);
          x = select(active, x, _mm256_add_pd(x, one));
          active = _mm256_cmp_pd(x, threshold, _CMP_LT_OQ);
        }
        return Series::finish(Lanes(result), Lanes(x));
      },
      scalar);
}

// ---- the accurate polygamma of orders 0, 1, 2 (psi.cpp's positive paths)
//
// Each path: `start`, at or above which psi.cpp sums the series at x itself
// (`series`); below it, for x > 0, the recurrence (`stepped`), whose count
// of steps differs from lane to lane and runs under a mask. `upper`: lanes
// at or above it take a branch psi.cpp has for huge x alone and go to the
// scalar function, as do those at or below 0, infinite or NaN.

using psi_series::asymptotic_start;

// psi: the series from asymptotic_start, below it one of three branches per
// lane (under 1, on [1, 2], above 2), all three computed and the lane's
// chosen, with psi.cpp's one digamma_unit at the argument of each lane's
// branch.
struct AccurateDigamma {
  static constexpr int order = 0;
  static constexpr double upper = HUGE_VAL;
  static Lanes series(Lanes x) { return psi_series::digamma_asymptotic_series(x); }
  static Lanes stepped(Lanes x) {
    const __m256d below = _mm256_cmp_pd(x.v, _mm256_set1_pd(1), _CMP_LT_OQ);
    const __m256d within = _mm256_cmp_pd(x.v, _mm256_set1_pd(2), _CMP_LE_OQ);
    Lanes s = Lanes(1.0) + x;
    // floor(x) - 1 and x - m in [1, 2) above 2 (not used elsewhere).
    Lanes m = truncated(x) - Lanes(1.0);
    Lanes r = x - m;
    Lanes unit = psi_series::digamma_unit(Lanes(select(below, select(within, r.v, x.v), s.v)));
    Lanes p(0.0);
    Lanes q(1.0);
    for (Lanes j = m - Lanes(1.0);; j = j - Lanes(1.0)) {
      // Lanes at or below 2 run no step (j < 0) but at x = 2, whose sum
      // their result does not take.
      __m256d active = _mm256_cmp_pd(j.v, _mm256_setzero_pd(), _CMP_GE_OQ);
      if (lanes(active) == 0) break;
      Lanes np = p;
      Lanes nq = q;
      psi_series::add_reciprocal(np, nq, r + j);
      p = select(active, p.v, np.v);
      q = select(active, q.v, nq.v);
    }
    Lanes from_above = psi_series::digamma_above_two(unit, p, q);
    Lanes from_below = psi_series::digamma_below_one(x, s, unit);
    return select(below, select(within, from_above.v, unit.v), from_below.v);
  }
};

// The recurrence of psi' and psi'' from x < asymptotic_start: m steps to y = x +
// m (with its rounding error e), the terms past the first summed as p/q,
// `power` forming each term's v^2 or v^3. Sets p, q, y and e.
template <class Power>
void recurrence(Lanes x, Power power, Lanes& p, Lanes& q, Lanes& y, Lanes& e) {
  Lanes m = psi_series::steps_to_asymptotic(x);
  y = x + m;
  e = psi_series::two_sum_error(x, m, y);
  p = Lanes(0.0);
  q = Lanes(1.0);
  for (Lanes j = m - Lanes(1.0);; j = j - Lanes(1.0)) {
    __m256d active = _mm256_cmp_pd(j.v, _mm256_set1_pd(1), _CMP_GE_OQ);
    if (lanes(active) == 0) break;
    Lanes np = p;
    Lanes nq = q;
    psi_series::add_reciprocal(np, nq, power(x + j));
    p = select(active, p.v, np.v);
    q = select(active, q.v, nq.v);
  }
}

struct AccurateTrigamma {
  static constexpr int order = 1;
  static constexpr double upper = HUGE_VAL;
  static Lanes series(Lanes x) { return psi_series::trigamma_series(Lanes(0.0), x, Lanes(0.0)); }
  static Lanes stepped(Lanes x) {
    Lanes p(0.0), q(0.0), y(0.0), e(0.0);
    recurrence(
        x, [](Lanes v) { return v * v; }, p, q, y, e);
    return psi_series::trigamma_series(psi_series::trigamma_steps_sum(p, q, x), y, e);
  }
};

struct AccurateTetragamma {
  static constexpr int order = 2;
  static constexpr double upper = psi_series::tetragamma_square_limit;
  static Lanes finish(Lanes sum, Lanes y, Lanes e) {
    Lanes w(0.0), r(0.0);
    psi_series::tetragamma_reciprocals(y, w, r);
    return psi_series::tetragamma_series(sum, w, r, e);
  }
  static Lanes series(Lanes x) { return finish(Lanes(0.0), x, Lanes(0.0)); }
  static Lanes stepped(Lanes x) {
    Lanes p(0.0), q(0.0), y(0.0), e(0.0);
    recurrence(
        x, [](Lanes v) { return (v * v) * v; }, p, q, y, e);
    return finish(psi_series::tetragamma_steps_sum(p, q, x), y, e);
  }
};

// The lanes in [start, upper) take the series (`direct`), those in
// (0, start) the recurrence (`stepped`), the rest the scalar function
// (lanes.h's sorted_lanes).
template <class Path>
void accurate_path(const double* in, double* out, std::size_t n) {
  const __m256d start = _mm256_set1_pd(asymptotic_start);
  const __m256d upper = _mm256_set1_pd(Path::upper);
  const __m256d zero = _mm256_setzero_pd();
  sorted_lanes(
      in, out, n,
      [&](__m256d x, __m256d& series, __m256d& steps) {
        series =
            _mm256_and_pd(_mm256_cmp_pd(x, start, _CMP_GE_OQ), _mm256_cmp_pd(x, upper, _CMP_LT_OQ));
        steps =
            _mm256_and_pd(_mm256_cmp_pd(x, zero, _CMP_GT_OQ), _mm256_cmp_pd(x, start, _CMP_LT_OQ));
      },
      [](__m256d x, __m256d) { return Path::series(Lanes(x)); },
      [](Lanes x) { return Path::stepped(x); },
      [](double x) { return ::polygamma(Path::order, x); });
}

}  // namespace

void polygamma0_avx2(const double* in, double* out, std::size_t n) {
  accurate_path<AccurateDigamma>(in, out, n);
}
void polygamma1_avx2(const double* in, double* out, std::size_t n) {
  accurate_path<AccurateTrigamma>(in, out, n);
}
void polygamma2_avx2(const double* in, double* out, std::size_t n) {
  accurate_path<AccurateTetragamma>(in, out, n);
}

void digamma_avx2(const double* in, double* out, std::size_t n) {
  positive_path<fast_series::Digamma, ::digamma>(in, out, n);
}
void trigamma_avx2(const double* in, double* out, std::size_t n) {
  positive_path<fast_series::Trigamma, ::trigamma>(in, out, n);
}
void tetragamma_avx2(const double* in, double* out, std::size_t n) {
  positive_path<fast_series::Tetragamma, ::tetragamma>(in, out, n);
}

#include "kernels/avx2_end.h"

bool vector_active() {
  static const bool active = avx2_supported() && !scalar_forced();
  return active;
}

void digamma(const double* in, double* out, std::size_t n) {
  vector_active() ? digamma_avx2(in, out, n) : digamma_scalar(in, out, n);
}
void trigamma(const double* in, double* out, std::size_t n) {
  vector_active() ? trigamma_avx2(in, out, n) : trigamma_scalar(in, out, n);
}
void tetragamma(const double* in, double* out, std::size_t n) {
  vector_active() ? tetragamma_avx2(in, out, n) : tetragamma_scalar(in, out, n);
}
void polygamma0(const double* in, double* out, std::size_t n) {
  vector_active() ? polygamma0_avx2(in, out, n) : polygamma0_scalar(in, out, n);
}
void polygamma1(const double* in, double* out, std::size_t n) {
  vector_active() ? polygamma1_avx2(in, out, n) : polygamma1_scalar(in, out, n);
}
void polygamma2(const double* in, double* out, std::size_t n) {
  vector_active() ? polygamma2_avx2(in, out, n) : polygamma2_scalar(in, out, n);
}

#else  // no vector kernels on this architecture

bool avx2_supported() {
  return false;
}
bool vector_active() {
  return false;
}
void digamma(const double* in, double* out, std::size_t n) {
  digamma_scalar(in, out, n);
}
void trigamma(const double* in, double* out, std::size_t n) {
  trigamma_scalar(in, out, n);
}
void tetragamma(const double* in, double* out, std::size_t n) {
  tetragamma_scalar(in, out, n);
}
void polygamma0(const double* in, double* out, std::size_t n) {
  polygamma0_scalar(in, out, n);
}
void polygamma1(const double* in, double* out, std::size_t n) {
  polygamma1_scalar(in, out, n);
}
void polygamma2(const double* in, double* out, std::size_t n) {
  polygamma2_scalar(in, out, n);
}

#endif

}  // namespace kernels
