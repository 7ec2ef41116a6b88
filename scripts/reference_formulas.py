"""The true values of the library's functions, in mpmath: the one home of the
reference formulas.

Every script that compares the library with the truth takes its formulas from
here: scripts/reference.py (the tables the unit tests read) and
scripts/accuracy.py (docs/accuracy.md and the accuracy table of
docs/library.md). Each formula takes exact doubles (mpf of a double is exact)
and is evaluated at the caller's working precision (mp.dps, or mp.workdps).
"""

import math

import mpmath
from mpmath import mp, mpf

# ---------------------------------------------------------------- polygamma


def cot_derivative_polynomial(k):
    """Integer coefficients (lowest degree first) of P_k with
    d^k/dt^k cot t = P_k(cot t): P_0(c) = c, P_{k+1}(c) = -(1 + c^2) P_k'(c)."""
    p = [0, 1]
    for _ in range(k):
        d = [i * p[i] for i in range(1, len(p))]  # P_k'
        q = [0] * (len(d) + 2)
        for i, c in enumerate(d):  # -(1 + c^2) P_k'
            q[i] -= c
            q[i + 2] -= c
        p = q
    return p


def reflection_term(k, x):
    """pi d^k/dx^k cot(pi x) for a double x that is not whole, taken at the
    exact offset r = x - round(x) (cot has period 1)."""
    x = mpf(x)
    r = x - mpmath.nint(x)  # exact: r has no more bits than x
    c = mp.cot(mp.pi * r)
    return mp.pi ** (k + 1) * mpmath.polyval(cot_derivative_polynomial(k)[::-1], c)


def polygamma(k, x):
    """psi^(k)(x). For x < 0 by the reflection
    psi^(k)(x) = (-1)^k psi^(k)(1 - x) - pi d^k/dx^k cot(pi x): mpmath's own
    psi takes time in proportion to |x| for k > 0 at negative x."""
    x = mpf(x)
    if x < 0:
        return (-1) ** k * mp.psi(k, 1 - x) - reflection_term(k, x)
    return mp.psi(k, x)


# ---------------------------------------------------------------- logsumexp


def logsumexp(xs):
    """log sum exp(x) over the doubles xs, as m + log1p(the sum of exp(x - m)
    over all but one largest element m), so that a sum of tiny terms beside
    the maximum keeps its digits."""
    m = max(xs)
    rest = list(xs)
    rest.remove(m)
    return mpf(m) + mpmath.log1p(mpmath.fsum(mpmath.exp(mpf(x) - m) for x in rest))


def logsumexp_unshifted(xs):
    """The same with no shift, at 340 more digits than the caller's, enough
    for 1 + exp(-750) to keep the exponential: the independent check."""
    with mp.workdps(mp.dps + 340):
        return mpmath.log(mpmath.fsum(mpmath.exp(mpf(x)) for x in xs))

