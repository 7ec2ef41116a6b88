#!/usr/bin/env python3
"""Compare the polygamma values of two builds, bit for bit.

Each input file holds lines "function x value" or "function a b value",
each number being the 64 bits of a double as 16 hexadecimal digits (Octave's
num2hex), as printed by tests/unit/dump_polygamma and
tests/unit/dump_two_argument (the library in our host's build) or
tests/octave/dump_commands.m (the commands in Octave).

  compare_builds.py same A B    every line of B equals its line in A exactly
                                (two builds for one architecture)
  compare_builds.py cross A B   lines whose path calls no function of the
                                math library (trigamma and tetragamma for
                                x >= 0, and the accurate polygamma of orders
                                1 and 2 there) are identical; the others (digamma's
                                log, the reflection's sin, cos and tan) differ
                                by at most MAX_ULPS units in the last place
                                (the 64-bit and the 32-bit build)

A function NAME_single holds the values the commands give for single
arguments: the argument a single, the value rounded once to single (held as
a double); in cross mode its values may differ by one unit of single where
the double ones may differ at all.

Only functions present in B are compared, so B may hold a subset of A. A
name FUNCTION@COMMAND in B (the command COMMAND, which computes FUNCTION) is
compared with A's FUNCTION.
Prints one summary line per function and exits 1 on any violation.
"""
import math
import struct
import sys

# The 32-bit math library rounds log, sin and tan within an ulp or two of the
# 64-bit one (measured over the dump: at most 4 ulps, in digamma). Next to a
# zero between two poles the reflection term cancels against the other term,
# which turns an ulp of either into many of the result, so allow headroom.
MAX_ULPS = 64


def read(path):
    values = {}
    with open(path) as f:
        for line in f:
            # Keyed by the arguments' bits: a NaN argument matches itself.
            name, *arguments, value = line.split()
            values[(name, *arguments)] = from_bits(value)
    return values


def from_bits(text):
    return struct.unpack("<d", struct.pack("<Q", int(text, 16)))[0]


def ordinal(v):
    """Position of v on the line of doubles, so that ulps are differences."""
    (bits,) = struct.unpack("<q", struct.pack("<d", v))
    return bits if bits >= 0 else -(bits & 0x7FFFFFFFFFFFFFFF)


def ulps(a, b):
    if math.isnan(a) and math.isnan(b):
        return 0
    if math.isnan(a) or math.isnan(b):
        return math.inf
    return abs(ordinal(a) - ordinal(b))


def arguments(key):
    return "(" + ", ".join(repr(from_bits(b)) for b in key[1:]) + ")"


def single_ulps(a, b):
    """The distance of two singles (held as doubles) in units of single."""
    if math.isnan(a) and math.isnan(b):
        return 0
    if math.isnan(a) or math.isnan(b):
        return math.inf
    (ia,) = struct.unpack("<i", struct.pack("<f", a))
    (ib,) = struct.unpack("<i", struct.pack("<f", b))
    ia = ia if ia >= 0 else -(ia & 0x7FFFFFFF)
    ib = ib if ib >= 0 else -(ib & 0x7FFFFFFF)
    return abs(ia - ib)


def calls_math_library(name, x):
    name = name.removesuffix("_single")
    # The accurate polygamma of orders 1 and 2 takes no math-library call for
    # x > 0; its other paths take log, pow or tan.
    if name in ("polygamma1", "polygamma2"):
        return x < 0
    # loggamma.h's functions take log, log1p, exp, expm1 or sin on every path.
    if name in ("invdigamma", "mvgammaln") or name.startswith("lnpochhammer"):
        return True
    return name == "digamma" or name.startswith("polygamma") or x < 0


def main():
    mode, path_a, path_b = sys.argv[1:4]
    a, b = read(path_a), read(path_b)
    failures = 0
    summary = {}
    for key, vb in sorted(b.items()):
        name, x = key[0], from_bits(key[1])
        function = name.split("@")[0]
        key_a = (function, *key[1:])
        if key_a not in a:
            print(f"{name}{arguments(key)} missing from {path_a}")
            failures += 1
            continue
        # A NAME_single line holds a value rounded to single: the builds'
        # doubles an ulp apart round to the same single but at a midpoint,
        # where they fall one single apart.
        single = function.endswith("_single")
        d = single_ulps(a[key_a], vb) if single else ulps(a[key_a], vb)
        s = summary.setdefault(name, {"lines": 0, "identical": 0, "max_ulps": 0})
        s["lines"] += 1
        s["identical"] += d == 0
        s["max_ulps"] = max(s["max_ulps"], d)
        allowed = (1 if single else MAX_ULPS) if mode == "cross" and calls_math_library(function, x) else 0
        if d > allowed:
            print(f"{name}{arguments(key)}: {a[key_a]!r} vs {vb!r}, {d} ulps (allowed {allowed})")
            failures += 1
    for name, s in sorted(summary.items()):
        print(f"{mode} {name}: {s['identical']} of {s['lines']} identical, "
              f"largest difference {s['max_ulps']} ulps")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
