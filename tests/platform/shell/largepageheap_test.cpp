// The heap reserve the program makes at its start.
#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <limits>
#include <string>
#include <vector>

#include "platform/shell/largepageheap.h"

namespace {

std::uintptr_t Break() {
    return reinterpret_cast<std::uintptr_t>(sbrk(0));
}

TEST(LargePageHeap, RefusesNothingAndMoreThanTheAllocatorCanBeToldOf) {
    EXPECT_EQ(zt::platform::ReserveLargePageHeap(0), 0u);
    EXPECT_EQ(zt::platform::ReserveLargePageHeap(std::size_t{std::numeric_limits<int>::max()} + 1), 0u);
}

// What is reserved stays the heap's: blocks come from it and the heap does not shrink when
// they go, so the next song finds its memory in place.
TEST(LargePageHeap, TheReserveStaysInTheHeapWhileBlocksComeAndGo) {
    constexpr std::size_t kReserve = std::size_t{64} << 20;
    constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
    const std::uintptr_t breakBefore = Break();
    const std::uintptr_t firstLargePage = (breakBefore + kLargePage - 1) & ~(kLargePage - 1);
    const std::size_t reserved = zt::platform::ReserveLargePageHeap(kReserve);
    // A sanitizer's allocator keeps no heap that grows in place.
    if (reserved == 0) GTEST_SKIP() << "the heap does not grow by its break here";
    // A block freed before may be reused wherever it lies; the small pages the reserve added
    // below the first large one are held.
    void* large = std::malloc(1 << 20);
    const auto at = reinterpret_cast<std::uintptr_t>(large);
    EXPECT_FALSE(at >= breakBefore && at < firstLargePage)
        << "new blocks lie on the large pages, not on the small ones below them";
    std::free(large);
    EXPECT_LE(reserved, kReserve + (std::size_t{2} << 20));
    EXPECT_GE(reserved, kReserve - (std::size_t{4} << 20));
    EXPECT_EQ(reserved % (std::size_t{2} << 20), 0u);
    const std::uintptr_t reservedBreak = Break();
    std::vector<void*> blocks;
    for (int i = 0; i < 1000; ++i) blocks.push_back(std::malloc(16 * 1024));
    EXPECT_EQ(Break(), reservedBreak) << "16 MB of blocks fit in the reserve";
    for (void* block : blocks) std::free(block);
    EXPECT_EQ(Break(), reservedBreak) << "freeing gives nothing back";
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The faults that touching each page of `bytes` at `at` costs.
long FaultsToTouch(char* at, std::size_t bytes) {
    const long before = MinorFaults();
    for (std::size_t offset = 0; offset < bytes; offset += 4096) static_cast<volatile char*>(at)[offset] = 1;
    return MinorFaults() - before;
}

// Whether the system lends a large page now to memory that asks for one.
bool LargePagesLent() {
    std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string text((std::istreambuf_iterator<char>(mode)), std::istreambuf_iterator<char>());
    if (text.find("[never]") != std::string::npos || text.empty()) return false;
    constexpr std::size_t kLargePage = std::size_t{2} << 20;
    void* mapped = mmap(nullptr, 2 * kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return false;
    const auto aligned = (reinterpret_cast<std::uintptr_t>(mapped) + kLargePage - 1) & ~(kLargePage - 1);
    bool lent = madvise(reinterpret_cast<void*>(aligned), kLargePage, MADV_HUGEPAGE) == 0 &&
                FaultsToTouch(reinterpret_cast<char*>(aligned), kLargePage) < 64;
    munmap(mapped, 2 * kLargePage);
    return lent;
}

// The reserve's first blocks are a large page's: the start's first megabytes of blocks fault
// in at once, not 4 KiB at a time. In a process of its own, where nothing reserved before.
TEST(LargePageHeap, TheFirstBlocksFaultInAsOneLargePage) {
    if (!LargePagesLent()) GTEST_SKIP() << "the system lends no large page now";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (zt::platform::ReserveLargePageHeap(std::size_t{64} << 20) == 0) std::_Exit(0);
            constexpr std::size_t kBlock = std::size_t{3} << 19;
            char* block = static_cast<char*>(std::malloc(kBlock));
            const long faults = FaultsToTouch(block, kBlock);
            std::fprintf(stderr, "%ld faults\n", faults);
            std::_Exit(faults < 64 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Whether the system faults memory in on request.
bool FaultsInOnRequest() {
    constexpr std::size_t kBytes = 4096;
    void* mapped = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return false;
    const bool done = madvise(mapped, kBytes, 23 /* MADV_POPULATE_WRITE */) == 0;
    munmap(mapped, kBytes);
    return done;
}

// What the program faults in ahead costs a first long load no fault, and a block that reaches
// into it keeps what it holds. In a process of its own, where nothing reserved before.
TEST(LargePageHeap, BlocksMadeFromWhatWasFaultedInAheadCostNoFault) {
    if (!FaultsInOnRequest()) GTEST_SKIP() << "the system faults in nothing on request";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (zt::platform::ReserveLargePageHeap(std::size_t{64} << 20) == 0) std::_Exit(0);
            // Its end shares a page with the top that is faulted in.
            constexpr std::size_t kHeld = 1000;
            auto* held = static_cast<unsigned char*>(std::malloc(kHeld));
            for (std::size_t i = 0; i < kHeld; ++i) held[i] = static_cast<unsigned char>(i | 1);
            zt::platform::FaultInHeapAhead(std::size_t{8} << 20);
            for (std::size_t i = 0; i < kHeld; ++i)
                if (held[i] != static_cast<unsigned char>(i | 1)) std::_Exit(2);
            constexpr std::size_t kBlock = std::size_t{6} << 20;
            const long faults = FaultsToTouch(static_cast<char*>(std::malloc(kBlock)), kBlock);
            std::fprintf(stderr, "%ld faults\n", faults);
            std::_Exit(faults == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// How many heaps malloc keeps: the main one, and one for each thread that found it busy.
int HeapCount() {
    char* text = nullptr;
    std::size_t length = 0;
    FILE* out = open_memstream(&text, &length);
    if (!out) return -1;
    malloc_info(0, out);
    std::fclose(out);
    int count = 0;
    for (std::string info(text, length); info.find("<heap nr=") != std::string::npos;) {
        info.erase(0, info.find("<heap nr=") + 1);
        ++count;
    }
    std::free(text);
    return count;
}

// A worker's blocks come from the reserve as the starting thread's do: Auto Layout runs on one.
TEST(LargePageHeap, AWorkerThreadTakesItsBlocksFromTheReserve) {
    if (HeapCount() != 1) GTEST_SKIP() << "a thread before made a heap of its own";
    if (!zt::platform::HeapKeptForReuse() && zt::platform::ReserveLargePageHeap(std::size_t{64} << 20) == 0)
        GTEST_SKIP() << "the heap does not grow by its break here";
    const std::uintptr_t heapStart = reinterpret_cast<std::uintptr_t>(std::malloc(64));
    std::free(reinterpret_cast<void*>(heapStart));
    const auto block = std::async(std::launch::async, [] {
                           void* made = std::malloc(256);
                           const auto at = reinterpret_cast<std::uintptr_t>(made);
                           std::free(made);
                           return at;
                       }).get();
    EXPECT_LT(block, Break());
    EXPECT_GT(block + (std::uintptr_t{2} << 30), heapStart) << "the worker's block lies in the program's heap";
    EXPECT_EQ(HeapCount(), 1);
}

}  // namespace
