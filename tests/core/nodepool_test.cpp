/*
 * Exercises zt::NodePool both as a raw memory resource and as the store behind std::pmr
 * containers. Blocks are taken with a size and an alignment, and the same two values go back with
 * them on release. The checks move from the layout of live blocks, through reuse of freed ones, to
 * containers that grow and erase.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory_resource>
#include <set>
#include <string>
#include <unordered_map>

#include "core/nodepool.h"

namespace {

bool AlignedTo(const void* block, std::size_t alignment) {
    return reinterpret_cast<std::uintptr_t>(block) % alignment == 0;
}

TEST(NodePool, BlocksDoNotOverlapAndAreAligned) {
    zt::NodePool pool;
    std::map<std::uintptr_t, std::size_t> taken;
    // Sizes of every pooled class and past it, over more than one chunk.
    for (int round = 0; round < 200; ++round) {
        // One round asks for 4859 bytes, so 200 rounds hold 971800 bytes at once.
        for (std::size_t bytes : {1u, 8u, 24u, 56u, 57u, 200u, 256u, 257u, 4000u}) {
            void* block = pool.allocate(bytes, alignof(void*));
            ASSERT_TRUE(AlignedTo(block, alignof(void*)));
            taken.emplace(reinterpret_cast<std::uintptr_t>(block), bytes);
        }
    }
    std::uintptr_t end = 0;
    // The map is ordered by address, so a block needs comparing only with the end of the one
    // before it.
    for (const auto& [start, bytes] : taken) {
        EXPECT_GE(start, end);
        end = start + bytes;
    }
    for (const auto& [start, bytes] : taken) pool.deallocate(reinterpret_cast<void*>(start), bytes, alignof(void*));
}

TEST(NodePool, ABlockHandedBackIsTakenAgainBySizeOnly) {
    zt::NodePool pool;
    void* small = pool.allocate(24, 8);
    void* node = pool.allocate(56, 8);
    // The 24-byte block is freed last, so a pool that handed out the latest freed block whatever
    // its size would return small for the 56-byte request.
    pool.deallocate(node, 56, 8);
    pool.deallocate(small, 24, 8);
    EXPECT_EQ(pool.allocate(56, 8), node);
    EXPECT_EQ(pool.allocate(24, 8), small);
    // A wider alignment than the pool's is met apart.
    void* wide = pool.allocate(32, 64);
    EXPECT_TRUE(AlignedTo(wide, 64));
    pool.deallocate(wide, 32, 64);
}

TEST(NodePool, ContainersKeepTheirEntriesThroughGrowthAndErasure) {
    // Declared before the containers and so destroyed after them: their nodes go back to a pool
    // that still exists.
    zt::NodePool pool;
    std::pmr::multimap<std::uint64_t, std::pmr::string> entries(&pool);
    std::pmr::unordered_multimap<int, std::uint64_t> index(&pool);
    for (int i = 0; i < 20000; ++i) {
        entries.emplace(static_cast<std::uint64_t>(i % 97),
                        std::pmr::string(std::to_string(i) + " a longer text", &pool));
        index.emplace(i, static_cast<std::uint64_t>(i));
    }
    for (auto it = entries.begin(); it != entries.end();)
        it = (std::stoi(std::string(it->second)) % 3 == 0) ? entries.erase(it) : std::next(it);
    for (int i = 0; i < 20000; i += 2) index.erase(i);
    for (int i = 20000; i < 30000; ++i) index.emplace(i, static_cast<std::uint64_t>(i));
    EXPECT_EQ(index.size(), 20000u);
    std::set<int> left;
    for (const auto& [key, text] : entries) {
        const int number = std::stoi(std::string(text));
        EXPECT_EQ(static_cast<std::uint64_t>(number % 97), key);
        EXPECT_NE(number % 3, 0);
        left.insert(number);
    }
    // 0 to 19998 holds 6667 multiples of 3, which leaves 13333 numbers.
    EXPECT_EQ(left.size(), 20000u - 6667u);
    for (int i = 1; i < 30000; i += 2) EXPECT_EQ(index.find(i)->second, static_cast<std::uint64_t>(i));
}

}  // namespace
