// A long run's order: every place answered as a plain vector of the same edits has it, while
// blocks fill, split and empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "song/runorder.h"

namespace {

// The run against the vector it stands for: each item's rank and the item at each rank.
void ExpectSameOrder(const RunOrder<int>& run, const std::vector<int>& expected) {
    ASSERT_EQ(run.size(), expected.size());
    for (std::size_t rank = 0; rank < expected.size(); ++rank) {
        ASSERT_EQ(run.RankOf(expected[rank]), rank) << expected[rank];
        ASSERT_EQ(run.At(rank), expected[rank]) << rank;
    }
    if (!expected.empty()) {
        EXPECT_EQ(run.Back(), expected.back());
    }
}

TEST(RunOrderTest, PlacesFollowEveryEditAcrossBlocks) {
    RunOrder<int> run;
    std::vector<int> expected;
    int next = 0;
    for (; next < 1000; ++next) {
        run.PushBack(next);
        expected.push_back(next);
    }
    ExpectSameOrder(run, expected);
    // Many after one entry (its block splits again and again), and at the front.
    for (int i = 0; i < 700; ++i, ++next) {
        run.InsertAfter(500, next);
        expected.insert(std::find(expected.begin(), expected.end(), 500) + 1, next);
        if (i % 3 == 0) {
            run.PushFront(-next);
            expected.insert(expected.begin(), -next);
        }
    }
    ExpectSameOrder(run, expected);
    // Out of the middle, from both ends (blocks empty and go) and one not in the run.
    std::uint32_t state = 11;
    while (expected.size() > 300) {
        state = state * 1664525u + 1013904223u;
        const std::size_t at = (state >> 8) % expected.size();
        const std::size_t place = expected.size() % 3 == 0 ? 0 : expected.size() % 3 == 1 ? expected.size() - 1 : at;
        ASSERT_TRUE(run.Erase(expected[place]));
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(place));
    }
    EXPECT_FALSE(run.Erase(-1));
    EXPECT_EQ(run.RankOf(-1), run.size());
    ExpectSameOrder(run, expected);
    for (const int item : std::vector<int>(expected)) ASSERT_TRUE(run.Erase(item));
    EXPECT_TRUE(run.empty());
    run.PushFront(7);
    ExpectSameOrder(run, {7});
}

}  // namespace
