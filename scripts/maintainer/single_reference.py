"""Reference values for the commands on single-precision arguments.

Writes tests/reference/single.inc, one row per call:

  {"command", result, "reason", {argument...}, true value, nearest single},

where every argument is a single (a float32 value, exact as a double), the
true value is the command's function at those arguments (result 1, 2 or 3 of
lnpochhammer: the log rising factorial and its two derivatives), computed by
the formulas of scripts/reference_formulas.py at 50 digits and rounded to the
nearest double, and the nearest single is the true value rounded once to 24
bits. logsumexp's argument is one column of its values. The arguments are
fixed points where the functions change behaviour and, for each family,
points drawn from a fixed linear congruential sequence, so the output is
deterministic. Rerun after changing the rows below with

    /usr/bin/python3 scripts/maintainer/single_reference.py

from the repository root (or from anywhere: paths are taken from this file).
"""

import math
import os
import struct

from mpmath import mp, mpf

import reference_formulas as formulas

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "reference",
                   "single.inc")

FLT_MIN = 2.0 ** -126
FLT_MAX = (2 - 2.0 ** -23) * 2.0 ** 127


def single(x):
    """x rounded to the nearest float32, as a Python float."""
    return struct.unpack("f", struct.pack("f", x))[0]


class Sequence:
    """A fixed linear congruential sequence of uniforms in [0, 1)."""

    def __init__(self, seed):
        self.state = seed

    def uniform(self):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) % 2 ** 64
        return (self.state >> 11) / 2.0 ** 53

    def between(self, lo, hi):
        return single(lo + (hi - lo) * self.uniform())

    def log_between(self, lo, hi):
        return single(math.exp(math.log(lo) + (math.log(hi) - math.log(lo)) * self.uniform()))


def lit(f):
    s = repr(f)
    assert float(s) == f and math.isfinite(f)
    if "." not in s and "e" not in s and "inf" not in s:
        s += ".0"
    return s


def value(primary):
    with mp.workdps(formulas.DIGITS):
        v = +primary()
        true = formulas.rounded(v)
        with mp.workprec(24):
            nearest = float(+v)
    # Within the normal range of single, where 24 bits round as a float32 does.
    assert nearest == 0 or FLT_MIN <= abs(nearest) <= FLT_MAX, (true, nearest)
    return true, nearest


def rows():
    out = []

    def add(command, result, reason, args, primary):
        for a in args:
            assert single(a) == a, a
        true, nearest = value(primary)
        out.append('{"%s", %d, "%s", {%s}, %s, %s},' % (
            command, result, reason, ", ".join(lit(a) for a in args), lit(true), lit(nearest)))

    seq = Sequence(20261225)
    psi_points = [("small", single(1e-4)), ("below 1", single(0.3)), ("one", 1.0), ("digamma's zero, nearest single", single(1.4616321449683622)),
                  ("between 1 and 8", 5.25), ("large", 1e6), ("huge", single(1e30)),
                  ("negative, halfway", -2.5), ("negative, near a pole", single(-3.0 + 2.0 ** -20))]
    psi_points += [("uniform in [1, 8)", seq.between(1, 8)) for _ in range(40)]
    psi_points += [("log-uniform in (1e-4, 1e6)", seq.log_between(1e-4, 1e6)) for _ in range(40)]
    psi_points += [("negative, uniform in (-20, 0)", seq.between(-20, 0)) for _ in range(40)]
    for name, k in (("digamma", 0), ("trigamma", 1)):
        for reason, x in psi_points:
            if x == math.floor(x) and x <= 0:
                continue
            add(name, 1, reason, [x], lambda: formulas.polygamma(k, x))
    for k in (0, 2, 3, 5):
        for reason, x in psi_points[::3]:
            if x == math.floor(x) and x <= 0:
                continue
            v = formulas.polygamma(k, x)
            if abs(v) > FLT_MAX or abs(v) < FLT_MIN:
                continue
            add("polygamma", 1, "order %d, %s" % (k, reason), [float(k), x],
                lambda: formulas.polygamma(k, x))

    inv = [("y = 0", 0.0), ("y = -Euler's gamma, nearest single", single(-0.5772156649015329)),
           ("y near the top of single, 88", 88.0), ("very negative y", single(-1e20))]
    inv += [("y uniform in [-3, 2.5)", seq.between(-3, 2.5)) for _ in range(40)]
    inv += [("y uniform in [2.5, 80)", seq.between(2.5, 80)) for _ in range(20)]
    inv += [("y uniform in [-1e6, -3)", -seq.log_between(3, 1e6)) for _ in range(20)]
    for reason, y in inv:
        add("invdigamma", 1, reason, [y], lambda: formulas.invdigamma(y))

    pairs = [("equal", 0.0, 0.0), ("gap of 1", 1.0, 2.0), ("gap of 20", -20.0, 0.0),
             ("large", single(1e30), single(1e30))]
    pairs += [("uniform in [-50, 50]", seq.between(-50, 50), seq.between(-50, 50)) for _ in range(60)]
    for reason, a, b in pairs:
        add("logsum", 1, reason, [a, b], lambda: formulas.logsum(a, b))

    for _ in range(60):
        d = float(1 + int(seq.uniform() * 6))
        x = seq.between((d - 1) / 2 + 0.01, 50)
        add("mvgammaln", 1, "d from 1 to 6, x - (d - 1)/2 in [0.01, 50)", [x, d],
            lambda: formulas.gammaln2(x, d))
    for _ in range(20):
        d = float(1 + int(seq.uniform() * 6))
        x = seq.log_between(50, 1e6)
        add("mvgammaln", 1, "d from 1 to 6, x log-uniform in [50, 1e6)", [x, d],
            lambda: formulas.gammaln2(x, d))

    for _ in range(40):
        n = float(1 + int(seq.uniform() * 20))
        x = seq.between(0.01, 50)
        for m in range(3):
            if m == 0 and abs(formulas.rising_direct(0, x, int(n))) < 1e-3:
                # A log near 0 cancels its terms, judged in the double tests.
                continue
            add("lnpochhammer", m + 1, "n from 1 to 20, x in [0.01, 50)", [x, n],
                lambda: formulas.rising(m, x, int(n)))

    for _ in range(30):
        count = 2 + int(seq.uniform() * 9)
        xs = [seq.between(-40, 40) for _ in range(count)]
        add("logsumexp", 1, "n from 2 to 10, x in [-40, 40]", xs, lambda: formulas.logsumexp(xs))
    return out


def main():
    lines = ["// generated by scripts/maintainer/single_reference.py, do not edit",
             "// columns: command, result, reason, {single arguments}, true value (nearest double),"
             " true value rounded once to single",
             "// clang-format off"] + rows()
    with open(OUT, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    print("%s: %d rows" % (os.path.relpath(OUT), len(lines) - 3))


if __name__ == "__main__":
    main()
