// samplers_bench.cpp -- the cost of one draw of each sampler of
// lib/variate/samplers.h on one thread, from one block stream (no gateway, no
// threads): where the sampling commands' time goes.
//
//   build/x64/bench/samplers_bench [--benchmark_filter=REGEX]
//
// On a loaded machine count instructions instead:
//   valgrind --tool=callgrind build/x64/bench/samplers_bench --benchmark_filter=Normal

#include <benchmark/benchmark.h>

#include <cstdint>

#include "variate/samplers.h"

namespace {

constexpr uint64_t kKey = 0x5EED5EED12345678u;

template <class Draw>
void run(benchmark::State& state, const Draw& draw) {
  samplers::Stream st(kKey, 0);
  samplers::Normal normal;
  for (auto _ : state)
    benchmark::DoNotOptimize(draw(st, normal));
}

void Uniform(benchmark::State& s) {
  run(s, [](samplers::Stream& st, samplers::Normal&) { return st.uniform(); });
}
void Normal(benchmark::State& s) {
  run(s, [](samplers::Stream& st, samplers::Normal& n) { return n(st); });
}
void Exponential(benchmark::State& s) {
  run(s, [](samplers::Stream& st, samplers::Normal&) { return samplers::exponential(st); });
}
void Gamma(benchmark::State& s) {
  const double a = static_cast<double>(s.range(0)) / 10;
  run(s, [a](samplers::Stream& st, samplers::Normal& n) { return samplers::gamma(st, n, a); });
}
void Poisson(benchmark::State& s) {
  const double lambda = static_cast<double>(s.range(0));
  run(s,
      [lambda](samplers::Stream& st, samplers::Normal&) { return samplers::poisson(st, lambda); });
}
void Integer(benchmark::State& s) {
  run(s, [](samplers::Stream& st, samplers::Normal&) {
    return static_cast<double>(samplers::bounded(st, 1000));
  });
}

BENCHMARK(Uniform);
BENCHMARK(Normal);
BENCHMARK(Exponential);
BENCHMARK(Gamma)->Arg(3)->Arg(25)->Arg(10000);  // a = 0.3, 2.5, 1000
BENCHMARK(Poisson)->Arg(4)->Arg(10)->Arg(100)->Arg(1000000);
BENCHMARK(Integer);

}  // namespace

BENCHMARK_MAIN();
