#pragma once
// owl::TScroller: scrolls a window's view of a larger area. Positions, ranges, pages and
// line steps count units of XUnit by YUnit pixels. The position stays in
// [0, range - page]; moving it shifts what the window shows and repaints the part that
// comes into view. The window's scroll bars follow it.

#include "platform/geometry.h"
#include "platform/wintypes.h"

namespace owl {

class TWindow;

class TScroller {
public:
    TScroller(TWindow* window, int xUnit, int yUnit, long xRange, long yRange);
    virtual ~TScroller();
    TScroller(const TScroller&) = delete;
    TScroller& operator=(const TScroller&) = delete;

    // Sets the unit size and takes the page size from the window's client area.
    void SetUnits(int xUnit, int yUnit);
    // The page: the client area in units, at least 1 each way.
    void SetPageSize();
    // Sets the range and brings the position back into it.
    void SetRange(long xRange, long yRange);
    // Moves to the position, clamped into [0, range - page].
    void ScrollTo(long x, long y);
    void ScrollBy(long dx, long dy);
    // The scroll bar actions (SB_ codes): a line, a page, the thumb, either end.
    void HScroll(UINT scrollCode, int thumbPos);
    void VScroll(UINT scrollCode, int thumbPos);

    // The paint origin of the view: the position in pixels.
    TPoint Origin() const;
    // Makes the window's scroll bars show the range, the page and the position.
    void SetSBarRange();

    TWindow* Window;
    int XUnit;
    int YUnit;
    long XPos = 0;
    long YPos = 0;
    long XRange;
    long YRange;
    long XPage = 1;
    long YPage = 1;
    int XLine = 1;
    int YLine = 1;
    // Scroll while the thumb is dragged, not only where it is let go.
    bool TrackMode = false;
    // Move the paint origin by the position (paint rectangles arrive in view pixels).
    bool AutoOrg = true;

private:
    void Scroll(UINT scrollCode, int thumbPos, bool horizontal);
};

}  // namespace owl
