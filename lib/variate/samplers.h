// samplers.h -- draws from the distributions of the sampling commands, over
// streams derived from the toolbox generator.
//
// Header-only and pure: a Stream holds its own xoshiro256** state, so any
// number of streams can be drawn from at once on different threads. Nothing
// here touches the generator of variate.h; the commands take a call's key
// from it (two Uniform() draws) and give block b of their output the stream
// Stream(key, b). docs/samplers.md has the scheme and the reasons its streams
// are independent.
//
// Every operation is IEEE double or uint64_t arithmetic, with log, exp,
// log1p and sqrt of the C library and the tables of ziggurat_tables.h: one
// build gives the same bits on any thread count and under any host; a build
// whose libm rounds log, exp or log1p differently (32-bit x86) can differ
// where a draw depends on them.

#ifndef VARIATE_SAMPLERS_H_
#define VARIATE_SAMPLERS_H_

#include <math.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "variate/ziggurat_tables.h"

namespace samplers {

// ---- Streams.

// One SplitMix64 output at Weyl counter `x` (already advanced): the
// bijective finaliser of G. L. Steele, D. Lea and C. H. Flood, "Fast
// splittable pseudorandom number generators", OOPSLA 2014.
inline uint64_t splitmix_finalise(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

// The Weyl increment of SplitMix64 (odd: 2^64 / golden ratio).
constexpr uint64_t kWeyl = 0x9E3779B97F4A7C15u;

// A call's key: 64 bits from two uniform draws of the generator (each an odd
// multiple of 2^-53, so 52 random bits each).
inline uint64_t key_from_uniforms(double u1, double u2) {
  uint64_t a = static_cast<uint64_t>(u1 * 0x1p53) >> 1;  // the 52 bits of u1
  uint64_t b = static_cast<uint64_t>(u2 * 0x1p53) >> 1;
  return (a << 12) ^ b;
}

// xoshiro256** (D. Blackman and S. Vigna, "Scrambled linear pseudorandom
// number generators", ACM TOMS 47(4), 2021), the generator of variate.cpp,
// seeded for block `block` of the call with key `key`: its four state words
// are SplitMix64 at the counters key + (4 block + j) kWeyl, j = 1..4. Distinct
// blocks use distinct counters (kWeyl is odd, so the counters repeat only
// after 2^64 steps) and the finaliser is a bijection, so no two blocks of a
// call start from one state, and no state is all zero (its four words are
// distinct).
class Stream {
 public:
  Stream(uint64_t key, uint64_t block) {
    uint64_t x = key + 4 * block * kWeyl;
    for (uint64_t& w : s_) {
      x += kWeyl;
      w = splitmix_finalise(x);
    }
  }

  uint64_t next() {
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
  }

  // Uniform on the open interval (0, 1), as variate's Uniform: the odd
  // multiple (2k + 1) 2^-53 of the top 52 bits k, exact on every FPU.
  double uniform() { return static_cast<double>((next() >> 11) | 1) * 0x1p-53; }

 private:
  static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t s_[4];
};

// ---- Bounded integers.

// The high and low words of the 128-bit product a b, with plain 64-bit
// arithmetic where the compiler has no 128-bit type (32-bit x86): the same
// words either way.
inline uint64_t multiply_high(uint64_t a, uint64_t b, uint64_t* low) {
#if defined(__SIZEOF_INT128__)
  unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
  *low = static_cast<uint64_t>(p);
  return static_cast<uint64_t>(p >> 64);
#else
  uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  *low = (middle << 32) | (p00 & 0xFFFFFFFFu);
  return p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
#endif
}

// An integer uniform on [0, range) for 1 <= range <= 2^64 - 1, exactly:
// D. Lemire, "Fast random integer generation in an interval", ACM TOMS 29(1),
// 2019. The high word of x range is the draw; the low words below
// 2^64 mod range are the surplus of some draws over others and are drawn
// again, so every value has exactly floor(2^64 / range) words.
inline uint64_t bounded(Stream& s, uint64_t range) {
  uint64_t low;
  uint64_t high = multiply_high(s.next(), range, &low);
  if (low < range) {
    const uint64_t threshold = (0 - range) % range;  // 2^64 mod range
    while (low < threshold)
      high = multiply_high(s.next(), range, &low);
  }
  return high;
}

// ---- Normal and exponential.

// The ziggurat method (G. Marsaglia and W. W. Tsang, "The ziggurat method for
// generating random variables", J. Statistical Software 5(8), 2000) over the
// tables of ziggurat_tables.h: the density's right half is covered by N
// layers of equal area, layer 0 the rectangle [0, r] x [0, f(r)] with the
// tail beyond r, layer i >= 1 the rectangle [0, x_i] x [f(x_i), f(x_{i+1})].
// A draw picks a layer uniformly and a point x = u x_i across it: below
// x_{i+1} the point lies under the density (about 99% of draws, one word of
// the stream and no function call); in layer 0 beyond r the draw is from
// the tail; otherwise a uniform height in the layer is tested against f(x).
// The layer index (and the normal's sign) come from the low bits of the
// word and u from its top 52 bits, bits that never overlap: with them
// shared, as in the original 32-bit form, the draw and the layer are
// correlated (J. A. Doornik, "An improved ziggurat method to generate normal
// random samples", 2005). Exact up to the rounding of the tables to doubles.

// u in (0, 1) from the top 52 bits of w (bits 12 to 63), as Stream::uniform
// forms it: the odd multiple (2k + 1) 2^-53.
inline double uniform_from_top_bits(uint64_t w) {
  return static_cast<double>((w >> 11) | 1) * 0x1p-53;
}

// A normal draw beyond the ziggurat's r, by Marsaglia's method (G.
// Marsaglia, "Generating a variable from the tail of the normal
// distribution", Technometrics 6(1), 1964): t = -log(u1) / r and
// e = -log(u2) until 2 e >= t^2, then r + t.
inline double normal_tail(Stream& st) {
  double t, e;
  do {
    t = -std::log(st.uniform()) / tables::kNormalR;
    e = -std::log(st.uniform());
  } while (2 * e < t * t);
  return tables::kNormalR + t;
}

// x with the sign of bit 7 of w (x >= 0): the sign bit set without a branch,
// which would be mispredicted on half the draws.
inline double with_sign_bit(double x, uint64_t w) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  bits |= (w & 0x80) << 56;
  std::memcpy(&x, &bits, sizeof bits);
  return x;
}

// The draw's slow path (2.8% of words, out of line so the fast path
// inlines into its callers): word w picked layer i and x outside the layer's
// core.
__attribute__((noinline)) inline double normal_beyond_core(Stream& st, uint64_t w, double x) {
  using tables::kNormalF;
  using tables::kNormalX;
  for (;;) {
    const unsigned i = static_cast<unsigned>(w & 127);
    const bool negative = (w >> 7) & 1;
    if (x < kNormalX[i + 1]) return negative ? -x : x;
    if (i == 0) {
      const double z = normal_tail(st);
      return negative ? -z : z;
    }
    if (kNormalF[i] + st.uniform() * (kNormalF[i + 1] - kNormalF[i]) < std::exp(-0.5 * x * x))
      return negative ? -x : x;
    w = st.next();
    x = uniform_from_top_bits(w) * kNormalX[w & 127];
  }
}

// A standard normal draw: 128 layers of exp(-x^2/2), index from bits 0 to 6
// of the word, sign from bit 7, the tail by normal_tail.
inline double normal(Stream& st) {
  const uint64_t w = st.next();
  const unsigned i = static_cast<unsigned>(w & 127);
  const double x = uniform_from_top_bits(w) * tables::kNormalX[i];
  if (x < tables::kNormalX[i + 1]) return with_sign_bit(x, w);
  return normal_beyond_core(st, w, x);
}

// The normal sampler the gamma, Dirichlet and Wishart samplers draw from
// (stateless: every draw is normal(st)).
class Normal {
 public:
  double operator()(Stream& st) const { return samplers::normal(st); }
};

// An exponential draw beyond the ziggurat's r: r plus an exponential (the
// distribution has no memory), that one by inversion, -log(u).
inline double exponential_tail(Stream& st) {
  return tables::kExponentialR - std::log(st.uniform());
}

// The exponential draw's slow path (2.2% of words), as normal_beyond_core's.
__attribute__((noinline)) inline double exponential_beyond_core(Stream& st, uint64_t w, double x) {
  using tables::kExponentialF;
  using tables::kExponentialX;
  for (;;) {
    const unsigned i = static_cast<unsigned>(w & 255);
    if (x < kExponentialX[i + 1]) return x;
    if (i == 0) return exponential_tail(st);
    if (kExponentialF[i] + st.uniform() * (kExponentialF[i + 1] - kExponentialF[i]) < std::exp(-x))
      return x;
    w = st.next();
    x = uniform_from_top_bits(w) * kExponentialX[w & 255];
  }
}

// A standard exponential draw: 256 layers of exp(-x), index from bits 0 to
// 7 of the word, the tail by exponential_tail: every draw finite and
// positive, at most r + 36.8 (u = 2^-53 in the tail).
inline double exponential(Stream& st) {
  const uint64_t w = st.next();
  const unsigned i = static_cast<unsigned>(w & 255);
  const double x = uniform_from_top_bits(w) * tables::kExponentialX[i];
  if (x < tables::kExponentialX[i + 1]) return x;
  return exponential_beyond_core(st, w, x);
}

// ---- Gamma.

// log(1 + w) - (w - w^2/2 + w^3/3) = -w^4/4 + w^5/5 - ..., without the
// cancellation of the direct form for small w: the series for |w| < 1/8
// (the terms fall by 8 each, so 17 of them reach the last bit), the direct
// form beyond (it then loses at most 3 of 16 digits).
inline double log1p_tail(double w) {
  if (std::fabs(w) >= 0.125) return std::log1p(w) - (w - w * w / 2 + w * w * w / 3);
  const double w4 = (w * w) * (w * w);
  double sum = 0, power = 1;
  for (int k = 4; k < 21; ++k) {
    double term = power / k;
    sum += (k % 2 == 0) ? -term : term;
    power *= w;
  }
  return w4 * sum;
}

// The squeeze constant of Marsaglia and Tsang's method: u < 1 - 0.0331 x^4
// accepts without a logarithm, and lies under the acceptance region.
constexpr double kGammaSqueeze = 0.0331;

// The log of a gamma draw of shape a >= 1, scale 1: G. Marsaglia and W. W.
// Tsang, "A simple method for generating gamma variables", ACM TOMS 26(3),
// 2000. With d = a - 1/3 and c = 1/sqrt(9 d), x normal and v = (1 + c x)^3,
// d v is accepted when log u < x^2/2 + d (1 - v + log v). That sum is written
// 3 d R(c x) with R = log1p_tail: the same test, but exact where d is large
// and the two terms cancel (a = 1e300 would otherwise lose every digit).
// Draws one normal and one uniform per try, about 1.02 tries on average.
inline double gamma_large(Stream& st, Normal& normal, double a, double* log_draw) {
  const double d = a - 1.0 / 3;
  const double c = 1 / std::sqrt(9 * d);
  for (;;) {
    double x, w;
    do {
      x = normal(st);
      w = c * x;
    } while (w <= -1);
    const double v = (1 + w) * (1 + w) * (1 + w);
    const double u = st.uniform();
    const double x2 = x * x;
    if (u < 1 - kGammaSqueeze * x2 * x2 || std::log(u) < 3 * d * log1p_tail(w)) {
      if (log_draw) *log_draw = std::log(d) + 3 * std::log1p(w);
      return d * v;
    }
  }
}

// Below this the boost's factor U^(1/a) is formed from logs: its exponential
// alone could underflow while the draw does not.
constexpr double kBoostFloor = 1e-280;

// A gamma draw of shape a, scale 1, and its log in *log_draw (when not
// null). a >= 1 by gamma_large. a < 1 by the boost G(a) = G(a + 1) U^(1/a)
// (Marsaglia and Tsang, section 6), its log log G(a + 1) + log(U) / a,
// finite however far the draw itself lies below the smallest double as long
// as log(U) / a is (a above about 2e-307; below, the log can be -Inf); the
// draw is the exponential of that log, 0 when the log is below about
// -745.13. A non-positive, infinite or NaN a
// gives NaN (and a NaN log).
inline double gamma(Stream& st, Normal& normal, double a, double* log_draw = nullptr) {
  if (!(a > 0 && a < std::numeric_limits<double>::infinity())) {
    if (log_draw) *log_draw = std::numeric_limits<double>::quiet_NaN();
    return std::numeric_limits<double>::quiet_NaN();
  }
  if (a >= 1) return gamma_large(st, normal, a, log_draw);
  const double boosted = gamma_large(st, normal, a + 1, nullptr);
  const double log_factor = std::log(st.uniform()) / a;
  const double factor = std::exp(log_factor);
  // The product where the factor is a normal double (the draw then within a
  // few ulps of exp of its log); from the logs where it is not. The log only
  // when it is asked for or needed: one log and one exp a draw otherwise.
  const bool small = !(factor > kBoostFloor);
  const double log_g = log_draw || small ? std::log(boosted) + log_factor : 0;
  if (log_draw) *log_draw = log_g;
  return small ? std::exp(log_g) : boosted * factor;
}

// ---- Poisson.

// Stirling's error log(k!) - [(k + 1/2) log k - k + log(2 pi) / 2], k >= 1
// whole: from the table of ziggurat_tables.h below 16 (mpmath, to the last
// bit), else the asymptotic series 1/(12k) - 1/(360k^3) + 1/(1260k^5) -
// 1/(1680k^7) + 1/(1188k^9), whose first omitted term, 691/(360360k^11), is
// below 1.2e-16 from k = 16.
inline double stirling_error(double k) {
  if (k < 16) return tables::kStirlingError[static_cast<int>(k)];
  const double r = 1 / k, r2 = r * r;
  return r * (1.0 / 12 - r2 * (1.0 / 360 - r2 * (1.0 / 1260 - r2 * (1.0 / 1680 - r2 / 1188))));
}

// k log(k / lambda) + lambda - k, the deviance term of C. Loader, "Fast and
// accurate computation of binomial probabilities" (2000). Near k = lambda
// the direct form cancels; there, with v = (k - lambda) / (k + lambda), it
// equals (k - lambda) v + 2 k (v^3/3 + v^5/5 + ...), summed until the sum
// stops changing (|v| < 0.1, so each term is below 1/100 of the one before).
inline double deviance(double k, double lambda) {
  if (std::fabs(k - lambda) < 0.1 * (k + lambda)) {
    const double v = (k - lambda) / (k + lambda);
    double s = (k - lambda) * v;
    double ej = 2 * k * v;
    const double v2 = v * v;
    for (int j = 1; j < 1000; ++j) {
      ej *= v2;
      const double next = s + ej / (2 * j + 1);
      if (next == s) break;
      s = next;
    }
    return s;
  }
  return k * std::log(k / lambda) + lambda - k;
}

// log P(K = k) for K Poisson(lambda), k >= 0, lambda > 0, accurate to about
// 1e-15 absolute for every lambda: -lambda at k = 0, else
// -stirling_error(k) - deviance(k, lambda) - log(2 pi k) / 2 (Loader). The
// direct k log(lambda) - lambda - log(k!) loses log10(lambda) digits.
inline double poisson_log_pmf(double k, double lambda) {
  if (k == 0) return -lambda;
  const double half_log_2pi = 0.91893853320467274178;
  return -stirling_error(k) - deviance(k, lambda) - half_log_2pi - 0.5 * std::log(k);
}

// Below this mean the Poisson draw is by inversion, from it by PTRS (whose
// constants Hormann fitted for lambda >= 10).
constexpr double kPoissonSwitch = 10;

// Poisson draws of mean lambda, with what depends on lambda alone kept from
// one draw to the next while lambda stays the same (a scalar parameter: the
// commands keep one Poisson a block), so that a draw costs no square root,
// log or exp of lambda. The same bits as computing them afresh each draw.
//
// Below kPoissonSwitch, sequential inversion: one uniform u, the least k
// whose distribution function reaches u, summing the pmf from exp(-lambda)
// (cost about lambda + 1 steps, so only for small lambda). The partial sums
// are kept as far as draws have needed them (the first kKept), so a later
// draw walks a table instead of multiplying and dividing again. The sum's
// rounding can leave it below u by a few ulps near 1: the walk stops once
// the terms vanish (a draw beyond k then has probability under 1e-16).
//
// From it, PTRS, the transformed rejection with squeeze of W. Hormann, "The
// transformed rejection method for generating Poisson random variables",
// Insurance: Mathematics and Economics 12(1), 1993: two uniforms a try,
// about 1.1 tries, a cost independent of lambda. The final test is on
// poisson_log_pmf, accurate at every lambda.
//
// 0 for lambda = 0; NaN for a negative, infinite or NaN lambda. Exact
// integers while lambda stays below about 2^52 (the draw then holds every
// digit).
class Poisson {
 public:
  double operator()(Stream& st, double lambda) {
    if (!(lambda == lambda_)) prepare(lambda);
    if (!(lambda >= 0 && lambda < std::numeric_limits<double>::infinity()))
      return std::numeric_limits<double>::quiet_NaN();
    if (lambda == 0) return 0;
    if (lambda < kPoissonSwitch) return inversion(st, lambda);
    return ptrs(st, lambda);
  }

 private:
  static constexpr int kKept = 64;

  void prepare(double lambda) {
    lambda_ = lambda;
    if (!(lambda > 0 && lambda < std::numeric_limits<double>::infinity())) return;
    if (lambda < kPoissonSwitch) {
      term_[0] = std::exp(-lambda);
      sum_[0] = term_[0];
      kept_ = 1;
      return;
    }
    slam_ = std::sqrt(lambda);
    b_ = 0.931 + 2.53 * slam_;
    a_ = -0.059 + 0.02483 * b_;
    log_inv_alpha_ = std::log(1.1239 + 1.1328 / (b_ - 3.4));
    vr_ = 0.9277 - 3.6224 / (b_ - 2);
  }

  double inversion(Stream& st, double lambda) {
    const double u = st.uniform();
    int k = 0;
    for (;;) {
      if (!(u > sum_[k] && term_[k] > 0)) return k;
      if (k + 1 == kept_) {
        if (kept_ == kKept) break;
        term_[kept_] = term_[k] * (lambda / (k + 1));
        sum_[kept_] = sum_[k] + term_[kept_];
        ++kept_;
      }
      ++k;
    }
    // Past the table (a draw of probability below 1e-29): the plain walk.
    double p = term_[k], f = sum_[k], kk = k;
    while (u > f && p > 0) {
      kk += 1;
      p *= lambda / kk;
      f += p;
    }
    return kk;
  }

  double ptrs(Stream& st, double lambda) const {
    for (;;) {
      const double u = st.uniform() - 0.5;
      const double v = st.uniform();
      const double us = 0.5 - std::fabs(u);
      const double k = std::floor((2 * a_ / us + b_) * u + lambda + 0.43);
      if (us >= 0.07 && v <= vr_) return k;
      if (k < 0 || (us < 0.013 && v > us)) continue;
      if (std::log(v) + log_inv_alpha_ - std::log(a_ / (us * us) + b_) <=
          poisson_log_pmf(k, lambda))
        return k;
    }
  }

  double lambda_ = std::numeric_limits<double>::quiet_NaN();
  double slam_ = 0, b_ = 0, a_ = 0, log_inv_alpha_ = 0, vr_ = 0;
  int kept_ = 0;
  double term_[kKept], sum_[kKept];
};

// One Poisson draw of mean lambda (Poisson above, nothing kept).
inline double poisson(Stream& st, double lambda) {
  return Poisson()(st, lambda);
}

// ---- Dirichlet and Wishart.

// One Dirichlet(alpha) point of k components: normalised gammas, drawn in
// logs (gamma's log_draw) and shifted by their largest before the
// exponential, so the largest component is exp(0) = 1 before the division
// and the point is a valid one of the simplex (no 0/0) even when every
// alpha is so small that each gamma draw underflows. alpha_j is read at
// alpha[j * alpha_step] (doubles, or floats read exactly as doubles), the
// point written to out[j * out_step]. An alpha_j that gamma cannot use
// (<= 0, infinite, NaN) makes the whole point NaN (after its draws, so the
// next points do not depend on it).
template <class Alpha>
inline void dirichlet(Stream& st, Normal& normal, const Alpha* alpha, std::size_t alpha_step,
                      std::size_t k, double* out, std::size_t out_step) {
  double largest = -std::numeric_limits<double>::infinity();
  bool usable = true;
  for (std::size_t j = 0; j < k; ++j) {
    double log_g;
    gamma(st, normal, static_cast<double>(alpha[j * alpha_step]), &log_g);
    if (log_g != log_g) usable = false;
    if (log_g > largest) largest = log_g;
    out[j * out_step] = log_g;
  }
  if (!usable) {
    for (std::size_t j = 0; j < k; ++j)
      out[j * out_step] = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  if (k > 0 && largest == -std::numeric_limits<double>::infinity()) {
    // Every log below -1.8e308 (every alpha under about 1e-307, so log(U) /
    // alpha overflows): the point is a vertex of the simplex to within
    // exp(-1e307), vertex j with the limit probability alpha_j / alpha_0.
    double total = 0;
    for (std::size_t j = 0; j < k; ++j)
      total += static_cast<double>(alpha[j * alpha_step]);
    const double pick = st.uniform() * total;
    double seen = 0;
    std::size_t vertex = k - 1;
    for (std::size_t j = 0; j < k; ++j) {
      seen += static_cast<double>(alpha[j * alpha_step]);
      if (pick < seen) {
        vertex = j;
        break;
      }
    }
    for (std::size_t j = 0; j < k; ++j)
      out[j * out_step] = j == vertex ? 1 : 0;
    return;
  }
  double sum = 0;
  for (std::size_t j = 0; j < k; ++j) {
    out[j * out_step] = std::exp(out[j * out_step] - largest);
    sum += out[j * out_step];
  }
  for (std::size_t j = 0; j < k; ++j)
    out[j * out_step] /= sum;
}

// The lower Cholesky factor l (d x d, column-major, its upper part zeroed)
// of the d x d column-major matrix s, which must be exactly symmetric.
// False when it is not symmetric or not positive definite (a pivot not
// positive, or any value not finite).
inline bool cholesky(const double* s, std::size_t d, double* l) {
  for (std::size_t j = 0; j < d; ++j)
    for (std::size_t i = 0; i < d; ++i) {
      if (!(s[i + j * d] == s[j + i * d])) return false;  // NaN fails too
      l[i + j * d] = 0;
    }
  for (std::size_t j = 0; j < d; ++j) {
    double pivot = s[j + j * d];
    for (std::size_t p = 0; p < j; ++p)
      pivot -= l[j + p * d] * l[j + p * d];
    if (!(pivot > 0 && pivot < std::numeric_limits<double>::infinity())) return false;
    const double ljj = std::sqrt(pivot);
    l[j + j * d] = ljj;
    for (std::size_t i = j + 1; i < d; ++i) {
      double v = s[i + j * d];
      for (std::size_t p = 0; p < j; ++p)
        v -= l[i + p * d] * l[j + p * d];
      l[i + j * d] = v / ljj;
      if (!std::isfinite(l[i + j * d])) return false;
    }
  }
  return true;
}

// One Wishart(sigma, nu) draw by the Bartlett decomposition (M. S. Bartlett,
// "On the theory of statistical regression", Proc. Royal Soc. Edinburgh 53,
// 1933; W. B. Smith and R. R. Hocking, "Algorithm AS 53: Wishart variate
// generator", Applied Statistics 21(3), 1972): with l the lower Cholesky
// factor of sigma and a lower triangular, a_jj = sqrt(X_j), X_j chi-square
// with nu - j degrees of freedom (j = 0 .. d-1; 2 G((nu - j) / 2) from the
// gamma sampler) and a_ij standard normal below the diagonal, W = (l a)(l a)'.
// Drawn column by column (the diagonal entry, then those below it). a is
// held in out until W replaces it; `work` holds the d^2 doubles of l a. nu <= d - 1 or NaN makes
// every entry NaN. W is written exactly symmetric, column-major, into out (d x d).
inline void wishart(Stream& st, Normal& normal, const double* l, std::size_t d, double nu,
                    double* work, double* out) {
  if (!(nu > static_cast<double>(d) - 1 && nu < std::numeric_limits<double>::infinity())) {
    for (std::size_t i = 0; i < d * d; ++i)
      out[i] = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  double* a = out;
  double* b = work;
  for (std::size_t j = 0; j < d; ++j) {
    for (std::size_t i = 0; i < j; ++i)
      a[i + j * d] = 0;
    a[j + j * d] = std::sqrt(2 * gamma(st, normal, (nu - static_cast<double>(j)) / 2));
    for (std::size_t i = j + 1; i < d; ++i)
      a[i + j * d] = normal(st);
  }
  // b = l a, lower triangular: b_ij = sum over p from j to i of l_ip a_pj.
  for (std::size_t j = 0; j < d; ++j)
    for (std::size_t i = 0; i < d; ++i) {
      double v = 0;
      for (std::size_t p = j; p <= i; ++p)
        v += l[i + p * d] * a[p + j * d];
      b[i + j * d] = i >= j ? v : 0;
    }
  // W = b b', the lower part computed and mirrored.
  for (std::size_t j = 0; j < d; ++j)
    for (std::size_t i = j; i < d; ++i) {
      double v = 0;
      for (std::size_t p = 0; p <= j; ++p)
        v += b[i + p * d] * b[j + p * d];
      out[i + j * d] = v;
      out[j + i * d] = v;
    }
}

// ---- Permutations.

// An open-addressing map of 32-bit keys to 32-bit values over `slots`
// entries (a power of two, at least twice the keys it will hold), for the
// permutation of k of n when k is far below n: the positions the shuffle
// has moved. The caller provides the memory (host memory, obtained before
// any draw).
class PositionMap {
 public:
  static constexpr uint32_t kEmpty = 0xFFFFFFFFu;  // never a position: n < 2^31
  PositionMap(uint64_t* slots, std::size_t count) : slots_(slots), mask_(count - 1) {
    for (std::size_t i = 0; i < count; ++i)
      slots_[i] = kEmpty;
  }
  // The value at position p: p itself until it was set.
  uint32_t get(uint32_t p) const {
    for (std::size_t h = hash(p);; h = (h + 1) & mask_) {
      uint64_t e = slots_[h];
      if (static_cast<uint32_t>(e) == kEmpty) return p;
      if (static_cast<uint32_t>(e) == p) return static_cast<uint32_t>(e >> 32);
    }
  }
  void set(uint32_t p, uint32_t value) {
    for (std::size_t h = hash(p);; h = (h + 1) & mask_) {
      uint32_t key = static_cast<uint32_t>(slots_[h]);
      if (key == kEmpty || key == p) {
        slots_[h] = (uint64_t{value} << 32) | p;
        return;
      }
    }
  }

 private:
  std::size_t hash(uint32_t p) const {
    return static_cast<std::size_t>((uint64_t{p} * kWeyl) >> 32) & mask_;
  }
  uint64_t* slots_;
  std::size_t mask_;
};

// The first k entries of a uniformly random permutation of 1..n, k <= n <
// 2^31, as doubles: Durstenfeld's form of the Fisher-Yates shuffle (R.
// Durstenfeld, "Algorithm 235: Random permutation", CACM 7(7), 1964), step i
// swapping position i with one uniform on [i, n) (bounded). Two ways to hold
// the positions, with the same draws and so the same bits: `full` of n
// doubles (out itself may be passed when k = n), or, with full null, the
// PositionMap `map` holding only the positions moved (memory of order k).
inline void permutation(Stream& st, uint64_t n, uint64_t k, double* full, PositionMap* map,
                        double* out) {
  if (full) {
    for (uint64_t i = 0; i < n; ++i)
      full[i] = static_cast<double>(i + 1);
    for (uint64_t i = 0; i < k; ++i) {
      const uint64_t j = i + bounded(st, n - i);
      const double t = full[j];
      full[j] = full[i];
      full[i] = t;
      out[i] = t;
    }
    return;
  }
  for (uint64_t i = 0; i < k; ++i) {
    const uint32_t j = static_cast<uint32_t>(i + bounded(st, n - i));
    const uint32_t at_j = map->get(j);
    map->set(j, map->get(static_cast<uint32_t>(i)));
    out[i] = static_cast<double>(at_j) + 1;
  }
}

}  // namespace samplers

#endif  // VARIATE_SAMPLERS_H_
