// The genrand command through our host: the sizes rand takes, the draws of
// variate's Uniform in storage order after the seed genstate sets, pinned
// draws that every build and host must give, and every refusal.
//
// The test links the same libvariate.so that the plug-ins load, so SetSeed
// here seeds the command's generator.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "mex_testing.h"
#include "variate/variate.h"

namespace {

using mex_testing::Arrays;
using mex_testing::Call;
using mex_testing::dimensions;
using mex_testing::real_values;

const double inf = std::numeric_limits<double>::infinity();
const double nan_ = std::numeric_limits<double>::quiet_NaN();
const char usage[] = "Usage: u = genrand(n), genrand(m, n, ...) or genrand([m n ...])";

// A char array of dimensions `dims` holding `text` in storage order.
const mxArray* text_array(Arrays& a, std::vector<mwSize> dims, const std::string& text) {
  mxArray* t = a.keep(mxCreateCharArray(dims.size(), dims.data()));
  mxChar* chars = static_cast<mxChar*>(mxGetData(t));
  for (std::size_t i = 0; i < text.size(); ++i)
    chars[i] = static_cast<mxChar>(text[i]);
  return t;
}

std::vector<double> draws(std::size_t n) {
  std::vector<double> u(n);
  for (double& x : u)
    x = Uniform();
  return u;
}

class GenrandCommand : public ::testing::Test {
 protected:
  std::size_t live_before = mexhost::live_blocks();
  void TearDown() override {
    EXPECT_EQ(mexhost::live_blocks(), live_before);
    ResetSeed();
  }
};

TEST_F(GenrandCommand, SizesAsRandTakesThem) {
  Arrays a;
  const struct {
    const char* reason;
    std::vector<const mxArray*> args;
    std::vector<mwSize> dims;
  } cases[] = {
      {"no argument: one draw", {}, {1, 1}},
      {"n: n by n", {a.scalar(3)}, {3, 3}},
      {"0: 0x0", {a.scalar(0)}, {0, 0}},
      {"m, n", {a.scalar(2), a.scalar(5)}, {2, 5}},
      {"m, n, p", {a.scalar(2), a.scalar(3), a.scalar(4)}, {2, 3, 4}},
      {"trailing 1 dropped", {a.scalar(2), a.scalar(3), a.scalar(1)}, {2, 3}},
      {"a zero extent", {a.scalar(2), a.scalar(3), a.scalar(0)}, {2, 3, 0}},
      {"zero beside a huge extent", {a.scalar(0), a.scalar(1e8)}, {0, 100000000}},
      {"row of sizes", {a.row({2, 3, 4})}, {2, 3, 4}},
      {"column of sizes", {a.dense({2, 1}, {4, 1})}, {4, 1}},
      {"one-element size vector: n by n", {a.dense({1, 1, 1}, {2})}, {2, 2}},
      {"[]: 0x0", {a.dense({0, 0}, {})}, {0, 0}},
      {"1x0 sizes: 0x0", {a.dense({1, 0}, {})}, {0, 0}},
      {"sparse sizes, all stored", {a.sparse(1, 2, {{0, 0, 2.0}, {0, 1, 3.0}})}, {2, 3}},
      {"class name alone: one draw", {a.keep(mxCreateString("double"))}, {1, 1}},
      {"n, class name", {a.scalar(3), a.keep(mxCreateString("double"))}, {3, 3}},
      {"m, n, class name", {a.scalar(2), a.scalar(3), a.keep(mxCreateString("double"))}, {2, 3}},
      {"vector, class name", {a.row({2, 3}), a.keep(mxCreateString("double"))}, {2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    SetSeed(7, 8, 9);
    Call call("genrand", 1, c.args);
    ASSERT_TRUE(call.ok()) << call.message();
    EXPECT_TRUE(mxIsDouble(call.result()) && !mxIsComplex(call.result()) &&
                !mxIsSparse(call.result()));
    EXPECT_EQ(dimensions(call.result()), c.dims);
    // The draws in storage order, and the generator moved on by as many.
    std::vector<double> got = real_values(call.result());
    std::vector<double> after = draws(2);
    SetSeed(7, 8, 9);
    std::vector<double> expected = draws(got.size());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(after, draws(2));
  }
}

// genrand(..., 'single'): a single array of the sizes, each element the
// double draw at its place taken to its top 23 bits, (2j + 1) 2^-24, so
// within 2^-24 of it, strictly inside (0, 1), and one draw per element.
TEST_F(GenrandCommand, SingleDrawsAreTheDoubleDrawsTopBits) {
  Arrays a;
  const mxArray* name = a.keep(mxCreateString("single"));
  const struct {
    const char* reason;
    std::vector<const mxArray*> args;
    std::vector<mwSize> dims;
  } cases[] = {
      {"class name alone: one draw", {name}, {1, 1}},
      {"m, n, class name", {a.scalar(300), a.scalar(700), name}, {300, 700}},
      {"vector of sizes, class name", {a.row({2, 0, 3}), name}, {2, 0, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    SetSeed(7, 8, 9);
    Call call("genrand", 1, c.args);
    ASSERT_TRUE(call.ok()) << call.message();
    EXPECT_TRUE(mxIsSingle(call.result()) && !mxIsComplex(call.result()));
    EXPECT_EQ(dimensions(call.result()), c.dims);
    std::vector<float> got = mex_testing::single_values(call.result());
    std::vector<double> after = draws(2);
    SetSeed(7, 8, 9);
    std::vector<double> u = draws(got.size());
    EXPECT_EQ(after, draws(2)) << "one draw per element";
    int wrong = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
      const double g = got[i];
      const double twice = std::ldexp(g, 24);  // (2j + 1): odd and whole
      const bool ok = g > 0 && g < 1 && std::fabs(g - u[i]) <= std::ldexp(1.0, -24) &&
                      twice == std::floor(twice) && std::fmod(twice, 2.0) == 1.0;
      if (!ok && wrong++ < 5) ADD_FAILURE() << "element " << i << ": " << g << " from " << u[i];
    }
  }
}

// Pinned draws from scripts/maintainer/variate_reference.py: every build and host gives
// these bits.
TEST_F(GenrandCommand, PinnedDrawsAfterASeed) {
  const struct {
    int32_t seed[3];
    double u[6];
  } cases[] = {
      {{1, 2, 3},
       {0x1.e2146df1d2e7cp-3, 0x1.50a4a4380abc1p-1, 0x1.cd9f2fcc997aep-2, 0x1.488d9b8c460f2p-2,
        0x1.d9b4fc366cc7cp-3, 0x1.806e74079b933p-1}},
      {{-2147483647 - 1, -1, 2147483647},
       {0x1.f0ed9c3966233p-1, 0x1.4ed6fa7b25d0ep-2, 0x1.14f302e96637cp-3, 0x1.ff919a8f1b1dfp-1,
        0x1.8322687a65e9ep-2, 0x1.814222964570cp-3}},
  };
  Arrays a;
  for (const auto& c : cases) {
    SetSeed(c.seed[0], c.seed[1], c.seed[2]);
    Call call("genrand", 1, {a.scalar(2), a.scalar(3)});
    ASSERT_TRUE(call.ok()) << call.message();
    EXPECT_EQ(real_values(call.result()), std::vector<double>(c.u, c.u + 6));
  }
}

TEST_F(GenrandCommand, GenstatesSeedDrivesTheDraws) {
  Arrays a;
  const mxArray* seed = a.row({5, 6, 7});
  std::vector<double> first, second;
  {
    Call set("genstate", 1, {seed});
    ASSERT_TRUE(set.ok()) << set.message();
    Call call("genrand", 1, {a.scalar(5)});
    ASSERT_TRUE(call.ok()) << call.message();
    first = real_values(call.result());
  }
  {
    Call set("genstate", 1, {seed});
    Call call("genrand", 1, {a.scalar(5)});
    ASSERT_TRUE(call.ok()) << call.message();
    second = real_values(call.result());
  }
  EXPECT_EQ(first.size(), 25u);
  EXPECT_EQ(first, second);
}

// Sizes at the limits of a shape. An empty array may have any extent an
// array can describe, as rand gives it: its nonzero extents may multiply to
// 2^63 - 2 (2^31 - 2 in 32 bits), the most Octave's dimension vector holds,
// and no more (2^63 - 2 = 2 * 3 * 715827883 * 2147483647 and 2^63 - 1 = 7^2
// * 73 * 127 * 337 * 92737 * 649657, each factor an exact double; 2^31 - 1
// is prime). An array with elements is too large past what a signed size
// can count the bytes of (2^60 - 1 elements; 2^28 - 1 in 32 bits), and out
// of memory when it can be counted but is larger than the computer's memory
// and swap: every such size here is far beyond either on any machine. No
// call draws anything.
TEST_F(GenrandCommand, SizesAtTheLimitsOfAShape) {
  const bool wide = sizeof(void*) == 8;
  const std::string taken = "";  // an empty array of the sizes
  const std::string too_large = "numtoolbox:genrand:tooLarge";
  const std::string wide_only = wide ? taken : too_large;
  const std::string no_memory = wide ? "numtoolbox:genrand:outOfMemory" : too_large;
  const double two62 = 4611686018427387904.0;  // 2^62
  const double two59 = 576460752303423488.0;   // 2^59
  const struct {
    const char* reason;
    std::vector<double> sizes;  // one argument each
    std::string outcome;
  } cases[] = {
      {"0 by 2^62", {0, two62}, wide_only},
      {"2^62 by 0", {two62, 0}, wide_only},
      {"0 by the largest double below 2^63", {0, 9223372036854774784.0}, wide_only},
      {"nonzero extents multiplying to 2^63 - 2", {0, 2, 3, 715827883, 2147483647}, wide_only},
      {"nonzero extents multiplying to 2^63 - 1", {0, 49, 73, 127, 337, 92737, 649657}, too_large},
      {"0 by 2^62 by 2: 2^63", {0, two62, 2}, too_large},
      {"0 by 2^63", {0, 2 * two62}, too_large},
      {"0 by 1e300", {0, 1e300}, too_large},
      {"0 by 2^31 - 2", {0, 2147483646}, taken},
      {"0 by 2^31 - 1", {0, 2147483647}, wide_only},
      {"2^62 by 2^62", {two62}, too_large},
      {"(2^53 + 2) squared", {9007199254740994.0}, too_large},
      {"1e300 by 1e300", {1e300}, too_large},
      {"2^59 by 2: 2^60 elements, one past the count", {two59, 2}, too_large},
      {"2^59 by 1: counted (2^62 bytes), never held", {two59, 1}, no_memory},
      {"2^58 by 3", {two59 / 2, 3}, no_memory},
      {"2^25 by 2^25: 8 PiB", {33554432, 33554432}, no_memory},
  };
  Arrays a;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    std::vector<const mxArray*> args;
    for (double v : c.sizes)
      args.push_back(a.scalar(v));
    SetSeed(4, 5, 6);
    {
      Call call("genrand", 1, args);
      ASSERT_EQ(call.ok(), c.outcome.empty()) << call.message();
      if (call.ok()) {
        std::vector<mwSize> dims;  // every size taken is a size
        for (double v : c.sizes)
          dims.push_back(static_cast<mwSize>(v));
        EXPECT_EQ(dimensions(call.result()), dims);
        EXPECT_EQ(mxGetNumberOfElements(call.result()), 0u);
      } else {
        EXPECT_EQ(call.identifier(), c.outcome) << call.message();
      }
    }
    double next = Uniform();
    SetSeed(4, 5, 6);
    EXPECT_EQ(next, Uniform()) << "nothing drawn";
  }
  // A vector of sizes takes the same rules.
  Call call("genrand", 1, {a.row({0, two62})});
  EXPECT_EQ(call.ok(), wide) << call.message();
}

TEST_F(GenrandCommand, RefusesWithFixedMessagesInOrderAndDrawsNothing) {
  Arrays a;
  mwSize one[2] = {1, 1};
  const char* sizes1 = "Input argument 1 must hold sizes: whole numbers from 0.";
  const char* sizes2 = "Input argument 2 must hold sizes: whole numbers from 0.";
  const char* too_large = "The requested array is too large.";
  const char* bad_class = "The class name must be 'double' or 'single'.";
  const mex_testing::Refusal cases[] = {
      {"two results", 2, {a.scalar(2)}, usage},
      {"usage before class", 2, {a.numeric(mxINT8_CLASS, {1, 1})}, usage},
      {"int8 size",
       1,
       {a.numeric(mxINT8_CLASS, {1, 1})},
       "Input argument 1 must be of type double."},
      {"single second size",
       1,
       {a.scalar(2), a.numeric(mxSINGLE_CLASS, {1, 1})},
       "Input argument 2 must be of type double."},
      {"cell", 1, {a.keep(mxCreateCellMatrix(1, 1))}, "Input argument 1 must be of type double."},
      {"complex size", 1, {a.dense({1, 1}, {2}, {0})}, "Input argument 1 must be real."},
      {"complex single: class before complexity",
       1,
       {a.keep(mxCreateNumericArray(2, one, mxSINGLE_CLASS, mxCOMPLEX))},
       "Input argument 1 must be of type double."},
      {"sparse size with an element not stored",
       1,
       {a.sparse(1, 2, {{0, 0, 2.0}})},
       "Input argument 1 must be dense or sparse with every element stored."},
      {"matrix of sizes",
       1,
       {a.dense({2, 2}, {1, 2, 3, 4})},
       "Input argument 1 must be a scalar or a vector."},
      {"vector among several",
       1,
       {a.scalar(2), a.row({2, 3})},
       "Input argument 2 must be a scalar."},
      {"negative", 1, {a.scalar(-1)}, sizes1},
      {"negative in a vector", 1, {a.row({2, -3})}, sizes1},
      {"non-whole", 1, {a.scalar(2), a.scalar(2.5)}, sizes2},
      {"NaN", 1, {a.scalar(nan_)}, sizes1},
      {"inf", 1, {a.scalar(2), a.scalar(inf)}, sizes2},
      {"a size past any extent: too large, not a bad size", 1, {a.scalar(1e300)}, too_large},
      {"another class", 1, {a.scalar(3), a.keep(mxCreateString("int8"))}, bad_class},
      {"the name's case matters", 1, {a.keep(mxCreateString("Double"))}, bad_class},
      {"empty text", 1, {a.scalar(3), a.keep(mxCreateString(""))}, bad_class},
      {"a longer name", 1, {a.scalar(3), a.keep(mxCreateString("doubles"))}, bad_class},
      {"'double' in each of two rows",
       1,
       {a.scalar(3), text_array(a, {2, 6}, "ddoouubbllee")},
       bad_class},
      {"'double' as a column", 1, {a.scalar(3), text_array(a, {6, 1}, "double")}, bad_class},
      {"'double' as 1x3x2", 1, {a.scalar(3), text_array(a, {1, 3, 2}, "double")}, bad_class},
      {"the class name before any size",
       1,
       {a.scalar(-1), a.keep(mxCreateString("int8"))},
       bad_class},
      {"'single' as a column", 1, {a.scalar(3), text_array(a, {6, 1}, "single")}, bad_class},
      {"'Single': the case matters", 1, {a.keep(mxCreateString("Single"))}, bad_class},
      {"a good class name, then the sizes",
       1,
       {a.scalar(-1), a.keep(mxCreateString("single"))},
       sizes1},
      {"text before the last argument is a size",
       1,
       {a.keep(mxCreateString("double")), a.scalar(3)},
       "Input argument 1 must be of type double."},
      {"the class name once: the one before is a size",
       1,
       {a.scalar(3), a.keep(mxCreateString("double")), a.keep(mxCreateString("double"))},
       "Input argument 2 must be of type double."},
      {"the first bad argument is named", 1, {a.scalar(-1), a.scalar(2.5)}, sizes1},
      {"kind of each argument before its value",
       1,
       {a.scalar(2), a.dense({1, 1}, {-1}, {1})},
       "Input argument 2 must be real."},
      // Each size fits, in 64 and in 32 bits; their product does not.
      {"product past the count of bytes",
       1,
       {a.scalar(1 << 21), a.scalar(1 << 21), a.scalar(1 << 21)},
       too_large},
  };
  for (const auto& c : cases) {
    SetSeed(4, 5, 6);
    {
      Call call("genrand", c.nlhs, c.args);
      EXPECT_FALSE(call.ok()) << c.reason;
      EXPECT_EQ(call.message(), c.message) << c.reason;
    }
    double next = Uniform();
    SetSeed(4, 5, 6);
    EXPECT_EQ(next, Uniform()) << "nothing drawn: " << c.reason;
  }
}

}  // namespace
