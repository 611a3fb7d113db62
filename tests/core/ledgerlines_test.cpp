#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ledgerlines.h"

namespace {

// Onsets a step of ticks apart on the given steps (single heads), each weighing the given far
// weight, weighed as sweeps at a crotchet of 240.
std::vector<int> Weighed(const std::vector<int>& steps, int every, const std::vector<int>& weights) {
    std::vector<zt::FarOnset> onsets;
    for (std::size_t n = 0; n < steps.size(); ++n)
        onsets.push_back({static_cast<int>(n) * every, steps[n], steps[n], weights[n]});
    zt::WeighSweeps(onsets, 240);
    std::vector<int> result;
    for (const auto& onset : onsets) result.push_back(onset.weight);
    return result;
}

TEST(LedgerLines, ASweepsFarHeadsWeighMoreTheQuickerItGoes) {
    struct Case {
        const char* name;
        std::vector<int> steps;
        int every;
        std::vector<int> weights;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"32nds", {37, 39, 42, 44, 47, 53}, 30, {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 4}},
        {"semiquavers", {37, 39, 42, 44, 47, 53}, 60, {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 4}},
        {"quavers", {37, 39, 42, 44, 47, 55}, 120, {0, 0, 0, 0, 0, 2}, {0, 0, 0, 0, 0, 4}},
        {"crotchets", {37, 39, 42, 44, 47, 55}, 240, {0, 0, 0, 0, 0, 2}, {0, 0, 0, 0, 0, 2}},
        {"down from far", {53, 47, 44, 42}, 30, {1, 0, 0, 0}, {4, 0, 0, 0}},
        {"three onsets", {42, 47, 53}, 30, {0, 0, 1}, {0, 0, 1}},
        {"within an octave", {47, 49, 51, 53}, 30, {0, 0, 0, 1}, {0, 0, 0, 1}},
        {"turning back", {49, 51, 49, 53, 51}, 30, {0, 0, 0, 1, 0}, {0, 0, 0, 1, 0}},
        // Up to the top and down again: the top belongs to both sweeps.
        {"up and down", {42, 44, 47, 53, 47, 44, 42}, 60, {0, 0, 0, 1, 0, 0, 0}, {0, 0, 0, 4, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Weighed(c.steps, c.every, c.weights), c.expected);
    }
}

// A chord weighs its heads beyond three ledger lines, but an octave only its nearer head.
TEST(LedgerLines, AnOctaveWeighsItsNearerHead) {
    struct Case {
        const char* name;
        std::vector<int> steps;
        int expected;
    };
    const Case cases[] = {
        {"one head on the fourth line", {-12}, 1},
        {"its octave on the stave", {-12, -5}, 0},
        {"over the stave too", {12, 5}, 0},
        {"a sixth keeps both", {-12, -7}, 1},
        {"a third on the fourth and fifth", {12, 14}, 3},
        {"an octave both far out", {19, 12}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zt::FarChordWeight(c.steps), c.expected);
    }
}

}  // namespace
