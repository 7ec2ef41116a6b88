// util_fuzz.cpp -- every function of the library on doubles and counts
// decoded from the fuzzer's input.
//
// The input is a sequence of operations. Each picks a function and its
// arguments: any double (NaN payloads, signed zeros, subnormals, infinities,
// or any bit pattern), counts from the whole signed 32-bit range (mostly 0 to
// 223, so that the cutovers at 20 and 200 are crossed often; negative counts
// too, which the library answers with NaN), and for ismember_sorted two
// arrays of up to 40 values, sorted with any NaNs left where they were drawn
// (the order the function's tests use), or left unsorted. Each result is
// checked against what the function promises cheaply:
//  - NaN in gives NaN out, and the other fixed special values (poles, zeros,
//    infinities) are the ones the library documents;
//  - logSum is symmetric and at least its larger operand; logsumexp lies
//    between the largest element m and m + log n, does not depend on the
//    order beyond its rounding, and reads only its strided elements;
//    gammaln2(x, 1) is
//    gammaln(x); a closed-form count gives the same double from a cached
//    function as from its slow_ twin;
//  - ismember_sorted flags exactly the members on sorted input (flags only
//    members on any input), reads nothing past either array, and its block
//    is the host's;
//  - a cached function returns the same double as a fresh evaluation of the
//    same call sequence (see check_caches).
// A failed check prints what it saw and aborts, which libFuzzer reports as a
// crash together with the input.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "fast/util.h"
#include "fuzz_input.h"
#include "host.h"
#include "mex.h"

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double quiet_nan = std::numeric_limits<double>::quiet_NaN();

[[noreturn]] void fail(const char* function, double x, double y, const std::string& what) {
  std::fprintf(stderr, "util_fuzz: %s(%.17g, %.17g): %s\n", function, x, y, what.c_str());
  std::abort();
}

void require(bool ok, const char* function, double x, double y, const char* what) {
  if (!ok) fail(function, x, y, what);
}

bool same_bits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Equal, or both NaN.
bool same_value(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

// ---- Polygamma, log-gamma, log-sum ----

void check_polygamma(double x) {
  double d = digamma(x);
  double t = trigamma(x);
  double q = tetragamma(x);
  if (std::isnan(x) || x == -inf) {
    require(std::isnan(d) && std::isnan(t) && std::isnan(q), "polygamma", x, 0,
            "NaN and -inf must give NaN");
  } else if (x <= 0 && std::floor(x) == x) {
    require(d == -inf && t == -inf && q == -inf, "polygamma", x, 0, "a pole must give -inf");
  } else if (x == inf) {
    require(d == inf && t == 0 && q == 0, "polygamma", x, 0, "+inf must give +inf, 0, 0");
  }
}

void check_gammaln(double x) {
  double g = gammaln(x);
  if (std::isnan(x) || x < 0) {
    require(std::isnan(g), "gammaln", x, 0, "NaN and negative arguments must give NaN");
  } else if (x == 0 || x == inf) {
    require(g == inf, "gammaln", x, 0, "zeros and +inf must give +inf");
  } else {
    // log Gamma has its minimum, -0.1214862905..., near x = 1.4616 (on x > 0);
    // the series' 2e-10 leaves that far above -0.125.
    require(g >= -0.125, "gammaln", x, 0, "below the minimum of log Gamma, or NaN");
  }
}

void check_gammaln2(double x, double d) {
  double r = gammaln2(x, d);
  if (std::isnan(d) || (std::isnan(x) && d > 0))
    require(std::isnan(r), "gammaln2", x, d, "NaN in a used argument must give NaN");
  if (d == 1) require(same_value(r, gammaln(x)), "gammaln2", x, d, "d = 1 must be gammaln(x)");
}

void check_logsum(double a, double b) {
  double r = logSum(a, b);
  if (std::isnan(a)) {
    require(std::isnan(r), "logSum", a, b, "a NaN first operand must give NaN");
  } else if (std::isnan(b)) {
    require(same_bits(r, a), "logSum", a, b, "a NaN second operand must return the first");
  } else {
    require(same_bits(r, logSum(b, a)), "logSum", a, b, "not symmetric");
    require(r >= std::max(a, b), "logSum", a, b, "below the larger operand");
    if (b == -inf) require(same_bits(r, a), "logSum", a, b, "logSum(a, -inf) must be a");
  }
}

// logsumexp of up to 40 doubles, read with a stride of 1 to 3 out of an
// array whose gaps hold NaN (so a read between elements shows as NaN). The
// special values are exact; otherwise the result lies between the maximum m
// and m + log n, and the elements reversed give it again within twice the
// method's bound, eps (|y|/2 + log n + n (1/(2e) + 2)) (each term's weight
// times |x - m| is at most 1/e).
void check_logsumexp(fuzz::Input& in) {
  const double inverse_e = 0.36787944117144233;  // 1/e, the most of t exp(-t)
  std::size_t n = in.choice(41);
  std::size_t stride = 1 + in.choice(3);
  std::vector<double> x(n);
  for (double& v : x)
    v = in.real();
  std::vector<double> spread(n == 0 ? 0 : (n - 1) * stride + 1, quiet_nan);
  for (std::size_t i = 0; i < n; ++i)
    spread[i * stride] = x[i];
  double r = logsumexp(spread.data(), n, stride);
  require(same_bits(r, logsumexp(x.data(), n, 1)), "logsumexp", n, stride,
          "a stride reads other elements");

  bool nan_in = std::any_of(x.begin(), x.end(), [](double v) { return std::isnan(v); });
  bool inf_in = std::any_of(x.begin(), x.end(), [](double v) { return v == inf; });
  double m = -inf;
  for (double v : x)
    m = std::max(m, v);
  if (nan_in) {
    require(std::isnan(r), "logsumexp", n, 0, "a NaN element must give NaN");
  } else if (inf_in) {
    require(r == inf, "logsumexp", n, 0, "a +inf element must give +inf");
  } else if (m == -inf) {
    require(r == -inf, "logsumexp", n, 0, "no element above -inf must give -inf");
  } else {
    double log_n = std::log(static_cast<double>(n));
    require(r >= m, "logsumexp", r, m, "below the largest element");
    require(r <= m + log_n * (1 + 4 * DBL_EPSILON) + 4 * DBL_EPSILON * std::fabs(m), "logsumexp", r,
            m, "above the largest element plus log n");
    std::vector<double> reversed(x.rbegin(), x.rend());
    double again = logsumexp(reversed.data(), n, 1);
    double bound =
        2 * DBL_EPSILON * (std::fabs(r) / 2 + log_n + static_cast<double>(n) * (inverse_e / 2 + 2));
    require(std::fabs(again - r) <= bound, "logsumexp", r, again,
            "reversed elements give a different sum");
  }
}

// ---- The Pochhammer family ----

using Family = double (*)(double, int32_t);

struct Pair {
  const char* name;
  Family cached;
  Family slow;
};

const Pair pairs[] = {
    {"pochhammer", pochhammer, slow_pochhammer},
    {"di_pochhammer", di_pochhammer, slow_di_pochhammer},
    {"tri_pochhammer", tri_pochhammer, slow_tri_pochhammer},
};

// What a cached function answered while its table held one key: the calls
// with counts 1 to 200 from the one that set the key up to the next one that
// replaced it. Counts outside 1..200 leave the table alone and are not part
// of it.
struct CachedCall {
  double x;
  int32_t n;
  double value;
};
using Run = std::vector<CachedCall>;

// Runs of each cached function during the current input, in order.
std::vector<Run> runs[3];

// A table's state is fixed by the calls since its key was last set, since a
// new key (a different x, or NaN) starts it again from entry 0. So "a fresh
// evaluation of the same call sequence" is: replace the key, then make the
// run's calls again in their order, and every answer must be the identical
// double. The extension order matters (each extension carries its factor
// x + k from where it starts), which is why whole runs are replayed rather
// than single calls. Before each replay the table is filled with another key
// and then reset with NaN, so entries of the replay's stale tail differ from
// the original's: a read of a stale entry would show as a different answer.
void check_caches() {
  for (int f = 0; f < 3; ++f) {
    for (const Run& run : runs[f]) {
      double other = run.front().x == 0.375 ? 0.625 : 0.375;
      pairs[f].cached(other, 200);
      pairs[f].cached(quiet_nan, 1);
      for (const CachedCall& c : run) {
        double again = pairs[f].cached(c.x, c.n);
        require(same_bits(again, c.value), pairs[f].name, c.x, c.n,
                "differs from a fresh evaluation of the same calls");
      }
    }
    runs[f].clear();
  }
}

void record(int f, double x, int32_t n, double value) {
  std::vector<Run>& r = runs[f];
  if (r.empty() || !(x == r.back().front().x)) r.emplace_back();
  r.back().push_back({x, n, value});
}

void check_pochhammer(int f, double x, int32_t n) {
  const Pair& p = pairs[f];
  double cached = p.cached(x, n);
  double slow = p.slow(x, n);
  if (n < 0) {
    require(std::isnan(cached) && std::isnan(slow), p.name, x, n, "a negative count must give NaN");
    return;
  }
  if (n == 0) {
    require(cached == 0 && slow == 0, p.name, x, n, "n = 0 must give 0");
    return;
  }
  if (std::isnan(x)) require(std::isnan(cached) && std::isnan(slow), p.name, x, n, "NaN x");
  if (n > 200) {
    require(same_bits(cached, slow), p.name, x, n, "closed forms of the two twins differ");
  } else {
    record(f, x, n, cached);
  }
}

int32_t count(fuzz::Input& in) {
  uint8_t selector = in.byte();
  if (selector < 0xe0) return selector;  // 0 to 223
  return static_cast<int32_t>(in.u32());
}

// ---- Sorted membership ----

std::unique_ptr<double[]> values(fuzz::Input& in, uint32_t n, bool sorted) {
  // Exactly n doubles on the heap (none for n = 0), so that AddressSanitizer
  // catches a read past either end.
  std::unique_ptr<double[]> v(n > 0 ? new double[n] : nullptr);
  std::vector<double> numbers;
  for (uint32_t i = 0; i < n; ++i) {
    v[i] = in.real();
    if (!std::isnan(v[i])) numbers.push_back(v[i]);
  }
  if (sorted) {
    std::sort(numbers.begin(), numbers.end());
    std::size_t k = 0;
    for (uint32_t i = 0; i < n; ++i)
      if (!std::isnan(v[i])) v[i] = numbers[k++];
  }
  return v;
}

void check_ismember(fuzz::Input& in) {
  uint32_t na = in.choice(41);
  uint32_t nb = in.choice(41);
  bool sorted = in.byte() < 0xe0;
  std::unique_ptr<double[]> a = values(in, na, sorted);
  std::unique_ptr<double[]> b = values(in, nb, sorted);
  bool b_has_nan = std::any_of(b.get(), b.get() + nb, [](double v) { return std::isnan(v); });

  std::size_t live_before = mexhost::live_blocks();
  int32_t* flags = ismember_sorted(a.get(), na, b.get(), nb);
  require(flags != nullptr && mexhost::live_blocks() == live_before + 1, "ismember_sorted", na, nb,
          "the flags are not one block of the host");
  for (uint32_t i = 0; i < na; ++i) {
    bool member = std::any_of(b.get(), b.get() + nb, [&](double v) { return v == a[i]; });
    require(flags[i] == 0 || flags[i] == 1, "ismember_sorted", a[i], i, "a flag is not 0 or 1");
    require(flags[i] == 0 || member, "ismember_sorted", a[i], i, "flags a value not in b");
    if (sorted && !b_has_nan)
      require(flags[i] == (member ? 1 : 0), "ismember_sorted", a[i], i,
              "misses a member of b on sorted input");
  }
  mxFree(flags);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  // Each cached table starts the input under the key NaN, which no call
  // matches: what an input finds in them does not depend on earlier inputs.
  for (const Pair& p : pairs)
    p.cached(quiet_nan, 1);

  double last_x = 0;
  while (!in.empty()) {
    uint8_t op = in.byte();
    // Bit 4 repeats the previous x, so that cached tables are hit and
    // extended under one key.
    double x = (op & 0x10) != 0 ? last_x : in.real();
    last_x = x;
    switch (op & 0x0f) {
      case 0:
        check_polygamma(x);
        break;
      case 1:
        check_gammaln(x);
        break;
      case 2: {
        double d = in.real();
        // The loop runs once per whole i below d, in a signed 32-bit counter:
        // d is kept at most 64 so that a run stays short.
        if (d > 64) d = std::fmod(d, 64);
        check_gammaln2(x, d);
        break;
      }
      case 3:
        check_logsum(x, in.real());
        break;
      case 4:
        check_ismember(in);
        break;
      case 5:
        check_logsumexp(in);
        break;
      default:  // 6 to 15: the Pochhammer family, most often
        check_pochhammer((op & 0x0f) % 3, x, count(in));
        break;
    }
  }
  check_caches();
  return 0;
}
