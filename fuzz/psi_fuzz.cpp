// psi_fuzz.cpp -- the accurate polygamma(k, x) on orders and doubles decoded
// from the fuzzer's input.
//
// The input is a sequence of (k, x) pairs: k mostly 0 to 40 (the paths of
// the small orders, the tabled factorials), sometimes 41 to 1023, and
// sometimes any signed 32-bit integer; x any double (fuzz_input.h). Each
// result is checked against what polygamma promises for every argument:
//  - NaN for k < 0, x NaN or -inf, and at the negative whole numbers for
//    even k; +inf at every pole for odd k; -inf at +0 and +inf at -0 for even k;
//  - nowhere else NaN (no inf - inf or inf/inf inside, whatever the order);
//  - the sign of the series (-1)^(k+1) k! sum (x + j)^-(k+1): positive
//    everywhere for odd k, negative for even k >= 2 and x > 0 (zero and
//    infinities included, as underflow and overflow keep the sign); for
//    k = 0, negative on (0, 1.46] and positive from 1.47.
// A failed check prints what it saw and aborts, which libFuzzer reports as a
// crash together with the input.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "accurate/psi.h"
#include "fuzz_input.h"

namespace {

const double inf = std::numeric_limits<double>::infinity();

void require(bool ok, int32_t k, double x, double y, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "psi_fuzz: polygamma(%d, %.17g) = %.17g: %s\n", k, x, y, what);
  std::abort();
}

int32_t order(fuzz::Input& in) {
  switch (in.choice(4)) {
    case 0:
    case 1:
      return static_cast<int32_t>(in.choice(41));
    case 2:
      return 41 + static_cast<int32_t>(in.u32() % 983);
    default:
      return static_cast<int32_t>(in.u32());
  }
}

void check(int32_t k, double x) {
  double y = polygamma(k, x);
  bool pole = x <= 0 && std::floor(x) == x;
  if (k < 0 || std::isnan(x) || x == -inf) {
    require(std::isnan(y), k, x, y, "must be NaN");
    return;
  }
  if (pole) {
    if (k % 2 == 1)
      require(y == inf, k, x, y, "a pole of an odd order must give +inf");
    else if (x == 0)
      require(y == (std::signbit(x) ? inf : -inf), k, x, y, "even order at 0: the side's limit");
    else
      require(std::isnan(y), k, x, y, "even order at a negative pole must give NaN");
    return;
  }
  require(!std::isnan(y), k, x, y, "NaN off the poles");
  if (k % 2 == 1) {
    require(y > 0 || (y == 0 && !std::signbit(y)), k, x, y, "odd orders are positive");
  } else if (k >= 2 && x > 0) {
    require(y < 0 || (y == 0 && std::signbit(y)), k, x, y, "even orders are negative for x > 0");
  } else if (k == 0 && x > 0) {
    if (x <= 1.46) require(y < 0, k, x, y, "psi is negative below its zero");
    if (x >= 1.47) require(y > 0, k, x, y, "psi is positive above its zero");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  for (int steps = 0; steps < 64 && !in.empty(); ++steps) {
    int32_t k = order(in);
    double x = in.real();
    check(k, x);
  }
  return 0;
}
