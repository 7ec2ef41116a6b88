// lanes.h -- four doubles in an AVX2 register, with the IEEE operations of
// double lane by lane: the number type over which the kernels instantiate
// the series templates (fast_series.h, psi_series.h, loggamma_series.h).
//
// Included at file scope inside a kernel file's AVX2 region (after the
// series headers, which must be compiled there too), and nowhere else:
// everything here has internal linkage and is compiled for AVX2.
//
// Internal to the kernels: not installed.
#ifndef KERNELS_LANES_H
#define KERNELS_LANES_H

#include <immintrin.h>

#include <cmath>

namespace kernels {
namespace {

// The lanes of `mask` (all ones or all zeros each) as four bits.
inline int lanes(__m256d mask) {
  return _mm256_movemask_pd(mask);
}

// Where `mask` is set, `b`; elsewhere `a`.
inline __m256d select(__m256d mask, __m256d a, __m256d b) {
  return _mm256_blendv_pd(a, b, mask);
}

// Four doubles in one register, with the IEEE operations of double lane by
// lane.
struct Lanes {
  __m256d v;
  Lanes(__m256d lanes) : v(lanes) {}
  explicit Lanes(double c) : v(_mm256_set1_pd(c)) {}
};
inline Lanes operator+(Lanes a, Lanes b) {
  return _mm256_add_pd(a.v, b.v);
}
inline Lanes operator-(Lanes a, Lanes b) {
  return _mm256_sub_pd(a.v, b.v);
}
inline Lanes operator*(Lanes a, Lanes b) {
  return _mm256_mul_pd(a.v, b.v);
}
inline Lanes operator/(Lanes a, Lanes b) {
  return _mm256_div_pd(a.v, b.v);
}
// Negation flips the sign bit, as it does for a double.
inline Lanes operator-(Lanes a) {
  return _mm256_xor_pd(a.v, _mm256_set1_pd(-0.0));
}
// The platform's scalar log, lane by lane, as the scalar function calls it.
inline Lanes log(Lanes x) {
  alignas(32) double xs[4];
  _mm256_store_pd(xs, x.v);
  for (double& v : xs)
    v = std::log(v);
  return _mm256_load_pd(xs);
}
// Toward zero (the lanes hold magnitudes below 2^31), and (b < a) ? b : a
// (min_pd(b, a) gives its second operand unless the first is smaller).
inline Lanes truncated(Lanes v) {
  return _mm256_round_pd(v.v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
}
inline Lanes smaller(Lanes a, Lanes b) {
  return _mm256_min_pd(b.v, a.v);
}

}  // namespace
}  // namespace kernels

#endif  // KERNELS_LANES_H
