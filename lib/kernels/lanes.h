// lanes.h -- four doubles in an AVX2 register, with the IEEE operations of
// double lane by lane: the number type over which the kernels instantiate
// the series templates (fast_series.h, psi_series.h, loggamma_series.h);
// and the loop over an array that sorts its lanes by path.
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
#include <cstddef>
#include <cstdint>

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
// accurate/lane_operations.h's operations, lane by lane. Toward zero (the
// lanes hold magnitudes below 2^31), and (b < a) ? b : a (min_pd(b, a) gives
// its second operand unless the first is smaller).
inline Lanes truncated(Lanes v) {
  return _mm256_round_pd(v.v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
}
inline Lanes smaller(Lanes a, Lanes b) {
  return _mm256_min_pd(b.v, a.v);
}
// A mask of the lanes where a < b, whether it holds any, and b where it
// holds, a elsewhere.
struct LaneMask {
  __m256d v;
};
inline LaneMask below(Lanes a, Lanes b) {
  return {_mm256_cmp_pd(a.v, b.v, _CMP_LT_OQ)};
}
inline bool any_lane(LaneMask m) {
  return lanes(m.v) != 0;
}
inline Lanes chosen(LaneMask m, Lanes a, Lanes b) {
  return select(m.v, a.v, b.v);
}

// What the logarithms of the series templates (loggamma_series.h's log_wide,
// rising_series.h's log_of) ask of their number type, lane by lane: the
// index of a table entry in each lane and its gather, and the parts of a
// positive normal double from its bits, as loggamma_series.h's
// double_parts gives them (the exponent as a double through
// 2^52 + biased exponent, which is exact; 2^-e 0 for e = 1023), with m's
// bits for each logarithm's own part.
struct LaneIndex {
  __m256i v;
};
inline Lanes looked_up(const double* table, LaneIndex index) {
  return _mm256_i64gather_pd(table, index.v, 8);
}
inline void double_parts(Lanes v, __m256i& m_bits, Lanes& e, Lanes& scale, LaneIndex& index) {
  const __m256i bits = _mm256_castpd_si256(v.v);
  const __m256i biased = _mm256_srli_epi64(bits, 52);
  const __m256d two52 = _mm256_set1_pd(0x1p52);
  e = _mm256_sub_pd(_mm256_castsi256_pd(_mm256_or_si256(biased, _mm256_castpd_si256(two52))),
                    _mm256_set1_pd(0x1p52 + 1023));
  scale = _mm256_castsi256_pd(
      _mm256_slli_epi64(_mm256_sub_epi64(_mm256_set1_epi64x(2046), biased), 52));
  index.v = _mm256_and_si256(_mm256_srli_epi64(bits, 45), _mm256_set1_epi64x(127));
  m_bits = _mm256_or_si256(_mm256_and_si256(bits, _mm256_set1_epi64x(0x000FFFFFFFFFFFFF)),
                           _mm256_set1_epi64x(0x3FF0000000000000));
}

// The whole array in blocks of 256 elements, its lanes sorted by path. In
// each block a first pass takes four elements at a time: `classify(x)` sets
// the lanes that take `direct(x, mask)` (a group's result, stored whole when
// any lane takes it) and those that take `stepped` (which may be among the
// first: their results are overwritten); the rest get `scalar(x)`. The
// stepped lanes are listed, and a second pass takes them four at a time,
// whatever group they came from, through `stepped(x)`, so a lane waits only
// for lanes that also step. The last n % 4 elements get `scalar`. The
// block's arguments are kept apart, since out may be in.
template <class Classify, class Direct, class Stepped, class Scalar>
void sorted_lanes(const double* in, double* out, std::size_t n, Classify classify, Direct direct,
                  Stepped stepped, Scalar scalar) {
  const std::size_t block = 256;
  alignas(32) double xs[block];
  std::uint16_t listed[block + 4];
  std::size_t whole = n / 4 * 4;
  for (std::size_t base = 0; base < whole; base += block) {
    std::size_t m = whole - base < block ? whole - base : block;
    std::size_t count = 0;
    for (std::size_t i = 0; i < m; i += 4) {
      __m256d x = _mm256_loadu_pd(in + base + i);
      _mm256_store_pd(xs + i, x);
      __m256d direct_mask, stepped_mask;
      classify(x, direct_mask, stepped_mask);
      int direct_lanes = lanes(direct_mask);
      int steps = lanes(stepped_mask);
      if (direct_lanes != 0) _mm256_storeu_pd(out + base + i, direct(x, direct_mask).v);
      if ((direct_lanes | steps) != 0xf)
        for (int k = 0; k < 4; ++k)
          if (((direct_lanes | steps) & (1 << k)) == 0) out[base + i + k] = scalar(xs[i + k]);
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
      alignas(32) double y[4];
      _mm256_store_pd(y, stepped(Lanes(x)).v);
      for (std::size_t k = 0; k < used; ++k)
        out[base + at[k]] = y[k];
    }
  }
  for (std::size_t i = whole; i < n; ++i)
    out[i] = scalar(in[i]);
}

}  // namespace
}  // namespace kernels

#endif  // KERNELS_LANES_H
