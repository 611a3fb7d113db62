#include "core/nodepool.h"

#include <algorithm>
#include <new>

namespace zt {

namespace {

constexpr bool OverAligned(std::size_t alignment) {
    return alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__;
}

}  // namespace

NodePool::~NodePool() {
    while (m_chunks) {
        Chunk* chunk = m_chunks;
        m_chunks = chunk->previous;
        ::operator delete(chunk);
    }
}

void* NodePool::do_allocate(std::size_t bytes, std::size_t alignment) {
    if (!Pooled(bytes, alignment))
        return OverAligned(alignment) ? ::operator new (bytes, std::align_val_t{alignment}) : ::operator new(bytes);
    const std::size_t sizeClass = ClassOf(std::max<std::size_t>(bytes, 1));
    if (FreeBlock* block = m_free[sizeClass]) {
        m_free[sizeClass] = block->next;
        return block;
    }
    const std::size_t size = sizeClass * kStep;
    if (static_cast<std::size_t>(m_end - m_cursor) < size) TakeChunk();
    void* block = m_cursor;
    m_cursor += size;
    return block;
}

void NodePool::do_deallocate(void* block, std::size_t bytes, std::size_t alignment) {
    if (!Pooled(bytes, alignment)) {
        // Unsized: not every compiler declares the sized forms by default.
        if (OverAligned(alignment))
            ::operator delete (block, std::align_val_t{alignment});
        else
            ::operator delete(block);
        return;
    }
    const std::size_t sizeClass = ClassOf(std::max<std::size_t>(bytes, 1));
    m_free[sizeClass] = new (block) FreeBlock{m_free[sizeClass]};
}

void NodePool::TakeChunk() {
    // Each chunk twice the last, up to a size that a long song fills in a few dozen: few
    // calls on the heap, and a short list's pool stays small. The rest of the last chunk
    // is left unused.
    const std::size_t chunkSize = m_nextChunk;
    m_nextChunk = std::min(2 * m_nextChunk, kLargestChunk);
    auto* chunk = static_cast<Chunk*>(::operator new(chunkSize));
    *chunk = {m_chunks, chunkSize};
    m_chunks = chunk;
    m_cursor = reinterpret_cast<char*>(chunk) + sizeof(Chunk);
    m_end = reinterpret_cast<char*>(chunk) + chunkSize;
}

}  // namespace zt
