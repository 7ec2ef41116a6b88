// multigamma_scalar.cpp -- the array form of loggamma.h's log_multigamma for
// one d without vector lanes: its series path two elements at a time.
//
// loggamma_series.h's multigamma_positive, the template log_multigamma calls
// with double, is here instantiated over Pair, two doubles with the IEEE
// operations of double on each: the same operations as the scalar function
// on each element, in two chains of operations that interleave, so that
// each hides much of the other's latency (the path is one long chain of
// dependent operations). Each element's result is the scalar function's,
// bit for bit. A pair with an element outside the series path, the last
// element of an odd count and a d outside the path's counts of terms take
// the scalar function.

#include <cstdint>
#include <cstring>

#include "accurate/loggamma.h"
#include "accurate/loggamma_series.h"
#include "kernels/kernels.h"

namespace kernels {

namespace {

// Two doubles, each with the IEEE operations of double, and what
// loggamma_series.h asks of its number type, element by element.
struct Pair {
  double a, b;
  Pair() = default;
  explicit Pair(double c) : a(c), b(c) {}
  Pair(double first, double second) : a(first), b(second) {}
};
inline Pair operator+(Pair x, Pair y) {
  return {x.a + y.a, x.b + y.b};
}
inline Pair operator-(Pair x, Pair y) {
  return {x.a - y.a, x.b - y.b};
}
inline Pair operator*(Pair x, Pair y) {
  return {x.a * y.a, x.b * y.b};
}
inline Pair operator/(Pair x, Pair y) {
  return {x.a / y.a, x.b / y.b};
}
inline Pair operator-(Pair x) {
  return {-x.a, -x.b};
}
struct PairMask {
  bool a, b;
};
struct PairIndex {
  int a, b;
};
inline Pair truncated(Pair v) {
  return {loggamma_series::truncated(v.a), loggamma_series::truncated(v.b)};
}
inline PairMask below(Pair x, Pair y) {
  return {x.a < y.a, x.b < y.b};
}
inline bool any_lane(PairMask m) {
  return m.a || m.b;
}
inline Pair chosen(PairMask m, Pair x, Pair y) {
  return {m.a ? y.a : x.a, m.b ? y.b : x.b};
}
inline void log_parts(Pair v, Pair& m, Pair& c, Pair& e, Pair& scale, PairIndex& index) {
  loggamma_series::log_parts(v.a, m.a, c.a, e.a, scale.a, index.a);
  loggamma_series::log_parts(v.b, m.b, c.b, e.b, scale.b, index.b);
}
inline Pair looked_up(const double* table, PairIndex index) {
  return {table[index.a], table[index.b]};
}

}  // namespace

void log_multigamma_scalar(const double* in, double d, double* out, std::size_t n) {
  using namespace loggamma_series;
  std::size_t i = 0;
  if (d > 1 && d <= multigamma_series_terms) {
    const int32_t count = multigamma_terms(d);
    const MultigammaPlan plan = multigamma_plan(d, count);
    const double smallest = (count - 1) / 2.0;
    auto on_path = [smallest](double x) {
      return x - smallest > 0 && x < multigamma_series_end;  // false for NaN
    };
    for (; i + 2 <= n; i += 2) {
      double a = in[i];
      double b = in[i + 1];
      if (on_path(a) && on_path(b)) {
        Pair y = multigamma_positive<Pair, PairIndex>(Pair(a, b), plan);
        out[i] = y.a;
        out[i + 1] = y.b;
      } else {
        out[i] = ::log_multigamma(a, d);
        out[i + 1] = ::log_multigamma(b, d);
      }
    }
  }
  for (; i < n; ++i)
    out[i] = ::log_multigamma(in[i], d);
}

}  // namespace kernels
