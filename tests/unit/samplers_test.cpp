// The samplers of variate/samplers.h against their exact distributions.
//
// Each case of tests/reference/samplers.inc (scripts/maintainer/sampler_reference.py:
// bin edges and the exact P(X < edge) from mpmath) draws kDraws values at a
// fixed key over blocks of gateway's size, as the commands do, and is
// judged twice: Pearson's chi-square over the bins, and the largest gap
// between the empirical and the exact distribution function at the edges
// (Kolmogorov-Smirnov's statistic at those points). The thresholds are
// tail points of about 1e-6 of each statistic under the exact distribution,
// so a correct sampler passes at almost every key, and the 10^6 draws make
// a 1% error of a parameter fail them (the report lists the faults planted).

#include "variate/samplers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using samplers::Normal;
using samplers::Stream;

const double nan_ = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();
const std::size_t kDraws = 1 << 20;
const std::size_t kBlock = 4096;  // the commands' elements per block
const uint64_t kKey = 0x5EED5EED12345678u;

struct FitCase {
  const char* reason;
  std::string sampler;
  std::vector<double> params;
  std::vector<double> edges;
  std::vector<double> below;  // P(X < edges[j])
};

const FitCase fit_cases[] = {
#include "../reference/samplers.inc"
};

// The Wishart scale of the chi-square cases: v' W v / v' sigma v is
// chi-square(nu) for every fixed v.
const double kSigma[9] = {2.0, 0.5, 0.3, 0.5, 1.0, 0.2, 0.3, 0.2, 1.5};

// One draw of `c`'s statistic from stream st (a fresh Normal per block).
double draw(const FitCase& c, Stream& st, Normal& normal, double* l, double* work) {
  const std::vector<double>& p = c.params;
  if (c.sampler == "normal") return normal(st);
  if (c.sampler == "exponential") return samplers::exponential(st);
  if (c.sampler == "normal_tail") {
    EXPECT_EQ(p[0], samplers::tables::kNormalR);
    return samplers::normal_tail(st);
  }
  if (c.sampler == "normal_beyond") {
    double x;
    do
      x = std::fabs(normal(st));
    while (!(x > p[0]));
    return x;
  }
  if (c.sampler == "exponential_beyond") {
    double x;
    do
      x = samplers::exponential(st);
    while (!(x > p[0]));
    return x;
  }
  if (c.sampler == "exponential_tail") {
    EXPECT_EQ(p[0], samplers::tables::kExponentialR);
    return samplers::exponential_tail(st);
  }
  if (c.sampler == "gamma_log") {
    double log_g;
    samplers::gamma(st, normal, p[0], &log_g);
    return log_g;
  }
  if (c.sampler == "poisson") return samplers::poisson(st, p[0]);
  if (c.sampler == "chi_square") {
    double w[9];
    samplers::wishart(st, normal, l, 3, p[0], work, w);
    // e_1 for nu above 3, e_3 for the nu just above d - 1.
    return p[0] > 3 ? w[0] / kSigma[0] : w[8] / kSigma[8];
  }
  if (c.sampler == "beta") {
    std::size_t k = p.size() - 1;
    double x[8];
    samplers::dirichlet(st, normal, p.data() + 1, 1, k, x, 1);
    return x[static_cast<std::size_t>(p[0])];
  }
  ADD_FAILURE() << "unknown sampler " << c.sampler;
  return nan_;
}

std::vector<double> draws(const FitCase& c, std::size_t n, uint64_t key) {
  double l[9], work[9];
  EXPECT_TRUE(samplers::cholesky(kSigma, 3, l));
  std::vector<double> x(n);
  for (std::size_t b = 0; b * kBlock < n; ++b) {
    Stream st(key, b);
    Normal normal;
    for (std::size_t i = b * kBlock; i < n && i < (b + 1) * kBlock; ++i)
      x[i] = draw(c, st, normal, l, work);
  }
  return x;
}

// Chi-square's upper tail point at probability about 1e-6 for `dof` degrees
// of freedom, by Wilson and Hilferty's cube-root approximation (within a
// few per cent of the exact point from 2 degrees of freedom up).
double chi_square_limit(double dof) {
  const double z = 4.753;  // the normal's upper 1e-6 point
  const double c = 2 / (9 * dof);
  return dof * std::pow(1 - c + z * std::sqrt(c), 3);
}

// sqrt(n) times the largest gap at fixed points: P(> 2.63) <= 2 exp(-2
// 2.63^2) ~ 1e-6 by the Kolmogorov tail (a bound for a subset of points).
const double kGapLimit = 2.63;

struct Fit {
  double chi_square, chi_limit, gap;
};

Fit fit(const std::vector<double>& x, const std::vector<double>& edges,
        const std::vector<double>& below) {
  std::vector<double> count(edges.size() + 1, 0);
  for (double v : x)
    count[std::upper_bound(edges.begin(), edges.end(), v) - edges.begin()] += 1;
  const double n = static_cast<double>(x.size());
  Fit f{0, chi_square_limit(static_cast<double>(edges.size())), 0};
  double seen = 0;
  for (std::size_t j = 0; j <= edges.size(); ++j) {
    const double lo = j == 0 ? 0 : below[j - 1];
    const double hi = j == edges.size() ? 1 : below[j];
    const double expected = n * (hi - lo);
    f.chi_square += (count[j] - expected) * (count[j] - expected) / expected;
    seen += count[j];
    if (j < edges.size()) f.gap = std::max(f.gap, std::fabs(seen / n - hi) * std::sqrt(n));
  }
  return f;
}

TEST(Samplers, DrawsFollowTheirExactDistributions) {
  for (const FitCase& c : fit_cases) {
    SCOPED_TRACE(c.reason);
    std::vector<double> x = draws(c, kDraws, kKey);
    Fit f = fit(x, c.edges, c.below);
    EXPECT_LT(f.chi_square, f.chi_limit) << "bins " << c.edges.size() + 1;
    EXPECT_LT(f.gap, kGapLimit);
  }
}

// The same draws from a second key: the pass is not one lucky stream.
TEST(Samplers, DrawsFollowTheirExactDistributionsAtAnotherKey) {
  for (const FitCase& c : fit_cases) {
    SCOPED_TRACE(c.reason);
    Fit f = fit(draws(c, kDraws, 0xC0FFEE), c.edges, c.below);
    EXPECT_LT(f.chi_square, f.chi_limit);
    EXPECT_LT(f.gap, kGapLimit);
  }
}

TEST(Samplers, ParametersTheyCannotUseGiveNaN) {
  Stream st(kKey, 0);
  Normal normal;
  for (double a : {0.0, -1.0, -inf, inf, nan_}) {
    SCOPED_TRACE(a);
    double log_g = 0;
    EXPECT_TRUE(std::isnan(samplers::gamma(st, normal, a, &log_g)));
    EXPECT_TRUE(std::isnan(log_g));
  }
  for (double lambda : {-1e-300, -1.0, inf, nan_}) {
    SCOPED_TRACE(lambda);
    EXPECT_TRUE(std::isnan(samplers::poisson(st, lambda)));
  }
  EXPECT_EQ(samplers::poisson(st, 0), 0);
  double x[3];
  const double alpha[3] = {1, 0, 2};
  samplers::dirichlet(st, normal, alpha, 1, 3, x, 1);
  for (double v : x)
    EXPECT_TRUE(std::isnan(v)) << "a zero alpha makes the row NaN";
  double l[9], work[9], w[9];
  ASSERT_TRUE(samplers::cholesky(kSigma, 3, l));
  for (double nu : {2.0, 1.0, nan_, inf}) {
    samplers::wishart(st, normal, l, 3, nu, work, w);
    for (double v : w)
      EXPECT_TRUE(std::isnan(v)) << "nu = " << nu << " is not above d - 1 = 2";
  }
}

// Shapes at the ends of the range: the boost's log stays finite down to the
// smallest subnormal shape, where every draw underflows; the largest shapes
// draw near a with the spread sqrt(a).
TEST(Samplers, GammaAtTheEndsOfItsShapes) {
  Stream st(kKey, 1);
  Normal normal;
  for (double a : {1e-300, 4.9406564584124654e-324}) {
    SCOPED_TRACE(a);
    for (int i = 0; i < 1000; ++i) {
      double log_g;
      double g = samplers::gamma(st, normal, a, &log_g);
      ASSERT_TRUE(std::isfinite(log_g) || log_g == -inf);
      // log G = log G(1 + a) + log(U) / a, below -1e300 save for U within
      // 1e-300 of 1, which the generator cannot draw.
      ASSERT_LT(log_g, -1e280);
      ASSERT_EQ(g, 0);
    }
  }
  {
    const double a = 1e15;
    double sum = 0, sum2 = 0;
    const int n = 10000;
    for (int i = 0; i < n; ++i) {
      double z = (samplers::gamma(st, normal, a) - a) / std::sqrt(a);
      sum += z;
      sum2 += z * z;
    }
    // The standardised draws: mean 0 and variance 1 within 6 standard errors.
    EXPECT_LT(std::fabs(sum / n), 6 / std::sqrt(n));
    EXPECT_LT(std::fabs(sum2 / n - 1), 6 * std::sqrt(2.0 / n));
  }
  // At a = 1e300 the spread, 1e150, is far below an ulp of a: every draw
  // is a to the last bits, and the loop ends (its test does not cancel).
  for (int i = 0; i < 1000; ++i)
    ASSERT_NEAR(samplers::gamma(st, normal, 1e300) / 1e300, 1, 1e-14);
}

TEST(Samplers, PoissonAtTheLargestMeans) {
  Stream st(kKey, 2);
  for (double lambda : {1e12, 1e15}) {
    SCOPED_TRACE(lambda);
    double sum = 0, sum2 = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
      double k = samplers::poisson(st, lambda);
      ASSERT_EQ(k, std::floor(k));
      double z = (k - lambda) / std::sqrt(lambda);
      sum += z;
      sum2 += z * z;
    }
    EXPECT_LT(std::fabs(sum / n), 6 / std::sqrt(n));
    EXPECT_LT(std::fabs(sum2 / n - 1), 6 * std::sqrt(2.0 / n));
  }
}

// The log pmf that PTRS accepts on, against mpmath at points where the
// direct form k log(lambda) - lambda - log(k!) loses every digit.
TEST(Samplers, PoissonLogPmfAtLargeMeans) {
  const struct {
    const char* reason;
    double k, lambda, log_pmf;
  } rows[] = {
#include "../reference/poisson_log_pmf.inc"
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.reason);
    // 4e-14: the 1e-14 of Stirling's error below k = 16 (stirling_error's
    // bound) and a few ulps of the terms of about 20.
    EXPECT_NEAR(samplers::poisson_log_pmf(r.k, r.lambda), r.log_pmf, 4e-14);
  }
}

// The remainder in the gamma sampler's acceptance test, against mpmath: its
// series where the direct form would cancel (at a = 1e300, w = c x is near
// 1e-150 and the direct form is 0), the direct form beyond |w| = 1/8.
TEST(Samplers, GammaAcceptanceRemainder) {
  const struct {
    double w, tail;
  } rows[] = {
#include "../reference/log1p_tail.inc"
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.w);
    // 1e-12: the direct form's loss of 3 digits of 16 at |w| = 1/8.
    EXPECT_NEAR(samplers::log1p_tail(r.w), r.tail, 1e-12 * std::fabs(r.tail));
  }
}

// The draw and its log agree (the log is taken from the same d and w, not
// from the draw): within a few ulps for every shape whose draw is normal.
TEST(Samplers, GammaDrawIsTheExponentialOfItsLog) {
  Stream st(kKey, 9);
  Normal normal;
  for (double a : {0.01, 0.5, 1.0, 2.5, 1e3, 1e8, 1e300}) {
    SCOPED_TRACE(a);
    for (int i = 0; i < 10000; ++i) {
      double log_g;
      const double g = samplers::gamma(st, normal, a, &log_g);
      if (g < 1e-300) continue;
      // exp of a log near 690 (a = 1e300) carries 690 ulps of the log.
      ASSERT_NEAR(std::exp(log_g) / g, 1, 1000 * 2.2e-16);
    }
  }
}

// Lemire's rejection: for range 3 2^62 the high word alone would give the
// values 0 mod 3 twice the words of the others (probability 1/2, not 1/3).
TEST(Samplers, BoundedIntegersAreExactlyUniform) {
  const struct {
    const char* reason;
    uint64_t range;
    uint64_t bins;  // the draws binned by value * bins / range (or mod 3)
    bool modulo_3;
  } cases[] = {
      {"range 3 2^62 by residue mod 3: the rejection's own case", 3ull << 62, 3, true},
      {"range 2^53 by its top 6 bits", 1ull << 53, 64, false},
      {"range 10", 10, 10, false},
      {"range 1: always 0", 1, 1, false},
  };
  Stream st(kKey, 3);
  const std::size_t n = 300000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    std::vector<double> count(c.bins, 0);
    for (std::size_t i = 0; i < n; ++i) {
      uint64_t v = samplers::bounded(st, c.range);
      ASSERT_LT(v, c.range);
      uint64_t bin = c.modulo_3 ? v % 3
                                : static_cast<uint64_t>(static_cast<double>(v) /
                                                        static_cast<double>(c.range) * c.bins);
      count[bin] += 1;
    }
    if (c.bins == 1) continue;
    double chi = 0, expected = static_cast<double>(n) / c.bins;
    for (double k : count)
      chi += (k - expected) * (k - expected) / expected;
    EXPECT_LT(chi, chi_square_limit(static_cast<double>(c.bins - 1)));
  }
}

// Every one of the 24 permutations of 4 equally often; and the map of
// positions gives the draws of the full array, bit for bit.
TEST(Samplers, PermutationsAreUniform) {
  Stream st(kKey, 4);
  std::vector<double> count(24, 0);
  const std::size_t n = 240000;
  double p[4];
  for (std::size_t i = 0; i < n; ++i) {
    samplers::permutation(st, 4, 4, p, nullptr, p);
    // The permutation's rank by its Lehmer code.
    int rank = 0;
    for (int a = 0; a < 4; ++a) {
      int smaller = 0;
      for (int b = a + 1; b < 4; ++b)
        smaller += p[b] < p[a];
      rank = rank * (4 - a) + smaller;
    }
    count[rank] += 1;
  }
  double chi = 0, expected = n / 24.0;
  for (double k : count)
    chi += (k - expected) * (k - expected) / expected;
  EXPECT_LT(chi, chi_square_limit(23));
}

TEST(Samplers, PermutationByMapEqualsTheFullShuffle) {
  const struct {
    uint64_t n, k;
  } cases[] = {{1000, 10}, {1000, 999}, {1 << 20, 3000}, {7, 0}, {1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << " " << c.k);
    std::vector<double> full(c.n), by_full(c.k), by_map(c.k);
    Stream a(kKey, 5), b(kKey, 5);
    samplers::permutation(a, c.n, c.k, full.data(), nullptr, by_full.data());
    std::size_t slots = 2;
    while (slots < 2 * c.k)
      slots *= 2;
    std::vector<uint64_t> memory(slots);
    samplers::PositionMap map(memory.data(), slots);
    samplers::permutation(b, c.n, c.k, nullptr, &map, by_map.data());
    EXPECT_EQ(by_full, by_map);
    std::vector<double> sorted = by_map;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
  }
  // The largest n, where only the map fits: distinct values in 1..n.
  Stream st(kKey, 6);
  std::vector<uint64_t> memory(16);
  samplers::PositionMap map(memory.data(), 16);
  double p[5];
  samplers::permutation(st, 2147483647, 5, nullptr, &map, p);
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(p[i] >= 1 && p[i] <= 2147483647 && p[i] == std::floor(p[i]));
    for (int j = 0; j < i; ++j)
      EXPECT_NE(p[i], p[j]);
  }
}

// Every row a point of the simplex, whatever the shapes: entries in [0, 1]
// summing to 1 within K ulps; and the covariance of two components.
TEST(Samplers, DirichletRowsArePointsOfTheSimplex) {
  const std::vector<double> alphas[] = {{1e-3, 1e-3, 1e-3},
                                        {1e-300, 1e-300},
                                        {4.9406564584124654e-324, 1.0, 1e-200},
                                        // every log -Inf: a vertex
                                        {4.9406564584124654e-324, 1e-320, 2e-310},
                                        {1e8, 1e-8, 1},
                                        {0.5, 1, 2.5, 7, 1e3}};
  Stream st(kKey, 7);
  Normal normal;
  for (const auto& alpha : alphas) {
    SCOPED_TRACE(alpha[0]);
    double x[5];
    for (int i = 0; i < 2000; ++i) {
      samplers::dirichlet(st, normal, alpha.data(), 1, alpha.size(), x, 1);
      double sum = 0;
      for (std::size_t j = 0; j < alpha.size(); ++j) {
        ASSERT_TRUE(x[j] >= 0 && x[j] <= 1) << x[j];
        sum += x[j];
      }
      ASSERT_LE(std::fabs(sum - 1), alpha.size() * std::numeric_limits<double>::epsilon());
    }
  }
  // Cov(X_0, X_1) = -a0 a1 / (s^2 (s + 1)), s the sum of alpha.
  const double alpha[3] = {0.5, 1, 2.5};
  const double s = 4;
  const int n = 400000;
  double m0 = 0, m1 = 0, m01 = 0;
  for (int i = 0; i < n; ++i) {
    double x[3];
    samplers::dirichlet(st, normal, alpha, 1, 3, x, 1);
    m0 += x[0];
    m1 += x[1];
    m01 += x[0] * x[1];
  }
  const double cov = m01 / n - (m0 / n) * (m1 / n);
  const double exact = -alpha[0] * alpha[1] / (s * s * (s + 1));
  // The product's spread is below its largest value 1/4 over sqrt(n).
  EXPECT_NEAR(cov, exact, 6 * 0.25 / std::sqrt(n));
}

// E W = nu sigma; Var W_ij = nu (sigma_ij^2 + sigma_ii sigma_jj).
TEST(Samplers, WishartMeanAndVariance) {
  double l[9], work[9], w[9];
  ASSERT_TRUE(samplers::cholesky(kSigma, 3, l));
  Stream st(kKey, 8);
  Normal normal;
  const double nu = 4.5;
  const int n = 200000;
  double sum[9] = {}, sum2[9] = {};
  for (int i = 0; i < n; ++i) {
    samplers::wishart(st, normal, l, 3, nu, work, w);
    for (int e = 0; e < 9; ++e) {
      sum[e] += w[e];
      sum2[e] += w[e] * w[e];
    }
    ASSERT_EQ(w[1], w[3]);
    ASSERT_EQ(w[2], w[6]);
    ASSERT_EQ(w[5], w[7]);
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      SCOPED_TRACE(testing::Message() << "entry " << i << "," << j);
      const int e = i + 3 * j;
      const double var = nu * (kSigma[e] * kSigma[e] + kSigma[i * 4] * kSigma[j * 4]);
      const double mean = sum[e] / n;
      EXPECT_NEAR(mean, nu * kSigma[e], 6 * std::sqrt(var / n));
      // The variance estimate within 5%: its relative standard error is
      // about sqrt((kurtosis - 1) / n) < 0.01 here.
      EXPECT_NEAR(sum2[e] / n - mean * mean, var, 0.05 * var);
    }
}

TEST(Samplers, CholeskyRefusesWhatIsNotSymmetricPositiveDefinite) {
  const struct {
    const char* reason;
    std::vector<double> s;
    bool ok;
  } cases[] = {
      {"positive definite", {4, 2, 2, 3}, true},
      {"not symmetric", {4, 2, 2.0000000001, 3}, false},
      {"singular", {1, 1, 1, 1}, false},
      {"indefinite", {1, 2, 2, 1}, false},
      {"negative diagonal", {-1, 0, 0, 1}, false},
      {"NaN", {nan_, 0, 0, 1}, false},
      {"Inf", {inf, 0, 0, 1}, false},
      {"1x1 positive", {2}, true},
      {"1x1 zero", {0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    std::size_t d = c.s.size() == 4 ? 2 : 1;
    double l[4];
    EXPECT_EQ(samplers::cholesky(c.s.data(), d, l), c.ok);
  }
}

// Streams: each block's from its own SplitMix64 counters, so the blocks of
// one key, and the same block of two keys, start apart.
TEST(Samplers, BlocksHaveTheirOwnStreams) {
  std::vector<uint64_t> first;
  for (uint64_t key : {uint64_t{0}, uint64_t{1}, kKey})
    for (uint64_t b = 0; b < 100; ++b) {
      Stream st(key, b);
      first.push_back(st.next());
    }
  std::sort(first.begin(), first.end());
  EXPECT_TRUE(std::adjacent_find(first.begin(), first.end()) == first.end());
  // A uniform is an odd multiple of 2^-53; the key keeps 52 bits of each.
  EXPECT_EQ(samplers::key_from_uniforms(0x1p-53, 0x1p-53), 0u);
  EXPECT_EQ(samplers::key_from_uniforms(1 - 0x1p-53, 0x1p-53), 0xFFFFFFFFFFFFFull << 12);
}

}  // namespace

// The ziggurats' tables (scripts/maintainer/ziggurat_tables.py) against the equations
// that define them, so an entry off by far less than a draw test can see
// (a 1% error of one layer moves 1e-4 of the mass) still fails: every layer
// i >= 1 of area x_i (f(x_{i+1}) - f(x_i)) = v, f_i = f(x_i), the base
// x_0 f(r) = v = r f(r) + (the tail's area), the top layer reaching f = 1
// at x_N = 0.
// 1e-13: the roundings of the 17-digit entries and of exp, measured at most
// 1.4e-14 (the differences of f near the top lose a digit).
TEST(Samplers, ZigguratLayersHaveEqualAreas) {
  using namespace samplers::tables;
  const double pi = 3.14159265358979323846;
  const struct {
    const char* reason;
    int layers;
    const double *x, *f;
    double r, v, tail;
    double (*density)(double);
  } rows[] = {
      {"normal, exp(-x^2/2)", 128, kNormalX, kNormalF, kNormalR, kNormalV,
       std::sqrt(pi / 2) * std::erfc(kNormalR / std::sqrt(2.0)),
       [](double x) { return std::exp(-x * x / 2); }},
      {"exponential, exp(-x)", 256, kExponentialX, kExponentialF, kExponentialR, kExponentialV,
       std::exp(-kExponentialR), [](double x) { return std::exp(-x); }},
  };
  const double tol = 1e-13;
  for (const auto& z : rows) {
    SCOPED_TRACE(z.reason);
    EXPECT_EQ(z.x[1], z.r);
    EXPECT_EQ(z.x[z.layers], 0);
    EXPECT_NEAR(z.x[0] * z.density(z.r) / z.v, 1, tol);
    EXPECT_NEAR((z.r * z.density(z.r) + z.tail) / z.v, 1, tol);
    for (int i = 0; i <= z.layers; ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(z.f[i] / z.density(z.x[i]), 1, tol);
      if (i >= 1 && i < z.layers) {
        EXPECT_NEAR(z.x[i] * (z.f[i + 1] - z.f[i]) / z.v, 1, tol);
      }
    }
  }
}

// Stirling's error below 16, where it comes from the table, against
// log(k!) summed directly (exact to a few ulps of about 30).
TEST(Samplers, StirlingErrorTableMatchesLogFactorials) {
  double log_factorial = 0;
  for (int k = 1; k < 16; ++k) {
    log_factorial += std::log(static_cast<double>(k));
    const double stirling = (k + 0.5) * std::log(static_cast<double>(k)) - k + 0.91893853320467274;
    EXPECT_NEAR(samplers::stirling_error(k), log_factorial - stirling, 1e-14) << k;
  }
}
