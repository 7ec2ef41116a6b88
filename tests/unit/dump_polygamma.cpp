// dump_polygamma: prints digamma, trigamma, tetragamma, the accurate
// polygamma of orders 0 to 6, 10 and 20 ("polygammaK") and invdigamma of the reference
// arguments as the bits of each double in hexadecimal, one "function x value" per line, so that
// two builds (64-bit and 32-bit, or our host and Octave) can be compared bit
// for bit by scripts/maintainer/compare_builds.py.

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "accurate/loggamma.h"
#include "accurate/psi.h"
#include "fast/util.h"

namespace {

struct PolygammaRow {
  const char* reason;
  double x, digamma, trigamma, tetragamma;
};

const PolygammaRow reference[] = {
#include "../reference/polygamma.inc"
};

// The 64 bits of a double as 16 hexadecimal digits (Octave's num2hex).
unsigned long long bits(double v) {
  unsigned long long b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// x and the value rounded to single, as the commands give them for a single
// argument: the function at the single nearest x, rounded once.
double single_of(double x) {
  return static_cast<float>(x);
}

void dump(double x) {
  std::printf("digamma %016llx %016llx\n", bits(x), bits(digamma(x)));
  std::printf("trigamma %016llx %016llx\n", bits(x), bits(trigamma(x)));
  std::printf("tetragamma %016llx %016llx\n", bits(x), bits(tetragamma(x)));
  for (int k : {0, 1, 2, 3, 4, 5, 6, 10, 20})
    std::printf("polygamma%d %016llx %016llx\n", k, bits(x), bits(polygamma(k, x)));
  std::printf("invdigamma %016llx %016llx\n", bits(x), bits(invdigamma(x)));
  const double xs = single_of(x);
  std::printf("digamma_single %016llx %016llx\n", bits(xs), bits(single_of(digamma(xs))));
  std::printf("trigamma_single %016llx %016llx\n", bits(xs), bits(single_of(trigamma(xs))));
  for (int k : {0, 1, 3})
    std::printf("polygamma%d_single %016llx %016llx\n", k, bits(xs),
                bits(single_of(polygamma(k, xs))));
  std::printf("invdigamma_single %016llx %016llx\n", bits(xs), bits(single_of(invdigamma(xs))));
}

}  // namespace

int main() {
  for (const PolygammaRow& row : reference)
    dump(row.x);
  // A sweep of every branch: negative arguments between the poles, then
  // positive ones on a log scale from 1e-7 to about 1e7. The arguments are
  // made by arithmetic alone, so every build sees the same doubles.
  for (int k = 0; k < 2000; ++k)
    dump(-40 + 40 * (k + 0.5) / 2000);
  double x = 1e-7;
  for (int k = 0; k <= 2000; ++k, x *= 1.0162290155726)
    dump(x);
  return 0;
}
