// The genrandp command through our host: means as randp reads them, the
// draws of the samplers library in the block scheme bit for bit (each
// method: inversion, PTRS, 0), NaN for means it cannot use, the same bits on any number of
// threads, and every refusal leaving the generator as it was.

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

const double nan_ = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();
const char usage[] =
    "Usage: k = genrandp(lambda), genrandp(lambda, n), genrandp(lambda, m, n, ...) or "
    "genrandp(lambda, [m n ...])";

class Command : public ::testing::Test {
 protected:
  std::size_t live_before = mexhost::live_blocks();
  void TearDown() override {
    EXPECT_EQ(mexhost::live_blocks(), live_before);
    ResetSeed();
  }
};

TEST_F(Command, SizesAsRandgReadsThem) {
  Arrays a;
  sizes_as_rand("genrandp", a, {a.scalar(2.5)});
  // An array of means alone: its size; with sizes, the same size.
  for (auto args : std::vector<std::vector<const mxArray*>>{
           {a.dense({2, 3}, {1, 2, 3, 4, 5, 6})},
           {a.dense({2, 3}, {1, 2, 3, 4, 5, 6}), a.scalar(2), a.scalar(3)},
           {a.dense({2, 3}, {1, 2, 3, 4, 5, 6}), a.row({2, 3, 1})}}) {
    Call call("genrandp", 1, args);
    ASSERT_TRUE(call.ok()) << call.message();
    EXPECT_EQ(mex_testing::dimensions(call.result()), (std::vector<mwSize>{2, 3}));
  }
}

// Element by element, across block edges, with the means of each method
// and those it cannot use.
TEST_F(Command, DrawsAreTheLibrarysByBlocks) {
  Arrays a;
  const std::vector<double> means = {0, 1e-3, 5, 9.999999999999998, 10, 1e3, 1e15, -1, nan_, inf};
  const std::size_t n = 2 * 4096 + 17;
  std::vector<double> p(n);
  for (std::size_t i = 0; i < n; ++i)
    p[i] = means[i % means.size()];
  const uint64_t key = key_after(1, 2, 3);
  const double next = Uniform();
  std::vector<double> k(n);
  by_blocks(n, kElementsPerBlock, key, [&](samplers::Stream& st, samplers::Normal&, std::size_t i) {
    k[i] = samplers::poisson(st, p[i]);
  });
  SetSeed(1, 2, 3);
  Call call("genrandp", 1, {a.dense({1, n}, p)});
  ASSERT_TRUE(call.ok()) << call.message();
  EXPECT_TRUE(same_bits(real_values(call.result()), k));
  EXPECT_EQ(Uniform(), next);
  for (std::size_t i = 0; i < means.size(); ++i) {
    SCOPED_TRACE(means[i]);
    EXPECT_EQ(std::isnan(k[i]), !(means[i] >= 0 && means[i] < inf));
    if (means[i] == 0) {
      EXPECT_EQ(k[i], 0);
    }
  }
}

TEST_F(Command, SameBitsOnAnyThreadsAndAfterTheSameSeed) {
  Arrays a;
  same_on_any_threads("genrandp", 1, {a.scalar(40), a.scalar(1000), a.scalar(500)});
}

TEST_F(Command, Refusals) {
  Arrays a;
  std::vector<Refused> cases = {
      {"no argument", 1, {}, usage},
      {"two results", 2, {a.scalar(2)}, usage},
      {"int8 mean",
       1,
       {a.numeric(mxINT8_CLASS, {1, 1})},
       "Input argument 1 must be of type double or single."},
      {"complex mean", 1, {a.dense({1, 1}, {2}, {1})}, "Input argument 1 must be real."},
      {"means of another size",
       1,
       {a.row({1, 2, 3}), a.scalar(2), a.scalar(2)},
       "Input argument 1 must be a scalar or of the requested size."},
  };
  for (auto& bad : bad_sizes(a, {a.scalar(2)}))
    cases.push_back({bad.second.c_str(), 1, bad.first, bad.second});
  for (auto& bad : bad_class_names(a, {a.scalar(2), a.scalar(3)}))
    cases.push_back({"class name " + std::to_string(cases.size()), 1, bad.first, bad.second});
  refuses("genrandp", cases);
}

}  // namespace
