#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "song/idindex.h"

namespace {

std::vector<int> ValuesOf(const IdIndex<int>& index, int id) {
    std::vector<int> values;
    index.ForEachOf(id, [&values](int value) { values.push_back(value); });
    std::sort(values.begin(), values.end());
    return values;
}

// Ids shared by several entries, inserts and erasures mixed through growth and past many
// erased slots: the index answers what a map of the same entries answers.
TEST(IdIndex, AnswersAsAMultimapThroughGrowthAndErasure) {
    IdIndex<int> index;
    std::multimap<int, int> expected;
    std::mt19937 random(7);
    for (int step = 0; step < 60000; ++step) {
        const int id = static_cast<int>(random() % 3000) - 5;
        if (random() % 3 != 0 || expected.empty()) {
            index.Insert(id, step);
            expected.emplace(id, step);
            continue;
        }
        auto [first, last] = expected.equal_range(id);
        if (first == last) {
            EXPECT_FALSE(index.EraseIf(id, [](int) { return true; }));
            continue;
        }
        const int value = std::next(first, static_cast<long>(random() % std::distance(first, last)))->second;
        // Half by the id, half by a walk as for an entry whose id changed.
        const bool erased = step % 2 ? index.EraseIf(id, [value](int v) { return v == value; })
                                     : index.EraseAnyIf([value](int v) { return v == value; });
        ASSERT_TRUE(erased) << step;
        expected.erase(std::find_if(first, last, [value](const auto& item) { return item.second == value; }));
    }
    ASSERT_EQ(index.Size(), expected.size());
    for (int id = -5; id < 2995; ++id) {
        std::vector<int> values;
        for (auto [it, end] = expected.equal_range(id); it != end; ++it) values.push_back(it->second);
        std::sort(values.begin(), values.end());
        ASSERT_EQ(ValuesOf(index, id), values) << id;
    }
}

TEST(IdIndex, EmptyAnswersNothing) {
    IdIndex<int> index;
    EXPECT_TRUE(ValuesOf(index, 1).empty());
    EXPECT_FALSE(index.EraseIf(1, [](int) { return true; }));
    EXPECT_FALSE(index.EraseAnyIf([](int) { return true; }));
    index.Reserve(100);
    index.Insert(1, 10);
    EXPECT_EQ(ValuesOf(index, 1), std::vector<int>{10});
}

}  // namespace
