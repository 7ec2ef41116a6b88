// The element-wise commands on single arguments through our host: a single
// argument gives a single result, mixed single and double give single (as
// for + in the host), each value the double command's at the same (exactly
// converted) arguments rounded once to single, and so within one unit in the
// last place of single of the true value (tests/reference/single.inc, from
// scripts/maintainer/single_reference.py); the same bits on every thread count; shapes
// and the sparse arguments our host can make.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "mex_testing.h"
#include "parallel/thread_count.h"

namespace {

using mex_testing::Arrays;
using mex_testing::Call;
using mex_testing::dimensions;
using mex_testing::real_values;
using mex_testing::same_bits;
using mex_testing::single_values;

struct Row {
  const char* command;
  int result;  // which result: lnpochhammer's 1, 2 or 3
  const char* reason;
  std::vector<double> args;
  double truth;    // the true value, to the nearest double
  double nearest;  // the true value rounded once to single
};
const Row rows[] = {
#include "../reference/single.inc"
};

// The spacing of singles at |v|: 2^(e - 23) for v in [2^e, 2^(e+1)), and the
// subnormal spacing 2^-149 below 2^-126.
double single_ulp(double v) {
  int e;
  std::frexp(v, &e);  // |v| in [2^(e-1), 2^e)
  return std::ldexp(1.0, (e - 1 < -126 ? -126 : e - 1) - 23);
}

class SingleCommands : public ::testing::Test {
 protected:
  std::size_t live_before = mexhost::live_blocks();
  void TearDown() override {
    EXPECT_EQ(mexhost::live_blocks(), live_before);
    numtoolbox_set_threads(numtoolbox_default_threads());
  }
};

// The arguments of a row as the command takes them, argument k single when
// bit k of `singles` is set (logsumexp: its values as one column).
std::vector<const mxArray*> arguments(Arrays& a, const Row& r, unsigned singles) {
  std::vector<const mxArray*> args;
  std::vector<std::vector<double>> values;
  if (std::string(r.command) == "logsumexp")
    values.push_back(r.args);
  else
    for (double v : r.args)
      values.push_back({v});
  for (std::size_t k = 0; k < values.size(); ++k) {
    const std::vector<double>& v = values[k];
    if (singles & (1u << k))
      args.push_back(a.singles({v.size(), 1}, std::vector<float>(v.begin(), v.end())));
    else
      args.push_back(a.dense({v.size(), 1}, v));
  }
  return args;
}

// Every row in every mix of classes: single whenever any argument is, each
// bit the double call's value rounded once, and within one single ulp of the
// true value. The rows the rounding does not take to the nearest single (the
// double value on the far side of a midpoint from the true one) are counted
// and printed: a measurement, not a bound.
TEST_F(SingleCommands, RoundedOnceFromDoubleAndWithinOneUlpOfTheTrueValue) {
  std::size_t not_nearest = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.command) + " " + std::to_string(r.result) + ": " + r.reason +
                 ", first argument " + std::to_string(r.args[0]));
    const unsigned arity = std::string(r.command) == "logsumexp" ? 1 : r.args.size();
    Arrays a;
    Call in_double(r.command, r.result, arguments(a, r, 0));
    ASSERT_TRUE(in_double.ok()) << in_double.message();
    const double d = real_values(in_double.outcome.results.at(r.result - 1)).at(0);
    for (unsigned mix = 1; mix < (1u << arity); ++mix) {
      SCOPED_TRACE("single arguments (bits) " + std::to_string(mix));
      Call call(r.command, r.result, arguments(a, r, mix));
      ASSERT_TRUE(call.ok()) << call.message();
      const mxArray* y = call.outcome.results.at(r.result - 1);
      ASSERT_TRUE(mxIsSingle(y) && !mxIsComplex(y) && !mxIsSparse(y));
      const float got = single_values(y).at(0);
      EXPECT_TRUE(same_bits(got, static_cast<float>(d))) << got << " from " << d;
      if (mix + 1 == (1u << arity)) {
        EXPECT_LE(std::fabs(got - r.truth), single_ulp(r.truth)) << got << " vs " << r.truth;
        if (static_cast<double>(got) != r.nearest) ++not_nearest;
      }
    }
  }
  std::printf("single results not the nearest single to the true value: %zu of %zu\n", not_nearest,
              sizeof rows / sizeof rows[0]);
}

// Large single arrays through the blocked vector kernels and the broadcast
// walk, on several thread counts: every element the double command's value
// at the same argument, rounded once.
TEST_F(SingleCommands, LargeArraysGiveTheDoubleBitsRoundedOnEveryThreadCount) {
  const std::size_t n = 100003;  // no multiple of a block or a chunk
  std::vector<float> x(n);
  for (std::size_t i = 0; i < n; ++i)  // negative and positive, off the poles
    x[i] = static_cast<float>(-20.3 + 70.0 * static_cast<double>(i) / n);
  std::vector<double> wide(x.begin(), x.end());
  const struct {
    const char* command;
    int results;
    std::vector<double> second;  // a 1x1 second argument, or none
  } cases[] = {
      {"digamma", 1, {}},       {"trigamma", 1, {}},
      {"invdigamma", 1, {}},    {"polygamma: one order for every element", 1, {}},
      {"logsum", 1, {3.5}},     {"mvgammaln", 1, {1}},
      {"lnpochhammer", 3, {7}},
  };
  for (const auto& c : cases) {
    std::string name(c.command);
    name = name.substr(0, name.find(':'));
    SCOPED_TRACE(name);
    Arrays a;
    auto args = [&](bool single) {
      const mxArray* first = single ? a.singles({n, 1}, x) : a.dense({n, 1}, wide);
      if (name == "polygamma") return std::vector<const mxArray*>{a.scalar(2), first};
      if (c.second.empty()) return std::vector<const mxArray*>{first};
      return std::vector<const mxArray*>{first, a.dense({1, 1}, c.second)};
    };
    Call in_double(name, c.results, args(false));
    ASSERT_TRUE(in_double.ok()) << in_double.message();
    for (int threads : {1, 3, 8}) {
      SCOPED_TRACE(threads);
      numtoolbox_set_threads(threads);
      Call call(name, c.results, args(true));
      ASSERT_TRUE(call.ok()) << call.message();
      for (int k = 0; k < c.results; ++k) {
        std::vector<double> d = real_values(in_double.outcome.results.at(k));
        std::vector<float> y = single_values(call.outcome.results.at(k));
        ASSERT_EQ(y.size(), n);
        int wrong = 0;
        for (std::size_t i = 0; i < n; ++i)
          if (!same_bits(y[i], static_cast<float>(d[i])) && wrong++ < 5)
            ADD_FAILURE() << "result " << k + 1 << ", element " << i << ", x = " << x[i];
      }
    }
  }
}

// The same array in double: a single one's values converted (our host's
// sparse single as the dense array it equals), any other as it is.
const mxArray* in_double(Arrays& a, const mxArray* x) {
  if (!mxIsSingle(x)) return x;
  const float* v = static_cast<const float*>(mxGetData(x));
  std::vector<double> values(v, v + mxGetNumberOfElements(x));
  return a.dense(dimensions(x), values);
}

// The class and shape of a result: single whenever an argument is, never
// sparse (hosts have no sparse single; our host's sparse single storing every
// element reads as the dense array it equals), the broadcast shape.
TEST_F(SingleCommands, ClassAndShapeOfTheResult) {
  Arrays a;
  mxArray* sparse_single = a.keep(mexhost::create_sparse_single(2, 1, 2));
  mxGetIr(sparse_single)[1] = 1;
  mxGetJc(sparse_single)[1] = 2;
  static_cast<float*>(mxGetData(sparse_single))[0] = 2.5f;
  static_cast<float*>(mxGetData(sparse_single))[1] = 3.5f;
  const mxArray* sparse_double = a.sparse(2, 1, {{0, 0, 2.5}, {1, 0, 3.5}});
  const struct {
    const char* reason;
    const char* command;
    std::vector<const mxArray*> args;
    std::vector<mwSize> dims;
  } cases[] = {
      {"2x3x4 single", "digamma", {a.singles({2, 3, 4}, std::vector<float>(24, 2.0f))}, {2, 3, 4}},
      {"empty single", "trigamma", {a.singles({0, 3}, {})}, {0, 3}},
      {"our host's sparse single, every element stored: dense", "digamma", {sparse_single}, {2, 1}},
      {"sparse double with a single: dense single",
       "logsum",
       {sparse_double, sparse_single},
       {2, 1}},
      {"row of singles against a column of doubles",
       "logsum",
       {a.singles({1, 3}, {1, 2, 3}), a.dense({2, 1}, {0, 0})},
       {2, 3}},
      {"single order, double x", "polygamma", {a.singles({1, 1}, {1}), a.row({1, 2})}, {1, 2}},
      {"empty single against a scalar double",
       "mvgammaln",
       {a.singles({0, 1}, {}), a.scalar(2)},
       {0, 1}},
      {"single along its first dimension",
       "logsumexp",
       {a.singles({2, 3}, {0, 1, 2, 4, 8, 16})},
       {1, 3}},
      {"single, dim given as a single: along the rows",
       "logsumexp",
       {a.singles({2, 3}, {0, 1, 2, 4, 8, 16}), a.singles({1, 1}, {2})},
       {2, 1}},
      {"empty single: the log of an empty sum", "logsumexp", {a.singles({0, 0}, {})}, {1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    Call call(c.command, 1, c.args);
    ASSERT_TRUE(call.ok()) << call.message();
    EXPECT_TRUE(mxIsSingle(call.result()) && !mxIsSparse(call.result()) &&
                !mxIsComplex(call.result()));
    EXPECT_EQ(dimensions(call.result()), c.dims);
    // Each element the double call's, rounded once.
    std::vector<const mxArray*> doubles;
    for (const mxArray* x : c.args)
      doubles.push_back(in_double(a, x));
    Call twin(c.command, 1, doubles);
    ASSERT_TRUE(twin.ok()) << twin.message();
    std::vector<float> y = single_values(call.result());
    std::vector<double> d = real_values(twin.result());
    ASSERT_EQ(y.size(), d.size());
    for (std::size_t i = 0; i < y.size(); ++i)
      EXPECT_TRUE(same_bits(y[i], static_cast<float>(d[i]))) << i;
  }
  {
    SCOPED_TRACE("lnpochhammer's three results, all single");
    Call call("lnpochhammer", 3, {a.singles({1, 2}, {1.5f, -2.5f}), a.scalar(3)});
    ASSERT_TRUE(call.ok()) << call.message();
    for (const mxArray* r : call.outcome.results)
      EXPECT_TRUE(mxIsSingle(r) && dimensions(r) == std::vector<mwSize>({1, 2}));
  }
}

// The samplers' 'single': after the same seed, each draw the double draw of
// its place rounded once, on any number of threads; never 0 for the
// exponential, whose support is (0, Inf).
TEST_F(SingleCommands, SamplersRoundTheDoubleDrawsOfTheSameSeed) {
  for (const char* command : {"genrandn", "genrande"}) {
    SCOPED_TRACE(command);
    Arrays a;
    const mxArray* seed = a.row({5, 6, 7});
    const mxArray* side = a.scalar(700);
    const mxArray* name = a.keep(mxCreateString("single"));
    std::vector<double> d;
    {
      Call set("genstate", 0, {seed});
      ASSERT_TRUE(set.ok()) << set.message();
      Call call(command, 1, {side, side});
      ASSERT_TRUE(call.ok()) << call.message();
      d = real_values(call.result());
    }
    for (int threads : {1, 8}) {
      SCOPED_TRACE(threads);
      numtoolbox_set_threads(threads);
      Call set("genstate", 0, {seed});
      Call call(command, 1, {side, side, name});
      ASSERT_TRUE(call.ok()) << call.message();
      ASSERT_TRUE(mxIsSingle(call.result()));
      EXPECT_EQ(dimensions(call.result()), std::vector<mwSize>({700, 700}));
      std::vector<float> y = single_values(call.result());
      ASSERT_EQ(y.size(), d.size());
      int wrong = 0;
      for (std::size_t i = 0; i < y.size(); ++i) {
        bool ok = same_bits(y[i], static_cast<float>(d[i])) &&
                  (std::string(command) != "genrande" || y[i] > 0);
        if (!ok && wrong++ < 5) ADD_FAILURE() << "element " << i << ": " << y[i];
      }
    }
  }
}

}  // namespace
