// The digamma command through our host: the library's digamma element for
// element in every shape, and every refusal.

#include <gtest/gtest.h>

#include "elementwise_testing.h"
#include "fast/util.h"

namespace {

class DigammaCommand : public ::testing::Test {
 protected:
  std::size_t live_before = mexhost::live_blocks();
  // Nothing a call obtained outlives it but its result.
  void TearDown() override { EXPECT_EQ(mexhost::live_blocks(), live_before); }
};

TEST_F(DigammaCommand, IsTheLibraryFunctionElementForElement) {
  elementwise_testing::expect_unary_command("digamma", digamma);
}

TEST_F(DigammaCommand, RefusesWithItsMessagesInOrder) {
  elementwise_testing::expect_usage_refusals("digamma", 1, 1, "Usage: y = digamma(x)");
  elementwise_testing::expect_argument_refusals("digamma", 1, 1);
}

}  // namespace
