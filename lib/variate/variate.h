// variate: the toolbox's random-number library.
//
// One generator, kept in the library's static storage, driven by a seed that is a triple of signed
// 32-bit integers. The seed in force is the triple last given to SetSeed, or the default seed
// (1, 2, 3) when the library is loaded and after ResetSeed. Setting a seed, or resetting it,
// restarts the sequence of draws: the same seed always gives the same draws.
//
// The state is not locked: callers use the library from one thread, one call at a time (the host
// runs one command at a time).
//
// Usable from C and C++; only the functions below are exported from the shared library.

#ifndef VARIATE_VARIATE_H_
#define VARIATE_VARIATE_H_

#include <stdint.h>

#if defined(__GNUC__)
#define VARIATE_API __attribute__((visibility("default")))
#else
#define VARIATE_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Makes (a, b, c) the seed and restarts the sequence from it. Every triple is accepted, (0, 0, 0)
// included, and different triples give different sequences.
VARIATE_API void SetSeed(int32_t a, int32_t b, int32_t c);

// Writes the seed in force, in SetSeed's order, to *a, *b and *c (all three must be valid). Draws
// do not change it.
VARIATE_API void GetSeed(int32_t* a, int32_t* b, int32_t* c);

// Makes the default seed (1, 2, 3) the seed in force and restarts its sequence.
VARIATE_API void ResetSeed(void);

// Returns the next draw, uniform on the open interval (0, 1): an odd multiple of 2^-53, so never 0
// and never 1. The values are the same on every platform (x86-64 and 32-bit x86 alike).
VARIATE_API double Uniform(void);

// The single-precision form of a draw u of Uniform: its top 23 bits j (u lies in
// [j 2^-23, (j + 1) 2^-23)) give the odd multiple (2j + 1) 2^-24, the middle of that interval,
// which a float holds exactly. So each of the 2^23 values is equally likely, and the draw is on
// the open interval (0, 1) as Uniform's: never 0 and never 1 (rounding u to the nearest float
// would give 1 for u above 1 - 2^-25).
static inline float UniformSingle(double u) {
  const double scale = 8388608.0;         /* 2^23 */
  const int32_t j = (int32_t)(u * scale); /* u * 2^23 is exact, in [0, 2^23) */
  return (float)(((double)j + 0.5) / scale);
}

#ifdef __cplusplus
}
#endif

#endif  // VARIATE_VARIATE_H_
