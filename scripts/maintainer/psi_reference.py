"""High-precision reference rows for the accurate polygamma(k, x) (psi.cpp).

Writes tests/reference/psi.inc, rows {"reason", k, x, value, scale}: value is
psi^(k)(x) at the double x (scripts/maintainer/reference_formulas.py) at 50 digits,
cross-checked at 70, rounded to the nearest double (scripts/maintainer/reference.py's
helpers). scale is
the magnitude an error is measured against: |value|, except at x < 0 where
the reflection's two terms, |psi^(k)(1 - x)| + |pi d^k/dx^k cot(pi x)|,
exceed 100 times the value (scripts/maintainer/accuracy.py's rule): there their
magnitude. A second table,
tests/reference/psi_corrections.inc, holds rows that one correction term
decides, each with its own bound. Rows whose
value overflows or is not finite are not in the table (the unit tests hold
the special values).

    /usr/bin/python3 scripts/maintainer/psi_reference.py
"""

import math
import os
import random
import sys

from mpmath import mp, mpf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from reference import cstr, lit, nearest_double, reference  # noqa: E402
from reference_formulas import polygamma as true_psi  # noqa: E402
from reference_formulas import polygamma_terms  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "reference",
                   "psi.inc")


def psi_k(k, x):
    return lambda: true_psi(k, x)


def cancelling_terms(k, x):
    """|psi^(k)(1 - x)| + |pi d^k/dx^k cot(pi x)|, the reflection's two terms
    at x < 0, as the nearest double."""
    with mp.workdps(50):
        return nearest_double(polygamma_terms(k, x))


# Where the reflection's terms exceed this many times the value, an error is
# measured against them (scripts/maintainer/accuracy.py's rule).
CANCELLATION_RATIO = 100


X0 = 1.4616321449683622  # the nearest double to the positive zero of psi

# (reason, orders, x): one row per order.
CASES = [
    ("tiny x: the term 1/x^(k+1) alone", (0, 1, 2, 3, 4), 1e-300 ** (1 / 5)),
    ("small x: recurrence from below 1", (0, 1, 2, 3, 4, 5, 6), 1e-5),
    ("psi(1 + x) - 1/x with 1 + x rounded", (0,), 0.3),
    ("largest double below 1", (0, 1, 2, 3), 1 - 2.0 ** -53),
    ("at 1: -gamma, zeta(2), -2 zeta(3), ...", (0, 1, 2, 3, 4, 5, 6), 1.0),
    ("quarter boundary of the polynomial on [1, 2]", (0,), 1.25),
    ("digamma's zero, nearest double", (0,), X0),
    ("next double above the zero", (0,), X0 + 2.0 ** -52),
    ("1e-9 below the zero", (0,), X0 - 1e-9),
    ("within the third piece", (0, 1, 2), 1.6),
    ("at 2", (0, 1, 2, 3, 4, 5, 6), 2.0),
    ("recurrence down onto [1, 2]", (0,), 7.3),
    ("mid recurrence", (1, 2, 3, 4, 5, 6), 3.7),
    ("largest double below the series start 6", (0, 1, 2), 6 - 2.0 ** -50),
    ("series start 6", (0, 1, 2), 6.0),
    ("the series alone", (0, 1, 2), 10.0),
    ("just above the series start of order 3", (3,), 10.94),
    ("series without recurrence", (0, 1, 2, 3, 4, 5, 6), 123.456),
    ("large x", (0, 1, 2, 3), 1e15),
    ("huge x", (0, 1), 1e300),
    ("negative, away from the poles", (0, 1, 2, 3, 4, 5, 6), -2.7),
    ("negative half-integer: cot is 0", (0, 1, 2, 3, 4), -3.5),
    ("negative, distance 0.3 to the pole: the split", (0, 1, 2, 3), -4.3),
    ("negative, next double nearer the pole than 0.3", (0, 1, 2), -4.3 + 2.0 ** -50),
    ("next to the pole 0 from the left", (0, 1, 2, 3, 4), -1e-10),
    ("next to the pole -1 from the right", (0, 1, 2, 3, 4), -1 + 2.0 ** -40),
    ("next to the pole -7 from the left", (0, 1, 2, 3, 4), -7 - 2.0 ** -30),
    ("first negative zero of psi (Taylor interval)", (0,), -0.5040830082644554),
    ("inside the Taylor interval of the zero in (-2, -1)", (0,), -1.56),
    ("near the zero in (-32, -31)", (0,), -31.7),
    ("zero of psi'' in (-3, -2)", (2,), -2.5 + 0.02),
    ("large negative: 1 - x rounds", (0, 1, 2, 3), -123456789.375),
    ("|x| near 2^51: r = 1/2", (0, 1, 2), -(2.0 ** 51) - 0.5),
    ("large negative, quarter", (0, 1, 2, 3, 4), -1e15 - 0.25),
    ("order 10", (10,), 0.75),
    ("order 20", (20,), 5.5),
    ("order 20, negative", (20,), -3.4),
    ("order 50", (50,), 40.0),
    ("order 100, negative", (100,), -0.4),
    ("order 170: last tabled factorial", (170,), 60.0),
    ("order 171: factorial as its log", (171,), 60.0),
    ("order 300: finite only near x ~ k/e", (300,), 150.0),
    ("order 101, negative: past the reflection polynomial", (101,), -54.924286415024504),
    ("even order at a half-integer: the nearest poles cancel exactly", (102, 150), -0.5),
    ("even order at a half-integer, next pole pair", (102, 200), -1.5),
    ("even order next to a half-integer: the pair's difference", (130,), -2.5000000026458604),
    ("order 1000 at a half-integer: psi^(k)(1 - x) alone", (1000,), -200.5),
    ("order 150 next to a half-integer: the pair outweighs the rest", (150,), -300.5 + 2.0 ** -44),
    ("order 1000, x > 0: the last tabled factorial", (1000,), 301.5),
    ("odd order 101 next to a half-integer: the pair adds", (101,), -3.5 + 2.0 ** -40),
]

# Points whose value rests on one correction term: each row's bound (in
# units of eps, relative to the value) is a few times the error measured
# there with the correction and below the error without it, so dropping or
# mis-signing the term fails the row. (reason, k, x, bound, measured).
CORRECTION_CASES = [
    ("psi(1 + x) - 1/x: the rounding of 1 + x carried by psi'", 0, 0.79824285580503551, 0.6,
     "0.21; 1.24 without it"),
    ("psi(1 + x) - 1/x next to 1", 0, 0.9999999999997776, 0.6, "0.21; 1.08 without it"),
    ("zeta's terms: x + j crosses a power of two", 25, 15.602112040472639, 2.0,
     "0.46; 5.6 with the rounding's sign turned"),
    ("zeta's terms: x + j crosses a power of two", 77, 31.748600344143515, 2.0,
     "0.43; 7.4 with the rounding's sign turned"),
    ("the series starts late enough for order 170", 170, 45.8, 2.0,
     "0.22; 1.4e5 with the start at 10 + 0.21 k"),
    ("even order next to a half-integer: the rounding of 1 - x", 12, -0.5 - 3 * 2.0 ** -53, 2.0,
     "0.19; 4.5 without it"),
    ("even order next to a half-integer: the rounding of 1 - x", 20, -0.5 - 3 * 2.0 ** -53, 2.0,
     "0.03; 6.9 without it"),
    ("even order next to a half-integer: the rounding of 1 - x", 14, -1.5 - 2.0 ** -52, 2.0,
     "0.002; 6.3 without it"),
    ("odd order next to a half-integer: the far pole at the rounded 1 - d", 29,
     -0.4999881335853867, 2.0, "0.27; 7.2 without it"),
    ("odd order next to a half-integer: the far pole at the rounded 1 - d", 47,
     -0.49999999999995187, 2.0, "0.05; 11.7 without it"),
    ("digamma next to a zero at x < 0: the reflection in double-double", 0,
     -54555351238.96071, 1.0, "0.17; 32 without it, 13 without 1/r's residual"),
    ("digamma next to a zero at x < 0: the reflection in double-double", 0,
     -324.84449105710803, 1.2,
     "0.57; 27 without it, 10 without 1/r's residual, 1.6 with 2 zeta(2) r in double"),
    ("digamma next to a zero, |r| >= 0.3: cot(pi r) in double-double", 0,
     -28.680482187273647, 1.0, "0.32; 2.6 without it"),
    ("digamma next to a zero in (-5, 0): the recurrence up to 6 in double-double", 0,
     -2.6677985268004005, 1.0, "0.06; 4.5 without it"),
    ("psi'' next to a half-integer: the reflection in double-double", 2,
     -1892.499999998636, 1.0, "0.08; 15 without it"),
    ("psi'' next to a half-integer, the terms 94 times the value", 2,
     -13.499974392865456, 1.5, "0.27; fails without the double-double reflection"),
    ("psi'' next to a half-integer, the terms 1.9 times the value: the double-double "
     "reflection from a ratio 1.25", 2, -697.499999996708, 1.0, "0.15; 1.9 from a ratio 2"),
    ("psi'' at |r| ~ 0.3: cot(pi r)'s low part through P_2'", 2, -23.6961159708398, 1.2,
     "0.76; 1.7 without it"),
    ("digamma next to a zero, 1 - x rounded: its rounding carried by psi'", 0,
     -8191.897218549001, 1.0, "0.05; 1.4 without it"),
    ("even order next to a half-integer: zeta's tail past k/(2y) summed apart", 8,
     -11.499999999999982, 1.0, "0.01; 2.8 as a difference from the whole tail"),
    ("even order next to a half-integer: the reflection in double-double", 4,
     -234.4999999999999, 1.0, "0.01; 6.9 without it"),
    ("even order next to a half-integer: the rounding of x + j in zeta's terms", 4,
     -7.499999912224465, 1.0, "0.06; 24 without it"),
    ("even order next to a half-integer: the rounding of x + j in zeta's terms", 6,
     -1.4999995591548465, 1.0, "0.00; 20 without it"),
    ("even order next to a half-integer: the rounding of 1 - x + j at the series", 6,
     -15.4999999999971, 4.0, "0.85 (the terms 38 times the value); 53 without it"),
    ("order 11, |r| ~ 0.3: the reflection in double-double", 11, -29.67053186772046, 1.0,
     "0.06; 3.6 with P_k(cot) in double"),
    ("order 10, |r| ~ 0.3: P_k by Horner's rule in double-double", 10, -25.691134996872023,
     1.0, "0.26; 2.5 with Horner's rule in double"),
    ("order 5 in (0, 1): k! zeta(k + 1, x) in double-double", 5, 0.24900853525998798, 1.0,
     "0.14; 3.0 in double"),
    ("order 3 in (0, 1): k! zeta(k + 1, x) in double-double", 3, 0.07068404303985461, 1.0,
     "0.12; 2.6 in double"),
    ("order 18 in [1, 8): k! zeta(k + 1, x) in double-double", 18, 3.089537333804393, 1.0,
     "0.17; 3.5 in double"),
    ("order 18, |r| ~ 0.3: tan's u^3/3 in double-double", 18, -10.699674054466666, 1.5,
     "0.78; 2.2 with u^3/3 in double"),
    ("digamma about its zero in (-1, 0): the Taylor series wherever the terms exceed 1.5 times"
     " the value", 0, -0.5018290488294022, 1.0,
     "0.21; 6.4 with the interval |psi(x)| < |psi(1 - x)|/2 (the recurrence from 6 to 1 - x)"),
    ("digamma about its zero in (-1, 0): the Taylor series wherever the terms exceed 1.5 times"
     " the value", 0, -0.5067199134210475, 1.0, "0.04; 2.7 with the interval |psi(x)| < |psi(1 - x)|/2"),
    ("digamma about its zero in (-1, 0): the Taylor series wherever the terms exceed 1.5 times"
     " the value", 0, -0.5136821646225158, 1.5, "0.91; 2.4 with the interval |psi(x)| < |psi(1 - x)|/2"),
    ("digamma, |r| >= 0.3, the terms 2.1 times the value: the double-double reflection from a"
     " ratio 1.5", 0, -1.6999999999999997, 1.0, "0.38; 2.3 from a ratio 2.5"),
]
CORRECTIONS_OUT = os.path.join(os.path.dirname(OUT), "psi_corrections.inc")


def write_corrections():
    rows = []
    for reason, k, x, bound, measured in CORRECTION_CASES:
        value = reference(psi_k(k, x))
        rows.append("{%s, %d, %s, %s, %s},  // measured %s" % (
            cstr(reason), k, lit(x), lit(value), lit(bound), measured))
    lines = ["// generated by scripts/maintainer/psi_reference.py, do not edit",
             "// columns: reason, k, x, psi^(k)(x), bound in eps relative to the value",
             "// clang-format off"]
    with open(CORRECTIONS_OUT, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines + rows) + "\n")
    print("%s: %d rows" % (os.path.relpath(CORRECTIONS_OUT), len(rows)))


# Random points of the high orders at x < 0, from a fixed seed: order k in
# 101 ... 1000 and x in (-41, 0), or next to a half-integer (where the even
# orders are finite beyond k = 150); only those whose value is a normal double.
HIGH_ORDER_SEED = 101
HIGH_ORDER_ROWS = 40


def high_order_rows():
    rng = random.Random(HIGH_ORDER_SEED)
    found = []
    while len(found) < HIGH_ORDER_ROWS:
        k = rng.randint(101, 1000)
        if rng.random() < 0.5:
            x = -rng.uniform(0, 41)
        else:
            x = -(rng.randrange(400) + 0.5) + rng.choice((-1, 1)) * 10 ** rng.uniform(-15, -1)
        with mp.workdps(50):
            v = true_psi(k, x)
        if mpf(2.2250738585072014e-308) < abs(v) < mpf(1.7976931348623157e308):
            found.append(("random high order, x < 0", (k,), x))
    return found


def main():
    write_corrections()
    rows = []
    for reason, orders, x in CASES + high_order_rows():
        for k in orders:
            value = reference(psi_k(k, x))
            if not math.isfinite(value) or value == 0:
                raise SystemExit("row %r (k = %d): value %r" % (reason, k, value))
            scale = abs(value)
            why = reason
            if x < 0 and cancelling_terms(k, x) > CANCELLATION_RATIO * abs(value):
                scale = cancelling_terms(k, x)
                why = reason + " (near a zero)"
            rows.append("{%s, %d, %s, %s, %s}," % (cstr(why), k, lit(x), lit(value), lit(scale)))
    lines = ["// generated by scripts/maintainer/psi_reference.py, do not edit",
             "// columns: reason, k, x, psi^(k)(x), scale of the error", "// clang-format off"]
    with open(OUT, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines + rows) + "\n")
    print("%s: %d rows" % (os.path.relpath(OUT), len(rows)))


if __name__ == "__main__":
    main()
