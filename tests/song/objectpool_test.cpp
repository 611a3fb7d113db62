// The model's block pool: blocks come back for reuse by size, and objects made through it
// live and die as made-shared ones do.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

#include "song/objectpool.h"

namespace {

TEST(ObjectPoolTest, FreedBlocksServeTheirSizeAgainAndManyBlocksStayApartAndAligned) {
    void* block = zt::AllocatePooled(376);
    zt::FreePooled(block, 376);
    EXPECT_EQ(zt::AllocatePooled(380), block) << "the same size class";
    void* other = zt::AllocatePooled(200);
    EXPECT_NE(other, block);
    zt::FreePooled(block, 380);
    zt::FreePooled(other, 200);

    // More than a chunk's worth, with a large block in between that bypasses the pool.
    std::vector<void*> blocks;
    for (int i = 0; i < 400; ++i) blocks.push_back(zt::AllocatePooled(392));
    void* large = zt::AllocatePooled(4096);
    std::set<std::uintptr_t> starts;
    for (void* each : blocks) {
        const auto start = reinterpret_cast<std::uintptr_t>(each);
        EXPECT_EQ(start % alignof(std::max_align_t), 0u);
        starts.insert(start);
    }
    ASSERT_EQ(starts.size(), blocks.size());
    for (auto it = std::next(starts.begin()); it != starts.end(); ++it) EXPECT_GE(*it - *std::prev(it), 392u);
    zt::FreePooled(large, 4096);
    for (void* each : blocks) zt::FreePooled(each, 392);
}

struct Counted : std::enable_shared_from_this<Counted> {
    explicit Counted(int& alive) : alive(alive) { ++alive; }
    ~Counted() { --alive; }
    int& alive;
};

TEST(ObjectPoolTest, PooledObjectsKnowThemselvesAndOutliveNoWeakReference) {
    int alive = 0;
    auto object = zt::MakePooled<Counted>(alive);
    EXPECT_EQ(object->shared_from_this(), object);
    std::weak_ptr<Counted> weak = object;
    object.reset();
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(weak.expired());
}

}  // namespace
