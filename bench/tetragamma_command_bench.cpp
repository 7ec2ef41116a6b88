// tetragamma_command_bench -- what the tetragamma command costs through our
// host on 10^6 elements, against the bare library loop over the same
// elements: the difference is the gateway's overhead (checks, the result
// array, the host's bookkeeping of the call).
//
// One benchmark per input set (bench_inputs.h), INPUTS/paired. Each of its
// iterations is a round of three passes over the elements, in an order that
// turns from round to round:
//   loop     tetragamma into an output array allocated once;
//   fresh    the same into a zeroed array allocated and freed in the pass, as
//            a host must give each call a new result;
//   command  one call of the built plug-in through mexhost::call, its result
//            destroyed after the call.
// Timing the three side by side in every round keeps a slow spell of a shared
// machine from falling on one of them alone. The benchmark's time is the
// command's; its counters are the median of each pass over the rounds
// (loop_ms, fresh_ms, command_ms) and the median over the rounds of the
// command's time over each loop's, minus one, in per cent (over_loop_pct,
// over_fresh_pct): the overhead. A summary repeats them at the end.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench_inputs.h"
#include "fast/util.h"
#include "host.h"
#include "mex.h"
#include "summary.h"

namespace {

const std::size_t element_count = 1000000;

const std::vector<double>& inputs(const std::string& set) {
  static const std::vector<double> positive = bench_inputs::positive(element_count);
  static const std::vector<double> negative = bench_inputs::negative(element_count);
  return set == "positive" ? positive : negative;
}

// The built plug-in, loaded once (as a host keeps it loaded across calls),
// with unwritten results left as a real host leaves them.
const mexhost::Plugin& tetragamma_plugin() {
  static const mexhost::Plugin plugin = [] {
    mexhost::fill_unwritten(false);
    return mexhost::load_plugin(std::string(MEX_DIR) + "/tetragamma" + MEX_SUFFIX);
  }();
  return plugin;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::size_t h = v.size() / 2;
  return v.size() % 2 == 1 ? v[h] : (v[h - 1] + v[h]) / 2;
}

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void paired(benchmark::State& state, const std::string& set) {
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
  std::vector<double> kept(in.size());

  auto loop = [&] {
    for (std::size_t i = 0; i < in.size(); ++i)
      kept[i] = tetragamma(in[i]);
    benchmark::DoNotOptimize(kept.data());
    benchmark::ClobberMemory();
    return true;
  };
  auto fresh = [&] {
    double* out = static_cast<double*>(std::calloc(in.size(), sizeof(double)));
    for (std::size_t i = 0; i < in.size(); ++i)
      out[i] = tetragamma(in[i]);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
    std::free(out);
    return true;
  };
  auto command = [&] {
    mexhost::Outcome outcome = mexhost::call(plugin, 1, {n});
    if (outcome.ok) benchmark::DoNotOptimize(mxGetPr(outcome.results[0]));
    for (mxArray* r : outcome.results)
      mxDestroyArray(r);
    return outcome.ok;
  };

  std::vector<double> t_loop, t_fresh, t_command, over_loop, over_fresh;
  int round = 0;
  for (auto _ : state) {
    double t[3];
    bool ok = true;
    for (int k = 0; k < 3; ++k) {
      int which = (k + round) % 3;  // 0 loop, 1 fresh, 2 command
      Clock::time_point start = Clock::now();
      ok = (which == 0 ? loop() : which == 1 ? fresh() : command()) && ok;
      t[which] = seconds_since(start);
    }
    ++round;
    if (!ok) {
      state.SkipWithError("the command failed");
      break;
    }
    state.SetIterationTime(t[2]);
    t_loop.push_back(t[0]);
    t_fresh.push_back(t[1]);
    t_command.push_back(t[2]);
    over_loop.push_back(t[2] / t[0] - 1);
    over_fresh.push_back(t[2] / t[1] - 1);
  }
  mxDestroyArray(n);
  if (t_command.empty()) return;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(element_count));
  state.counters["elements"] = static_cast<double>(element_count);
  state.counters["loop_ms"] = 1e3 * median(t_loop);
  state.counters["fresh_ms"] = 1e3 * median(t_fresh);
  state.counters["command_ms"] = 1e3 * median(t_command);
  state.counters["over_loop_pct"] = 100 * median(over_loop);
  state.counters["over_fresh_pct"] = 100 * median(over_fresh);
}

// The console report, then the overheads of the command.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  explicit SummaryReporter(OutputOptions options) : ConsoleReporter(options) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (!summary::is_summary_run(run)) continue;
      std::map<std::string, double>& row = rows_[run.run_name.function_name];
      for (const auto& counter : run.counters)
        row[counter.first] = counter.second.value;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::fflush(stdout);
    std::printf("\nThe command on %zu elements against the library loop (medians)\n",
                element_count);
    std::printf("%-18s %10s %10s %12s %10s %10s\n", "benchmark", "loop ms", "fresh ms",
                "command ms", "vs loop", "vs fresh");
    for (auto& entry : rows_) {
      std::map<std::string, double>& r = entry.second;
      std::printf("%-18s %10.3f %10.3f %12.3f %+9.2f%% %+9.2f%%\n", entry.first.c_str(),
                  r["loop_ms"], r["fresh_ms"], r["command_ms"], r["over_loop_pct"],
                  r["over_fresh_pct"]);
    }
  }

 private:
  std::map<std::string, std::map<std::string, double>> rows_;  // counters by benchmark
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (const char* set : {"positive", "negative"}) {
    std::string s(set);
    benchmark::RegisterBenchmark((s + "/paired").c_str(), paired, s)
        ->UseManualTime()
        ->MinTime(2.0)
        ->Unit(benchmark::kMillisecond);
  }
  SummaryReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                 : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
