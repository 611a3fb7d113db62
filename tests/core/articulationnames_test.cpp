// The articulation names of the note dialogs.
#include <gtest/gtest.h>

#include "core/articulationnames.h"

namespace zt {
namespace {

TEST(ArticulationNames, NamesAndValuesBothWays) {
    const std::vector<int> values = ListArticulations();
    ASSERT_EQ(values, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // Every listed value must survive the trip to its name and back, so two values sharing a name
    // would fail here.
    for (int value : values) EXPECT_EQ(ArticulationFromName(ArticulationName(value)), value);
    EXPECT_EQ(ArticulationName(1), "None");
    EXPECT_EQ(ArticulationName(6), "Tenuto");
    EXPECT_EQ(ArticulationName(7), "Invalid");
    EXPECT_EQ(ArticulationName(0), "Invalid");
    // An unknown name gives 0, which lies outside the listed 1 to 6.
    EXPECT_EQ(ArticulationFromName("tenuto"), 0) << "case matters";
    EXPECT_EQ(ArticulationFromName(""), 0);
}

TEST(ArticulationNames, NextWrapsAndRestartsFromUnknownValues) {
    EXPECT_EQ(NextArticulation(1), 2);
    EXPECT_EQ(NextArticulation(5), 6);
    // 6 is the last listed value, so the step wraps to 1.
    EXPECT_EQ(NextArticulation(6), 1);
    EXPECT_EQ(NextArticulation(9), 1);
    EXPECT_EQ(NextArticulation(0), 1);
}

}  // namespace
}  // namespace zt
