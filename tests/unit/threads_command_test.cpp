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

#include "mex_testing.h"
#include "process_threads.h"
#include "psi.h"
#include "thread_count.h"
#include "util.h"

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

// Two-argument commands, whose ranges start anywhere in the broadcast.
struct Binary {
  const char* name;
  double (*f)(double, double);
  double b_scale, b_offset;  // b = b_scale * u + b_offset, u uniform in [0, 1)
  bool whole_b;              // b rounded down to a whole number
};
const Binary binaries[] = {
    {"logsum", logSum, 1000, -500, false},
    {"mvgammaln", gammaln2, 4, 1, true},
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

// Every broadcast the walk can start a range in the middle of: a column, a
// row, a scalar, three dimensions against a row of the second, and equal
// shapes; each element against the library at the positions it comes from.
TEST(ThreadedCommands, BroadcastRangesOnEveryThreadCount) {
  struct Case {
    const char* reason;
    std::vector<mwSize> a, b;
  };
  const Case cases[] = {
      {"matrix with a column", {997, 400}, {997, 1}},
      {"matrix with a row", {997, 400}, {1, 400}},
      {"scalar first", {1, 1}, {1000, 300}},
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
        mex_testing::Call call(c.name, 1, {args.dense(k.a, a), args.dense(k.b, b)});
        ASSERT_TRUE(call.ok()) << call.message();
        std::vector<double> y = mex_testing::real_values(call.result());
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

// lnpochhammer's cached forms keep a table per thread whose last bit can
// depend on the calls before (util.h): split over threads, each of the three
// results must still be the values of one pass in storage order, and the
// table the calling thread keeps must be the one that pass leaves, so that
// the next call sees the same history. The reference is that pass, made here
// with the library: each side's tables started again with a call at NaN and
// then holding 64 entries at one x. Runs of one x with counts inside and
// outside the tables (0, above 200), signed zeros, NaN, a long last run,
// counts the tables never hold, and broadcasts whose x changes every element
// or every column.
TEST(ThreadedCommands, LnpochhammerGivesTheBitsOfOnePass) {
  SplitMix random{23};
  auto next = [&random] { return random.next(); };
  auto uniform = [&random] { return random.uniform(); };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Runs of 1 to 60 elements of one x, the counts mostly within the tables.
  // The x come from a few values, so that a thread's table often holds the
  // x a run starts with, from a run of its own before: the run must not
  // continue that table. At 3.663705424886265 a table extended from 64
  // differs from one built afresh (util.h).
  const double history_x = 3.663705424886265;
  const double few[] = {0.5, history_x, 12.75, 0.1, 1e-3};
  std::vector<double> x, n;
  while (x.size() < 150000) {
    std::size_t length = 1 + next() % 60;
    double v = next() % 50 == 0   ? (next() % 2 ? 0.0 : -0.0)
               : next() % 97 == 0 ? nan
                                  : few[next() % 5];
    for (std::size_t k = 0; k < length; ++k) {
      x.push_back(next() % 5 == 0 && v == 0 ? -v : v);
      std::uint64_t kind = next() % 20;
      n.push_back(kind == 0 ? 0 : kind == 1 ? 201 + next() % 100 : 1 + next() % 200);
    }
  }
  // A last run across many chunks that leaves its table at 64 entries: the
  // next call, at 66, extends it from there.
  x.push_back(0.25);
  n.push_back(1);
  for (int k = 0; k < 30000; ++k) {
    x.push_back(history_x);
    n.push_back(k == 0 ? 64 : 1 + next() % 64);
  }
  struct Case {
    const char* reason;
    std::vector<mwSize> x_dims, n_dims;
    std::vector<double> x, n;
  };
  std::vector<double> columns(300), rows(700), counts(700), counts300(300);
  for (double& v : columns)
    v = 0.01 + 40 * uniform();
  for (double& v : rows)
    v = 0.01 + 40 * uniform();
  for (double& v : counts)
    v = 1 + next() % 200;
  for (double& v : counts300)
    v = 1 + next() % 200;
  std::vector<double> above(n.size());  // counts the tables do not hold
  for (std::size_t k = 0; k < above.size(); ++k)
    above[k] = k % 7 == 0 ? 0 : 201 + static_cast<double>(next() % 1000);
  const Case cases[] = {
      {"runs of one x", {1, x.size()}, {1, n.size()}, x, n},
      {"counts the tables do not hold: the tables left alone",
       {1, x.size()},
       {1, n.size()},
       x,
       above},
      {"one x throughout", {1, 1}, {1, n.size()}, {3.5}, n},
      {"x a column, n a row: x changes every element", {300, 1}, {1, 700}, columns, counts},
      {"x a row, n a column: x changes every column", {1, 700}, {300, 1}, rows, counts300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    // The reference: one pass in storage order, tables started at NaN, and
    // then the calls a next command would make, at the last x.
    std::size_t rows_ = std::max(c.x_dims[0], c.n_dims[0]);
    std::size_t cols = std::max(c.x_dims[1], c.n_dims[1]);
    auto x_at = [&](std::size_t i) {
      std::size_t r = i % rows_, k = i / rows_;
      return c.x[(c.x_dims[0] == 1 ? 0 : r) + (c.x_dims[1] == 1 ? 0 : k) * c.x_dims[0]];
    };
    auto n_at = [&](std::size_t i) {
      std::size_t r = i % rows_, k = i / rows_;
      return c.n[(c.n_dims[0] == 1 ? 0 : r) + (c.n_dims[1] == 1 ? 0 : k) * c.n_dims[0]];
    };
    std::size_t count = rows_ * cols;
    double (*forms[3])(double, int32_t) = {pochhammer, di_pochhammer, tri_pochhammer};
    std::vector<double> expected[3];
    double expected_next[3];
    const double last_x = x_at(count - 1);
    for (int f = 0; f < 3; ++f) {
      forms[f](nan, 1);
      forms[f](history_x, 64);
      for (std::size_t i = 0; i < count; ++i)
        expected[f].push_back(forms[f](x_at(i), static_cast<int32_t>(n_at(i))));
      expected_next[f] = forms[f](last_x, 66);
    }
    for (int threads : {1, 2, 7, 15}) {
      SCOPED_TRACE(threads);
      numtoolbox_set_threads(threads);
      mex_testing::Arrays args;
      { mex_testing::Call reset("lnpochhammer", 3, {args.scalar(nan), args.scalar(1)}); }
      { mex_testing::Call prime("lnpochhammer", 3, {args.scalar(history_x), args.scalar(64)}); }
      mex_testing::Call call("lnpochhammer", 3,
                             {args.dense(c.x_dims, c.x), args.dense(c.n_dims, c.n)});
      ASSERT_TRUE(call.ok()) << call.message();
      mex_testing::Call after("lnpochhammer", 3, {args.scalar(last_x), args.scalar(66)});
      ASSERT_TRUE(after.ok()) << after.message();
      for (int f = 0; f < 3; ++f) {
        SCOPED_TRACE(f);
        std::vector<double> y = mex_testing::real_values(call.outcome.results.at(f));
        ASSERT_EQ(y.size(), count);
        int wrong = 0;
        for (std::size_t i = 0; i < count; ++i)
          if (!mex_testing::same_bits(y[i], expected[f][i]) && wrong++ < 5)
            ADD_FAILURE() << "element " << i << " x = " << x_at(i) << " n = " << n_at(i);
        EXPECT_TRUE(mex_testing::same_bits(mex_testing::real_values(after.outcome.results.at(f))[0],
                                           expected_next[f]))
            << "the next call at the last x";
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
