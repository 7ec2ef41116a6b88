// logsumexp_passes.h -- the two passes of util's logsumexp, written once over
// how an element is read: util.cpp's logsumexp reads doubles at a stride;
// the logsumexp command reads a single array's floats, each converted
// exactly, so that a single run is summed in double with the double run's
// operations, without a double copy of it (the run may be the whole array).
// The method, its error and its special values are util.cpp's, at
// logsumexp.
//
// Internal to the library: not installed, not part of util.h's interface.
#ifndef FAST_LOGSUMEXP_PASSES_H
#define FAST_LOGSUMEXP_PASSES_H

#include <cmath>
#include <cstddef>
#include <limits>

namespace logsumexp_passes {

// log(exp(at(0)) + ... + exp(at(n - 1))), at(i) element i as a double.
template <class At>
double logsumexp(At at, std::size_t n) {
  double largest = -std::numeric_limits<double>::infinity();
  std::size_t where = 0;
  for (std::size_t i = 0; i < n; ++i) {
    double v = at(i);
    if (std::isnan(v)) return std::numeric_limits<double>::quiet_NaN();
    if (v > largest) {
      largest = v;
      where = i;
    }
  }
  if (!std::isfinite(largest)) return largest;  // no element, or +inf, or all -inf

  double sum = 0;
  double lost = 0;  // what the additions to sum have rounded away
  for (std::size_t i = 0; i < n; ++i) {
    if (i == where) continue;
    double term = std::exp(at(i) - largest);
    double next = sum + term;
    lost += sum >= term ? (sum - next) + term : (term - next) + sum;
    sum = next;
  }
  return largest + std::log1p(sum + lost);
}

}  // namespace logsumexp_passes

#endif  // FAST_LOGSUMEXP_PASSES_H
