// util.cpp -- the toolbox's special functions.
//
// All arithmetic is IEEE double, evaluated in exactly the order written here:
// the build forbids contraction into fused multiply-adds and any reordering,
// so a result is the same bits on every host of one architecture.

#include "util.h"

#include <cmath>
#include <limits>

namespace {

const double nan_value = std::numeric_limits<double>::quiet_NaN();
const double inf_value = std::numeric_limits<double>::infinity();

// A pole of every polygamma function: zero (either sign) or a negative whole
// number. Every double of magnitude 2^52 or more is whole, so huge negative
// arguments land here too.
bool is_pole(double x) {
  return x <= 0 && std::floor(x) == x;
}

}  // namespace

// ---------------------------------------------------------------------------
// Polygamma functions
//
// One plan for all three: NaN and -infinity give NaN; the poles give
// -infinity; a negative argument reflects to 1 - x (which is at least 1, so
// the inner call never reflects again); a tiny positive argument takes the
// first three terms of the expansion at zero; anything else is carried up to
// the threshold by the recurrence and finished by the asymptotic series.
// The series cut fixes the accuracy: the error is at most the first omitted
// term at the threshold.
// ---------------------------------------------------------------------------

/*
 * digamma(x) = psi(x) = d/dx log Gamma(x).
 *
 * Method: reflection psi(x) = psi(1 - x) - pi cot(pi x) for x < 0;
 * psi(x) = -1/x - gamma + zeta(2) x for 0 < x <= 1e-6; recurrence
 * psi(x) = psi(x + 1) - 1/x up to x >= 12 (at most 12 steps); then
 * psi(x) ~ log x - 1/(2x) - sum B_2k / (2k x^2k), cut after x^-10.
 * Accuracy: a few units in the last place for x > 0 (the first omitted
 * term, 691/(32760 x^12), is 2.4e-15 at x = 12).
 * Special values: psi(+inf) = +inf; poles -inf; psi(NaN) = psi(-inf) = NaN;
 * psi(x) = -inf once 1/x overflows.
 */
double digamma(double x) {
  static const double c = 12;                          // recurrence threshold
  static const double digamma1 = -0.5772156649015329;  // psi(1) = -Euler's gamma
  static const double trigamma1 = 1.6449340668482264;  // psi'(1) = pi^2/6
  static const double s = 1e-6;                        // small-argument threshold
  static const double s3 = 0.08333333333333333;        // 1/12
  static const double s4 = 0.008333333333333333;       // 1/120
  static const double s5 = 0.003968253968253968;       // 1/252
  static const double s6 = 0.004166666666666667;       // 1/240
  static const double s7 = 0.007575757575757576;       // 1/132

  if (std::isnan(x) || x == -inf_value) return nan_value;
  if (is_pole(x)) return -inf_value;
  // psi(x) = psi(1 - x) - pi cot(pi x)
  if (x < 0) return digamma(1 - x) + 3.141592653589793 / std::tan(-3.141592653589793 * x);
  // psi(x) = -1/x - gamma + zeta(2) x + O(x^2)
  if (x <= s) return (digamma1 - 1 / x) + trigamma1 * x;

  double result = 0;
  while (x < c) {  // psi(x) = psi(x + 1) - 1/x
    result = result - 1 / x;
    x = x + 1;
  }
  double r = 1 / x;
  result = (std::log(x) - 0.5 * r) + result;
  double w = r * r;
  return result - w * (s3 - w * (s4 - w * (s5 - w * (s6 - w * s7))));
}

/*
 * trigamma(x) = psi'(x).
 *
 * Method: reflection psi'(x) = pi^2 / sin^2(pi x) - psi'(1 - x) for x < 0;
 * psi'(x) = 1/x^2 + zeta(2) - 2 zeta(3) x for 0 < x <= 1e-4; recurrence
 * psi'(x) = psi'(x + 1) + 1/x^2 up to x >= 8 (at most 8 steps); then
 * psi'(x) ~ 1/x + 1/(2x^2) + sum B_2k / x^(2k+1), cut after x^-11.
 * Accuracy: the first omitted term, 691/(2730 x^13), is 4.6e-13 at x = 8,
 * about 4e-12 relative to psi'(8); closer to the last place for larger x.
 * Special values: psi'(+inf) = 0; poles -inf (not +inf); NaN and -inf give
 * NaN; +inf once x*x underflows.
 */
double trigamma(double x) {
  if (std::isnan(x) || x == -inf_value) return nan_value;
  if (is_pole(x)) return -inf_value;
  if (x < 0) {  // psi'(x) = pi^2 / sin^2(pi x) - psi'(1 - x)
    double q = 3.141592653589793 / std::sin(-3.141592653589793 * x);
    return q * q - trigamma(1 - x);
  }
  // psi'(x) = 1/x^2 + zeta(2) - 2 zeta(3) x + O(x^2)
  if (x <= 0.0001) return (1 / (x * x) + 1.6449340668482264) + (-2.4041138063191885) * x;

  double result = 0;
  while (x < 8) {  // psi'(x) = psi'(x + 1) + 1/x^2
    result = result + 1 / (x * x);
    x = x + 1;
  }
  double w = 1 / (x * x);
  // Bernoulli numbers B2 ... B10 = 1/6, -1/30, 1/42, -1/30, 5/66
  double p =
      1 +
      w * (0.16666666666666666 +
           w * (-0.03333333333333333 +
                w * (0.023809523809523808 + w * (-0.03333333333333333 + w * 0.07575757575757576))));
  return result + (0.5 * w + p / x);
}

/*
 * tetragamma(x) = psi''(x).
 *
 * Method: reflection psi''(x) = psi''(1 - x) - 2 pi^3 cos(pi x) / sin^3(pi x)
 * for x < 0; psi''(x) = -2/x^3 - 2 zeta(3) + 6 zeta(4) x for
 * 0 < x <= 1e-4; recurrence psi''(x) = psi''(x + 1) - 2/x^3 up to x >= 8
 * (at most 8 steps); then psi''(x) ~ -[1/x^2 + 1/x^3 + sum (2k+1) B_2k /
 * x^(2k+2)], cut after x^-12.
 * Accuracy: the first omitted term, 13 * 691/(2730 x^14), is 7.5e-13 at
 * x = 8, about 4e-11 relative to psi''(8); closer to the last place for
 * larger x.
 * Special values: psi''(+inf) = 0; poles -inf; NaN and -inf give NaN;
 * -inf once (x*x)*x underflows.
 */
double tetragamma(double x) {
  if (std::isnan(x) || x == -inf_value) return nan_value;
  if (is_pole(x)) return -inf_value;
  if (x < 0) {  // psi''(x) = psi''(1 - x) - 2 pi^3 cos(pi x) / sin^3(pi x)
    double pix = 3.141592653589793 * x;
    double q = 3.141592653589793 / std::sin(pix);
    return tetragamma(1 - x) - 2 * (q * (q * q)) * std::cos(pix);
  }
  // psi''(x) = -2/x^3 - 2 zeta(3) + 6 zeta(4) x + O(x^2)
  if (x <= 0.0001) return (-2 / ((x * x) * x) + (-2.4041138063191885)) + 6.493939402266829 * x;

  double result = 0;
  while (x < 8) {  // psi''(x) = psi''(x + 1) - 2/x^3
    result = result - 2 / ((x * x) * x);
    x = x + 1;
  }
  double w = 1 / (x * x);
  // Bernoulli numbers B2 ... B10 times their factors 2k + 1 = 3, 5, ..., 11
  double q = 1 + w * (3 * 0.16666666666666666 +
                      w * (5 * -0.03333333333333333 +
                           w * (7 * 0.023809523809523808 +
                                w * (9 * -0.03333333333333333 + 11 * w * 0.07575757575757576))));
  return result - (w / x + w * q);
}
