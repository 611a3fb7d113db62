#pragma once
// A move by whole bars and a number of ticks; the object keeps its offset within its bar.

#include <cstdint>

struct PositionDelta {
    std::int32_t bars = 0;
    std::int32_t ticks = 0;
};
