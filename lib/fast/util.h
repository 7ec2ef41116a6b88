/*
 * util.h -- special functions in double precision for the toolbox's
 * plug-ins: polygamma, log-gamma, log-sum and log-sum-exp, the log rising
 * factorial and sorted membership.
 *
 * Every function accepts every double and reports trouble only through the
 * value it returns (NaN or an infinity), never through an error. Counts of
 * terms are signed 32-bit integers and must not be negative; a negative count
 * gives NaN and leaves every table as it was. Array lengths are unsigned:
 * size_t for logsumexp, 32-bit for ismember_sorted. Usable from C and C++.
 *
 * Threads: every function but ismember_sorted may be called from several
 * threads at once. The cached Pochhammer forms keep one table per thread, so
 * threads never see each other's entries; but a table extended from entry m
 * carries its factor as (x + m) - 1 rather than by adding 1.0 from x, so
 * the last bit of a cached value can depend on the calls the same thread
 * made before with the same x (di_pochhammer(3.663705424886265, 66) differs
 * after di_pochhammer(x, 64)). A caller that needs the bits of one
 * sequential pass keeps its calls on one thread in that order, or splits
 * them where a table starts again: a call with a count from 1 to
 * UTIL_POCHHAMMER_TABLE_COUNTS and an x that is not == the x of the call
 * before it with such a count (on that thread, to that function) starts the
 * table again, and from there on the values depend on nothing that came
 * before; a count of 0 or above UTIL_POCHHAMMER_TABLE_COUNTS leaves the
 * table as it was.
 * ismember_sorted allocates through the host (mxCalloc), which only the
 * host's calling thread may use.
 */
#ifndef UTIL_H
#define UTIL_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Polygamma functions. */
double digamma(double x);    /* psi(x), the derivative of log Gamma(x) */
double trigamma(double x);   /* psi'(x) */
double tetragamma(double x); /* psi''(x) */

/* Log-gamma and log-sum. */
double gammaln(double x);            /* log Gamma(x) for x > 0 */
double gammaln2(double x, double d); /* log of the multivariate gamma of dimension d */
double logSum(double a, double b);   /* log(exp(a) + exp(b)) without overflow */
/* log(exp(x[0]) + exp(x[stride]) + ... + exp(x[(n-1) stride])) without overflow
 * or underflow; n and stride count elements, any n (0 gives -inf). */
double logsumexp(const double* x, size_t n, size_t stride);

/* The log rising factorial log (x)_n = log x(x+1)...(x+n-1) and its first and
 * second derivatives in x. The plain names keep a table of partial sums for
 * the last x they saw (one table each per thread, counts up to 200); the slow_ twins
 * keep nothing. Both sum term by term up to their cutover (200, 20) and take
 * a closed form in gammaln, digamma or trigamma beyond it. */
#define UTIL_POCHHAMMER_TABLE_COUNTS 200 /* the counts the tables hold */
double pochhammer(double x, int32_t n);
double slow_pochhammer(double x, int32_t n);
double di_pochhammer(double x, int32_t n);
double slow_di_pochhammer(double x, int32_t n);
double tri_pochhammer(double x, int32_t n);
double slow_tri_pochhammer(double x, int32_t n);

/* Flags, for each of the na ascending values of a, whether it occurs among
 * the nb ascending values of b. The na flags come from the host's mxCalloc
 * and belong to the caller. */
int32_t* ismember_sorted(const double* a, uint32_t na, const double* b, uint32_t nb);

#ifdef __cplusplus
}
#endif

#endif /* UTIL_H */
