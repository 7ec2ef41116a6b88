// The invdigamma command through our host: loggamma.h's invdigamma element
// for element in every shape, and every refusal.

#include <gtest/gtest.h>

#include "accurate/loggamma.h"
#include "elementwise_testing.h"

namespace {

class InvdigammaCommand : public ::testing::Test {
 protected:
  std::size_t live_before = mexhost::live_blocks();
  // Nothing a call obtained outlives it but its result.
  void TearDown() override { EXPECT_EQ(mexhost::live_blocks(), live_before); }
};

TEST_F(InvdigammaCommand, IsTheLibraryFunctionElementForElement) {
  elementwise_testing::expect_unary_command("invdigamma", invdigamma);
}

TEST_F(InvdigammaCommand, RefusesWithItsMessagesInOrder) {
  elementwise_testing::expect_usage_refusals("invdigamma", 1, 1, "Usage: x = invdigamma(y)");
  elementwise_testing::expect_argument_refusals("invdigamma", 1, 1);
}

}  // namespace
