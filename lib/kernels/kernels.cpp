// kernels.cpp -- array forms of the polygamma functions; AVX2 kernels for
// their positive paths.
//
// Each kernel follows util.cpp's scalar function for x above its
// small-argument threshold, lane by lane, in the same operations and order:
// the recurrence under a mask until every lane has reached the threshold (a
// lane that is there already is left alone), then the series. Arguments at
// or below the small-argument threshold, negative, zero or NaN go to the
// scalar function. The vector operations are the IEEE ones of the scalar
// code (add, subtract, multiply, divide, each rounded once; no FMA is
// enabled), so each lane's result is the scalar result, bit for bit.

#include "kernels/kernels.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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

namespace {

bool scalar_forced() {
  const char* choice = std::getenv("NUMTOOLBOX_KERNELS");
  return choice != nullptr && std::strcmp(choice, "scalar") == 0;
}

}  // namespace

// Everything from here to the matching pop is compiled for AVX2 (which does
// not include FMA); it runs only where avx2_supported().
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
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

// The positive path of each function: above `small` (and not NaN), the
// recurrence `step` while x < `threshold`, then `finish`, which adds the
// series at the final x to what the steps summed (0 when there were none).

// digamma for x > 1e-6: result -= 1/x; x += 1 while x < 12; then
// r = 1/x, result = (log(x) - 0.5 r) + result,
// result - w (s3 - w (s4 - w (s5 - w (s6 - w s7)))) with w = r r.
// log is the platform's scalar log, lane by lane.
struct DigammaPath {
  static constexpr double small = 1e-6, threshold = 12;
  static double scalar(double x) { return ::digamma(x); }
  static __m256d step(__m256d result, __m256d x) {
    return _mm256_sub_pd(result, _mm256_div_pd(_mm256_set1_pd(1), x));
  }
  static __m256d finish(__m256d result, __m256d x) {
    __m256d r = _mm256_div_pd(_mm256_set1_pd(1), x);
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
  }
};

// trigamma for x > 1e-4: result += 1/(x x); x += 1 while x < 8; then
// w = 1/(x x), p = 1 + w (B2 + w (B4 + w (B6 + w (B8 + w B10)))),
// result + (0.5 w + p / x).
struct TrigammaPath {
  static constexpr double small = 0.0001, threshold = 8;
  static double scalar(double x) { return ::trigamma(x); }
  static __m256d step(__m256d result, __m256d x) {
    return _mm256_add_pd(result, _mm256_div_pd(_mm256_set1_pd(1), _mm256_mul_pd(x, x)));
  }
  static __m256d finish(__m256d result, __m256d x) {
    __m256d w = _mm256_div_pd(_mm256_set1_pd(1), _mm256_mul_pd(x, x));
    __m256d p = _mm256_mul_pd(w, _mm256_set1_pd(0.07575757575757576));
    p = _mm256_mul_pd(w, _mm256_add_pd(_mm256_set1_pd(-0.03333333333333333), p));
    p = _mm256_mul_pd(w, _mm256_add_pd(_mm256_set1_pd(0.023809523809523808), p));
    p = _mm256_mul_pd(w, _mm256_add_pd(_mm256_set1_pd(-0.03333333333333333), p));
    p = _mm256_mul_pd(w, _mm256_add_pd(_mm256_set1_pd(0.16666666666666666), p));
    p = _mm256_add_pd(_mm256_set1_pd(1), p);
    __m256d series = _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(0.5), w), _mm256_div_pd(p, x));
    return _mm256_add_pd(result, series);
  }
};

// tetragamma for x > 1e-4: result -= 2/((x x) x); x += 1 while x < 8; then
// w = 1/(x x), q = 1 + w (3 B2 + w (5 B4 + w (7 B6 + w (9 B8 + (11 w) B10)))),
// result - (w / x + w q). The products 3 B2 ... 9 B8 are folded by the
// compiler, as in the scalar code.
struct TetragammaPath {
  static constexpr double small = 0.0001, threshold = 8;
  static double scalar(double x) { return ::tetragamma(x); }
  static __m256d step(__m256d result, __m256d x) {
    __m256d cube = _mm256_mul_pd(_mm256_mul_pd(x, x), x);
    return _mm256_sub_pd(result, _mm256_div_pd(_mm256_set1_pd(2), cube));
  }
  static __m256d finish(__m256d result, __m256d x) {
    __m256d w = _mm256_div_pd(_mm256_set1_pd(1), _mm256_mul_pd(x, x));
    __m256d q =
        _mm256_mul_pd(_mm256_mul_pd(_mm256_set1_pd(11), w), _mm256_set1_pd(0.07575757575757576));
    q = _mm256_mul_pd(w, _mm256_add_pd(_mm256_set1_pd(9 * -0.03333333333333333), q));
    q = _mm256_mul_pd(w, _mm256_add_pd(_mm256_set1_pd(7 * 0.023809523809523808), q));
    q = _mm256_mul_pd(w, _mm256_add_pd(_mm256_set1_pd(5 * -0.03333333333333333), q));
    q = _mm256_mul_pd(w, _mm256_add_pd(_mm256_set1_pd(3 * 0.16666666666666666), q));
    q = _mm256_add_pd(_mm256_set1_pd(1), q);
    __m256d series = _mm256_add_pd(_mm256_div_pd(w, x), _mm256_mul_pd(w, q));
    return _mm256_sub_pd(result, series);
  }
};

// The whole array in blocks of `block` elements. In each block a first pass
// takes four elements at a time: every lane gets `finish` at its own x (its
// result when it needs no step), the lanes at or below `small`, negative or
// NaN get the scalar function, and the lanes below the threshold are listed.
// A second pass takes the listed lanes four at a time, whatever group they
// came from, through the steps under a mask (a lane stops at the threshold)
// and `finish`: so a lane waits only for lanes that also need steps. The
// last n % 4 elements of the array get the scalar function.
template <class Path>
void positive_path(const double* in, double* out, std::size_t n) {
  const std::size_t block = 256;
  const __m256d small = _mm256_set1_pd(Path::small);
  const __m256d threshold = _mm256_set1_pd(Path::threshold);
  const __m256d one = _mm256_set1_pd(1);
  const __m256d zero = _mm256_setzero_pd();
  // The block's arguments, kept since out may be the same array as in.
  alignas(32) double xs[block];
  std::uint16_t listed[block + 4];
  std::size_t whole = n / 4 * 4;
  for (std::size_t base = 0; base < whole; base += block) {
    std::size_t m = whole - base < block ? whole - base : block;
    std::size_t count = 0;
    for (std::size_t i = 0; i < m; i += 4) {
      __m256d x = _mm256_loadu_pd(in + base + i);
      _mm256_store_pd(xs + i, x);
      int ok = lanes(_mm256_cmp_pd(x, small, _CMP_GT_OQ));  // false for NaN
      if (ok == 0) {
        for (std::size_t k = 0; k < 4; ++k)
          out[base + i + k] = Path::scalar(xs[i + k]);
        continue;
      }
      _mm256_storeu_pd(out + base + i, Path::finish(zero, x));
      int steps = ok & lanes(_mm256_cmp_pd(x, threshold, _CMP_LT_OQ));
      if (ok != 0xf)
        for (int k = 0; k < 4; ++k)
          if ((ok & (1 << k)) == 0) out[base + i + k] = Path::scalar(xs[i + k]);
      // Listed without a branch: which lanes need steps is random.
      for (int k = 0; k < 4; ++k) {
        listed[count] = static_cast<std::uint16_t>(i + k);
        count += (steps >> k) & 1;
      }
    }
    for (std::size_t j = 0; j < count; j += 4) {
      // A short last group repeats its first lane; the copies are not stored.
      std::size_t used = count - j < 4 ? count - j : 4;
      std::uint16_t at[4];
      for (std::size_t k = 0; k < 4; ++k)
        at[k] = listed[j + (k < used ? k : 0)];
      __m256d x = _mm256_set_pd(xs[at[3]], xs[at[2]], xs[at[1]], xs[at[0]]);
      __m256d result = zero;
      __m256d active = _mm256_cmp_pd(x, threshold, _CMP_LT_OQ);
      while (lanes(active) != 0) {
        result = select(active, result, Path::step(result, x));
        x = select(active, x, _mm256_add_pd(x, one));
        active = _mm256_cmp_pd(x, threshold, _CMP_LT_OQ);
      }
      alignas(32) double y[4];
      _mm256_store_pd(y, Path::finish(result, x));
      for (std::size_t k = 0; k < used; ++k)
        out[base + at[k]] = y[k];
    }
  }
  for (std::size_t i = whole; i < n; ++i)
    out[i] = Path::scalar(in[i]);
}

}  // namespace

void digamma_avx2(const double* in, double* out, std::size_t n) {
  positive_path<DigammaPath>(in, out, n);
}
void trigamma_avx2(const double* in, double* out, std::size_t n) {
  positive_path<TrigammaPath>(in, out, n);
}
void tetragamma_avx2(const double* in, double* out, std::size_t n) {
  positive_path<TetragammaPath>(in, out, n);
}

#pragma GCC diagnostic pop
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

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
