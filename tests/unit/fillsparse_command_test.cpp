// The fillsparse command through our host: the result's pattern and values
// bit for bit, its complexity, empty patterns, every message in the order
// the tests run, and what a call leaves behind.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "mex_testing.h"

namespace {

using mex_testing::Arrays;
using mex_testing::Call;
using mex_testing::dimensions;
using mex_testing::imag_values;
using mex_testing::real_values;
using mex_testing::same_bits;
using Entry = Arrays::Entry;

// Expected word for word whenever the number of arguments is not two, with one, three or none
// given. Asking for two results of two arguments gives another message, so the two refusals can be
// told apart.
const char* const usage = "Usage: s = fillsparse(s,v) where numel(v) == nnz(s)";

// A sparse array of n columns has n + 1 column starts, the last being the number of stored
// entries. Entries in columns 0, 0, 1, 3, 3, 3 of a four-column array give 0, 2, 3, 3, 6; the
// repeated 3 is the empty column 2.
std::vector<mwIndex> column_starts(const mxArray* a) {
  const mwIndex* jc = mxGetJc(a);
  return std::vector<mwIndex>(jc, jc + mxGetN(a) + 1);
}

// The count comes from the last column start and not from mxGetNzmax, so row indices in spare
// room, which mean nothing, are left out. With no entries the index array is not read.
std::vector<mwIndex> row_indices(const mxArray* a) {
  const mwIndex* ir = mxGetIr(a);
  std::size_t stored = mxGetJc(a)[mxGetN(a)];
  return stored == 0 ? std::vector<mwIndex>{} : std::vector<mwIndex>(ir, ir + stored);
}

// Bits are compared because == would call a NaN different from itself and would take -0 for 0. The
// size check comes first to keep got[k] in range; when it fails it ends only this helper, and the
// calling test goes on.
void expect_same_bits(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k)
    EXPECT_TRUE(same_bits(got[k], want[k]))
        << "entry " << k << ": " << got[k] << ", not " << want[k];
}

// `r` is fillsparse(s, v): s's size, column starts and first nnz row indices,
// v's values (and imaginary parts, exactly when v is complex) in storage
// order, and room for nnz entries, not for s's room.
void expect_filled(const mxArray* r, const mxArray* s, const mxArray* v) {
  // Taken from the last column start, so an s with room for 10 and 6 entries gives 6 here, and the
  // result must then report room for exactly 6.
  std::size_t stored = mxGetJc(s)[mxGetN(s)];
  // Fatal, because the column starts and row indices read further down exist only in a sparse
  // array.
  ASSERT_TRUE(mxIsSparse(r));
  EXPECT_TRUE(mxIsDouble(r));
  EXPECT_EQ(dimensions(r), (std::vector<mwSize>{mxGetM(s), mxGetN(s)}));
  EXPECT_EQ(mxGetNzmax(r), stored);
  EXPECT_EQ(column_starts(r), column_starts(s));
  EXPECT_EQ(row_indices(r), row_indices(s));
  // The k-th stored entry of the result must be the k-th element of v in storage order, whatever
  // shape v has. The values of s play no part.
  expect_same_bits(real_values(r), real_values(v));
  // Whether the result is complex depends on v alone. This is settled before the imaginary parts
  // are compared.
  ASSERT_EQ(mxIsComplex(r), mxIsComplex(v));
  expect_same_bits(imag_values(r), imag_values(v));
}

// What of s the command may look at, to show it is left as it was.
struct Snapshot {
  // Row indices are kept for stored entries only, while the values are read up to the whole room
  // of s, so a write into its spare room would show as well.
  std::vector<mwIndex> jc, ir;
  std::vector<double> re, im;
  explicit Snapshot(const mxArray* s)
      : jc(column_starts(s)),
        ir(row_indices(s)),
        re(mex_testing::parts_of(s, false, mxGetNzmax(s))),
        im(mex_testing::parts_of(s, true, mxGetNzmax(s))) {}
  // Compares doubles with ==, so a NaN in s would make two snapshots of an untouched array differ.
  // The tests here give s only ordinary numbers.
  bool operator==(const Snapshot& o) const {
    return jc == o.jc && ir == o.ir && re == o.re && im == o.im;
  }
};

// Each test gets a fresh fixture, so the count of live blocks starts anew and what ran earlier
// does not matter. TearDown runs after the test body has returned, when its local Arrays and Call
// objects are already destroyed.
class FillsparseCommand : public ::testing::Test {
 protected:
  std::size_t live_before = mexhost::live_blocks();
  // Nothing a call obtained outlives it but its result, and the test's own
  // arrays and results are gone by the time the fixture ends.
  void TearDown() override { EXPECT_EQ(mexhost::live_blocks(), live_before); }
};

TEST_F(FillsparseCommand, ResultHasThePatternOfSAndTheValuesOfV) {
  const double inf = std::numeric_limits<double>::infinity();
  // Values whose bits a conversion or a test on the way would change.
  const std::vector<double> six = {1.5, std::nan(""), -inf, 5e-324, -2.0, 1e300};
  // 3x4 with an empty column and, in column 0, rows 2 then 0: the order of
  // s's row indices is kept, not sorted.
  const std::vector<Entry> pattern = {{2, 0, 9}, {0, 0, 8}, {1, 1, 7},
                                      {0, 3, 6}, {1, 3, 5}, {2, 3, 4}};
  // The last two members have defaults, so a row names them only where s is complex or is given
  // extra room.
  struct Case {
    const char* reason;
    std::vector<mwSize> v_dims;
    std::vector<double> re, im;
    bool complex_s = false;
    mwSize room = 0;
  };
  // For the first row the result holds 1.5 and NaN at rows 2 and 0 of column 0, -inf at row 1 of
  // column 1, nothing in column 2, and 5e-324, -2 and 1e300 at rows 0, 1 and 2 of column 3. A
  // command that sorted the row indices would swap the first two.
  const Case cases[] = {
      {"row v", {1, 6}, six, {}},
      {"column v", {6, 1}, six, {}},
      {"2x3 v: taken column by column", {2, 3}, six, {}},
      {"1x2x3 v", {1, 2, 3}, six, {}},
      {"zeros from v stay stored, -0 keeps its sign", {1, 6}, {0, -0.0, 3, 0, 0, -0.0}, {}},
      {"complex v gives a complex result", {3, 2}, six, {-1, 0, 2, -0.0, inf, 4}},
      {"complex s, real v: s's imaginary parts are not taken", {1, 6}, six, {}, true},
      {"complex s, complex v: v's imaginary parts", {1, 6}, six, {6, 5, 4, 3, 2, 1}, true},
      {"s with room for 10: the result has room for its 6 entries", {1, 6}, six, {}, false, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    Arrays args;
    // Copied for each case because the imaginary parts are filled in below. They become -9 to -4,
    // which differ from the imaginary parts of v in the same position, so taking them from s would
    // be noticed. The separate flag complex_s decides whether s is complex.
    std::vector<Entry> entries = pattern;
    for (Entry& e : entries)
      e.im = -e.re;
    const mxArray* s = args.sparse(3, 4, entries, c.complex_s, c.room);
    const mxArray* v = args.dense(c.v_dims, c.re, c.im);
    // Taken before the call, since the arguments are shared with the command and a change made in
    // place could not be seen afterwards.
    Snapshot before(s);
    Call call("fillsparse", 1, {s, v});
    ASSERT_TRUE(call.ok()) << call.message();
    expect_filled(call.result(), s, v);
    EXPECT_TRUE(Snapshot(s) == before);
  }
}

// The row has column starts 0, 0, 1, 1, 1, 2, with empty columns before, between and up to its
// entries. The column has just 0, 3 and keeps its rows in the order 4, 1, 3.
TEST_F(FillsparseCommand, OneRowAndOneColumnPatterns) {
  Arrays args;
  const mxArray* row = args.sparse(1, 5, {{0, 1, 1}, {0, 4, 1}});
  const mxArray* column = args.sparse(5, 1, {{4, 0, 1}, {1, 0, 1}, {3, 0, 1}});
  const mxArray* v2 = args.row({-3, 3});
  const mxArray* v3 = args.dense({3, 1}, {7, 8, 9});
  Call on_row("fillsparse", 1, {row, v2});
  Call on_column("fillsparse", 1, {column, v3});
  ASSERT_TRUE(on_row.ok() && on_column.ok());
  expect_filled(on_row.result(), row, v2);
  expect_filled(on_column.result(), column, v3);
}

// Each v here has a zero extent, so its element count is 0 and matches an s that stores nothing,
// whatever the other extents are.
TEST_F(FillsparseCommand, NoStoredEntriesAndAnEmptyV) {
  struct Case {
    const char* reason;
    mwSize m, n;
    std::vector<mwSize> v_dims;
    bool complex_v = false;
    mwSize room = 0;
  };
  const Case cases[] = {
      {"2x3, v 0x0", 2, 3, {0, 0}},
      {"2x3, v 1x0", 2, 3, {1, 0}},
      {"2x3, v 0x3", 2, 3, {0, 3}},
      {"2x3, v 2x0x4", 2, 3, {2, 0, 4}},
      {"2x3 with room for 4, v 0x0: the result has no room", 2, 3, {0, 0}, false, 4},
      {"2x3, complex v 0x1: a complex result", 2, 3, {0, 1}, true},
      {"0x0", 0, 0, {0, 0}},
      {"4x0: one column start", 4, 0, {1, 0}},
      {"0x5", 0, 5, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    Arrays args;
    const mxArray* s = args.sparse(c.m, c.n, {}, false, c.room);
    // Made directly from a class and a complexity flag, because an empty list of imaginary values
    // could not tell a complex v without elements from a real one.
    const mxArray* v = args.keep(mxCreateNumericArray(
        c.v_dims.size(), c.v_dims.data(), mxDOUBLE_CLASS, c.complex_v ? mxCOMPLEX : mxREAL));
    Call call("fillsparse", 1, {s, v});
    ASSERT_TRUE(call.ok()) << call.message();
    expect_filled(call.result(), s, v);
    // Checks the starts against known zeros and not only against those of s: four of them for 2x3,
    // a single one for 4x0.
    EXPECT_EQ(column_starts(call.result()), std::vector<mwIndex>(c.n + 1, 0));
  }
}

// A MEX function may set its first result even when none is requested; the host then has a value
// to show or keep as ans.
TEST_F(FillsparseCommand, NoResultRequestedStillFillsTheFirstSlot) {
  Arrays args;
  const mxArray* s = args.sparse(2, 2, {{1, 0, 1}, {0, 1, 1}});
  const mxArray* v = args.row({4, 5});
  Call call("fillsparse", 0, {s, v});
  ASSERT_TRUE(call.ok()) << call.message();
  ASSERT_NE(call.result(), nullptr);
  expect_filled(call.result(), s, v);
}

// The table fixes the order of the tests: number of arguments, number of results, s sparse, s
// double, v not sparse, v double, then the count. A row that breaks two rules expects the message
// of the earlier one, so reordering the checks in the command fails here.
TEST_F(FillsparseCommand, RefusedCallsGiveTheirMessageAndLeaveNothing) {
  Arrays a;
  const mxArray* s = a.sparse(2, 3, {{0, 0, 1}, {1, 1, 2}, {0, 2, 3}});  // 3 stored of 6
  const mxArray* v = a.row({1, 2, 3});
  const mxArray* dense = a.dense({2, 2}, {1, 0, 0, 1});
  // Three elements, as many as s has entries, so that in the row with a valid s only the class is
  // wrong.
  const mxArray* single3 = a.numeric(mxSINGLE_CLASS, {1, 3});
  const mxArray* sparse_v = a.sparse(1, 3, {{0, 0, 1}, {0, 1, 2}, {0, 2, 3}});
  const mxArray* logical_s = a.keep(mxCreateSparseLogicalMatrix(2, 3, 3));
  mwSize one_by_three[2] = {1, 3};
  const char* field = "f";
  // The arrays made inside the rows belong to `a` and exist before the loop starts, so they do not
  // disturb the block counts taken there.
  const mex_testing::Refusal cases[] = {
      {"no argument", 1, {}, usage},
      {"one argument", 1, {s}, usage},
      {"three arguments", 1, {s, v, v}, usage},
      {"three arguments and two results: the count of arguments first", 2, {s, v, v}, usage},
      {"three unusable arguments: none looked at", 1, {dense, single3, dense}, usage},
      {"two results", 2, {s, v}, "Too many output arguments."},
      {"two results of unusable arguments: results before kinds",
       2,
       {dense, single3},
       "Too many output arguments."},
      {"dense s", 1, {dense, v}, "Input argument 1 must be sparse."},
      {"dense s with a sparse v: s first",
       1,
       {dense, sparse_v},
       "Input argument 1 must be sparse."},
      {"dense single s: sparseness before class",
       1,
       {a.numeric(mxSINGLE_CLASS, {2, 3}), v},
       "Input argument 1 must be sparse."},
      {"empty dense s and empty v",
       1,
       {a.dense({0, 0}, {}), a.dense({0, 0}, {})},
       "Input argument 1 must be sparse."},
      {"sparse logical s", 1, {logical_s, v}, "Input argument 1 must be of type double."},
      {"sparse logical s with a sparse v: s's class first",
       1,
       {logical_s, sparse_v},
       "Input argument 1 must be of type double."},
      {"sparse single s",
       1,
       {a.keep(mexhost::create_sparse_single(2, 3, 3)), v},
       "Input argument 1 must be of type double."},
      {"sparse v", 1, {s, sparse_v}, "Input argument 2 must not be sparse."},
      {"sparse logical v: sparseness before class",
       1,
       {s, a.keep(mxCreateSparseLogicalMatrix(1, 3, 3))},
       "Input argument 2 must not be sparse."},
      {"sparse single v: sparseness before class",
       1,
       {s, a.keep(mexhost::create_sparse_single(1, 3, 3))},
       "Input argument 2 must not be sparse."},
      {"sparse v of the wrong count: sparseness before count",
       1,
       {s, a.sparse(1, 1, {})},
       "Input argument 2 must not be sparse."},
      {"single v", 1, {s, single3}, "Input argument 2 must be of type double."},
      {"single v of the wrong count: class before count",
       1,
       {s, a.numeric(mxSINGLE_CLASS, {1, 5})},
       "Input argument 2 must be of type double."},
      {"int64 v, as wide as a double",
       1,
       {s, a.numeric(mxINT64_CLASS, {1, 3})},
       "Input argument 2 must be of type double."},
      {"logical v",
       1,
       {s, a.keep(mxCreateLogicalArray(2, one_by_three))},
       "Input argument 2 must be of type double."},
      {"char v", 1, {s, a.keep(mxCreateString("abc"))}, "Input argument 2 must be of type double."},
      {"cell v",
       1,
       {s, a.keep(mxCreateCellMatrix(1, 3))},
       "Input argument 2 must be of type double."},
      {"struct v",
       1,
       {s, a.keep(mxCreateStructMatrix(1, 3, 1, &field))},
       "Input argument 2 must be of type double."},
      {"function handle v",
       1,
       {s, a.keep(mexhost::create_function_handle())},
       "Input argument 2 must be of type double."},
      {"one element more", 1, {s, a.row({1, 2, 3, 4})}, "numel(v) != nnz(s)"},
      {"one element less", 1, {s, a.row({1, 2})}, "numel(v) != nnz(s)"},
      {"numel(s) elements, not nnz(s)",
       1,
       {s, a.dense({2, 3}, {1, 2, 3, 4, 5, 6})},
       "numel(v) != nnz(s)"},
      {"as many elements as s has room, not entries",
       1,
       {a.sparse(2, 3, {{0, 0, 1}, {1, 1, 2}, {0, 2, 3}}, false, 5), a.row({1, 2, 3, 4, 5})},
       "numel(v) != nnz(s)"},
      {"complex v one short", 1, {s, a.dense({1, 2}, {1, 2}, {3, 4})}, "numel(v) != nnz(s)"},
      {"s with no entries, scalar v", 1, {a.sparse(2, 3, {}), a.scalar(0)}, "numel(v) != nnz(s)"},
      {"s with entries, empty v", 1, {s, a.dense({0, 0}, {})}, "numel(v) != nnz(s)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    // Counted for each case so that a leak is reported under its own reason; the fixture's check
    // would only say that something in the test leaked.
    std::size_t live = mexhost::live_blocks();
    Call call("fillsparse", c.nlhs, c.args);
    EXPECT_FALSE(call.ok());
    EXPECT_EQ(call.message(), c.message);
    // A refusal must not hand back a partly built result in any slot.
    for (const mxArray* r : call.outcome.results)
      EXPECT_EQ(r, nullptr);
    // Checked while `call` still exists, so a block left behind cannot be hidden by the clean-up
    // of the Call object.
    EXPECT_EQ(mexhost::live_blocks(), live);
  }
}

}  // namespace
