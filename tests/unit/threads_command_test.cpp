// The elementwise commands on several threads through our host: the same
// bits on every thread count, and workers that never outlive the plug-in
// (stopped and joined by its exit handler when the host unloads it).
//
// The test links the libnumtoolbox_threads.so the plug-ins load, so it sets
// the count they use.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "accurate/loggamma.h"
#include "accurate/psi.h"
#include "fast/util.h"
#include "mex_testing.h"
#include "parallel/thread_count.h"
#include "process_threads.h"

namespace {

// SplitMix64: a fixed stream from a seed, so every run sees the same inputs.
struct SplitMix {
  std::uint64_t state;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }
  double uniform() { return static_cast<double>(next() >> 11) * 0x1p-53; }  // in [0, 1)
};

// Enough elements, of both signs, for every thread to get chunks: a mix of
// random arguments, random bit patterns and the special values.
std::vector<double> large_input() {
  std::vector<double> x;
  SplitMix random{5};
  auto next = [&random] { return random.next(); };
  for (int i = 0; i < 300000; ++i)
    x.push_back(60 * (static_cast<double>(next() >> 11) * 0x1p-53) - 30);
  for (int i = 0; i < 100000; ++i) {
    std::uint64_t b = next();
    double v;
    std::memcpy(&v, &b, sizeof v);
    x.push_back(v);
  }
  const double inf = std::numeric_limits<double>::infinity();
  for (double v : {0.0, -0.0, inf, -inf, std::nan(""), 1e-4, 8.0, -3.0})
    x.push_back(v);
  return x;
}

// digamma and trigamma compute psi.h's polygamma of order 0 and 1,
// tetragamma util's fast form.
double polygamma0(double x) {
  return polygamma(0, x);
}
double polygamma1(double x) {
  return polygamma(1, x);
}

struct Command {
  const char* name;
  double (*f)(double);
};
const Command commands[] = {
    {"tetragamma", tetragamma}, {"digamma", polygamma0}, {"trigamma", polygamma1}};

// lnpochhammer's three results as functions of two doubles.
template <double (*form)(double, int32_t)>
double of_count(double x, double n) {
  return form(x, static_cast<int32_t>(n));
}

// Two-argument commands, whose ranges start anywhere in the broadcast.
struct Binary {
  const char* name;
  double (*f)(double, double);
  double b_scale, b_offset;  // b = b_scale * u + b_offset, u uniform in [0, 1)
  bool whole_b;              // b rounded down to a whole number
  int result;                // the result compared: 0 for the first, ...
};
// lnpochhammer's counts reach both its direct sums (up to 32 terms) and its
// asymptotic differences.
const Binary binaries[] = {
    {"logsum", logSum, 1000, -500, false, 0},
    {"mvgammaln", log_multigamma, 4, 1, true, 0},
    {"lnpochhammer", of_count<log_rising>, 300, 0, true, 0},
    {"lnpochhammer", of_count<log_rising_d1>, 300, 0, true, 1},
    {"lnpochhammer", of_count<log_rising_d2>, 300, 0, true, 2},
};

TEST(ThreadedCommands, SameBitsOnEveryThreadCount) {
  const std::vector<double> x = large_input();
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    for (int threads : {1, 2, 3, 8, 15, 64}) {
      SCOPED_TRACE(threads);
      numtoolbox_set_threads(threads);
      mex_testing::Arrays args;
      mex_testing::Call call(c.name, 1, {args.row(x)});
      ASSERT_TRUE(call.ok()) << call.message();
      std::vector<double> y = mex_testing::real_values(call.result());
      ASSERT_EQ(y.size(), x.size());
      int wrong = 0;
      for (std::size_t i = 0; i < x.size(); ++i)
        if (!mex_testing::same_bits(y[i], c.f(x[i])) && wrong++ < 5)
          ADD_FAILURE() << "element " << i << " x = " << x[i];
    }
  }
  numtoolbox_set_threads(numtoolbox_default_threads());
}

// logsumexp's runs over threads: short runs down the columns (one element
// at a time), runs of its blocks, and a few long runs across the rows (a
// chunk of one run), each against the library's logsumexp of the run; the
// single form against its own bits on one thread. The random arguments
// alone: the bit patterns hold NaNs, which would make every long run NaN.
TEST(ThreadedCommands, LogsumexpRunsOnEveryThreadCount) {
  std::vector<double> x = large_input();
  x.resize(300000);
  ASSERT_EQ(x.size() % 24, 0u);
  std::vector<float> xs(x.begin(), x.end());
  struct Shape {
    std::size_t rows;
    double dim;
  };
  for (Shape sh : {Shape{8, 1}, Shape{24, 1}, Shape{8, 2}}) {
    const std::size_t columns = x.size() / sh.rows;
    const std::size_t runs = sh.dim == 1 ? columns : sh.rows;
    const std::size_t length = sh.dim == 1 ? sh.rows : columns;
    const std::size_t stride = sh.dim == 1 ? 1 : sh.rows;
    SCOPED_TRACE(sh.rows);
    SCOPED_TRACE(sh.dim);
    std::vector<float> one_thread;
    for (int threads : {1, 2, 3, 8, 15, 64}) {
      SCOPED_TRACE(threads);
      numtoolbox_set_threads(threads);
      mex_testing::Arrays args;
      mex_testing::Call call("logsumexp", 1,
                             {args.dense({sh.rows, columns}, x), args.scalar(sh.dim)});
      ASSERT_TRUE(call.ok()) << call.message();
      std::vector<double> y = mex_testing::real_values(call.result());
      ASSERT_EQ(y.size(), runs);
      int wrong = 0;
      for (std::size_t r = 0; r < runs; ++r) {
        const double* run = x.data() + (sh.dim == 1 ? r * sh.rows : r);
        if (!mex_testing::same_bits(y[r], logsumexp(run, length, stride)) && wrong++ < 5)
          ADD_FAILURE() << "run " << r;
      }
      mex_testing::Call single("logsumexp", 1,
                               {args.singles({sh.rows, columns}, xs), args.scalar(sh.dim)});
      ASSERT_TRUE(single.ok()) << single.message();
      std::vector<float> ys = mex_testing::single_values(single.result());
      if (threads == 1) one_thread = ys;
      ASSERT_EQ(ys.size(), one_thread.size());
      for (std::size_t r = 0; r < runs; ++r)
        if (!mex_testing::same_bits(ys[r], one_thread[r]) && wrong++ < 5)
          ADD_FAILURE() << "single, run " << r;
    }
  }
  numtoolbox_set_threads(numtoolbox_default_threads());
}

// Every broadcast the walk can start a range in the middle of: a column, a
// row, a scalar (last, mvgammaln's one d: its array form), three dimensions
// against a row of the second, and equal shapes; each element against the
// library at the positions it comes from.
TEST(ThreadedCommands, BroadcastRangesOnEveryThreadCount) {
  struct Case {
    const char* reason;
    std::vector<mwSize> a, b;
  };
  const Case cases[] = {
      {"matrix with a column", {997, 400}, {997, 1}},
      {"matrix with a row", {997, 400}, {1, 400}},
      {"scalar first", {1, 1}, {1000, 300}},
      {"scalar last", {1000, 300}, {1, 1}},
      {"three dimensions and a row", {13, 1, 3000}, {1, 7}},
      {"equal shapes", {500, 600}, {500, 600}},
  };
  SplitMix random{11};
  auto uniform = [&random] { return random.uniform(); };
  for (const Binary& c : binaries)
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(c.name) + ": " + k.reason);
      std::size_t na = 1, nb = 1;
      for (mwSize e : k.a)
        na *= e;
      for (mwSize e : k.b)
        nb *= e;
      std::vector<double> a(na), b(nb);
      for (double& v : a)
        v = 50 * uniform() + 0.5;
      for (double& v : b) {
        v = c.b_scale * uniform() + c.b_offset;
        if (c.whole_b) v = std::floor(v);
      }
      // The result's extents and, per dimension, each operand's stride (0
      // where it is broadcast).
      std::size_t nd = std::max(k.a.size(), k.b.size());
      std::vector<std::size_t> ext(nd), sa(nd), sb(nd);
      std::size_t stride_a = 1, stride_b = 1, count = 1;
      for (std::size_t d = 0; d < nd; ++d) {
        std::size_t ea = d < k.a.size() ? k.a[d] : 1, eb = d < k.b.size() ? k.b[d] : 1;
        ext[d] = std::max(ea, eb);
        sa[d] = ea == 1 ? 0 : stride_a;
        sb[d] = eb == 1 ? 0 : stride_b;
        stride_a *= ea;
        stride_b *= eb;
        count *= ext[d];
      }
      for (int threads : {1, 3, 15}) {
        SCOPED_TRACE(threads);
        numtoolbox_set_threads(threads);
        mex_testing::Arrays args;
        mex_testing::Call call(c.name, c.result + 1, {args.dense(k.a, a), args.dense(k.b, b)});
        ASSERT_TRUE(call.ok()) << call.message();
        std::vector<double> y = mex_testing::real_values(call.outcome.results.at(c.result));
        ASSERT_EQ(y.size(), count);
        int wrong = 0;
        for (std::size_t i = 0; i < count; ++i) {
          std::size_t rest = i, ia = 0, ib = 0;
          for (std::size_t d = 0; d < nd; ++d) {
            std::size_t at = rest % ext[d];
            rest /= ext[d];
            ia += at * sa[d];
            ib += at * sb[d];
          }
          if (!mex_testing::same_bits(y[i], c.f(a[ia], b[ib])) && wrong++ < 5)
            ADD_FAILURE() << "element " << i;
        }
      }
    }
  numtoolbox_set_threads(numtoolbox_default_threads());
}

TEST(ThreadedCommands, UnloadingStopsTheWorkers) {
  const std::vector<double> x = large_input();
  numtoolbox_set_threads(6);
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    const std::string path = std::string(MEX_DIR) + "/" + c.name + MEX_SUFFIX;
    // A plug-in another test of this process keeps loaded shares this one's
    // pool: unloading once stops it, so the count starts without workers.
    mexhost::Plugin first = mexhost::load_plugin(path);
    mexhost::unload_plugin(first);
    const std::set<long> before = thread_ids_before_workers();
    for (int round = 0; round < 10; ++round) {
      SCOPED_TRACE(round);
      mexhost::Plugin plugin = mexhost::load_plugin(path);
      mex_testing::Arrays args;
      mexhost::Outcome outcome = mexhost::call(plugin, 1, {args.row(x)});
      ASSERT_TRUE(outcome.ok) << outcome.message;
      EXPECT_TRUE(mex_testing::same_bits(mxGetPr(outcome.results[0])[7], c.f(x[7])));
      mxDestroyArray(outcome.results[0]);
      std::size_t workers = threads_since(before).size();
      EXPECT_GT(workers, 0u) << "the call started workers";
      EXPECT_LE(workers, 5u) << "at most the count less the calling thread";
      mexhost::unload_plugin(plugin);
      EXPECT_TRUE(threads_left_beyond(before).empty()) << "every worker joined at the unload";
    }
  }
  numtoolbox_set_threads(numtoolbox_default_threads());
}

}  // namespace
