#pragma once
// Notes that already stand on a tuplet's grid: a musician places a triplet's notes on the
// ruler's triplet marks and then marks them as a tuplet. Their ticks are then where they
// sound, and fitting them into the tuplet again would squeeze them twice.

#include <optional>
#include <span>

namespace zt {

struct TupletRatio {
    int count = 0;
    int span = 0;

    friend bool operator==(const TupletRatio&, const TupletRatio&) = default;
};

// True when every distance (in ticks, from the tuplet's first note) lies within a tick of a
// step of written × span / count, and not every one is a multiple of the written length
// itself: notes written straight keep being fitted as before.
[[nodiscard]] bool StandsOnTupletGrid(std::span<const int> distances, int written, TupletRatio ratio);

// The tuplet (3:2, 5:4, 7:4 or 9:8) whose grid the notes stand on, with written the first
// note's length; none when they stand on the straight grid or on no tuplet's. A run of
// several whole tuplets counts its notes (six triplet quavers are six in the time of four).
[[nodiscard]] std::optional<TupletRatio> FindTupletGrid(std::span<const int> distances, int written);

}  // namespace zt
