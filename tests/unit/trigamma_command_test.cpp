// The trigamma command through our host: the library's trigamma element for
// element in every shape, and every refusal.

#include <gtest/gtest.h>

#include "elementwise_testing.h"
#include "fast/util.h"

namespace {

class TrigammaCommand : public ::testing::Test {
 protected:
  std::size_t live_before = mexhost::live_blocks();
  // Nothing a call obtained outlives it but its result.
  void TearDown() override { EXPECT_EQ(mexhost::live_blocks(), live_before); }
};

TEST_F(TrigammaCommand, IsTheLibraryFunctionElementForElement) {
  elementwise_testing::expect_unary_command("trigamma", trigamma);
}

TEST_F(TrigammaCommand, RefusesWithItsMessagesInOrder) {
  elementwise_testing::expect_usage_refusals("trigamma", 1, 1, "Usage: y = trigamma(x)");
  elementwise_testing::expect_argument_refusals("trigamma", 1, 1);
}

}  // namespace
