// summary.h -- what the benchmarks' end-of-run summaries read from Google
// Benchmark's report.
#ifndef BENCH_SUMMARY_H
#define BENCH_SUMMARY_H

#include <benchmark/benchmark.h>

namespace summary {

// The one figure a summary takes of each benchmark: the median of its
// repetitions, or its single run when it was not repeated.
inline bool is_summary_run(const benchmark::BenchmarkReporter::Run& run) {
  using Run = benchmark::BenchmarkReporter::Run;
  if (run.error_occurred) return false;
  if (run.repetitions > 1)
    return run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
  return run.run_type == Run::RT_Iteration;
}

}  // namespace summary

#endif  // BENCH_SUMMARY_H
