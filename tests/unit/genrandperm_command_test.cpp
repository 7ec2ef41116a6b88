// The genrandperm command through our host: the library's shuffle from the
// stream of block 0 bit for bit, by the whole array and by the map of
// moved positions alike, the same bits on any number of threads, and every
// refusal leaving the generator as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "mex_testing.h"
#include "sampling_testing.h"

namespace {

using mex_testing::Arrays;
using mex_testing::Call;
using mex_testing::real_values;
using namespace sampling_testing;

const char usage[] = "Usage: p = genrandperm(n) or genrandperm(n, k)";

class Command : public ::testing::Test {
 protected:
  std::size_t live_before = mexhost::live_blocks();
  void TearDown() override {
    EXPECT_EQ(mexhost::live_blocks(), live_before);
    ResetSeed();
  }
};

// Whole permutations, a prefix held in n positions, and prefixes held in a
// map (k far below n): each the full shuffle's first k values.
TEST_F(Command, PermutationsAreTheLibrarysShuffle) {
  Arrays a;
  const struct {
    const char* reason;
    double n, k;
  } cases[] = {
      {"n = 0", 0, 0},
      {"n = 1", 1, 1},
      {"whole permutation", 5000, 5000},
      {"k = 0", 10, 0},
      {"k near n: n positions", 1000, 900},
      {"k far below n: the map", 100000, 50},
      {"k = 1 of 2^31 - 1: the map", 2147483647, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const std::size_t n = static_cast<std::size_t>(c.n), k = static_cast<std::size_t>(c.k);
    const uint64_t key = key_after(1, 2, 3);
    const double next = Uniform();
    std::vector<double> expected(k);
    samplers::Stream st(key, 0);
    if (n <= 100000) {
      std::vector<double> full(n);
      samplers::permutation(st, n, k, full.data(), nullptr, expected.data());
    } else {
      std::vector<uint64_t> slots(16);
      samplers::PositionMap map(slots.data(), slots.size());
      samplers::permutation(st, n, k, nullptr, &map, expected.data());
    }
    SetSeed(1, 2, 3);
    Call call("genrandperm", 1, {a.scalar(c.n), a.scalar(c.k)});
    ASSERT_TRUE(call.ok()) << call.message();
    EXPECT_EQ(mex_testing::dimensions(call.result()), (std::vector<mwSize>{1, k}));
    EXPECT_TRUE(same_bits(real_values(call.result()), expected));
    EXPECT_EQ(Uniform(), next);
  }
  // genrandperm(n) is genrandperm(n, n), and holds every value once.
  SetSeed(1, 2, 3);
  Call one("genrandperm", 1, {a.scalar(300)});
  SetSeed(1, 2, 3);
  Call two("genrandperm", 1, {a.scalar(300), a.scalar(300)});
  std::vector<double> p = real_values(one.result());
  EXPECT_TRUE(same_bits(p, real_values(two.result())));
  std::sort(p.begin(), p.end());
  for (std::size_t i = 0; i < p.size(); ++i)
    EXPECT_EQ(p[i], i + 1);
}

TEST_F(Command, SameBitsOnAnyThreadsAndAfterTheSameSeed) {
  Arrays a;
  same_on_any_threads("genrandperm", 1, {a.scalar(100000)});
}

TEST_F(Command, Refusals) {
  Arrays a;
  const char bad_n[] = "Input argument 1 must be a whole number from 0 to 2147483647.";
  const char bad_k[] = "Input argument 2 must be a whole number from 0 to n.";
  refuses("genrandperm",
          {
              {"no argument", 1, {}, usage},
              {"three arguments", 1, {a.scalar(3), a.scalar(2), a.scalar(1)}, usage},
              {"two results", 2, {a.scalar(3)}, usage},
              {"n negative", 1, {a.scalar(-1)}, bad_n},
              {"n not whole", 1, {a.scalar(2.5)}, bad_n},
              {"n 2^31", 1, {a.scalar(2147483648.0)}, bad_n},
              {"n NaN", 1, {a.scalar(std::nan(""))}, bad_n},
              {"n a vector", 1, {a.row({1, 2})}, "Input argument 1 must be a scalar."},
              {"k above n", 1, {a.scalar(3), a.scalar(4)}, bad_k},
              {"k negative", 1, {a.scalar(3), a.scalar(-1)}, bad_k},
              {"k not whole", 1, {a.scalar(3), a.scalar(1.5)}, bad_k},
              {"k single",
               1,
               {a.scalar(3), a.numeric(mxSINGLE_CLASS, {1, 1})},
               "Input argument 2 must be of type double."},
          });
}

}  // namespace
