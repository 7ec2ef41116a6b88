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

// The refusals every command on real doubles shares, for argument k of a
// command called with `nargs` valid scalars around it.
inline void expect_argument_refusals(const std::string& command, int nargs, int k) {
  Arrays a;
  mwSize one[2] = {1, 1};
  const char* field = "f";
  const std::string n = std::to_string(k);
  const std::string not_double = "Input argument " + n + " must be of type double.";
  const std::string complex = "Input argument " + n + " must be real.";
  const std::string sparse =
      "Input argument " + n + " must be dense or sparse with every element stored.";
  struct Case {
    const char* reason;
    const mxArray* arg;
    std::string message;
  };
  const Case cases[] = {
      {"single", a.numeric(mxSINGLE_CLASS, {2, 2}), not_double},
      {"int8, smaller than a double", a.numeric(mxINT8_CLASS, {1, 3}), not_double},
      {"uint64", a.numeric(mxUINT64_CLASS, {1, 1}), not_double},
      {"logical", a.keep(mxCreateLogicalArray(2, one)), not_double},
      {"char", a.keep(mxCreateString("abc")), not_double},
      {"cell", a.keep(mxCreateCellMatrix(1, 2)), not_double},
      {"struct", a.keep(mxCreateStructMatrix(1, 1, 1, &field)), not_double},
      {"function handle", a.keep(mexhost::create_function_handle()), not_double},
      {"sparse logical", a.keep(mxCreateSparseLogicalMatrix(2, 2, 4)), not_double},
      {"empty single: class before anything else", a.numeric(mxSINGLE_CLASS, {0, 0}), not_double},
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
  const mxArray* bad = a.numeric(mxSINGLE_CLASS, {1, 1});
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

}  // namespace elementwise_testing

#endif  // TESTS_ELEMENTWISE_TESTING_H
