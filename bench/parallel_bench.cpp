// parallel_bench -- what the threads and the vector kernels buy, as ratios
// measured side by side in one run:
//
//   kernel/FUNCTION/INPUTS/PATH  the array form of util's digamma, trigamma
//       or tetragamma, or of psi's polygamma of order 0, 1 or 2
//       (polygammaK), over 65536 elements in the caches (bench_inputs.h), PATH
//       scalar (the library in a loop) or avx2; counter ns: per element.
//       These are the per-element costs the element loop's threshold uses.
//   wake/K   one task of K chunks that do nothing, on K threads of a pool:
//       what waking K - 1 sleeping workers and waiting for them costs;
//       counter us: per task.
//   large/K/PATH  10^7 positive elements: the tetragamma command through our
//       host with the count set to K, against its floor, malloc + memcpy of
//       the same 80 MB into fresh memory split over K threads of a pool;
//       counters command_ms, floor_ms and ratio (the median over the rounds
//       of command / floor). K = 0 stands for every processor.
//   small/PATH  10^3 elements: the command with every processor's count
//       against the same with a count of 1 (the threshold must keep the
//       first on one thread); counter ratio.
//
// PATH of a command is chosen by loading the plug-in with
// NUMTOOLBOX_KERNELS=scalar or without it. Each paired benchmark times its
// two sides in turn in every round, so that a slow spell of a shared machine
// falls on both.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench_inputs.h"
#include "host.h"
#include "kernels/kernels.h"
#include "mex.h"
#include "parallel/pool.h"
#include "parallel/thread_count.h"
#include "summary.h"

namespace {

using Clock = std::chrono::steady_clock;
using ArrayForm = void (*)(const double*, double*, std::size_t);

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::size_t h = v.size() / 2;
  return v.size() % 2 == 1 ? v[h] : (v[h - 1] + v[h]) / 2;
}

int all_threads() {
  static const int n = static_cast<int>(std::thread::hardware_concurrency());
  return n;
}

// ---- kernels

void kernel(benchmark::State& state, ArrayForm f, bool positive) {
  const std::size_t n = 65536;
  static const std::vector<double> pos = bench_inputs::positive(n);
  static const std::vector<double> neg = bench_inputs::negative(n);
  const std::vector<double>& in = positive ? pos : neg;
  std::vector<double> out(n);
  Clock::time_point start = Clock::now();
  for (auto _ : state) {
    f(in.data(), out.data(), n);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["ns"] = 1e9 * seconds_since(start) / (static_cast<double>(n) * state.iterations());
}

// ---- waking the pool

void nothing(void*, std::size_t) {}

void wake(benchmark::State& state, int threads) {
  parallel::Pool pool;
  pool.run(threads, threads, nothing, nullptr);  // start the workers first
  Clock::time_point start = Clock::now();
  for (auto _ : state)
    pool.run(threads, threads, nothing, nullptr);
  state.counters["us"] = 1e6 * seconds_since(start) / state.iterations();
}

// ---- the command

// The tetragamma plug-in loaded for `scalar` or the vector path; reloaded
// when the other is asked for (the plug-in reads NUMTOOLBOX_KERNELS once).
const mexhost::Plugin& tetragamma_plugin(bool scalar) {
  static mexhost::Plugin plugin;
  static int loaded = -1;
  if (loaded != static_cast<int>(scalar)) {
    if (plugin.handle != nullptr) mexhost::unload_plugin(plugin);
    if (scalar)
      setenv("NUMTOOLBOX_KERNELS", "scalar", 1);
    else
      unsetenv("NUMTOOLBOX_KERNELS");
    mexhost::fill_unwritten(false);  // results left unwritten, as a real host does
    plugin = mexhost::load_plugin(std::string(MEX_DIR) + "/tetragamma" + MEX_SUFFIX);
    loaded = scalar;
  }
  return plugin;
}

mxArray* argument(std::size_t n) {
  std::vector<double> in = bench_inputs::positive(n);
  mxArray* a = mxCreateDoubleMatrix(1, n, mxREAL);
  std::memcpy(mxGetPr(a), in.data(), n * sizeof(double));
  return a;
}

bool run_command(const mexhost::Plugin& plugin, const mxArray* n) {
  mexhost::Outcome outcome = mexhost::call(plugin, 1, {n});
  if (outcome.ok) benchmark::DoNotOptimize(mxGetPr(outcome.results[0]));
  for (mxArray* r : outcome.results)
    mxDestroyArray(r);
  return outcome.ok;
}

struct Copy {
  const double* from;
  double* to;
  std::size_t size;  // per chunk
  std::size_t count;
};

void copy_chunk(void* context, std::size_t c) {
  const Copy& t = *static_cast<const Copy*>(context);
  std::size_t begin = c * t.size;
  std::size_t end = std::min(begin + t.size, t.count);
  std::memcpy(t.to + begin, t.from + begin, (end - begin) * sizeof(double));
}

void large(benchmark::State& state, int threads, bool scalar) {
  const std::size_t n = 10000000;
  if (threads == 0) threads = all_threads();
  const mexhost::Plugin& plugin = tetragamma_plugin(scalar);
  mxArray* x = argument(n);
  const double* values = mxGetPr(x);
  parallel::Pool pool;
  numtoolbox_set_threads(threads);
  std::vector<double> t_command, t_floor, ratio;
  int round = 0;
  for (auto _ : state) {
    double t[2];
    for (int k = 0; k < 2; ++k) {
      int which = (k + round) % 2;
      Clock::time_point start = Clock::now();
      if (which == 0) {
        if (!run_command(plugin, x)) state.SkipWithError("the command failed");
      } else {
        // The floor: fresh memory, every byte written once.
        double* to = static_cast<double*>(std::malloc(n * sizeof(double)));
        Copy task{values, to, (n + threads - 1) / threads, n};
        pool.run(threads, threads, copy_chunk, &task);
        benchmark::DoNotOptimize(to);
        benchmark::ClobberMemory();
        std::free(to);
      }
      t[which] = seconds_since(start);
    }
    ++round;
    state.SetIterationTime(t[0]);
    t_command.push_back(t[0]);
    t_floor.push_back(t[1]);
    ratio.push_back(t[0] / t[1]);
  }
  mxDestroyArray(x);
  if (t_command.empty()) return;
  state.counters["threads"] = threads;
  state.counters["command_ms"] = 1e3 * median(t_command);
  state.counters["floor_ms"] = 1e3 * median(t_floor);
  state.counters["ratio"] = median(ratio);
}

void small(benchmark::State& state, bool scalar) {
  const std::size_t n = 1000;
  const mexhost::Plugin& plugin = tetragamma_plugin(scalar);
  mxArray* x = argument(n);
  std::vector<double> t_all, t_one, ratio;
  int round = 0;
  for (auto _ : state) {
    double t[2];
    for (int k = 0; k < 2; ++k) {
      int which = (k + round) % 2;
      numtoolbox_set_threads(which == 0 ? all_threads() : 1);
      Clock::time_point start = Clock::now();
      for (int r = 0; r < 100; ++r)
        run_command(plugin, x);
      t[which] = seconds_since(start) / 100;
    }
    ++round;
    state.SetIterationTime(100 * t[0]);
    t_all.push_back(t[0]);
    t_one.push_back(t[1]);
    ratio.push_back(t[0] / t[1]);
  }
  mxDestroyArray(x);
  state.counters["all_us"] = 1e6 * median(t_all);
  state.counters["one_us"] = 1e6 * median(t_one);
  state.counters["ratio"] = median(ratio);
}

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  explicit SummaryReporter(OutputOptions options) : ConsoleReporter(options) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (!summary::is_summary_run(run)) continue;
      auto& row = rows_[run.run_name.function_name];
      for (const auto& counter : run.counters)
        row[counter.first] = counter.second.value;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::fflush(stdout);
    std::printf("\nSummary (medians)\n");
    for (auto& entry : rows_) {
      std::printf("%-32s", entry.first.c_str());
      for (auto& c : entry.second)
        std::printf(" %s=%.4g", c.first.c_str(), c.second);
      std::printf("\n");
    }
  }

 private:
  std::map<std::string, std::map<std::string, double>> rows_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  struct Form {
    const char* name;
    ArrayForm scalar;
#if KERNELS_HAVE_AVX2
    ArrayForm avx2;
#endif
  };
  const Form forms[] = {
#if KERNELS_HAVE_AVX2
    {"digamma", kernels::digamma_scalar, kernels::digamma_avx2},
    {"trigamma", kernels::trigamma_scalar, kernels::trigamma_avx2},
    {"tetragamma", kernels::tetragamma_scalar, kernels::tetragamma_avx2},
    {"polygamma0", kernels::polygamma0_scalar, kernels::polygamma0_avx2},
    {"polygamma1", kernels::polygamma1_scalar, kernels::polygamma1_avx2},
    {"polygamma2", kernels::polygamma2_scalar, kernels::polygamma2_avx2},
#else
    {"digamma", kernels::digamma_scalar},
    {"trigamma", kernels::trigamma_scalar},
    {"tetragamma", kernels::tetragamma_scalar},
    {"polygamma0", kernels::polygamma0_scalar},
    {"polygamma1", kernels::polygamma1_scalar},
    {"polygamma2", kernels::polygamma2_scalar},
#endif
  };
  for (const Form& f : forms)
    for (bool positive : {true, false}) {
      std::string stem = std::string("kernel/") + f.name + (positive ? "/positive" : "/negative");
      benchmark::RegisterBenchmark((stem + "/scalar").c_str(), kernel, f.scalar, positive);
#if KERNELS_HAVE_AVX2
      if (kernels::avx2_supported())
        benchmark::RegisterBenchmark((stem + "/avx2").c_str(), kernel, f.avx2, positive);
#endif
    }
  for (int k : {2, 4, 8, all_threads()})
    benchmark::RegisterBenchmark(("wake/" + std::to_string(k)).c_str(), wake, k);
  for (bool scalar : {false, true}) {
    const char* path = scalar ? "scalar" : "vector";
    for (int k : {1, 2, 4, 8, 0})
      benchmark::RegisterBenchmark(("large/" + std::to_string(k) + "/" + path).c_str(), large, k,
                                   scalar)
          ->UseManualTime()
          ->MinTime(1.0)
          ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("small/") + path).c_str(), small, scalar)
        ->UseManualTime()
        ->MinTime(0.5)
        ->Unit(benchmark::kMicrosecond);
  }
  SummaryReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                 : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
