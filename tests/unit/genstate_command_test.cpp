// The genstate command through our host: each form, each message, and what
// a call does to the generator inside variate.
//
// The test links the same libvariate.so that the plug-in loads, so it reads
// and sets the generator the command works on. A restarted sequence of draws
// shows that SetSeed or ResetSeed was called; a sequence that carries on
// shows that neither was.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "mex_testing.h"
#include "variate/variate.h"

namespace {

using mex_testing::Arrays;
using mex_testing::Call;
using mex_testing::dimensions;
using mex_testing::real_values;

using Seed = std::array<int32_t, 3>;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr Seed kDefault = {1, 2, 3};
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A call with several faults gets one message, so the order of the tests matters: the refusal rows
// below pin usage before sparse and sparse before class.
const char kUsage[] = "Usage: seed = genstate; (or) genstate(new_seed);";
const char kSparse[] = "Cannot handle sparse matrices.  Sorry.";
const char kClass[] = "Input argument 1 must be of type double.";
const char kForm[] = "seed must be 0 or a vector of 3 numbers.";

// Reading the seed takes no draw, so a test may call this in the middle of a sequence without
// shifting what follows.
Seed current_seed() {
  Seed s;
  GetSeed(&s[0], &s[1], &s[2]);
  return s;
}

// Carries on from wherever the generator stands and moves it n draws further.
std::vector<double> draws(int n) {
  std::vector<double> u(n);
  for (double& x : u)
    x = Uniform();
  return u;
}

// The first n draws after seed s.
std::vector<double> draws_from(const Seed& s, int n) {
  // The generator is left n draws past s, so callers that go on to test the command seed it again
  // first.
  SetSeed(s[0], s[1], s[2]);
  return draws(n);
}

// A command result: a real 3x1 double column, its values the seed.
Seed result_seed(const mxArray* result) {
  // These are EXPECTs because gtest's ASSERT macros return without a value and so cannot be used
  // in a function that returns one.
  EXPECT_EQ(dimensions(result), (std::vector<mwSize>{3, 1}));
  EXPECT_TRUE(mxIsDouble(result));
  EXPECT_FALSE(mxIsComplex(result));
  EXPECT_FALSE(mxIsSparse(result));
  std::vector<double> v = real_values(result);
  // Keeps the loop from reading past a short result. The zeros returned need not differ from the
  // seed a caller expects, but the dimensions check has failed the test by then.
  if (v.size() != 3) return {};
  Seed s;
  for (int i = 0; i < 3; ++i) {
    // The cast below would drop a fraction silently, so a result that was not truncated has to be
    // caught here.
    EXPECT_EQ(v[i], std::trunc(v[i])) << "element " << i;
    s[i] = static_cast<int32_t>(v[i]);
  }
  return s;
}

class GenstateCommand : public ::testing::Test {
 protected:
  // Counted before the test body makes its first array, as the level that TearDown must find
  // again.
  std::size_t live_before = mexhost::live_blocks();
  // Nothing a call obtained outlives it but its result, and the next test
  // starts from the seed the library is loaded with.
  void TearDown() override {
    EXPECT_EQ(mexhost::live_blocks(), live_before);
    ResetSeed();
  }
};

TEST_F(GenstateCommand, NoArgumentReadsTheSeedWithoutRestartingTheDraws) {
  // Zeros, both int32 bounds and negative numbers, so that a sign or a digit lost on the way to
  // the double result would show.
  const Seed seeds[] = {kDefault, {0, 0, 0}, {kMin, kMax, -1}, {-7, 123456789, kMin}};
  for (const Seed& s : seeds) {
    SCOPED_TRACE(::testing::PrintToString(s));
    const std::vector<double> expected = draws_from(s, 4);
    SetSeed(s[0], s[1], s[2]);
    // Two draws before the call and two after it must join into the four of one unbroken run. A
    // restart would repeat the first two.
    std::vector<double> got = draws(2);
    {
      // The block ends before the remaining draws, so releasing the call and its result is covered
      // as well as making the call.
      Call call("genstate", 1, {});
      ASSERT_TRUE(call.ok()) << call.message();
      EXPECT_EQ(result_seed(call.result()), s);
    }
    std::vector<double> rest = draws(2);
    got.insert(got.end(), rest.begin(), rest.end());
    EXPECT_EQ(got, expected);
  }
}

TEST_F(GenstateCommand, ScalarZeroRestoresTheDefaultSeedAndItsDraws) {
  const std::vector<double> default_draws = draws_from(kDefault, 4);
  Arrays a;
  struct Case {
    const char* reason;
    const mxArray* arg;
  };
  const Case cases[] = {
      {"0", a.scalar(0.0)},
      {"-0 equals 0", a.scalar(-0.0)},
      {"any shape of one element", a.dense({1, 1, 1}, {0.0})},
      {"complex: the imaginary part is not read", a.dense({1, 1}, {0.0}, {5.0})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    // Another seed, moved on by three draws: a call that did nothing would fail every check below.
    SetSeed(9, 9, 9);
    draws(3);
    Call call("genstate", 1, {c.arg});
    ASSERT_TRUE(call.ok()) << call.message();
    // The result is the seed now in force, not the one it replaced, which here was 9, 9, 9.
    EXPECT_EQ(result_seed(call.result()), kDefault);
    EXPECT_EQ(current_seed(), kDefault);
    EXPECT_EQ(draws(4), default_draws);
  }
}

TEST_F(GenstateCommand, ThreeElementsBecomeTheSeed) {
  struct Case {
    const char* reason;
    std::vector<mwSize> dims;
    std::vector<double> re, im;
    Seed expected;
  };
  // Each element is cut toward zero and then held to the int32 range: 2147483647.75 becomes
  // 2147483647 by the cut alone, while 2147483648.0 is brought down to it. A bare C++ cast is
  // undefined for NaN and for values out of range, so these rows fix the results: 0 for NaN, the
  // nearest bound for the rest.
  const Case cases[] = {
      {"zeros are a seed of their own, not the default", {1, 3}, {0, 0, 0}, {}, {0, 0, 0}},
      {"truncation toward zero", {1, 3}, {1.9, -1.9, 3}, {}, {1, -1, 3}},
      {"a column like the row", {3, 1}, {1.9, -1.9, 3}, {}, {1, -1, 3}},
      {"any shape of three elements", {1, 1, 3}, {1.9, -1.9, 3}, {}, {1, -1, 3}},
      {"magnitudes below one give 0", {1, 3}, {0.999, -0.999, 5e-324}, {}, {0, 0, 0}},
      {"complex: the real parts", {1, 3}, {4.5, -7, 8}, {1e300, kNaN, -1}, {4, -7, 8}},
      {"the int32 bounds exactly", {1, 3}, {-2147483648.0, 2147483647.0, -1}, {}, {kMin, kMax, -1}},
      {"within a unit of the bounds: truncated",
       {1, 3},
       {-2147483648.75, 2147483647.75, -2147483647.5},
       {},
       {kMin, kMax, kMin + 1}},
      {"NaN gives 0", {1, 3}, {kNaN, 2, -kNaN}, {}, {0, 2, 0}},
      {"beyond the range: the nearest bound",
       {1, 3},
       {2147483648.0, -2147483649.0, 1e300},
       {},
       {kMax, kMin, kMax}},
      {"infinities: the nearest bound", {3, 1}, {-kInf, kInf, -1e300}, {}, {kMin, kMax, kMin}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const std::vector<double> expected_draws = draws_from(c.expected, 4);
    SetSeed(9, 9, 9);
    draws(3);
    Arrays a;
    Call call("genstate", 1, {a.dense(c.dims, c.re, c.im)});
    ASSERT_TRUE(call.ok()) << call.message();
    EXPECT_EQ(result_seed(call.result()), c.expected);
    EXPECT_EQ(current_seed(), c.expected);
    EXPECT_EQ(draws(4), expected_draws);  // the sequence restarted from the new seed
  }
}

TEST_F(GenstateCommand, ASavedSeedGivesTheSameDrawsAgain) {
  Arrays a;
  {
    Call set("genstate", 1, {a.row({11, -22, 33})});
    ASSERT_TRUE(set.ok());
  }
  // These draws move the generator on, yet the seed read next is still the one that was set: it
  // names the start of the sequence, not the current position.
  const std::vector<double> first = draws(6);
  // The result of a read is itself a valid seed argument.
  Call saved("genstate", 1, {});
  ASSERT_TRUE(saved.ok());
  {
    // Differs from the first seed by 1 in the last number only, so that number alone must change
    // the draws.
    Call other("genstate", 1, {a.row({11, -22, 34})});
    ASSERT_TRUE(other.ok());
  }
  const std::vector<double> other_draws = draws(6);
  {
    // saved is declared outside these blocks because its result has to stay alive as the argument
    // here.
    Call restore("genstate", 1, {saved.result()});
    ASSERT_TRUE(restore.ok());
    EXPECT_EQ(result_seed(restore.result()), (Seed{11, -22, 33}));
  }
  EXPECT_EQ(draws(6), first);
  for (std::size_t i = 0; i < first.size(); ++i)
    EXPECT_NE(other_draws[i], first[i]) << "draw " << i;  // equal by chance: 2^-52
}

TEST_F(GenstateCommand, NoResultRequestedStillFillsTheFirstSlot) {
  Arrays a;
  {
    // MATLAB leaves room for one result even when nlhs is 0, and shows it as ans, so the command
    // may fill the first slot.
    Call read("genstate", 0, {});
    ASSERT_TRUE(read.ok());
    ASSERT_NE(read.result(), nullptr);
    EXPECT_EQ(result_seed(read.result()), kDefault);
  }
  Call set("genstate", 0, {a.row({4, 5, 6})});
  ASSERT_TRUE(set.ok());
  ASSERT_NE(set.result(), nullptr);
  EXPECT_EQ(result_seed(set.result()), (Seed{4, 5, 6}));
  EXPECT_EQ(current_seed(), (Seed{4, 5, 6}));
}

TEST_F(GenstateCommand, RefusedCallsLeaveTheGeneratorAsItWas) {
  Arrays a;
  const mxArray* three = a.row({1, 2, 3});
  mwSize one[2] = {1, 1};
  const char* field = "f";
  // A single element must equal 0 exactly, so 0.5 and NaN are refused alone although both are
  // taken, and become 0, among three elements. The uint64 zero and the logical false have the
  // right value and are refused for their class.
  const mex_testing::Refusal cases[] = {
      {"two arguments, the first valid", 1, {three, three}, kUsage},
      {"two results, no argument", 2, {}, kUsage},
      {"two results, a valid argument", 2, {three}, kUsage},
      {"usage before sparse", 2, {a.sparse(1, 1, {{0, 0, 0.0}})}, kUsage},
      {"sparse scalar 0, stored", 1, {a.sparse(1, 1, {{0, 0, 0.0}})}, kSparse},
      {"sparse scalar 0, nothing stored", 1, {a.sparse(1, 1, {})}, kSparse},
      {"sparse of three elements", 1, {a.sparse(1, 3, {{0, 0, 1}, {0, 1, 2}, {0, 2, 3}})}, kSparse},
      {"sparse logical: sparse before class",
       1,
       {a.keep(mxCreateSparseLogicalMatrix(1, 3, 3))},
       kSparse},
      {"int32 of three elements, half a double each",
       1,
       {a.numeric(mxINT32_CLASS, {1, 3})},
       kClass},
      {"single of three elements", 1, {a.numeric(mxSINGLE_CLASS, {3, 1})}, kClass},
      {"int8, read past its end as doubles", 1, {a.numeric(mxINT8_CLASS, {1, 3})}, kClass},
      {"uint64 zero, whose bits read as 0.0", 1, {a.numeric(mxUINT64_CLASS, {1, 1})}, kClass},
      {"logical", 1, {a.keep(mxCreateLogicalArray(2, one))}, kClass},
      {"char", 1, {a.keep(mxCreateString("abc"))}, kClass},
      {"cell of three", 1, {a.keep(mxCreateCellMatrix(1, 3))}, kClass},
      {"struct", 1, {a.keep(mxCreateStructMatrix(1, 1, 1, &field))}, kClass},
      {"function handle", 1, {a.keep(mexhost::create_function_handle())}, kClass},
      {"scalar 5", 1, {a.scalar(5)}, kForm},
      {"scalar NaN, not equal to 0", 1, {a.scalar(kNaN)}, kForm},
      {"scalar 0.5, whose truncation would be 0", 1, {a.scalar(0.5)}, kForm},
      {"empty 0x0", 1, {a.dense({0, 0}, {})}, kForm},
      {"empty 0x3: three columns, no elements", 1, {a.dense({0, 3}, {})}, kForm},
      {"two elements", 1, {a.row({0, 0})}, kForm},
      {"four elements", 1, {a.row({1, 2, 3, 4})}, kForm},
      {"3x3", 1, {a.dense({3, 3}, std::vector<double>(9, 1.0))}, kForm},
  };
  // Unlike the default and unlike the seed in three, which equals the default, so a refused call
  // that set or reset the generator would be noticed.
  const Seed before = {-5, 6, -7};
  const std::vector<double> expected = draws_from(before, 4);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    SetSeed(before[0], before[1], before[2]);
    std::vector<double> got = draws(2);
    // Counted once the arguments exist and compared while call is still alive, so its own clean-up
    // cannot hide an array left by the refusal.
    std::size_t live = mexhost::live_blocks();
    {
      Call call("genstate", c.nlhs, c.args);
      EXPECT_FALSE(call.ok());
      EXPECT_EQ(call.message(), c.message);
      for (const mxArray* r : call.outcome.results)
        EXPECT_EQ(r, nullptr);
      EXPECT_EQ(mexhost::live_blocks(), live);
    }
    EXPECT_EQ(current_seed(), before);
    std::vector<double> rest = draws(2);
    got.insert(got.end(), rest.begin(), rest.end());
    EXPECT_EQ(got, expected);  // neither SetSeed nor ResetSeed was called
  }
}

// Unloading the plug-in restores the default seed and restarts its draws,
// although this process keeps libvariate.so loaded throughout (as genrand or
// another plug-in linking it does in a host): the plug-in's exit handler
// resets the generator. Calls that only read or are refused register it too.
TEST_F(GenstateCommand, UnloadingRestoresTheDefaultSeed) {
  const std::vector<double> default_draws = draws_from(kDefault, 4);
  // The plug-in is loaded by hand rather than through Call, because the test has to choose the
  // moment of unloading.
  const std::string path = std::string(MEX_DIR) + "/genstate" + MEX_SUFFIX;
  Arrays a;
  struct Case {
    const char* reason;
    int nlhs;
    std::vector<const mxArray*> args;
  };
  const Case cases[] = {
      {"a seed set", 1, {a.row({5, 6, 7})}},
      {"only read, the seed set elsewhere", 1, {}},
      {"refused, the seed set elsewhere", 1, {a.scalar(5)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    // The same numbers as the first row sets, so one check of the seed before unloading serves all
    // rows.
    SetSeed(5, 6, 7);
    mexhost::Plugin plugin = mexhost::load_plugin(path);
    mexhost::Outcome outcome = mexhost::call(plugin, c.nlhs, c.args);
    // mexhost::call leaves the results to its caller; kept, they would upset the count in
    // TearDown.
    for (mxArray* r : outcome.results)
      mxDestroyArray(r);
    // Moves the generator off the start of its sequence, so that unloading has draws to restart
    // and not only a seed to restore.
    draws(3);
    EXPECT_EQ(current_seed(), (Seed{5, 6, 7}));
    mexhost::unload_plugin(plugin);
    EXPECT_EQ(current_seed(), kDefault);
    // The seed alone would not show a restart, since it reads the same at any point of the
    // sequence.
    EXPECT_EQ(draws(4), default_draws);
  }
}

}  // namespace
