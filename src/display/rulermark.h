#pragma once
// One mark of a page line: a tick tied to an x on the page, and what stands there.

enum class MarkType : int {
    Division = 10,
    TimeSig = 11,
    KeySig = 12,
    Bar = 13,
    Pad = 15,
    Triplet = 16,
    Clef = 17,
};

// The mark kinds that Ruler::TickToX takes as "interpolate between the marks".
inline constexpr int kInterpolateMark = 0;
inline constexpr int kInterpolateMarkAlt = 1;

struct RulerMark {
    int x = 0;
    int tick = 0;
    MarkType kind = MarkType::Division;

    friend bool operator==(const RulerMark&, const RulerMark&) = default;
};
