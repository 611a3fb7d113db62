#include "song/objectpool.h"

#include <array>
#include <mutex>
#include <new>
#include <vector>

namespace zt {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Pooling = false;  // the address checker must see every block come and go
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Pooling = false;
#else
constexpr bool Pooling = true;
#endif
#else
constexpr bool Pooling = true;
#endif

constexpr std::size_t Granule = alignof(std::max_align_t);
constexpr std::size_t LargestBlock = 1024;
constexpr std::size_t ChunkSize = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    std::mutex mutex;
    std::array<FreeBlock*, LargestBlock / Granule + 1> free{};
    char* rest = nullptr;
    std::size_t restSize = 0;
    std::vector<void*> chunks;
};

// Never destroyed: objects may still go after static destruction has begun.
Pools& ThePools() {
    static Pools* pools = new Pools;
    return *pools;
}

std::size_t SizeClass(std::size_t bytes) { return (bytes + Granule - 1) / Granule; }

}  // namespace

void* AllocatePooled(std::size_t bytes) {
    if (!Pooling || bytes == 0 || bytes > LargestBlock) return ::operator new(bytes);
    const std::size_t sizeClass = SizeClass(bytes);
    auto& pools = ThePools();
    std::lock_guard lock(pools.mutex);
    if (FreeBlock* block = pools.free[sizeClass]) {
        pools.free[sizeClass] = block->next;
        return block;
    }
    const std::size_t size = sizeClass * Granule;
    if (pools.restSize < size) {
        pools.chunks.reserve(pools.chunks.size() + 1);
        pools.rest = static_cast<char*>(::operator new(ChunkSize));
        pools.chunks.push_back(pools.rest);
        pools.restSize = ChunkSize;
    }
    void* block = pools.rest;
    pools.rest += size;
    pools.restSize -= size;
    return block;
}

void FreePooled(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (!Pooling || bytes == 0 || bytes > LargestBlock) {
        ::operator delete(block);
        return;
    }
    auto& pools = ThePools();
    std::lock_guard lock(pools.mutex);
    auto* entry = static_cast<FreeBlock*>(block);
    entry->next = pools.free[SizeClass(bytes)];
    pools.free[SizeClass(bytes)] = entry;
}

}  // namespace zt
