#pragma once
// One mark of a page line: a tick tied to an x on the page, and what stands there.

#include "core/pagemarks.h"

enum class MarkType : int {
    Division = zt::kDivisionMark,
    TimeSig = zt::kTimeSigMark,
    KeySig = zt::kKeySigMark,
    Bar = zt::kBarMark,
    Pad = zt::kPadMark,
    Triplet = zt::kTripletMark,
    Clef = zt::kClefMark,
    Start = zt::kStartMark,
};

struct RulerMark {
    int x = 0;
    int tick = 0;
    MarkType kind = MarkType::Division;

    friend bool operator==(const RulerMark&, const RulerMark&) = default;
};
