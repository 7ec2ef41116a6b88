// logsumexp_passes.h -- the two passes of util's logsumexp, written once over
// how a run of elements is read: util.cpp's logsumexp reads doubles at a
// stride; the logsumexp command reads a single array's floats, each
// converted exactly, so that a single run is summed in double with the
// double run's operations, without a double copy of the whole run (the run
// may be the whole array). The method, its error and its special values are
// util.cpp's, at logsumexp.
//
// Both passes go a block at a time. The first finds the largest element in
// the run's own class, in vector lanes: two doubles or four floats to an
// SSE2 register, so a single run's pass reads half the bytes with twice the
// lanes. The second takes the exp of every block's differences in one loop
// and then adds the block's terms in a function of its own, where the sum
// and its compensation stay in registers: in one loop with the calls, every
// call of exp (which may write any vector register) would put both in
// memory, and each addition would wait for a store and a load.
//
// Internal to the library: not installed, not part of util.h's interface.
#ifndef FAST_LOGSUMEXP_PASSES_H
#define FAST_LOGSUMEXP_PASSES_H

#include <cmath>
#include <cstddef>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace logsumexp_passes {

// The elements of a block: its elements, their doubles and their terms fit
// the first cache level together.
constexpr std::size_t block = 256;

// A run of n elements is read through a Reader, with
//   Reader::Element, the class of the stored elements (float or double);
//   const Element* elements(first, count, Element* scratch) and
//   const double* doubles(first, count, double* scratch),
// each giving elements first ... first + count - 1 (count at most block) in
// a row, as stored or as doubles: in place where they lie so, else copied
// into scratch.

// The largest of x[0 ... n - 1] as `>` finds it (which of +0 and -0 is
// left open: the caller takes the first element equal to it), and whether
// any is NaN. Lanes for whole groups, the same comparison one by one for the
// last n % 4 (for every element without SSE2).
inline double largest_of(const double* x, std::size_t n, bool& nan) {
  double m = -std::numeric_limits<double>::infinity();
  bool unordered = false;
  std::size_t k = 0;
#if defined(__SSE2__)
  // maxpd(a, b) is a > b ? a : b in each lane, the scalar form below; a NaN
  // keeps b, and cmpunordpd marks it.
  __m128d m0 = _mm_set1_pd(m);
  __m128d m1 = m0;
  __m128d bad = _mm_setzero_pd();
  for (; k + 4 <= n; k += 4) {
    const __m128d a = _mm_loadu_pd(x + k);
    const __m128d b = _mm_loadu_pd(x + k + 2);
    bad = _mm_or_pd(bad, _mm_cmpunord_pd(a, b));
    m0 = _mm_max_pd(a, m0);
    m1 = _mm_max_pd(b, m1);
  }
  m0 = _mm_max_pd(m0, m1);
  m0 = _mm_max_sd(m0, _mm_unpackhi_pd(m0, m0));
  m = _mm_cvtsd_f64(m0);
  unordered = _mm_movemask_pd(bad) != 0;
#endif
  for (; k < n; ++k) {
    unordered |= std::isnan(x[k]);
    m = x[k] > m ? x[k] : m;
  }
  nan = unordered;
  return m;
}
inline double largest_of(const float* x, std::size_t n, bool& nan) {
  float m = -std::numeric_limits<float>::infinity();
  bool unordered = false;
  std::size_t k = 0;
#if defined(__SSE2__)
  __m128 m0 = _mm_set1_ps(m);
  __m128 m1 = m0;
  __m128 bad = _mm_setzero_ps();
  for (; k + 8 <= n; k += 8) {
    const __m128 a = _mm_loadu_ps(x + k);
    const __m128 b = _mm_loadu_ps(x + k + 4);
    bad = _mm_or_ps(bad, _mm_cmpunord_ps(a, b));
    m0 = _mm_max_ps(a, m0);
    m1 = _mm_max_ps(b, m1);
  }
  m0 = _mm_max_ps(m0, m1);
  m0 = _mm_max_ps(m0, _mm_movehl_ps(m0, m0));
  m0 = _mm_max_ss(m0, _mm_shuffle_ps(m0, m0, 1));
  m = _mm_cvtss_f32(m0);
  unordered = _mm_movemask_ps(bad) != 0;
#endif
  for (; k < n; ++k) {
    unordered |= std::isnan(x[k]);
    m = x[k] > m ? x[k] : m;
  }
  nan = unordered;
  return static_cast<double>(m);
}

// Adds t[0 ... n - 1] to sum with Neumaier's compensation in lost, in
// order. Not inlined, so that no call lies in the loop and the two stay in
// registers.
__attribute__((noinline)) inline void add_terms(const double* t, std::size_t n, double& sum,
                                                double& lost) {
  double s = sum;
  double l = lost;  // what the additions to s have rounded away
  for (std::size_t k = 0; k < n; ++k) {
    const double next = s + t[k];
    l += s >= t[k] ? (s - next) + t[k] : (t[k] - next) + s;
    s = next;
  }
  sum = s;
  lost = l;
}

// Runs shorter than this go one element at a time: for them the blocks'
// lanes, loops and calls cost more than they save (about 10 ns a run of 1
// or 2 elements, a third of its time; bench/single_octave_bench.m's
// logsumexp on columns of 1 to 10).
constexpr std::size_t short_run = 8;

// The same method one element at a time, on n doubles in a row.
inline double one_at_a_time(const double* x, std::size_t n) {
  double largest = -std::numeric_limits<double>::infinity();
  std::size_t where = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::isnan(x[i])) return std::numeric_limits<double>::quiet_NaN();
    if (x[i] > largest) {
      largest = x[i];
      where = i;
    }
  }
  if (!std::isfinite(largest)) return largest;
  double sum = 0;
  double lost = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (i == where) continue;
    const double term = std::exp(x[i] - largest);
    const double next = sum + term;
    lost += sum >= term ? (sum - next) + term : (term - next) + sum;
    sum = next;
  }
  return largest + std::log1p(sum + lost);
}

// log(exp(x[0]) + ... + exp(x[n - 1])) for the run of n elements `run`
// reads.
template <class Reader>
double logsumexp(const Reader& run, std::size_t n) {
  using Element = typename Reader::Element;
  Element stored[block];
  double widened[block];
  // An empty run reads nothing (its array may have no data): the blocks
  // below give its -inf.
  if (n != 0 && n < short_run) return one_at_a_time(run.doubles(0, n, widened), n);

  // The largest element, and the first block that holds it.
  double largest = -std::numeric_limits<double>::infinity();
  std::size_t home = 0;
  for (std::size_t s = 0; s < n; s += block) {
    const std::size_t count = n - s < block ? n - s : block;
    bool nan = false;
    const double m = largest_of(run.elements(s, count, stored), count, nan);
    if (nan) return std::numeric_limits<double>::quiet_NaN();
    if (m > largest) {
      largest = m;
      home = s;
    }
  }
  if (!std::isfinite(largest)) return largest;  // no element, or +inf, or all -inf

  // Its first occurrence, whose term 1 is left out of the sum.
  const std::size_t count = n - home < block ? n - home : block;
  const Element* in_home = run.elements(home, count, stored);
  std::size_t where = 0;
  while (in_home[where] != largest)
    ++where;
  where += home;

  double sum = 0;
  double lost = 0;
  double terms[block];
  for (std::size_t s = 0; s < n; s += block) {
    const std::size_t count = n - s < block ? n - s : block;
    const double* x = run.doubles(s, count, widened);
    // The terms but the largest's (where - s wraps past count when where <
    // s): its exp is never taken.
    std::size_t m = 0;
    for (std::size_t k = 0; k < count; ++k) {
      if (k != where - s) terms[m++] = std::exp(x[k] - largest);
    }
    add_terms(terms, m, sum, lost);
  }
  return largest + std::log1p(sum + lost);
}

}  // namespace logsumexp_passes

#endif  // FAST_LOGSUMEXP_PASSES_H
