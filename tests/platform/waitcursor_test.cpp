// The wait cursor shows while a guard lives, nests, and goes on every way out.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/kit/waitcursor.h"

namespace {

using owl::TWaitCursor;

TEST(WaitCursor, ShowsUntilTheOutermostGuardEnds) {
    ASSERT_FALSE(TWaitCursor::IsShown());
    {
        TWaitCursor outer;
        EXPECT_TRUE(TWaitCursor::IsShown());
        {
            TWaitCursor inner;
            EXPECT_TRUE(TWaitCursor::IsShown());
        }
        EXPECT_TRUE(TWaitCursor::IsShown());
    }
    EXPECT_FALSE(TWaitCursor::IsShown());
}

TEST(WaitCursor, GoesWhenTheGuardedWorkThrows) {
    EXPECT_THROW(
        {
            TWaitCursor wait;
            throw std::runtime_error("layout failed");
        },
        std::runtime_error);
    EXPECT_FALSE(TWaitCursor::IsShown());
}

}  // namespace
