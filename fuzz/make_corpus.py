#!/usr/bin/env python3
"""make_corpus.py -- writes the seed corpus of each fuzz target into
fuzz/corpus/<target>/, one file per seed, named for what it holds.

The seeds are inputs in the byte format that fuzz_input.h reads front to back
(see command_fuzz.cpp and util_fuzz.cpp for what each byte chooses); doubles
are written as their eight bytes after a selector of 0x80, so that a seed does
not depend on the order of the table of special values. Rerun it after a
change of the input format: /usr/bin/python3 fuzz/make_corpus.py
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def real(v):
    return bytes([0x80]) + struct.pack("<d", v)


def reals(values):
    return b"".join(real(v) for v in values)


# ---- command_fuzz.cpp: nlhs, nrhs, then each argument ----
# Argument kinds (one byte, modulo 11): 0 dense double, 3 other numeric,
# 4 logical, 5 char, 6 sparse, 8 cell, 9 struct, 10 function handle.
# Dense: kind, ndim, the dims, [class index], complex flag, values.

def dims(*d):
    # A dimension above 4 takes the byte 0xe0 + d.
    return bytes([len(d)] + [x if x <= 4 else 0xE0 + x for x in d])


def dense_double(shape, values, imag=None):
    out = bytes([0]) + dims(*shape) + bytes([1 if imag is not None else 0]) + reals(values)
    if imag is not None:
        out += reals(imag)
    return out


# Other numeric classes, by their index in command_fuzz.cpp's list.
SINGLE, INT8, INT32, UINT64 = 0, 1, 5, 8


def dense_other(cls, shape, raw):
    return bytes([3, cls]) + dims(*shape) + bytes([0]) + raw


def logical(shape, flags):
    return bytes([4]) + dims(*shape) + bytes(flags)


def char(text):
    return bytes([5]) + dims(1, len(text)) + text.encode("utf-16-le")


# Sparse: kind (0 double, 1 complex double, 2 logical, 3 single), rows,
# columns, a row mask per column, spare room, the stored values.
def sparse(kind, m, n, masks, room, values=(), imag=()):
    out = bytes([6, kind, m, n] + list(masks) + [room])
    if kind in (0, 1):
        out += reals(values) + reals(imag)
    return out


def cell(shape, elements):
    out = bytes([8]) + dims(*shape)
    for e in elements:
        out += bytes([0]) if e is None else bytes([1]) + e
    return out


def structure(nfields, shape, fields):
    out = bytes([9, nfields]) + dims(*shape)
    for f in fields:
        out += bytes([0]) if f is None else bytes([1]) + f
    return out


HANDLE = bytes([10])


def call(nlhs, *args):
    return bytes([nlhs, len(args)]) + b"".join(args)


SCALAR_1 = dense_double((), [1.0])
S_2X3 = sparse(0, 2, 3, [0b01, 0b11, 0b10], 1, [1.0, 2.0, 3.0, 4.0])

COMMANDS = {
    "tetragamma": {
        "dense-2x3": call(1, dense_double((2, 3), [0.5, 1, 2, -0.25, 10, 100])),
        "dense-2x2x2-zeros-nan-inf-poles": call(
            1, dense_double((2, 2, 2), [0.0, -0.0, float("nan"), float("inf"), -float("inf"),
                                        5e-324, -3.0, 1e300])),
        "empty-0x3": call(1, dense_double((0, 3), [])),
        "complex": call(0, dense_double((1, 2), [0.5, 2], [7, -7])),
        "sparse-full": call(1, sparse(0, 2, 2, [0b11, 0b11], 0, [1.5, -2.5, 4, 9])),
        "sparse-complex-full": call(1, sparse(1, 1, 2, [1, 1], 0, [1, 2], [3, 4])),
        "sparse-missing": call(1, S_2X3),
        "sparse-logical": call(1, sparse(2, 2, 2, [0b11, 0b11], 0)),
        "int8": call(1, dense_other(INT8, (1, 3), b"\x01\x02\x03")),
        "single": call(1, dense_other(SINGLE, (1, 1), struct.pack("<f", 2.0))),
        "logical": call(1, logical((1, 2), [1, 0])),
        "char": call(1, char("abc")),
        "cell": call(1, cell((1, 2), [SCALAR_1, None])),
        "struct-array": call(1, structure(2, (1, 2), [SCALAR_1, None, HANDLE, None])),
        "function-handle": call(1, HANDLE),
        "two-arguments": call(1, SCALAR_1, SCALAR_1),
        "two-results": call(2, SCALAR_1),
        "no-argument": call(1),
    },
    "genstate": {
        "read": call(1),
        "read-no-result": call(0),
        "reset-zero": call(1, dense_double((), [0.0])),
        "reset-minus-zero": call(1, dense_double((), [-0.0])),
        "set-row": call(1, dense_double((1, 3), [1.9, -1.9, 3.0])),
        "set-column-complex": call(1, dense_double((3, 1), [4, 5, 6], [1, 1, 1])),
        "set-out-of-range": call(
            1, dense_double((3,), [float("nan"), 3e9, -float("inf")])),
        "scalar-five": call(1, dense_double((), [5.0])),
        "nan": call(1, dense_double((), [float("nan")])),
        "empty": call(1, dense_double((0, 0), [])),
        "four-elements": call(1, dense_double((2, 2), [1, 2, 3, 4])),
        "sparse-zero": call(1, sparse(0, 1, 1, [0], 0)),
        "sparse-three": call(1, sparse(0, 1, 3, [1, 1, 1], 0, [1, 2, 3])),
        "int32": call(1, dense_other(INT32, (1, 3), struct.pack("<3i", 1, 2, 3))),
        "single-three": call(1, dense_other(SINGLE, (1, 3), struct.pack("<3f", 1, 2, 3))),
        "cell": call(1, cell((1, 3), [SCALAR_1, SCALAR_1, SCALAR_1])),
        "two-arguments": call(1, SCALAR_1, SCALAR_1),
        "two-results": call(2),
    },
    "fillsparse": {
        "values-2x2": call(1, S_2X3, dense_double((2, 2), [10, 20, 30, 0])),
        "values-complex": call(1, S_2X3, dense_double((1, 4), [1, 2, 3, 4], [5, 6, 7, 8])),
        "complex-s-real-v": call(1, sparse(1, 1, 2, [1, 1], 0, [1, 2], [3, 4]),
                                 dense_double((2,), [7, 8])),
        "no-stored-empty-v": call(0, sparse(0, 3, 2, [0, 0], 2), dense_double((1, 0), [])),
        "dense-s": call(1, dense_double((2, 2), [1, 2, 3, 4]), dense_double((1, 4), [1, 2, 3, 4])),
        "logical-s": call(1, sparse(2, 2, 2, [1, 2], 0), dense_double((1, 2), [1, 2])),
        "sparse-v": call(1, S_2X3, sparse(0, 1, 4, [1, 1, 1, 1], 0, [1, 2, 3, 4])),
        "sparse-single-v": call(1, S_2X3, sparse(3, 1, 4, [1, 1, 1, 1], 0)),
        "single-v": call(1, S_2X3, dense_other(SINGLE, (1, 4), struct.pack("<4f", 1, 2, 3, 4))),
        "one-too-many": call(1, S_2X3, dense_double((1, 5), [1, 2, 3, 4, 5])),
        "one-too-few": call(1, S_2X3, dense_double((1, 3), [1, 2, 3])),
        "two-results": call(2, S_2X3, dense_double((1, 4), [1, 2, 3, 4])),
        "three-arguments-two-results": call(2, S_2X3, SCALAR_1, SCALAR_1),
        "cell-and-struct": call(1, cell((1, 1), [S_2X3]), structure(1, (1, 1), [SCALAR_1])),
    },
}

# The one-argument commands on real doubles take tetragamma's seeds: the same
# shapes and classes, met by the shared rules.
for name in ("digamma", "trigamma", "invdigamma"):
    COMMANDS[name] = dict(COMMANDS["tetragamma"])

# The two-argument commands: broadcasting of every kind, sparse pairs, the
# value tests of lnpochhammer's n and mvgammaln's d, and mismatched sizes.
def two_argument_seeds(second):
    return {
        "same-shape": call(1, dense_double((2, 3), [0.5, 1, 2, -0.25, 10, 100]),
                           dense_double((2, 3), second[:6])),
        "row-and-column": call(1, dense_double((1, 3), [0.5, 1, 2]),
                               dense_double((2, 1), second[:2])),
        "scalar-and-3d": call(1, dense_double((), [2.5]), dense_double((2, 1, 2), second[:4])),
        "empty-and-row": call(1, dense_double((0, 3), []), dense_double((1, 3), second[:3])),
        "both-sparse-full": call(1, sparse(0, 2, 1, [0b11], 0, [1.5, 3]),
                                 sparse(0, 1, 2, [1, 1], 0, second[:2])),
        "sparse-and-dense": call(1, sparse(0, 1, 1, [1], 0, [4.0]), dense_double((1, 2), second[:2])),
        "mismatch": call(1, dense_double((2, 3), [1] * 6), dense_double((4, 1), second[:4])),
        "complex-second": call(1, SCALAR_1, dense_double((), second[:1], [1.0])),
        "sparse-missing-second": call(1, SCALAR_1, S_2X3),
        "single-first": call(1, dense_other(SINGLE, (1, 1), struct.pack("<f", 2.0)), SCALAR_1),
        "three-results": call(3, SCALAR_1, dense_double((), second[:1])),
        "one-argument": call(1, SCALAR_1),
    }


COMMANDS["logsum"] = two_argument_seeds([0.0, -1000, 1000, float("-inf"), float("inf"),
                                         float("nan")])
COMMANDS["mvgammaln"] = two_argument_seeds([1, 2, 2.5, 0, -1, 10])
COMMANDS["mvgammaln"]["d-too-large"] = call(1, SCALAR_1, dense_double((), [2.0 ** 31]))
COMMANDS["lnpochhammer"] = two_argument_seeds([0, 1, 5, 200, 201, 1000])
COMMANDS["lnpochhammer"]["n-fraction"] = call(3, SCALAR_1, dense_double((1, 2), [1, 2.5]))
COMMANDS["lnpochhammer"]["n-largest"] = call(2, SCALAR_1, dense_double((), [2147483647.0]))
COMMANDS["polygamma"] = two_argument_seeds([0, 1, 2, 3, 20, 171])
COMMANDS["polygamma"]["k-fraction"] = call(1, dense_double((1, 2), [1, 2.5]), SCALAR_1)
COMMANDS["polygamma"]["k-largest"] = call(1, dense_double((), [2147483647.0]), SCALAR_1)

# The commands the fuzzer checks for robustness alone take the seeds of the
# one- and two-argument commands.
COMMANDS["logsumexp"] = dict(COMMANDS["tetragamma"])
COMMANDS["ismember_sorted"] = two_argument_seeds([0, 1, 2, 3, 4, 5])
COMMANDS["genrand"] = dict(COMMANDS["genstate"])
COMMANDS["genrand"].update({
    "class-name": call(1, dense_double((), [2.0]), dense_double((), [3.0]), char("double")),
    "class-name-alone": call(1, char("double")),
    "class-single": call(1, dense_double((), [2.0]), char("single")),
    "huge-empty": call(1, dense_double((), [0.0]), dense_double((), [2.0 ** 62])),
    "too-large": call(1, dense_double((), [2.0 ** 62])),
    "out-of-memory": call(1, dense_double((), [2.0 ** 59]), SCALAR_1),
})
COMMANDS["numtoolbox_threads"] = dict(COMMANDS["genstate"])

# The sampling commands: sizes as genrand's seeds, and each one's parameters
# at the edges of their domains (unusable ones give NaN draws).
def d(*values):
    return dense_double((1, len(values)), list(values)) if len(values) != 1 else dense_double((), list(values))


for name in ("genrandn", "genrande"):
    COMMANDS[name] = dict(COMMANDS["genstate"])
    COMMANDS[name]["sizes"] = call(1, d(3), d(4))
for name, values in (("genrandg", [1e-300, 0.5, 1, 2.5, 1e8, 0, float("nan")]),
                     ("genrandp", [0, 1e-3, 9.999999999999998, 10, 1e9, -1, float("inf")])):
    COMMANDS[name] = {
        "parameters": call(1, dense_double((1, 7), values)),
        "scalar-and-sizes": call(1, d(values[1]), d(2), d(3)),
        "array-and-size-vector": call(1, dense_double((2, 2), values[:4]), d(2, 2)),
        "mismatch": call(1, d(1, 2, 3), d(2)),
        "two-results": call(2, d(values[2]), d(5)),
        "none": call(1),
        "class-single": call(2, dense_double((1, 7), values), char("single")),
        "single-parameter": call(1, dense_other(SINGLE, (1, 2), struct.pack("<2f", 0.5, 3.0)), d(2)),
    }
COMMANDS["genrandi"] = {
    "imax": call(1, d(6), d(3), d(4)),
    "bounds": call(1, d(-(2.0 ** 53), -1), d(10)),
    "too-wide": call(1, d(0, 2.0 ** 53)),
    "reversed": call(1, d(5, 1)),
    "imax-zero": call(1, d(0)),
    "single-bounds": call(1, d(-(2.0 ** 24), 2.0 ** 24), d(3), char("single")),
    "past-single": call(1, d(2.0 ** 24 + 1), char("single")),
}
COMMANDS["genrandperm"] = {
    "whole": call(1, d(20)),
    "few-of-many": call(1, d(2147483647.0), d(5)),
    "k-above-n": call(1, d(3), d(4)),
    "n-too-large": call(1, d(2.0 ** 31)),
    "empty": call(1, d(0)),
}
COMMANDS["gendirichlet"] = {
    "row": call(1, d(0.5, 1, 2.5), d(4)),
    "tiny": call(1, d(1e-300, 1e-3, 1e-300), d(3)),
    "one-row-a-draw": call(1, dense_double((2, 2), [1, 0, 2, 1e-3])),
    "mismatch": call(1, dense_double((2, 2), [1, 1, 1, 1]), d(3)),
    "three-d": call(1, dense_double((1, 2, 2), [1, 1, 1, 1]), d(1)),
    "single-alpha": call(1, dense_other(SINGLE, (1, 3), struct.pack("<3f", 0.5, 1e-40, 2.5)), d(300)),
    "huge-empty": call(1, dense_double((1, 0), []), d(2.0 ** 62)),
    "past-any-extent": call(1, d(1, 1), d(1e300)),
}
COMMANDS["genwishart"] = {
    "draws": call(1, dense_double((2, 2), [2, 0.5, 0.5, 1]), d(3.5), d(4)),
    "nu-too-small": call(1, dense_double((2, 2), [2, 0.5, 0.5, 1]), d(1)),
    "not-symmetric": call(1, dense_double((2, 2), [2, 0.5, 0.4, 1]), d(3)),
    "indefinite": call(1, dense_double((2, 2), [1, 2, 2, 1]), d(3)),
    "not-square": call(1, dense_double((2, 3), [1] * 6), d(3)),
    "empty": call(1, dense_double((0, 0), []), d(3), d(2)),
    "single-sigma": call(1, dense_other(SINGLE, (2, 2), struct.pack("<4f", 2, 0.5, 0.5, 1)), d(3.5), d(20)),
    "single-nu": call(1, dense_double((2, 2), [2, 0.5, 0.5, 1]), dense_other(SINGLE, (), struct.pack("<f", 3.5))),
    "past-any-extent": call(1, dense_double((2, 2), [2, 0.5, 0.5, 1]), d(3), d(1e300)),
}

# ---- util_fuzz.cpp: a sequence of operations ----
# Operation byte: the low four bits pick the function (0 polygamma, 1 gammaln,
# 2 gammaln2, 3 logSum, 4 ismember_sorted, 6/9/12/15 pochhammer, 7/10/13
# di_pochhammer, 5/8/11/14 tri_pochhammer), bit 4 reuses the previous x.
# Counts: a byte below 0xe0 is the count, otherwise four bytes follow.
POLYGAMMA, GAMMALN, GAMMALN2, LOGSUM, ISMEMBER = 0, 1, 2, 3, 4
POCH, DI, TRI = 6, 7, 5
REPEAT = 0x10


def op(code, x=None, *rest):
    out = bytes([code])
    if not code & REPEAT:
        out += real(x)
    return out + b"".join(rest)


def count(n):
    return bytes([n]) if 0 <= n < 0xE0 else bytes([0xE0]) + struct.pack("<i", n)


def ismember(a, b, sorted_input=True):
    return (op(ISMEMBER, 0.0) + bytes([len(a), len(b), 0 if sorted_input else 0xFF])
            + reals(a) + reals(b))


def cached_run(code, x):
    # Extension in several steps, table reads, a closed form between, n = 0.
    return (op(code, x, count(10)) + op(code | REPEAT, None, count(3)) +
            op(code | REPEAT, None, count(201)) + op(code | REPEAT, None, count(150)) +
            op(code | REPEAT, None, count(0)) + op(code | REPEAT, None, count(200)))


NAN, INF = float("nan"), float("inf")
UTIL = {
    "polygamma": b"".join(op(POLYGAMMA, x) for x in
                          [NAN, -INF, INF, 0.0, -0.0, -3.0, -2.0 ** 53, 5e-324, 0.5, 1e-5, 8, 1e300]),
    "gammaln": b"".join(op(GAMMALN, x) for x in
                        [1, 2, 0.5, 10, 0.0, -0.0, -1e-300, -INF, INF, NAN, 5e-324, 1e-310]),
    "gammaln2": b"".join(op(GAMMALN2, x, real(d)) for x, d in
                         [(3, 2), (2, 2.5), (1, 3), (1, 4), (5, 1), (5, 0), (NAN, 2), (2, NAN),
                          (2, -INF)]),
    "logsum": b"".join(op(LOGSUM, a, real(b)) for a, b in
                       [(0, 0), (1000, 0), (-1000, -1001), (1, -INF), (-INF, 1), (-INF, -INF),
                        (INF, 1), (INF, INF), (2, NAN), (NAN, 2), (-0.0, 0.0)]),
    "ismember": (ismember([1, 2, 2, 5], [2, 3, 5]) + ismember([1, 7, 9], [2, 3]) +
                 ismember([1, 3, 5, 7], [1, 1, 5, 5, 9]) + ismember([-0.0], [0.0]) +
                 ismember([INF], [1, INF]) + ismember([1, NAN, 2], [1, 2]) +
                 ismember([1, 2, 3], [1, NAN, 2, 3]) + ismember([1, 2], []) +
                 ismember([], [1]) + ismember([3, 1], [1, 3], sorted_input=False)),
    "pochhammer-runs": (cached_run(POCH, 2.5) + cached_run(DI, 2.5) + cached_run(TRI, 2.5) +
                        cached_run(POCH, 0.1) + op(POCH, 1, count(200)) + op(POCH, 2, count(1)) +
                        op(POCH | REPEAT, None, count(5))),
    "pochhammer-edges": b"".join(
        op(code, x, count(n)) for code in (POCH, DI, TRI) for x, n in
        [(1, 5), (1, 20), (1, 21), (1, 200), (1, 201), (2010000.0, 201), (2009999.0, 201),
         (-1.5, 2), (1e16, 20), (0.0, 3), (NAN, 4), (NAN, 0), (3, -1), (3, 2 ** 31 - 1),
         (1e300, 2 ** 31 - 1), (-INF, 300)]),
}


# ---- psi_fuzz.cpp: (order, x) pairs ----
# Order: a selector byte (0 or 1: the next byte modulo 41; 2: 41 + a u32
# modulo 983; 3: any u32 as a signed order), then x as in real().


def psi_pair(k, x):
    if 0 <= k <= 40:
        return bytes([0, k]) + real(x)
    return bytes([3]) + struct.pack("<i", k) + real(x)


PSI = {
    "small-orders-paths": b"".join(
        psi_pair(k, x) for k in range(0, 5) for x in
        [1e-300, 0.3, 1.25, 1.4616321449683622, 7.3, 10.0, 1e15, -0.504, -2.7, -4.3, -1e-10,
         -(2.0 ** 51) - 0.5, 0.0, -0.0, -3.0, INF, -INF, NAN]),
    "large-orders": b"".join(
        psi_pair(k, x) for k, x in
        [(170, 60.0), (171, 60.0), (300, 150.0), (1000, -0.001), (2 ** 31 - 1, 1e9),
         (2 ** 31 - 1, 1e-3), (-1, 2.0), (-(2 ** 31), 1.0), (100, -0.4), (101, -0.4)]),
}


def write(target, seeds):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    for command, seeds in COMMANDS.items():
        write(command + "_fuzz", seeds)
    write("util_fuzz", UTIL)
    write("psi_fuzz", PSI)
