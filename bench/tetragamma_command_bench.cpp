// tetragamma_command_bench -- what the tetragamma command costs through our
// host on 10^6 elements, against the bare library loop over the same
// elements: the difference is the gateway's overhead (checks, the result
// array, the host's bookkeeping of the call).
//
// For each input set (bench_inputs.h) three benchmarks:
//   INPUTS/library_loop   tetragamma into an output array allocated once;
//   INPUTS/library_fresh  the same into a zeroed array allocated and freed at
//                         every iteration, as a host must give each call;
//   INPUTS/command        one call of the plug-in through mexhost::call, its
//                         result destroyed after the call.
// A summary at the end gives the command's time over each loop's, minus one:
// its overhead. With --benchmark_repetitions it compares the medians.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench_inputs.h"
#include "host.h"
#include "mex.h"
#include "util.h"

namespace {

const std::size_t element_count = 1000000;

const std::vector<double>& inputs(const std::string& set) {
  static const std::vector<double> positive = bench_inputs::positive(element_count);
  static const std::vector<double> negative = bench_inputs::negative(element_count);
  return set == "positive" ? positive : negative;
}

void set_counters(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(element_count));
  state.counters["per_element"] = benchmark::Counter(
      static_cast<double>(element_count),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void library_loop(benchmark::State& state, const std::string& set) {
  const std::vector<double>& in = inputs(set);
  std::vector<double> out(in.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < in.size(); ++i)
      out[i] = tetragamma(in[i]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  set_counters(state);
}

void library_fresh(benchmark::State& state, const std::string& set) {
  const std::vector<double>& in = inputs(set);
  for (auto _ : state) {
    double* out = static_cast<double*>(std::calloc(in.size(), sizeof(double)));
    for (std::size_t i = 0; i < in.size(); ++i)
      out[i] = tetragamma(in[i]);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
    std::free(out);
  }
  set_counters(state);
}

// The built plug-in, loaded once (as a host keeps it loaded across calls).
const mexhost::Plugin& tetragamma_plugin() {
  static const mexhost::Plugin plugin =
      mexhost::load_plugin(std::string(MEX_DIR) + "/tetragamma" + MEX_SUFFIX);
  return plugin;
}

void command(benchmark::State& state, const std::string& set) {
  const std::vector<double>& in = inputs(set);
  mexhost::Plugin plugin;
  try {
    plugin = tetragamma_plugin();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  mxArray* n = mxCreateDoubleMatrix(1, in.size(), mxREAL);
  std::memcpy(mxGetPr(n), in.data(), in.size() * sizeof(double));
  for (auto _ : state) {
    mexhost::Outcome outcome = mexhost::call(plugin, 1, {n});
    if (!outcome.ok) {
      state.SkipWithError(outcome.message.c_str());
      break;
    }
    benchmark::DoNotOptimize(mxGetPr(outcome.results[0]));
    for (mxArray* r : outcome.results)
      mxDestroyArray(r);
  }
  mxDestroyArray(n);
  set_counters(state);
}

// The console report, then the command's overhead over each loop.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  explicit SummaryReporter(OutputOptions options) : ConsoleReporter(options) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      bool repeated = run.repetitions > 1;
      if (repeated ? (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median")
                   : run.run_type != Run::RT_Iteration)
        continue;
      seconds_[run.run_name.function_name] =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::fflush(stdout);
    std::printf("\nThe command on %zu elements against the library loop\n", element_count);
    std::printf("%-10s %14s %14s %14s %12s %12s\n", "inputs", "loop (ms)", "fresh (ms)",
                "command (ms)", "vs loop", "vs fresh");
    for (const char* set : {"positive", "negative"}) {
      std::string s(set);
      auto loop = seconds_.find(s + "/library_loop");
      auto fresh = seconds_.find(s + "/library_fresh");
      auto call = seconds_.find(s + "/command");
      if (loop == seconds_.end() || fresh == seconds_.end() || call == seconds_.end()) continue;
      std::printf("%-10s %14.3f %14.3f %14.3f %+11.2f%% %+11.2f%%\n", set, loop->second * 1e3,
                  fresh->second * 1e3, call->second * 1e3, 100 * (call->second / loop->second - 1),
                  100 * (call->second / fresh->second - 1));
    }
  }

 private:
  std::map<std::string, double> seconds_;  // per iteration, by benchmark name
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (const char* set : {"positive", "negative"}) {
    std::string s(set);
    benchmark::RegisterBenchmark((s + "/library_loop").c_str(), library_loop, s)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((s + "/library_fresh").c_str(), library_fresh, s)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((s + "/command").c_str(), command, s)
        ->Unit(benchmark::kMillisecond);
  }
  SummaryReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                 : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
