"""Measures the error of the util special functions against mpmath.

Compiles util.cpp with the build's numeric flags into a temporary shared
library (with a stand-in for the host's mxCalloc, which nothing measured here
calls), evaluates every function on fixed sweeps of exact doubles through
ctypes, and compares each result with the true value at that double computed
by mpmath at 40 digits.  Prints, per function and range, the largest absolute
error and the largest relative error, with the arguments where they occur.

    /usr/bin/python3 scripts/library_accuracy.py

The sweeps are deterministic (a fixed seed), so the figures are repeatable;
docs/library.md quotes them.
"""

import ctypes
import math
import os
import random
import subprocess
import sys
import tempfile

import mpmath
from mpmath import mp, mpf

import reference_formulas as formulas

mp.dps = 40
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

STUB = b"""
#include <cstdlib>
extern "C" void* mxCalloc(std::size_t n, std::size_t size) { return std::calloc(n, size); }
"""


def build_library(tmp):
    stub = os.path.join(tmp, "stub.cpp")
    with open(stub, "wb") as f:
        f.write(STUB)
    lib = os.path.join(tmp, "libutil_measure.so")
    # The flags of the build: -O2, no contraction into fused multiply-adds.
    subprocess.run(["g++", "-std=c++17", "-O2", "-ffp-contract=off", "-fno-fast-math", "-fPIC",
                    "-shared", "-I", os.path.join(ROOT, "mexhost"), os.path.join(ROOT, "util.cpp"),
                    stub, "-o", lib], check=True)
    util = ctypes.CDLL(lib)
    for name in ("digamma", "trigamma", "tetragamma", "gammaln"):
        getattr(util, name).restype = ctypes.c_double
        getattr(util, name).argtypes = [ctypes.c_double]
    for name in ("gammaln2", "logSum"):
        getattr(util, name).restype = ctypes.c_double
        getattr(util, name).argtypes = [ctypes.c_double, ctypes.c_double]
    util.logsumexp.restype = ctypes.c_double
    util.logsumexp.argtypes = [ctypes.POINTER(ctypes.c_double), ctypes.c_size_t, ctypes.c_size_t]
    for name in ("pochhammer", "slow_pochhammer", "di_pochhammer", "slow_di_pochhammer",
                 "tri_pochhammer", "slow_tri_pochhammer"):
        getattr(util, name).restype = ctypes.c_double
        getattr(util, name).argtypes = [ctypes.c_double, ctypes.c_int32]
    return util


class Tally:
    """Largest absolute and largest relative error, and where each occurs."""

    def __init__(self, label):
        self.label, self.count = label, 0
        self.abs, self.abs_at, self.rel, self.rel_at = 0.0, None, 0.0, None

    def add(self, got, exact, where):
        self.count += 1
        if not math.isfinite(got):
            raise AssertionError("%s: non-finite %r at %s" % (self.label, got, where))
        err = abs(mpf(got) - exact)
        if float(err) > self.abs:
            self.abs, self.abs_at = float(err), where
        if exact != 0 and float(err / abs(exact)) > self.rel:
            self.rel, self.rel_at = float(err / abs(exact)), where

    def line(self):
        return "| %s | %d | %.2g at %s | %.2g at %s |" % (self.label, self.count, self.abs,
                                                         self.abs_at, self.rel, self.rel_at)


def log_sweep(lo, hi, count, rng):
    return [float(mpf(10) ** (lo + (hi - lo) * rng.random())) for _ in range(count)]


def measure(util):
    rng = random.Random(20261222)
    rows = []

    def run(label, f, exact, points):
        t = Tally(label)
        for p in points:
            t.add(f(*p), exact(*p), "%.6g" % p[0] if len(p) == 1 else "(%.6g, %d)" % p
                  if isinstance(p[1], int) else "(%.6g, %.6g)" % p)
        rows.append(t.line())

    pos = lambda lo, hi, n: [(x,) for x in log_sweep(lo, hi, n, rng)]
    neg = [(-rng.uniform(0.01, 50),) for _ in range(400)]
    for name, m in (("digamma", 0), ("trigamma", 1), ("tetragamma", 2)):
        f = getattr(util, name)
        exact = lambda x, m=m: mpmath.psi(m, mpf(x))
        run("%s, 1e-3 <= x <= 1e6" % name, f, exact, pos(-3, 6, 1500))
        run("%s, -50 < x < 0" % name, f, exact, neg)

    lg = lambda x: mpmath.loggamma(mpf(x))
    run("gammaln, tiny x (1e-323 to 1e-300)", util.gammaln, lg, pos(-323, -300, 300))
    run("gammaln, 1e-300 <= x <= 0.5", util.gammaln, lg, pos(-300, math.log10(0.5), 1500))
    run("gammaln, 0.5 <= x <= 3", util.gammaln, lg, [(rng.uniform(0.5, 3),) for _ in range(1500)])
    run("gammaln, 3 <= x <= 1e300", util.gammaln, lg, pos(math.log10(3), 300, 1500))

    # The series alone, evaluated exactly: what is left once rounding is gone.
    coefficients = [mpf(c) for c in ("76.18009172947146", "-86.50532032941678",
                                     "24.01409824083091", "-1.231739572450155",
                                     "0.001208650973866179", "-5.395239384953e-06")]

    def lanczos_exact(x):
        x, s = mpf(x), mpf("1.000000000190015")
        for k, c in enumerate(coefficients):
            s += c / (x + k + 1)
        t = x + mpf("5.5")
        return (x + mpf("0.5")) * mpmath.log(t) + mpf("0.9189385332046728") - t + mpmath.log(s / x)

    for lo, hi in ((-300, math.log10(3)), (math.log10(3), 15)):
        t = Tally("gammaln's series in exact arithmetic, %.3g <= x <= %.3g" % (10**lo, 10**hi))
        for (x,) in pos(lo, hi, 400):
            t.add(lanczos_exact(x), lg(x), "%.6g" % x)  # not rounded to a double
        rows.append(t.line())

    def lg2(x, d):
        r = mpf(d) * (mpf(d) - 1) / 4 * mpmath.log(mpmath.pi)
        for i in range(max(0, math.ceil(d))):
            r += mpmath.loggamma(mpf(x) - mpf(i) / 2)
        return r

    pts = [(x, float(d)) for d in range(1, 11) for (x,) in pos(math.log10(6), 5, 60)]
    run("gammaln2, d = 1 ... 10, 6 <= x <= 1e5", util.gammaln2, lg2, pts)

    ls = lambda a, b: mpmath.log(mpmath.exp(mpf(a)) + mpmath.exp(mpf(b)))
    pts = [(rng.uniform(-800, 800), rng.uniform(-800, 800)) for _ in range(1000)]
    pts += [(a, a - rng.uniform(0, 40)) for (a, _) in pts[:500]]
    run("logSum, -800 <= a, b <= 800", util.logSum, ls, pts)

    def lse(*xs):
        return formulas.logsumexp(xs)

    def lse_ours(*xs):
        return util.logsumexp((ctypes.c_double * len(xs))(*xs), len(xs), 1)

    # Its own generator, so that the points of the functions after it stay
    # those docs/library.md quotes.
    lse_rng = random.Random(20261223)

    def lse_run(label, vectors):
        t = Tally(label)
        for xs in vectors:
            t.add(lse_ours(*xs), lse(*xs), "n = %d, max %.6g" % (len(xs), max(xs)))
        rows.append(t.line())

    lse_run("logsumexp, n = 2 ... 10, -800 <= x <= 800",
            [[lse_rng.uniform(-800, 800) for _ in range(lse_rng.randint(2, 10))] for _ in range(500)])
    lse_run("logsumexp, n = 2 ... 10, x - max(x) >= -40, max(x) >= 1",
            [[m - lse_rng.uniform(0, 40) for _ in range(lse_rng.randint(1, 9))] + [m]
             for m in (lse_rng.uniform(1, 700) for _ in range(500))])
    lse_run("logsumexp, n = 2 ... 10, -3 <= x <= 0: results near 0 by cancellation",
            [[lse_rng.uniform(-3, 0) for _ in range(lse_rng.randint(2, 10))] for _ in range(500)])
    lse_run("logsumexp, n = 1000, x ~ N(0, 3)",
            [[lse_rng.gauss(0, 3) for _ in range(1000)] for _ in range(20)])
    lse_run("logsumexp, n = 1e5, -1 <= x <= 0",
            [[lse_rng.uniform(-1, 0) for _ in range(100000)] for _ in range(3)])

    def rising(x, n, m):
        x = mpf(x)
        if m == 0:
            return mpmath.loggamma(x + n) - mpmath.loggamma(x)
        return mpmath.psi(m - 1, x + n) - mpmath.psi(m - 1, x)

    families = (("pochhammer", "slow_pochhammer", 0), ("di_pochhammer", "slow_di_pochhammer", 1),
                ("tri_pochhammer", "slow_tri_pochhammer", 2))
    xs = log_sweep(-3, 3, 120, rng)
    for cached, slow, m in families:
        exact = lambda x, n, m=m: rising(x, n, m)
        for name, ranges in ((cached, ((1, 200, "1 <= n <= 200, summed"),
                                       (201, 100000, "201 <= n <= 1e5, closed form"))),
                             (slow, ((1, 20, "1 <= n <= 20, summed"),
                                     (21, 100000, "21 <= n <= 1e5, closed form")))):
            for lo, hi, what in ranges:
                pts = [(x, int(round(math.exp(rng.uniform(math.log(lo), math.log(hi))))))
                       for x in xs]
                pts = [(x, min(max(n, lo), hi)) for x, n in pts]
                run("%s, 1e-3 <= x <= 1e3, %s" % (name, what), getattr(util, name), exact, pts)
        if m == 0:
            for name, lo in ((cached, 201), (slow, 21)):
                pts = []
                for _ in range(120):
                    n = int(round(math.exp(rng.uniform(math.log(lo), math.log(100000)))))
                    pts.append((10000.0 * n * math.exp(rng.uniform(0, math.log(1e6))), n))
                run("%s, x >= 10000 n, two-log form" % name, getattr(util, name), exact, pts)
    return rows


def main():
    with tempfile.TemporaryDirectory() as tmp:
        util = build_library(tmp)
        rows = measure(util)
    print("| function and range | points | largest absolute error | largest relative error |")
    print("|---|---|---|---|")
    for r in rows:
        print(r)


if __name__ == "__main__":
    sys.exit(main())
