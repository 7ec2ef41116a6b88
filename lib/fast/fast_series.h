// fast_series.h -- the positive-argument paths of util's fast digamma,
// trigamma and tetragamma, written once for both of their users: the scalar
// functions of util.cpp and the AVX2 kernels of kernels/kernels.cpp.
//
// Each path is a struct of
//   small      at or below it util.cpp takes the expansion at zero instead
//              (and the kernels hand the argument to the scalar function);
//   threshold  the recurrence carries x up to here;
//   step       one step of the recurrence: the term it adds at x to the
//              running result (x then goes up by 1);
//   finish     the asymptotic series at the final x, added to what the steps
//              summed (0 when there were none).
// step and finish are templates over the number type T: double, or a group
// of lanes whose +, -, *, / are the IEEE operations lane by lane, whose T(c)
// is c in every lane and for which log(T) is the platform's log of each lane.
// Each is one expression for every T, so a lane goes through the scalar
// function's operations in the scalar function's order and gets its bits
// (the builds contract nothing into fused multiply-adds). The scalar loop is
// `positive` below; the kernels run the same steps under a mask.
//
// Everything here has internal linkage: kernels.cpp compiles these templates
// for AVX2, and an instantiation it made must never stand in for util.cpp's
// on a processor without AVX2.
//
// Internal to the library: not installed, not part of util.h's interface.
#ifndef FAST_SERIES_H
#define FAST_SERIES_H

#include <cmath>

namespace fast_series {
namespace {

// Bernoulli numbers B2 ... B10 = 1/6, -1/30, 1/42, -1/30, 5/66, nearest
// doubles: the coefficients of trigamma's and tetragamma's series.
constexpr double bernoulli2 = 0.16666666666666666;
constexpr double bernoulli4 = -0.03333333333333333;
constexpr double bernoulli6 = 0.023809523809523808;
constexpr double bernoulli8 = -0.03333333333333333;
constexpr double bernoulli10 = 0.07575757575757576;

// psi(x) for x > 1e-6: psi(x) = psi(x + 1) - 1/x while x < 12, then
// psi(x) ~ log x - 1/(2x) - sum_k B_2k / (2k x^2k), cut after x^-10.
struct Digamma {
  static constexpr double small = 1e-6;
  static constexpr double threshold = 12;

  template <class T>
  static T step(T result, T x) {
    return result - T(1) / x;
  }

  template <class T>
  static T finish(T result, T x) {
    using std::log;
    // |B_2k / (2k)| = 1/12, 1/120, 1/252, 1/240, 1/132, nearest doubles; their
    // signs alternate, which the nesting's subtractions carry.
    constexpr double s3 = 0.08333333333333333;
    constexpr double s4 = 0.008333333333333333;
    constexpr double s5 = 0.003968253968253968;
    constexpr double s6 = 0.004166666666666667;
    constexpr double s7 = 0.007575757575757576;
    T r = T(1) / x;
    result = (log(x) - T(0.5) * r) + result;
    T w = r * r;
    return result - w * (T(s3) - w * (T(s4) - w * (T(s5) - w * (T(s6) - w * T(s7)))));
  }
};

// psi'(x) for x > 1e-4: psi'(x) = psi'(x + 1) + 1/x^2 while x < 8, then
// psi'(x) ~ 1/x + 1/(2x^2) + sum_k B_2k / x^(2k+1), cut after x^-11.
struct Trigamma {
  static constexpr double small = 0.0001;
  static constexpr double threshold = 8;

  template <class T>
  static T step(T result, T x) {
    return result + T(1) / (x * x);
  }

  template <class T>
  static T finish(T result, T x) {
    T w = T(1) / (x * x);
    T p =
        T(1) +
        w * (T(bernoulli2) +
             w * (T(bernoulli4) + w * (T(bernoulli6) + w * (T(bernoulli8) + w * T(bernoulli10)))));
    return result + (T(0.5) * w + p / x);
  }
};

// psi''(x) for x > 1e-4: psi''(x) = psi''(x + 1) - 2/x^3 while x < 8, then
// psi''(x) ~ -[1/x^2 + 1/x^3 + sum_k (2k+1) B_2k / x^(2k+2)], cut after
// x^-12. The products 3 B2 ... 9 B8 are constants, rounded once when
// compiled; 11 B10 is taken as (11 w) B10.
struct Tetragamma {
  static constexpr double small = 0.0001;
  static constexpr double threshold = 8;

  template <class T>
  static T step(T result, T x) {
    return result - T(2) / ((x * x) * x);
  }

  template <class T>
  static T finish(T result, T x) {
    T w = T(1) / (x * x);
    T q =
        T(1) +
        w * (T(3 * bernoulli2) +
             w * (T(5 * bernoulli4) +
                  w * (T(7 * bernoulli6) + w * (T(9 * bernoulli8) + T(11) * w * T(bernoulli10)))));
    return result - (w / x + w * q);
  }
};

// The scalar path for x > Path::small (and not NaN): the recurrence up to
// the threshold, then the series.
template <class Path>
double positive(double x) {
  double result = 0;
  while (x < Path::threshold) {
    result = Path::step(result, x);
    x = x + 1;
  }
  return Path::finish(result, x);
}

}  // namespace
}  // namespace fast_series

#endif  // FAST_SERIES_H
