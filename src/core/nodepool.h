#pragma once
// A memory resource for the nodes of a long-lived container of many small entries, such as a
// song's object list: blocks are carved from large chunks, a freed block waits on a list of
// its size for the next one, and the chunks go back together when the pool goes. Taking or
// handing back a node is a few instructions, where a general pool searches its chunks for
// every block handed back. Not for use from several threads at once.

#include <array>
#include <cstddef>
#include <memory_resource>

namespace zt {

class NodePool : public std::pmr::memory_resource {
public:
    // Blocks up to this size, and aligned to no more than a pointer, are pooled; others are
    // passed to the global heap as they come.
    static constexpr std::size_t kLargestPooled = 256;

    NodePool() = default;
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;
    ~NodePool() override;

private:
    static constexpr std::size_t kStep = alignof(void*);
    static constexpr std::size_t kFirstChunk = std::size_t{16} << 10;
    static constexpr std::size_t kLargestChunk = std::size_t{1} << 20;

    struct FreeBlock {
        FreeBlock* next;
    };
    struct Chunk {
        Chunk* previous;
        std::size_t size;
    };

    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    static bool Pooled(std::size_t bytes, std::size_t alignment) {
        return bytes <= kLargestPooled && alignment <= kStep;
    }
    static std::size_t ClassOf(std::size_t bytes) { return (bytes + kStep - 1) / kStep; }
    void TakeChunk();

    std::array<FreeBlock*, kLargestPooled / kStep + 1> m_free{};
    char* m_cursor = nullptr;
    char* m_end = nullptr;
    Chunk* m_chunks = nullptr;
    std::size_t m_nextChunk = kFirstChunk;
};

}  // namespace zt
