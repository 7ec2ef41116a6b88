// The element-wise commands on single arguments through our host: a single
// argument gives a single result, mixed single and double give single (as
// for + in the host), each value the double command's at the same (exactly
// converted) arguments rounded once to single, and so within one unit in the
// last place of single of the true value (tests/reference/single.inc, from
// scripts/maintainer/single_reference.py); the same bits on every thread count; shapes
// and the sparse arguments our host can make. The sampling commands' single
// draws: the double draws of the same seed, each rounded once.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "mex_testing.h"
#include "parallel/thread_count.h"
#include "sampling_testing.h"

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
      {"two empty rows of singles, no data at all: two empty sums",
       "logsumexp",
       {a.singles({2, 0}, {}), a.scalar(2)},
       {2, 1}},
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

// The samplers' single draws: after the same seed, each value (each draw and,
// for genrandg, each log) the double call's of its place rounded once, on any
// number of threads. The class name 'single' for genrandn, genrande,
// genrandg, genrandp and genrandi; a single parameter array for gendirichlet
// and genwishart (sigma or nu: single wins, as for +). The parameters reach
// the ends where single rounding matters: gamma draws below the least single
// (0) and among its subnormals, logs below -realmax('single') (-Inf),
// Poisson draws past 2^24, bounds at +-2^24, Dirichlet entries below the
// least single.
struct SingleDraws {
  const char* reason;
  const char* command;
  int nlhs;
  std::vector<const mxArray*> in_double;
  std::vector<const mxArray*> in_single;
};

std::vector<double> cycle(const std::vector<double>& values, std::size_t n) {
  std::vector<double> v(n);
  for (std::size_t i = 0; i < n; ++i)
    v[i] = values[i % values.size()];
  return v;
}

TEST_F(SingleCommands, SamplersRoundTheDoubleDrawsOfTheSameSeed) {
  Arrays a;
  const mxArray* name = a.keep(mxCreateString("single"));
  const mxArray* side = a.scalar(700);
  // Across block edges: 4096 elements, 256 Dirichlet rows, 16 Wishart draws.
  const std::size_t n = 3 * 4096 + 11;
  const std::vector<double> shapes =
      cycle({1e-300, 1e-45, 1e-40, 1e-3, 0.5, 1, 2.5, 1e8, 0, std::nan("")}, n);
  const std::vector<double> means = cycle({0, 1e-3, 0.5, 9.5, 10, 1e3, 0x1p24, 1e9, -1}, n);
  // Every alpha exact in single; a row of 1e-40 (a subnormal single) has
  // entries far below the least single beside one near 1.
  const std::vector<float> alpha = {1e-3f, 0.5f, 2.5f, 1e-40f};
  const std::size_t m = 300;
  std::vector<float> alpha_rows(m * 2);
  for (std::size_t i = 0; i < m; ++i) {
    alpha_rows[i] = i % 7 == 3 ? 0 : 0.1f * static_cast<float>(i + 1);
    alpha_rows[i + m] = 1e-30f;
  }
  const std::vector<double> sigma = {2, 0.5, 0.1, 0.5, 1, 0.3, 0.1, 0.3, 4};
  const std::vector<float> sigma_single(sigma.begin(), sigma.end());
  const std::vector<double> sigma_exact(sigma_single.begin(), sigma_single.end());
  const mxArray* draws = a.scalar(40);
  const std::vector<SingleDraws> cases = {
      {"genrandn", "genrandn", 1, {side, side}, {side, side, name}},
      {"genrande", "genrande", 1, {side, side}, {side, side, name}},
      {"genrandg, draws and logs", "genrandg", 2, {a.row(shapes)}, {a.row(shapes), name}},
      {"genrandg, one scalar shape",
       "genrandg",
       1,
       {a.scalar(0.3), side},
       {a.scalar(0.3), side, name}},
      {"genrandp", "genrandp", 1, {a.row(means)}, {a.row(means), name}},
      {"genrandi, bounds +-2^24",
       "genrandi",
       1,
       {a.row({-0x1p24, 0x1p24}), side, side},
       {a.row({-0x1p24, 0x1p24}), side, side, name}},
      {"genrandi, imax", "genrandi", 1, {a.scalar(10), side}, {a.scalar(10), side, name}},
      {"gendirichlet, one alpha row",
       "gendirichlet",
       1,
       {a.row(std::vector<double>(alpha.begin(), alpha.end())), side},
       {a.singles({1, alpha.size()}, alpha), side}},
      {"gendirichlet, an alpha row a draw",
       "gendirichlet",
       1,
       {a.dense({m, 2}, std::vector<double>(alpha_rows.begin(), alpha_rows.end()))},
       {a.singles({m, 2}, alpha_rows)}},
      {"genwishart, single sigma",
       "genwishart",
       1,
       {a.dense({3, 3}, sigma_exact), a.scalar(4.5), draws},
       {a.singles({3, 3}, sigma_single), a.scalar(4.5), draws}},
      {"genwishart, single nu",
       "genwishart",
       1,
       {a.dense({3, 3}, sigma), a.scalar(4.5), draws},
       {a.dense({3, 3}, sigma), a.singles({1, 1}, {4.5f}), draws}},
      {"genwishart, both single",
       "genwishart",
       1,
       {a.dense({3, 3}, sigma_exact), a.scalar(4.5), draws},
       {a.singles({3, 3}, sigma_single), a.singles({1, 1}, {4.5f}), draws}},
  };
  for (const SingleDraws& c : cases) {
    SCOPED_TRACE(c.reason);
    SetSeed(5, 6, 7);
    Call twin(c.command, c.nlhs, c.in_double);
    ASSERT_TRUE(twin.ok()) << twin.message();
    const double after_double = Uniform();
    for (int threads : {1, 8}) {
      SCOPED_TRACE(testing::Message() << threads << " threads");
      numtoolbox_set_threads(threads);
      SetSeed(5, 6, 7);
      Call call(c.command, c.nlhs, c.in_single);
      ASSERT_TRUE(call.ok()) << call.message();
      EXPECT_EQ(Uniform(), after_double) << "the generator after the call";
      for (int k = 0; k < c.nlhs; ++k) {
        SCOPED_TRACE(testing::Message() << "result " << k + 1);
        const mxArray* y = call.outcome.results.at(k);
        const mxArray* d = twin.outcome.results.at(k);
        ASSERT_TRUE(mxIsSingle(y) && !mxIsComplex(y) && !mxIsSparse(y));
        EXPECT_EQ(dimensions(y), dimensions(d));
        std::vector<float> got = single_values(y);
        std::vector<double> expected = real_values(d);
        ASSERT_EQ(got.size(), expected.size());
        int wrong = 0;
        for (std::size_t i = 0; i < got.size(); ++i)
          if (!same_bits(got[i], static_cast<float>(expected[i])) && wrong++ < 5)
            ADD_FAILURE() << "element " << i << ": " << got[i] << " from " << expected[i];
      }
    }
  }
  numtoolbox_set_threads(numtoolbox_default_threads());
  // What the rounding gives at the ends, seen in the double draws: gamma
  // draws below the least single and between it and the least normal single,
  // logs past -realmax('single'), genrande's draws all positive.
  SetSeed(5, 6, 7);
  Call g("genrandg", 2, {a.row(shapes), name});
  ASSERT_TRUE(g.ok()) << g.message();
  std::vector<float> gs = single_values(g.outcome.results.at(0));
  std::vector<float> logs = single_values(g.outcome.results.at(1));
  bool zero = false, subnormal = false, infinite_log = false;
  for (std::size_t i = 0; i < n; ++i) {
    zero = zero || (gs[i] == 0 && shapes[i] > 0);
    subnormal = subnormal || std::fpclassify(gs[i]) == FP_SUBNORMAL;
    infinite_log = infinite_log || std::isinf(logs[i]);
  }
  EXPECT_TRUE(zero && subnormal && infinite_log);
}

// A single parameter with no class name: read exactly as doubles, a double
// result, as randg, randp and randi give (the class name alone sets it).
TEST_F(SingleCommands, SamplersOfASingleParameterDrawDoubles) {
  Arrays a;
  const std::vector<float> p = {0.25f, 3.5f, 12.0f};
  const std::vector<double> pd(p.begin(), p.end());
  for (const char* command : {"genrandg", "genrandp", "genrandi"}) {
    SCOPED_TRACE(command);
    const bool bounds = std::string(command) == "genrandi";
    const mxArray* single = bounds ? a.singles({1, 2}, {-3.0f, 12.0f}) : a.singles({1, 3}, p);
    const mxArray* twin = bounds ? a.row({-3, 12}) : a.row(pd);
    SetSeed(5, 6, 7);
    Call d(command, 1, {twin, a.scalar(1), a.scalar(3)});
    SetSeed(5, 6, 7);
    Call s(command, 1, {single, a.scalar(1), a.scalar(3)});
    ASSERT_TRUE(d.ok() && s.ok()) << s.message();
    EXPECT_TRUE(mxIsDouble(s.result()));
    EXPECT_TRUE(sampling_testing::same_bits(real_values(s.result()), real_values(d.result())));
  }
}

}  // namespace
