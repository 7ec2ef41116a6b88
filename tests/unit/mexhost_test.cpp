// Our host's own calls that no command's test covers alone: the exit handler
// a plug-in registers, arrays created without their zero-fill, and what a
// call that allocates and then refuses leaves behind.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "mex_testing.h"

namespace {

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
    EXPECT_EQ(mxGetImagData(a) == nullptr, mxGetImagData(z) == nullptr);
    mxDestroyArray(a);
    mxDestroyArray(z);
  }
  EXPECT_EQ(mexhost::live_blocks(), live_before);
}

// Every command refuses before it allocates, so only this probe shows that
// the host discards the blocks and arrays of a call that ends in
// mexErrMsgTxt: a host keeping them would leak on every refused call.
TEST(RefusedCall, LeavesNoBlockOrArrayBehind) {
  mexhost::Plugin probe = mexhost::load_plugin(REFUSAL_PROBE);
  std::size_t live_before = mexhost::live_blocks();
  for (int k = 0; k < 3; ++k) {
    mexhost::Outcome outcome = mexhost::call(probe, 1, {});
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, "refused after allocating");
    EXPECT_EQ(outcome.results[0], nullptr) << "the filled result slot is discarded too";
    EXPECT_EQ(mexhost::live_blocks(), live_before) << "after refused call " << k + 1;
  }
  mexhost::unload_plugin(probe);
}

}  // namespace
