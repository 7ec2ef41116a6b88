"""Constants of the accurate polygamma functions (psi.cpp), from mpmath.

Writes lib/accurate/psi_tables.inc: C++ array initialisers, each
value the nearest double to a 50-digit mpmath value (printed with 17
significant digits, which read back as that double):

  factorials        k! for k = 0 ... 170 (171! overflows a double);
  large_factorials  k! = m 2^e for k = 171 ... 1000 as {m, e}, m in [0.5, 1)
                    the nearest double to k! / 2^e;
  bernoulli_ratio   B_2j / (2j)! for j = 1 ... 31, the coefficients of the
                    asymptotic series of psi^(k) for any order k;
  zeta_even         zeta(2i) for i = 1 ... 40 (beyond, zeta(2i) rounds to 1);
  pi_powers         pi^(k+1) for k = 0 ... 100;
  cot_remainder0, cot_remainder1, cot_remainder2
                    the power series in r of the k-th derivative of
                    pi cot(pi r) - 1/r = -2 sum zeta(2i) r^(2i-1) for k = 0, 1, 2,
                    coefficients of r^(2i-1-k), as many as |r| <= 0.3 needs;
  digamma_asymptotic, trigamma_asymptotic, tetragamma_asymptotic
                    for psi, psi', psi'' at x >= 6, their asymptotic series
                    after the leading terms as polynomials in w = 1/x^2 on
                    [0, 1/36] (Chebyshev interpolation, mpmath.chebyfit: the
                    series economised), with the fewest coefficients that
                    keep the error below 2^-57 of the value;
  digamma_root      the positive zero x0 = 1.4616... of psi as a pair
                    hi + lo (hi the nearest double, lo the nearest to x0 - hi);
  digamma_pieces    on four intervals of width 1/4 covering [1, 2], the
                    polynomial in t = x - centre that approximates
                    psi(x) / (x - x0) (near-minimax: Chebyshev interpolation,
                    mpmath.chebyfit), with its relative error bound;
  tan_rest          tan u = u + u^3/3 + u^5 T(u^2) for |u| <= pi/5: T as
                    a polynomial in u^2 (Chebyshev interpolation,
                    mpmath.chebyfit) to 2^-54 of it; and pi_lo, pi less
                    the nearest double to pi;
  digamma_negative_zeros
                    for the zeros z_n of psi in (-n, -n + 1), n = 1 ... 80: z_n
                    as hi + lo, the half-width D_n of the interval around z_n
                    where the reflection psi(1 - x) - pi cot(pi x) cancels to
                    less than half of its terms (|psi(x)| < |psi(1 - x)|/2,
                    taken as |psi'(z_n)| |x - z_n|; for n = 1 at least the
                    interval where the terms exceed CANCELLING_RATIO times
                    the value, first_zero_half_width), and the Taylor
                    coefficients psi^(j)(z_n)/j!, j = 1 ... J_n, with J_n the
                    fewest that leave out less than 2^-56 of psi at |x - z_n| =
                    D_n. Beyond n = 80 the interval lies within 1e-3 |z_n|.

It also checks the threshold rule of the series for any order k (see
general_threshold below). Rerun from anywhere with

    /usr/bin/python3 scripts/maintainer/psi_tables.py
"""

import os

from mpmath import mp, mpf, bernoulli, chebyfit, factorial, findroot, psi, rf, zeta

mp.dps = 50
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "lib", "accurate", "psi_tables.inc")
TOL = mpf(2) ** -57  # a series term this small against the sum is below a rounding

# The asymptotic series of psi^(k)(x) for any k >= 1 starts at x >= X(k) with
# X(k) = GENERAL_BASE + GENERAL_SLOPE * k (psi.cpp); check that from there
# some term j <= 31 is below TOL relative to the leading term.
GENERAL_BASE = 10.0
GENERAL_SLOPE = 0.31
# The near-pole split and the pieces of psi on [1, 2].
PIECES = [(1.125, 0.125), (1.375, 0.125), (1.625, 0.125), (1.875, 0.125)]
PIECE_TERMS = 14
NEGATIVE_ZEROS = 80
CANCELLING_RATIO = 1.5  # psi.cpp's cancelling_ratio: from here digamma takes the reflection in double-double
LARGEST_FACTORIAL = 1000  # psi.cpp carries k! as its logarithm beyond this order
SPLIT = 0.3  # below this distance to a pole, psi.cpp takes the pole and a power series


def asymptotic_start():
    return mpf(6)  # psi.cpp's asymptotic_start


def d(v):
    """The nearest double to v, as C++ text that reads back to it."""
    f = float(v)
    return repr(f)


def smallest_relative_term(k, x, terms=31):
    return min(abs(bernoulli(2 * j) / factorial(2 * j) * rf(k, 2 * j)) / mpf(x) ** (2 * j)
               for j in range(1, terms + 1))


def check_general_threshold():
    for k in list(range(1, 400)) + list(range(400, 20001, 97)):
        x = GENERAL_BASE + GENERAL_SLOPE * k
        if smallest_relative_term(k, x) >= TOL:
            raise SystemExit("threshold rule fails at k = %d" % k)


def terms_needed(term, x, lead):
    """The number of terms j = 1, 2, ... before the first below TOL * lead."""
    j = 1
    while abs(term(j)) / mpf(x) ** 0 >= TOL * lead:
        j += 1
    return j - 1


def reflection_ratio(x):
    """The reflection's two terms over its value, (|psi(1 - x)| + |pi cot(pi x)|) / |psi(x)|."""
    a, b = psi(0, 1 - x), mp.pi * mp.cot(mp.pi * x)
    return (abs(a) + abs(b)) / abs(a - b)


def first_zero_half_width(z):
    """The half-width about psi's zero in (-1, 0) that holds every x where the
    reflection's terms exceed CANCELLING_RATIO times its value, with a tenth
    more. There 1 - x lies next to psi's positive zero, and the double-double
    reflection of psi.cpp, which carries psi(1 - x) up to 6 by the
    recurrence, loses the digits of that zero: the Taylor series must cover
    the whole interval where psi.cpp would take that route."""
    reach = []
    for side in (-1, 1):
        far = z + side * mpf("0.1")
        near = z + side * mpf("1e-6")
        crossing = findroot(lambda t: reflection_ratio(t) - CANCELLING_RATIO, (near, far), solver="bisect")
        reach.append(abs(crossing - z))
    return max(reach) * mpf("1.1")


def main():
    check_general_threshold()
    out = []
    out.append("// Generated by scripts/maintainer/psi_tables.py (mpmath %s, 50 digits); do not edit." %
               __import__("mpmath").__version__)
    out.append("// Every value is the nearest double to the quantity its comment names.")
    out.append("// clang-format off")

    out.append("// k! for k = 0 ... 170")
    out.append("const double factorials[171] = {")
    out.extend("    %s," % d(factorial(k)) for k in range(171))
    out.append("};")

    out.append("// k! = m 2^e for k = 171 ... %d: {m, e}, m in [0.5, 1)" % LARGEST_FACTORIAL)
    out.append("const int largest_factorial_order = %d;" % LARGEST_FACTORIAL)
    out.append("struct ScaledFactorial {")
    out.append("  double m;")
    out.append("  int e;")
    out.append("};")
    out.append("const ScaledFactorial large_factorials[%d] = {" % (LARGEST_FACTORIAL - 170))
    for k in range(171, LARGEST_FACTORIAL + 1):
        f = factorial(k)
        e = int(mp.floor(mp.log(f, 2))) + 1
        m = f / mpf(2) ** e
        while m >= 1:
            e += 1
            m = f / mpf(2) ** e
        while m < 0.5:
            e -= 1
            m = f / mpf(2) ** e
        out.append("    {%s, %d}," % (d(m), e))
    out.append("};")

    out.append("// B_2j / (2j)! for j = 1 ... 31")
    out.append("const double bernoulli_ratio[31] = {")
    out.extend("    %s," % d(bernoulli(2 * j) / factorial(2 * j)) for j in range(1, 32))
    out.append("};")

    out.append("// zeta(2i) for i = 1 ... 40")
    out.append("const double zeta_even[40] = {")
    out.extend("    %s," % d(zeta(2 * i)) for i in range(1, 41))
    out.append("};")

    out.append("// pi^(k+1) for k = 0 ... 100")
    out.append("const double pi_powers[101] = {")
    out.extend("    %s," % d(mp.pi ** (k + 1)) for k in range(101))
    out.append("};")

    # d^k/dr^k of -2 zeta(2i) r^(2i-1): -2 zeta(2i) (2i-1)!/(2i-1-k)! r^(2i-1-k); the
    # series runs until a term at r = SPLIT is below TOL of the pole term k!/r^(k+1).
    for k in range(3):
        i0 = (k + 2) // 2
        coefficients = []
        i = i0
        while True:
            c = -2 * zeta(2 * i) * factorial(2 * i - 1) / factorial(2 * i - 1 - k)
            if abs(c) * mpf(SPLIT) ** (2 * i - 1 - k) < TOL * factorial(k) / mpf(SPLIT) ** (k + 1):
                break
            coefficients.append(c)
            i += 1
        out.append("// cot_remainder%d: coefficients of r^%d, r^%d, ... (powers step by 2)" %
                   (k, 2 * i0 - 1 - k, 2 * i0 + 1 - k))
        out.append("const int cot_remainder%d_terms = %d;" % (k, len(coefficients)))
        out.append("const double cot_remainder%d[%d] = {" % (k, len(coefficients)))
        out.extend("    %s," % d(c) for c in coefficients)
        out.append("};")

    # For x >= 6 the series after the leading terms, as a polynomial in
    # w = 1/x^2 on [0, 1/36]: the asymptotic series economised (Chebyshev
    # interpolation, mpmath.chebyfit), which needs fewer terms than the
    # series cut where its terms fall below a rounding.
    def inverse(w):
        return 1 / mp.sqrt(w)
    remainders = [
        ("digamma_asymptotic", "psi(x) = log x - 1/(2x) - w P(w)",
         lambda w: (mp.log(inverse(w)) - inverse(w) * w / 2 - psi(0, inverse(w))) / w,
         lambda w: w / abs(psi(0, inverse(w)))),
        ("trigamma_asymptotic", "psi'(x) = 1/x + w (1/2 + P(w)/x)",
         lambda w: (psi(1, inverse(w)) - 1 / inverse(w) - w / 2) * inverse(w) / w,
         lambda w: w / inverse(w) / abs(psi(1, inverse(w)))),
        ("tetragamma_asymptotic", "psi''(x) = -w (1 + (1 + P(w)/x)/x)",
         lambda w: ((-psi(2, inverse(w)) / w - 1) * inverse(w) - 1) * inverse(w),
         lambda w: w * w / abs(psi(2, inverse(w)))),
    ]
    top = mpf(1) / asymptotic_start() ** 2
    with mp.workdps(80):
        for name, form, remainder, weight in remainders:
            for n in range(3, 20):
                poly, err = chebyfit(remainder, [0, top], n, error=True)
                # the error's share of the value, largest at the start
                share = err * weight(top)
                if share < TOL:
                    break
            out.append("// %s: %s, P(w) for w = 1/x^2 in [0, 1/%d] (x >= %d), constant first;"
                       % (name, form, asymptotic_start() ** 2, asymptotic_start()))
            out.append("// its error is below %s of the value" % mp.nstr(share, 2))
            out.append("const int %s_terms = %d;" % (name, n))
            out.append("const double %s[%d] = {" % (name, n))
            out.extend("    %s," % d(v) for v in reversed(poly))
            out.append("};")

    x0 = findroot(lambda t: psi(0, t), mpf("1.4616321449683623"))
    hi = float(x0)
    lo = float(x0 - mpf(hi))
    out.append("// the positive zero of psi, %s = hi + lo" % mp.nstr(x0, 40))
    out.append("const double digamma_root_hi = %s;" % repr(hi))
    out.append("const double digamma_root_lo = %s;" % repr(lo))

    out.append("// psi(x) / (x - x0) on [c - h, c + h] as a polynomial in t = x - c, constant first")
    out.append("const int digamma_piece_terms = %d;" % PIECE_TERMS)
    out.append("const double digamma_pieces[%d][%d] = {" % (len(PIECES), PIECE_TERMS))
    for c, h in PIECES:
        g = lambda t: psi(0, c + t) / (c + t - x0)
        poly, err = chebyfit(g, [-h, h], PIECE_TERMS, error=True)
        rel = err / abs(g(0))
        if rel >= mpf(2) ** -57:
            raise SystemExit("piece at %g: error %s too large" % (c, mp.nstr(rel, 3)))
        out.append("    // centre %r, half-width %r, relative error below %s" % (c, h, mp.nstr(rel, 2)))
        out.append("    {" + ", ".join(d(v) for v in reversed(poly)) + "},")
    out.append("};")
    zeros = []
    for n in range(1, NEGATIVE_ZEROS + 1):
        z = findroot(lambda t: psi(0, t), (mpf(-n) + mpf("1e-9"), mpf(-n + 1) - mpf("1e-9")),
                     solver="anderson")
        dpsi = psi(1, z)
        half_width = abs(psi(0, 1 - z)) / (2 * abs(dpsi))
        if n == 1:
            half_width = max(half_width, first_zero_half_width(z))
        coefficients = [dpsi]
        j = 1
        while True:
            j += 1
            a = psi(j, z) / factorial(j)
            coefficients.append(a)
            if abs(a) * half_width ** (j - 1) < mpf(2) ** -56 * abs(dpsi):
                break
        zeros.append((z, half_width, coefficients[:-1]))
    out.append("// zeros of psi on the negative axis: z_n = hi + lo, the half-width of the")
    out.append("// Taylor interval, and psi^(j)(z_n)/j! for j = 1 ... terms, stored from")
    out.append("// digamma_zero_taylor[offset]")
    out.append("struct NegativeZero {")
    out.append("  double hi, lo, half_width;")
    out.append("  int offset, terms;")
    out.append("};")
    out.append("const int digamma_negative_zero_count = %d;" % NEGATIVE_ZEROS)
    out.append("const NegativeZero digamma_negative_zeros[%d] = {" % NEGATIVE_ZEROS)
    offset = 0
    flat = []
    for n, (z, half_width, coefficients) in enumerate(zeros, 1):
        hi = float(z)
        lo = float(z - mpf(hi))
        out.append("    {%r, %r, %r, %d, %d},  // n = %d" %
                   (hi, lo, float(half_width), offset, len(coefficients), n))
        offset += len(coefficients)
        flat.extend(coefficients)
    out.append("};")
    out.append("const double digamma_zero_taylor[%d] = {" % len(flat))
    out.extend("    %s," % d(v) for v in flat)
    out.append("};")
    # tan u = u + u^3/3 + u^5 T(u^2) for |u| <= pi/5 (the reflection's
    # cot(pi r) for 0.3 <= |r| <= 1/2 as tan(pi (1/2 - |r|))): T economised
    # on [0, (pi/5)^2] (mpmath.chebyfit), with the fewest coefficients that
    # keep its error below 2^-54 of T (u^5 T is below 2% of tan u).
    tan_top = (mp.pi / 5) ** 2
    def tan_rest(z):
        if z == 0:
            return mpf(2) / 15
        u = mp.sqrt(z)
        return (mp.tan(u) - u - u ** 3 / 3) / u ** 5
    with mp.workdps(80):
        for n in range(3, 30):
            poly, err = chebyfit(tan_rest, [0, tan_top], n, error=True)
            if err / (mpf(2) / 15) < mpf(2) ** -54:
                break
    out.append("// tan u = u + u^3/3 + u^5 T(u^2), |u| <= pi/5: T(z), z = u^2, constant first;")
    out.append("// its error is below %s of T" % mp.nstr(err / (mpf(2) / 15), 2))
    out.append("const int tan_rest_terms = %d;" % n)
    out.append("const double tan_rest[%d] = {" % n)
    out.extend("    %s," % d(v) for v in reversed(poly))
    out.append("};")
    out.append("// pi - (the nearest double to pi)")
    out.append("const double pi_lo = %s;" % d(mp.pi - float(mp.pi)))
    out.append("// clang-format on")

    with open(OUT, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
