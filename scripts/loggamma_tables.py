"""Constants of the accurate log-gamma function (loggamma.cpp), from mpmath.

Writes loggamma_tables.inc at the repository root: C++ array initialisers,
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
                    x >= 32 needs below 2^-60 of the value;
  half_log_two_pi   log(2 pi)/2 as a pair hi + lo;
  log_pi, log_two   log(pi) and log(2) as pairs hi + lo;
  euler_gamma       Euler's constant, -psi(1);
  digamma_tail      B_2j / (2j), j = 1 ... 10, the coefficients of
                    log x - 1/(2x) - psi(x) in 1/x^(2j) (A&S 6.3.18), as many
                    as x >= 12 needs below 2^-60 of 1/(2x);
  inverse_exp       the a_k of the root of psi(x) = y for large y,
                    x = E + 1/2 + sum_{k>=1} a_k / E^(2k-1), E = exp(y):
                    psi(w + 1/2) = log w - sum_k B_2k(1/2) / (2k w^2k)
                    (A&S 6.3.18 with the shift of 23.1.7) solved for
                    w = x - 1/2 as a series in 1/E^2, in exact rationals
                    (Bernoulli numbers and polynomials at 1/2 from their
                    recurrences), as many terms as y >= 2.5 needs below
                    2^-60 of x.

Rerun from anywhere with

    /usr/bin/python3 scripts/loggamma_tables.py
"""

import math
import os
from fractions import Fraction

import mpmath
from mpmath import mp, mpf, bernoulli, loggamma, psi, zeta

mp.dps = 50
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT = os.path.join(ROOT, "loggamma_tables.inc")
TOL = mpf(2) ** -60
MAX_TERMS = 22  # coefficients a_2 ... a_(MAX_TERMS + 1) at most per piece
STIRLING_START = 32  # loggamma.cpp's stirling_start
STIRLING_TERMS = 7
DIGAMMA_TAIL_START = 12  # loggamma.cpp's inverse takes the series from x >= 12
DIGAMMA_TAIL_TERMS = 10
INVERSE_EXP_START = 2.5  # loggamma.cpp's inverse_series_start
INVERSE_EXP_TERMS = 16  # the series is worked out to this order, then cut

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
    return coeffs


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


def main():
    pieces = []
    for first, last, den in PIECE_GRIDS:
        for j in range(first, last + 1):
            c = mpf(j) / den
            pieces.append((j, den, piece(c, mpf(1) / (2 * den))))
    most = max(len(a) for _, _, a in pieces) - 2
    lines = [
        "// Generated by scripts/loggamma_tables.py (mpmath %s, 50 digits); do not edit." % mpmath.__version__,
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
    lines.append("// Euler's constant")
    lines.append("const double euler_gamma = %s;" % d(mp.euler))
    tail = [bernoulli(2 * j) / (2 * j) for j in range(1, DIGAMMA_TAIL_TERMS + 1)]
    x = mpf(DIGAMMA_TAIL_START)
    assert abs(bernoulli(2 * DIGAMMA_TAIL_TERMS + 2)) / (2 * DIGAMMA_TAIL_TERMS + 2) / x ** (2 * DIGAMMA_TAIL_TERMS + 2) < TOL / (2 * x)
    lines.append("// B_2j / (2j) for j = 1 ... %d" % DIGAMMA_TAIL_TERMS)
    lines.append("const double digamma_tail[%d] = {%s};" % (DIGAMMA_TAIL_TERMS, ", ".join(d(v) for v in tail)))
    inverse = inverse_exp_series()
    lines.append("// a_k of x = exp(y) + 1/2 + sum_k a_k exp(y)^(1 - 2k), the root of psi(x) = y, k = 1 ... %d" % len(inverse))
    lines.append("const double inverse_exp[%d] = {%s};" % (len(inverse), ", ".join(d(v) for v in inverse)))
    lines.append("// clang-format on")
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
