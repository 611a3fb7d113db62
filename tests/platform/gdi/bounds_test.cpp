// Bounds accumulation: what a drawing call may touch, whatever the clip, as a logical
// rectangle that covers every pixel it inked.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/gdi/dcguards.h"
#include "support/canvas.h"

using owl::TColor;
using owl::TPoint;
using owl::TRect;
using zt::test::Canvas;

namespace {

// Draws on small canvases while the device context gathers bounds, then compares those bounds with
// the pixels that changed. A table of drawing calls runs twice under one scaled mapping, once open
// and once clipped away, and both runs must report the same logical rectangle. Bounds come back in
// logical units and ink in pixels, so the helpers convert before comparing. The last test follows
// the enable, disable and reset states in order on one shared context, so each step there depends
// on those before it.
LOGFONTA BoundsFont(const char* face, LONG height, BYTE charSet = ANSI_CHARSET, BYTE italic = 0) {
    LOGFONTA font;
    font.lfHeight = height;
    font.lfCharSet = charSet;
    font.lfItalic = italic;
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

// A page-like mapping: 0.37 pixels to the unit, the origin a few pixels in.
void MapLikeAPage(owl::TDC& dc) {
    // The mode comes first, because the extents are ignored under MM_TEXT. A point then maps to x
    // * 370 / 1000 + 7 and y * 370 / 1000 + 5, so (100, 100) lands on (44, 42).
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt({1000, 1000});
    dc.SetViewportExt({370, 370});
    dc.SetViewportOrg({7, 5});
}

// Works on its own copy of the rectangle, so the caller keeps the logical one. Normalized puts the
// corners in order, which the edge comparisons in CoversAll rely on.
TRect DeviceRectOf(const owl::TDC& dc, TRect rect) {
    dc.LPtoDP(rect);
    return rect.Normalized();
}

// Equal edges count as covered, so bounds that fit the ink exactly pass.
bool CoversAll(const TRect& outer, const TRect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

struct DrawCase {
    const char* name;
    std::function<void(owl::TDC&)> draw;
};

const DrawCase kCalls[] = {
    {"a hairline",
     [](owl::TDC& dc) {
         dc.MoveTo(40, 300);
         dc.LineTo(260, 41);
     }},
    {"a wide pen's line",
     [](owl::TDC& dc) {
         // 25 units are about 9 pixels here, so the ink spreads over 4 pixels to each side of the
         // line and the bounds must reach beyond its end points.
         owl::TPen pen(TColor::Black, 25);
         // Declared after the pen, so it is destroyed first and the pen is no longer selected when
         // it is deleted.
         owl::TSelectGuard<HPEN> selected(dc, static_cast<HPEN>(pen));
         dc.MoveTo(40, 300);
         dc.LineTo(260, 41);
     }},
    {"a filled rectangle",
     [](owl::TDC& dc) {
         owl::TBrush brush(TColor(0, 0, 200));
         owl::TSelectGuard<HBRUSH> selected(dc, static_cast<HBRUSH>(brush));
         dc.Rectangle(33, 47, 211, 129);
     }},
    {"an ellipse", [](owl::TDC& dc) { dc.Ellipse(33, 47, 211, 129); }},
    {"a polygon",
     [](owl::TDC& dc) {
         const TPoint points[] = {{30, 300}, {150, 20}, {290, 310}};
         owl::TBrush brush(TColor::Black);
         owl::TSelectGuard<HBRUSH> selected(dc, static_cast<HBRUSH>(brush));
         dc.Polygon(points, 3);
     }},
    {"a music symbol reaching left of its origin (a sharp)",
     [](owl::TDC& dc) {
         owl::TFont font(BoundsFont("ZTW Symbols", -220, SYMBOL_CHARSET));
         owl::TSelectGuard<HFONT> selected(dc, static_cast<HFONT>(font));
         owl::TTextAlignGuard align(dc, TA_BASELINE);
         owl::TBkModeGuard background(dc, TRANSPARENT);
         dc.TextOut(120, 200, "\x6d", 1);
     }},
    {"an accented capital and a slanted tail",
     [](owl::TDC& dc) {
         owl::TFont font(BoundsFont("Times New Roman", -120, ANSI_CHARSET, 1));
         owl::TSelectGuard<HFONT> selected(dc, static_cast<HFONT>(font));
         owl::TBkModeGuard background(dc, TRANSPARENT);
         // The f is written as \x66 because a plain f is a hex digit and would be read as part of
         // the escape before it.
         dc.TextOut(60, 120, "\xc5\x66j");
     }},
    {"a copy of a picture",
     [](owl::TDC& dc) {
         Canvas source(20, 12, TColor(0, 120, 0));
         // 54 by 32 units come to 19.98 by 11.84 pixels, about the size of the source picture.
         dc.BitBlt(90, 70, 54, 32, source.Dc(), 0, 0);
     }},
};

}  // namespace

// Each kind of call: every pixel it inked lies in the bounds, which a clip that lets nothing
// through leaves the same.
TEST(Bounds, CoverEveryPixelACallInkedWhateverTheClip) {
    for (const DrawCase& call : kCalls) {
        SCOPED_TRACE(call.name);
        // Large enough for the shapes: the polygon's lowest point, y = 310, maps to 310 * 0.37 + 5
        // = 119.7.
        Canvas canvas(140, 140);
        auto& dc = canvas.Dc();
        MapLikeAPage(dc);
        dc.SetBoundsRect(DCB_ENABLE | DCB_RESET);
        call.draw(dc);
        TRect bounds;
        ASSERT_EQ(dc.GetBoundsRect(bounds, DCB_RESET), DCB_SET);
        const auto ink = canvas.BoxOf([](TColor c) { return c != TColor::White; });
        // Without ink the coverage check would prove nothing, and there would be no box to
        // dereference.
        ASSERT_TRUE(ink);
        EXPECT_TRUE(CoversAll(DeviceRectOf(dc, bounds), *ink))
            << "bounds " << bounds.left << "," << bounds.top << "," << bounds.right << "," << bounds.bottom;

        Canvas clipped(140, 140);
        auto& other = clipped.Dc();
        MapLikeAPage(other);
        other.SelectClipRgn(owl::TRegion(TRect(0, 0, 1, 1)));
        other.SetBoundsRect(DCB_ENABLE | DCB_RESET);
        call.draw(other);
        TRect clippedBounds;
        other.GetBoundsRect(clippedBounds, 0);
        // Both runs use the same mapping, so the logical rectangles can be compared directly.
        EXPECT_EQ(clippedBounds, bounds);
    }
}

// Off until enabled; it gathers the calls since the last reset, and a saved state put back
// leaves it alone. A guard turns it on from empty bounds and back off.
TEST(Bounds, AccumulateOnlyWhileEnabledAndUntilReset) {
    Canvas canvas(100, 100);
    auto& dc = canvas.Dc();
    owl::TBrush brush(TColor::Black);
    TRect bounds;
    dc.FillRect(TRect(10, 10, 20, 20), brush);
    EXPECT_EQ(dc.GetBoundsRect(bounds, 0), DCB_RESET);
    EXPECT_EQ(bounds, TRect());

    // The result describes the state before the call: disabled and empty, so the rectangle drawn
    // earlier left no trace.
    EXPECT_EQ(dc.SetBoundsRect(DCB_ENABLE), DCB_DISABLE | DCB_RESET);
    dc.FillRect(TRect(10, 10, 20, 20), brush);
    {
        // Restores the context's state at the end of the block, yet the rectangle drawn inside
        // stays in the bounds: (10, 10, 20, 20) joined with (50, 60, 55, 70) gives (10, 10, 55,
        // 70).
        owl::TDCStateGuard state(dc);
        dc.FillRect(TRect(50, 60, 55, 70), brush);
    }
    EXPECT_EQ(dc.GetBoundsRect(bounds, 0), DCB_SET);
    EXPECT_EQ(bounds, TRect(10, 10, 55, 70));

    // Disabling stops the gathering but keeps what was gathered.
    EXPECT_EQ(dc.SetBoundsRect(DCB_DISABLE), DCB_ENABLE | DCB_SET);
    dc.FillRect(TRect(80, 80, 90, 90), brush);
    // DCB_RESET hands out the old rectangle first and empties it afterwards, so only the next call
    // finds it empty.
    EXPECT_EQ(dc.GetBoundsRect(bounds, DCB_RESET), DCB_SET);
    EXPECT_EQ(bounds, TRect(10, 10, 55, 70)) << "nothing added while disabled";
    EXPECT_EQ(dc.GetBoundsRect(bounds, 0), DCB_RESET) << "emptied by the reset";

    // Nothing drawn adds nothing: a raster operation that keeps the picture.
    {
        const owl::TBoundsGuard accumulating(dc);
        owl::TRop2Guard keep(dc, R2_NOP);
        dc.MoveTo(0, 0);
        dc.LineTo(90, 90);
        EXPECT_EQ(dc.GetBoundsRect(bounds, 0), DCB_RESET);
    }
    // Zero asks for no change, so the call merely reports the current state.
    EXPECT_EQ(dc.SetBoundsRect(0), DCB_DISABLE | DCB_RESET) << "the guard turned it off again";
}
