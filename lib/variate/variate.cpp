// The generator is xoshiro256** of D. Blackman and S. Vigna, "Scrambled linear pseudorandom number
// generators", ACM Transactions on Mathematical Software 47(4), 2021 (preprint 2018). Its 256-bit
// state is filled from the seed triple by SplitMix64 of G. L. Steele, D. Lea and C. H. Flood, "Fast
// splittable pseudorandom number generators", OOPSLA 2014, as Vigna recommends for seeding
// xoshiro. Everything is uint64_t arithmetic, so 32-bit x86 computes the same values as x86-64.

#include "variate/variate.h"

#include <cstdint>

namespace {

constexpr int32_t kDefaultSeed[3] = {1, 2, 3};

struct Generator {
  int32_t seed[3];  // as SetSeed received it
  uint64_t s[4];    // xoshiro256** state
};

constexpr uint64_t Rotl(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

// One SplitMix64 step: advance the Weyl counter *x by the golden-ratio increment and return the
// counter scrambled by a bijection of 64-bit words.
constexpr uint64_t SplitMix64(uint64_t* x) {
  *x += 0x9E3779B97F4A7C15u;
  uint64_t z = *x;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

// The seed is packed into two words, a:b (a in the high half) and c. SplitMix64 runs from c and
// gives state words 2 and 3; its last output is xored into a:b, and SplitMix64 runs again from
// that counter for words 0 and 1. Word 1, the only one the first draw reads, so depends on the
// whole triple. The map is one-to-one: word 2 fixes c, hence word 3, and word 0 then fixes a:b;
// different seeds give different states. Words 2 and 3 come from distinct counters through the
// bijective scrambler, so they differ and the state is never the all-zero one xoshiro must avoid.
constexpr Generator Seeded(int32_t a, int32_t b, int32_t c) {
  Generator g{{a, b, c}, {}};
  uint64_t x = static_cast<uint32_t>(c);
  g.s[2] = SplitMix64(&x);
  g.s[3] = SplitMix64(&x);
  x = ((uint64_t{static_cast<uint32_t>(a)} << 32) | static_cast<uint32_t>(b)) ^ g.s[3];
  g.s[0] = SplitMix64(&x);
  g.s[1] = SplitMix64(&x);
  return g;
}

// Computed at compile time, so the default seed is in force from load without any initialiser.
constexpr Generator kDefault = Seeded(kDefaultSeed[0], kDefaultSeed[1], kDefaultSeed[2]);

Generator generator = kDefault;

uint64_t Next() {
  uint64_t* s = generator.s;
  const uint64_t result = Rotl(s[1] * 5, 7) * 9;
  const uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

}  // namespace

extern "C" {

void SetSeed(int32_t a, int32_t b, int32_t c) {
  generator = Seeded(a, b, c);
}

void GetSeed(int32_t* a, int32_t* b, int32_t* c) {
  *a = generator.seed[0];
  *b = generator.seed[1];
  *c = generator.seed[2];
}

void ResetSeed(void) {
  generator = kDefault;
}

// The top 52 bits k of a draw give (2k + 1) * 2^-53, in [2^-53, 1 - 2^-53]. The odd integer is
// below 2^53 and the scale a power of two, so the conversion is exact on every FPU, x87 included.
// ((x >> 11) + 0.5) * 2^-53 would not be: k + 0.5 needs 54 bits and the top value rounds to 1.
double Uniform(void) {
  return static_cast<double>((Next() >> 11) | 1) * 0x1p-53;
}

}  // extern "C"
