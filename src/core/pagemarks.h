#pragma once
// The kinds of a page line's marks: the ticks the layout gave an x, and what stands there.
// IPageLine::TickToX takes one of them, or an interpolating kind.

namespace zt {

enum PageMarkKind : int {
    // Not a mark: the x of a mark at the tick, else the x between the marks around it.
    kInterpolatedMark = 1,
    kDivisionMark = 10,
    kTimeSigMark = 11,
    kKeySigMark = 12,
    kBarMark = 13,
    kPadMark = 15,
    kTripletMark = 16,
    kClefMark = 17,
    // A note or rest start between divisions, placed after what its bar holds: it gives the
    // ticks around it their x, but a click does not snap to it.
    kStartMark = 18,
};

// 0 interpolates as kInterpolatedMark does; the kinds of real marks start at 10.
constexpr bool IsInterpolatingKind(int kind) {
    return kind == 0 || kind == kInterpolatedMark;
}

}  // namespace zt
