// multigamma.cpp -- the array form of loggamma.h's log_multigamma for one d;
// an AVX2 kernel for its series path.
//
// The kernel instantiates loggamma_series.h's multigamma_positive, the very
// template log_multigamma calls with double, over Lanes (lanes.h). The
// template's recurrences run under masks while any lane needs a step, so a
// lane's result does not depend on the others in its group; to spare the
// groups those steps, each block's lanes are sorted as kernels.cpp's
// accurate paths sort theirs: a first pass four elements at a time gives
// the lanes that need no step their result (the others' places filled with
// an argument that needs none), the scalar function the lanes outside the
// series path (x at or below the smallest term's pole, from 2^50 on, NaN)
// and lists the rest, which a second pass takes four at a time. A d outside
// the path's counts of terms (1, or more than 10) takes the scalar function
// throughout. On a processor without AVX2 and on 32-bit builds the array
// form is multigamma_scalar.cpp's.

#include <cmath>
#include <cstdint>

#include "accurate/loggamma.h"
#include "kernels/kernels.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kernels {

#if defined(__x86_64__)

// Compiled for AVX2 from here to avx2_end.h, as in kernels.cpp, which says
// why the series header is included here first.
#include "kernels/avx2_begin.h"
#if defined(LOGGAMMA_SERIES_H)
#error "loggamma_series.h must first be included inside the AVX2 region"
#endif
}  // namespace kernels
#include "accurate/loggamma_series.h"
#include "kernels/lanes.h"
namespace kernels {

namespace {

// What loggamma_series.h asks of its number type beyond lanes.h's
// operations, lane by lane: the parts of a positive normal double from its
// bits, lanes.h's double_parts with the centre c of m's piece.
inline void log_parts(Lanes v, Lanes& m, Lanes& c, Lanes& e, Lanes& scale, LaneIndex& index) {
  __m256i m_bits;
  double_parts(v, m_bits, e, scale, index);
  m = _mm256_castsi256_pd(m_bits);
  const __m256i c_bits =
      _mm256_or_si256(_mm256_and_si256(m_bits, _mm256_set1_epi64x(~((std::int64_t{1} << 45) - 1))),
                      _mm256_set1_epi64x(std::int64_t{1} << 44));
  c = _mm256_castsi256_pd(c_bits);
}

}  // namespace

void log_multigamma_avx2(const double* in, double d, double* out, std::size_t n) {
  using namespace loggamma_series;
  if (!(d > 1 && d <= multigamma_series_terms)) {
    log_multigamma_scalar(in, d, out, n);
    return;
  }
  const int32_t count = multigamma_terms(d);
  const MultigammaPlan plan = multigamma_plan(d, count);
  // The smallest term's argument x - (count - 1)/2 must be positive; from
  // direct_from on no recurrence steps (z >= the series' start, and v for an
  // odd count), and direct_from itself stands in for the other lanes.
  const __m256d smallest = _mm256_set1_pd((count - 1) / 2.0);
  const __m256d end = _mm256_set1_pd(multigamma_series_end);
  const double from =
      plan.odd ? multigamma_series_start + plan.p : (multigamma_series_start - 1) / 2 + plan.p;
  const __m256d direct_from = _mm256_set1_pd(from);
  sorted_lanes(
      in, out, n,
      [&](__m256d x, __m256d& direct, __m256d& steps) {
        __m256d path = _mm256_and_pd(  // false for NaN
            _mm256_cmp_pd(_mm256_sub_pd(x, smallest), _mm256_setzero_pd(), _CMP_GT_OQ),
            _mm256_cmp_pd(x, end, _CMP_LT_OQ));
        __m256d from_direct = _mm256_cmp_pd(x, direct_from, _CMP_GE_OQ);
        direct = _mm256_and_pd(path, from_direct);
        steps = _mm256_andnot_pd(from_direct, path);
      },
      [&](__m256d x, __m256d direct) {
        return multigamma_positive<Lanes, LaneIndex>(Lanes(select(direct, direct_from, x)), plan);
      },
      [&](Lanes x) { return multigamma_positive<Lanes, LaneIndex>(x, plan); },
      [d](double x) { return ::log_multigamma(x, d); });
}

#include "kernels/avx2_end.h"

void log_multigamma(const double* in, double d, double* out, std::size_t n) {
  vector_active() ? log_multigamma_avx2(in, d, out, n) : log_multigamma_scalar(in, d, out, n);
}

#else  // no vector kernels on this architecture

void log_multigamma(const double* in, double d, double* out, std::size_t n) {
  log_multigamma_scalar(in, d, out, n);
}

#endif

}  // namespace kernels
