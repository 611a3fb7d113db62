#pragma once
// A straight ramp of values across the selected objects, as a velocity range "40-100" in the
// note dialogs gives it: the first value at the earliest selected tick, the last at the latest.

namespace zt {

class ISelectList;

// Integer arithmetic truncating toward zero. When the earliest and latest ticks are one, the
// ramp has no length and every object gets the first value.
[[nodiscard]] constexpr int RampValue(int first, int last, int tick, int earliest, int latest) {
    if (latest == earliest) return first;
    // In 64 bits: a velocity step times a tick distance passes 2^31 in a long song.
    return first + static_cast<int>(static_cast<long long>(last - first) * (tick - earliest) / (latest - earliest));
}

// The ramp over the tick range of the selection.
[[nodiscard]] int RampAcrossSelection(int first, int last, int tick, const ISelectList& selection);

}  // namespace zt
