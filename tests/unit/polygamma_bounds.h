// Error bounds of digamma, trigamma and tetragamma derived from how each is
// built (its thresholds, the first term each series leaves out, a few
// roundings of every term), for the tests of these functions and of the
// forms built on them. No bound calls the function it bounds.

#ifndef POLYGAMMA_BOUNDS_H
#define POLYGAMMA_BOUNDS_H

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "fast/util.h"

namespace polygamma_bounds {

// How each function is built, for its error bound: the small-argument
// threshold, the recurrence threshold, the order p of the pole (x^-p) that
// the recurrence terms carry, the first term the series at zero leaves out
// (c0 * x^2), the first term the asymptotic series leaves out (c1 / x^q), an
// upper bound of |f(y)| for y >= 1, and the size and the slope of the
// reflection term.
struct Method {
  double (*f)(double);
  double small, threshold;
  int p;
  double c0, c1;
  int q;
  double (*size_above_one)(double y);
  double (*reflection_size)(double t);
  double (*reflection_slope)(double t);
};

// Upper bounds of |f(y)| for y >= 1: psi rises from -gamma and stays below
// log y; psi'(y) < 1/y + 1/y^2 and |psi''(y)| < 1/y^2 + 1/y^3 + 1/(2 y^4)
// (their asymptotic series cut after a positive term, which bounds them from
// above; checked against mpmath from 1 to 1e8).
inline double digamma_size(double y) {
  return std::max(0.5773, std::log(y));
}
inline double trigamma_size(double y) {
  return 1 / y + 1 / (y * y);
}
inline double tetragamma_size(double y) {
  return 1 / (y * y) + 1 / (y * y * y) + 0.5 / (y * y * y * y);
}

// The reflection terms pi cot t, pi^2 / sin^2 t and 2 pi^3 cos t / sin^3 t at
// t = pi r, and their derivatives in t.
inline double digamma_reflection(double t) {
  return M_PI * std::fabs(std::cos(t) / std::sin(t));
}
inline double trigamma_reflection(double t) {
  return M_PI * M_PI / std::pow(std::sin(t), 2);
}
inline double tetragamma_reflection(double t) {
  return 2 * std::pow(M_PI, 3) * std::fabs(std::cos(t)) / std::pow(std::fabs(std::sin(t)), 3);
}
inline double digamma_slope(double t) {
  return M_PI / std::pow(std::sin(t), 2);
}
inline double trigamma_slope(double t) {
  return 2 * M_PI * M_PI * std::fabs(std::cos(t)) / std::pow(std::fabs(std::sin(t)), 3);
}
inline double tetragamma_slope(double t) {
  return 2 * std::pow(M_PI, 3) * (1 + 2 * std::pow(std::cos(t), 2)) / std::pow(std::sin(t), 4);
}

// clang-format off
inline const Method digamma_method = {
    digamma, 1e-6, 12, 1, 1.2020569031595942, 691.0 / 32760, 12,
    digamma_size, digamma_reflection, digamma_slope};
inline const Method trigamma_method = {
    trigamma, 1e-4, 8, 2, 3.2469697011334144, 691.0 / 2730, 13,
    trigamma_size, trigamma_reflection, trigamma_slope};
inline const Method tetragamma_method = {
    tetragamma, 1e-4, 8, 3, 12.44313306172044, 13 * 691.0 / 2730, 14,
    tetragamma_size, tetragamma_reflection, tetragamma_slope};
// clang-format on

// The error bound of m.f(x), x not a pole, from how it is built: a few
// roundings of every term that is added, plus the part of the series that is
// cut off, plus for x < 0 the error of the reflection term. Its argument
// pi r (r = x - round(x), exact) is rounded to a double: half an ulp of
// pi r, times the term's slope, large only near the poles.
inline double bound(const Method& m, double x) {
  const double rounding = 8 * DBL_EPSILON;
  if (x < 0) {
    double t = M_PI * (x - std::round(x));
    double argument_error = 0.5 * DBL_EPSILON * std::fabs(t) * m.reflection_slope(t);
    return bound(m, 1 - x) + rounding * (m.size_above_one(1 - x) + m.reflection_size(t)) +
           2 * argument_error;
  }
  // The leading term p / x^p bounds the pole term (1/x, 1/x^2, 2/x^3); the
  // constants beside it are below 2.5.
  if (x <= m.small) return m.c0 * x * x + rounding * (m.p * std::pow(x, -m.p) + 2.5);
  double terms = 0;
  for (; x < m.threshold; x += 1)
    terms += std::pow(x, -m.p);
  return m.c1 * std::pow(x, -m.q) + rounding * (terms * m.p + m.size_above_one(x));
}

}  // namespace polygamma_bounds

#endif  // POLYGAMMA_BOUNDS_H
