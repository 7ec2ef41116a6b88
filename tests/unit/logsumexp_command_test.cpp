// The logsumexp command through our host: the dimension and shape of every
// case sum has, each result element the library's logsumexp of its slice, a
// single x's each the double result of the same values rounded once, and
// every refusal.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "fast/util.h"
#include "mex_testing.h"

namespace {

using mex_testing::Arrays;
using mex_testing::Call;
using mex_testing::dimensions;
using mex_testing::real_values;
using mex_testing::same_bits;
using mex_testing::single_values;

const double inf = std::numeric_limits<double>::infinity();
const double nan_ = std::numeric_limits<double>::quiet_NaN();
const char usage[] = "Usage: y = logsumexp(x) or y = logsumexp(x, dim)";

// Values with every kind of element: a spread of magnitudes, some where exp
// overflows or underflows, -inf, and repeats of the maximum.
std::vector<double> sample(std::size_t n) {
  const double pattern[] = {0.5, -3.0, 800.0, -inf, 2.0, -750.0, 2.0, 1e-3, -40.0, 17.25, 709.0};
  const std::size_t period = sizeof pattern / sizeof pattern[0];
  std::vector<double> v(n);
  for (std::size_t i = 0; i < n; ++i)
    v[i] = pattern[i % period] + static_cast<double>(i / period);
  return v;
}

std::size_t product(const std::vector<mwSize>& d) {
  std::size_t p = 1;
  for (mwSize e : d)
    p *= e;
  return p;
}

// The expected result, computed apart from the gateway's loop: for each
// result position, its subscripts, then the elements of x that share them
// but along `along` (from 0), gathered into a vector.
std::vector<double> by_slices(const std::vector<double>& x, const std::vector<mwSize>& xdims,
                              const std::vector<mwSize>& ydims, std::size_t along) {
  std::vector<double> y(product(ydims));
  for (std::size_t k = 0; k < y.size(); ++k) {
    std::vector<std::size_t> sub(xdims.size());
    std::size_t rest = k;
    for (std::size_t d = 0; d < xdims.size(); ++d) {
      std::size_t extent = d < ydims.size() ? ydims[d] : 1;
      sub[d] = rest % extent;
      rest /= extent;
    }
    std::size_t length = along < xdims.size() ? xdims[along] : 1;
    std::vector<double> slice;
    for (std::size_t j = 0; j < length; ++j) {
      if (along < xdims.size()) sub[along] = j;
      std::size_t index = 0;
      for (std::size_t d = xdims.size(); d-- > 0;)
        index = index * xdims[d] + sub[d];
      slice.push_back(x[index]);
    }
    y[k] = logsumexp(slice.data(), slice.size(), 1);
  }
  return y;
}

class LogsumexpCommand : public ::testing::Test {
 protected:
  std::size_t live_before = mexhost::live_blocks();
  void TearDown() override { EXPECT_EQ(mexhost::live_blocks(), live_before); }
};

// The shapes are those Octave's sum gives for the same x and dim.
TEST_F(LogsumexpCommand, SumsAlongTheDimensionSumWould) {
  const struct {
    const char* reason;
    std::vector<mwSize> x;
    double dim;  // 0: none given
    std::vector<mwSize> y;
    std::size_t along;  // the dimension summed, from 0
  } cases[] = {
      {"matrix: down the columns", {3, 4}, 0, {1, 4}, 0},
      {"matrix along rows", {3, 4}, 2, {3, 1}, 1},
      {"row: first non-singleton is 2", {1, 5}, 0, {1, 1}, 1},
      {"1x1x4: first non-singleton is 3", {1, 1, 4}, 0, {1, 1}, 2},
      {"3-D along the middle", {2, 3, 4}, 2, {2, 1, 4}, 1},
      {"3-D along the last: trailing 1 dropped", {2, 3, 4}, 3, {2, 3}, 2},
      {"dim beyond: every element alone", {2, 3, 4}, 4, {2, 3, 4}, 3},
      {"dim far beyond", {2, 3}, 1e300, {2, 3}, 2},
      {"scalar", {1, 1}, 0, {1, 1}, 1},
      {"[] counts as 0x1: -inf", {0, 0}, 0, {1, 1}, 0},
      {"[] along 1", {0, 0}, 1, {1, 1}, 0},
      {"[] along 2", {0, 0}, 2, {0, 1}, 1},
      {"[] along 3", {0, 0}, 3, {0, 1}, 2},
      {"0x3: a row of -inf", {0, 3}, 0, {1, 3}, 0},
      {"3x0: 1x0", {3, 0}, 0, {1, 0}, 0},
      {"0x3 along 2", {0, 3}, 2, {0, 1}, 1},
      {"0x3 along 3", {0, 3}, 3, {0, 3}, 2},
      {"1x0: -inf", {1, 0}, 0, {1, 1}, 1},
      {"1x1x0: -inf", {1, 1, 0}, 0, {1, 1}, 2},
      {"2x0x3 along 2: -inf in 2x1x3", {2, 0, 3}, 2, {2, 1, 3}, 1},
      {"4-D along 4", {2, 2, 2, 3}, 0, {1, 2, 2, 3}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    Arrays a;
    std::vector<double> x = sample(product(c.x));
    std::vector<const mxArray*> args = {a.dense(c.x, x)};
    if (c.dim != 0) args.push_back(a.scalar(c.dim));
    Call call("logsumexp", 1, args);
    ASSERT_TRUE(call.ok()) << call.message();
    EXPECT_TRUE(mxIsDouble(call.result()) && !mxIsComplex(call.result()) &&
                !mxIsSparse(call.result()));
    ASSERT_EQ(dimensions(call.result()), c.y);
    std::vector<double> expected = by_slices(x, c.x, c.y, c.along);
    std::vector<double> got = real_values(call.result());
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
      EXPECT_TRUE(same_bits(got[i], expected[i]))
          << "element " << i << ": " << got[i] << " != " << expected[i];
  }
}

TEST_F(LogsumexpCommand, ColumnsKeepTheirSpecialValues) {
  Arrays a;
  // Columns: all -inf, one +inf, one NaN, +inf and NaN, empty sum of none.
  Call call("logsumexp", 1, {a.dense({2, 4}, {-inf, -inf, 1.0, inf, nan_, 1.0, inf, nan_})});
  ASSERT_TRUE(call.ok()) << call.message();
  std::vector<double> y = real_values(call.result());
  ASSERT_EQ(y.size(), 4u);
  EXPECT_EQ(y[0], -inf);
  EXPECT_EQ(y[1], inf);
  EXPECT_TRUE(std::isnan(y[2]));
  EXPECT_TRUE(std::isnan(y[3]));
}

// A single x, summed down its columns (read in place) and along its rows and
// pages (read at a stride), gives the double call's result on the same
// values rounded once. Columns of every length about the vector lanes (four
// and eight floats) and the blocks (256); values spread over [-200, 200],
// with one in 30 a special single (NaN, +-inf, +-0, subnormals, the largest
// magnitudes) and one in 10 a repeat of 3 (ties of the largest); a column of
// -inf, one of +-0 and some with one NaN each.
TEST_F(LogsumexpCommand, SingleGivesTheDoubleResultRoundedOnce) {
  const float specials[] = {std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            0.0f,
                            -0.0f,
                            1.4e-45f,
                            -1.4e-45f,
                            1.1754942e-38f,
                            3.4028235e38f,
                            -3.4028235e38f};
  std::mt19937_64 bits(77);
  const std::size_t rows[] = {1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 255, 256, 257, 600};
  for (std::size_t r : rows) {
    const std::vector<mwSize> dims = {r, 5, 3};
    std::vector<float> x(r * 15);
    for (float& v : x) {
      v = static_cast<float>(static_cast<double>(bits() >> 11) * 0x1p-53 * 400 - 200);
      if (bits() % 10 == 0) v = 3.0f;
      if (bits() % 30 == 0) v = specials[bits() % 10];
    }
    if (r > 1) {  // a column of -inf and one of zeros of both signs
      for (std::size_t i = 0; i < r; ++i) {
        x[i] = -std::numeric_limits<float>::infinity();
        x[r + i] = i % 2 ? 0.0f : -0.0f;
      }
    }
    // One NaN, in a lane or after them, the last two among -inf (where no
    // exp carries it to the result).
    for (std::size_t i = 0; i < r; ++i)
      x[11 * r + i] = x[14 * r + i] = -std::numeric_limits<float>::infinity();
    for (std::size_t j = 2; j < 15; j += 3)
      x[j * r + (j == 14 ? r - 1 : (j * 5) % r)] = specials[0];
    for (double dim : {1, 2, 3}) {
      SCOPED_TRACE(std::to_string(r) + " rows, along " + std::to_string(dim));
      Arrays a;
      Call in_single("logsumexp", 1, {a.singles(dims, x), a.scalar(dim)});
      Call in_double("logsumexp", 1,
                     {a.dense(dims, std::vector<double>(x.begin(), x.end())), a.scalar(dim)});
      ASSERT_TRUE(in_single.ok() && in_double.ok()) << in_single.message() << in_double.message();
      ASSERT_TRUE(mxIsSingle(in_single.result()));
      std::vector<float> got = single_values(in_single.result());
      std::vector<double> wide = real_values(in_double.result());
      ASSERT_EQ(got.size(), wide.size());
      for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_TRUE(same_bits(got[i], static_cast<float>(wide[i])))
            << "element " << i << ": " << got[i] << " from " << wide[i];
    }
  }
}

// Empty single runs at offsets into an array with no data: -inf each, and
// nothing read.
TEST_F(LogsumexpCommand, EmptySingleRunsGiveMinusInfinity) {
  Arrays a;
  Call call("logsumexp", 1, {a.singles({2, 0, 3}, {}), a.scalar(2)});
  ASSERT_TRUE(call.ok()) << call.message();
  ASSERT_TRUE(mxIsSingle(call.result()));
  EXPECT_EQ(dimensions(call.result()), (std::vector<mwSize>{2, 1, 3}));
  for (float v : single_values(call.result()))
    EXPECT_EQ(v, -std::numeric_limits<float>::infinity());
}

TEST_F(LogsumexpCommand, RefusesWithFixedMessagesInOrder) {
  Arrays a;
  const mxArray* x = a.row({1, 2});
  const mxArray* one = a.scalar(1);
  const mxArray* complex = a.dense({1, 2}, {1, 2}, {0, 0});
  const mxArray* sparse = a.sparse(1, 1, {{0, 0, 1.0}});
  const mex_testing::Refusal cases[] = {
      {"no argument", 1, {}, usage},
      {"three arguments", 1, {x, one, one}, usage},
      {"two results", 2, {x}, usage},
      {"usage before class", 2, {a.numeric(mxINT8_CLASS, {1, 1})}, usage},
      {"int32 x",
       1,
       {a.numeric(mxINT32_CLASS, {1, 2})},
       "Input argument 1 must be of type double or single."},
      {"logical x",
       1,
       {a.keep(mxCreateLogicalMatrix(1, 1))},
       "Input argument 1 must be of type double or single."},
      {"cell x",
       1,
       {a.keep(mxCreateCellMatrix(1, 1))},
       "Input argument 1 must be of type double or single."},
      {"complex int8 x: class before complexity",
       1,
       {a.keep(mxCreateNumericMatrix(1, 2, mxINT8_CLASS, mxCOMPLEX))},
       "Input argument 1 must be of type double or single."},
      {"complex single x: refused as complex, as a double is",
       1,
       {a.keep(mxCreateNumericMatrix(1, 2, mxSINGLE_CLASS, mxCOMPLEX))},
       "Input argument 1 must be real."},
      {"complex x, even with zero imaginary parts", 1, {complex}, "Input argument 1 must be real."},
      {"sparse x, every element stored", 1, {sparse}, "Input argument 1 must not be sparse."},
      {"x before dim", 1, {complex, a.scalar(0)}, "Input argument 1 must be real."},
      {"int32 dim",
       1,
       {x, a.numeric(mxINT32_CLASS, {1, 1})},
       "Input argument 2 must be of type double or single."},
      {"complex dim", 1, {x, a.dense({1, 1}, {1}, {1})}, "Input argument 2 must be real."},
      {"sparse dim", 1, {x, sparse}, "Input argument 2 must not be sparse."},
      {"two dims", 1, {x, a.row({1, 2})}, "Input argument 2 must be a scalar."},
      {"empty dim", 1, {x, a.dense({0, 0}, {})}, "Input argument 2 must be a scalar."},
      {"dim 0", 1, {x, a.scalar(0)}, "Input argument 2 must be a positive whole number."},
      {"dim -1", 1, {x, a.scalar(-1)}, "Input argument 2 must be a positive whole number."},
      {"dim 1.5", 1, {x, a.scalar(1.5)}, "Input argument 2 must be a positive whole number."},
      {"dim NaN", 1, {x, a.scalar(nan_)}, "Input argument 2 must be a positive whole number."},
      {"dim inf", 1, {x, a.scalar(inf)}, "Input argument 2 must be a positive whole number."},
  };
  for (const auto& c : cases) {
    Call call("logsumexp", c.nlhs, c.args);
    EXPECT_FALSE(call.ok()) << c.reason;
    EXPECT_EQ(call.message(), c.message) << c.reason;
  }
}

}  // namespace
