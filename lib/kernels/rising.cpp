// rising.cpp -- the array form of loggamma.h's log_rising_all for one n; an
// AVX2 kernel for its paths.
//
// The kernel instantiates rising_series.h's pieces, the very templates
// loggamma.cpp calls with double, over Lanes (lanes.h): for n up to
// rising_direct_max the direct terms, beyond the head of m(x) terms (0 from
// x = rising_start on, where the head is exactly 0 and the scalar function
// takes the asymptotic differences alone, to the same bits) and the
// asymptotic differences. The head's steps run under masks while any lane
// needs one, so a lane's result does not depend on the others in its group.
// Four elements at a time; a lane outside the templates' domain (x below
// rising_direct_start, at or above rising_direct_end for the direct terms,
// x < 0, infinite or NaN) is computed with a stand-in and then given the
// scalar function's result, as is a lane where the scalar function forms P
// again (rising_series.h: where P lies near 0). A count below 1
// and the last count % 4 elements take the scalar function. On a processor
// without AVX2 and on 32-bit builds the array form is the scalar function
// in a loop.

#include <cmath>
#include <cstdint>
#include <limits>

#include "accurate/loggamma.h"
#include "kernels/kernels.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kernels {

void log_rising_scalar(const double* in, int32_t n, double* p, double* d1, double* d2,
                       std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    log_rising_all(in[i], n, p ? p + i : nullptr, d1 ? d1 + i : nullptr, d2 ? d2 + i : nullptr);
}

#if defined(__x86_64__)

// Compiled for AVX2 from here to avx2_end.h, as in kernels.cpp, which says
// why the series header is included here first.
#include "kernels/avx2_begin.h"
#if defined(RISING_SERIES_H)
#error "rising_series.h must first be included inside the AVX2 region"
#endif
}  // namespace kernels
#include "accurate/rising_series.h"
#include "kernels/lanes.h"
namespace kernels {

namespace {

// What rising_series.h asks of its number type beyond lanes.h's operations,
// lane by lane: the parts of a positive normal finite double from its bits,
// lanes.h's double_parts with mh, m's leading 27 bits.
inline void reciprocal_parts(Lanes v, Lanes& m, Lanes& mh, Lanes& e, Lanes& scale,
                             LaneIndex& index) {
  __m256i m_bits;
  double_parts(v, m_bits, e, scale, index);
  m = _mm256_castsi256_pd(m_bits);
  mh = _mm256_castsi256_pd(
      _mm256_and_si256(m_bits, _mm256_set1_epi64x(~((std::int64_t{1} << 26) - 1))));
}

// The results asked for of four lanes, rounded, into the arrays at i.
template <unsigned want>
void put(const loggamma_series::Rising<Lanes>& v, double* p, double* d1, double* d2,
         std::size_t i) {
  if (want & loggamma_series::rising_p) _mm256_storeu_pd(p + i, (v.p.hi + v.p.lo).v);
  if (want & loggamma_series::rising_d1) _mm256_storeu_pd(d1 + i, (v.d1.hi + v.d1.lo).v);
  // D2 with its sign set, as the scalar function gives it (-0 where it
  // underflows).
  if (want & loggamma_series::rising_d2)
    _mm256_storeu_pd(d2 + i, _mm256_or_pd((v.d2.hi + v.d2.lo).v, _mm256_set1_pd(-0.0)));
}

template <unsigned want>
void rising_lanes(const double* in, int32_t n, double* p, double* d1, double* d2,
                  std::size_t count) {
  using namespace loggamma_series;
  const double inf = std::numeric_limits<double>::infinity();
  const bool direct = n <= rising_direct_max;
  // The templates' domain: [low, high) (false for NaN), and the stand-in.
  const __m256d low = _mm256_set1_pd(rising_direct_start);
  const __m256d high = _mm256_set1_pd(direct ? rising_direct_end : inf);
  const __m256d stand_in = _mm256_set1_pd(rising_start);
  const Lanes count_lanes(static_cast<double>(n));
  const __m256d near_zero = _mm256_set1_pd(rising_near_zero);
  const __m256d cancel_x = _mm256_set1_pd(rising_cancel_x);
  // No lane qualifies for the second test beyond rising_near_count.
  const __m256d cancel_p = _mm256_set1_pd(n <= rising_near_count ? rising_cancel_p : 0.0);
  std::size_t whole = count / 4 * 4;
  for (std::size_t i = 0; i < whole; i += 4) {
    __m256d x = _mm256_loadu_pd(in + i);
    __m256d inside =
        _mm256_and_pd(_mm256_cmp_pd(x, low, _CMP_GE_OQ), _mm256_cmp_pd(x, high, _CMP_LT_OQ));
    int lanes_inside = lanes(inside);
    Lanes xs(select(inside, stand_in, x));
    Rising<Lanes> v = direct ? direct_terms<want, Lanes, LaneIndex>(xs, count_lanes)
                             : headed_terms<want, Lanes, LaneIndex>(xs, count_lanes);
    put<want>(v, p, d1, d2, i);
    if (want & rising_p) {
      // The lanes where the scalar function forms P again in three parts.
      __m256d size = _mm256_andnot_pd(_mm256_set1_pd(-0.0), v.p.hi.v);
      __m256d near = direct ? _mm256_cmp_pd(size, near_zero, _CMP_LT_OQ)
                            : _mm256_and_pd(_mm256_cmp_pd(x, cancel_x, _CMP_LT_OQ),
                                            _mm256_cmp_pd(size, cancel_p, _CMP_LT_OQ));
      lanes_inside &= ~lanes(near);
    }
    if (lanes_inside != 0xf)
      for (int k = 0; k < 4; ++k)
        if ((lanes_inside & (1 << k)) == 0)
          log_rising_scalar(in + i + k, n, p ? p + i + k : nullptr, d1 ? d1 + i + k : nullptr,
                            d2 ? d2 + i + k : nullptr, 1);
  }
  log_rising_scalar(in + whole, n, p ? p + whole : nullptr, d1 ? d1 + whole : nullptr,
                    d2 ? d2 + whole : nullptr, count - whole);
}

}  // namespace

void log_rising_avx2(const double* in, int32_t n, double* p, double* d1, double* d2,
                     std::size_t count) {
  using namespace loggamma_series;
  if (n < 1) {
    log_rising_scalar(in, n, p, d1, d2, count);
    return;
  }
  for_results_asked(
      p, d1, d2, [&](auto want) { rising_lanes<decltype(want)::value>(in, n, p, d1, d2, count); });
}

#include "kernels/avx2_end.h"

void log_rising(const double* in, int32_t n, double* p, double* d1, double* d2, std::size_t count) {
  vector_active() ? log_rising_avx2(in, n, p, d1, d2, count)
                  : log_rising_scalar(in, n, p, d1, d2, count);
}

#else  // no vector kernels on this architecture

void log_rising(const double* in, int32_t n, double* p, double* d1, double* d2, std::size_t count) {
  log_rising_scalar(in, n, p, d1, d2, count);
}

#endif

}  // namespace kernels
