// The genrandi command through our host: bounds and sizes as randi reads
// them, the library's bounded integers in the block scheme bit for bit, the
// same bits on any number of threads, and every refusal leaving the
// generator as it was.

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

const char usage[] =
    "Usage: r = genrandi(imax, ...) or genrandi([imin imax], ...), sizes as randi takes them";
const char bad_bounds[] =
    "Input argument 1 must be imax or [imin imax]: whole numbers of magnitude at most 2^53, "
    "imin <= imax (imax >= 1 alone).";
// The largest magnitude a bound may have and the largest count of values in a range. Up to it a
// double holds every whole number exactly.
const double two53 = 9007199254740992.0;

class Command : public ::testing::Test {
 protected:
  // Taken while the fixture is built, before the test body runs. The body's own Arrays and Call
  // are gone by TearDown, so a different count there means a block outlived them.
  std::size_t live_before = mexhost::live_blocks();
  void TearDown() override {
    EXPECT_EQ(mexhost::live_blocks(), live_before);
    ResetSeed();
  }
};

TEST_F(Command, SizesAsRandiReadsThem) {
  Arrays a;
  sizes_as_rand("genrandi", a, {a.scalar(6)});
}

TEST_F(Command, DrawsAreTheLibrarysByBlocks) {
  Arrays a;
  // pair picks the form of the call: true passes the row [imin imax], false passes imax alone, for
  // which the expected imin is 1.
  const struct {
    const char* reason;
    double imin, imax;
    bool pair;
  } cases[] = {
      {"imax alone: 1..6", 1, 6, false},
      {"imax = 1: always 1", 1, 1, false},
      {"[imin imax] across 0", -3, 4, true},
      {"the largest range, 2^53 values", -two53, -1, true},
      {"the largest magnitudes", two53 - 10, two53, true},
  };
  // One whole block of 4096 and 100 elements of the next, so the change from one block's stream to
  // another is compared too.
  const std::size_t n = 4096 + 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const uint64_t key = key_after(1, 2, 3);
    std::vector<double> expected(n);
    // Both bounds count: -3..4 gives 7 + 1 = 8 values. The largest range gives 2^53 - 1 as an
    // exact double, and the 1 is added in integers to reach 2^53.
    const uint64_t range = static_cast<uint64_t>(c.imax - c.imin) + 1;
    by_blocks(n, kElementsPerBlock, key,
              [&](samplers::Stream& st, samplers::Normal&, std::size_t i) {
                expected[i] = c.imin + static_cast<double>(samplers::bounded(st, range));
              });
    // Seeded again so that the call takes its key from the same state as the expected key.
    SetSeed(1, 2, 3);
    Call call("genrandi", 1,
              {c.pair ? a.row({c.imin, c.imax}) : a.scalar(c.imax), a.scalar(1), a.scalar(n)});
    ASSERT_TRUE(call.ok()) << call.message();
    std::vector<double> got = real_values(call.result());
    EXPECT_TRUE(same_bits(got, expected));
    // Equal bits would also result if library and command went wrong alike, so the values
    // themselves are checked.
    for (double v : got)
      ASSERT_TRUE(v >= c.imin && v <= c.imax && v == std::floor(v));
  }
}

TEST_F(Command, SameBitsOnAnyThreadsAndAfterTheSameSeed) {
  Arrays a;
  // A million elements make 244 whole blocks and a part, enough to divide among threads. The range
  // holds 1e12 + 6 values, more than 32 bits can count.
  same_on_any_threads("genrandi", 1, {a.row({-5, 1e12}), a.scalar(1000), a.scalar(1000)});
}

TEST_F(Command, Refusals) {
  Arrays a;
  const mxArray* single = a.keep(mxCreateString("single"));
  const char past_single[] =
      "With 'single', imin and imax must be of magnitude at most 2^24 (flintmax('single')).";
  // [0 2^53] has two acceptable bounds and fails by its count alone; likewise 2^24 + 1 is a good
  // bound until 'single' is asked for.
  std::vector<Refused> cases = {
      {"no argument", 1, {}, usage},
      {"two results", 2, {a.scalar(6)}, usage},
      {"imax 0", 1, {a.scalar(0)}, bad_bounds},
      {"imax not whole", 1, {a.scalar(2.5)}, bad_bounds},
      {"imin above imax", 1, {a.row({5, 4})}, bad_bounds},
      {"three bounds", 1, {a.row({1, 2, 3})}, bad_bounds},
      {"no bounds", 1, {a.dense({0, 0}, {})}, bad_bounds},
      {"NaN bound", 1, {a.row({std::nan(""), 4})}, bad_bounds},
      {"a bound past 2^53", 1, {a.row({0, 2 * two53})}, bad_bounds},
      {"2^53 + 1 values",
       1,
       {a.row({0, two53})},
       "The range imin..imax must hold at most 2^53 values."},
      {"int8 bounds",
       1,
       {a.numeric(mxINT8_CLASS, {1, 1})},
       "Input argument 1 must be of type double or single."},
      // Single draws: bounds of magnitude at most 2^24, flintmax('single');
      // the class name is read with the sizes, after the bounds' own tests.
      {"imax past 2^24, single", 1, {a.scalar(0x1p24 + 1), single}, past_single},
      {"imin past -2^24, single", 1, {a.row({-0x1p24 - 1, 0}), a.scalar(2), single}, past_single},
      {"a small range far out, single", 1, {a.row({0x1p30, 0x1p30 + 1}), single}, past_single},
      {"bad sizes before the bounds' class test",
       1,
       {a.scalar(0x1p24 + 1), a.scalar(-1), single},
       "Input argument 2 must hold sizes: whole numbers from 0."},
      {"bad bounds first, single", 1, {a.scalar(0.5), single}, bad_bounds},
  };
  for (auto& bad : bad_sizes(a, {a.scalar(6)}))
    cases.push_back({bad.second.c_str(), 1, bad.first, bad.second});
  for (auto& bad : bad_class_names(a, {a.scalar(6), a.scalar(3)}))
    cases.push_back({"class name " + std::to_string(cases.size()), 1, bad.first, bad.second});
  refuses("genrandi", cases);
}

}  // namespace
