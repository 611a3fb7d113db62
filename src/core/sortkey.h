#pragma once
// The key that orders a song list: tick × 200 + stave step + 300.

#include <cstdint>

namespace zt {

// Computed modulo 2^64 and compared unsigned, so that a song of any realistic length never
// wraps, while an object at tick -2 or below still sorts after every object at a
// non-negative tick and one without a pitch at tick -1 sorts just before tick 0.
using SortKey = std::uint64_t;

constexpr SortKey MakeSortKey(std::int64_t tick, std::int64_t tone) {
    return static_cast<SortKey>(tick * 200 + tone + 300);
}

}  // namespace zt
