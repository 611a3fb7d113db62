#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "core/fetchahead.h"

namespace {

// Every element once, in order, whether the range is shorter or longer than the look-ahead,
// for a range of pointers, one whose elements lead to objects through a member, and one
// that only walks forward.
TEST(FetchingAhead, GivesEveryElementInOrder) {
    for (int count : {0, 1, 5, 6, 7, 40}) {
        std::vector<int> values(static_cast<std::size_t>(count));
        std::vector<int*> pointers;
        std::map<int, std::shared_ptr<int>> byKey;
        std::list<int*> forward;
        for (int i = 0; i < count; ++i) {
            values[static_cast<std::size_t>(i)] = i;
            pointers.push_back(&values[static_cast<std::size_t>(i)]);
            byKey.emplace(i, std::make_shared<int>(i));
            forward.push_back(&values[static_cast<std::size_t>(i)]);
        }
        std::vector<int> seen;
        for (int* value : zt::FetchingAhead(pointers, sizeof(int), [](int* at) { return at; })) seen.push_back(*value);
        for (const auto& [key, value] : zt::FetchingAhead(byKey, sizeof(int), [](const auto& entry) {
                 return entry.second.get();
             })) {
            seen.push_back(*value);
        }
        for (int* value : zt::FetchingAhead(forward, sizeof(int), [](int* at) { return at; })) seen.push_back(*value);
        std::vector<int> expected;
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < count; ++i) expected.push_back(i);
        }
        EXPECT_EQ(seen, expected) << count << " elements";
    }
}

// A range made for the loop lives as long as the loop; a span given by value is kept, not
// referred to.
TEST(FetchingAhead, KeepsARangeMadeForTheLoop) {
    const auto make = [] {
        std::vector<std::unique_ptr<int>> owned;
        for (int i = 0; i < 20; ++i) owned.push_back(std::make_unique<int>(i));
        return owned;
    };
    int sum = 0;
    for (const auto& value : zt::FetchingAhead(make(), sizeof(int), [](const auto& at) { return at.get(); })) {
        sum += *value;
    }
    EXPECT_EQ(sum, 190);

    std::vector<int> values{1, 2, 3, 4, 5, 6, 7, 8};
    const auto spanOf = [&values] {
        std::span<const int> whole(values);
        return zt::FetchingAhead(std::move(whole), sizeof(int), [](const int& at) { return &at; });
    };
    sum = 0;
    for (int value : spanOf()) sum += value;
    EXPECT_EQ(sum, 36);
}

}  // namespace
