// The genwishart command through our host: the library's Bartlett draws in
// blocks of 16 matrices bit for bit, NaN for degrees of freedom it cannot
// use, the same bits on any number of threads, and every refusal (sigma
// not symmetric positive definite among them) leaving the generator as it
// was.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "mex_testing.h"
#include "sampling_testing.h"

namespace {

using mex_testing::Arrays;
using mex_testing::Call;
using mex_testing::real_values;
using namespace sampling_testing;

const char usage[] = "Usage: w = genwishart(sigma, nu) or genwishart(sigma, nu, n)";
const std::size_t kMatricesPerBlock = 16;
const std::vector<double> sigma = {2.0, 0.5, 0.3, 0.5, 1.0, 0.2, 0.3, 0.2, 1.5};

class Command : public ::testing::Test {
 protected:
  std::size_t live_before = mexhost::live_blocks();
  void TearDown() override {
    EXPECT_EQ(mexhost::live_blocks(), live_before);
    ResetSeed();
  }
};

TEST_F(Command, DrawsAreTheLibrarysByBlocks) {
  Arrays a;
  double l[9];
  ASSERT_TRUE(samplers::cholesky(sigma.data(), 3, l));
  const struct {
    const char* reason;
    double nu;
    std::size_t n;
    bool given;
  } cases[] = {
      {"one draw, n not given", 4.5, 1, false}, {"n = 0", 4.5, 0, true},
      {"across blocks", 2.25, 40, true},        {"nu = d - 1: NaN", 2, 3, true},
      {"nu NaN", std::nan(""), 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const uint64_t key = key_after(1, 2, 3);
    const double next = Uniform();
    std::vector<double> expected(9 * c.n);
    double work[9];
    by_blocks(c.n, kMatricesPerBlock, key,
              [&](samplers::Stream& st, samplers::Normal& normal, std::size_t m) {
                samplers::wishart(st, normal, l, 3, c.nu, work, expected.data() + 9 * m);
              });
    SetSeed(1, 2, 3);
    std::vector<const mxArray*> args = {a.dense({3, 3}, sigma), a.scalar(c.nu)};
    if (c.given) args.push_back(a.scalar(static_cast<double>(c.n)));
    Call call("genwishart", 1, args);
    ASSERT_TRUE(call.ok()) << call.message();
    std::vector<mwSize> dims = {3, 3};
    if (c.n != 1) dims.push_back(c.n);
    EXPECT_EQ(mex_testing::dimensions(call.result()), dims);
    EXPECT_TRUE(same_bits(real_values(call.result()), expected));
    EXPECT_EQ(Uniform(), next);
  }
  // 0-by-0 sigma: 0-by-0 draws; as many as 2^50 of them at once (2^26 where
  // sizes are 32 bits), empty, so at once: a walk over their blocks would
  // not end in any useful time. The call's key is taken all the same.
  Call empty("genwishart", 1, {a.dense({0, 0}, {}), a.scalar(1)});
  ASSERT_TRUE(empty.ok()) << empty.message();
  EXPECT_EQ(mxGetNumberOfElements(empty.result()), 0u);
  SetSeed(1, 2, 3);
  Uniform();
  Uniform();
  const double after_key = Uniform();
  SetSeed(1, 2, 3);
  const int many_bits = sizeof(std::size_t) == 8 ? 50 : 26;
  Call many("genwishart", 1,
            {a.dense({0, 0}, {}), a.scalar(1), a.scalar(std::ldexp(1.0, many_bits))});
  ASSERT_TRUE(many.ok()) << many.message();
  EXPECT_EQ(mex_testing::dimensions(many.result()),
            (std::vector<mwSize>{0, 0, mwSize{1} << many_bits}));
  EXPECT_EQ(Uniform(), after_key);
}

TEST_F(Command, SameBitsOnAnyThreadsAndAfterTheSameSeed) {
  Arrays a;
  same_on_any_threads("genwishart", 1, {a.dense({3, 3}, sigma), a.scalar(5.5), a.scalar(20000)});
}

TEST_F(Command, Refusals) {
  Arrays a;
  // A count that is a size but whose 4 elements a draw are too many: 1e8
  // in 32 bits (whose most elements are 2^28), 1e18 in 64.
  const double too_many = sizeof(void*) == 4 ? 1e8 : 1e18;
  const char spd[] = "Input argument 1 must be symmetric positive definite.";
  refuses("genwishart",
          {
              {"one argument", 1, {a.scalar(1)}, usage},
              {"two results", 2, {a.scalar(1), a.scalar(2)}, usage},
              {"not square",
               1,
               {a.dense({2, 3}, {1, 0, 0, 1, 0, 0}), a.scalar(3)},
               "Input argument 1 must be a square matrix."},
              {"not symmetric", 1, {a.dense({2, 2}, {2, 1, 1.5, 2}), a.scalar(3)}, spd},
              {"singular", 1, {a.dense({2, 2}, {1, 1, 1, 1}), a.scalar(3)}, spd},
              {"indefinite", 1, {a.dense({2, 2}, {1, 2, 2, 1}), a.scalar(3)}, spd},
              {"NaN in sigma", 1, {a.dense({2, 2}, {std::nan(""), 0, 0, 1}), a.scalar(3)}, spd},
              {"nu a vector",
               1,
               {a.dense({2, 2}, {1, 0, 0, 1}), a.row({3, 4})},
               "Input argument 2 must be a scalar."},
              {"n negative",
               1,
               {a.dense({2, 2}, {1, 0, 0, 1}), a.scalar(3), a.scalar(-2)},
               "Input argument 3 must hold sizes: whole numbers from 0."},
              {"too many elements",
               1,
               {a.dense({2, 2}, {1, 0, 0, 1}), a.scalar(3), a.scalar(too_many)},
               "The requested array is too large."},
              // Counts as genrand reads sizes: a whole number past any
              // extent is too large, not a bad size.
              {"n past any extent",
               1,
               {a.dense({2, 2}, {1, 0, 0, 1}), a.scalar(3), a.scalar(1e300)},
               "The requested array is too large."},
              {"n past any extent, 0x0 sigma",
               1,
               {a.dense({0, 0}, {}), a.scalar(3), a.scalar(1e300)},
               "The requested array is too large."},
              {"sigma int8",
               1,
               {a.numeric(mxINT8_CLASS, {1, 1}), a.scalar(3)},
               "Input argument 1 must be of type double or single."},
              {"nu int8",
               1,
               {a.scalar(1), a.numeric(mxINT8_CLASS, {1, 1})},
               "Input argument 2 must be of type double or single."},
              {"single not symmetric", 1, {a.singles({2, 2}, {2, 1, 1.5f, 2}), a.scalar(3)}, spd},
              {"n single",
               1,
               {a.scalar(1), a.scalar(3), a.singles({1, 1}, {2})},
               "Input argument 3 must be of type double."},
          });
}

// n draws whose result alone fits the computer's memory, but not beside
// the blocks' scratch (a sixteenth of it more for double draws, a quarter for
// single): refused as out of memory before anything is made or drawn.
TEST_F(Command, ScratchBesideAResultThatFitsIsRefusedPastMemory) {
  Arrays a;
  const double n = static_cast<double>(computer_memory() / sizeof(double));
  refuses_past_memory(
      "genwishart",
      {{"the largest double result that fits", 1, {a.scalar(1), a.scalar(3), a.scalar(n)}, ""}});
}

// A 0x0 sigma gives n empty matrices for any n an empty array may have, as
// genrand's extents.
TEST_F(Command, EmptyDrawsTakeGenrandsExtents) {
  Arrays a;
  const double n = sizeof(void*) == 4 ? 0x1p30 : 0x1p62;
  Call call("genwishart", 1, {a.dense({0, 0}, {}), a.scalar(3), a.scalar(n)});
  ASSERT_TRUE(call.ok()) << call.message();
  EXPECT_EQ(mex_testing::dimensions(call.result()),
            (std::vector<mwSize>{0, 0, static_cast<mwSize>(n)}));
}

}  // namespace
