"""High-precision reference rows for the accurate polygamma(k, x) (psi.cpp).

Writes tests/reference/psi.inc, rows {"reason", k, x, value, scale}: value is
psi^(k)(x) at the double x (scripts/maintainer/reference_formulas.py) at 50 digits,
cross-checked at 70, rounded to the nearest double (scripts/maintainer/reference.py's
helpers). scale is
the magnitude an error is measured against: |value|, except within 1e-3
relative distance of a zero of psi^(k), where the error is judged against the
magnitude of the terms that cancel there, max(|psi^(k)(1 - x)|,
|pi d^k/dx^k cot(pi x)|) for x < 0 (the reflection's two terms), where they
exceed twice the value. (The positive zero of psi keeps its relative error.) Rows whose
value overflows or is not finite are not in the table (the unit tests hold
the special values).

    /usr/bin/python3 scripts/maintainer/psi_reference.py
"""

import math
import os
import sys

from mpmath import mp, mpf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from reference import cstr, lit, nearest_double, reference  # noqa: E402
from reference_formulas import polygamma as true_psi  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "reference",
                   "psi.inc")


def psi_k(k, x):
    return lambda: true_psi(k, x)


def near_zero(k, x):
    """Whether x lies within 1e-3 relative distance of a zero of psi^(k)
    (Newton's step to the zero as the distance)."""
    with mp.workdps(50):
        v = true_psi(k, x)
        dv = true_psi(k + 1, x)
        return dv != 0 and abs(v / dv) <= mpf("1e-3") * abs(mpf(x))


def cancelling_terms(k, x):
    with mp.workdps(50):
        v = true_psi(k, x)
        inner = (-1) ** k * mp.psi(k, 1 - mpf(x))
        return nearest_double(max(abs(inner), abs(v - inner)))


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
]


def main():
    rows = []
    for reason, orders, x in CASES:
        for k in orders:
            value = reference(psi_k(k, x))
            if not math.isfinite(value) or value == 0:
                raise SystemExit("row %r (k = %d): value %r" % (reason, k, value))
            scale = abs(value)
            why = reason
            # Only where the terms do cancel: next to a pole Newton's step is
            # short too, but nothing cancels there.
            if x < 0 and near_zero(k, x) and cancelling_terms(k, x) > 2 * abs(value):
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
