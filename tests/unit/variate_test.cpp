#include "variate/variate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using Seed = std::array<int32_t, 3>;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr Seed kDefault = {1, 2, 3};

Seed Current() {
  Seed s;
  GetSeed(&s[0], &s[1], &s[2]);
  return s;
}

void Set(const Seed& s) {
  SetSeed(s[0], s[1], s[2]);
}

std::vector<double> Draws(int n) {
  std::vector<double> u(n);
  for (double& x : u)
    x = Uniform();
  return u;
}

// Taken before any test runs, so it sees the library exactly as loaded.
const Seed kSeedAtLoad = Current();
const std::vector<double> kDrawsAtLoad = Draws(5);

const Seed kSeeds[] = {{0, 0, 0},          {1, 2, 3},          {-1, -2, -3},
                       {kMin, kMin, kMin}, {kMax, kMax, kMax}, {kMin, kMax, 0},
                       {kMax, kMin, -1},   {0, 0, kMin},       {7, -7, 123456789}};

TEST(VariateTest, DefaultSeedAtLoadAndAfterReset) {
  EXPECT_EQ(kSeedAtLoad, kDefault);
  Set({4, 5, 6});
  ResetSeed();
  EXPECT_EQ(Current(), kDefault);
  // The default sequence restarts on reset and is the one its triple gives.
  EXPECT_EQ(Draws(5), kDrawsAtLoad);
  Set(kDefault);
  EXPECT_EQ(Draws(5), kDrawsAtLoad);
}

TEST(VariateTest, GetSeedReportsWhatSetSeedReceived) {
  for (const Seed& s : kSeeds) {
    Set(s);
    EXPECT_EQ(Current(), s);
    Draws(3);
    EXPECT_EQ(Current(), s) << "draws changed the seed";
  }
}

TEST(VariateTest, SameSeedRestartsSameSequence) {
  for (const Seed& s : kSeeds) {
    Set(s);
    const std::vector<double> first = Draws(8);
    Set(s);
    EXPECT_EQ(Draws(8), first) << s[0] << " " << s[1] << " " << s[2];
  }
}

TEST(VariateTest, DifferentSeedsGiveDifferentDraws) {
  // One-component changes, permutations and sign or bit-pattern neighbours of each other. Every
  // draw is compared, the first included: it reads only part of the state, which must still
  // depend on the whole triple.
  const Seed seeds[] = {{1, 2, 3},    {1, 2, 4},    {1, 3, 3},    {2, 2, 3},    {1, 3, 2},
                        {2, 1, 3},    {2, 3, 1},    {3, 1, 2},    {3, 2, 1},    {0, 0, 0},
                        {0, 0, 1},    {0, 1, 0},    {1, 0, 0},    {0, 0, -1},   {0, -1, 0},
                        {-1, 0, 0},   {-1, -1, -1}, {kMin, 0, 0}, {0, kMin, 0}, {0, 0, kMin},
                        {kMax, 0, 0}, {0, 0, kMax}};
  std::vector<std::vector<double>> draws;
  for (const Seed& s : seeds) {
    Set(s);
    draws.push_back(Draws(3));
  }
  for (size_t i = 0; i < draws.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      // Equal draws by chance have probability 2^-52.
      for (size_t k = 0; k < draws[i].size(); ++k) {
        EXPECT_NE(draws[i][k], draws[j][k]) << "seeds " << i << " and " << j << ", draw " << k;
      }
    }
  }
}

TEST(VariateTest, DrawsLieStrictlyInsideUnitInterval) {
  for (const Seed& s : kSeeds) {
    Set(s);
    for (int i = 0; i < 100000; ++i) {
      const double u = Uniform();
      ASSERT_GT(u, 0.0);
      ASSERT_LT(u, 1.0);
    }
  }
}

// The single form of a draw: the middle of the 2^-23 interval holding it,
// so the ends of Uniform's range stay inside (0, 1) where rounding the draw
// to the nearest single would reach 1.
TEST(VariateTest, UniformSingleKeepsTheOpenInterval) {
  const struct {
    const char* reason;
    double u;
    float single;
  } cases[] = {
      {"the least draw, 2^-53", 0x1p-53, 0x1p-24f},
      {"the largest draw, 1 - 2^-53: not 1", 1 - 0x1p-53, 1 - 0x1p-24f},
      {"above 1 - 2^-25, where the nearest single is 1", 1 - 0x1p-26, 1 - 0x1p-24f},
      {"a half", 0.5, 0.5f + 0x1p-24f},
      {"just below an interval's end", 0x1p-23 - 0x1p-53, 0x1p-24f},
      {"an interval's start", 0x1p-23 + 0x1p-53, 3 * 0x1p-24f},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UniformSingle(c.u), c.single) << c.reason;
}

// The single draws' distribution against the uniform one on (0, 1): the
// Kolmogorov-Smirnov distance of 10^6 draws at a fixed seed below 1.63 /
// sqrt(n) (1% level); the single draws' own discreteness adds 2^-24. A
// draw scaled by 0.99 moves the distance to 0.01, eight times the bound.
TEST(VariateTest, UniformSingleIsUniform) {
  const std::size_t n = 1000000;
  std::vector<float> v(n);
  SetSeed(11, 12, 13);
  for (float& s : v)
    s = UniformSingle(Uniform());
  std::sort(v.begin(), v.end());
  double distance = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double x = v[i];
    distance = std::max(
        distance, std::max(static_cast<double>(i + 1) / n - x, x - static_cast<double>(i) / n));
  }
  EXPECT_LT(distance, 1.63 / std::sqrt(static_cast<double>(n)) + 0x1p-24);
  ResetSeed();
}

TEST(VariateTest, MatchesPublishedGenerator) {
  // Printed by scripts/maintainer/variate_reference.py, an independent transcription of SplitMix64 and
  // xoshiro256** checked there against their published outputs; exact, as every draw is.
  const struct {
    Seed seed;
    std::vector<double> draws;
  } cases[] = {
      {{1, 2, 3},
       {0x1.e2146df1d2e7cp-3, 0x1.50a4a4380abc1p-1, 0x1.cd9f2fcc997aep-2, 0x1.488d9b8c460f2p-2,
        0x1.d9b4fc366cc7cp-3}},
      {{kMin, -1, kMax},
       {0x1.f0ed9c3966233p-1, 0x1.4ed6fa7b25d0ep-2, 0x1.14f302e96637cp-3, 0x1.ff919a8f1b1dfp-1,
        0x1.8322687a65e9ep-2}},
      // A negative third element: c enters as its 32-bit pattern, where a
      // sign-extending conversion would start SplitMix64 from another counter.
      {{5, 6, -7},
       {0x1.c90e7bfa472dbp-1, 0x1.506b33f8c2a97p-1, 0x1.641b5a4886e8fp-1, 0x1.54b825f1aada4p-3,
        0x1.ef7cede876e0cp-3}},
  };
  for (const auto& c : cases) {
    Set(c.seed);
    EXPECT_EQ(Draws(5), c.draws) << c.seed[0] << " " << c.seed[1] << " " << c.seed[2];
  }
}

}  // namespace
