#pragma once
// The arguments of the quantise operations of the notation objects: the Quantise command's
// grid snapping, and the audio and visual quantising steps of the automatic layout.

#include <cstdint>

// Duration modes of QuantiseRequest, as the "Note Lengths" choice of the Quantise dialog.
inline constexpr int kQuantiseLeaveLength = 0;
inline constexpr int kQuantiseToNearestNote = 1;
inline constexpr int kQuantiseToGrid = 2;

struct QuantiseRequest {
    std::int32_t grid = 0;   // ticks; 0 or less: no grid
    bool moveStart = false;  // snap the start to the grid
    std::int32_t durationMode = kQuantiseLeaveLength;
};

struct SmartQuantiseRequest {
    bool automatic = false;       // the grid is chosen per note from its length
    std::int32_t grid = 0;        // ticks, used when automatic is clear
    std::int32_t dotsOrTies = 0;  // 0 prefer dotted notes, 1 prefer tied notes
    std::int32_t staccato = 0;    // 0 none, 1 mild, 2 heavy (the two operations read it differently)
};

// snap(x, g): the nearest multiple of g, halves rounding up, in truncating integer arithmetic.
[[nodiscard]] constexpr int SnapToGrid(int value, int grid) {
    return ((value + grid / 2) / grid) * grid;
}
