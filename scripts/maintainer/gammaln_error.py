#!/usr/bin/python3
"""gammaln_error.py [HELPER] -- measures the error of the library's gammaln
against the true log-gamma (scripts/maintainer/reference_formulas.py, mpmath at 50
digits), per range of x, on the arguments of
the reference table (tests/reference/gammaln.inc) and a dense sample of each
range; prints per range the largest absolute error and the largest error in
units of the result's last place (ulps), with the x where each occurs. The
per-range tolerances of tests/unit/gammaln_test.cpp come from these figures.

HELPER is a built bench/accuracy_eval (default build/x64/bench/accuracy_eval,
built by the x64 preset). Run it with Debian's /usr/bin/python3, which has
mpmath.
"""

import math
import os
import random
import re
import subprocess
import sys

import mpmath

import reference_formulas as formulas

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# (label, low, high, sampling); the ranges of the test's tolerance table.
RANGES = [
    ("(0, 1e-300)", 5e-324, 1e-300, "log"),
    ("[1e-300, 0.5)", 1e-300, 0.5, "log"),
    ("[0.5, 3)", 0.5, 3.0, "uniform"),
    ("[3, 8)", 3.0, 8.0, "uniform"),
    ("[8, 20)", 8.0, 20.0, "uniform"),
    ("[20, 50)", 20.0, 50.0, "uniform"),
    ("[50, 1e3)", 50.0, 1e3, "log"),
    ("[1e3, 1e6)", 1e3, 1e6, "log"),
    ("[1e6, 1e300]", 1e6, 1e300, "log"),
]
SAMPLES = 20000


def table_arguments():
    text = open(os.path.join(ROOT, "tests", "reference", "gammaln.inc")).read()
    return [float(m) for m in re.findall(r'^\{"[^"]*", ([^,]+),', text, re.M)]


def sample(low, high, how, rng):
    if how == "log":
        return math.exp(rng.uniform(math.log(low), math.log(high)))
    return rng.uniform(low, high)


def ours(helper, points):
    text = "".join(x.hex() + "\n" for x in points)
    out = subprocess.run([helper, "gammaln"], input=text, capture_output=True, text=True,
                         check=True).stdout.splitlines()
    columns = out[0].lstrip("#").split()
    index = columns.index("ours")
    return [float.fromhex(line.split()[index]) for line in out[1:]]


def ulp(v):
    return math.ulp(v) if v != 0 else math.ulp(0.0)


def main():
    helper = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "x64", "bench",
                                                                "accuracy_eval")
    rng = random.Random(20261222)
    table = table_arguments()
    for label, low, high, how in RANGES:
        points = [x for x in table if low <= x < high or (x == high and label.endswith("]"))]
        points += [sample(low, high, how, rng) for _ in range(SAMPLES)]
        got = ours(helper, points)
        worst_abs = (0.0, None)
        worst_ulps = (0.0, None)
        for x, g in zip(points, got):
            exact = formulas.gammaln(x)
            error = abs(mpmath.mpf(g) - exact)
            ulps = float(error) / ulp(float(exact))
            if float(error) > worst_abs[0]:
                worst_abs = (float(error), x)
            if ulps > worst_ulps[0]:
                worst_ulps = (ulps, x)
        print(f"{label:15s} largest absolute error {worst_abs[0]:.3g} at x = {worst_abs[1]!r}; "
              f"largest {worst_ulps[0]:.3g} ulps at x = {worst_ulps[1]!r} "
              f"({len(points)} points)")


if __name__ == "__main__":
    main()
