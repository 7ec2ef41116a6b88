// The gendirichlet command through our host: one alpha row for every draw
// or one row of alpha a draw, the library's points in blocks of 256 rows
// bit for bit, the same bits on any number of threads, and every refusal
// leaving the generator as it was.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mex_testing.h"
#include "sampling_testing.h"

namespace {

using mex_testing::Arrays;
using mex_testing::Call;
using mex_testing::real_values;
using namespace sampling_testing;

const char usage[] = "Usage: x = gendirichlet(alpha, n)";
const std::size_t kRowsPerBlock = 256;

class Command : public ::testing::Test {
 protected:
  std::size_t live_before = mexhost::live_blocks();
  void TearDown() override {
    EXPECT_EQ(mexhost::live_blocks(), live_before);
    ResetSeed();
  }
};

// The command's n-by-K result against the library's rows, row i from
// alpha's row i (or its only row), across block edges.
void expect_library_rows(Arrays& a, std::size_t rows, std::size_t alpha_rows,
                         const std::vector<double>& alpha, std::vector<const mxArray*> args) {
  const std::size_t k = alpha.size() / alpha_rows;
  const uint64_t key = key_after(1, 2, 3);
  const double next = Uniform();
  std::vector<double> expected(rows * k);
  by_blocks(rows, kRowsPerBlock, key,
            [&](samplers::Stream& st, samplers::Normal& normal, std::size_t i) {
              samplers::dirichlet(st, normal, alpha.data() + (alpha_rows == 1 ? 0 : i), alpha_rows,
                                  k, expected.data() + i, rows);
            });
  SetSeed(1, 2, 3);
  Call call("gendirichlet", 1, args);
  ASSERT_TRUE(call.ok()) << call.message();
  EXPECT_EQ(mex_testing::dimensions(call.result()), (std::vector<mwSize>{rows, k}));
  EXPECT_TRUE(same_bits(real_values(call.result()), expected));
  EXPECT_EQ(Uniform(), next);
  (void)a;
}

TEST_F(Command, RowsAreTheLibrarysByBlocks) {
  Arrays a;
  const std::vector<double> alpha = {1e-3, 0.5, 2.5, 1e-300};
  for (std::size_t n : {0, 1, 256, 700}) {
    SCOPED_TRACE(n);
    expect_library_rows(a, n, 1, alpha, {a.row(alpha), a.scalar(static_cast<double>(n))});
  }
  // One alpha row a draw; the count then optional. A row holding a shape it
  // cannot use is NaN, the others drawn as usual.
  const std::size_t m = 300;
  std::vector<double> many(m * 2);
  for (std::size_t i = 0; i < m; ++i) {
    many[i] = i % 7 == 3 ? 0 : 0.1 * (i + 1);
    many[i + m] = 1e-3;
  }
  expect_library_rows(a, m, m, many, {a.dense({m, 2}, many)});
  expect_library_rows(a, m, m, many, {a.dense({m, 2}, many), a.scalar(m)});
  expect_library_rows(a, 1, 1, {1, 1, 1}, {a.row({1, 1, 1})});
}

// Every row a point of the simplex at the tiniest shapes, where each gamma
// draw underflows: no NaN, entries in [0, 1], sums within K ulps of 1.
TEST_F(Command, TinyShapesGivePointsOfTheSimplex) {
  Arrays a;
  for (double alpha : {1e-3, 1e-30, 1e-300}) {
    SCOPED_TRACE(alpha);
    Call call("gendirichlet", 1, {a.row({alpha, alpha, alpha, alpha}), a.scalar(5000)});
    ASSERT_TRUE(call.ok());
    std::vector<double> x = real_values(call.result());
    for (std::size_t i = 0; i < 5000; ++i) {
      double sum = 0;
      for (std::size_t j = 0; j < 4; ++j) {
        ASSERT_TRUE(x[i + j * 5000] >= 0 && x[i + j * 5000] <= 1);
        sum += x[i + j * 5000];
      }
      ASSERT_LE(std::fabs(sum - 1), 4 * 2.220446049250313e-16);
    }
  }
}

TEST_F(Command, SameBitsOnAnyThreadsAndAfterTheSameSeed) {
  Arrays a;
  same_on_any_threads("gendirichlet", 1, {a.row({0.2, 1, 3, 1e-3}), a.scalar(100000)});
}

TEST_F(Command, Refusals) {
  Arrays a;
  // A count that is a size but whose 4 elements a draw are too many: 1e8
  // in 32 bits (whose most elements are 2^28), 1e18 in 64.
  const double too_many = sizeof(void*) == 4 ? 1e8 : 1e18;
  const char mismatch[] =
      "Input argument 2 must be the number of rows of alpha, or alpha a single row.";
  refuses(
      "gendirichlet",
      {
          {"no argument", 1, {}, usage},
          {"two results", 2, {a.row({1, 1}), a.scalar(1)}, usage},
          {"three arguments", 1, {a.row({1, 1}), a.scalar(1), a.scalar(1)}, usage},
          {"alpha 3-D",
           1,
           {a.dense({1, 2, 2}, {1, 1, 1, 1}), a.scalar(1)},
           "Input argument 1 must be a matrix: one row of alpha, or one row for each draw."},
          {"alpha complex",
           1,
           {a.dense({1, 2}, {1, 1}, {0, 1}), a.scalar(1)},
           "Input argument 1 must be real."},
          {"n negative",
           1,
           {a.row({1, 1}), a.scalar(-1)},
           "Input argument 2 must hold sizes: whole numbers from 0."},
          {"n a vector", 1, {a.row({1, 1}), a.row({1, 2})}, "Input argument 2 must be a scalar."},
          {"n not the rows of alpha", 1, {a.dense({2, 2}, {1, 1, 1, 1}), a.scalar(3)}, mismatch},
          {"too many elements",
           1,
           {a.row({1, 1, 1, 1}), a.scalar(too_many)},
           "The requested array is too large."},
          // Counts as genrand reads sizes: a whole number past any extent is
          // too large, not a bad size.
          {"n past any extent",
           1,
           {a.row({1, 1}), a.scalar(1e300)},
           "The requested array is too large."},
          {"n past any extent, no columns",
           1,
           {a.dense({1, 0}, {}), a.scalar(1e300)},
           "The requested array is too large."},
          {"n Inf",
           1,
           {a.row({1, 1}), a.scalar(INFINITY)},
           "Input argument 2 must hold sizes: whole numbers from 0."},
          {"alpha int8",
           1,
           {a.numeric(mxINT8_CLASS, {1, 2}), a.scalar(1)},
           "Input argument 1 must be of type double or single."},
          {"n single",
           1,
           {a.row({1, 1}), a.singles({1, 1}, {2})},
           "Input argument 2 must be of type double."},
      });
}

// Single rows whose result alone fits the computer's memory but not beside
// the double row each block draws first: refused as out of memory before
// anything is made or drawn. In 32 bits no such result has its bytes
// countable (more than 2^28 elements).
TEST_F(Command, ScratchBesideAResultThatFitsIsRefusedPastMemory) {
  if (sizeof(void*) == 4) GTEST_SKIP() << "no single result of 32 bits is near the memory";
  Arrays a;
  const double rows = static_cast<double>(computer_memory() / sizeof(float));
  refuses_past_memory(
      "gendirichlet",
      {{"the largest single result that fits", 1, {a.singles({1, 1}, {1}), a.scalar(rows)}, ""}});
}

// An empty result takes the extents any array may have, as genrand's do:
// n rows of none, past the most elements an array of doubles may hold.
TEST_F(Command, EmptyRowsTakeGenrandsExtents) {
  Arrays a;
  const double rows = sizeof(void*) == 4 ? 0x1p30 : 0x1p62;
  for (bool single : {false, true}) {
    SCOPED_TRACE(single);
    Call call("gendirichlet", 1,
              {single ? a.singles({1, 0}, {}) : a.dense({1, 0}, {}), a.scalar(rows)});
    ASSERT_TRUE(call.ok()) << call.message();
    EXPECT_EQ(mex_testing::dimensions(call.result()),
              (std::vector<mwSize>{static_cast<mwSize>(rows), 0}));
    EXPECT_EQ(mxIsSingle(call.result()), single);
  }
}

}  // namespace
