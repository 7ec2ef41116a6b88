// ismember_sorted: the merging pass on repeats, signed zeros, infinities,
// NaN in either array and empty arrays, and the flags it leaves with the
// host.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "fast/util.h"
#include "host.h"
#include "mex.h"

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan_ = std::numeric_limits<double>::quiet_NaN();

// The flags are a host block that the caller owns: each test frees what it
// gets, and the host holds no more blocks afterwards than before.
class IsmemberSorted : public ::testing::Test {
 protected:
  std::size_t live_before = mexhost::live_blocks();
  void TearDown() override { EXPECT_EQ(mexhost::live_blocks(), live_before); }

  // The na flags for a and b, copied out and freed. The arrays sit in
  // vectors of their exact sizes, so under AddressSanitizer a read past
  // either end (b after it ran out, say) stops the test.
  static std::vector<int32_t> flags(const std::vector<double>& a, const std::vector<double>& b) {
    int32_t* f = ismember_sorted(a.empty() ? nullptr : a.data(), a.size(),
                                 b.empty() ? nullptr : b.data(), b.size());
    EXPECT_NE(f, nullptr);
    std::vector<int32_t> out(f, f + a.size());
    mxFree(f);
    return out;
  }
};

TEST_F(IsmemberSorted, MergingPass) {
  const struct {
    const char* reason;
    std::vector<double> a, b;
    std::vector<int32_t> expected;
  } cases[] = {
      {"repeats in a are all flagged", {1, 2, 2, 5}, {2, 3, 5}, {0, 1, 1, 1}},
      {"b runs out at 7: the rest stay 0", {1, 7, 9}, {2, 3}, {0, 0, 0}},
      {"repeats in b are stepped over", {1, 3, 5, 7}, {1, 1, 5, 5, 9}, {1, 0, 1, 0}},
      {"every a equal to the one b", {2, 2, 2}, {2}, {1, 1, 1}},
      {"every a below b", {1, 2}, {5}, {0, 0}},
      {"every a beyond b: b runs out at once", {5, 6}, {1, 2}, {0, 0}},
      {"a match at the last b, then b runs out", {1, 3, 4}, {0, 3}, {0, 1, 0}},
      {"-0 equals +0", {-0.0}, {+0.0}, {1}},
      {"+0 equals -0", {+0.0}, {-0.0}, {1}},
      {"+infinity found at the end of b", {inf}, {1, inf}, {1}},
      {"-infinity found at the start of b", {-inf, 0}, {-inf}, {1, 0}},
      {"NaN in a is never flagged and never moves j", {1, nan_, 2}, {1, 2}, {1, 0, 1}},
      {"NaN in b holds j there: nothing later is flagged", {1, 2, 3}, {1, nan_, 2, 3}, {1, 0, 0}},
      {"unsorted a: the steps decide", {3, 1}, {1, 3}, {1, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(flags(c.a, c.b), c.expected) << c.reason;
}

// With nb = 0 neither array is read (both are null here), and with na = 0
// nothing is; the flags are still allocated first and come back zeroed.
TEST_F(IsmemberSorted, EmptyArrays) {
  const double a[] = {1, 2, 3};
  const double b[] = {1, 2};

  int32_t* f = ismember_sorted(nullptr, 3, nullptr, 0);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::vector<int32_t>(f, f + 3), std::vector<int32_t>(3, 0));
  EXPECT_EQ(mexhost::live_blocks(), live_before + 1) << "one host block for the flags";
  mxFree(f);

  EXPECT_EQ(flags({1, 2, 3}, {}), std::vector<int32_t>(3, 0));

  f = ismember_sorted(nullptr, 0, b, 2);
  EXPECT_NE(f, nullptr) << "our host's block for no elements";
  mxFree(f);

  f = ismember_sorted(nullptr, 0, nullptr, 0);
  EXPECT_NE(f, nullptr);
  mxFree(f);

  EXPECT_EQ(flags({a, a + 3}, {b, b + 2}), (std::vector<int32_t>{1, 1, 0}));
}

}  // namespace
