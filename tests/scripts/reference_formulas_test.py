"""Checks of scripts/maintainer/reference_formulas.py, the formulas every reference table
and accuracy figure comes from, against routes independent of them.

    /usr/bin/python3 tests/scripts/reference_formulas_test.py
"""

import math
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "scripts", "maintainer"))

import mpmath  # noqa: E402
from mpmath import mp, mpf  # noqa: E402

import reference_formulas as formulas  # noqa: E402

TINY = mpf(10) ** -40  # relative agreement asked of two 50-digit routes


def close(a, b):
    return abs(a - b) <= TINY * max(abs(a), abs(b), mpf(10) ** -300)


class LogGamma(unittest.TestCase):
    def test_loggamma_abs_is_log_of_abs_gamma(self):
        # mpmath's gamma itself, an independent route, at both signs.
        for x in (0.5, 1.5, 7.25, -0.5, -2.457, -3.1, -20.5, -170.3):
            with self.subTest(x=x):
                self.assertTrue(close(formulas.loggamma_abs(x), mp.log(abs(mp.gamma(mpf(x))))))

    def test_reflection_terms_add_to_the_value(self):
        for x in (-0.3, -2.75, -44.9999, -1e10 - 0.25):
            with self.subTest(x=x):
                a, b = formulas.loggamma_reflection_terms(x)
                self.assertTrue(close(a + b, formulas.loggamma_abs(x)))


class InverseDigamma(unittest.TestCase):
    def test_known_roots(self):
        # psi(1) = -gamma, psi(1/2) = -gamma - 2 log 2, psi(2) = 1 - gamma.
        cases = [(-mp.euler, 1), (-mp.euler - 2 * mp.log(2), mpf(1) / 2), (1 - mp.euler, 2)]
        for y, x in cases:
            with self.subTest(x=x):
                self.assertTrue(close(formulas.invdigamma(y), x))

    def test_is_the_root(self):
        # Over the starting points' switch and far out on both sides.
        for y in (-1e300, -1e10, -3.0, -2.21, 0.0, 2.5, 10.0, 700.0):
            with self.subTest(y=y):
                x = formulas.invdigamma(y)
                self.assertTrue(x > 0)
                self.assertTrue(abs(mp.digamma(x) - y) <= TINY * max(abs(mpf(y)), 1))


class Polygamma(unittest.TestCase):
    def test_reflection_matches_mpmath_psi(self):
        # mpmath's psi at negative x recurs up from x: independent of the
        # reflection, and quick for these |x|.
        cases = [
            (-0.25, "a quarter below the pole at 0"),
            (-0.5, "a half-integer: the even orders' term vanishes"),
            (-3.7, "between poles"),
            (-20.5, "a half-integer further out"),
            (-45.0017, "just below a pole"),
            (-1000.3, "large negative"),
        ]
        for x, why in cases:
            for k in range(7):
                with self.subTest(k=k, x=x, why=why):
                    self.assertTrue(close(formulas.polygamma(k, x), mp.psi(k, mpf(x))))

    def test_cot_derivative_polynomials(self):
        # P_k(cot t) against mpmath's numerical derivative of cot.
        t = mpf("0.3")
        for k in range(7):
            with self.subTest(k=k):
                p = mpmath.polyval(formulas.cot_derivative_polynomial(k)[::-1], mp.cot(t))
                self.assertTrue(close(p, mpmath.diff(mp.cot, t, k)))

    def test_zeros(self):
        cases = [
            (0, 1.5, "digamma's positive zero"),
            (0, -3.3, "digamma's zero in (-4, -3)"),
            (2, -3.3, "tetragamma's zero in (-4, -3)"),
            (2, -1e6 - 0.4, "tetragamma's zero next to a large half-integer"),
        ]
        for k, x, why in cases:
            with self.subTest(why=why):
                z = formulas.polygamma_zero_near(k, x)
                self.assertLess(abs(z - x), 1, why)
                # psi^(k) changes sign within the bisection's width of z
                width = abs(z) * mpf(10) ** -14 + mpf(10) ** -28
                self.assertNotEqual(mpmath.sign(formulas.polygamma(k, z - width)),
                                    mpmath.sign(formulas.polygamma(k, z + width)), why)
        self.assertIsNone(formulas.polygamma_zero_near(1, -2.5), "psi' keeps its sign")
        self.assertIsNone(formulas.polygamma_zero_near(2, 3.0), "no positive zero for k > 0")


class Rounding(unittest.TestCase):
    def test_nearest_double(self):
        half = mpf(2) ** -53
        sub = mpf(2) ** -1074
        cases = [
            (1 + half, 1.0, "a tie rounds to the even neighbour"),
            (1 + 3 * half, 1.0 + 2.0 ** -51, "a tie rounds to the even neighbour, upwards"),
            (1 + half + mpf(10) ** -40, 1.0 + 2.0 ** -52, "just past a tie rounds away"),
            (sub * mpf("1.5"), 2 * 5e-324, "a subnormal tie goes to the even one"),
            (sub * mpf("0.25"), 0.0, "below half the smallest subnormal: 0"),
            (-sub * mpf("0.25"), -0.0, "the sign survives underflow"),
        ]
        for v, want, why in cases:
            with self.subTest(why=why):
                got = formulas.rounded(v)
                self.assertEqual(got, want, why)
                self.assertEqual(math.copysign(1, got), math.copysign(1, want), why)


class Sums(unittest.TestCase):
    def test_rising_closed_form_matches_the_sum(self):
        for m in range(3):
            for x, n in ((0.5, 1500), (-10.3, 1200), (123.456, 2000)):
                with self.subTest(m=m, x=x, n=n):
                    self.assertTrue(close(formulas.rising_closed(m, x, n),
                                          formulas.rising_direct(m, x, n)))

    def test_gammaln2_counts_ceil_d_terms(self):
        # A fractional d adds ceil(d) terms while the constant uses d itself.
        x, d = 3.0, 2.5
        want = mpf(d) * (d - 1) / 4 * mp.log(mp.pi) + sum(
            mp.loggamma(mpf(x) - mpf(i) / 2) for i in range(3))
        self.assertTrue(close(formulas.gammaln2(x, d), want))
        self.assertTrue(close(formulas.gammaln2(x, 1.0), mp.loggamma(x)))

    def test_logsum_routes_agree(self):
        # The plain route loses the 18 leading digits of log(1 + e^-40) to the
        # sum's rounding; at 50 digits it keeps 32 of them.
        for a, b, tolerance in ((0.0, -40.0, mpf(10) ** -30), (-1000.0, -1001.0, TINY),
                                (700.0, 700.0, TINY)):
            with self.subTest(a=a, b=b):
                want = formulas.logsum(a, b)
                self.assertLessEqual(abs(formulas.logsum_plain(a, b) - want), tolerance * abs(want))
                self.assertTrue(close(formulas.logsumexp([a, b]), want))
                self.assertTrue(close(formulas.logsumexp_unshifted([a, b]), want))


if __name__ == "__main__":
    unittest.main()
