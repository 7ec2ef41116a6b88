// util_bench -- the cost per call of the library's log-gamma, log-sum and
// log rising factorial, next to what a caller would write instead.
//
//   pochhammer on a table hit, on extension (one new entry per call), on a
//   new x (a reset and n - 1 terms), on the closed form and on the two-log
//   form; slow_pochhammer and std::lgamma(x + n) - std::lgamma(x) on the
//   same counts; gammaln against std::lgamma; logSum against the naive
//   log(exp(a) + exp(b)); logsumexp against the plain max-shift loop.
//
// Arguments cycle through a fixed table of 1024 values, so no call can be
// folded into the next. Run: build/x64/bench/util_bench

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fast/util.h"

namespace {

constexpr std::size_t table_size = 1024;  // a power of two, for the wrap

// table_size values spread over [lo, hi], from a fixed linear congruential
// sequence (the same on every run).
std::vector<double> spread(double lo, double hi) {
  std::vector<double> v(table_size);
  std::uint64_t s = 88172645463325252u;
  for (double& x : v) {
    s = s * 6364136223846793005u + 1442695040888963407u;
    x = lo + (hi - lo) * static_cast<double>(s >> 11) / 9007199254740992.0;
  }
  return v;
}

const std::vector<double>& moderate_x() {  // arguments of the log rising factorial
  static const std::vector<double> v = spread(0.5, 100);
  return v;
}

// Times f(x) with x cycling through the table xs.
template <class F>
void cycle(benchmark::State& state, const std::vector<double>& xs, F f) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f(xs[i]));
    i = (i + 1) & (table_size - 1);
  }
}

// ---- pochhammer and its alternatives

// A count the table already holds: one comparison and one read.
void BM_pochhammer_hit(benchmark::State& state) {
  int32_t n = static_cast<int32_t>(state.range(0));
  pochhammer(3.25, 200);
  for (auto _ : state)
    benchmark::DoNotOptimize(pochhammer(3.25, n));
}
BENCHMARK(BM_pochhammer_hit)->Arg(20)->Arg(200);

// Counts 1, 2, ..., 200 for one x, then the next x: every call adds one
// entry (one logarithm), and one call in 200 starts the table again.
void BM_pochhammer_extend(benchmark::State& state) {
  const std::vector<double>& xs = moderate_x();
  std::size_t i = 0;
  int32_t n = 0;
  for (auto _ : state) {
    if (n == 200) {
      n = 0;
      i = (i + 1) & (table_size - 1);
    }
    benchmark::DoNotOptimize(pochhammer(xs[i], ++n));
  }
}
BENCHMARK(BM_pochhammer_extend);

// A new x at every call: a reset and n - 1 terms.
void BM_pochhammer_new_x(benchmark::State& state) {
  int32_t n = static_cast<int32_t>(state.range(0));
  cycle(state, moderate_x(), [n](double x) { return pochhammer(x, n); });
}
BENCHMARK(BM_pochhammer_new_x)->Arg(20)->Arg(200);

// Past 200: gammaln(x + n) - gammaln(x), whatever n is.
void BM_pochhammer_closed(benchmark::State& state) {
  int32_t n = static_cast<int32_t>(state.range(0));
  cycle(state, moderate_x(), [n](double x) { return pochhammer(x, n); });
}
BENCHMARK(BM_pochhammer_closed)->Arg(201)->Arg(100000);

// x >= 10000 n: two logarithms.
void BM_pochhammer_two_log(benchmark::State& state) {
  static const std::vector<double> xs = spread(1e7, 1e9);
  cycle(state, xs, [](double x) { return pochhammer(x, 1000); });
}
BENCHMARK(BM_pochhammer_two_log);

// The uncached form: one logarithm of the product up to 20 factors, the
// closed form beyond.
void BM_slow_pochhammer(benchmark::State& state) {
  int32_t n = static_cast<int32_t>(state.range(0));
  cycle(state, moderate_x(), [n](double x) { return slow_pochhammer(x, n); });
}
BENCHMARK(BM_slow_pochhammer)->Arg(20)->Arg(200)->Arg(100000);

// What a caller would write with the C++ library alone.
void BM_lgamma_difference(benchmark::State& state) {
  double n = static_cast<double>(state.range(0));
  cycle(state, moderate_x(), [n](double x) { return std::lgamma(x + n) - std::lgamma(x); });
}
BENCHMARK(BM_lgamma_difference)->Arg(20)->Arg(200)->Arg(100000);

// The derivative forms on a table hit and on their closed forms.
void BM_di_pochhammer_hit(benchmark::State& state) {
  di_pochhammer(3.25, 200);
  for (auto _ : state)
    benchmark::DoNotOptimize(di_pochhammer(3.25, 200));
}
BENCHMARK(BM_di_pochhammer_hit);

void BM_di_pochhammer_closed(benchmark::State& state) {
  cycle(state, moderate_x(), [](double x) { return di_pochhammer(x, 1000); });
}
BENCHMARK(BM_di_pochhammer_closed);

void BM_tri_pochhammer_closed(benchmark::State& state) {
  cycle(state, moderate_x(), [](double x) { return tri_pochhammer(x, 1000); });
}
BENCHMARK(BM_tri_pochhammer_closed);

// ---- gammaln against std::lgamma

const std::vector<double>& gamma_x() {
  static const std::vector<double> v = [] {
    std::vector<double> u = spread(-3, 6);  // exponents: x from 1e-3 to 1e6
    for (double& x : u)
      x = std::pow(10.0, x);
    return u;
  }();
  return v;
}

void BM_gammaln(benchmark::State& state) {
  cycle(state, gamma_x(), [](double x) { return gammaln(x); });
}
BENCHMARK(BM_gammaln);

void BM_std_lgamma(benchmark::State& state) {
  cycle(state, gamma_x(), [](double x) { return std::lgamma(x); });
}
BENCHMARK(BM_std_lgamma);

// ---- logSum against the naive form (which overflows beyond 709; the
// operands here stay within [-50, 50] so that both give an answer)

void BM_logSum(benchmark::State& state) {
  static const std::vector<double> as = spread(-50, 50), bs = spread(-60, 40);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(logSum(as[i], bs[(i * 7) & (table_size - 1)]));
    i = (i + 1) & (table_size - 1);
  }
}
BENCHMARK(BM_logSum);

void BM_naive_logsum(benchmark::State& state) {
  static const std::vector<double> as = spread(-50, 50), bs = spread(-60, 40);
  std::size_t i = 0;
  for (auto _ : state) {
    double a = as[i], b = bs[(i * 7) & (table_size - 1)];
    benchmark::DoNotOptimize(std::log(std::exp(a) + std::exp(b)));
    i = (i + 1) & (table_size - 1);
  }
}
BENCHMARK(BM_naive_logsum);

// ---- logsumexp against the max-shift loop a caller writes, log of the sum
// of exp(x - max) with a plain sum and log: the cost of the compensated sum
// and of log1p. Per element, on 10^6 values in [-50, 50].

const std::vector<double>& lse_values() {
  static const std::vector<double> v = [] {
    std::vector<double> x;
    const std::vector<double> t = spread(-50, 50);
    for (std::size_t k = 0; k < 1000000; ++k)
      x.push_back(t[k & (table_size - 1)] + 1e-3 * static_cast<double>(k >> 10));
    return x;
  }();
  return v;
}

void BM_logsumexp(benchmark::State& state) {
  const std::vector<double>& x = lse_values();
  for (auto _ : state)
    benchmark::DoNotOptimize(logsumexp(x.data(), x.size(), 1));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(x.size()));
}
BENCHMARK(BM_logsumexp)->Unit(benchmark::kMillisecond);

void BM_max_shift_loop(benchmark::State& state) {
  const std::vector<double>& x = lse_values();
  for (auto _ : state) {
    double m = x[0];
    for (double v : x)
      m = v > m ? v : m;
    double sum = 0;
    for (double v : x)
      sum += std::exp(v - m);
    benchmark::DoNotOptimize(m + std::log(sum));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(x.size()));
}
BENCHMARK(BM_max_shift_loop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
