// The numtoolbox_threads command through our host: reading and setting the
// process's count, and every refusal, which leaves the count as it was.
//
// The test links the same libnumtoolbox_threads.so that the plug-in loads,
// so it sees the count the command sets.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "mex_testing.h"
#include "parallel/thread_count.h"

namespace {

using mex_testing::Arrays;
using mex_testing::Call;
using mex_testing::real_values;

// Three messages for three kinds of refusal: a wrong number of arguments or results, a class other
// than double, and a double array that is not one real, full, whole number in range.
const char kUsage[] = "Usage: count = numtoolbox_threads or numtoolbox_threads(count)";
const char kClass[] = "Input argument 1 must be of type double.";
const char kValue[] = "The number of threads must be a whole number from 1 to 256.";

TEST(NumtoolboxThreadsCommand, ReadsAndSetsTheProcesssCount) {
  Arrays args;
  // Set directly through the library, so the read below depends neither on the default count nor
  // on an earlier test.
  numtoolbox_set_threads(5);
  {
    Call read("numtoolbox_threads", 1, {});
    ASSERT_TRUE(read.ok()) << read.message();
    EXPECT_EQ(real_values(read.result()), std::vector<double>{5});
  }
  // Both ends of the accepted range, then a value inside it. No output is requested (nlhs is 0),
  // yet the command must still return the count.
  for (double n : {1.0, 256.0, 7.0}) {
    Call set("numtoolbox_threads", 0, {args.scalar(n)});
    ASSERT_TRUE(set.ok()) << set.message();
    EXPECT_EQ(real_values(set.result()), std::vector<double>{n}) << "the count now in force";
    // Asks the library itself, since the command could echo its argument without storing it.
    EXPECT_EQ(numtoolbox_get_threads(), n);
  }
}

TEST(NumtoolboxThreadsCommand, RefusedCallsChangeNothing) {
  Arrays a;
  const mxArray* two = a.scalar(2);
  const double inf = std::numeric_limits<double>::infinity();
  // Empty, complex and sparse inputs are doubles, so they get kValue rather than kClass. The value
  // just above one would truncate to a valid 1, so wholeness must be tested before any conversion
  // to int.
  const mex_testing::Refusal cases[] = {
      {"two arguments", 1, {two, two}, kUsage},
      {"two results", 2, {}, kUsage},
      {"single", 1, {a.numeric(mxSINGLE_CLASS, {1, 1})}, kClass},
      {"int32", 1, {a.numeric(mxINT32_CLASS, {1, 1})}, kClass},
      {"char", 1, {a.keep(mxCreateString("4"))}, kClass},
      {"cell", 1, {a.keep(mxCreateCellMatrix(1, 1))}, kClass},
      {"zero", 1, {a.scalar(0)}, kValue},
      {"negative", 1, {a.scalar(-3)}, kValue},
      {"above the most", 1, {a.scalar(257)}, kValue},
      {"not whole", 1, {a.scalar(2.5)}, kValue},
      {"just above one", 1, {a.scalar(std::nextafter(1.0, 2.0))}, kValue},
      {"NaN", 1, {a.scalar(std::nan(""))}, kValue},
      {"infinity", 1, {a.scalar(inf)}, kValue},
      {"huge: no conversion to int", 1, {a.scalar(1e300)}, kValue},
      {"two elements", 1, {a.row({2, 3})}, kValue},
      {"empty", 1, {a.dense({0, 0}, {})}, kValue},
      {"complex", 1, {a.dense({1, 1}, {2}, {1})}, kValue},
      {"sparse", 1, {a.sparse(1, 1, {{0, 0, 2}})}, kValue},
  };
  // No case passes 6, and neither truncating nor clamping an argument gives it, so a refused call
  // that stored something would show.
  numtoolbox_set_threads(6);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    // Taken after all the arguments are built, so the difference is the call's alone.
    std::size_t live = mexhost::live_blocks();
    Call call("numtoolbox_threads", c.nlhs, c.args);
    EXPECT_FALSE(call.ok());
    EXPECT_EQ(call.message(), c.message);
    EXPECT_EQ(numtoolbox_get_threads(), 6);
    // The call object is still alive here, so a refused call may not hold even a result block.
    EXPECT_EQ(mexhost::live_blocks(), live);
  }
}

}  // namespace
