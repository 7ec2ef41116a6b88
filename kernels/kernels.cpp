// kernels.cpp -- array forms of the polygamma functions; AVX2 kernels for
// their positive paths.
//
// Each kernel takes four arguments at a time and follows util.cpp's scalar
// function for x above its small-argument threshold, lane by lane, in the
// same operations and order: the recurrence runs under a mask until every
// lane has reached the threshold (a lane that is there already is left
// alone), then the series is evaluated on all four. Lanes at or below the
// small-argument threshold, negative, zero or NaN are recomputed by the
// scalar function. The vector operations are the IEEE ones of the scalar
// code (add, subtract, multiply, divide, each rounded once; no FMA is
// enabled), so each lane's result is the scalar result, bit for bit.

#include "kernels.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "util.h"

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

bool scalar_forced() {
  const char* choice = std::getenv("NUMTOOLBOX_KERNELS");
  return choice != nullptr && std::strcmp(choice, "scalar") == 0;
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

#if defined(__x86_64__)

bool avx2_supported() {
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported;
}

// Everything from here to the matching pop is compiled for AVX2 (which does
// not include FMA); it runs only where avx2_supported().
#pragma GCC push_options
#pragma GCC target("avx2")
// The 256-bit values never cross into code built without AVX (every helper
// is inline and internal), so GCC's note on their calling convention does
// not apply.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

// The lanes of `mask` (all ones or all zeros each) as four bits.
inline int lanes(__m256d mask) {
  return _mm256_movemask_pd(mask);
}

// Where `mask` is set, `b`; elsewhere `a`.
inline __m256d select(__m256d mask, __m256d a, __m256d b) {
  return _mm256_blendv_pd(a, b, mask);
}

// Runs `lane_kernel` on each group of four that has a lane above `small`
// (the arguments the kernel handles), and the scalar function f on the rest
// of the elements: the lanes at or below `small`, negative or NaN, every
// group without a lane for the kernel, and the last n % 4 elements.
// lane_kernel(x) returns f's results for the lanes of x above small (and
// anything in the others).
template <double (*f)(double), class LaneKernel>
inline void blocks(const double* in, double* out, std::size_t n, double small,
                   LaneKernel lane_kernel) {
  const __m256d limit = _mm256_set1_pd(small);
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    __m256d x = _mm256_loadu_pd(in + i);
    int done = lanes(_mm256_cmp_pd(x, limit, _CMP_GT_OQ));  // false for NaN
    if (done == 0) {
      for (int k = 0; k < 4; ++k)
        out[i + k] = f(in[i + k]);
      continue;
    }
    // Read every input before the first write: in and out may be one array.
    double xs[4];
    _mm256_storeu_pd(xs, x);
    _mm256_storeu_pd(out + i, lane_kernel(x));
    if (done != 0xf)
      for (int k = 0; k < 4; ++k)
        if ((done & (1 << k)) == 0) out[i + k] = f(xs[k]);
  }
  for (; i < n; ++i)
    out[i] = f(in[i]);
}

}  // namespace

// digamma for x > 1e-6: result -= 1/x; x += 1 while x < 12; then
// r = 1/x, result = (log(x) - 0.5 r) + result,
// result - w (s3 - w (s4 - w (s5 - w (s6 - w s7)))) with w = r r.
// log is the platform's scalar log, lane by lane.
void digamma_avx2(const double* in, double* out, std::size_t n) {
  blocks<::digamma>(in, out, n, 1e-6, [](__m256d x) {
    const __m256d one = _mm256_set1_pd(1), c = _mm256_set1_pd(12);
    __m256d ok = _mm256_cmp_pd(x, _mm256_set1_pd(1e-6), _CMP_GT_OQ);
    __m256d result = _mm256_setzero_pd();
    __m256d active = _mm256_and_pd(ok, _mm256_cmp_pd(x, c, _CMP_LT_OQ));
    while (lanes(active) != 0) {
      result = select(active, result, _mm256_sub_pd(result, _mm256_div_pd(one, x)));
      x = select(active, x, _mm256_add_pd(x, one));
      active = _mm256_and_pd(active, _mm256_cmp_pd(x, c, _CMP_LT_OQ));
    }
    __m256d r = _mm256_div_pd(one, x);
    alignas(32) double xs[4];
    _mm256_store_pd(xs, x);
    for (double& v : xs)
      v = std::log(v);
    __m256d log_x = _mm256_load_pd(xs);
    result = _mm256_add_pd(_mm256_sub_pd(log_x, _mm256_mul_pd(_mm256_set1_pd(0.5), r)), result);
    __m256d w = _mm256_mul_pd(r, r);
    __m256d s = _mm256_mul_pd(w, _mm256_set1_pd(0.007575757575757576));  // w s7
    s = _mm256_mul_pd(w, _mm256_sub_pd(_mm256_set1_pd(0.004166666666666667), s));
    s = _mm256_mul_pd(w, _mm256_sub_pd(_mm256_set1_pd(0.003968253968253968), s));
    s = _mm256_mul_pd(w, _mm256_sub_pd(_mm256_set1_pd(0.008333333333333333), s));
    s = _mm256_mul_pd(w, _mm256_sub_pd(_mm256_set1_pd(0.08333333333333333), s));
    return _mm256_sub_pd(result, s);
  });
}

// trigamma for x > 1e-4: result += 1/(x x); x += 1 while x < 8; then
// w = 1/(x x), p = 1 + w (B2 + w (B4 + w (B6 + w (B8 + w B10)))),
// result + (0.5 w + p / x).
void trigamma_avx2(const double* in, double* out, std::size_t n) {
  blocks<::trigamma>(in, out, n, 0.0001, [](__m256d x) {
    const __m256d one = _mm256_set1_pd(1), c = _mm256_set1_pd(8);
    __m256d ok = _mm256_cmp_pd(x, _mm256_set1_pd(0.0001), _CMP_GT_OQ);
    __m256d result = _mm256_setzero_pd();
    __m256d active = _mm256_and_pd(ok, _mm256_cmp_pd(x, c, _CMP_LT_OQ));
    while (lanes(active) != 0) {
      __m256d step = _mm256_div_pd(one, _mm256_mul_pd(x, x));
      result = select(active, result, _mm256_add_pd(result, step));
      x = select(active, x, _mm256_add_pd(x, one));
      active = _mm256_and_pd(active, _mm256_cmp_pd(x, c, _CMP_LT_OQ));
    }
    __m256d w = _mm256_div_pd(one, _mm256_mul_pd(x, x));
    __m256d p = _mm256_mul_pd(w, _mm256_set1_pd(0.07575757575757576));
    p = _mm256_mul_pd(w, _mm256_add_pd(_mm256_set1_pd(-0.03333333333333333), p));
    p = _mm256_mul_pd(w, _mm256_add_pd(_mm256_set1_pd(0.023809523809523808), p));
    p = _mm256_mul_pd(w, _mm256_add_pd(_mm256_set1_pd(-0.03333333333333333), p));
    p = _mm256_mul_pd(w, _mm256_add_pd(_mm256_set1_pd(0.16666666666666666), p));
    p = _mm256_add_pd(one, p);
    __m256d series = _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(0.5), w), _mm256_div_pd(p, x));
    return _mm256_add_pd(result, series);
  });
}

// tetragamma for x > 1e-4: result -= 2/((x x) x); x += 1 while x < 8; then
// w = 1/(x x), q = 1 + w (3 B2 + w (5 B4 + w (7 B6 + w (9 B8 + (11 w) B10)))),
// result - (w / x + w q). The products 3 B2 ... 9 B8 are folded by the
// compiler, as in the scalar code.
void tetragamma_avx2(const double* in, double* out, std::size_t n) {
  blocks<::tetragamma>(in, out, n, 0.0001, [](__m256d x) {
    const __m256d one = _mm256_set1_pd(1), two = _mm256_set1_pd(2), c = _mm256_set1_pd(8);
    __m256d ok = _mm256_cmp_pd(x, _mm256_set1_pd(0.0001), _CMP_GT_OQ);
    __m256d result = _mm256_setzero_pd();
    __m256d active = _mm256_and_pd(ok, _mm256_cmp_pd(x, c, _CMP_LT_OQ));
    while (lanes(active) != 0) {
      __m256d step = _mm256_div_pd(two, _mm256_mul_pd(_mm256_mul_pd(x, x), x));
      result = select(active, result, _mm256_sub_pd(result, step));
      x = select(active, x, _mm256_add_pd(x, one));
      active = _mm256_and_pd(active, _mm256_cmp_pd(x, c, _CMP_LT_OQ));
    }
    __m256d w = _mm256_div_pd(one, _mm256_mul_pd(x, x));
    __m256d q =
        _mm256_mul_pd(_mm256_mul_pd(_mm256_set1_pd(11), w), _mm256_set1_pd(0.07575757575757576));
    q = _mm256_mul_pd(w, _mm256_add_pd(_mm256_set1_pd(9 * -0.03333333333333333), q));
    q = _mm256_mul_pd(w, _mm256_add_pd(_mm256_set1_pd(7 * 0.023809523809523808), q));
    q = _mm256_mul_pd(w, _mm256_add_pd(_mm256_set1_pd(5 * -0.03333333333333333), q));
    q = _mm256_mul_pd(w, _mm256_add_pd(_mm256_set1_pd(3 * 0.16666666666666666), q));
    q = _mm256_add_pd(one, q);
    __m256d series = _mm256_add_pd(_mm256_div_pd(w, x), _mm256_mul_pd(w, q));
    return _mm256_sub_pd(result, series);
  });
}

#pragma GCC diagnostic pop
#pragma GCC pop_options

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

#endif

}  // namespace kernels
