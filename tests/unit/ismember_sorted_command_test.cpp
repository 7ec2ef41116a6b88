// The ismember_sorted command through our host: a logical array of a's shape
// with the library's flags, the answers ismember gives for NaN and signed
// zeros, and every refusal, the order tests included.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "fast/util.h"
#include "mex_testing.h"

namespace {

using mex_testing::Arrays;
using mex_testing::Call;
using mex_testing::dimensions;

const double inf = std::numeric_limits<double>::infinity();
const double nan_ = std::numeric_limits<double>::quiet_NaN();
const char usage[] = "Usage: tf = ismember_sorted(a, s)";
const char a_unsorted[] = "Input argument 1 must be sorted in non-decreasing order, NaNs last.";
const char s_unsorted[] = "Input argument 2 must be sorted in non-decreasing order, NaNs last.";

std::vector<bool> logicals(const mxArray* r) {
  const mxLogical* p = static_cast<const mxLogical*>(mxGetData(r));
  return std::vector<bool>(p, p + mxGetNumberOfElements(r));
}

class IsmemberSortedCommand : public ::testing::Test {
 protected:
  std::size_t live_before = mexhost::live_blocks();
  void TearDown() override { EXPECT_EQ(mexhost::live_blocks(), live_before); }
};

TEST_F(IsmemberSortedCommand, FlagsAreTheLibrarysAndWhatIsmemberAnswers) {
  const struct {
    const char* reason;
    std::vector<double> a, s;
    std::vector<bool> tf;
  } cases[] = {
      {"repeats in a all flagged", {1, 2, 2, 5}, {2, 3, 5}, {0, 1, 1, 1}},
      {"s used up before a", {1, 7, 9}, {2, 3}, {0, 0, 0}},
      {"repeats in s stepped over", {1, 3, 5, 7}, {1, 1, 5, 5, 9}, {1, 0, 1, 0}},
      {"-0 is +0", {-0.0, 1}, {0.0}, {1, 0}},
      {"infinities are members", {-inf, 0, inf}, {-inf, 1, inf}, {1, 0, 1}},
      {"NaN in a: a member of nothing, even of NaN",
       {1, 2, nan_, nan_},
       {1, 2, nan_},
       {1, 1, 0, 0}},
      {"NaN last in s matches nothing", {1, 2, 3, 4}, {1, 3, nan_, nan_}, {1, 0, 1, 0}},
      {"all NaN", {nan_}, {nan_}, {0}},
      {"empty s: nothing is a member", {1, 2}, {}, {0, 0}},
      {"empty a", {}, {1, 2}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    Arrays arrays;
    Call call("ismember_sorted", 1,
              {arrays.dense({1, c.a.size()}, c.a), arrays.dense({c.s.size(), 1}, c.s)});
    ASSERT_TRUE(call.ok()) << call.message();
    EXPECT_TRUE(mxIsLogical(call.result()));
    EXPECT_EQ(dimensions(call.result()), (std::vector<mwSize>{1, c.a.size()}));
    EXPECT_EQ(logicals(call.result()), c.tf);
    // The same flags as the library's, one for one.
    int32_t* flags = ismember_sorted(c.a.data(), static_cast<uint32_t>(c.a.size()), c.s.data(),
                                     static_cast<uint32_t>(c.s.size()));
    EXPECT_EQ(std::vector<bool>(flags, flags + c.a.size()), c.tf);
    mxFree(flags);
  }
}

TEST_F(IsmemberSortedCommand, ResultHasTheShapeOfA) {
  Arrays arrays;
  const std::vector<std::vector<mwSize>> shapes = {{2, 3}, {3, 1}, {1, 1, 4}, {0, 3}, {2, 0, 2}};
  for (const auto& shape : shapes) {
    std::size_t n = 1;
    for (mwSize e : shape)
      n *= e;
    std::vector<double> a(n);
    for (std::size_t i = 0; i < n; ++i)
      a[i] = static_cast<double>(i);
    Call call("ismember_sorted", 1, {arrays.dense(shape, a), arrays.row({1, 3, 4})});
    ASSERT_TRUE(call.ok()) << call.message();
    EXPECT_EQ(dimensions(call.result()), shape);
    std::vector<bool> tf = logicals(call.result());
    for (std::size_t i = 0; i < n; ++i)
      EXPECT_EQ(tf[i], i == 1 || i == 3 || i == 4) << "element " << i;
  }
}

TEST_F(IsmemberSortedCommand, RefusesWithFixedMessagesInOrder) {
  Arrays a;
  const mxArray* x = a.row({1, 2});
  const mxArray* complex = a.dense({1, 1}, {1}, {0});
  const mxArray* sparse = a.sparse(1, 1, {{0, 0, 1.0}});
  const mex_testing::Refusal cases[] = {
      {"one argument", 1, {x}, usage},
      {"three arguments", 1, {x, x, x}, usage},
      {"two results", 2, {x, x}, usage},
      {"int8 a",
       1,
       {a.numeric(mxINT8_CLASS, {1, 2}), x},
       "Input argument 1 must be of type double."},
      {"char s", 1, {x, a.keep(mxCreateString("ab"))}, "Input argument 2 must be of type double."},
      {"complex a", 1, {complex, x}, "Input argument 1 must be real."},
      {"complex s", 1, {x, complex}, "Input argument 2 must be real."},
      {"sparse a", 1, {sparse, x}, "Input argument 1 must not be sparse."},
      {"sparse s", 1, {x, sparse}, "Input argument 2 must not be sparse."},
      {"a's kind before s's",
       1,
       {complex, a.numeric(mxINT8_CLASS, {1, 1})},
       "Input argument 1 must be real."},
      {"s's kind before a's order", 1, {a.row({2, 1}), complex}, "Input argument 2 must be real."},
      {"a descending", 1, {a.row({2, 1}), x}, a_unsorted},
      {"a falls at its end", 1, {a.row({1, 2, 3, 0}), x}, a_unsorted},
      {"a: a number after NaN", 1, {a.row({1, nan_, 2}), x}, a_unsorted},
      {"a: NaN first", 1, {a.row({nan_, 1}), x}, a_unsorted},
      {"s: a number after NaN", 1, {x, a.row({1, nan_, 2, 3})}, s_unsorted},
      {"s descending in a column", 1, {x, a.dense({3, 1}, {3, 2, 1})}, s_unsorted},
      {"a's order before s's", 1, {a.row({2, 1}), a.row({2, 1})}, a_unsorted},
  };
  for (const auto& c : cases) {
    Call call("ismember_sorted", c.nlhs, c.args);
    EXPECT_FALSE(call.ok()) << c.reason;
    EXPECT_EQ(call.message(), c.message) << c.reason;
  }
}

}  // namespace
