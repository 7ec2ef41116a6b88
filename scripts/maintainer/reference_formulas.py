"""The true values of the library's functions, in mpmath: the one home of the
reference formulas.

Every script that compares the library with the truth takes its formulas from
here: scripts/maintainer/reference.py (the tables the unit tests read) and
scripts/maintainer/accuracy.py (docs/accuracy.md and the accuracy table of
docs/library.md). Each formula takes exact doubles (mpf of a double is exact)
and is evaluated at the caller's working precision: DIGITS, or mp.workdps
for a second evaluation at higher precision. rounded() turns a value into
the nearest double.

To add a function: write its formula here (exact doubles in, an mpf out,
by a route that does not cancel at the points you measure), then use it
from scripts/maintainer/accuracy.py (FUNCTIONS) and, for unit-test tables, from
scripts/maintainer/reference.py. scripts/maintainer/accuracy.py's header says the rest.
"""

import functools
import math
import struct

import mpmath
from mpmath import mp, mpf

DIGITS = 50  # working precision of every reference, in decimal digits
mp.dps = DIGITS

# ---------------------------------------------------------------- rounding


def _is_even(f):
    return struct.unpack("<q", struct.pack("<d", f))[0] & 1 == 0


def rounded(v):
    """The double nearest the mpf v, ties to even.

    float(mpf) rounds to 53 bits before scaling, which can round twice in the
    subnormal range, so the neighbours of that first guess are checked
    exactly."""
    v = mpf(v)
    if v == 0:
        return 0.0
    guess = float(v)
    if math.isinf(guess):
        raise ValueError("reference value %s is outside the double range" % mpmath.nstr(v, 20))
    best = None
    with mp.workprec(2000):  # enough bits to compare any two doubles exactly
        for c in (math.nextafter(guess, -math.inf), guess, math.nextafter(guess, math.inf)):
            err = abs(mpf(c) - v)
            if best is None or err < best[0] or (err == best[0] and _is_even(c)):
                best = (err, c)
    result = best[1]
    if result == 0.0:  # underflow keeps the sign of the exact value
        result = math.copysign(0.0, -1.0 if v < 0 else 1.0)
    return result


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
    # cospi and sinpi are exact at the half-integers, where cot(pi r) is 0 and
    # the even orders' term vanishes; cot(pi r) at the working precision is
    # not, and for |x| near 2^50 that error exceeds the value.
    c = mp.cospi(r) / mp.sinpi(r)
    return mp.pi ** (k + 1) * mpmath.polyval(cot_derivative_polynomial(k)[::-1], c)


@functools.lru_cache(maxsize=4096)
def _reflection_parts(k, x, prec):
    """(-1)^k psi^(k)(1 - x) and pi d^k/dx^k cot(pi x) for a double x < 0 at
    the working precision prec (the key: a value at one precision is not
    taken for another)."""
    x = mpf(x)
    return (-1) ** k * mp.psi(k, 1 - x), reflection_term(k, x)


def polygamma(k, x):
    """psi^(k)(x). For x < 0 by the reflection
    psi^(k)(x) = (-1)^k psi^(k)(1 - x) - pi d^k/dx^k cot(pi x): mpmath's own
    psi takes time in proportion to |x| for k > 0 at negative x."""
    if x < 0:
        if isinstance(x, float):  # a double: its parts are kept for polygamma_terms
            inner, cot_term = _reflection_parts(k, x, mp.prec)
        else:
            inner, cot_term = (-1) ** k * mp.psi(k, 1 - mpf(x)), reflection_term(k, x)
        return inner - cot_term
    return mp.psi(k, mpf(x))


def polygamma_terms(k, x):
    """The magnitude of the terms whose sum is psi^(k)(x) in its natural
    identity: |psi^(k)(1 - x)| + |pi d^k/dx^k cot(pi x)| for x < 0 (the
    reflection), |psi^(k)(x + 1)| + k!/x^(k+1) for x > 0 (one step of the
    recurrence). At least |psi^(k)(x)|, and about it away from the zeros; next
    to a zero it is the scale of the cancellation, against which an absolute
    error is measured there."""
    if x < 0:
        if isinstance(x, float):
            inner, cot_term = _reflection_parts(k, x, mp.prec)
        else:
            inner, cot_term = (-1) ** k * mp.psi(k, 1 - mpf(x)), reflection_term(k, x)
        return abs(inner) + abs(cot_term)
    x = mpf(x)
    return abs(mp.psi(k, x + 1)) + mpmath.factorial(k) / x ** (k + 1)


def polygamma_changes_sign(k, lo):
    """Whether psi^(k) has a zero in (lo, lo + 1), lo a whole number below 0:
    whether it takes opposite signs just inside the two poles, where the
    reflection term dominates."""
    lo = mpf(lo)
    a, b = lo + mpf(10) ** -20, lo + 1 - mpf(10) ** -20
    return mpmath.sign(polygamma(k, a)) != mpmath.sign(polygamma(k, b))


@functools.lru_cache(maxsize=None)
def polygamma_zero_between_poles(k, lo):
    """The zero of psi^(k) in (lo, lo + 1), lo a whole number below 0, or None
    when psi^(k) keeps its sign there (so for every odd k); by bisection to
    about 1e-15 relative, enough to place a point against it."""
    if not polygamma_changes_sign(k, lo):
        return None
    lo = mpf(lo)
    a, b = lo + mpf(10) ** -20, lo + 1 - mpf(10) ** -20
    fa = mpmath.sign(polygamma(k, a))
    while b - a > abs(lo) * mpf(10) ** -15 + mpf(10) ** -30:
        m = (a + b) / 2
        if mpmath.sign(polygamma(k, m)) == fa:
            a = m
        else:
            b = m
    return (a + b) / 2


@functools.lru_cache(maxsize=None)
def digamma_positive_zero():
    return mp.findroot(lambda t: mp.psi(0, t), mpf("1.4616"))


def polygamma_zero_near(k, x):
    """The zero of psi^(k) nearest x, or None if x has none on its side of 0:
    digamma's zero 1.4616... for x > 0 (psi^(k) has no positive zero for
    k > 0); for x < 0 the nearest of the zeros between the poles around x and
    in the two neighbouring intervals."""
    x = mpf(x)
    if x > 0:
        return digamma_positive_zero() if k == 0 else None
    lo = int(mpmath.floor(x))
    zeros = [polygamma_zero_between_poles(k, lo + d) for d in (-1, 0, 1) if lo + d < 0]
    zeros = [z for z in zeros if z is not None]
    return min(zeros, key=lambda z: abs(z - x)) if zeros else None


def _power_sum_from(y, n):
    """sum_{j>=0} (y + j)^-n for y > 0 and a high power n: the terms fall at
    least as fast as exp(-n j/(y + j)), summed until they are negligible."""
    terms = []
    j = 0
    while True:
        t = (y + j) ** -n
        terms.append(t)
        if t < mpf(10) ** -(mp.dps + 10) * terms[0] and (y + j) > 1:
            return mpmath.fsum(terms)
        j += 1
        if j > 1000000:
            raise ArithmeticError("the power sum from %s did not converge" % mpmath.nstr(y, 10))


def polygamma_high_order(k, x):
    """psi^(k)(x) for a high order k (from about 200) at any double x but a
    pole, without mpmath's psi, which takes minutes there (its P_k has k + 1
    coefficients, its zeta many terms): psi^(k)(y) = (-1)^(k+1) k! zeta(k + 1, y)
    summed term by term for y > 0, and for x < 0 the reflection with
    pi d^k/dx^k cot(pi x) = (-1)^k k! sum_q (r - q)^-(k+1) over the whole q, r
    the exact offset of x from the nearest whole number, taken in pairs of
    poles at the distances |r| + m and 1 - |r| + m, m <= 60, so that at a
    half-integer of an even order each pair is an exact zero (beyond, each
    term is below 121^-(k+1) of the nearest pole's). At 30 more digits than the
    caller's, for the cancellation of the pairs next to a half-integer."""
    n = k + 1
    if n < 200:
        raise ValueError("polygamma_high_order needs a high order")
    with mp.workdps(mp.dps + 30):
        x = mpf(x)
        if x > 0:
            v = (-1) ** (k + 1) * mp.factorial(k) * _power_sum_from(x, n)
        else:
            r = x - mpmath.nint(x)
            d, side = abs(r), mpmath.sign(r)
            # the poles in pairs: at distance d + m on r's side, 1 - d + m on the other
            pairs = [(d + m) ** -n + (-1) ** n * (1 - d + m) ** -n for m in range(61)]
            poles = side ** n * mpmath.fsum(pairs)
            v = -mp.factorial(k) * (_power_sum_from(1 - x, n) + (-1) ** k * poles)
    return +v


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


# ---------------------------------------------------------------- log-gamma


def gammaln(x):
    """log Gamma(x), x > 0."""
    return mp.loggamma(mpf(x))


def loggamma_abs(x):
    """log |Gamma(x)| for any real x but the poles: the real part of mpmath's
    loggamma, which for x < 0 is log |Gamma(x)| (its imaginary part carries
    the sign)."""
    return mpmath.re(mp.loggamma(mpf(x)))


def loggamma_reflection_terms(x):
    """For x < 0 the two terms of the reflection
    log |Gamma(x)| = log(pi / |x sin(pi x)|) - log Gamma(-x), as (a, b)."""
    x = mpf(x)
    return mp.log(mp.pi / abs(x * mp.sin(mp.pi * x))), -mp.loggamma(-x)


def invdigamma(y):
    """The x > 0 with psi(x) = y: Newton's method on psi(x) - y from Minka's
    start. psi is increasing and concave on (0, inf), so from the first step
    on the iterates rise monotonically to the root, and once a step falls
    below 10^-(dps - 5) of x the error left by the step taken is below
    10^-(2 dps - 10): far below the working precision."""
    y = mpf(y)
    x = mp.exp(y) + mpf(1) / 2 if y > -mpf("2.22") else -1 / (y + mp.euler)
    small = mpf(10) ** -(mp.dps - 5)
    for _ in range(10000):
        step = (mp.digamma(x) - y) / mp.psi(1, x)
        following = x - step
        if following <= 0:
            following = x / 2
        if abs(step) <= small * x:
            return following
        x = following
    raise ArithmeticError("invdigamma(%s) did not converge" % mpmath.nstr(y, 20))


def gammaln2_terms(d):
    """The number of log-gamma terms of log Gamma_d: one for each whole i
    with 0 <= i < d, so ceil(d) of them for d > 0."""
    return max(0, math.ceil(d))


def gammaln2(x, d):
    """d(d-1)/4 log(pi) + sum over whole 0 <= i < d of log Gamma(x - i/2); the
    constant term takes d itself, so a fractional d works as the library
    defines it."""
    x, dd = mpf(x), mpf(d)
    r = dd * (dd - 1) / 4 * mp.log(mp.pi)
    for i in range(gammaln2_terms(d)):
        r += mp.loggamma(x - mpf(i) / 2)
    return r


# ---------------------------------------------------------------- log-sum


def logsum(a, b):
    """log(exp(a) + exp(b)) as max(a, b) + log1p(exp(-|a - b|)), which keeps
    its digits where the result is near 0."""
    a, b = mpf(a), mpf(b)
    return max(a, b) + mpmath.log1p(mp.exp(-abs(a - b)))


def logsum_plain(a, b):
    """The same as the log of the sum: a second route, which loses the digits
    of a result near 0 to the sum's rounding."""
    return mp.log(mp.exp(mpf(a)) + mp.exp(mpf(b)))


# ---------------------------------------------------------------- log rising factorial


def rising_direct(m, x, n):
    """The m-th derivative in x of log (x)_n, term by term:
    sum log|x + k|, sum 1/(x + k), -sum 1/(x + k)^2 over 0 <= k < n.
    Exact at any x; n terms."""
    x = mpf(x)
    ks = [x + k for k in range(n)]
    if m == 0:
        return mpmath.fsum(mp.log(abs(t)) for t in ks)
    if m == 1:
        return mpmath.fsum(1 / t for t in ks)
    return -mpmath.fsum(1 / (t * t) for t in ks)


def rising_closed(m, x, n):
    """The same in closed form: Re log Gamma(x + n) - Re log Gamma(x),
    psi(x + n) - psi(x), psi'(x + n) - psi'(x). Cancels when n is small
    against |x|, so the working precision must cover that."""
    x = mpf(x)
    if m == 0:
        return mpmath.re(mp.loggamma(x + n)) - mpmath.re(mp.loggamma(x))
    return polygamma(m - 1, x + n) - polygamma(m - 1, x)


def rising(m, x, n):
    """The m-th derivative of log (x)_n by the route that suits (x, n): term by
    term up to DIRECT_MAX terms or for huge |x|, else the closed form at a
    precision raised by the digits its difference cancels."""
    if n <= DIRECT_MAX or abs(x) > 1e20:
        return rising_direct(m, x, n)
    lost = max(0, int(math.log10(max(abs(x), 1) / n)) + 1) if x != 0 else 0
    with mp.workdps(mp.dps + lost):
        v = rising_closed(m, x, n)
    return +v


DIRECT_MAX = 1000  # up to here the rising sums are formed term by term


def two_log(x, n):
    """(n - 1) log(x + floor(n/2)) + log x: the library's two-logarithm form of
    log (x)_n for x >= 10000 n, evaluated exactly."""
    return (n - 1) * mp.log(mpf(x) + n // 2) + mp.log(mpf(x))


# ------------------------------------------------- distribution functions
# The exact distribution functions the sampling tests bin their draws by.


def normal_cdf(x):
    """P(Z <= x) for Z standard normal."""
    return mp.ncdf(mpf(x))


def exponential_cdf(x):
    """P(E <= x) for E standard exponential, x >= 0."""
    return -mp.expm1(-mpf(x))


def gamma_log_cdf(t, a):
    """P(log G <= t) for G gamma of shape a, scale 1: the regularized lower
    incomplete gamma function at exp(t), which mpmath holds for any t
    (exp(-2000) included, where the draws of a tiny a lie)."""
    return gamma_cdf(mp.exp(mpf(t)), a)


def gamma_cdf(x, a):
    """P(G <= x) for G gamma of shape a, scale 1. Above the mean, and for
    every x once a > 1000, as one minus the upper function: mpmath's series
    for the lower one stops without converging there. (Used where the value
    is at least 1e-6, so the subtraction costs at most 6 of the digits.)"""
    a, x = mpf(a), mpf(x)
    if x > a or a > 1000:
        return 1 - mp.gammainc(a, x, mp.inf, regularized=True)
    return mp.gammainc(a, 0, x, regularized=True)


def chi_square_cdf(x, nu):
    """P(X <= x) for X chi-square with nu degrees of freedom (any nu > 0)."""
    return gamma_cdf(mpf(x) / 2, mpf(nu) / 2)


def poisson_cdf(k, lam):
    """P(K <= k) for K Poisson of mean lam > 0, k >= 0 whole: the regularized
    upper incomplete gamma function Q(k + 1, lam)."""
    return mp.gammainc(mpf(k) + 1, mpf(lam), mp.inf, regularized=True)


def beta_cdf(x, a, b):
    """P(X <= x) for X Beta(a, b)."""
    return mp.betainc(mpf(a), mpf(b), 0, mpf(x), regularized=True)


def poisson_log_pmf(k, lam):
    """log P(K = k) for K Poisson of mean lam: k log(lam) - lam - log(k!)."""
    k, lam = mpf(k), mpf(lam)
    return k * mp.log(lam) - lam - mp.loggamma(k + 1)


def log1p_tail(w):
    """log(1 + w) - (w - w^2/2 + w^3/3), the remainder of the gamma sampler's
    acceptance test, for w > -1."""
    w = mpf(w)
    return mp.log1p(w) - (w - w ** 2 / 2 + w ** 3 / 3)
