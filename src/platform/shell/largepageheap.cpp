#include "platform/shell/largepageheap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace zt::platform {

namespace {

constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
constexpr std::uintptr_t kSmallPage = 4096;
// malloc's own default for what it asks of the system beyond a request.
constexpr int kDefaultTopPad = 128 * 1024;
// Blocks up to this size come from the heap and are reused there; larger ones are mapped
// apart, as malloc does by default only above 128 KiB.
constexpr int kMappedApart = 32 << 20;
// A block's header lies before it; its length counts the header's size field.
constexpr std::uintptr_t kChunkHeader = 2 * sizeof(std::size_t);

// Older systems refuse it; the pages then fault in when first used, as before.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

bool g_keptForReuse = false;
// The heap's start below its first large page, held so that no block is made there.
void* g_belowLargePages = nullptr;

std::uintptr_t Break() {
    return reinterpret_cast<std::uintptr_t>(sbrk(0));
}

// Below the first large page the heap can only be faulted in 4 KiB at a time: up to 2 MiB of
// it would be, block by block, through the start. One block that spans it from the top of
// what is in use keeps later blocks on the large pages; it is never touched, so never
// resident.
void HoldBelowLargePages(std::uintptr_t firstLargePage) {
    // The unused top of the heap ends at the break and is this long.
    const std::uintptr_t top = Break() - mallinfo2().keepcost;
    if (firstLargePage < top + 4 * kChunkHeader) return;
    void* block = std::malloc(firstLargePage - top - kChunkHeader / 2);
    // Made elsewhere than at the top, it holds nothing useful.
    if (reinterpret_cast<std::uintptr_t>(block) != top + kChunkHeader) {
        std::free(block);
        return;
    }
    g_belowLargePages = block;
}

}  // namespace

std::size_t ReserveLargePageHeap(std::size_t bytes) {
    if (bytes == 0 || bytes > static_cast<std::size_t>(INT_MAX)) return 0;
    const int size = static_cast<int>(bytes);
    // The next growth of the heap asks for the whole reserve at once, and no free gives
    // it back.
    if (mallopt(M_MMAP_THRESHOLD, kMappedApart) == 0 || mallopt(M_TRIM_THRESHOLD, INT_MAX) == 0 ||
        mallopt(M_TOP_PAD, size) == 0)
        return 0;
    // Every thread's blocks come from this one heap: a worker's edit, such as Auto Layout's,
    // would otherwise fill a heap of its own on small pages, mapped anew, beside the reserve.
    mallopt(M_ARENA_MAX, 1);
    const std::uintptr_t before = Break();
    // Larger than what is left at the heap's top, so that the heap grows now; volatile, as
    // a block freed unused may otherwise never be asked for.
    void* volatile block = std::malloc(kLargePage);
    if (block == nullptr) return 0;
    // Growing wrote the header of the heap's new top after the block: a large page range the
    // header lies in would be faulted in 4 KiB pages from then on, so the large pages begin
    // above it.
    const std::uintptr_t touched = reinterpret_cast<std::uintptr_t>(block) + malloc_usable_size(block) + kChunkHeader;
    std::free(block);
    mallopt(M_TOP_PAD, kDefaultTopPad);
    const std::uintptr_t after = Break();
    const std::uintptr_t start = (std::max(before, touched) + kLargePage - 1) & ~(kLargePage - 1);
    if (after <= start + kLargePage) return 0;
    const std::uintptr_t end = after & ~(kLargePage - 1);
    if (madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE) != 0) return 0;
    g_keptForReuse = true;
    HoldBelowLargePages(start);
    return end - start;
}

bool HeapKeptForReuse() {
    return g_keptForReuse;
}

void FaultInHeapAhead(std::size_t bytes) {
    if (!g_keptForReuse || bytes == 0) return;
    const std::uintptr_t end = Break();
    // The heap's unused top: blocks are made from its start.
    const std::uintptr_t top = (end - mallinfo2().keepcost) & ~(kSmallPage - 1);
    const std::uintptr_t last = std::min(end, top + bytes);
    // A large page at a time, so that a fault of another thread meanwhile waits for one at most.
    for (std::uintptr_t at = top; at < last;) {
        const std::uintptr_t next = std::min(last, (at + kLargePage) & ~(kLargePage - 1));
        if (madvise(reinterpret_cast<void*>(at), next - at, MADV_POPULATE_WRITE) != 0) return;
        at = next;
    }
}

}  // namespace zt::platform
