"""Tables of the ziggurat samplers and of Stirling's error (lib/variate/samplers.h).

Writes lib/variate/ziggurat_tables.h: C++ array initialisers, each value the
nearest double to a 50-digit mpmath value (17 significant digits, which read
back as that double):

  normal ziggurat   f(x) = exp(-x^2/2) on x >= 0 cut into N = 128 layers of
                    equal area v (G. Marsaglia and W. W. Tsang, "The
                    ziggurat method for generating random variables", J.
                    Statistical Software 5(8), 2000): layer 0 the rectangle
                    [0, r] x [0, f(r)] with the tail beyond r, layer i >= 1
                    the rectangle [0, x_i] x [f(x_i), f(x_{i+1})], where
                    x_1 = r, f(x_{i+1}) = f(x_i) + v / x_i and x_N = 0. r is
                    the root (by bisection) that makes x_N = 0;
                    x_0 = v / f(r), the width of a rectangle of height f(r)
                    and area v. Arrays x[0..N] and f[0..N] = f(x_i).
  exponential       the same for f(x) = exp(-x), N = 256 layers.
  stirling_error    log(k!) - [(k + 1/2) log k - k + log(2 pi) / 2] for
                    k = 0 ... 15 (entry 0 unused: 0), the Poisson sampler's
                    exact log-factorials below its asymptotic series.

Rerun from anywhere with

    /usr/bin/python3 scripts/maintainer/ziggurat_tables.py
"""

import os

from mpmath import mp, mpf, exp, log, sqrt, pi, erfc, loggamma

mp.dps = 50
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "lib", "variate", "ziggurat_tables.h")


def layers(f, f_inverse, tail_area, n, lo, hi):
    """r, v and x_0..x_n of the n-layer ziggurat of the decreasing f."""

    def top(r):
        # f(x_n) - 1 for the layers built up from x_1 = r; None once a layer
        # would pass the top (f above 1).
        v = r * f(r) + tail_area(r)
        x = r
        for _ in range(n - 2):
            y = f(x) + v / x
            if y >= 1:
                return y - 1, v
            x = f_inverse(y)
        return f(x) + v / x - 1, v

    # Larger r: smaller v, the layers fall short of the top.
    for _ in range(200):
        mid = (lo + hi) / 2
        excess, _ = top(mid)
        if excess > 0:
            lo = mid
        else:
            hi = mid
    r = (lo + hi) / 2
    _, v = top(r)
    xs = [v / f(r), r]
    x = r
    for _ in range(n - 2):
        x = f_inverse(f(x) + v / x)
        xs.append(x)
    xs.append(mpf(0))
    return r, v, xs


def normal_layers():
    return layers(lambda x: exp(-x * x / 2), lambda y: sqrt(-2 * log(y)),
                  lambda r: sqrt(pi / 2) * erfc(r / sqrt(2)), 128, mpf(3), mpf(4))


def exponential_layers():
    return layers(lambda x: exp(-x), lambda y: -log(y), lambda r: exp(-r), 256, mpf(7), mpf(8.5))


# The tails' starts as doubles (scripts/sampler_reference.py tests the tail
# samplers beyond them).
with mp.workdps(50):
    NORMAL_R = float(normal_layers()[0])
    EXPONENTIAL_R = float(exponential_layers()[0])


def c(v):
    return "%.17g" % float(v)


def array(name, values):
    body = ",\n    ".join(", ".join(c(v) for v in values[i:i + 4]) for i in range(0, len(values), 4))
    return "constexpr double %s[%d] = {\n    %s};\n" % (name, len(values), body)


def main():
    normal_f = lambda x: exp(-x * x / 2)
    exp_f = lambda x: exp(-x)
    r_n, v_n, x_n = normal_layers()
    r_e, v_e, x_e = exponential_layers()
    stirling = [mpf(0)] + [loggamma(k + 1) - ((k + mpf(1) / 2) * log(k) - k + log(2 * pi) / 2)
                           for k in range(1, 16)]
    out = [
        "// Written by scripts/maintainer/ziggurat_tables.py; do not edit.",
        "// The layers of the ziggurat samplers and Stirling's error at small k",
        "// (lib/variate/samplers.h); the script's header says how each is defined.",
        "#ifndef VARIATE_ZIGGURAT_TABLES_H_",
        "#define VARIATE_ZIGGURAT_TABLES_H_",
        "",
        "// clang-format off",
        "namespace samplers {",
        "namespace tables {",
        "",
        "// Normal, exp(-x^2/2): 128 layers of area v, the tail beyond r.",
        "constexpr double kNormalR = %s;" % c(r_n),
        "constexpr double kNormalV = %s;" % c(v_n),
        array("kNormalX", x_n),
        array("kNormalF", [normal_f(x) for x in x_n]),
        "// Exponential, exp(-x): 256 layers of area v, the tail beyond r.",
        "constexpr double kExponentialR = %s;" % c(r_e),
        "constexpr double kExponentialV = %s;" % c(v_e),
        array("kExponentialX", x_e),
        array("kExponentialF", [exp_f(x) for x in x_e]),
        "// log(k!) - [(k + 1/2) log k - k + log(2 pi) / 2], k = 0 .. 15 (0 unused).",
        array("kStirlingError", stirling),
        "// clang-format on",
        "}  // namespace tables",
        "}  // namespace samplers",
        "",
        "#endif  // VARIATE_ZIGGURAT_TABLES_H_",
    ]
    with open(OUT, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
