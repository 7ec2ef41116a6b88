// polygamma_bench -- the cost per element of the library's digamma, trigamma,
// tetragamma and gammaln, and of the accurate polygamma(k, x) for k = 0, 1, 2
// ("polygamma"), side by side with what a user would call instead:
// Boost.Math, GSL and std::lgamma, all in one run on the same fixed inputs.
//
// Each benchmark is named FUNCTION/INPUTS/IMPLEMENTATION and fills an output
// array from a fixed input array (bench_inputs.h), as the tetragamma command
// does. Its counters: per_element, the time per element; elements, their
// number. At the end a summary gives each implementation's time per element
// and its ratio to ours (the peer's time over ours: above 1, ours is faster).
// With --benchmark_repetitions the summary takes the median of the
// repetitions.
//
// Boost.Math runs twice: with its default policy, which evaluates double
// arguments in long double ("boost"), and in double alone ("boost_double");
// both with errors ignored, so that a pole or a negative argument gives a
// value rather than an exception. gammaln is timed on positive arguments only
// (it has no value for negative ones), and GSL's gsl_sf_psi_n, which accepts
// only positive arguments, likewise.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "accurate/loggamma.h"
#include "accurate/psi.h"
#include "bench_inputs.h"
#include "fast/util.h"
#include "peers.h"
#include "summary.h"

namespace {

// Input and output (1 MiB) stay in the caches, and the sequence is too long
// for the branch predictor to learn, as it could a short one repeated.
const std::size_t element_count = 65536;
const std::vector<double> positive_inputs = bench_inputs::positive(element_count);
const std::vector<double> negative_inputs = bench_inputs::negative(element_count);

#ifdef HAVE_BOOST_MATH
using peers::quiet;
using peers::quiet_double;
#endif

// Fills out[i] = f(in[i]) once per iteration.
template <class F>
void per_element(benchmark::State& state, const std::vector<double>& in, F f) {
  std::vector<double> out(in.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < in.size(); ++i)
      out[i] = f(in[i]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in.size()));
  state.counters["elements"] = static_cast<double>(in.size());
  state.counters["per_element"] = benchmark::Counter(
      static_cast<double>(in.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <class F>
void add(const char* function, const char* inputs, const char* implementation, F f) {
  const std::vector<double>& in =
      std::string(inputs) == "positive" ? positive_inputs : negative_inputs;
  std::string name = std::string(function) + "/" + inputs + "/" + implementation;
  benchmark::RegisterBenchmark(name.c_str(),
                               [&in, f](benchmark::State& state) { per_element(state, in, f); });
}

// loggamma.h's accurate log-gamma against the C library's lgamma_r on
// (0, 1e6) (uniform), and its inverse of digamma against digamma itself at
// the y = psi(x) of the positive inputs.
const std::vector<double> wide_inputs = [] {
  std::vector<double> v = bench_inputs::positive(element_count);
  for (double& x : v)
    x = (x - 0.5) / 49.5 * 1e6;  // (0.5, 50) onto (0, 1e6)
  return v;
}();
const std::vector<double> digamma_values = [] {
  std::vector<double> v = bench_inputs::positive(element_count);
  for (double& x : v)
    x = polygamma(0, x);
  return v;
}();

template <class F>
void add_on(const char* function, const char* inputs, const std::vector<double>& in,
            const char* implementation, F f) {
  std::string name = std::string(function) + "/" + inputs + "/" + implementation;
  benchmark::RegisterBenchmark(name.c_str(),
                               [&in, f](benchmark::State& state) { per_element(state, in, f); });
}

void register_loggamma() {
  add_on("loggamma", "(0,1e6)", wide_inputs, "ours", [](double x) { return loggamma(x); });
  add_on("loggamma", "(0,1e6)", wide_inputs, "lgamma_r", [](double x) {
    int sign;
    return lgamma_r(x, &sign);
  });
  add_on("invdigamma", "positive", digamma_values, "ours", [](double y) { return invdigamma(y); });
  add_on("invdigamma", "positive", positive_inputs, "digamma", [](double x) { return digamma(x); });
  add_on("invdigamma", "positive", positive_inputs, "polygamma0",
         [](double x) { return polygamma(0, x); });
}

void register_all() {
  for (const char* inputs : {"positive", "negative"}) {
    bool negative = std::string(inputs) == "negative";

    add("digamma", inputs, "ours", [](double x) { return digamma(x); });
    add("digamma", inputs, "polygamma", [](double x) { return polygamma(0, x); });
#ifdef HAVE_BOOST_MATH
    add("digamma", inputs, "boost", [](double x) { return boost::math::digamma(x, quiet()); });
    add("digamma", inputs, "boost_double",
        [](double x) { return boost::math::digamma(x, quiet_double()); });
#endif
#ifdef HAVE_GSL
    add("digamma", inputs, "gsl", [](double x) { return gsl_sf_psi(x); });
#endif

    add("trigamma", inputs, "ours", [](double x) { return trigamma(x); });
    add("trigamma", inputs, "polygamma", [](double x) { return polygamma(1, x); });
#ifdef HAVE_BOOST_MATH
    add("trigamma", inputs, "boost", [](double x) { return boost::math::trigamma(x, quiet()); });
    add("trigamma", inputs, "boost_double",
        [](double x) { return boost::math::trigamma(x, quiet_double()); });
#endif
#ifdef HAVE_GSL
    add("trigamma", inputs, "gsl", [](double x) { return gsl_sf_psi_1(x); });
#endif

    add("tetragamma", inputs, "ours", [](double x) { return tetragamma(x); });
    add("tetragamma", inputs, "polygamma", [](double x) { return polygamma(2, x); });
#ifdef HAVE_BOOST_MATH
    add("tetragamma", inputs, "boost",
        [](double x) { return boost::math::polygamma(2, x, quiet()); });
    add("tetragamma", inputs, "boost_double",
        [](double x) { return boost::math::polygamma(2, x, quiet_double()); });
#endif
#ifdef HAVE_GSL
    if (!negative) add("tetragamma", inputs, "gsl", [](double x) { return gsl_sf_psi_n(2, x); });
#endif

    if (negative) continue;
    add("gammaln", inputs, "ours", [](double x) { return gammaln(x); });
#ifdef HAVE_BOOST_MATH
    add("gammaln", inputs, "boost", [](double x) { return boost::math::lgamma(x, quiet()); });
    add("gammaln", inputs, "boost_double",
        [](double x) { return boost::math::lgamma(x, quiet_double()); });
#endif
#ifdef HAVE_GSL
    add("gammaln", inputs, "gsl", [](double x) { return gsl_sf_lngamma(x); });
#endif
    add("gammaln", inputs, "std_lgamma", [](double x) { return std::lgamma(x); });
  }
  register_loggamma();
}

// The console report, then a summary of the time per element of every
// implementation and its ratio to ours.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  explicit SummaryReporter(OutputOptions options) : ConsoleReporter(options) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (!summary::is_summary_run(run)) continue;
      seconds_[run.run_name.function_name] = run.GetAdjustedRealTime() /
                                             benchmark::GetTimeUnitMultiplier(run.time_unit) /
                                             static_cast<double>(element_count);
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::FILE* out = stdout;
    std::fflush(out);
    std::fprintf(out,
                 "\nTime per element (ns) and ratio to ours (peer / ours: above 1, ours is "
                 "faster)\n");
    std::fprintf(out, "%-34s %12s %10s\n", "benchmark", "ns/element", "vs ours");
    for (const auto& entry : seconds_) {
      const std::string& name = entry.first;
      std::string ours = name.substr(0, name.rfind('/')) + "/ours";
      auto base = seconds_.find(ours);
      if (base == seconds_.end()) continue;
      std::fprintf(out, "%-34s %12.2f %10.2f\n", name.c_str(), entry.second * 1e9,
                   entry.second / base->second);
    }
  }

 private:
  std::map<std::string, double> seconds_;  // per element, by benchmark name
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
#ifdef HAVE_GSL
  gsl_set_error_handler_off();  // a domain error gives NaN instead of abort()
#else
  std::fprintf(stderr, "polygamma_bench: built without GSL, which is left out\n");
#endif
#ifndef HAVE_BOOST_MATH
  std::fprintf(stderr, "polygamma_bench: built without Boost.Math, which is left out\n");
#endif
  register_all();
  SummaryReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                 : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
