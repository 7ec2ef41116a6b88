"""The exact distributions the sampling tests bin their draws against.

    /usr/bin/python3 scripts/maintainer/sampler_reference.py

writes tests/reference/samplers.inc, poisson_log_pmf.inc and log1p_tail.inc (for
tests/unit/samplers_test.cpp) and
tests/octave/sampler_fit_cases.m (for the Octave tests of the commands): for
each case of the table below, bin edges e_1 < ... < e_m and the exact
probabilities P(X < e_j) from the distribution functions of
scripts/maintainer/reference_formulas.py (mpmath, 50 digits). The edges need not be
exact quantiles: they come from cheap approximations (or a bisection on the
exact function) so that the bins hold roughly equal mass, and bins holding
less than MIN_MASS are merged into a neighbour; only the probabilities at the
edges enter the tests, and those are exact. Each probability is computed a
second time at 70 digits and the script stops if the two differ by more than
1e-30. The output is deterministic.
"""

import math
import os

from mpmath import mp, mpf

import reference_formulas as formulas
import ziggurat_tables

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
BINS = 100  # bins aimed at, before merging
MIN_MASS = 2e-4  # the least probability a bin may hold (200 draws of 10^6)

# (reason, sampler, parameters). Samplers:
#   normal, exponential: the standard distributions;
#   normal_tail, exponential_tail (r): the tail samplers of the ziggurats,
#       the distribution beyond r (r from scripts/maintainer/ziggurat_tables.py, the
#       samplers' own); only in the C++ table (no command draws them alone);
#   normal_beyond, exponential_beyond (c): |X| for X a normal draw, X for an
#       exponential one, given |X| > c (the test draws until one is): where
#       the ziggurats' lowest layers and their wedges lie, beyond the last
#       bin of the whole distributions; only in the C++ table;
#   gamma_log (a): log G for G gamma of shape a (the log-draws, which exist
#       for every a; the draws themselves underflow for tiny a);
#   poisson (lambda);
#   chi_square (nu): v' W v / v' sigma v for W Wishart(sigma, nu), which is
#       chi-square with nu degrees of freedom for every fixed v;
#   beta (j, alpha...): component j (from 0) of a Dirichlet(alpha) point,
#       Beta(alpha_j, alpha_0 - alpha_j).
CASES = [
    ("standard normal", "normal", []),
    ("standard exponential", "exponential", []),
    ("normal beyond r, the ziggurat's tail (the whole normal's bins stop at 2.33)",
     "normal_tail", [ziggurat_tables.NORMAL_R]),
    ("exponential beyond r, the ziggurat's tail", "exponential_tail", [ziggurat_tables.EXPONENTIAL_R]),
    ("|normal| beyond 2: the lowest layers and their wedges", "normal_beyond", [2.0]),
    ("exponential beyond 3: the lowest layers and their wedges", "exponential_beyond", [3.0]),
    ("a = 1e-3: boosted, log-draws near -1000", "gamma_log", [1e-3]),
    ("a = 0.1: boosted", "gamma_log", [0.1]),
    ("a = 0.5: boosted", "gamma_log", [0.5]),
    ("a = 1: the smallest shape without the boost", "gamma_log", [1.0]),
    ("a = 2.5", "gamma_log", [2.5]),
    ("a = 1e3", "gamma_log", [1e3]),
    ("a = 1e8: d (1 - v + log v) cancels", "gamma_log", [1e8]),
    ("lambda = 1e-3: inversion, almost all 0", "poisson", [1e-3]),
    ("lambda = 0.5: inversion", "poisson", [0.5]),
    ("lambda = 5: inversion", "poisson", [5.0]),
    ("lambda just below the switch: inversion", "poisson", [9.999999999999998]),
    ("lambda = 10, the switch: PTRS", "poisson", [10.0]),
    ("lambda = 10.5: PTRS", "poisson", [10.5]),
    ("lambda = 1e3: PTRS", "poisson", [1e3]),
    ("lambda = 1e9: PTRS, log pmf by Loader's deviance", "poisson", [1e9]),
    ("Wishart nu = 3.5 (d = 3), v = e_1", "chi_square", [3.5]),
    ("Wishart nu = 2.25 (d = 3, just above d - 1), v = e_3", "chi_square", [2.25]),
    ("Dirichlet (0.5, 1, 2.5), component 0", "beta", [0, 0.5, 1.0, 2.5]),
    ("Dirichlet (0.5, 1, 2.5), component 2", "beta", [2, 0.5, 1.0, 2.5]),
    ("Dirichlet all 1e-3, component 1: every gamma draw underflows", "beta", [1, 1e-3, 1e-3, 1e-3]),
    ("Dirichlet (1e-5, 2e-5, 3e-5), component 2", "beta", [2, 1e-5, 2e-5, 3e-5]),
]


# (reason, k, lambda) for log P(K = k), where the direct double form loses
# every digit: tests/reference/poisson_log_pmf.inc.
LOG_PMF = [
    ("k = lambda = 1e9", 1e9, 1e9),
    ("k one sd above 1e15", 1e15 + 31622776, 1e15),
    ("k far in the tail of 1e15", 1e15 - 3e8, 1e15),
    ("k = 10, lambda = 10", 10, 10),
    ("k = 15, lambda = 10: below the series' threshold", 15, 10),
    ("k = 16, lambda = 10: the series from here", 16, 10),
    ("k = 0", 0, 12.5),
    ("k = 37, lambda = 10: not near lambda, the direct deviance", 37, 10),
]


# w for log1p(w) - (w - w^2/2 + w^3/3): the series and the direct form on
# each side of |w| = 1/8, and the w = c x of a = 1e300 (c = 1/sqrt(9a)):
# tests/reference/log1p_tail.inc.
LOG1P_TAIL = [1e-150, -3e-151, 1e-8, -1e-4, 0.01, 0.124, -0.124, 0.126, -0.126, 0.5, -0.9, 3.0]


def bisect(cdf, p, lo, hi, steps=60):
    """The x in [lo, hi] where the increasing cdf crosses p (doubles)."""
    for _ in range(steps):
        mid = (lo + hi) / 2
        if cdf(mid) < p:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def normal_quantile(p):
    return float(mp.sqrt(2) * mp.erfinv(2 * mpf(p) - 1))


def edges_and_cdf(sampler, params):
    """Approximate equal-mass edges and the exact cdf function P(X < e)."""
    qs = [i / BINS for i in range(1, BINS)]
    if sampler == "normal":
        return [normal_quantile(q) for q in qs], formulas.normal_cdf
    if sampler == "exponential":
        return [-math.log1p(-q) for q in qs], formulas.exponential_cdf
    if sampler in ("normal_tail", "normal_beyond"):
        r = params[0]
        tail = formulas.normal_cdf(-r)
        cdf = lambda x: (formulas.normal_cdf(x) - formulas.normal_cdf(r)) / tail
        fast = lambda x: 1 - math.erfc(x / math.sqrt(2)) / math.erfc(r / math.sqrt(2))
        return [bisect(fast, q, r, r + 8) for q in qs], cdf
    if sampler in ("exponential_tail", "exponential_beyond"):
        r = params[0]
        return [r - math.log1p(-q) for q in qs], lambda x: formulas.exponential_cdf(x - mpf(r))
    if sampler == "gamma_log":
        a = params[0]
        cdf = lambda t: formulas.gamma_log_cdf(t, a)
        if a >= 1:
            # Wilson and Hilferty's cube-root normal approximation.
            c = 1 / (9 * a)
            edges = [math.log(a) + 3 * math.log1p(-c + normal_quantile(q) * math.sqrt(c)) for q in qs]
        else:
            # log G lies about log(U) / a from log G(a + 1): search well beyond.
            lo, hi = 60 / a * -1 - 50, 5.0
            edges = [bisect(lambda t: float(cdf(t)), q, lo, hi) for q in qs]
        return edges, cdf
    if sampler == "poisson":
        lam = params[0]
        # Cuts are whole numbers: P(K < c) = P(K <= c - 1).
        cdf = lambda c: formulas.poisson_cdf(c - 1, lam) if c >= 1 else mpf(0)
        if lam < 30:
            edges = list(range(1, int(lam + 12 * math.sqrt(lam) + 12)))
        else:
            sd = math.sqrt(lam)
            edges = sorted({math.floor(lam + sd * normal_quantile(q)) for q in qs})
        return [float(e) for e in edges], cdf
    if sampler == "chi_square":
        nu = params[0]
        c = 2 / (9 * nu)
        edges = [nu * max(1 - c + normal_quantile(q) * math.sqrt(c), 0.05) ** 3 for q in qs]
        return edges, lambda x: formulas.chi_square_cdf(x, nu)
    if sampler == "beta":
        j, alpha = int(params[0]), params[1:]
        a = alpha[j]
        b = sum(alpha) - a
        cdf = lambda x: formulas.beta_cdf(x, a, b)
        if a < 1e-2:
            # Nearly all mass at 0 or 1: edges at a few points in between and
            # at tiny values, where the component is one that underflowed.
            edges = [1e-300, 1e-100, 1e-20, 1e-5, 0.5, 1 - 1e-5]
        else:
            edges = [bisect(lambda x: float(cdf(x)), q, 0.0, 1.0) for q in qs]
        return edges, cdf
    raise ValueError(sampler)


def table_row(reason, sampler, params):
    edges, cdf = edges_and_cdf(sampler, params)
    edges = sorted(set(edges))
    below = []
    for e in edges:
        with mp.workdps(formulas.DIGITS):
            v = cdf(e)
        with mp.workdps(formulas.DIGITS + 20):
            again = cdf(e)
        if abs(v - again) > mpf("1e-30"):
            raise AssertionError("%s: cdf at %r unstable: %s vs %s" % (reason, e, v, again))
        below.append(float(v))
    # Merge bins under MIN_MASS into the next (the last into the one before).
    kept_e, kept_p = [], []
    last = 0.0
    for e, p in zip(edges, below):
        if p - last >= MIN_MASS:
            kept_e.append(e)
            kept_p.append(p)
            last = p
    while kept_p and 1 - kept_p[-1] < MIN_MASS:
        kept_e.pop()
        kept_p.pop()
    return reason, sampler, params, kept_e, kept_p


def c_double(v):
    return float(v).hex() if v != int(v) or abs(v) > 2**53 else repr(float(v))


def main():
    rows = [table_row(*case) for case in CASES]
    head = "// Written by scripts/maintainer/sampler_reference.py; do not edit.\n"
    with open(os.path.join(ROOT, "tests", "reference", "log1p_tail.inc"), "w") as f:
        f.write(head)
        f.write("// {w, log1p(w) - (w - w^2/2 + w^3/3)}\n")
        for w in LOG1P_TAIL:
            f.write("{%s, %s},\n" % (float(w).hex(), formulas.rounded(formulas.log1p_tail(w)).hex()))
    with open(os.path.join(ROOT, "tests", "reference", "poisson_log_pmf.inc"), "w") as f:
        f.write(head)
        f.write("// {reason, k, lambda, log P(K = k)}\n")
        for reason, k, lam in LOG_PMF:
            v = formulas.rounded(formulas.poisson_log_pmf(k, lam))
            f.write('{"%s", %s, %s, %s},\n' % (reason, repr(float(k)), repr(float(lam)), v.hex()))
    with open(os.path.join(ROOT, "tests", "reference", "samplers.inc"), "w") as f:
        f.write(head)
        f.write("// {reason, sampler, {parameters}, {edges}, {P(X < edge)}}\n")
        for reason, sampler, params, edges, below in rows:
            f.write('{"%s", "%s", {%s},\n {%s},\n {%s}},\n' % (
                reason, sampler, ", ".join(c_double(p) for p in params),
                ", ".join(e.hex() for e in edges), ", ".join(p.hex() for p in below)))
    with open(os.path.join(ROOT, "tests", "octave", "sampler_fit_cases.m"), "w") as f:
        f.write("%% Written by scripts/maintainer/sampler_reference.py; do not edit.\n")
        f.write("%% cases = sampler_fit_cases (): the bin edges of each case of the sampling\n")
        f.write("%% tests and the exact P(X < edge) at each, from mpmath.\n")
        f.write("function cases = sampler_fit_cases ()\n")
        f.write("  cases = struct ('reason', {}, 'sampler', {}, 'params', {}, 'edges', {}, 'below', {});\n")
        for reason, sampler, params, edges, below in rows:
            if sampler.endswith("_tail") or sampler.endswith("_beyond"):
                continue
            f.write("  cases(end + 1) = struct ('reason', '%s', 'sampler', '%s', 'params', [%s], ...\n"
                    % (reason.replace("'", "''"), sampler, " ".join(repr(float(p)) for p in params)))
            f.write("    'edges', [%s], ...\n" % " ".join(repr(e) for e in edges))
            f.write("    'below', [%s]);\n" % " ".join(repr(p) for p in below))
        f.write("end\n")


if __name__ == "__main__":
    main()
