"""Constants of the accurate log-gamma function (loggamma.cpp), from mpmath.

Writes lib/accurate/loggamma_tables.inc: C++ array initialisers,
each value the nearest double to a 50-digit mpmath value (printed with 17
significant digits, which read back as that double):

  loggamma_pieces   the Taylor series of log Gamma about the centres
                    c = j/8, j = 4 ... 66 (for |x - c| <= 1/16) and
                    c = j/2, j = 17 ... 64 (for |x - c| <= 1/4):
                      log Gamma(c + t) = a0 + a1 t + sum_{k>=2} a_k t^k,
                      a0 = log Gamma(c), a1 = psi(c),
                      a_k = (-1)^k zeta(k, c) / k,
                    a0 and a1 each as a pair hi + lo (hi the nearest double,
                    lo the nearest to the rest), and the fewest a_k that leave
                    out less than 2^-60 of the value anywhere on the piece
                    (near the zeros at 1 and 2, of a1 t);
  stirling          B_2k / (2k (2k - 1)), k = 1 ... 7, the coefficients of
                    log Gamma(x) - (x - 1/2) log x + x - log(2 pi)/2 in
                    1/x^(2k-1) (Abramowitz and Stegun 6.1.40), as many as
                    x >= 32 needs below 2^-60 of the value, and as
                    log_multigamma's series path (loggamma_series.h) needs
                    from 12: below 2^-56 of the least value it computes,
                    log Gamma_2 at its minimum (0.40);
  log_centre_hi, log_centre_lo, log_centre_inverse
                    for the logarithm of loggamma_series.h, at the centres
                    c = 1 + (2j + 1)/256, j = 0 ... 127, of the 128 pieces of
                    [1, 2): log c as hi + lo, hi a multiple of 2^-40 (so that
                    e log_two_short_hi + hi is exact for every exponent e of
                    a double), and the nearest double to 1/c;
  log_two_short     log(2) as hi + lo, hi a multiple of 2^-40;
  log_reciprocal, minus_log_reciprocal_hi, minus_log_reciprocal_lo
                    for loggamma.cpp's logarithm of a pair, on the same 128
                    pieces [1 + j/128, 1 + (j + 1)/128) of [1, 2): a short
                    v near 1/c (1 on the first piece, so that log m =
                    log1p(m - 1) keeps its relative accuracy near 1; else
                    the nearest multiple of 2^-8 to 1/c), with which
                    r = m v - 1 is exact in double, and -log v as hi + lo,
                    hi a multiple of 2^-40 (on the last piece v = 1/2 and
                    -log v is log_two_short itself, so that e log 2 - log v
                    is 0 just below 1);
  half_log_two_pi   log(2 pi)/2 as a pair hi + lo;
  log_pi, log_two   log(pi) and log(2) as pairs hi + lo;
  euler_gamma       Euler's constant, -psi(1), as a pair (euler_gamma and
                    euler_gamma_lo);
  digamma_tail      B_2j / (2j), j = 1 ... 10, the coefficients of
                    log x - 1/(2x) - psi(x) in 1/x^(2j) (A&S 6.3.18), as many
                    as x >= 12 needs below 2^-60 of 1/(2x);
  trigamma_tail     B_2j, j = 1 ... 10, the coefficients of
                    psi'(x) - 1/x - 1/(2x^2) in 1/x^(2j+1) (A&S 6.4.12),
                    as many as x >= 12 needs below 2^-60 of 1/x^2;
  inverse_exp       the a_k of the root of psi(x) = y for large y,
                    x = E + 1/2 + sum_{k>=1} a_k / E^(2k-1), E = exp(y):
                    psi(w + 1/2) = log w - sum_k B_2k(1/2) / (2k w^2k)
                    (A&S 6.3.18 with the shift of 23.1.7) solved for
                    w = x - 1/2 as a series in 1/E^2, in exact rationals
                    (Bernoulli numbers and polynomials at 1/2 from their
                    recurrences), as many terms as y >= 2.5 needs below
                    2^-60 of x;
  inverse_pieces    the Taylor series of the root x(y) of psi(x) = y about
                    y0 = j/8, j = -64 ... 20 (for |y - y0| <= 1/16), and
  inverse_small     of x as a function of v = -1/(y + gamma) about
                    v0 = j/64, j = 0 ... 9 (|v - v0| <= 1/128; the root
                    below 0.15): x = x0 + c1 u + sum_{k>=2} c_k u^k,
                    u = y - y0 or v - v0, x0 and c1 as pairs hi + lo, and
                    the fewest c_k that leave out less than 2^-60 of x
                    anywhere on the piece. The roots x0 are
                    reference_formulas.invdigamma's; the c_k come from the
                    Taylor series of psi about x0 (psi^(k)(x0)/k!), or of
                    -1/(psi + gamma) (at v0 = 0 from psi(1 + x) + gamma =
                    sum_k (-1)^(k+1) zeta(k+1) x^k), reverted.

It also checks the cuts of the series that rising_series.h's asymptotic
differences take (check_rising_tails), and stops if one leaves out too much.

Rerun from anywhere with

    /usr/bin/python3 scripts/maintainer/loggamma_tables.py
"""

import math
import os
from fractions import Fraction

import mpmath
from mpmath import mp, mpf, bernoulli, loggamma, psi, zeta

import reference_formulas as formulas

mp.dps = 50
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "lib", "accurate", "loggamma_tables.inc")
TOL = mpf(2) ** -60
MAX_TERMS = 22  # coefficients a_2 ... a_(MAX_TERMS + 1) at most per piece
STIRLING_START = 32  # loggamma.cpp's stirling_start
STIRLING_TERMS = 7
MULTIGAMMA_SERIES_START = 12  # loggamma_series.h's multigamma_series_start
LOG_TABLE_BITS = 7  # loggamma_series.h's log_table_bits: 2^7 pieces of [1, 2)
LOG_SERIES_TERMS = 6  # log1p(r) = r - r^2/2 + ... - r^6/6 there
SHORT_BITS = 40  # the hi parts of log_centre and log_two_short: multiples of 2^-40
RECIPROCAL_BITS = 8  # log_reciprocal: multiples of 2^-8, so that m v - 1 is exact
PAIR_LOG_SERIES_TERMS = 8  # loggamma.cpp's log_pair: log1p(r) = r - r^2/2 + ... - r^8/8
DIGAMMA_TAIL_START = 12  # loggamma.cpp's inverse takes the series from x >= 12
DIGAMMA_TAIL_TERMS = 10
RISING_START = 11  # rising_series.h's asymptotic differences from s above 11 (a head
RISING_LEAST_COUNT = 21  # of at most 12 terms, so k >= 21 for n > 32)
INVERSE_EXP_START = 2.5  # loggamma.cpp's inverse_series_start
INVERSE_EXP_TERMS = 16  # the series is worked out to this order, then cut
# (first j, last j, denominator) of the inverse's pieces: y0 = j/8 up to
# y = 2.5 (loggamma.cpp's inverse_series_start), then v0 = j/64 for the y
# below -8.0625 (loggamma.cpp's inverse_pieces_start).
INVERSE_Y_GRID = (-64, 20, 8)
INVERSE_V_GRID = (0, 9, 64)
INVERSE_SERIES_ORDER = 24  # each piece's series is worked out to this order, then cut

# (first j, last j, denominator): centres j / denominator, half-width 1/(2 denominator).
PIECE_GRIDS = [(4, 66, 8), (17, 64, 2)]


def d(v):
    return repr(float(v))


def pair(v):
    hi = float(v)
    return hi, float(v - mpf(hi))


def piece(c, h):
    a = [loggamma(c), psi(0, c)]
    for k in range(2, MAX_TERMS + 2):
        a.append((-1) ** k * zeta(k, c) / k)
    # The size the tail is measured against: the smallest |log Gamma| on the
    # piece, or |a1 t| where the piece holds a zero (at c = 1 and c = 2).
    if c in (1, 2):
        scale = lambda t: abs(a[1] * t)
    else:
        low = min(abs(loggamma(c + s * h)) for s in (-1, -0.5, 0, 0.5, 1))
        scale = lambda t: low
    for count in range(1, MAX_TERMS + 1):
        tail = sum(abs(a[k]) * h ** k for k in range(count + 2, MAX_TERMS + 2))
        if tail < TOL * scale(h):
            return a[: count + 2]
    raise RuntimeError("piece at %s needs more than %d terms" % (c, MAX_TERMS))


def stirling():
    coeffs = [bernoulli(2 * k) / (2 * k * (2 * k - 1)) for k in range(1, STIRLING_TERMS + 1)]
    x = mpf(STIRLING_START)
    value = loggamma(x)
    left_out = abs(bernoulli(2 * STIRLING_TERMS + 2)) / ((2 * STIRLING_TERMS + 2) * (2 * STIRLING_TERMS + 1)) / x ** (2 * STIRLING_TERMS + 1)
    assert left_out < TOL * value, "the Stirling series needs more terms at %d" % STIRLING_START
    # log_multigamma's series path sums the series from MULTIGAMMA_SERIES_START
    # for values no smaller than log Gamma_2 at its minimum, where
    # psi(x) + psi(x - 1/2) = 0.
    w = mpf(MULTIGAMMA_SERIES_START)
    x2 = mp.findroot(lambda x: psi(0, x) + psi(0, x - mpf(1) / 2), 1.7)
    least = formulas.gammaln2(x2, 2)
    left_out = left_out * (x / w) ** (2 * STIRLING_TERMS + 1)
    assert left_out < mpf(2) ** -56 * least, "the Stirling series needs more terms at %d" % w
    return coeffs


def short_pair(v):
    """v as hi + lo with hi the nearest multiple of 2^-SHORT_BITS."""
    hi = mp.nint(v * 2 ** SHORT_BITS) / 2 ** SHORT_BITS
    assert float(hi) == hi
    return float(hi), float(v - hi)


def log_centres():
    """(log c as a short pair, 1/c) at the centres of the pieces of [1, 2).
    m in [1, 2) lies within 2^-(LOG_TABLE_BITS + 1) of its piece's centre c,
    so r = (m - c)/c does too, and log1p(r) cut after r^LOG_SERIES_TERMS
    leaves out less than 2^-58 (absolute: below 2^-56 of the least value
    log_multigamma's series path computes)."""
    n = 2 ** LOG_TABLE_BITS
    r = mpf(1) / (2 * n)
    assert r ** (LOG_SERIES_TERMS + 1) / (LOG_SERIES_TERMS + 1) < mpf(2) ** -58
    rows = []
    for j in range(n):
        c = 1 + mpf(2 * j + 1) / (2 * n)
        rows.append(short_pair(mp.log(c)) + (float(1 / c),))
    return rows


def log_reciprocals():
    """(v, -log v as a short pair) for the pieces [1 + j/n, 1 + (j + 1)/n)
    of [1, 2), n = 2^LOG_TABLE_BITS. v is a multiple of 2^-RECIPROCAL_BITS
    in [1/2, 1] and |m v - 1| <= 2^-7 on the piece: m v is then a multiple
    of 2^-60 within 2^-7 of 1, so r = m v - 1 takes 53 bits and is exact.
    log1p(r) cut after r^PAIR_LOG_SERIES_TERMS leaves out less than 2^-58 of
    r on the first piece (v = 1, r = m - 1 >= 0) and less than 2^-66 (2^-58
    of log 2^-8, the least |log x| off the first and last pieces, x just
    below 1 on the one before the last) elsewhere."""
    n = 2 ** LOG_TABLE_BITS
    t = PAIR_LOG_SERIES_TERMS
    rows = []
    for j in range(n):
        if j == 0:
            v = mpf(1)
        else:
            c = 1 + mpf(2 * j + 1) / (2 * n)
            v = mp.nint(2 ** RECIPROCAL_BITS / c) / 2 ** RECIPROCAL_BITS
        assert mpf(1) / 2 <= v <= 1
        r = max(abs((1 + mpf(j) / n) * v - 1), abs((1 + mpf(j + 1) / n) * v - 1))
        assert r <= mpf(2) ** -7
        if j == 0:
            assert r ** t / (t + 1) < mpf(2) ** -58
        else:
            assert r ** (t + 1) / (t + 1) < mpf(2) ** -66
        hi, lo = short_pair(-mp.log(v))
        rows.append((float(v), hi, lo))
    assert rows[-1][1:] == short_pair(mp.log(2))
    return rows


def check_rising_tails():
    """What rising_series.h's asymptotic differences leave out, against the
    least value each enters: from s = RISING_START with k >= RISING_LEAST_COUNT
    (log (s)_k >= log (11)_21, psi(s + k) - psi(s) >= psi(32) - psi(11), and
    psi'(11) - psi'(32)), Stirling's series in STIRLING_TERMS terms and R
    and Q in DIGAMMA_TAIL_TERMS, each below 2^-60 of the value."""
    s = mpf(RISING_START)
    k = RISING_LEAST_COUNT
    t = STIRLING_TERMS + 1
    assert abs(bernoulli(2 * t)) / (2 * t * (2 * t - 1)) / s ** (2 * t - 1) < TOL * (loggamma(s + k) - loggamma(s))
    t = DIGAMMA_TAIL_TERMS + 1
    assert abs(bernoulli(2 * t)) / (2 * t) / s ** (2 * t) < TOL * (psi(0, s + k) - psi(0, s))
    assert abs(bernoulli(2 * t)) / s ** (2 * t + 1) < TOL * (psi(1, s) - psi(1, s + k))


def inverse_exp_series():
    """The a_k of x = E + 1/2 + sum_k a_k E^(1 - 2k) for psi(x) = y = log E,
    exact, to order INVERSE_EXP_TERMS, then cut where y >= INVERSE_EXP_START
    leaves out less than 2^-60 of x."""
    n = INVERSE_EXP_TERMS
    bern = [Fraction(1)]
    for m in range(1, 2 * n + 1):
        bern.append(-sum(math.comb(m + 1, k) * bern[k] for k in range(m)) / Fraction(m + 1))
    # y = log w + sum_k b_k w^-2k, b_k = -B_2k(1/2) / (2k), B_2k(1/2) = (2^(1-2k) - 1) B_2k.
    b = [Fraction(0)] + [-(Fraction(2) ** (1 - 2 * k) - 1) * bern[2 * k] / (2 * k)
                         for k in range(1, n + 1)]

    def mul(a, c):
        r = [Fraction(0)] * (n + 1)
        for i, ai in enumerate(a):
            if ai:
                for j in range(n + 1 - i):
                    r[i + j] += ai * c[j]
        return r

    def one_plus_power(a, e):  # (1 + a)^e, a[0] = 0, by the binomial series
        r, term, c = [Fraction(1)] + [Fraction(0)] * n, [Fraction(1)] + [Fraction(0)] * n, Fraction(1)
        for k in range(1, n + 1):
            term, c = mul(term, a), c * (e - k + 1) / k
            r = [ri + c * ti for ri, ti in zip(r, term)]
        return r

    def exp_series(a):  # exp(a), a[0] = 0
        r, term = [Fraction(1)] + [Fraction(0)] * n, [Fraction(1)] + [Fraction(0)] * n
        for k in range(1, n + 1):
            term = [t / k for t in mul(term, a)]
            r = [ri + ti for ri, ti in zip(r, term)]
        return r

    # w = E (1 + A(s)), s = 1/E^2: w^-2k = s^k (1 + A)^-2k, and
    # 1 + A = exp(-sum_k b_k w^-2k); each pass fixes one more coefficient.
    a = [Fraction(0)] * (n + 1)
    for _ in range(n + 1):
        exponent = [Fraction(0)] * (n + 1)
        for k in range(1, n + 1):
            p = one_plus_power(a, -2 * k)
            for i in range(n + 1 - k):
                exponent[i + k] -= b[k] * p[i]
        a = exp_series(exponent)
        a[0] = Fraction(0)
    s = mp.exp(-2 * mpf(INVERSE_EXP_START))
    for count in range(1, n):
        if abs(mpf(a[count + 1].numerator) / a[count + 1].denominator) * s ** (count + 1) < TOL:
            return [mpf(c.numerator) / c.denominator for c in a[1:count + 1]]
    raise RuntimeError("the inverse's exp series needs more than %d terms" % n)


def series_mul(a, b):
    n = len(a)
    r = [mpf(0)] * n
    for i in range(n):
        if a[i]:
            for j in range(n - i):
                r[i + j] += a[i] * b[j]
    return r


def series_revert(f):
    """The g with f(g(u)) = u, for a series f with f[0] = 0 != f[1]: each
    pass of g -= (f(g) - u) / f[1] fixes one more coefficient."""
    n = len(f)
    g = [mpf(0)] * n
    g[1] = 1 / f[1]
    for _ in range(n):
        composed = [mpf(0)] * n
        power = [mpf(1)] + [mpf(0)] * (n - 1)
        for k in range(1, n):
            power = series_mul(power, g)
            for i in range(n):
                composed[i] += f[k] * power[i]
        composed[1] -= 1
        g = [gi - ci / f[1] for gi, ci in zip(g, composed)]
    return g


def series_reciprocal(a):
    n = len(a)
    r = [mpf(0)] * n
    r[0] = 1 / a[0]
    for m in range(1, n):
        r[m] = -sum(a[k] * r[m - k] for k in range(1, m + 1)) / a[0]
    return r


def cut(c, h, smallest):
    """c[0], c[1], ... up to the last term needed for 2^-60 of `smallest`
    where |u| <= h."""
    for count in range(2, len(c) - 1):
        if sum(abs(c[k]) * h ** k for k in range(count + 1, len(c))) < TOL * smallest:
            return c[: count + 1]
    raise RuntimeError("an inverse piece needs more than %d terms" % len(c))


def inverse_pieces():
    """The pieces of the root as series in u = y - y0 about y0 = j/8."""
    first, last, den = INVERSE_Y_GRID
    n = INVERSE_SERIES_ORDER
    h = mpf(1) / (2 * den)
    out = []
    for j in range(first, last + 1):
        y0 = mpf(j) / den
        x0 = formulas.invdigamma(y0)
        f = [mpf(0)] + [psi(k, x0) / mpmath.factorial(k) for k in range(1, n)]
        c = series_revert(f)
        c[0] = x0
        out.append((j, den, cut(c, h, formulas.invdigamma(y0 - h))))
    return out


def inverse_small():
    """The pieces of the root as series in u = v - v0, v = -1/(y + gamma),
    about v0 = j/64."""
    first, last, den = INVERSE_V_GRID
    n = INVERSE_SERIES_ORDER
    h = mpf(1) / (2 * den)
    out = []
    for j in range(first, last + 1):
        v0 = mpf(j) / den
        if j == 0:
            # v = x / (1 - x q(x)), q(x) = psi(1 + x) + gamma.
            q = [mpf(0)] + [(-1) ** (k + 1) * zeta(k + 1) for k in range(1, n)]
            v = [mpf(0)] + series_reciprocal([mpf(1)] + [-c for c in q[:-1]])[:-1]
            x0 = mpf(0)
            smallest = None
        else:
            x0 = formulas.invdigamma(-1 / v0 - mp.euler)
            s = [psi(0, x0) + mp.euler] + [psi(k, x0) / mpmath.factorial(k) for k in range(1, n)]
            v = [-c for c in series_reciprocal(s)]
            v[0] = mpf(0)
            smallest = formulas.invdigamma(-1 / (v0 - h) - mp.euler)
        c = series_revert(v)
        c[0] = x0
        if j == 0:
            # x ~ v: the tail against the root at |u| = h, relative to u.
            for count in range(2, n - 1):
                if sum(abs(c[k]) * h ** (k - 1) for k in range(count + 1, n)) < TOL:
                    c = c[: count + 1]
                    break
            else:
                raise RuntimeError("the inverse's first small piece needs more terms")
        else:
            c = cut(c, h, smallest)
        out.append((j, den, c))
    return out


def main():
    check_rising_tails()
    pieces = []
    for first, last, den in PIECE_GRIDS:
        for j in range(first, last + 1):
            c = mpf(j) / den
            pieces.append((j, den, piece(c, mpf(1) / (2 * den))))
    most = max(len(a) for _, _, a in pieces) - 2
    lines = [
        "// Generated by scripts/maintainer/loggamma_tables.py (mpmath %s, 50 digits); do not edit." % mpmath.__version__,
        "// Every value is the nearest double to the quantity its comment names.",
        "// clang-format off",
        "const int loggamma_most_terms = %d;" % most,
        "struct LogGammaPiece {",
        "  double a0_hi, a0_lo, a1_hi, a1_lo;  // log Gamma(c) and psi(c), each hi + lo",
        "  int count;                          // coefficients a_2 ... a_(count+1) in a",
        "  double a[%d];" % most,
        "};",
    ]
    for (first, last, den) in PIECE_GRIDS:
        name = "loggamma_eighths" if den == 8 else "loggamma_halves"
        lines.append("// centres c = j/%d for j = %d ... %d: log Gamma(c), psi(c), (-1)^k zeta(k, c)/k" % (den, first, last))
        lines.append("const LogGammaPiece %s[%d] = {" % (name, last - first + 1))
        for j, dd, a in pieces:
            if dd != den:
                continue
            a0 = pair(a[0])
            a1 = pair(a[1])
            rest = ", ".join(d(v) for v in a[2:])
            lines.append("    {%s, %s, %s, %s, %d, {%s}},  // c = %d/%d" % (
                d(a0[0]), d(a0[1]), d(a1[0]), d(a1[1]), len(a) - 2, rest, j, den))
        lines.append("};")
    lines.append("// B_2k / (2k (2k - 1)) for k = 1 ... %d" % STIRLING_TERMS)
    lines.append("const double stirling[%d] = {%s};" % (STIRLING_TERMS, ", ".join(d(v) for v in stirling())))
    h = pair(mp.log(2 * mp.pi) / 2)
    lines.append("// log(2 pi) / 2 as hi + lo")
    lines.append("const double half_log_two_pi_hi = %s;" % d(h[0]))
    lines.append("const double half_log_two_pi_lo = %s;" % d(h[1]))
    for name, v in (("log_pi", mp.log(mp.pi)), ("log_two", mp.log(2))):
        h = pair(v)
        lines.append("// %s as hi + lo" % {"log_pi": "log(pi)", "log_two": "log(2)"}[name])
        lines.append("const double %s_hi = %s;" % (name, d(h[0])))
        lines.append("const double %s_lo = %s;" % (name, d(h[1])))
    h = short_pair(mp.log(2))
    lines.append("// log(2) as hi + lo, hi a multiple of 2^-%d" % SHORT_BITS)
    lines.append("const double log_two_short_hi = %s;" % d(h[0]))
    lines.append("const double log_two_short_lo = %s;" % d(h[1]))
    centres = log_centres()
    n = len(centres)
    lines.append("// at c = 1 + (2j + 1)/%d, j = 0 ... %d: log c as hi + lo (hi a multiple of 2^-%d), 1/c"
                 % (2 * n, n - 1, SHORT_BITS))
    for i, name in enumerate(("log_centre_hi", "log_centre_lo", "log_centre_inverse")):
        lines.append("const double %s[%d] = {%s};" % (name, n, ", ".join(d(row[i]) for row in centres)))
    reciprocals = log_reciprocals()
    lines.append("// on the pieces [1 + j/%d, 1 + (j + 1)/%d) of [1, 2), j = 0 ... %d: v, a multiple of 2^-%d "
                 "near 1/c (1 for j = 0), and -log v as hi + lo (hi a multiple of 2^-%d)"
                 % (n, n, n - 1, RECIPROCAL_BITS, SHORT_BITS))
    for i, name in enumerate(("log_reciprocal", "minus_log_reciprocal_hi", "minus_log_reciprocal_lo")):
        lines.append("const double %s[%d] = {%s};" % (name, n, ", ".join(d(row[i]) for row in reciprocals)))
    lines.append("// Euler's constant as hi + lo")
    lines.append("const double euler_gamma = %s;" % d(mp.euler))
    lines.append("const double euler_gamma_lo = %s;" % d(pair(mp.euler)[1]))
    tail = [bernoulli(2 * j) / (2 * j) for j in range(1, DIGAMMA_TAIL_TERMS + 1)]
    x = mpf(DIGAMMA_TAIL_START)
    assert abs(bernoulli(2 * DIGAMMA_TAIL_TERMS + 2)) / (2 * DIGAMMA_TAIL_TERMS + 2) / x ** (2 * DIGAMMA_TAIL_TERMS + 2) < TOL / (2 * x)
    lines.append("// B_2j / (2j) for j = 1 ... %d" % DIGAMMA_TAIL_TERMS)
    lines.append("const double digamma_tail[%d] = {%s};" % (DIGAMMA_TAIL_TERMS, ", ".join(d(v) for v in tail)))
    tail = [bernoulli(2 * j) for j in range(1, DIGAMMA_TAIL_TERMS + 1)]
    assert abs(bernoulli(2 * DIGAMMA_TAIL_TERMS + 2)) / x ** (2 * DIGAMMA_TAIL_TERMS + 3) < TOL / x ** 2
    lines.append("// B_2j for j = 1 ... %d" % DIGAMMA_TAIL_TERMS)
    lines.append("const double trigamma_tail[%d] = {%s};" % (DIGAMMA_TAIL_TERMS, ", ".join(d(v) for v in tail)))
    inverse = inverse_exp_series()
    lines.append("// a_k of x = exp(y) + 1/2 + sum_k a_k exp(y)^(1 - 2k), the root of psi(x) = y, k = 1 ... %d" % len(inverse))
    lines.append("const double inverse_exp[%d] = {%s};" % (len(inverse), ", ".join(d(v) for v in inverse)))
    y_pieces = inverse_pieces()
    v_pieces = inverse_small()
    most = max(len(c) for _, _, c in y_pieces + v_pieces) - 2
    lines += [
        "const int inverse_most_terms = %d;" % most,
        "struct InversePiece {",
        "  double x0_hi, x0_lo, c1_hi, c1_lo;  // the root at the centre and its slope, each hi + lo",
        "  int count;                          // coefficients c_2 ... c_(count+1) in c",
        "  double c[%d];" % most,
        "};",
    ]
    for name, pieces, grid, what in (("inverse_pieces", y_pieces, INVERSE_Y_GRID, "y0"),
                                     ("inverse_small", v_pieces, INVERSE_V_GRID, "v0")):
        first, last, den = grid
        lines.append("// the root of psi(x) = y about %s = j/%d for j = %d ... %d" % (what, den, first, last)
                     + ("" if what == "y0" else ", v = -1/(y + gamma)"))
        lines.append("const InversePiece %s[%d] = {" % (name, last - first + 1))
        for j, dd, c in pieces:
            a0 = pair(c[0])
            a1 = pair(c[1])
            rest = ", ".join(d(v) for v in c[2:])
            lines.append("    {%s, %s, %s, %s, %d, {%s}},  // %s = %d/%d" % (
                d(a0[0]), d(a0[1]), d(a1[0]), d(a1[1]), len(c) - 2, rest, what, j, dd))
        lines.append("};")
    lines.append("// clang-format on")
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
