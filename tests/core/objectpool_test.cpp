/*
 * Tests the shared block pool behind zt::TakePooledBlock, zt::GivePooledBlock and
 * zt::PooledAllocator. One test keeps many blocks alive at once and checks alignment and spacing;
 * the other has several threads take and give blocks while each verifies its own contents. A block
 * goes back with the size it was taken with.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "core/objectpool.h"

namespace {

TEST(ObjectPool, LiveBlocksAreAlignedAndApartWhateverTheirSize) {
    std::map<std::uintptr_t, std::size_t> taken;
    for (int round = 0; round < 300; ++round) {
        for (std::size_t bytes : {1u, 16u, 17u, 240u, 1024u, 1025u, 5000u}) {
            void* block = zt::TakePooledBlock(bytes);
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % zt::kPooledAlignment, 0u);
            // The block must be writable over the whole requested length, not just at its start.
            std::memset(block, 0xA5, bytes);
            taken.emplace(reinterpret_cast<std::uintptr_t>(block), bytes);
        }
    }
    std::uintptr_t end = 0;
    for (const auto& [start, bytes] : taken) {
        EXPECT_GE(start, end);
        end = start + bytes;
    }
    for (const auto& [start, bytes] : taken) zt::GivePooledBlock(reinterpret_cast<void*>(start), bytes);
}

// Objects are made on one thread and let go on another (Auto Layout's worker, an undo record
// dropped later): no block may be handed to two owners at once.
TEST(ObjectPool, ThreadsTakingAndGivingNeverShareABlock) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    std::vector<std::thread> threads;
    std::vector<int> clashes(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &clashes] {
            std::vector<std::shared_ptr<std::array<int, 40>>> held;
            for (int round = 0; round < kRounds; ++round) {
                auto object = std::allocate_shared<std::array<int, 40>>(zt::PooledAllocator<std::array<int, 40>>{});
                // Each thread writes its own number range: thread 3 uses 6000 to 7999, and
                // dividing by 2000 gives 3 back. A foreign number, or a front that differs from
                // the back, reveals a second owner.
                object->fill(t * kRounds + round);
                held.push_back(std::move(object));
                // At 51 objects the oldest 25 go, so blocks are freed and retaken throughout.
                if (held.size() > 50) held.erase(held.begin(), held.begin() + 25);
                for (const auto& kept : held)
                    if (kept->front() != kept->back() || kept->front() / kRounds != t) ++clashes[t];
            }
        });
    }
    // The counters are read only after the joins, so they need no lock.
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(clashes[t], 0) << t;
}

}  // namespace
