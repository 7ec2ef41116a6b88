/*
 * loggamma.h -- the log-gamma family to full double accuracy: log |Gamma(x)|
 * with its sign, the log of the multivariate gamma function, the log rising
 * factorial with its first two derivatives, and the inverse of digamma.
 *
 * These are the accurate companions of util's gammaln, gammaln2 and
 * Pochhammer forms, which keep their shorter series and tables for the
 * plug-ins that rely on their exact bits. Every function here is a pure
 * function of its arguments: no tables filled at run time, no signgam, so any
 * thread may call any of them at any time. Like util, they report trouble
 * only through the value they return. Usable from C and C++.
 */
#ifndef LOGGAMMA_H
#define LOGGAMMA_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* log |Gamma(x)| for every double x. +inf at the poles (0 and the negative
 * whole numbers, every x <= -2^52) and at +-inf; NaN for NaN; +0 at 1 and 2. */
double loggamma(double x);

/* loggamma(x), with the sign of Gamma(x) (+1 or -1) in *sign: -1 on
 * (-1, 0), (-3, -2), ... and at -0, +1 elsewhere (poles, infinities and NaN
 * included). sign may not be null. */
double loggamma_sign(double x, int* sign);

/* log Gamma_d(x) = d(d-1)/4 log pi + sum over whole 0 <= i < d of
 * log Gamma(x - i/2), the log of the multivariate gamma function of
 * dimension d, summed with compensation. The terms are those of util's
 * gammaln2 (a fractional d adds ceil(d) terms, d <= 0 none): NaN once a
 * term's argument is negative, +inf once one is zero; NaN for d NaN or
 * d > 2^31 - 1. */
double log_multigamma(double x, double d);

/* log (x)_n = log x(x+1)...(x+n-1) and its first and second derivatives in
 * x, sum 1/(x + k) and -sum 1/(x + k)^2 over 0 <= k < n, for x >= 0 and
 * n >= 0. n = 0 gives 0; x = +-0 gives -inf, 1/x (+-inf) and -inf; x = +inf
 * gives +inf, +0 and -0 (and a second derivative that underflows is -0);
 * x < 0, x NaN or n < 0 give NaN. */
double log_rising(double x, int32_t n);
double log_rising_d1(double x, int32_t n);
double log_rising_d2(double x, int32_t n);

/* The three above at once: each of *p, *d1 and *d2 whose pointer is not null
 * receives log_rising, log_rising_d1 or log_rising_d2 of (x, n), the same
 * bits as each function alone, from one pass that shares what they have in
 * common (the factors x + k and their reciprocals; log1p(n/x) and 1/x
 * beyond the direct terms). */
void log_rising_all(double x, int32_t n, double* p, double* d1, double* d2);

/* The x > 0 with psi(x) = y, for every double y: +inf for y = +inf and for
 * y above about 709.78 (where the root overflows), +0 for y = -inf, NaN for
 * NaN; the root is subnormal for y below about -4.5e307. */
double invdigamma(double y);

#ifdef __cplusplus
}
#endif

#endif /* LOGGAMMA_H */
