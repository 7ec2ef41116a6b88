// The ismember_sorted command through our host: a logical array of a's shape
// with the library's flags and the lowest places in s, the answers ismember
// gives for NaN and signed zeros, the same answers on every thread count in
// each of its walks, an order broken anywhere found, and every refusal.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "fast/util.h"
#include "mex_testing.h"
#include "parallel/thread_count.h"

namespace {

using mex_testing::Arrays;
using mex_testing::Call;
using mex_testing::dimensions;

const double inf = std::numeric_limits<double>::infinity();
const double nan_ = std::numeric_limits<double>::quiet_NaN();
const char usage[] = "Usage: [tf, loc] = ismember_sorted(a, s)";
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
    std::vector<double> loc;  // the lowest place in s, from 1; 0 for no member
  } cases[] = {
      {"repeats in a all flagged", {1, 2, 2, 5}, {2, 3, 5}, {0, 1, 1, 1}, {0, 1, 1, 3}},
      {"s used up before a", {1, 7, 9}, {2, 3}, {0, 0, 0}, {0, 0, 0}},
      {"repeats in s stepped over, the first place kept",
       {1, 3, 5, 7},
       {1, 1, 5, 5, 9},
       {1, 0, 1, 0},
       {1, 0, 3, 0}},
      {"a run of s: its first place", {5, 5}, {1, 5, 5, 5}, {1, 1}, {2, 2}},
      {"-0 is +0", {-0.0, 1}, {0.0}, {1, 0}, {1, 0}},
      {"-0 and +0 in s: the first of them", {0.0}, {-0.0, -0.0, 0.0}, {1}, {1}},
      {"infinities are members", {-inf, 0, inf}, {-inf, 1, inf}, {1, 0, 1}, {1, 0, 3}},
      {"NaN in a: a member of nothing, even of NaN",
       {1, 2, nan_, nan_},
       {1, 2, nan_},
       {1, 1, 0, 0},
       {1, 2, 0, 0}},
      {"NaN last in s matches nothing",
       {1, 2, 3, 4},
       {1, 3, nan_, nan_},
       {1, 0, 1, 0},
       {1, 0, 2, 0}},
      {"all NaN", {nan_}, {nan_}, {0}, {0}},
      {"empty s: nothing is a member", {1, 2}, {}, {0, 0}, {0, 0}},
      {"empty a", {}, {1, 2}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    Arrays arrays;
    Call call("ismember_sorted", 2,
              {arrays.dense({1, c.a.size()}, c.a), arrays.dense({c.s.size(), 1}, c.s)});
    ASSERT_TRUE(call.ok()) << call.message();
    EXPECT_TRUE(mxIsLogical(call.result()));
    EXPECT_EQ(dimensions(call.result()), (std::vector<mwSize>{1, c.a.size()}));
    EXPECT_EQ(logicals(call.result()), c.tf);
    const mxArray* loc = call.outcome.results.at(1);
    EXPECT_TRUE(mxIsDouble(loc) && !mxIsComplex(loc));
    EXPECT_EQ(dimensions(loc), (std::vector<mwSize>{1, c.a.size()}));
    EXPECT_EQ(mex_testing::real_values(loc), c.loc);
    // The same flags as the library's, one for one.
    int32_t* flags = ismember_sorted(c.a.data(), static_cast<uint32_t>(c.a.size()), c.s.data(),
                                     static_cast<uint32_t>(c.s.size()));
    EXPECT_EQ(std::vector<bool>(flags, flags + c.a.size()), c.tf);
    mxFree(flags);
  }
}

// A sorted array of n values drawn from a few thousand levels (so that a and
// s share values and repeat them), with signed zeros and infinities among
// them and `nans` NaNs at the end.
std::vector<double> sorted_draws(std::size_t n, std::size_t nans, std::uint64_t seed) {
  std::vector<double> x(n);
  std::uint64_t state = seed;
  for (double& v : x) {
    state = state * 6364136223846793005u + 1442695040888963407u;  // a fixed LCG stream
    std::uint64_t level = (state >> 33) % 4003;
    v = level == 0 ? -inf : level == 4002 ? inf : static_cast<double>(level) - 2000;
    if (v == 0 && (state >> 20) % 2) v = -0.0;
  }
  std::sort(x.begin(), x.end());
  x.insert(x.end(), nans, nan_);
  return x;
}

// What ismember gives, from the definition: the first place of x in s.
void expected_answers(const std::vector<double>& a, const std::vector<double>& s,
                      std::vector<bool>& tf, std::vector<double>& loc) {
  tf.assign(a.size(), false);
  loc.assign(a.size(), 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto it = std::lower_bound(s.begin(), s.end(), a[i], [](double u, double v) {
      return !std::isnan(u) && (std::isnan(v) || u < v);  // NaNs last
    });
    if (it != s.end() && *it == a[i]) {
      tf[i] = true;
      loc[i] = static_cast<double>(it - s.begin() + 1);
    }
  }
}

// Each walk (a merge for arrays of like lengths, a search in s when s is far
// longer, a search in a when a is), large enough to be cut into chunks and
// blocks: the answers from the definition, on every thread count, with and
// without loc.
TEST_F(IsmemberSortedCommand, EveryWalkOnEveryThreadCount) {
  const struct {
    const char* reason;
    std::size_t na, ns, a_nans;
  } cases[] = {
      {"like lengths: the merge", 200000, 150000, 5},
      {"s 100 times a: a search in s", 3000, 300000, 5},
      {"a 100 times s: a search in a", 300000, 3000, 5},
      {"just under the search's ratio", 20000, 390000, 5},
      // Chunks and blocks that start among a's NaNs.
      {"the merge, a as many NaNs as numbers", 100000, 150000, 100000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    std::vector<double> a = sorted_draws(c.na, c.a_nans, 1), s = sorted_draws(c.ns, 3, 2);
    std::vector<bool> tf;
    std::vector<double> loc;
    expected_answers(a, s, tf, loc);
    for (int threads : {1, 2, 7, 15}) {
      SCOPED_TRACE(threads);
      numtoolbox_set_threads(threads);
      for (int nlhs : {1, 2}) {
        Arrays arrays;
        Call call("ismember_sorted", nlhs, {arrays.row(a), arrays.row(s)});
        ASSERT_TRUE(call.ok()) << call.message();
        EXPECT_TRUE(logicals(call.result()) == tf);
        if (nlhs == 2) {
          EXPECT_TRUE(mex_testing::real_values(call.outcome.results.at(1)) == loc);
        }
      }
    }
  }
  numtoolbox_set_threads(numtoolbox_default_threads());
}

// Short arrays of every length up to past a merge's four streams (64
// elements of a), in every walk (like lengths and one more than 20 times the
// other), with repeats, signed zeros, infinities and NaNs: blocks of four cut
// short at every offset, on both sides. The answers from the definition.
TEST_F(IsmemberSortedCommand, ShortArraysInEveryWalk) {
  const double pool[] = {-inf, -3, -1, -0.0, 0.0, 0.5, 1, 2, 7, 1e300, inf};
  std::uint64_t state = 12345;
  auto next = [&state](std::uint64_t n) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return (state >> 33) % n;
  };
  auto draw = [&](std::size_t n) {
    std::vector<double> x(n);
    for (double& v : x)
      v = pool[next(sizeof pool / sizeof pool[0])];
    std::stable_sort(x.begin(), x.end(), [](double u, double v) { return u < v; });
    x.insert(x.end(), next(4) == 0 ? next(3) + 1 : 0, nan_);
    return x;
  };
  for (int trial = 0; trial < 4000; ++trial) {
    // A third of the trials give one array at most 4 elements, so that the
    // other is often more than 20 times as long.
    std::size_t na = next(3) == 0 ? next(5) : next(81);
    std::size_t ns = next(3) == 0 ? next(5) : next(81);
    std::vector<double> a = draw(na), s = draw(ns);
    std::vector<bool> tf;
    std::vector<double> loc;
    expected_answers(a, s, tf, loc);
    Arrays arrays;
    Call call("ismember_sorted", 2, {arrays.row(a), arrays.row(s)});
    ASSERT_TRUE(call.ok()) << call.message();
    ASSERT_TRUE(logicals(call.result()) == tf) << "trial " << trial;
    ASSERT_TRUE(mex_testing::real_values(call.outcome.results.at(1)) == loc) << "trial " << trial;
  }
}

// The ends of each walk: the first elements of a and s, which have no pair
// before them, where a starts above s's start, at it or below it; and the
// last numbers of the longer array in the same four as its first NaNs,
// members above the element of s that the four before them reached.
TEST_F(IsmemberSortedCommand, TheEndsOfEveryWalk) {
  std::vector<double> to400(400), to100(100), numbers(101);
  for (std::size_t k = 0; k < to400.size(); ++k)
    to400[k] = static_cast<double>(k + 5);
  for (std::size_t k = 0; k < to100.size(); ++k)
    to100[k] = static_cast<double>(k + 1);
  for (std::size_t k = 0; k < numbers.size(); ++k)
    numbers[k] = static_cast<double>(k);
  std::vector<double> tailed = numbers;
  tailed.insert(tailed.end(), {103, 105});
  tailed.insert(tailed.end(), 10, nan_);
  const struct {
    const char* reason;
    std::vector<double> a, s;
  } cases[] = {
      {"a search in a, a starting above s's start", to400, {1, 2, 5, 9}},
      {"a search in a, a starting at s's start", to400, {5, 6, 9}},
      {"a search in s, a starting at s's start", {1, 3}, to100},
      {"a search in s, a starting above it", {3, 4}, to100},
      {"a search in s, a starting below it", {0, 3}, to100},
      {"the merge, a starting above s's start", {3, 4, 5, 6}, {1, 2, 3, 4, 5}},
      {"a search in a, its last numbers before its NaNs", tailed, {50, 102, 105}},
      {"a search in s, its last numbers before its NaNs", {102, 105}, tailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    std::vector<bool> tf;
    std::vector<double> loc;
    expected_answers(c.a, c.s, tf, loc);
    Arrays arrays;
    Call call("ismember_sorted", 2, {arrays.row(c.a), arrays.row(c.s)});
    ASSERT_TRUE(call.ok()) << call.message();
    EXPECT_TRUE(logicals(call.result()) == tf);
    EXPECT_TRUE(mex_testing::real_values(call.outcome.results.at(1)) == loc);
  }
}

// Every element of loc is written, the non-members' too: each walk runs out
// of s with elements of a left, right after a call whose places filled a
// block of the same size (which the host's allocator hands out again).
TEST_F(IsmemberSortedCommand, EveryPlaceIsWrittenWhenSRunsOut) {
  std::vector<double> a(64);
  for (std::size_t i = 0; i < a.size(); ++i)
    a[i] = static_cast<double>(i + 1);
  const struct {
    const char* reason;
    std::vector<double> s;
  } cases[] = {
      {"the merge", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"a search in a", {1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    {
      Arrays arrays;
      Call every("ismember_sorted", 2, {arrays.row(a), arrays.row(a)});
      ASSERT_TRUE(every.ok());
    }
    Arrays arrays;
    Call call("ismember_sorted", 2, {arrays.row(a), arrays.row(c.s)});
    ASSERT_TRUE(call.ok());
    std::vector<double> loc = mex_testing::real_values(call.outcome.results.at(1));
    for (std::size_t i = 0; i < a.size(); ++i)
      EXPECT_EQ(loc[i], i < c.s.size() ? static_cast<double>(i + 1) : 0.0) << "element " << i;
  }
}

// An order broken at any place, at the edges of chunks and blocks among
// them, is found: a pair of neighbours swapped at a sweep of places in a,
// then in s, for each walk, on one thread and on many.
TEST_F(IsmemberSortedCommand, AnOrderBrokenAnywhereIsFound) {
  const struct {
    const char* reason;
    std::size_t na, ns;
  } cases[] = {
      {"the merge", 60000, 50000},
      {"a search in s", 1000, 100000},
      {"a search in a", 100000, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const std::vector<double> a = sorted_draws(c.na, 0, 3), s = sorted_draws(c.ns, 0, 4);
    for (int threads : {1, 15}) {
      numtoolbox_set_threads(threads);
      for (int which : {1, 2}) {
        std::vector<double> x = which == 1 ? a : s;
        for (std::size_t place = 0; place + 1 < x.size(); place += x.size() / 97 + 1) {
          std::vector<double> broken = x;
          // The next larger value before this one (an infinity stays put).
          std::size_t k = place;
          while (k + 1 < broken.size() && !(broken[k] < broken[k + 1]))
            ++k;
          if (k + 1 >= broken.size()) continue;
          std::swap(broken[k], broken[k + 1]);
          Arrays arrays;
          Call call("ismember_sorted", 1,
                    {arrays.row(which == 1 ? broken : a), arrays.row(which == 2 ? broken : s)});
          EXPECT_FALSE(call.ok()) << "argument " << which << ", place " << k << ", threads "
                                  << threads;
          EXPECT_EQ(call.message(), which == 1 ? a_unsorted : s_unsorted);
        }
        // With NaNs last: a number after the first of them, in their midst
        // or last; or a NaN among the numbers, first, in their midst or
        // before the last (where the search for the first NaN may land
        // anywhere).
        std::vector<double> tailed = x;
        tailed.insert(tailed.end(), 40, nan_);
        for (std::size_t place : {x.size() + 1, x.size() + 17, x.size() + 39, std::size_t{0},
                                  x.size() / 3, x.size() - 2}) {
          std::vector<double> broken = tailed;
          broken[place] = place > x.size() ? x.back() : nan_;
          Arrays arrays;
          Call call("ismember_sorted", 1,
                    {arrays.row(which == 1 ? broken : a), arrays.row(which == 2 ? broken : s)});
          EXPECT_FALSE(call.ok()) << "argument " << which << ", NaN case " << place << ", threads "
                                  << threads;
          EXPECT_EQ(call.message(), which == 1 ? a_unsorted : s_unsorted);
        }
      }
    }
  }
  numtoolbox_set_threads(numtoolbox_default_threads());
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
      {"three results", 3, {x, x}, usage},
      {"int8 a",
       1,
       {a.numeric(mxINT8_CLASS, {1, 2}), x},
       "Input argument 1 must be of type double."},
      {"char s", 1, {x, a.keep(mxCreateString("ab"))}, "Input argument 2 must be of type double."},
      {"complex single s: class before complexity",
       1,
       {x, a.keep(mxCreateNumericMatrix(1, 1, mxSINGLE_CLASS, mxCOMPLEX))},
       "Input argument 2 must be of type double."},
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
