// fillsparse_bench.cpp -- fillsparse through our host against its floor.
//
// The floor is what any implementation must do: allocate the result's three
// blocks (values, row indices, column starts) and copy the same bytes into
// them with memcpy. Each iteration of BM_Fillsparse runs one call and one
// floor, timed apart; the reported time is the call's, and the counter
// `ratio` is the call's total time over the floor's.
//
// Run (64-bit build of our host, the x64 preset):
//   cmake --preset x64 && cmake --build --preset x64 -j 15
//   build/x64/bench/fillsparse_bench --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
// (one command line; medians over five repetitions, without the two flags
// one run each).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "mex_testing.h"

namespace {

using mex_testing::Arrays;
using mex_testing::Call;

constexpr std::size_t per_column = 10;

// A square sparse matrix with `stored` entries, `per_column` in each column,
// and a dense row of as many values.
struct Operands {
  Arrays arrays;
  mxArray* s = nullptr;
  mxArray* v = nullptr;
  std::size_t columns = 0;

  explicit Operands(std::size_t stored) {
    columns = stored / per_column;
    s = arrays.keep(mxCreateSparse(columns, columns, stored, mxREAL));
    mwIndex* ir = mxGetIr(s);
    mwIndex* jc = mxGetJc(s);
    double* pr = mxGetPr(s);
    for (std::size_t c = 0; c < columns; ++c) {
      jc[c] = c * per_column;
      for (std::size_t k = 0; k < per_column; ++k) {
        ir[c * per_column + k] = (c + k * (columns / per_column)) % columns;
        pr[c * per_column + k] = 1;
      }
      // Row indices ascend within a column, as hosts keep them.
      std::sort(ir + c * per_column, ir + (c + 1) * per_column);
    }
    jc[columns] = stored;
    v = arrays.keep(mxCreateDoubleMatrix(1, stored, mxREAL));
    for (std::size_t k = 0; k < stored; ++k)
      mxGetPr(v)[k] = 0.5 + k;
  }

  std::size_t bytes() const {
    std::size_t stored = mxGetNumberOfElements(v);
    return stored * (sizeof(double) + sizeof(mwIndex)) + (columns + 1) * sizeof(mwIndex);
  }
};

// The floor: fresh blocks for the values, row indices and column starts, each
// filled by one memcpy, then freed (as the call's result is destroyed).
void floor_copy(const Operands& o) {
  std::size_t stored = mxGetNumberOfElements(o.v);
  std::size_t index_bytes = stored * sizeof(mwIndex);
  std::size_t start_bytes = (o.columns + 1) * sizeof(mwIndex);
  void* values = std::malloc(stored * sizeof(double));
  void* rows = std::malloc(index_bytes);
  void* starts = std::malloc(start_bytes);
  std::memcpy(values, mxGetPr(o.v), stored * sizeof(double));
  std::memcpy(rows, mxGetIr(o.s), index_bytes);
  std::memcpy(starts, mxGetJc(o.s), start_bytes);
  benchmark::DoNotOptimize(values);
  benchmark::DoNotOptimize(rows);
  benchmark::DoNotOptimize(starts);
  benchmark::ClobberMemory();
  std::free(values);
  std::free(rows);
  std::free(starts);
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Fillsparse(benchmark::State& state) {
  Operands o(static_cast<std::size_t>(state.range(0)));
  double call_total = 0, floor_total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    {
      Call call("fillsparse", 1, {o.s, o.v});
      if (!call.ok()) state.SkipWithError(call.message().c_str());
      benchmark::DoNotOptimize(call.result());
    }
    double call_time = seconds_since(start);
    start = std::chrono::steady_clock::now();
    floor_copy(o);
    floor_total += seconds_since(start);
    call_total += call_time;
    state.SetIterationTime(call_time);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * o.bytes()));
  state.counters["floor_ms"] = 1e3 * floor_total / static_cast<double>(state.iterations());
  state.counters["ratio"] = call_total / floor_total;
}

void BM_Floor(benchmark::State& state) {
  Operands o(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state)
    floor_copy(o);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * o.bytes()));
}

BENCHMARK(BM_Fillsparse)
    ->Arg(1000000)
    ->Arg(10000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
