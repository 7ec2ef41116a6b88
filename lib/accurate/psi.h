/*
 * psi.h -- the polygamma functions of every order to full double accuracy.
 *
 * polygamma(k, x) = psi^(k)(x), the k-th derivative of digamma, for every
 * whole k >= 0 and every double x. It is the accurate companion of util's
 * digamma, trigamma and tetragamma, whose shorter series are kept for the
 * plug-ins that rely on their exact bits; polygamma(0, x), polygamma(1, x)
 * and polygamma(2, x) are the same functions to within a few units in the
 * last place.
 *
 * Like util, it reports trouble only through the value it returns and keeps
 * no state, so any thread may call it. Usable from C and C++.
 */
#ifndef PSI_H
#define PSI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* psi^(k)(x). NaN for k < 0 or x NaN or -inf; at the poles (x = 0, -1,
 * -2, ...) +inf for odd k; for even k, where the limits from the two sides
 * differ, -inf at +0 and +inf at -0 (the side the sign of zero names) and
 * NaN at the negative whole numbers. */
double polygamma(int32_t k, double x);

#ifdef __cplusplus
}
#endif

#endif /* PSI_H */
