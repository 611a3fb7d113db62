// Notes that already stand on a tuplet's grid, told from notes written straight.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/tupletgrid.h"

namespace {

using zt::TupletRatio;

// Distances are ticks from the first note, and the written length times the ratio gives the step:
// 240 at 3:2 is 240 * 2 / 3 = 160. Septuplet steps are 60 * 4 / 7 = 34.29, so the marks round to
// 34, 69, 103 and so on, and the search must allow for that rounding. Written 120, both 3:2 and
// 6:4 step by 80; the six notes are expected to give 6:4.
TEST(TupletGrid, FindsTheTupletWhoseStepsTheNotesStandOn) {
    struct Case {
        const char* what;
        std::vector<int> distances;
        int written;
        std::optional<TupletRatio> expected;
    } cases[] = {
        {"crotchets on the triplet marks", {0, 160, 320}, 240, TupletRatio{3, 2}},
        {"the same run counted from its two ends", {0, 320}, 240, TupletRatio{3, 2}},
        {"two of a triplet still make the triplet", {0, 160}, 240, TupletRatio{3, 2}},
        {"six triplet quavers fill two crotchets", {0, 80, 160, 240, 320, 400}, 120, TupletRatio{6, 4}},
        {"quavers of a quintuplet", {0, 96, 192, 288, 384}, 120, TupletRatio{5, 4}},
        {"semiquavers of a septuplet, rounded to whole ticks", {0, 34, 69, 103, 137, 171, 206}, 60, TupletRatio{7, 4}},
        {"crotchets written straight", {0, 240, 480}, 240, std::nullopt},
        {"a crotchet and two quavers written straight", {0, 240, 360}, 240, std::nullopt},
        {"notes on no grid", {0, 100, 170}, 240, std::nullopt},
        {"four triplet crotchets are no whole run of triplets", {0, 160, 320, 480}, 240, TupletRatio{3, 2}},
        {"a note without length", {0, 160}, 0, std::nullopt},
        {"no notes", {}, 240, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(zt::FindTupletGrid(c.distances, c.written), c.expected) << c.what;
}

// Here the ratio is given and only checked, not searched for. A straight 240 is one and a half
// steps of 160, so it falls between the marks.
TEST(TupletGrid, NotesWrittenStraightAreNotOnTheGrid) {
    const std::vector<int> onGrid{0, 160, 320};
    const std::vector<int> straight{0, 240, 480};
    // Two crotchets apart is both two straight steps and three triplet steps: as written.
    const std::vector<int> ambiguous{0, 480};
    EXPECT_TRUE(zt::StandsOnTupletGrid(onGrid, 240, {3, 2}));
    EXPECT_FALSE(zt::StandsOnTupletGrid(straight, 240, {3, 2}));
    EXPECT_FALSE(zt::StandsOnTupletGrid(ambiguous, 240, {3, 2}));
    // At 5:4 the step is 240 * 4 / 5 = 192, which 160 misses.
    EXPECT_FALSE(zt::StandsOnTupletGrid(onGrid, 240, {5, 4})) << "another tuplet's grid";
    // A ratio of zero notes has no step length at all and must answer false.
    EXPECT_FALSE(zt::StandsOnTupletGrid(onGrid, 240, {0, 2}));
    EXPECT_FALSE(zt::StandsOnTupletGrid(onGrid, 240, {2, 2})) << "a ratio that squeezes nothing";
}

}  // namespace
