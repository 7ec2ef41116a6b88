"""Accuracy of the library's special functions and of their peers: the one
place every accuracy figure of the documents comes from.

Evaluates every function of util (digamma, trigamma, tetragamma, gammaln,
gammaln2, logSum and the six Pochhammer functions) and the same functions of
the peers a user would call instead -- GNU Octave's psi and gammaln, Boost.Math,
GSL, the C++ library's lgamma -- at a few thousand fixed points per domain,
and compares each value with the true value at that double, computed by the
formulas of scripts/maintainer/reference_formulas.py (Debian's python3-mpmath, 50
digits). Writes

  docs/accuracy.md              maximum and median relative error, in units of
                                double epsilon (2^-52), per function, domain
                                and implementation; the domains; how to rerun;
  docs/accuracy_tetragamma.png  the relative error of tetragamma across x for
                                ours and the peers;
  docs/library.md, README.md    the block between the markers
                                <!-- accuracy: FUNCTIONS --> and
                                <!-- end accuracy -->: our largest and median
                                errors per domain, with where they occur;
  help/NAME.m                   the lines after "%   Accuracy" up to the next
                                empty comment line, for each function NAME
                                measured here.

Ours, Boost, GSL and std::lgamma are evaluated by the helper bench/accuracy_eval
(built here in the x64 tree unless --helper names one); Octave's by octave-cli.

    /usr/bin/python3 scripts/maintainer/accuracy.py [--points N] [--helper PATH] [--no-octave]
                                                    [--jobs N] [--check]

The points come from a fixed seed, so a rerun on the same build gives the same
figures.

To add a function:
  1. its true value in scripts/maintainer/reference_formulas.py;
  2. its evaluation in bench/accuracy_eval.cpp: a branch of columns_of() with
     "ours" and the peers that offer it (the arity: 1, or 2 for two numbers
     per point);
  3. an entry in FUNCTIONS below: its domains (a label, how the points are
     drawn, a draw(rng) returning a number or a tuple, and optionally a cap
     on the count of points), the formula, and Octave's expression in x if
     Octave has one (OCTAVE_TAKES says which x it is asked about); a family,
     such as psi^(k) for k = 0 ... 20, is one entry per member, made in a
     loop, with the order among the point's numbers or in the name;
  4. optionally an error scale: by default an error is relative to the true
     value; only where the terms the method adds cancel to less than
     1/CANCELLATION_RATIO of their magnitude may it be measured against that
     magnitude (reflection_scale below, for the polygamma functions at x < 0),
     and the tables count the points where it was;
  5. to quote it in a document, name it in a marker, <!-- accuracy: NAME -->
     ... <!-- end accuracy --> in markdown, or an "%   Accuracy" paragraph in
     help/NAME.m, and rerun.
"""

import argparse
import array
import collections
import glob
import math
import multiprocessing
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import zlib

from mpmath import mp, mpf

import reference_formulas as formulas

mp.dps = formulas.DIGITS
EPS = 2.0 ** -52
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DOC = os.path.join(ROOT, "docs", "accuracy.md")
PLOT = os.path.join(ROOT, "docs", "accuracy_tetragamma.png")
# The documents that quote our figures in marked blocks.
UTIL = os.path.join(ROOT, "lib", "fast", "util.cpp")
QUOTING_DOCUMENTS = [os.path.join(ROOT, "README.md"), os.path.join(ROOT, "docs", "library.md")]

# Display names of the columns, in table order.
PEERS = [
    ("ours", "ours"),
    ("accurate", "polygamma (accurate)"),
    ("octave", "Octave"),
    ("boost", "Boost"),
    ("boost_double", "Boost (double)"),
    ("gsl", "GSL"),
    ("std", "std::lgamma"),
]


# ------------------------------------------------------------------ domains


def log_uniform(rng, lo, hi):
    return math.exp(rng.uniform(math.log(lo), math.log(hi)))


def polygamma_domains():
    def away(rng):  # -(k + f): never closer than 0.05 to a pole
        return -(rng.randrange(50) + rng.uniform(0.05, 0.95))

    def near(rng):  # within 0.05 of one of the poles 0, -1, ..., -49
        k = rng.randrange(50)
        d = log_uniform(rng, 1e-10, 0.05)
        return -d if k == 0 else -(k + d * rng.choice((-1, 1)))

    def large_negative(rng):
        while True:
            x = -log_uniform(rng, 50, 1e15)
            if x != math.floor(x):
                return x

    def half_integer(rng):  # next to -(n + 1/2), where even orders have their zeros
        n = rng.randrange(50) if rng.random() < 0.5 else math.floor(log_uniform(rng, 50, 1e12))
        return -(n + 0.5) + log_uniform(rng, 1e-14, 1e-2) * rng.choice((-1, 1))

    def digamma_zero(rng):  # next to digamma's zero between -n and -n + 1
        while True:
            x = -log_uniform(rng, 1, 1e15)
            n = math.floor(x)
            s = 1 - x
            psi = math.log(s) - 0.5 / s  # about psi(1 - x); pi cot(pi r) = psi at the zero
            z = n + math.atan(math.pi / psi) / math.pi
            y = z + log_uniform(rng, 1e-16 * abs(z), 1e-3) * rng.choice((-1, 1))
            if y != math.floor(y):
                return y

    return [
        ("(0, 1e-4]", "log-uniform from 1e-12", lambda r: log_uniform(r, 1e-12, 1e-4)),
        ("(1e-4, 1)", "log-uniform", lambda r: log_uniform(r, 1e-4, 1)),
        ("[1, 8)", "uniform", lambda r: r.uniform(1, 8)),
        ("[8, 50)", "uniform", lambda r: r.uniform(8, 50)),
        ("[50, 1e6)", "log-uniform", lambda r: log_uniform(r, 50, 1e6)),
        ("[1e6, 1e15]", "log-uniform", lambda r: log_uniform(r, 1e6, 1e15)),
        ("(-50, 0), 0.05 or more from a pole", "-(k + f), k whole, f uniform in [0.05, 0.95]",
         away),
        ("(-50, 0), within 0.05 of a pole", "distance log-uniform in [1e-10, 0.05]", near),
        ("(-1e15, -50]", "\\|x\\| log-uniform, whole numbers (the poles) left out", large_negative),
        ("next to -(n + 1/2)", "n below 50 or log-uniform to 1e12, the distance log-uniform in "
         "[1e-14, 0.01]", half_integer),
        ("next to digamma's zeros below 0", "\\|x\\| log-uniform in [1, 1e15], the distance "
         "to the zero of log(1 - x) - 1/(2(1 - x)) - pi cot(pi x) between its poles "
         "log-uniform in [1e-16 \\|x\\|, 0.001]", digamma_zero),
    ]


def gammaln_domains():
    return [
        ("(0, 1e-12]", "log-uniform from 1e-323 (subnormals included)",
         lambda r: log_uniform(r, 1e-323, 1e-12)),
        ("(0, 1e-4]", "log-uniform from 1e-12", lambda r: log_uniform(r, 1e-12, 1e-4)),
        ("(1e-4, 0.5]", "log-uniform", lambda r: log_uniform(r, 1e-4, 0.5)),
        ("(0.5, 3)", "uniform; log Gamma is 0 at 1 and 2", lambda r: r.uniform(0.5, 3)),
        ("[3, 50)", "uniform", lambda r: r.uniform(3, 50)),
        ("[50, 1e6)", "log-uniform", lambda r: log_uniform(r, 50, 1e6)),
        ("[1e6, 1e300]", "log-uniform", lambda r: log_uniform(r, 1e6, 1e300)),
    ]


def gammaln2_domains():
    def small(r):
        d = r.randint(1, 10)
        return ((d - 1) / 2 + r.uniform(0.01, 50), float(d))

    def large(r):
        return (log_uniform(r, 50, 1e6), float(r.randint(1, 10)))

    return [
        ("d = 1 ... 10, x - (d - 1)/2 in [0.01, 50)", "uniform", small),
        ("d = 1 ... 10, x in [50, 1e6)", "log-uniform x", large),
    ]


def logsum_domains():
    def near(r):
        a = r.uniform(-1000, 1000)
        return (a, a + r.uniform(-40, 40))

    return [
        ("a, b in [-50, 50]", "uniform", lambda r: (r.uniform(-50, 50), r.uniform(-50, 50))),
        ("a in [-1000, 1000], \\|a - b\\| <= 40", "uniform", near),
    ]


def logsumexp_domains():
    """Vectors; the long ones at fewer points (a fourth element caps the
    count), as each reference sums every element."""
    def spread(r):
        return tuple(r.uniform(-800, 800) for _ in range(r.randint(2, 10)))

    def tails(r):  # a maximum of at least 1 and tails down to 40 below it
        m = r.uniform(1, 700)
        return tuple([m - r.uniform(0, 40) for _ in range(r.randint(1, 9))] + [m])

    def cancelling(r):
        return tuple(r.uniform(-3, 0) for _ in range(r.randint(2, 10)))

    return [
        ("n = 2 ... 10, x in [-800, 800]", "uniform", spread),
        ("n = 2 ... 10, x - max(x) >= -40, max(x) >= 1", "uniform", tails),
        ("n = 2 ... 10, x in [-3, 0]: results near 0", "uniform", cancelling),
        ("n = 1000, x ~ N(0, 3)", "normal; 100 vectors",
         lambda r: tuple(r.gauss(0, 3) for _ in range(1000)), 100),
        ("n = 1e5, x in [-1, 0]", "uniform; 3 vectors",
         lambda r: tuple(r.uniform(-1, 0) for _ in range(100000)), 3),
    ]


def pochhammer_domains():
    def two_log(r):
        n = r.randint(201, 1000)
        return (10000.0 * n * log_uniform(r, 1, 1000), n)

    return [
        ("n = 1 ... 20, x in [0.01, 50)", "uniform", lambda r: (r.uniform(0.01, 50), r.randint(1, 20))),
        ("n = 21 ... 200, x in [0.01, 50)", "uniform",
         lambda r: (r.uniform(0.01, 50), r.randint(21, 200))),
        ("n = 201 ... 10000, x in [0.01, 1000)", "log-uniform x, uniform n",
         lambda r: (log_uniform(r, 0.01, 1000), r.randint(201, 10000))),
        ("n = 201 ... 1000, x >= 10000 n", "x / (10000 n) log-uniform in [1, 1000]", two_log),
    ]


# ------------------------------------------------------------- references


# Where the terms a method adds cancel to less than 1/CANCELLATION_RATIO of
# their magnitude, an error is measured against that magnitude instead of the
# value.
CANCELLATION_RATIO = 100


def reflection_scale(k):
    """The error scale of the accurate psi^(k): the true value, except at
    x < 0 where the reflection's two terms (formulas.polygamma_terms:
    |psi^(k)(1 - x)| + |pi d^k/dx^k cot(pi x)|) exceed CANCELLATION_RATIO
    times it, where it is their magnitude. For x > 0 the methods add terms of
    one sign (the recurrence for k >= 1; digamma keeps its zero in a factor
    x - 1.4616...), so the error there is always relative. Returns
    scale(point, truth)."""
    def scale(point, truth):
        x = point[0]
        if x < 0:
            terms = formulas.polygamma_terms(k, x)
            if terms > CANCELLATION_RATIO * abs(truth):
                return terms
        return abs(truth)
    return scale


# What is measured for each function: its domains, its true value at a point
# (the point's numbers as arguments), Octave's expression in x (or None),
# and the scale an error is divided by (None: the true value, a relative
# error).
Function = collections.namedtuple("Function", "domains truth octave scale")


def _rising(m):
    return lambda x, n: formulas.rising(m, x, int(n))


# The accurate polygamma of psi.h, one entry per order (named as
# bench/accuracy_eval knows it): orders 0 to 6 at every point, the orders
# reported beyond them at up to POLYGAMMA_REPORTED_POINTS per domain.
POLYGAMMA_ORDERS = range(0, 21)
POLYGAMMA_FULL_ORDERS = 6
POLYGAMMA_REPORTED_POINTS = 1000


def polygamma_name(k):
    return "polygamma(%d,x)" % k


def _polygamma_entry(k):
    def domains():
        if k <= POLYGAMMA_FULL_ORDERS:
            return polygamma_domains()
        return [d + (POLYGAMMA_REPORTED_POINTS,) for d in polygamma_domains()]
    return Function(domains, lambda x: formulas.polygamma(k, x), "psi (%d, x)" % k,
                    reflection_scale(k))


FUNCTIONS = {
    "digamma": Function(polygamma_domains, lambda x: formulas.polygamma(0, x), "psi (x)", None),
    "trigamma": Function(polygamma_domains, lambda x: formulas.polygamma(1, x), "psi (1, x)", None),
    "tetragamma": Function(polygamma_domains, lambda x: formulas.polygamma(2, x), "psi (2, x)",
                           None),
    "gammaln": Function(gammaln_domains, formulas.gammaln, "gammaln (x)", None),
    "gammaln2": Function(gammaln2_domains, formulas.gammaln2, None, None),
    "logSum": Function(logsum_domains, formulas.logsum, None, None),
    "logsumexp": Function(logsumexp_domains, lambda *x: formulas.logsumexp(x), None, None),
    "pochhammer": Function(pochhammer_domains, _rising(0), None, None),
    "slow_pochhammer": Function(pochhammer_domains, _rising(0), None, None),
    "di_pochhammer": Function(pochhammer_domains, _rising(1), None, None),
    "slow_di_pochhammer": Function(pochhammer_domains, _rising(1), None, None),
    "tri_pochhammer": Function(pochhammer_domains, _rising(2), None, None),
    "slow_tri_pochhammer": Function(pochhammer_domains, _rising(2), None, None),
}
FUNCTIONS.update((polygamma_name(k), _polygamma_entry(k)) for k in POLYGAMMA_ORDERS)


# ---------------------------------------------------- the log-gamma family


def loggamma_domains():
    def away(r):  # -(k + f) in (-16, 0), never closer than 0.05 to a pole
        return -(r.randrange(16) + r.uniform(0.05, 0.95))

    def near(r):  # within 0.05 of one of the poles 0, -1, ..., -169
        k = r.randrange(170)
        d = log_uniform(r, 1e-12, 0.05)
        return -d if k == 0 else -(k + d * r.choice((-1, 1)))

    def reflected(r):
        return -(r.randrange(16, 170) + r.uniform(0.05, 0.95))

    def large_negative(r):
        while True:
            x = -log_uniform(r, 170, 1e15)
            if x != math.floor(x):
                return x

    return gammaln_domains() + [
        ("(-16, 0), 0.05 or more from a pole", "-(k + f), k whole, f uniform in [0.05, 0.95]",
         away),
        ("(-170, 0), within 0.05 of a pole", "distance log-uniform in [1e-12, 0.05]", near),
        ("(-170, -16], 0.05 or more from a pole", "-(k + f), k whole, f uniform in [0.05, 0.95]",
         reflected),
        ("(-1e15, -170]", "\\|x\\| log-uniform, whole numbers (the poles) left out",
         large_negative),
    ]


def loggamma_scale(point, truth):
    """The rule for loggamma: relative to the value, but for x < 0 against
    the sum T of the magnitudes of the reflection's two terms where T exceeds
    100 times the value (next to the zeros of log |Gamma| there)."""
    x = point[0]
    if x < 0:
        a, b = formulas.loggamma_reflection_terms(x)
        terms = abs(a) + abs(b)
        if terms > CANCELLATION_RATIO * abs(truth):
            return terms
    return abs(truth)


def log_rising_domains():
    def any_count(r):
        return (log_uniform(r, 1e-3, 1e12), int(log_uniform(r, 1, 2147483647)))

    return pochhammer_domains() + [
        ("n = 1 ... 2^31 - 1, x in [1e-3, 1e12)", "log-uniform x and n", any_count),
        # Tiny x, where a head's logarithm is large and negative and the
        # asymptotic differences cancel part of it (from 1e-154, where D2P,
        # about -1/x^2, is still finite).
        ("n = 1 ... 200, x in [1e-154, 1e-3)", "log-uniform x, uniform n",
         lambda r: (log_uniform(r, 1e-154, 1e-3), r.randint(1, 200))),
    ]


def invdigamma_domains():
    return [
        ("y in [-1e300, -1e10)", "-y log-uniform", lambda r: -log_uniform(r, 1e10, 1e300)),
        ("y in [-1e10, -3)", "-y log-uniform", lambda r: -log_uniform(r, 3, 1e10)),
        ("y in [-3, 2.5)", "uniform", lambda r: r.uniform(-3, 2.5)),
        ("y in [2.5, 20)", "uniform", lambda r: r.uniform(2.5, 20)),
        ("y in [20, 709]", "uniform", lambda r: r.uniform(20, 709)),
    ]


def loggamma_family():
    """loggamma.h's functions: log |Gamma|, the multivariate log-gamma behind
    mvgammaln, the log rising factorial and its derivatives behind
    lnpochhammer, and the inverse of digamma."""
    return {
        "loggamma": Function(loggamma_domains, formulas.loggamma_abs, "gammaln (x)",
                             loggamma_scale),
        "log_multigamma": Function(gammaln2_domains, formulas.gammaln2, None, None),
        "log_rising": Function(log_rising_domains, _rising(0), None, None),
        "log_rising_d1": Function(log_rising_domains, _rising(1), None, None),
        "log_rising_d2": Function(log_rising_domains, _rising(2), None, None),
        "invdigamma": Function(invdigamma_domains, formulas.invdigamma, None, None),
    }


FUNCTIONS.update(loggamma_family())

# The arguments Octave is asked about, by expression: psi (k, x) with k > 0
# and gammaln take positive arguments only; psi (x) takes time in proportion
# to |x| at whole and half-integer x (1.4 s at 1e9, and every double beyond
# 2^53 is whole) and microseconds elsewhere, so beyond 1e6 it is asked only
# where 2x is not whole.
def _octave_psi_takes(x):
    return abs(x) <= 1e6 or (2 * x) != math.floor(2 * x)


OCTAVE_TAKES = {"psi (x)": _octave_psi_takes, "psi (0, x)": _octave_psi_takes}


def octave_takes(expression, x):
    return OCTAVE_TAKES.get(expression, lambda x: x > 0)(x)


def reference(task):
    """The true value and its error scale at one point of one function."""
    name, point = task
    f = FUNCTIONS[name]
    truth = f.truth(*point)
    scale = f.scale(point, truth) if f.scale else abs(truth)
    return truth, scale


# ------------------------------------------------------------ evaluations


def build_helper():
    tree = os.path.join(ROOT, "build", "x64")
    if not os.path.exists(os.path.join(tree, "CMakeCache.txt")):
        subprocess.run(["cmake", "--preset", "x64"], cwd=ROOT, check=True,
                       stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "x64", "--target", "accuracy_eval"], cwd=ROOT,
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(tree, "bench", "accuracy_eval")


def number_text(v):
    return v.hex() if isinstance(v, float) else str(v)


def run_helper(helper, name, points):
    """{column: [values]} from bench/accuracy_eval for these points."""
    text = "".join(" ".join(number_text(v) for v in p) + "\n" for p in points)
    out = subprocess.run([helper, name], input=text, capture_output=True, text=True, check=True)
    lines = out.stdout.splitlines()
    columns = lines[0].lstrip("#").split()
    values = {c: [] for c in columns}
    for line in lines[1:]:
        for c, v in zip(columns, line.split()):
            values[c].append(float.fromhex(v))
    if any(len(v) != len(points) for v in values.values()):
        raise RuntimeError("accuracy_eval %s: %d points in, fewer values out" % (name, len(points)))
    return values


OCTAVE_SCRIPT = r"""
folder = argv (){1};
jobs = strsplit (fileread ([folder "/jobs.txt"]), "\n");
for j = 1:numel (jobs)
  if (isempty (jobs{j}))
    continue;
  endif
  parts = strsplit (jobs{j}, "\t");
  fid = fopen ([folder "/" parts{1} ".in"], "r");
  x = fread (fid, Inf, "double");
  fclose (fid);
  f = str2func (["@(x) " parts{2}]);
  y = f (x);
  fid = fopen ([folder "/" parts{1} ".out"], "w");
  fwrite (fid, y, "double");
  fclose (fid);
endfor
"""


def run_octave(batches):
    """{name: values} of Octave's expression for each (name, expression, xs)."""
    octave = shutil.which("octave-cli")
    if octave is None:
        print("accuracy: octave-cli not found, Octave left out", file=sys.stderr)
        return {}
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, "jobs.txt"), "w") as jobs:
            for name, expression, xs in batches:
                with open(os.path.join(tmp, name + ".in"), "wb") as f:
                    array.array("d", xs).tofile(f)
                jobs.write("%s\t%s\n" % (name, expression))
        script = os.path.join(tmp, "evaluate.m")
        with open(script, "w") as f:
            f.write(OCTAVE_SCRIPT)
        subprocess.run([octave, "--no-history", "--no-window-system", "--quiet", "--norc", script,
                        tmp], check=True)
        result = {}
        for name, _, xs in batches:
            values = array.array("d")
            with open(os.path.join(tmp, name + ".out"), "rb") as f:
                values.fromfile(f, len(xs))
            result[name] = list(values)
        return result


# ------------------------------------------------------------- statistics


class Errors:
    """The errors of one implementation over one domain: each |computed -
    true| / scale in units of epsilon where the value is finite, with the
    absolute error and the point; points it was not asked about (None),
    those where it answers NaN or an infinity against a finite truth, and
    those whose error is measured against the terms that cancel (a scale
    other than the true value)."""

    def __init__(self, values, refs, points):
        self.errors, self.missing, self.skipped, self.against_terms = [], 0, 0, 0
        for v, (truth, scale), p in zip(values, refs, points):
            if v is None:
                self.skipped += 1
                continue
            if scale != abs(truth):
                self.against_terms += 1
            if not math.isfinite(v):
                self.missing += 1
            elif scale != 0:
                absolute = abs(mpf(v) - truth)
                self.errors.append((float(absolute / scale) / EPS, float(absolute), p))
        self.total = len(points)

    def worst(self):
        return max(self.errors, key=lambda e: e[0])

    def worst_absolute(self):
        return max(self.errors, key=lambda e: e[1])

    def median(self):
        return statistics.median(e[0] for e in self.errors)


def fmt(e):
    if e == 0:
        return "0"
    if e < 100:
        return "%.2g" % e
    mantissa, exponent = ("%.1e" % e).split("e")
    return "%se%d" % (mantissa, int(exponent))


def fmt_point(p):
    if len(p) > 2:  # a vector
        return "n = %d, max %r" % (len(p), max(p))
    return ", ".join(repr(v) if isinstance(v, float) else str(v) for v in p)


def cell(e):
    if not e.errors:
        return "&mdash;"
    text = "%s / %s" % (fmt(e.worst()[0]), fmt(e.median()))
    notes = []
    if e.skipped:
        notes.append("%d of %d points asked" % (e.total - e.skipped, e.total))
    if e.missing:
        notes.append("%d not finite" % e.missing)
    if e.against_terms:
        notes.append("%d against the terms" % e.against_terms)
    if notes:
        text += " (%s)" % ", ".join(notes)
    return text


# ------------------------------------------------------------------ output

STALE = []  # with --check: the files whose figures differ from a fresh run
CHECK_ONLY = False


def write_text(path, text):
    """Writes a generated file; with --check compares instead, noting a file
    that would change."""
    old = None
    if os.path.exists(path):
        with open(path) as f:
            old = f.read()
    if text == old:
        return
    if CHECK_ONLY:
        STALE.append(path)
    else:
        with open(path, "w") as f:
            f.write(text)


DOMAIN_NOTES = {
    "digamma": "digamma has a zero at 1.4616... and one between each pair of negative poles: "
               "next to them the terms of a formula cancel, and an absolute error becomes a "
               "large relative one.",
    "tetragamma": "tetragamma has a zero between each pair of negative poles: next to them the "
                  "two terms of the reflection cancel, and an absolute error becomes a large "
                  "relative one.",
    "gammaln": "log Gamma is zero at 1 and 2: next to them an absolute error becomes a large "
               "relative one, for every implementation.",
    "gammaln2": "Each term carries the absolute error of gammaln; the sum has zeros too, next "
                "to which the relative error is large.",
}
POLYGAMMA_NOTE = (
    "The accurate polygamma of psi.h (`polygamma(%d, x)`). Each error is relative to the "
    "true value, except at x < 0 where the reflection's two terms, |psi^(k)(1 - x)| + "
    "|pi d^k/dx^k cot(pi x)|, exceed 100 times the value (next to a zero of psi^(k) "
    "between two poles): there it is measured against their magnitude, and the cell says "
    "at how many points (\"N against the terms\").%s")
for _k in POLYGAMMA_ORDERS:
    DOMAIN_NOTES[polygamma_name(_k)] = POLYGAMMA_NOTE % (
        _k, "" if _k <= POLYGAMMA_FULL_ORDERS else
        " Orders above %d are measured at up to %d points per domain."
        % (POLYGAMMA_FULL_ORDERS, POLYGAMMA_REPORTED_POINTS))
ROUTES = ("The cached form sums term by term up to n = 200, the slow_ form up to n = 20; "
          "beyond, both take a closed form: %s")
DOMAIN_NOTES["loggamma"] = (
    "loggamma.h's log |Gamma(x)| for every double. For x < 0, where the reflection's two "
    "terms log(pi / |x sin(pi x)|) and -log Gamma(-x) exceed 100 times the value (next to "
    "the zeros of log |Gamma| between the poles), the error is measured against their "
    "magnitude sum; nowhere else. Octave's `gammaln` takes positive x only; "
    "std::lgamma is glibc's `lgamma_r`.")
DOMAIN_NOTES["log_multigamma"] = (
    "loggamma.h's log_multigamma, behind the `mvgammaln` command: the terms of gammaln2, "
    "for d = 2 ... 10 by one Stirling series at an argument the paired terms share and two "
    "logarithms (three for odd d), every piece a pair and the sum rounded once "
    "(loggamma_series.h); for d = 1 loggamma's value.")
for _name in ("log_rising", "log_rising_d1", "log_rising_d2"):
    DOMAIN_NOTES[_name] = (
        "loggamma.h's form, behind the `lnpochhammer` command: up to n = 32 the factors "
        "x + k exactly, P one logarithm of their product as a pair (from paired factors), DP "
        "and D2P compensated sums; beyond, differences of asymptotic series from x + m > 11, "
        "in forms that do not cancel; where P lies near 0, P from the product carried in "
        "three parts (rising_series.h).")
DOMAIN_NOTES["invdigamma"] = (
    "loggamma.h's invdigamma, the `invdigamma` command: the error of x against mpmath's root "
    "of psi(x) = y at 50 digits, relative to the root.")
for _name, _closed in (("pochhammer", "gammaln(x + n) - gammaln(x), which carries gammaln's "
                        "absolute error, and from x >= 10000 n two logarithms, "
                        "(n - 1) log(x + floor(n/2)) + log x, an approximation close at "
                        "that ratio but not exact (the last domain)."),
                       ("di_pochhammer", "digamma(x + n) - digamma(x), which cancels when n "
                        "is small against x (the last domain)."),
                       ("tri_pochhammer", "trigamma(x + n) - trigamma(x), which carries "
                        "trigamma's series error and cancels when n is small against x.")):
    DOMAIN_NOTES[_name] = DOMAIN_NOTES["slow_" + _name] = ROUTES % _closed


def write_markdown(points, rows, domains, peers_seen):
    out = []
    w = out.append
    w("# Accuracy against high precision")
    w("")
    w("Generated by `scripts/maintainer/accuracy.py`; rerun it rather than edit this file.")
    w("")
    w("Every function of the library and the same function of the peers a user would call "
      "instead, evaluated at %d fixed points per domain and compared with the true value "
      "at that double (python3-mpmath at 50 digits). Each cell is the **largest / median "
      "relative error at the sampled points** |computed - true| / |true| in units of double "
      "epsilon, 2^-52 = 2.2e-16: 1 is about one unit in the last place (between half a unit and one, as "
      "the value lies high or low between two powers of two), 1e5 about five digits lost. "
      "These are the largest errors found among the points drawn, not bounds: between them, "
      "and next to a function's zeros above all, an error can be larger (the help of "
      "`digamma`, `trigamma` and `tetragamma` says near which points larger errors of the "
      "fast forms are known). &mdash; means the implementation offers no value there; \"not finite\" counts NaN or infinite answers where the true value is "
      "finite, left out of the figures. The true values come from "
      "`scripts/maintainer/reference_formulas.py`, the formulas the unit tests' tables come from." % points)
    w("")
    w("Implementations:")
    w("")
    w("- **ours**: the library (`util.cpp`), as the toolbox's commands use it; for the "
      "`polygamma(k,x)` sections, psi.h's `polygamma(k, x)`, the `polygamma` command.")
    w("- **polygamma (accurate)**: beside util's digamma, trigamma and tetragamma, psi.h's "
      "`polygamma(0, x)`, `polygamma(1, x)` and `polygamma(2, x)`, the accurate forms of "
      "the same functions.")
    w("- **Octave**: GNU Octave's `psi (x)`, `psi (1, x)`, `psi (2, x)`, `psi (k, x)` and "
      "`gammaln (x)` "
      "(positive arguments only for `psi (k, x)` with k > 0, which refuses others; `psi (x)` "
      "beyond \\|x\\| = 1e6 only where 2x is not a whole number: at whole and half-integer "
      "x its time grows in proportion to \\|x\\|, 0.14 s at 1e8 and 1.4 s at 1e9, and at "
      "the whole numbers beyond 2^53 it would not finish, while elsewhere, 1e15 + 0.25 "
      "included, it takes microseconds; \"N of M points asked\" says how many it was "
      "given).")
    w("- **Boost**: Boost.Math's `digamma`, `trigamma`, `polygamma (k, x)` and `lgamma` with "
      "its default policy, which evaluates a double argument in long double; errors ignored.")
    w("- **Boost (double)**: the same evaluated in double alone (`promote_double<false>`).")
    w("- **GSL**: `gsl_sf_psi`, `gsl_sf_psi_1`, `gsl_sf_psi_n (k, x)` (positive arguments "
      "only), `gsl_sf_lngamma` and, for the log Pochhammer forms, `gsl_sf_lnpoch`.")
    w("- **std::lgamma**: the C++ library's (glibc's) log-gamma.")
    w("")
    w("Where our errors come from: the polygamma functions sum an asymptotic series cut "
      "after a fixed number of terms, at x >= 12 (digamma) and x >= 8 (trigamma, "
      "tetragamma), so their error is largest just above the cut and for the arguments "
      "whose recurrence ends there; gammaln is a six-term Lanczos series, whose error is a "
      "small absolute amount that grows with x; a negative argument reflects to 1 - x and "
      "keeps the error of the value there, plus a few roundings of the reflection term, "
      "which is taken at the exact offset r = x - round(x) from the nearest whole number "
      "and so keeps its digits near the poles and for large |x|. Next to a zero between two "
      "poles the two terms cancel, and the inner value's error becomes a large relative one. "
      "These are properties of the methods, not faults. The peers use more terms, rational "
      "approximations or extended precision. The accurate polygamma (psi.h) carries the "
      "recurrence to a threshold that grows with k and sums as many terms of the series as "
      "double needs there, steps digamma down onto [1, 2], where a polynomial times (x - "
      "1.4616...) keeps its zero, takes Taylor series about digamma's negative zeros and, "
      "next to the poles, the pole term apart from a power series.")
    w("")
    w("![Relative error of tetragamma](accuracy_tetragamma.png)")
    w("")
    w("The plot shows the relative error of tetragamma, in units of epsilon, across "
      "positive x (log scale) and negative x; results that are exact are drawn at the "
      "bottom edge. The sawtooth below x = 8 and its peak just above 8 are the series cut: "
      "every argument below 8 is carried up into [8, 9) by the recurrence, and the series "
      "error there, relative to a smaller |psi''(x)|, shrinks as x falls. The black points "
      "are the accurate form, polygamma(2, x), within a few epsilon everywhere.")
    w("")
    for name in FUNCTIONS:
        cols = [(key, label) for key, label in PEERS if key in peers_seen[name]]
        w("## %s" % name)
        w("")
        if name in DOMAIN_NOTES:
            w(DOMAIN_NOTES[name])
            w("")
        w("| domain | " + " | ".join(label for _, label in cols) + " |")
        w("|---|" + "---|" * len(cols))
        for (label, how, _), row in zip(domains[name], rows[name]):
            w("| %s <br>*%s* | " % (label, how)
              + " | ".join(cell(row[k]) if k in row else "&mdash;" for k, _ in cols) + " |")
        w("")
    w("## How to rerun")
    w("")
    w("After the README's set-up (`bash scripts/setup.sh` installs Boost, GSL, mpmath and "
      "matplotlib with the rest), from the repository root:")
    w("")
    w("```sh")
    w("/usr/bin/python3 scripts/maintainer/accuracy.py              # %d points per domain" % points)
    w("/usr/bin/python3 scripts/maintainer/accuracy.py --points 500 # quicker, coarser")
    w("```")
    w("")
    w("It builds `bench/accuracy_eval` in the x64 tree (`cmake --preset x64`), evaluates "
      "Octave's functions with `octave-cli`, and rewrites this file and the plot. The points "
      "are fixed (a seeded generator per function and domain), so the figures change only "
      "when the code does.")
    w("")
    write_text(DOC, "\n".join(out))


def plot_tetragamma(curves):
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    floor = 1e-2  # exact results are drawn here, at the bottom edge
    styles = {
        "ours": dict(color="#d62728", s=5, zorder=5),
        "accurate": dict(color="#000000", s=5, zorder=6),
        "octave": dict(color="#1f77b4", s=4, zorder=3),
        "boost": dict(color="#2ca02c", s=4, zorder=4),
        "boost_double": dict(color="#9467bd", s=4, zorder=3),
        "gsl": dict(color="#ff7f0e", s=4, zorder=3),
    }
    labels = dict(PEERS)
    fig, axes = plt.subplots(1, 2, figsize=(13, 5.2), gridspec_kw=dict(width_ratios=[3, 2]),
                             sharey=True)
    for ax, (side, (xs, refs, values)) in zip(axes, curves.items()):
        for key in styles:
            if key not in values:
                continue
            px, py = [], []
            for x, v, r in zip(xs, values[key], refs):
                if v is not None and math.isfinite(v) and r != 0:
                    px.append(x)
                    py.append(max(float(abs((mpf(v) - r) / r)) / EPS, floor))
            if px:
                ax.scatter(px, py, label=labels[key], alpha=0.6, linewidths=0, **styles[key])
        ax.set_yscale("log")
        ax.set_ylim(floor * 0.7, 1e7)
        ax.axhline(1, color="gray", lw=0.8, ls=":")
        ax.grid(True, which="major", alpha=0.3)
        if side == "positive":
            ax.set_xscale("log")
            ax.axvline(8, color="black", lw=0.8, ls="--")
            ax.text(8.6, 3e6, "series cut at 8", fontsize=9, va="top")
            ax.set_xlabel("x (log scale)")
            ax.set_title("x > 0")
            ax.set_ylabel("relative error / epsilon (2^-52)")
        else:
            ax.set_xlabel("x")
            ax.set_title("x < 0 (Octave's and GSL's psi(2, x) refuse these)")
            ax.text(-5.9, 3e6, "ours: the series cut of psi''(1 - x), large against\n"
                    "psi'' next to its zeros between the poles", fontsize=9, va="top")
    axes[0].legend(loc="upper left", markerscale=3, fontsize=9)
    fig.suptitle("tetragamma: relative error against mpmath at 50 digits")
    fig.tight_layout()
    fig.savefig(PLOT, dpi=110)
    plt.close(fig)


# ------------------------------------------------------- quoted figures

MARKER = re.compile(r"<!-- accuracy (table|detail): ([^>]*?) -->\n.*?<!-- end accuracy -->",
                    re.S)
CAPTION = ("The largest and median errors at up to %d sampled points per domain (the "
           "domains of docs/accuracy.md) against mpmath at 50 digits: the largest found, not "
           "bounds. Generated by `/usr/bin/python3 scripts/maintainer/accuracy.py`; rerun it rather than "
           "edit these lines.")


def compact_table(names, rows, domains, points):
    """Domains down, functions across: our largest / median relative error."""
    out = [CAPTION % points, "",
           "| domain | " + " | ".join("`%s`" % n for n in names) + " |",
           "|---|" + "---|" * len(names)]
    for i, (label, _, _) in enumerate(domains[names[0]]):
        out.append("| %s | " % label + " | ".join(cell(rows[n][i]["ours"]) for n in names) + " |")
    return out


def detail_table(names, rows, domains, points):
    """One line per function and domain: our largest relative error and where,
    the median, and the largest absolute error and where."""
    out = [CAPTION % points, "",
           "| function | domain | largest relative error (eps) | at | median (eps) | "
           "largest absolute error | at |",
           "|---|---|---|---|---|---|---|"]
    for n in names:
        for (label, _, _), row in zip(domains[n], rows[n]):
            e = row["ours"]
            rel, ab = e.worst(), e.worst_absolute()
            out.append("| `%s` | %s | %s | %s | %s | %.2g | %s |" % (
                n, label, fmt(rel[0]), fmt_point(rel[2]), fmt(e.median()), ab[1],
                fmt_point(ab[2])))
    return out


def fill_markdown(path, rows, domains, points):
    """Rewrites every marked block of the markdown file at path."""
    with open(path) as f:
        text = f.read()

    def block(m):
        names = m.group(2).split()
        make = compact_table if m.group(1) == "table" else detail_table
        body = make(names, rows, domains, points)
        return "<!-- accuracy %s: %s -->\n%s\n<!-- end accuracy -->" % (
            m.group(1), m.group(2), "\n".join(body))

    write_text(path, MARKER.sub(block, text))


BLOCK_START = "Accuracy, largest / median relative error"


def comment_block(prefix, name, rows, domains, points):
    out = [prefix + BLOCK_START + " in units of eps = 2^-52 against",
           prefix + "50-digit values at up to %d sampled points per domain: the largest"
           % points,
           prefix + "found, not a bound (scripts/maintainer/accuracy.py):"]
    width = max(len(label) for label, _, _ in domains[name])
    for (label, _, _), row in zip(domains[name], rows[name]):
        out.append(prefix + "  %-*s  %s" % (width, label, cell(row["ours"]).replace("&mdash;", "-")))
    return out


def fill_comment_blocks(path, prefix, name_of, rows, domains, points):
    """Rewrites every comment block of the file at path that starts with
    prefix + BLOCK_START, up to the next line that is the bare prefix, with
    the figures of the function name_of(lines, i) names."""
    with open(path) as f:
        lines = f.read().split("\n")
    i = 0
    while i < len(lines):
        if lines[i].startswith(prefix + BLOCK_START):
            name = name_of(lines, i)
            end = next(j for j in range(i + 1, len(lines)) if lines[j] == prefix.rstrip())
            body = comment_block(prefix, name, rows, domains, points)
            lines[i:end] = body
            i += len(body)
        else:
            i += 1
    write_text(path, "\n".join(lines))


def help_block_function(path):
    """For help/NAME.m: the function whose figures a block quotes, NAME
    itself, or the one the line before the block names as "the library's
    FUNCTION:" (a name of FUNCTIONS, polygamma(k,x) included)."""
    command = os.path.splitext(os.path.basename(path))[0]

    def name_of(lines, i):
        m = re.search(r"the library's ([\w(),]+):$", lines[i - 1]) if i > 0 else None
        if m and m.group(1) in FUNCTIONS:
            return m.group(1)
        if command in FUNCTIONS:
            return command
        raise ValueError("%s: no function for the accuracy block at line %d" % (path, i + 1))

    return name_of


def next_definition(lines, i):
    """The function defined after line i of a C++ source."""
    for line in lines[i:]:
        m = re.match(r"double (\w+)\(", line)
        if m:
            return m.group(1)
    raise ValueError("no function after line %d" % (i + 1))


# -------------------------------------------------------------------- main


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--points", type=int, default=3000, help="points per domain")
    parser.add_argument("--helper", help="a built bench/accuracy_eval (default: build it)")
    parser.add_argument("--no-octave", action="store_true", help="leave Octave out")
    parser.add_argument("--jobs", type=int, default=None,
                        help="processes computing the references (default: one per processor)")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail if a generated figure differs from this run")
    args = parser.parse_args()
    global CHECK_ONLY
    CHECK_ONLY = args.check

    helper = args.helper or build_helper()

    # The points: a generator seeded by function and domain.
    cases = {}  # name -> [(label, how, points)]
    for name, f in FUNCTIONS.items():
        cases[name] = []
        for label, how, draw, *limit in f.domains():
            rng = random.Random(zlib.crc32(("%s|%s" % (name, label)).encode()))
            pts = [draw(rng) for _ in range(min([args.points] + limit))]
            cases[name].append((label, how, [p if isinstance(p, tuple) else (p,) for p in pts]))

    # The plot's points for tetragamma: positive on a log grid, negative uniform.
    rng = random.Random(8)
    plot_points = {
        "positive": sorted(log_uniform(rng, 1e-2, 1e3) for _ in range(3000)),
        "negative": sorted(rng.uniform(-6, 0) for _ in range(2000)),
    }
    plot_points["negative"] = [x for x in plot_points["negative"] if x != math.floor(x)]

    # References, in parallel.
    tasks = [(name, p) for name in cases for _, _, pts in cases[name] for p in pts]
    tasks += [("tetragamma", (x,)) for side in plot_points.values() for x in side]
    with multiprocessing.Pool(args.jobs) as pool:
        refs = pool.map(reference, tasks, chunksize=64)
    refs_iter = iter(refs)

    # Ours and the peers: every point of a function in one run of each program;
    # Octave only at the arguments it takes (None elsewhere).
    values = {}  # name -> {column: values over all its points}
    octave_batches = []
    for name in cases:
        pts = [p for _, _, ps in cases[name] for p in ps]
        if name == "tetragamma":
            pts += [(x,) for side in plot_points.values() for x in side]
        values[name] = run_helper(helper, name, pts)
        expression = FUNCTIONS[name].octave
        if expression and not args.no_octave:
            asked = [p[0] for p in pts if octave_takes(expression, p[0])]
            octave_batches.append((name, expression, asked, pts))
    answers = run_octave([(name, e, asked) for name, e, asked, _ in octave_batches])
    for name, expression, _, pts in octave_batches:
        if name in answers:
            it = iter(answers[name])
            values[name]["octave"] = [next(it) if octave_takes(expression, p[0]) else None
                                      for p in pts]

    rows, domains, peers_seen = {}, {}, {}
    for name in cases:
        offset = 0
        rows[name], domains[name] = [], []
        peers_seen[name] = set(values[name])
        for label, how, pts in cases[name]:
            r = [next(refs_iter) for _ in pts]
            rows[name].append({column: Errors(vals[offset:offset + len(pts)], r, pts)
                               for column, vals in values[name].items()})
            domains[name].append((label, how, None))
            offset += len(pts)
        if name == "tetragamma":
            plot_offset = offset
    # The plot's points come last in the references, after every function's.
    curves = {}
    for side, xs in plot_points.items():
        r = [next(refs_iter)[0] for _ in xs]
        vals = {c: v[plot_offset:plot_offset + len(xs)] for c, v in values["tetragamma"].items()}
        curves[side] = (xs, r, vals)
        plot_offset += len(xs)
    write_markdown(args.points, rows, domains, peers_seen)
    if not CHECK_ONLY:  # the plot's pixels are not compared
        plot_tetragamma(curves)
    written = [DOC, PLOT]
    for path in QUOTING_DOCUMENTS:
        fill_markdown(path, rows, domains, args.points)
        written.append(path)
    # help/NAME.m quotes the figures of NAME, or of the library function the
    # line before the block names ("... the library's logSum:").
    for path in sorted(glob.glob(os.path.join(ROOT, "help", "*.m"))):
        with open(path) as f:
            if "%   " + BLOCK_START not in f.read():
                continue
        fill_comment_blocks(path, "%   ", help_block_function(path), rows, domains, args.points)
        written.append(path)
    fill_comment_blocks(UTIL, " * ", next_definition, rows, domains, args.points)
    written.append(UTIL)
    if CHECK_ONLY:
        for path in STALE:
            print("accuracy: %s differs from the figures this build measures; rerun "
                  "/usr/bin/python3 scripts/maintainer/accuracy.py" % os.path.relpath(path, ROOT))
        return 1 if STALE else 0
    print("accuracy: wrote " + ", ".join(os.path.relpath(p, ROOT) for p in written))
    return 0


if __name__ == "__main__":
    sys.exit(main())
