"""Accuracy of the library's special functions and of their peers.

Evaluates every function of util (digamma, trigamma, tetragamma, gammaln,
gammaln2, logSum and the six Pochhammer functions) and the same functions of
the peers a user would call instead -- GNU Octave's psi and gammaln, Boost.Math,
GSL, the C++ library's lgamma -- at a few thousand fixed points per domain,
and compares each value with the true value at that double, computed by
Debian's python3-mpmath at 50 digits. Writes

  docs/accuracy.md              maximum and median relative error, in units of
                                double epsilon (2^-52), per function, domain
                                and implementation; the domains; how to rerun;
  docs/accuracy_tetragamma.png  the relative error of tetragamma across x for
                                ours and the peers.

Ours, Boost, GSL and std::lgamma are evaluated by the helper bench/accuracy_eval
(built here in the x64 tree unless --helper names one); Octave's by octave-cli.

    /usr/bin/python3 scripts/accuracy.py [--points N] [--helper PATH] [--no-octave]

The points come from a fixed seed, so a rerun on the same build gives the same
figures.
"""

import argparse
import array
import math
import multiprocessing
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import zlib

import mpmath
from mpmath import mp, mpf

mp.dps = 50
EPS = 2.0 ** -52
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
DOC = os.path.join(ROOT, "docs", "accuracy.md")
PLOT = os.path.join(ROOT, "docs", "accuracy_tetragamma.png")

# Display names of the columns, in table order.
PEERS = [
    ("ours", "ours"),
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
    ]


def gammaln_domains():
    return [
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


def ref_polygamma(m, x):
    return mp.psi(m, mpf(x))


def ref_gammaln(x):
    return mp.loggamma(mpf(x))


def ref_gammaln2(x, d):
    r = mpf(d) * (mpf(d) - 1) / 4 * mp.log(mp.pi)
    for i in range(int(d)):
        r += mp.loggamma(mpf(x) - mpf(i) / 2)
    return r


def ref_logsum(a, b):
    return mp.log(mp.exp(mpf(a)) + mp.exp(mpf(b)))


def ref_rising(m, x, n):
    x = mpf(x)
    if m == 0:
        return mp.loggamma(x + n) - mp.loggamma(x)
    return mp.psi(m - 1, x + n) - mp.psi(m - 1, x)


# name: (domains, reference, Octave expression in x or None)
FUNCTIONS = {
    "digamma": (polygamma_domains, lambda x: ref_polygamma(0, x), "psi (x)"),
    "trigamma": (polygamma_domains, lambda x: ref_polygamma(1, x), "psi (1, x)"),
    "tetragamma": (polygamma_domains, lambda x: ref_polygamma(2, x), "psi (2, x)"),
    "gammaln": (gammaln_domains, ref_gammaln, "gammaln (x)"),
    "gammaln2": (gammaln2_domains, ref_gammaln2, None),
    "logSum": (logsum_domains, ref_logsum, None),
    "pochhammer": (pochhammer_domains, lambda x, n: ref_rising(0, x, n), None),
    "slow_pochhammer": (pochhammer_domains, lambda x, n: ref_rising(0, x, n), None),
    "di_pochhammer": (pochhammer_domains, lambda x, n: ref_rising(1, x, n), None),
    "slow_di_pochhammer": (pochhammer_domains, lambda x, n: ref_rising(1, x, n), None),
    "tri_pochhammer": (pochhammer_domains, lambda x, n: ref_rising(2, x, n), None),
    "slow_tri_pochhammer": (pochhammer_domains, lambda x, n: ref_rising(2, x, n), None),
}


def reference(task):
    name, point = task
    return FUNCTIONS[name][1](*point)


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
  y = NaN (size (x));
  ## psi (k, x) with k > 0 and gammaln take positive arguments only here;
  ## psi (x) takes time in proportion to x (a second at 1e9), so it stops at
  ## 1e6.
  if (strcmp (parts{2}, "psi (x)"))
    ok = abs (x) <= 1e6;
  else
    ok = x > 0;
  endif
  f = str2func (["@(x) " parts{2}]);
  y(ok) = f (x(ok));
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


def relative_errors(values, refs):
    """Relative errors in units of epsilon where the value is finite, and the
    count of points where it is not (NaN or infinite against a finite truth)."""
    errors, missing = [], 0
    for v, r in zip(values, refs):
        if r == 0:
            continue
        if not math.isfinite(v):
            missing += 1
            continue
        errors.append(float(abs((mpf(v) - r) / r)) / EPS)
    return errors, missing


def fmt(e):
    if e == 0:
        return "0"
    if e < 100:
        return "%.2g" % e
    mantissa, exponent = ("%.1e" % e).split("e")
    return "%se%d" % (mantissa, int(exponent))


def cell(values, refs):
    errors, missing = relative_errors(values, refs)
    if not errors:
        return "&mdash;"
    text = "%s / %s" % (fmt(max(errors)), fmt(statistics.median(errors)))
    if missing:
        text += " (%d not finite)" % missing
    return text


# ------------------------------------------------------------------ output


DOMAIN_NOTES = {
    "digamma": "digamma and its zero at 1.4616... (and one between each pair of negative poles) "
               "make the relative error of every implementation large next to the zeros.",
    "tetragamma": "tetragamma has a zero between each pair of negative poles, where the "
                  "relative error of every implementation is large.",
    "gammaln": "log Gamma is zero at 1 and 2: next to them an absolute error becomes a large "
               "relative one, for every implementation.",
    "gammaln2": "Each term carries the absolute error of gammaln; the sum has zeros too, next "
                "to which the relative error is large.",
}
ROUTES = ("The cached form sums term by term up to n = 200, the slow_ form up to n = 20; "
          "beyond, both take a closed form: %s")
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
    w("Generated by `scripts/accuracy.py`; rerun it rather than edit this file.")
    w("")
    w("Every function of the library and the same function of the peers a user would call "
      "instead, evaluated at %d fixed points per domain and compared with the true value "
      "at that double (python3-mpmath at 50 digits). Each cell is the **maximum / median "
      "relative error** |computed - true| / |true| in units of double epsilon, 2^-52 = "
      "2.2e-16: 1 is about one unit in the last place (between half a unit and one, as "
      "the value lies high or low between two powers of two), 1e5 about five digits lost. &mdash; means the implementation offers no value "
      "there; \"not finite\" counts NaN or infinite answers where the true value is "
      "finite, left out of the figures." % points)
    w("")
    w("Implementations:")
    w("")
    w("- **ours**: the library (`util.cpp`), as the toolbox's commands use it.")
    w("- **Octave**: GNU Octave's `psi (x)`, `psi (1, x)`, `psi (2, x)` and `gammaln (x)` "
      "(positive arguments only for `psi (k, x)` with k > 0, which refuses others; `psi (x)` "
      "only up to 1e6, as its time grows in proportion to x and `psi (1e15)` does not "
      "finish).")
    w("- **Boost**: Boost.Math's `digamma`, `trigamma`, `polygamma (2, x)` and `lgamma` with "
      "its default policy, which evaluates a double argument in long double; errors ignored.")
    w("- **Boost (double)**: the same evaluated in double alone (`promote_double<false>`).")
    w("- **GSL**: `gsl_sf_psi`, `gsl_sf_psi_1`, `gsl_sf_psi_n (2, x)` (positive arguments "
      "only), `gsl_sf_lngamma` and, for the log Pochhammer forms, `gsl_sf_lnpoch`.")
    w("- **std::lgamma**: the C++ library's (glibc's) log-gamma.")
    w("")
    w("Where our errors come from: the polygamma functions sum an asymptotic series cut "
      "after a fixed number of terms, at x >= 12 (digamma) and x >= 8 (trigamma, "
      "tetragamma), so their error is largest just above the cut and for the arguments "
      "whose recurrence ends there; gammaln is a six-term Lanczos series, whose error is a "
      "fixed small absolute amount; the negative arguments inherit the rounding of pi x in "
      "the reflection term, which grows as 1 / distance to the pole. These are properties "
      "of the methods, not faults. The peers use more terms, rational approximations or "
      "extended precision.")
    w("")
    w("![Relative error of tetragamma](accuracy_tetragamma.png)")
    w("")
    w("The plot shows the relative error of tetragamma, in units of epsilon, across "
      "positive x (log scale) and negative x; results that are exact are drawn at the "
      "bottom edge. The sawtooth below x = 8 and its peak just above 8 are the series cut: "
      "every argument below 8 is carried up into [8, 9) by the recurrence, and the series "
      "error there, relative to a smaller |psi''(x)|, shrinks as x falls.")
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
            w("| %s <br>*%s* | " % (label, how) + " | ".join(row.get(k, "&mdash;") for k, _ in cols)
              + " |")
        w("")
    w("## How to rerun")
    w("")
    w("After the README's set-up (`bash scripts/setup.sh` installs Boost, GSL, mpmath and "
      "matplotlib with the rest), from the repository root:")
    w("")
    w("```sh")
    w("/usr/bin/python3 scripts/accuracy.py              # %d points per domain" % points)
    w("/usr/bin/python3 scripts/accuracy.py --points 500 # quicker, coarser")
    w("```")
    w("")
    w("It builds `bench/accuracy_eval` in the x64 tree (`cmake --preset x64`), evaluates "
      "Octave's functions with `octave-cli`, and rewrites this file and the plot. The points "
      "are fixed (a seeded generator per function and domain), so the figures change only "
      "when the code does.")
    w("")
    with open(DOC, "w") as f:
        f.write("\n".join(out))


def plot_tetragamma(curves):
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    floor = 1e-2  # exact results are drawn here, at the bottom edge
    styles = {
        "ours": dict(color="#d62728", s=5, zorder=5),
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
                if math.isfinite(v) and r != 0:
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
            ax.text(-5.9, 3e6, "ours: the rounding of pi x in the reflection term;\n"
                    "spikes at the zeros of psi'' between the poles", fontsize=9, va="top")
    axes[0].legend(loc="upper left", markerscale=3, fontsize=9)
    fig.suptitle("tetragamma: relative error against mpmath at 50 digits")
    fig.tight_layout()
    fig.savefig(PLOT, dpi=110)
    plt.close(fig)


# -------------------------------------------------------------------- main


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--points", type=int, default=3000, help="points per domain")
    parser.add_argument("--helper", help="a built bench/accuracy_eval (default: build it)")
    parser.add_argument("--no-octave", action="store_true", help="leave Octave out")
    args = parser.parse_args()

    helper = args.helper or build_helper()

    # The points: a generator seeded by function and domain.
    cases = {}  # name -> [(label, how, points)]
    for name, (domains, _, _) in FUNCTIONS.items():
        cases[name] = []
        for label, how, draw in domains():
            rng = random.Random(zlib.crc32(("%s|%s" % (name, label)).encode()))
            pts = [draw(rng) for _ in range(args.points)]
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
    with multiprocessing.Pool() as pool:
        refs = pool.map(reference, tasks, chunksize=64)
    refs_iter = iter(refs)

    # Ours and the peers: every point of a function in one run of each program.
    values = {}  # name -> {column: values over all its points}
    octave_batches = []
    for name in cases:
        pts = [p for _, _, ps in cases[name] for p in ps]
        if name == "tetragamma":
            pts += [(x,) for side in plot_points.values() for x in side]
        values[name] = run_helper(helper, name, pts)
        expression = FUNCTIONS[name][2]
        if expression and not args.no_octave:
            octave_batches.append((name, expression, [p[0] for p in pts]))
    for name, vals in run_octave(octave_batches).items():
        values[name]["octave"] = vals

    rows, domains, peers_seen = {}, {}, {}
    for name in cases:
        offset = 0
        rows[name], domains[name] = [], []
        peers_seen[name] = set(values[name])
        for label, how, pts in cases[name]:
            r = [next(refs_iter) for _ in pts]
            rows[name].append({column: cell(vals[offset:offset + len(pts)], r)
                               for column, vals in values[name].items()})
            domains[name].append((label, how, None))
            offset += len(pts)
        if name == "tetragamma":
            plot_offset = offset
    # The plot's points come last in the references, after every function's.
    curves = {}
    for side, xs in plot_points.items():
        r = [next(refs_iter) for _ in xs]
        vals = {c: v[plot_offset:plot_offset + len(xs)] for c, v in values["tetragamma"].items()}
        curves[side] = (xs, r, vals)
        plot_offset += len(xs)
    write_markdown(args.points, rows, domains, peers_seen)
    plot_tetragamma(curves)
    print("accuracy: wrote %s and %s" % (os.path.relpath(DOC, ROOT),
                                              os.path.relpath(PLOT, ROOT)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
