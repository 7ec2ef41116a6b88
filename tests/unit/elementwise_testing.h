// elementwise_testing.h -- checks shared by the tests of the element-wise
// commands through our host: every element of a result is the library
// function of the argument elements it comes from, bit for bit; shapes, the
// broadcasting table, sparse arguments and the refusals they all share.
#ifndef TESTS_ELEMENTWISE_TESTING_H
#define TESTS_ELEMENTWISE_TESTING_H

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "mex_testing.h"
#include "parallel/thread_count.h"

namespace elementwise_testing {

using mex_testing::Arrays;
using mex_testing::Call;
using mex_testing::dimensions;
using mex_testing::real_values;
using mex_testing::same_bits;

using Dims = std::vector<mwSize>;

inline std::size_t count_of(const Dims& dims) {
  std::size_t n = 1;
  for (mwSize d : dims)
    n *= d;
  return n;
}

// `count` arguments spread over where the functions change behaviour:
// negative non-integers, poles, zeros of both signs, small and large.
inline std::vector<double> spread(std::size_t count, double start = -3.25, double step = 0.5) {
  std::vector<double> v;
  for (std::size_t i = 0; i < count; ++i)
    v.push_back(start + step * static_cast<double>(i));
  return v;
}

inline std::vector<double> special_values() {
  const double inf = std::numeric_limits<double>::infinity();
  return {std::nan(""), -inf, inf, 0.0, -0.0, -2.0,       5e-324,
          1e-300,       1e-4, 0.5, 8.0, 1e15, -1e15 - 0.5};
}

// The refusals every element-wise command on real doubles and singles
// shares, for argument k of a command called with `nargs` valid scalars
// around it.
inline void expect_argument_refusals(const std::string& command, int nargs, int k) {
  Arrays a;
  mwSize one[2] = {1, 1};
  const char* field = "f";
  const std::string n = std::to_string(k);
  const std::string not_double = "Input argument " + n + " must be of type double or single.";
  const std::string complex = "Input argument " + n + " must be real.";
  const std::string sparse =
      "Input argument " + n + " must be dense or sparse with every element stored.";
  struct Case {
    const char* reason;
    const mxArray* arg;
    std::string message;
  };
  const Case cases[] = {
      {"int8, smaller than a double", a.numeric(mxINT8_CLASS, {1, 3}), not_double},
      {"int32, as wide as a single", a.numeric(mxINT32_CLASS, {2, 2}), not_double},
      {"uint64", a.numeric(mxUINT64_CLASS, {1, 1}), not_double},
      {"logical", a.keep(mxCreateLogicalArray(2, one)), not_double},
      {"char", a.keep(mxCreateString("abc")), not_double},
      {"cell", a.keep(mxCreateCellMatrix(1, 2)), not_double},
      {"struct", a.keep(mxCreateStructMatrix(1, 1, 1, &field)), not_double},
      {"function handle", a.keep(mexhost::create_function_handle()), not_double},
      {"sparse logical", a.keep(mxCreateSparseLogicalMatrix(2, 2, 4)), not_double},
      {"empty int16: class before anything else", a.numeric(mxINT16_CLASS, {0, 0}), not_double},
      {"complex int8: class before complexity",
       a.keep(mxCreateNumericArray(2, one, mxINT8_CLASS, mxCOMPLEX)), not_double},
      {"complex single: a single is real or refused as a double is",
       a.keep(mxCreateNumericArray(2, one, mxSINGLE_CLASS, mxCOMPLEX)), complex},
      {"complex", a.dense({1, 2}, {1, 2}, {0, 1}), complex},
      {"complex with zero imaginary parts: not dropped silently", a.dense({1, 1}, {1}, {0}),
       complex},
      {"complex sparse, every element stored: complex before sparse",
       a.sparse(1, 1, {{0, 0, 1, 1}}, true), complex},
      {"sparse with three of four stored", a.sparse(2, 2, {{0, 0, 1}, {1, 0, 2}, {1, 1, 3}}),
       sparse},
      {"sparse 1x1 zero: nothing stored", a.sparse(1, 1, {}), sparse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.reason) + ", argument " + n);
    std::vector<const mxArray*> args;
    for (int i = 1; i <= nargs; ++i)
      args.push_back(i == k ? c.arg : a.scalar(1));
    std::size_t live = mexhost::live_blocks();
    Call call(command, 1, args);
    EXPECT_FALSE(call.ok());
    EXPECT_EQ(call.message(), c.message);
    for (const mxArray* r : call.outcome.results)
      EXPECT_EQ(r, nullptr);
    EXPECT_EQ(mexhost::live_blocks(), live);
  }
}

// The usage refusals of a command taking exactly `nargs` arguments and up
// to `max_results` results: too few and too many of either, usage first.
inline void expect_usage_refusals(const std::string& command, int nargs, int max_results,
                                  const std::string& usage) {
  Arrays a;
  const mxArray* x = a.scalar(2);
  const mxArray* bad = a.numeric(mxINT8_CLASS, {1, 1});
  struct Case {
    const char* reason;
    int nlhs;
    std::vector<const mxArray*> args;
  };
  std::vector<const mxArray*> right(nargs, x);
  std::vector<const mxArray*> fewer(nargs - 1, x);
  std::vector<const mxArray*> more(nargs + 1, x);
  std::vector<const mxArray*> wrong_class(nargs, bad);
  const Case cases[] = {
      {"one argument fewer", 1, fewer},
      {"one argument more", 1, more},
      {"no argument", 1, {}},
      {"one result too many", max_results + 1, right},
      {"usage before class", max_results + 1, wrong_class},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    Call call(command, c.nlhs, c.args);
    EXPECT_FALSE(call.ok());
    EXPECT_EQ(call.message(), usage);
    for (const mxArray* r : call.outcome.results)
      EXPECT_EQ(r, nullptr);
  }
}

// A one-argument command y = NAME(x) against the library's f: every shape,
// special values, sparse arguments, and the first slot filled with no result
// requested.
inline void expect_unary_command(const std::string& command, double (*f)(double)) {
  auto expect_values = [&](const mxArray* y, const std::vector<double>& x) {
    std::vector<double> got = real_values(y);
    ASSERT_EQ(got.size(), x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
      EXPECT_TRUE(same_bits(got[i], f(x[i]))) << "element " << i << ", x = " << x[i];
  };
  struct Case {
    const char* reason;
    Dims dims;
  };
  const Case cases[] = {
      {"scalar", {1, 1}},
      {"row", {1, 5}},
      {"column", {4, 1}},
      {"matrix", {2, 3}},
      {"three dimensions", {2, 3, 4}},
      {"four dimensions", {2, 1, 3, 2}},
      {"empty 0x3: f never called", {0, 3}},
      {"empty 3x0x2", {3, 0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    Arrays a;
    std::vector<double> x = spread(count_of(c.dims));
    Call call(command, 1, {a.dense(c.dims, x)});
    ASSERT_TRUE(call.ok()) << call.message();
    EXPECT_EQ(dimensions(call.result()), c.dims);
    EXPECT_TRUE(mxIsDouble(call.result()));
    EXPECT_FALSE(mxIsComplex(call.result()));
    EXPECT_FALSE(mxIsSparse(call.result()));
    expect_values(call.result(), x);
  }
  {
    SCOPED_TRACE("special values");
    Arrays a;
    std::vector<double> x = special_values();
    Call call(command, 1, {a.row(x)});
    ASSERT_TRUE(call.ok()) << call.message();
    expect_values(call.result(), x);
  }
  {
    SCOPED_TRACE("sparse with every element stored, a stored zero among them, and spare room");
    Arrays a;
    const mxArray* s =
        a.sparse(2, 2, {{0, 0, 1.5}, {1, 0, 0.0}, {0, 1, -2.5}, {1, 1, 9}}, false, 6);
    Call call(command, 1, {s});
    ASSERT_TRUE(call.ok()) << call.message();
    const mxArray* y = call.result();
    ASSERT_TRUE(mxIsSparse(y));
    EXPECT_FALSE(mxIsComplex(y));
    EXPECT_EQ(dimensions(y), (Dims{2, 2}));
    for (mwIndex c = 0; c <= 2; ++c)
      EXPECT_EQ(mxGetJc(y)[c], mxGetJc(s)[c]);
    for (mwIndex k = 0; k < 4; ++k)
      EXPECT_EQ(mxGetIr(y)[k], mxGetIr(s)[k]);
    expect_values(y, {1.5, 0.0, -2.5, 9});
  }
  {
    SCOPED_TRACE("empty sparse 0x5: every one of its no elements is stored");
    Arrays a;
    Call call(command, 1, {a.sparse(0, 5, {})});
    ASSERT_TRUE(call.ok()) << call.message();
    EXPECT_TRUE(mxIsSparse(call.result()));
    EXPECT_EQ(dimensions(call.result()), (Dims{0, 5}));
  }
  {
    SCOPED_TRACE("no result requested: the first slot is still filled");
    Arrays a;
    Call call(command, 0, {a.scalar(1)});
    ASSERT_TRUE(call.ok()) << call.message();
    ASSERT_NE(call.result(), nullptr);
    expect_values(call.result(), {1});
  }
}

// ---- Two-argument commands.

// A generator of argument values: element i of an argument of `count`.
using Values = std::function<std::vector<double>(std::size_t count)>;
// The library value of result `output` (from 0) at the elements a, b.
using Library = std::function<double(int output, double a, double b)>;

// Element i of a result of shape `result` comes from this element of an
// argument of shape `arg` under broadcasting (extent 1 repeats).
inline std::size_t source_index(std::size_t i, const Dims& result, Dims arg) {
  arg.resize(result.size(), 1);
  std::size_t index = 0;
  std::size_t stride = 1;
  for (std::size_t d = 0; d < result.size(); ++d) {
    std::size_t sub = i % result[d];
    i /= result[d];
    if (arg[d] != 1) index += sub * stride;
    stride *= arg[d];
  }
  return index;
}

// Every result of `call` (nout of them) is the library function over the
// broadcast of a and b, in shape `dims`, bit for bit.
inline void expect_broadcast_values(const Call& call, int nout, const Dims& dims,
                                    const std::vector<double>& a, const Dims& a_dims,
                                    const std::vector<double>& b, const Dims& b_dims,
                                    const Library& f) {
  for (int k = 0; k < nout; ++k) {
    SCOPED_TRACE("result " + std::to_string(k + 1));
    const mxArray* y = call.outcome.results.at(k);
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(dimensions(y), dims);
    EXPECT_TRUE(mxIsDouble(y));
    EXPECT_FALSE(mxIsComplex(y));
    std::vector<double> got = real_values(y);
    ASSERT_EQ(got.size(), count_of(dims));
    for (std::size_t i = 0; i < got.size(); ++i) {
      double x = a[source_index(i, dims, a_dims)];
      double z = b[source_index(i, dims, b_dims)];
      EXPECT_TRUE(same_bits(got[i], f(k, x, z)))
          << "element " << i << " of (" << x << ", " << z << ")";
    }
  }
}

// A two-argument command y = NAME(a, b) with up to `nout` results against
// the library: the broadcasting table, special values, sparse arguments and
// the first slot filled with no result requested. The library function is
// called in the order the command calls it (each result over the elements
// in storage order), so cached forms see the same sequence.
inline void expect_binary_command(const std::string& command, int nout, const Values& a_values,
                                  const Values& b_values, const Library& f) {
  struct Case {
    const char* reason;
    Dims a, b, result;
  };
  const Case cases[] = {
      {"same shape", {2, 3}, {2, 3}, {2, 3}},
      {"scalar and matrix", {1, 1}, {2, 3}, {2, 3}},
      {"matrix and scalar", {2, 3}, {1, 1}, {2, 3}},
      {"row and column make a matrix", {1, 3}, {4, 1}, {4, 3}},
      {"column against matrix", {2, 1}, {2, 3}, {2, 3}},
      {"2x1x3 and 1x4 make 2x4x3", {2, 1, 3}, {1, 4}, {2, 4, 3}},
      {"N-d against a vector along the third dimension", {2, 3, 4}, {1, 1, 4}, {2, 3, 4}},
      {"four dimensions, each broadcast one way or the other",
       {1, 2, 1, 3},
       {2, 1, 2, 1},
       {2, 2, 2, 3}},
      {"trailing singletons of the broadcast dropped", {2, 3, 1, 1}, {2, 3}, {2, 3}},
      {"empty with a row: extent 0 against 1 gives 0", {0, 3}, {1, 3}, {0, 3}},
      {"empty 1x0 with a scalar", {1, 0}, {1, 1}, {1, 0}},
      {"empty against empty column", {0, 3}, {0, 1}, {0, 3}},
      {"empty N-d", {2, 0, 3}, {2, 1}, {2, 0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    Arrays arrays;
    std::vector<double> a = a_values(count_of(c.a));
    std::vector<double> b = b_values(count_of(c.b));
    Call call(command, nout, {arrays.dense(c.a, a), arrays.dense(c.b, b)});
    ASSERT_TRUE(call.ok()) << call.message();
    EXPECT_FALSE(mxIsSparse(call.result()));
    expect_broadcast_values(call, nout, c.result, a, c.a, b, c.b, f);
  }
  struct SparseCase {
    const char* reason;
    Dims a, b, result;
    bool a_sparse, b_sparse;
  };
  const SparseCase sparse_cases[] = {
      {"both sparse, same shape", {2, 2}, {2, 2}, {2, 2}, true, true},
      {"both sparse, column and row: sparse, every element stored",
       {2, 1},
       {1, 3},
       {2, 3},
       true,
       true},
      {"sparse and dense give dense", {2, 2}, {2, 2}, {2, 2}, true, false},
      {"dense and sparse scalar give dense", {2, 3}, {1, 1}, {2, 3}, false, true},
  };
  for (const SparseCase& c : sparse_cases) {
    SCOPED_TRACE(c.reason);
    Arrays arrays;
    std::vector<double> a = a_values(count_of(c.a));
    std::vector<double> b = b_values(count_of(c.b));
    auto make = [&](const Dims& dims, const std::vector<double>& v, bool sparse) {
      if (!sparse) return static_cast<const mxArray*>(arrays.dense(dims, v));
      std::vector<Arrays::Entry> entries;
      for (std::size_t i = 0; i < v.size(); ++i)
        entries.push_back({i % dims[0], i / dims[0], v[i]});
      return static_cast<const mxArray*>(arrays.sparse(dims[0], dims[1], entries));
    };
    Call call(command, nout, {make(c.a, a, c.a_sparse), make(c.b, b, c.b_sparse)});
    ASSERT_TRUE(call.ok()) << call.message();
    bool sparse = c.a_sparse && c.b_sparse;
    for (int k = 0; k < nout; ++k) {
      const mxArray* y = call.outcome.results.at(k);
      ASSERT_EQ(mxIsSparse(y), sparse);
      if (!sparse) continue;
      const std::size_t rows = c.result[0];
      for (std::size_t col = 0; col <= c.result[1]; ++col)
        EXPECT_EQ(mxGetJc(y)[col], col * rows);
      for (std::size_t i = 0; i < count_of(c.result); ++i)
        EXPECT_EQ(mxGetIr(y)[i], i % rows);
    }
    expect_broadcast_values(call, nout, c.result, a, c.a, b, c.b, f);
  }
  {
    SCOPED_TRACE("no result requested: the first slot is still filled");
    Arrays arrays;
    std::vector<double> a = a_values(1);
    std::vector<double> b = b_values(1);
    Call call(command, 0, {arrays.scalar(a[0]), arrays.scalar(b[0])});
    ASSERT_TRUE(call.ok()) << call.message();
    expect_broadcast_values(call, 1, {1, 1}, a, {1, 1}, b, {1, 1}, f);
  }
}

// Sizes that do not broadcast: refused with both sizes, after the tests of
// each argument and before anything is made.
inline void expect_size_refusals(const std::string& command, const Values& a_values,
                                 const Values& b_values) {
  struct Case {
    const char* reason;
    Dims a, b;
    const char* message;
  };
  const Case cases[] = {
      {"2x3 and 4x1", {2, 3}, {4, 1}, "Arguments must have compatible sizes (2x3 and 4x1)."},
      {"transposed", {2, 3}, {3, 2}, "Arguments must have compatible sizes (2x3 and 3x2)."},
      {"0 against 2 is no broadcast",
       {0, 3},
       {2, 3},
       "Arguments must have compatible sizes (0x3 and 2x3)."},
      {"third dimension",
       {2, 3, 4},
       {2, 3, 5},
       "Arguments must have compatible sizes (2x3x4 and 2x3x5)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    Arrays arrays;
    const mxArray* a = arrays.dense(c.a, a_values(count_of(c.a)));
    const mxArray* b = arrays.dense(c.b, b_values(count_of(c.b)));
    std::size_t live = mexhost::live_blocks();
    Call call(command, 1, {a, b});
    EXPECT_FALSE(call.ok());
    EXPECT_EQ(call.message(), c.message);
    EXPECT_EQ(call.result(), nullptr);
    EXPECT_EQ(mexhost::live_blocks(), live);
  }
  {
    // A size is quoted whole up to 92 characters, which leave room in its
    // 96 bytes for "..." and the end; one character more is cut short.
    // Empty arrays of 31 dimensions: "0x100" or "0x1000", then 29 "x10".
    std::string tens;
    for (int d = 0; d < 29; ++d)
      tens += "x10";
    Dims fits(31, 10);
    fits[0] = 0;
    fits[1] = 100;
    Dims cut = fits;
    cut[1] = 1000;
    const struct {
      const char* reason;
      Dims a;
      std::string quoted;
    } cases[] = {
        {"a 92-character size quoted whole", fits, "0x100" + tens},
        {"a 93-character size cut short", cut, "0x1000" + tens.substr(3) + "..."},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.reason);
      Arrays arrays;
      Call call(command, 1, {arrays.dense(c.a, {}), arrays.dense({2, 3}, b_values(6))});
      EXPECT_EQ(call.message(), "Arguments must have compatible sizes (" + c.quoted + " and 2x3).");
    }
  }
  {
    SCOPED_TRACE("sizes too long to quote are cut short, the message stays whole");
    Arrays arrays;
    Dims many(60, 1);
    many[0] = 2;
    many[59] = 2;  // 2x1x...x1x2, sixty dimensions, against 3x1
    Call call(command, 1, {arrays.dense(many, a_values(4)), arrays.dense({3, 1}, b_values(3))});
    const std::string& m = call.message();
    const std::string start = "Arguments must have compatible sizes (2x1x1x1";
    EXPECT_EQ(m.compare(0, start.size(), start), 0) << m;
    EXPECT_NE(m.find("... and 3x1)."), std::string::npos) << m;
  }
  {
    SCOPED_TRACE("a wrong class in argument 2 comes before the sizes");
    Arrays arrays;
    Call call(command, 1,
              {arrays.dense({2, 3}, a_values(6)), arrays.numeric(mxUINT8_CLASS, {4, 1})});
    EXPECT_EQ(call.message(), "Input argument 2 must be of type double or single.");
  }
}

// A sparse m x n array storing every element, each `value`.
inline const mxArray* full_sparse(Arrays& arrays, mwSize m, mwSize n, double value) {
  mxArray* s = arrays.keep(mxCreateSparse(m, n, m * n, mxREAL));
  mexhost::DoubleParts p = mexhost::double_parts(s);
  for (mwSize c = 0; c <= n; ++c)
    mxGetJc(s)[c] = c * m;
  for (std::size_t k = 0; k < m * n; ++k) {
    mxGetIr(s)[k] = k % m;
    p.re[k * p.stride] = value;
  }
  return s;
}

// A broadcast no computer here can hold, 2^20 by 2^20 (8 TiB of doubles,
// more than a size counts in 32 bits), of two arguments of 8 MiB, dense and
// sparse, with each number of results up to `max_results` and on one and
// four threads: refused before anything is made or sized by it, as out of
// memory, with the command's identifier. Every element of both arguments is
// 1, in every command's domain.
inline void expect_out_of_memory(const std::string& command, int max_results) {
  const mwSize side = mwSize{1} << 20;
  Arrays arrays;
  const mxArray* column = arrays.dense({side, 1}, std::vector<double>(side, 1.0));
  const mxArray* row = arrays.dense({1, side}, std::vector<double>(side, 1.0));
  const mxArray* sparse_column = full_sparse(arrays, side, 1, 1.0);
  const mxArray* sparse_row = full_sparse(arrays, 1, side, 1.0);
  const struct {
    const char* reason;
    const mxArray* a;
    const mxArray* b;
  } cases[] = {
      {"dense", column, row},
      {"sparse: values, row indices and column starts", sparse_column, sparse_row},
  };
  const int threads_before = numtoolbox_get_threads();
  for (int threads : {1, 4}) {
    numtoolbox_set_threads(threads);
    for (const auto& c : cases) {
      for (int nlhs = 1; nlhs <= max_results; ++nlhs) {
        SCOPED_TRACE(std::string(c.reason) + ", " + std::to_string(nlhs) + " results, " +
                     std::to_string(threads) + " threads");
        std::size_t live = mexhost::live_blocks();
        Call call(command, nlhs, {c.a, c.b});
        EXPECT_FALSE(call.ok());
        EXPECT_EQ(call.identifier(), "numtoolbox:" + command + ":outOfMemory") << call.message();
        EXPECT_EQ(call.message(),
                  "Out of memory: the result is larger than the memory and swap space of this "
                  "computer.");
        for (const mxArray* r : call.outcome.results)
          EXPECT_EQ(r, nullptr);
        EXPECT_EQ(mexhost::live_blocks(), live);
      }
    }
  }
  numtoolbox_set_threads(threads_before);
}

}  // namespace elementwise_testing

#endif  // TESTS_ELEMENTWISE_TESTING_H
