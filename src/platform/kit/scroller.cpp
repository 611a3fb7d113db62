/*
 * Keeps a window's scroll position in units, separate for each axis, and moves the client area to
 * match. Scroll bar codes become a target position in Scroll, and ScrollTo clamps it, stores it
 * and updates the bars and the window. Page sizes follow from the client size and the units, and
 * they limit how far ScrollTo can go.
 */
#include "platform/kit/scroller.h"

#include <algorithm>

#include "platform/kit/window.h"
#include "platform/kit/window_p.h"

namespace owl {

TScroller::TScroller(TWindow* window, int xUnit, int yUnit, long xRange, long yRange)
    : Window(window),
      XUnit(std::max(xUnit, 1)),
      YUnit(std::max(yUnit, 1)),
      XRange(std::max(0L, xRange)),
      YRange(std::max(0L, yRange)) {
    // Divides by the units, which are at least 1 by now.
    SetPageSize();
}

// The window owns its scroller and goes first, so nothing here may reach it.
TScroller::~TScroller() = default;

void TScroller::SetUnits(int xUnit, int yUnit) {
    XUnit = std::max(xUnit, 1);
    YUnit = std::max(yUnit, 1);
    SetPageSize();
}

void TScroller::SetPageSize() {
    if (Window == nullptr) return;
    const TRect client = Window->GetClientRect();
    // Only whole units count: a client 100 pixels wide with a unit of 8 gives a page of 12.
    XPage = std::max(1L, static_cast<long>(client.Width() / XUnit));
    YPage = std::max(1L, static_cast<long>(client.Height() / YUnit));
    if (Window->IsCreated()) SyncScrollBars(*Window);
}

void TScroller::SetRange(long xRange, long yRange) {
    XRange = std::max(0L, xRange);
    YRange = std::max(0L, yRange);
    ScrollTo(XPos, YPos);
    // ScrollTo returns early when the position stays the same, so the bars are given the new range
    // here.
    if (Window != nullptr && Window->IsCreated()) SyncScrollBars(*Window);
}

void TScroller::ScrollTo(long x, long y) {
    // The last page stays in view: range 100 and page 30 stop at 70, and a range shorter than the
    // page stays at 0.
    const long newX = std::clamp(x, 0L, std::max(0L, XRange - XPage));
    const long newY = std::clamp(y, 0L, std::max(0L, YRange - YPage));
    if (newX == XPos && newY == YPos) return;
    // Old minus new, in pixels: going from 10 to 13 with a unit of 8 gives -24.
    const int dx = static_cast<int>((XPos - newX) * XUnit);
    const int dy = static_cast<int>((YPos - newY) * YUnit);
    XPos = newX;
    YPos = newY;
    // Before the window is created the position is only stored.
    if (Window == nullptr || !Window->IsCreated()) return;
    SyncScrollBars(*Window);
    ScrollClientArea(*Window, dx, dy);
    Window->UpdateWindow();
}

void TScroller::ScrollBy(long dx, long dy) {
    ScrollTo(XPos + dx, YPos + dy);
}

void TScroller::HScroll(UINT scrollCode, int thumbPos) {
    Scroll(scrollCode, thumbPos, true);
}

void TScroller::VScroll(UINT scrollCode, int thumbPos) {
    Scroll(scrollCode, thumbPos, false);
}

void TScroller::Scroll(UINT scrollCode, int thumbPos, bool horizontal) {
    const long line = horizontal ? XLine : YLine;
    const long page = horizontal ? XPage : YPage;
    const long range = horizontal ? XRange : YRange;
    long target = horizontal ? XPos : YPos;
    switch (scrollCode) {
    case SB_LINEUP:
        target -= line;
        break;
    case SB_LINEDOWN:
        target += line;
        break;
    case SB_PAGEUP:
        target -= page;
        break;
    case SB_PAGEDOWN:
        target += page;
        break;
    case SB_THUMBTRACK:
        // Without TrackMode a drag scrolls nothing until SB_THUMBPOSITION arrives.
        if (!TrackMode) return;
        target = thumbPos;
        break;
    case SB_THUMBPOSITION:
        target = thumbPos;
        break;
    case SB_TOP:
        target = 0;
        break;
    case SB_BOTTOM:
        // Past the last valid position on purpose; ScrollTo cuts it to range minus page.
        target = range;
        break;
    default:
        return;
    }
    if (horizontal)
        ScrollTo(target, YPos);
    else
        ScrollTo(XPos, target);
}

TPoint TScroller::Origin() const {
    return {static_cast<int>(XPos * XUnit), static_cast<int>(YPos * YUnit)};
}

void TScroller::SetSBarRange() {
    if (Window != nullptr && Window->IsCreated()) SyncScrollBars(*Window);
}

}  // namespace owl
