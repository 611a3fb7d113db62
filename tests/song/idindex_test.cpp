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

// An index filled to its limit holds long runs that wrap past the array's end: each erasure
// moves later entries back into the hole, and every entry left must stay reachable, the
// erased ones gone, whatever the order of erasing.
TEST(IdIndex, EntriesStayReachableAsFullRunsAreErased) {
    constexpr int kCount = 3072;
    IdIndex<int> index;
    index.Reserve(kCount);
    std::vector<int> ids;
    for (int id = 1; id <= kCount; ++id) {
        // Neighbouring ids and a few far apart, as a song's objects carry.
        const int spread = id % 5 == 0 ? id * 7919 : id;
        index.Insert(spread, spread);
        ids.push_back(spread);
    }
    std::shuffle(ids.begin(), ids.end(), std::mt19937(11));
    for (std::size_t erased = 0; erased < ids.size(); ++erased) {
        ASSERT_TRUE(index.EraseIf(ids[erased], [](int) { return true; })) << erased;
        if (erased % 97 != 0) continue;
        for (std::size_t left = erased + 1; left < ids.size(); ++left)
            ASSERT_EQ(ValuesOf(index, ids[left]), std::vector<int>{ids[left]}) << erased << " " << left;
        for (std::size_t gone = 0; gone <= erased; ++gone) ASSERT_TRUE(ValuesOf(index, ids[gone]).empty()) << gone;
    }
    EXPECT_EQ(index.Size(), 0u);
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
