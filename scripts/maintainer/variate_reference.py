"""The variate library's generator, written again from its definition:
SplitMix64 seeding of xoshiro256** and the uniform draw (x >> 11 | 1) / 2^53.

    /usr/bin/python3 scripts/maintainer/variate_reference.py [N]

prints, for each pinned seed, its first N draws (default 5) as C hexadecimal
floats (for the C++ tests) and as 64-bit patterns in Octave's num2hex form
(for the Octave tests). Each seed element enters as its 32-bit two's
complement pattern (& 0xFFFFFFFF), never sign-extended: the third seed has a
negative third element for that.
"""
import struct
import sys

MASK = (1 << 64) - 1
GAMMA = 0x9E3779B97F4A7C15


def splitmix64(x):
    x = (x + GAMMA) & MASK
    z = x
    z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
    z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
    return x, z ^ (z >> 31)


def rotl(x, k):
    return ((x << k) | (x >> (64 - k))) & MASK


def xoshiro256starstar(s):
    result = (rotl((s[1] * 5) & MASK, 7) * 9) & MASK
    t = (s[1] << 17) & MASK
    s[2] ^= s[0]
    s[3] ^= s[1]
    s[1] ^= s[2]
    s[0] ^= s[3]
    s[2] ^= t
    s[3] = rotl(s[3], 45)
    return result


def state_from_seed(a, b, c):
    x, s2 = splitmix64(c & 0xFFFFFFFF)
    x, s3 = splitmix64(x)
    x = (((a & 0xFFFFFFFF) << 32) | (b & 0xFFFFFFFF)) ^ s3
    x, s0 = splitmix64(x)
    x, s1 = splitmix64(x)
    return [s0, s1, s2, s3]


def uniform(s):
    return ((xoshiro256starstar(s) >> 11) | 1) / 2**53


x, z = splitmix64(0)
assert z == 0xE220A8397B1DCDAF
s = [1, 2, 3, 4]
assert [xoshiro256starstar(s) for _ in range(4)] == [11520, 0, 1509978240, 1215971899390074240]

count = int(sys.argv[1]) if len(sys.argv) > 1 else 5
for seed in [(1, 2, 3), (-2147483648, -1, 2147483647), (5, 6, -7)]:
    s = state_from_seed(*seed)
    draws = [uniform(s) for _ in range(count)]
    print(seed, ", ".join(u.hex() for u in draws))
    print(seed, " ".join("%016x" % struct.unpack("<Q", struct.pack("<d", u))[0] for u in draws))
