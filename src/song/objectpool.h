#pragma once
// Blocks for the song model's many small objects. Notes, events and connectors are made and
// dropped by the ten thousand when a song is read or replaced; blocks of one size come from a
// free list filled from large chunks, which costs a pop and a push where the general heap
// sorts and merges its free memory. Blocks are kept for reuse and never handed back.

#include <cstddef>
#include <memory>
#include <utility>

namespace zt {

// Blocks of up to 1 KB are pooled; larger ones come from the general heap. Any thread.
void* AllocatePooled(std::size_t bytes);
void FreePooled(void* block, std::size_t bytes) noexcept;

// For std::allocate_shared: the object and its control block share one pooled block.
template <typename T>
class PoolAllocator {
public:
    using value_type = T;

    PoolAllocator() = default;
    template <typename U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) { return static_cast<T*>(AllocatePooled(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { FreePooled(block, count * sizeof(T)); }

    template <typename U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

// std::make_shared with the block from the pool.
template <typename T, typename... Args>
std::shared_ptr<T> MakePooled(Args&&... args) {
    return std::allocate_shared<T>(PoolAllocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace zt
