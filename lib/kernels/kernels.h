// kernels.h -- the polygamma functions, and log_multigamma for one d, over
// whole arrays, with vector kernels where the machine has them.
//
// Each call fills out[i] = f(in[i]) for i in [0, n), every result the same
// bits as the library's scalar f (util.h's fast forms, psi.h's
// polygamma(k, x) for polygammaK, loggamma.h's log_multigamma(x, d) at the
// call's d): the kernels for positive arguments use
// AVX2 lanes but the same IEEE operations in the same order per element,
// with no fused multiply-add, and hand every other argument (the
// small-argument formula, zero, negative, infinite, NaN) to the scalar
// function.
// The vector kernels run when the processor has AVX2 (asked once, with
// __builtin_cpu_supports) on a 64-bit build, unless the environment variable
// NUMTOOLBOX_KERNELS is "scalar" when first asked; otherwise the scalar
// functions run in a plain loop. in and out may be the same array but must
// not otherwise overlap. Safe to call from several threads at once.
#ifndef KERNELS_KERNELS_H
#define KERNELS_KERNELS_H

#include <cstddef>
#include <cstdint>

namespace kernels {

void digamma(const double* in, double* out, std::size_t n);
void trigamma(const double* in, double* out, std::size_t n);
void tetragamma(const double* in, double* out, std::size_t n);

// The same for psi.h's accurate polygamma(k, x) of orders k = 0, 1, 2.
void polygamma0(const double* in, double* out, std::size_t n);
void polygamma1(const double* in, double* out, std::size_t n);
void polygamma2(const double* in, double* out, std::size_t n);

// loggamma.h's log_multigamma(x, d) over the array x for one d:
// out[i] = log_multigamma(in[i], d), its series path (2 to 10 terms, x below
// 2^50) in vector lanes (multigamma.cpp).
void log_multigamma(const double* in, double d, double* out, std::size_t n);

// loggamma.h's log_rising_all(x, n, ...) over the array x for one n:
// p[i], d1[i] and d2[i] (those arrays that are not null) of in[i], in
// vector lanes for x in the templates' domain (rising.cpp). The arrays
// must not overlap in.
void log_rising(const double* in, int32_t n, double* p, double* d1, double* d2, std::size_t count);

// Whether the calls above take the vector kernels.
bool vector_active();

// For tests and benchmarks: each path by name, whatever the selection. The
// avx2 ones exist on 64-bit builds and run only where avx2_supported().
bool avx2_supported();
void digamma_scalar(const double* in, double* out, std::size_t n);
void trigamma_scalar(const double* in, double* out, std::size_t n);
void tetragamma_scalar(const double* in, double* out, std::size_t n);
void polygamma0_scalar(const double* in, double* out, std::size_t n);
void polygamma1_scalar(const double* in, double* out, std::size_t n);
void polygamma2_scalar(const double* in, double* out, std::size_t n);
void log_multigamma_scalar(const double* in, double d, double* out, std::size_t n);
void log_rising_scalar(const double* in, int32_t n, double* p, double* d1, double* d2,
                       std::size_t count);
#if defined(__x86_64__)
#define KERNELS_HAVE_AVX2 1
void digamma_avx2(const double* in, double* out, std::size_t n);
void trigamma_avx2(const double* in, double* out, std::size_t n);
void tetragamma_avx2(const double* in, double* out, std::size_t n);
void polygamma0_avx2(const double* in, double* out, std::size_t n);
void polygamma1_avx2(const double* in, double* out, std::size_t n);
void polygamma2_avx2(const double* in, double* out, std::size_t n);
void log_multigamma_avx2(const double* in, double d, double* out, std::size_t n);
void log_rising_avx2(const double* in, int32_t n, double* p, double* d1, double* d2,
                     std::size_t count);
#endif

}  // namespace kernels

#endif  // KERNELS_KERNELS_H
