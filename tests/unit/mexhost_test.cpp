// Our host's own calls that no command's test covers alone: the exit handler
// a plug-in registers, arrays created without their zero-fill, the
// identifier and message of an error, what a call that allocates and then
// refuses leaves behind, and the two layouts of complex data
// (which one this tree has is fixed by MX_HAS_INTERLEAVED_COMPLEX). Calls
// that must happen inside a call go through the probe plug-ins
// (exit_probe.cpp, host_probe.cpp).

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mex_testing.h"
#include "probe_actions.h"

namespace {

constexpr bool kInterleaved = MX_HAS_INTERLEAVED_COMPLEX != 0;

int exit_runs() {
  const char* runs = std::getenv("MEXHOST_EXIT_RUNS");
  return runs != nullptr ? std::atoi(runs) : 0;
}

const std::string probe_path = EXIT_PROBE;

TEST(MexAtExit, HandlerRunsOnceWhenThePluginIsUnloaded) {
  unsetenv("MEXHOST_EXIT_RUNS");
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    mexhost::Plugin probe = mexhost::load_plugin(probe_path);
    // Two calls register the handler twice: the second replaces the first.
    for (int k = 0; k < 2; ++k) {
      mexhost::Outcome outcome = mexhost::call(probe, 1, {});
      ASSERT_TRUE(outcome.ok) << outcome.message;
      EXPECT_EQ(*mxGetPr(outcome.results[0]), 0) << "registered inside a call";
      mxDestroyArray(outcome.results[0]);
    }
    EXPECT_EQ(exit_runs(), round - 1) << "not run before the unload";
    mexhost::unload_plugin(probe);
    EXPECT_EQ(exit_runs(), round);
  }
}

TEST(MexAtExit, OutsideACallThereIsNoPluginToAttachTo) {
  unsetenv("MEXHOST_EXIT_RUNS");
  EXPECT_EQ(mexAtExit([] { setenv("MEXHOST_EXIT_RUNS", "99", 1); }), 1);
  mexhost::Plugin probe = mexhost::load_plugin(probe_path);
  mexhost::unload_plugin(probe);  // never called: no handler of its own
  EXPECT_EQ(exit_runs(), 0);
}

TEST(UninitNumericArray, ShapedLikeTheZeroFilledOne) {
  struct Case {
    const char* reason;
    std::vector<mwSize> dims;
    mxClassID cls;
    mxComplexity complexity;
  };
  const Case cases[] = {
      {"double matrix", {3, 4}, mxDOUBLE_CLASS, mxREAL},
      {"complex, three dimensions", {2, 3, 2}, mxDOUBLE_CLASS, mxCOMPLEX},
      {"one dimension padded to two", {5}, mxINT16_CLASS, mxREAL},
      {"empty: no data at all", {0, 7}, mxDOUBLE_CLASS, mxREAL},
  };
  std::size_t live_before = mexhost::live_blocks();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    mxArray* a = mxCreateUninitNumericArray(c.dims.size(), c.dims.data(), c.cls, c.complexity);
    mxArray* z = mxCreateNumericArray(c.dims.size(), c.dims.data(), c.cls, c.complexity);
    EXPECT_EQ(mex_testing::dimensions(a), mex_testing::dimensions(z));
    EXPECT_EQ(mxGetClassID(a), c.cls);
    EXPECT_EQ(mxIsComplex(a), c.complexity == mxCOMPLEX);
    EXPECT_EQ(mxGetData(a) == nullptr, mxGetNumberOfElements(a) == 0);
    EXPECT_EQ(mxGetElementSize(a), mxGetElementSize(z));
    if (!kInterleaved) {
      EXPECT_EQ(mxGetImagData(a) == nullptr, mxGetImagData(z) == nullptr);
    }
    mxDestroyArray(a);
    mxDestroyArray(z);
  }
  EXPECT_EQ(mexhost::live_blocks(), live_before);
}

// ---- Errors and the layouts of complex data, through host_probe ----

const mexhost::Plugin& probe_plugin() {
  static mexhost::Plugin plugin = mexhost::load_plugin(PROBE_PATH);
  return plugin;
}

// One call of the probe; its result is destroyed with it.
struct ProbeCall {
  mexhost::Outcome outcome;
  ProbeCall(probe::Action action, const mxArray* x) {
    mxArray* a = mxCreateDoubleScalar(action);
    outcome = mexhost::call(probe_plugin(), 1, {a, x});
    mxDestroyArray(a);
  }
  ~ProbeCall() {
    for (mxArray* r : outcome.results)
      mxDestroyArray(r);
  }
  std::vector<double> row() const {
    const mxArray* r = outcome.results.at(0);
    const double* p = mxGetPr(r);
    return p == nullptr ? std::vector<double>{}
                        : std::vector<double>(p, p + mxGetNumberOfElements(r));
  }
};

// A 1x2 double array, complex when `im` is given, made through the host's
// view of its layout.
mxArray* pair(std::vector<double> re, std::vector<double> im = {}) {
  mxArray* a = mxCreateDoubleMatrix(1, 2, im.empty() ? mxREAL : mxCOMPLEX);
  mexhost::DoubleParts p = mexhost::double_parts(a);
  for (std::size_t k = 0; k < 2; ++k) {
    p.re[k * p.stride] = re[k];
    if (!im.empty()) p.im[k * p.stride] = im[k];
  }
  return a;
}

class Host : public ::testing::Test {
 protected:
  std::size_t live_before = mexhost::live_blocks();
  void TearDown() override { EXPECT_EQ(mexhost::live_blocks(), live_before); }
};

TEST_F(Host, AnIdentifierReachesTheCallerWithTheMessageUnformatted) {
  struct Case {
    const char* identifier;
    bool well_formed;
  };
  const Case cases[] = {
      {"numtoolbox:tetragamma:notDouble", true},
      {"a:b", true},
      {"A_1:b2_:c", true},
      {"", false},
      {"noColon", false},
      {"trailing:", false},
      {":leading", false},
      {"two::colons", false},
      {"1digit:first", false},
      {"a:_underscore", false},
      {"a:b c", false},
      {"a:b-c", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.identifier);
    mxArray* id = mxCreateString(c.identifier);
    {
      ProbeCall call(probe::kRaiseWithIdentifier, id);
      EXPECT_FALSE(call.outcome.ok);
      EXPECT_EQ(call.outcome.results.at(0), nullptr);
      if (c.well_formed) {
        EXPECT_EQ(call.outcome.identifier, c.identifier);
        EXPECT_EQ(call.outcome.message, probe::kVerbatimText);
      } else {
        EXPECT_EQ(call.outcome.identifier, "mexhost:badIdentifier");
        EXPECT_EQ(call.outcome.message,
                  std::string("mexErrMsgIdAndTxt: malformed identifier '") + c.identifier + "'");
      }
    }
    mxDestroyArray(id);
  }
}

// Every command refuses before it allocates, so only the probe shows that the
// host discards the blocks and arrays of a call that ends in mexErrMsgTxt
// (the fixture checks none is left): a host keeping them would leak on every
// refused call.
TEST_F(Host, ARefusedCallLeavesNothingItAllocated) {
  mxArray* x = mxCreateDoubleScalar(0);
  for (int k = 0; k < 3; ++k) {
    ProbeCall call(probe::kAllocateThenRefuse, x);
    EXPECT_FALSE(call.outcome.ok);
    EXPECT_EQ(call.outcome.message, probe::kRefusedAfterAllocating);
    EXPECT_EQ(call.outcome.results.at(0), nullptr) << "the filled result slot is discarded too";
  }
  mxDestroyArray(x);
}

TEST_F(Host, ErrorMessagesAreFormattedOnlyWithAnIdentifier) {
  mxArray* x = mxCreateDoubleScalar(0);
  {
    ProbeCall call(probe::kRaiseFormatted, x);
    EXPECT_EQ(call.outcome.identifier, "probe:formatted");
    EXPECT_EQ(call.outcome.message, "sizes 2x3 and 1x4");
  }
  {
    ProbeCall call(probe::kRaiseWithoutIdentifier, x);
    EXPECT_FALSE(call.outcome.ok);
    EXPECT_EQ(call.outcome.identifier, "");
    EXPECT_EQ(call.outcome.message, "no identifier");
  }
  mxDestroyArray(x);
}

TEST_F(Host, RealArraysReadTheSameInBothLayouts) {
  mxArray* x = pair({1.5, -2});
  {
    ProbeCall real(probe::kRealBlock, x);
    ASSERT_TRUE(real.outcome.ok) << real.outcome.message;
    EXPECT_EQ(real.row(), (std::vector<double>{1.5, -2}));
    ProbeCall imaginary(probe::kImaginaryBlock, x);
    ASSERT_TRUE(imaginary.outcome.ok);
    EXPECT_TRUE(imaginary.row().empty());
    ProbeCall imag_data(probe::kImaginaryData, x);
    EXPECT_EQ(imag_data.row(), std::vector<double>{0});
    ProbeCall size(probe::kElementSize, x);
    EXPECT_EQ(size.row(), std::vector<double>{8});
  }
  if (kInterleaved) {
    ProbeCall doubles(probe::kTypedDoubles, x);
    EXPECT_EQ(doubles.row(), (std::vector<double>{1.5, -2}));
    ProbeCall complex(probe::kTypedComplexDoubles, x);
    EXPECT_TRUE(complex.row().empty());  // a real array has no pairs to give
  }
  mxDestroyArray(x);
}

TEST_F(Host, ComplexArraysAreReadThroughTheirLayoutsAccessors) {
  mxArray* x = pair({1.5, -2}, {3, -0.25});
  if (kInterleaved) {
    // The separate blocks do not exist: each call ends with a host error.
    for (probe::Action action :
         {probe::kRealBlock, probe::kImaginaryBlock, probe::kImaginaryData}) {
      SCOPED_TRACE(action);
      ProbeCall call(action, x);
      EXPECT_FALSE(call.outcome.ok);
      EXPECT_EQ(call.outcome.identifier, "mexhost:interleavedComplex");
      EXPECT_EQ(call.outcome.results.at(0), nullptr);
    }
    ProbeCall complex(probe::kTypedComplexDoubles, x);
    ASSERT_TRUE(complex.outcome.ok) << complex.outcome.message;
    EXPECT_EQ(complex.row(), (std::vector<double>{1.5, 3, -2, -0.25}));
    ProbeCall doubles(probe::kTypedDoubles, x);
    EXPECT_TRUE(doubles.row().empty());  // no real doubles to give
    ProbeCall size(probe::kElementSize, x);
    EXPECT_EQ(size.row(), std::vector<double>{16});  // both parts of an element
  } else {
    ProbeCall real(probe::kRealBlock, x);
    ASSERT_TRUE(real.outcome.ok) << real.outcome.message;
    EXPECT_EQ(real.row(), (std::vector<double>{1.5, -2}));
    ProbeCall imaginary(probe::kImaginaryBlock, x);
    EXPECT_EQ(imaginary.row(), (std::vector<double>{3, -0.25}));
    ProbeCall size(probe::kElementSize, x);
    EXPECT_EQ(size.row(), std::vector<double>{8});
  }
  mxDestroyArray(x);
}

TEST_F(Host, DuplicatesKeepBothPartsOfDenseAndSparseComplexArrays) {
  mxArray* dense = pair({1.5, -2}, {3, -0.25});
  mxArray* sparse = mxCreateSparse(2, 1, 3, mxCOMPLEX);  // room for one more
  mexhost::DoubleParts sp = mexhost::double_parts(sparse);
  for (std::size_t k = 0; k < 3; ++k) {
    sp.re[k * sp.stride] = 1.0 + k;
    sp.im[k * sp.stride] = -1.0 - k;
  }
  for (mxArray* a : {dense, sparse}) {
    mxArray* copy = mxDuplicateArray(a);
    mexhost::DoubleParts from = mexhost::double_parts(a);
    mexhost::DoubleParts to = mexhost::double_parts(copy);
    ASSERT_TRUE(mxIsComplex(copy));
    EXPECT_NE(to.re, from.re);
    for (std::size_t k = 0; k < mxGetNzmax(a); ++k) {
      EXPECT_EQ(to.re[k * to.stride], from.re[k * from.stride]);
      EXPECT_EQ(to.im[k * to.stride], from.im[k * from.stride]);
    }
    mxDestroyArray(copy);
  }
  mxDestroyArray(dense);
  mxDestroyArray(sparse);
}

}  // namespace
