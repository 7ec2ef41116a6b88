// The tetragamma command through our host: shapes, sparse patterns, every
// message, and what a call leaves behind.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fast/util.h"
#include "mex_testing.h"

namespace {

using mex_testing::Arrays;
using mex_testing::Call;
using mex_testing::dimensions;
using mex_testing::real_values;
using mex_testing::same_bits;

// Every element of `result` is the library's tetragamma of `input`, bit for
// bit: the command adds nothing of its own to the numbers.
void expect_elementwise(const mxArray* result, const std::vector<double>& input) {
  // For a sparse result these are the stored values in storage order, so callers list `input`
  // column by column. The size check below must be fatal, since the loop indexes `got` by the
  // length of `input`; it ends this helper only, and the calling test goes on.
  std::vector<double> got = real_values(result);
  ASSERT_EQ(got.size(), input.size());
  // Bits are compared because == would call NaN different from itself and 0.0 equal to -0.0.
  for (std::size_t i = 0; i < input.size(); ++i)
    EXPECT_TRUE(same_bits(got[i], tetragamma(input[i]))) << "element " << i;
}

class TetragammaCommand : public ::testing::Test {
 protected:
  // Read when the fixture is constructed, before the test body makes anything. Arrays and Call
  // objects must stay locals of the body: held in the fixture, they would still be alive at
  // TearDown and count as leaks.
  std::size_t live_before = mexhost::live_blocks();
  // Nothing a call obtained outlives it but its result, and the test's own
  // arrays and results are gone by the time the fixture ends.
  void TearDown() override { EXPECT_EQ(mexhost::live_blocks(), live_before); }
};

TEST_F(TetragammaCommand, DenseArraysOfEveryShape) {
  struct Case {
    const char* reason;
    std::vector<mwSize> dims;
  };
  const Case cases[] = {
      {"scalar", {1, 1}},
      {"row", {1, 5}},
      {"column", {4, 1}},
      {"matrix", {2, 3}},
      {"three dimensions", {2, 3, 4}},
      {"trailing singleton kept", {2, 1, 3, 1}},
      {"empty 0x3: tetragamma never called", {0, 3}},
      {"empty 3x0x2", {3, 0, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    Arrays args;
    // The product of the extents: 24 for 2x3x4, and 0 as soon as one extent is 0, which leaves
    // `values` empty and the elementwise loop with nothing to do.
    std::size_t count = 1;
    for (mwSize d : c.dims)
      count *= d;
    std::vector<double> values;
    // Steps of a half from -3.25 never land on an integer, so the poles at zero and the negative
    // integers are missed. The 24 values of 2x3x4 run up to 8.25 and cross zero between -0.25 and
    // 0.25, while the five of the row stay negative, -3.25 to -1.25.
    for (std::size_t i = 0; i < count; ++i)
      values.push_back(-3.25 + 0.5 * i);
    Call call("tetragamma", 1, {args.dense(c.dims, values)});
    ASSERT_TRUE(call.ok()) << call.message();
    EXPECT_EQ(dimensions(call.result()), c.dims);
    EXPECT_TRUE(mxIsDouble(call.result()));
    EXPECT_FALSE(mxIsComplex(call.result()));
    EXPECT_FALSE(mxIsSparse(call.result()));
    expect_elementwise(call.result(), values);
  }
}

TEST_F(TetragammaCommand, SpecialValuesPassThroughTheLibrary) {
  const double inf = std::numeric_limits<double>::infinity();
  // The expected values come from the library at these same arguments, so this fixes the agreement
  // of command and library, not what either gives at a pole, an infinity or the least subnormal
  // 5e-324.
  std::vector<double> values = {std::nan(""), -inf, inf, 0.0, -0.0, -2.0, 5e-324, 0.0001, 8.0};
  Arrays args;
  Call call("tetragamma", 1, {args.row(values)});
  ASSERT_TRUE(call.ok());
  expect_elementwise(call.result(), values);
}

TEST_F(TetragammaCommand, ComplexDenseUsesRealPartsAndGivesRealResult) {
  Arrays args;
  // The second list holds the imaginary parts. They are large beside the real ones, so a result
  // that mixed them in would not match the real parts alone.
  Call call("tetragamma", 1, {args.dense({1, 3}, {0.5, 2, -1.5}, {7, -7, 1e300})});
  ASSERT_TRUE(call.ok());
  EXPECT_FALSE(mxIsComplex(call.result()));
  expect_elementwise(call.result(), {0.5, 2, -1.5});
}

TEST_F(TetragammaCommand, FullyStoredSparseKeepsItsPattern) {
  // Entries are row, column, value, listed down the columns: the column starts are 0, 2, 4 and the
  // row indices 0, 1, 0, 1.
  Arrays args;
  // Every element stored, one of them a stored zero, which stays stored.
  const mxArray* n = args.sparse(2, 2, {{0, 0, 1.5}, {1, 0, 0.0}, {0, 1, -2.5}, {1, 1, 9}});
  Call call("tetragamma", 1, {n});
  ASSERT_TRUE(call.ok()) << call.message();
  const mxArray* x = call.result();
  EXPECT_TRUE(mxIsSparse(x));
  // The parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(dimensions(x), (std::vector<mwSize>{2, 2}));
  // There is one more column start than there are columns, the last being the number of stored
  // elements, hence <= here and 4 below.
  for (mwIndex c = 0; c <= 2; ++c)
    EXPECT_EQ(mxGetJc(x)[c], mxGetJc(n)[c]);
  for (mwIndex k = 0; k < 4; ++k)
    EXPECT_EQ(mxGetIr(x)[k], mxGetIr(n)[k]);
  expect_elementwise(x, {1.5, 0.0, -2.5, 9});
  EXPECT_EQ(real_values(n), (std::vector<double>{1.5, 0.0, -2.5, 9}));  // argument untouched
}

TEST_F(TetragammaCommand, SparseWithRoomBeyondItsEntriesIsCopiedWhole) {
  Arrays args;
  // One entry in room for five: the size check in expect_elementwise requires the result to read
  // as a single value, without the four spare slots.
  const mxArray* n = args.sparse(1, 1, {{0, 0, 3}}, false, 5);
  Call call("tetragamma", 1, {n});
  ASSERT_TRUE(call.ok());
  expect_elementwise(call.result(), {3});
}

TEST_F(TetragammaCommand, ComplexSparseGivesRealSparseOfTheRealParts) {
  struct Case {
    const char* reason;
    mwSize m, n;
    // Each entry is row, column, real part, imaginary part. They must be listed column by column
    // with rows ascending, because the loop below takes entry k as the k-th stored element.
    std::vector<Arrays::Entry> entries;
  };
  // The pattern is copied row index by row index: with every entry in row 1
  // a short copy would leave zeros that look right, so one case has entries
  // in every row, the last stored entry in the last row.
  const Case cases[] = {
      {"one row", 1, 2, {{0, 0, 0.5, 4}, {0, 1, -0.5, -4}}},
      {"three rows: every row index differs from its neighbour",
       3,
       2,
       {{0, 0, 0.5, 1},
        {1, 0, 1.5, -1},
        {2, 0, 2.5, 2},
        {0, 1, -0.5, 3},
        {1, 1, 7, 0},
        {2, 1, 9, -9}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    Arrays args;
    const mxArray* n = args.sparse(c.m, c.n, c.entries, true);
    Call call("tetragamma", 1, {n});
    ASSERT_TRUE(call.ok()) << call.message();
    const mxArray* x = call.result();
    EXPECT_TRUE(mxIsSparse(x));
    EXPECT_FALSE(mxIsComplex(x));
    EXPECT_EQ(dimensions(x), (std::vector<mwSize>{c.m, c.n}));
    // For the three-row case the starts are 0, 3, 6; for the single row they are 0, 1, 2.
    for (mwIndex j = 0; j <= c.n; ++j)
      EXPECT_EQ(mxGetJc(x)[j], mxGetJc(n)[j]) << "column start " << j;
    std::vector<double> real_parts;
    for (std::size_t k = 0; k < c.entries.size(); ++k) {
      EXPECT_EQ(mxGetIr(x)[k], c.entries[k].row) << "row index " << k;
      real_parts.push_back(c.entries[k].re);
    }
    expect_elementwise(x, real_parts);
  }
}

TEST_F(TetragammaCommand, EmptySparseReturnsAnUnchangedCopy) {
  Arrays args;
  // With no elements at all, none is missing from storage, so this passes where the 2x3 array with
  // no entries is refused.
  Call call("tetragamma", 1, {args.sparse(0, 5, {})});
  ASSERT_TRUE(call.ok()) << call.message();
  EXPECT_TRUE(mxIsSparse(call.result()));
  EXPECT_EQ(dimensions(call.result()), (std::vector<mwSize>{0, 5}));
  // The last column start is the stored count, here zero.
  EXPECT_EQ(mxGetJc(call.result())[5], 0u);
}

TEST_F(TetragammaCommand, NoResultRequestedStillFillsTheFirstSlot) {
  Arrays args;
  // A MEX function called with no outputs may still set its first one, which the host then shows
  // as ans.
  Call call("tetragamma", 0, {args.scalar(1)});
  ASSERT_TRUE(call.ok());
  // Fatal, because the next line reads through this pointer.
  ASSERT_NE(call.result(), nullptr);
  expect_elementwise(call.result(), {1});
}

TEST_F(TetragammaCommand, RefusedCallsGiveTheirMessageAndNoResult) {
  Arrays a;
  const mxArray* x = a.scalar(2);
  mwSize one[2] = {1, 1};
  const char* field = "f";
  // The arguments belong to `a` and outlive the loop, so one array can serve several cases.
  const mex_testing::Refusal cases[] = {
      {"no argument", 1, {}, "Usage: x = tetragamma(n)"},
      {"two arguments", 1, {x, x}, "Usage: x = tetragamma(n)"},
      {"two results", 2, {x}, "Usage: x = tetragamma(n)"},
      {"usage before class: two results of a single",
       2,
       {a.numeric(mxSINGLE_CLASS, {1, 1})},
       "Usage: x = tetragamma(n)"},
      {"single",
       1,
       {a.numeric(mxSINGLE_CLASS, {2, 2})},
       "Input argument 1 must be of type double."},
      {"int8, smaller than a double",
       1,
       {a.numeric(mxINT8_CLASS, {1, 3})},
       "Input argument 1 must be of type double."},
      {"uint64",
       1,
       {a.numeric(mxUINT64_CLASS, {1, 1})},
       "Input argument 1 must be of type double."},
      {"logical",
       1,
       {a.keep(mxCreateLogicalArray(2, one))},
       "Input argument 1 must be of type double."},
      {"char", 1, {a.keep(mxCreateString("abc"))}, "Input argument 1 must be of type double."},
      {"cell", 1, {a.keep(mxCreateCellMatrix(1, 2))}, "Input argument 1 must be of type double."},
      {"struct",
       1,
       {a.keep(mxCreateStructMatrix(1, 1, 1, &field))},
       "Input argument 1 must be of type double."},
      {"function handle",
       1,
       {a.keep(mexhost::create_function_handle())},
       "Input argument 1 must be of type double."},
      {"sparse logical: its copy would take doubles",
       1,
       {a.keep(mxCreateSparseLogicalMatrix(2, 2, 4))},
       "Input argument 1 must be of type double."},
      {"sparse with three of four stored",
       1,
       {a.sparse(2, 2, {{0, 0, 1}, {1, 0, 2}, {1, 1, 3}})},
       "Cannot handle sparse n."},
      {"sparse 1x1 zero: nothing stored", 1, {a.sparse(1, 1, {})}, "Cannot handle sparse n."},
      {"sparse 2x3 with no entries", 1, {a.sparse(2, 3, {})}, "Cannot handle sparse n."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    // Taken after all arguments exist, so the comparison at the end of the round covers this call
    // alone. The Call is still in scope there, which means a refused call may hold no block even
    // before it is destroyed.
    std::size_t live = mexhost::live_blocks();
    Call call("tetragamma", c.nlhs, c.args);
    EXPECT_FALSE(call.ok());
    EXPECT_EQ(call.message(), c.message);
    // Covers each slot the call had, two of them in the cases that ask for two results.
    for (const mxArray* r : call.outcome.results)
      EXPECT_EQ(r, nullptr);
    EXPECT_EQ(mexhost::live_blocks(), live);
  }
}

TEST_F(TetragammaCommand, SparseOneByOneNonzeroPasses) {
  Arrays args;
  // One element, and it is stored: the counterpart of the refused 1x1 zero, which has the same
  // shape but stores nothing.
  Call call("tetragamma", 1, {args.sparse(1, 1, {{0, 0, -0.25}})});
  ASSERT_TRUE(call.ok());
  expect_elementwise(call.result(), {-0.25});
}

}  // namespace
