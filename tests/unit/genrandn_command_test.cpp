// The genrandn command through our host: the sizes randn reads, the draws of the
// samplers library in the block scheme bit for bit, the same bits on any
// number of threads, and every refusal leaving the generator as it was.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mex_testing.h"
#include "sampling_testing.h"

namespace {

using mex_testing::Arrays;
using mex_testing::Call;
using namespace sampling_testing;

class Command : public ::testing::Test {
 protected:
  std::size_t live_before = mexhost::live_blocks();
  void TearDown() override {
    EXPECT_EQ(mexhost::live_blocks(), live_before);
    ResetSeed();
  }
};

TEST_F(Command, SizesAsRandReadsThem) {
  Arrays a;
  sizes_as_rand("genrandn", a, {});
}

// Across block edges (4096 elements), in a 3-D result: every element is the
// library's draw from its block's stream, and the generator moves by the
// key's two draws alone.
TEST_F(Command, DrawsAreTheLibrarysByBlocks) {
  Arrays a;
  for (double n : {1.0, 4095.0, 4097.0, 3 * 4096.0 + 5}) {
    SCOPED_TRACE(n);
    const uint64_t key = key_after(1, 2, 3);
    const double next = Uniform();
    std::vector<double> expected(static_cast<std::size_t>(n));
    by_blocks(expected.size(), kElementsPerBlock, key,
              [&](samplers::Stream& st, samplers::Normal& normal, std::size_t i) {
                (void)normal;
                expected[i] = normal(st);
              });
    SetSeed(1, 2, 3);
    Call call("genrandn", 1, {a.scalar(1), a.scalar(n)});
    ASSERT_TRUE(call.ok()) << call.message();
    EXPECT_TRUE(same_bits(mex_testing::real_values(call.result()), expected));
    EXPECT_EQ(Uniform(), next);
  }
}

TEST_F(Command, SameBitsOnAnyThreadsAndAfterTheSameSeed) {
  Arrays a;
  same_on_any_threads("genrandn", 1, {a.scalar(1000), a.scalar(1000)});
}

TEST_F(Command, Refusals) {
  Arrays a;
  const char usage[] = "Usage: x = genrandn(n), genrandn(m, n, ...) or genrandn([m n ...])";
  std::vector<Refused> cases = {{"two results", 2, {a.scalar(2)}, usage}};
  for (auto& bad : bad_sizes(a, {}))
    cases.push_back({bad.second.c_str(), 1, bad.first, bad.second});
  for (auto& bad : bad_class_names(a, {a.scalar(3)}))
    cases.push_back({"class name " + std::to_string(cases.size()), 1, bad.first, bad.second});
  refuses("genrandn", cases);
}

}  // namespace
