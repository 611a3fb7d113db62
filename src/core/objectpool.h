#pragma once
// Blocks for the objects a long song makes by the ten thousand (its notes, each with its shared
// count): carved from large chunks, a freed block waits on a list of its size for the next
// one, so that taking or handing one back is a few instructions where the heap searches and
// splits. The blocks stay the pool's for the life of the process, for the next song, as the
// program's heap keeps its reserve. Safe from any thread: an object may be let go by a worker,
// or by an undo record or the clipboard long after its song. Under the address sanitizer every
// block comes from the heap, so that a use after the end is still caught.

#include <cstddef>
#include <new>

namespace zt {

// For blocks up to kLargestPooledBlock bytes aligned to no more than kPooledAlignment; larger
// ones come from the heap as they are asked for.
inline constexpr std::size_t kPooledAlignment = 16;
inline constexpr std::size_t kLargestPooledBlock = 1024;
[[nodiscard]] void* TakePooledBlock(std::size_t bytes);
// The size must be the one the block was taken with.
void GivePooledBlock(void* block, std::size_t bytes) noexcept;

// For std::allocate_shared: the object and its shared count in one pooled block.
template <class T>
struct PooledAllocator {
    static_assert(alignof(T) <= kPooledAlignment, "the pool aligns its blocks to 16 bytes");
    using value_type = T;

    PooledAllocator() = default;
    template <class U>
    PooledAllocator(const PooledAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)

    [[nodiscard]] T* allocate(std::size_t count) {
        if (count > kLargestPooledBlock / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(TakePooledBlock(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept { GivePooledBlock(block, count * sizeof(T)); }

    template <class U>
    bool operator==(const PooledAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace zt
