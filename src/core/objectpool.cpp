#include "core/objectpool.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>

namespace zt {

namespace {

// The address sanitizer finds a use after the end only of blocks the heap hands back.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kFirstChunk = std::size_t{64} << 10;
constexpr std::size_t kLargestChunk = std::size_t{1} << 20;

struct FreeBlock {
    FreeBlock* next;
};

class ObjectPool {
public:
    void* Take(std::size_t sizeClass) {
        Lock lock(m_busy);
        if (FreeBlock* block = m_free[sizeClass]) {
            m_free[sizeClass] = block->next;
            return block;
        }
        const std::size_t size = sizeClass * kPooledAlignment;
        if (static_cast<std::size_t>(m_end - m_cursor) < size) TakeChunk();
        void* block = m_cursor;
        m_cursor += size;
        return block;
    }

    void Give(void* block, std::size_t sizeClass) noexcept {
        Lock lock(m_busy);
        m_free[sizeClass] = new (block) FreeBlock{m_free[sizeClass]};
    }

private:
    // Held for a few instructions only: a spin costs less than a mutex's call.
    class Lock {
    public:
        explicit Lock(std::atomic_flag& busy) : m_busy(busy) {
            while (m_busy.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
        }
        ~Lock() { m_busy.clear(std::memory_order_release); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        std::atomic_flag& m_busy;
    };

    void TakeChunk() {
        // Each chunk twice the last, up to a size a long song fills in a few dozen; the rest
        // of the last one is left unused. Chunks are never handed back.
        const std::size_t size = m_nextChunk;
        m_nextChunk = std::min(2 * m_nextChunk, kLargestChunk);
        m_cursor = static_cast<char*>(::operator new(size, std::align_val_t{kPooledAlignment}));
        m_end = m_cursor + size;
    }

    std::atomic_flag m_busy;
    std::array<FreeBlock*, kLargestPooledBlock / kPooledAlignment + 1> m_free{};
    char* m_cursor = nullptr;
    char* m_end = nullptr;
    std::size_t m_nextChunk = kFirstChunk;
};

// Made on first use and never destroyed: objects may be let go during the process's exit, after
// static destructors have run.
ObjectPool& Pool() {
    static auto* pool = new ObjectPool;
    return *pool;
}

std::size_t SizeClass(std::size_t bytes) {
    return (std::max<std::size_t>(bytes, 1) + kPooledAlignment - 1) / kPooledAlignment;
}

}  // namespace

void* TakePooledBlock(std::size_t bytes) {
    if (!kPooled || bytes > kLargestPooledBlock) return ::operator new(bytes, std::align_val_t{kPooledAlignment});
    return Pool().Take(SizeClass(bytes));
}

void GivePooledBlock(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (!kPooled || bytes > kLargestPooledBlock) {
        ::operator delete(block, std::align_val_t{kPooledAlignment});
        return;
    }
    Pool().Give(block, SizeClass(bytes));
}

}  // namespace zt
