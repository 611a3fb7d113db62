// Lines, shapes, raster operations, clipping and copies, checked on the pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/gdi/brush.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/pen.h"
#include "support/canvas.h"

using owl::TColor;
using owl::TPoint;
using owl::TRect;
using owl::TSize;
using zt::test::Canvas;

namespace {

// One row of the draw-twice table. The test puts the raster operation, pen and brush on the
// context itself, so draw issues only figure calls and can run twice under the same settings.
struct XorCase {
    const char* name;
    int rop;
    int penStyle;
    int penWidth;
    int brush;  // a stock brush
    // Held as std::function because the polyline row captures zigzag by reference, which a plain
    // function pointer could not do. The array must therefore outlive the table.
    std::function<void(owl::TDC&)> draw;
};

}  // namespace

// Feedback lines are erased by drawing them again: the picture must come back exactly.
TEST(RasterOperation, DrawingTheSameFigureTwiceRestoresThePicture) {
    const TPoint zigzag[] = {{5, 5}, {60, 40}, {10, 70}, {70, 75}};
    // NOTXOR gives ~(d ^ p) for picture d and pen p, which undoes itself: d 10 with p 128 becomes
    // 117, and 117 with 128 becomes 10 again. XOR and NOT cancel in the same way. Under NOTXOR a
    // white brush leaves the inside as it is, so in that row only the dotted outline shows.
    const XorCase cases[] = {
        {"notxor line", R2_NOTXORPEN, PS_SOLID, 0, NULL_BRUSH,
         [](owl::TDC& dc) {
             dc.MoveTo(3, 7);
             dc.LineTo(77, 61);
         }},
        {"xor line", R2_XORPEN, PS_SOLID, 0, NULL_BRUSH,
         [](owl::TDC& dc) {
             dc.MoveTo(70, 2);
             dc.LineTo(4, 77);
         }},
        {"not line", R2_NOT, PS_SOLID, 0, NULL_BRUSH,
         [](owl::TDC& dc) {
             dc.MoveTo(0, 40);
             dc.LineTo(79, 40);
         }},
        {"notxor dotted rectangle", R2_NOTXORPEN, PS_DOT, 0, NULL_BRUSH,
         [](owl::TDC& dc) { dc.Rectangle(10, 12, 66, 50); }},
        {"notxor wide line", R2_NOTXORPEN, PS_SOLID, 5, NULL_BRUSH,
         [](owl::TDC& dc) {
             dc.MoveTo(10, 10);
             dc.LineTo(60, 70);
         }},
        {"xor polyline", R2_XORPEN, PS_SOLID, 0, NULL_BRUSH, [&](owl::TDC& dc) { dc.Polyline(zigzag, 4); }},
        {"notxor joined lines", R2_NOTXORPEN, PS_SOLID, 0, NULL_BRUSH,
         [](owl::TDC& dc) {
             dc.MoveTo(10, 60);
             dc.LineTo(40, 20);
             dc.LineTo(70, 60);
         }},
        {"notxor rectangle, white brush", R2_NOTXORPEN, PS_DOT, 0, WHITE_BRUSH,
         [](owl::TDC& dc) { dc.Rectangle(10, 12, 66, 50); }},
        {"notxor filled rectangle", R2_NOTXORPEN, PS_SOLID, 0, BLACK_BRUSH,
         [](owl::TDC& dc) { dc.Rectangle(20, 12, 66, 50); }},
        {"xor ellipse outline", R2_XORPEN, PS_SOLID, 0, NULL_BRUSH, [](owl::TDC& dc) { dc.Ellipse(5, 12, 70, 60); }},
    };
    for (const auto& c : cases) {
        // A new canvas for each row, so neither ink nor selected objects carry over from the row
        // before.
        Canvas canvas(80, 80);
        canvas.FillWithPattern();
        const owl::TBitmap before(80, 80);
        {
            owl::TMemoryDC copy(before);
            copy.BitBlt(0, 0, 80, 80, canvas.Dc(), 0, 0);
        }
        // The snapshot has to equal the canvas before anything is drawn, or the comparisons below
        // would say nothing about the figure.
        ASSERT_TRUE(canvas.Bitmap() == before);
        auto& dc = canvas.Dc();
        owl::TPen pen(TColor(255, 128, 0), c.penWidth, c.penStyle);
        dc.SelectObject(pen);
        dc.SelectStockObject(c.brush);
        // Keeps the gaps of dotted pens out of the drawing. In opaque mode they would be painted
        // in the background colour as well.
        dc.SetBkMode(TRANSPARENT);
        // Declared after the canvas and so destroyed before it: the guard still has a live context
        // when it puts the old raster operation back.
        owl::TRop2Guard rop(dc, c.rop);
        c.draw(dc);
        // Without this check a figure that draws nothing at all would pass the erasing check
        // below.
        EXPECT_FALSE(canvas.Bitmap() == before) << c.name << ": the first drawing shows";
        c.draw(dc);
        EXPECT_TRUE(canvas.Bitmap() == before) << c.name << ": the second drawing erases it";
    }
}

TEST(RasterOperation, NotXorWithBlackInvertsAndWithWhiteKeeps) {
    Canvas canvas(20, 20, TColor(10, 100, 200));
    auto& dc = canvas.Dc();
    dc.SetROP2(R2_NOTXORPEN);
    owl::TPen black(TColor::Black, 0);
    dc.SelectObject(black);
    dc.MoveTo(0, 5);
    dc.LineTo(20, 5);
    // A black pen is 0 in each channel, so ~(d ^ 0) is the complement: 255 - 10 = 245, 255 - 100 =
    // 155, 255 - 200 = 55.
    EXPECT_EQ(dc.GetPixel(7, 5), TColor(245, 155, 55));
    owl::TPen white(TColor::White, 0);
    dc.SelectObject(white);
    dc.MoveTo(0, 9);
    dc.LineTo(20, 9);
    // A white pen is 255 in each channel: d ^ 255 is the complement of d, and inverting that gives
    // d back.
    EXPECT_EQ(dc.GetPixel(7, 9), TColor(10, 100, 200));
}

// Width 0 asks for a pen one pixel wide that the mapping does not scale, while a positive width is
// in logical units and grows with the drawing.
TEST(Pen, WidthZeroIsOnePixelWhateverTheMapping) {
    Canvas canvas(100, 100);
    auto& dc = canvas.Dc();
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(TSize(10, 10));
    dc.SetViewportExt(TSize(100, 100));  // ten pixels per unit
    owl::TPen thin(TColor::Black, 0);
    dc.SelectObject(thin);
    dc.MoveTo(1, 5);
    dc.LineTo(9, 5);
    // From x 10 to 89 (the end point is left out), one row.
    EXPECT_EQ(canvas.InkBox(), TRect(10, 50, 90, 51));

    // A second canvas, so that the thin line's ink does not widen the box measured for the wide
    // one.
    Canvas wide(100, 100);
    wide.Dc().SetMapMode(MM_ANISOTROPIC);
    wide.Dc().SetWindowExt(TSize(10, 10));
    wide.Dc().SetViewportExt(TSize(100, 100));
    owl::TPen two(TColor::Black, 2);  // two units: twenty pixels
    wide.Dc().SelectObject(two);
    wide.Dc().MoveTo(5, 1);
    wide.Dc().LineTo(5, 9);
    const auto box = wide.InkBox();
    ASSERT_TRUE(box);
    // Only the width is compared, since a wide pen's end caps also lengthen the box along the
    // line. The tolerance of one pixel allows for how an even width is centred on x 50.
    EXPECT_NEAR(box->Width(), 20, 1);
}

TEST(Pen, StylesAndTheNullPen) {
    // Both ink bounds are inclusive. Solid and null have equal bounds and so are exact, while the
    // broken styles get a range that leaves the precise dash lengths open.
    struct Case {
        int style;
        int minInk;
        int maxInk;
    };
    // A line of 60 pixels: solid draws all, dotted and dashed leave gaps, null draws nothing.
    const Case cases[] = {{PS_SOLID, 60, 60}, {PS_DOT, 25, 35}, {PS_DASH, 40, 55}, {PS_NULL, 0, 0}};
    for (const auto& c : cases) {
        Canvas canvas(80, 20);
        auto& dc = canvas.Dc();
        dc.SetBkMode(TRANSPARENT);
        owl::TPen pen(TColor::Black, 0, c.style);
        dc.SelectObject(pen);
        dc.MoveTo(10, 10);
        dc.LineTo(70, 10);
        EXPECT_GE(canvas.CountInk(), c.minInk) << c.style;
        EXPECT_LE(canvas.CountInk(), c.maxInk) << c.style;
    }
    // On an opaque background the gaps of a styled pen take the background colour.
    Canvas canvas(80, 20);
    // No background mode is set here: the check relies on a new context starting out opaque, which
    // is the GDI default.
    auto& dc = canvas.Dc();
    dc.SetBkColor(TColor(255, 0, 0));
    owl::TPen dotted(TColor::Black, 0, PS_DOT);
    dc.SelectObject(dotted);
    dc.MoveTo(10, 10);
    dc.LineTo(70, 10);
    const int black = canvas.CountPixels([](TColor c) { return c == TColor::Black; });
    const int red = canvas.CountPixels([](TColor c) { return c == TColor(255, 0, 0); });
    // The line covers x 10 to 69, so its 60 pixels must be either pen or background colour, with
    // about half of them dots.
    EXPECT_EQ(black + red, 60);
    EXPECT_NEAR(black, 30, 5);
}

TEST(Shapes, RectangleExcludesItsRightAndBottomEdges) {
    Canvas canvas(40, 40);
    auto& dc = canvas.Dc();
    owl::TPen red(TColor(255, 0, 0), 0);
    owl::TBrush blue(TColor(0, 0, 255));
    dc.SelectObject(red);
    dc.SelectObject(blue);
    dc.Rectangle(5, 6, 25, 16);
    EXPECT_EQ(canvas.BoxOf([](TColor c) { return c == TColor(255, 0, 0); }), TRect(5, 6, 25, 16));
    // The frame is one pixel wide and lies inside the box. The box holds x 5 to 24 and y 6 to 15,
    // which leaves x 6 to 23 and y 7 to 14 for the brush.
    EXPECT_EQ(canvas.BoxOf([](TColor c) { return c == TColor(0, 0, 255); }), TRect(6, 7, 24, 15));

    dc.SelectStockObject(NULL_BRUSH);
    dc.SelectStockObject(BLACK_PEN);
    // Placed below the first rectangle, which ends at y 15, so the inside sampled next is still
    // untouched paper.
    dc.Rectangle(2, 20, 12, 30);
    EXPECT_EQ(dc.GetPixel(6, 25), TColor::White);  // a null brush leaves the inside alone
    EXPECT_EQ(dc.GetPixel(2, 25), TColor::Black);
}

// The end strokes of a multi-bar rest are rectangles a few units wide framed by a wide pen: at
// a small scale the rectangle falls inside one pixel, and the pen alone must still show them.
TEST(Shapes, AWidePenFramesARectangleNarrowerThanAPixel) {
    Canvas canvas(40, 40);
    auto& dc = canvas.Dc();
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(TSize(100, 100));
    dc.SetViewportExt(TSize(10, 10));  // a tenth of a pixel per unit
    owl::TPen wide(TColor::Black, 20);  // two pixels
    dc.SelectObject(wide);
    dc.SelectStockObject(BLACK_BRUSH);
    // At this scale the sides fall at 19.7 and 20.3, which both round to 20, so the rectangle has
    // no width left to fill. The two-pixel pen centred there has to supply the ink, from y 10 to y
    // 30.
    dc.Rectangle(197, 100, 203, 300);
    const auto box = canvas.InkBox();
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->left, 19, 1);
    EXPECT_LE(box->Width(), 3);
    EXPECT_NEAR(box->top, 10, 1);
    EXPECT_NEAR(box->bottom, 30, 1);
}

TEST(Shapes, EllipsePolygonAndPolylineStayInTheirBox) {
    Canvas canvas(100, 100);
    auto& dc = canvas.Dc();
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectStockObject(BLACK_BRUSH);
    dc.Ellipse(10, 10, 50, 30);
    EXPECT_EQ(canvas.InkBox(), TRect(10, 10, 50, 30));
    EXPECT_EQ(dc.GetPixel(30, 20), TColor::Black);
    EXPECT_EQ(dc.GetPixel(11, 11), TColor::White);  // the corner is outside the ellipse

    Canvas polygon(100, 100);
    const TPoint triangle[] = {{10, 90}, {50, 10}, {90, 90}};
    polygon.Dc().SelectStockObject(BLACK_BRUSH);
    polygon.Dc().Polygon(triangle, 3);
    const auto box = polygon.InkBox();
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->left, 10, 1);
    EXPECT_NEAR(box->top, 10, 1);
    EXPECT_NEAR(box->right, 91, 1);
    EXPECT_NEAR(box->bottom, 91, 1);
    // At y 60 the triangle spans x 25 to 75, so this point is inside. At y 20 it spans only 45 to
    // 55, so x 15 is outside although it is within the bounding box.
    EXPECT_EQ(polygon.Dc().GetPixel(50, 60), TColor::Black);
    EXPECT_EQ(polygon.Dc().GetPixel(15, 20), TColor::White);

    Canvas polyline(100, 100);
    polyline.Dc().Polyline(triangle, 3);
    EXPECT_EQ(polyline.Dc().GetPixel(50, 60), TColor::White);  // a polyline is not filled
    // The midpoint of the edge from (10, 90) to (50, 10), drawn with the pen a new context starts
    // with.
    EXPECT_EQ(polyline.Dc().GetPixel(30, 50), TColor::Black);
}

// A beam's lines in one call: on a picture every pixel as its polygons drawn one by one.
TEST(Shapes, PolyPolygonDrawsEachPolygonAsPolygonDoes) {
    const TPoint bars[] = {{10, 20}, {90, 10}, {90, 16}, {10, 26}, {10, 30}, {90, 20}, {90, 26}, {10, 36},
                           {20, 60}, {60, 80}, {30, 90}};
    // Cuts bars into consecutive runs of 4, 4 and 3 points. The sum must match the array's 11
    // points, because the call is given no other length.
    const int counts[] = {4, 4, 3};
    const owl::TPen pen(TColor(200, 0, 0), 0);
    const owl::TBrush brush(TColor(0, 0, 200));
    Canvas together(100, 100);
    Canvas apart(100, 100);
    for (Canvas* canvas : {&together, &apart}) {
        canvas->Dc().SelectObject(static_cast<HPEN>(pen));
        canvas->Dc().SelectObject(static_cast<HBRUSH>(brush));
    }
    EXPECT_TRUE(together.Dc().PolyPolygon(bars, counts, 3));
    // first steps through 0, 4 and 8. It must be advanced before i, since it needs the count of
    // the polygon just drawn; the other way round, the last step would read past the end of
    // counts.
    for (int i = 0, first = 0; i < 3; first += counts[i], ++i) apart.Dc().Polygon(bars + first, counts[i]);
    // Two blank canvases would also be equal, so a minimum of ink is required before the
    // comparison.
    EXPECT_GT(together.CountInk(), 400);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) ASSERT_EQ(together.Dc().GetPixel(x, y), apart.Dc().GetPixel(x, y)) << x << "," << y;
    }
}

// A beam's stems in one call: on a picture every pixel as LineTo draws the segments one by one,
// also where an exclusive-or pen meets a segment twice; the current position stays.
TEST(Shapes, PolyPolylineDrawsEachSegmentAsLineToDoes) {
    // The third polyline crosses both stems, at (20, 50) and (40, 50), so some pixels are covered
    // by two segments.
    const TPoint stems[] = {{20, 80}, {20, 10}, {40, 80}, {40, 10}, {10, 50}, {90, 50}, {90, 20}};
    const int counts[] = {2, 2, 3};
    // On white, NOTXOR with the pen's red channel of 200 gives 200, and a second pass gives 255
    // again, so crossings turn back to white. A call that merged its segments into one shape would
    // leave them red and differ from LineTo. The copying pen cannot show this.
    for (const int rop : {R2_COPYPEN, R2_NOTXORPEN}) {
        SCOPED_TRACE(rop);
        const owl::TPen pen(TColor(200, 0, 0), 3);
        Canvas together(100, 100);
        Canvas apart(100, 100);
        for (Canvas* canvas : {&together, &apart}) {
            canvas->Dc().SelectObject(static_cast<HPEN>(pen));
            canvas->Dc().SetROP2(rop);
        }
        // A position that none of the polylines passes through, so any movement of it by the call
        // would be seen.
        together.Dc().MoveTo(5, 5);
        EXPECT_TRUE(together.Dc().PolyPolyline(stems, counts, 3));
        EXPECT_EQ(together.Dc().GetCurrentPosition(), TPoint(5, 5));
        for (int i = 0, first = 0; i < 3; first += counts[i], ++i) {
            // Each polyline starts with a move of its own. The third has first = 4: move to point
            // 4, then lines to points 5 and 6.
            apart.Dc().MoveTo(stems[first]);
            for (int j = first + 1; j < first + counts[i]; ++j) apart.Dc().LineTo(stems[j]);
        }
        EXPECT_GT(together.CountInk(), 300);
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) ASSERT_EQ(together.Dc().GetPixel(x, y), apart.Dc().GetPixel(x, y)) << x << "," << y;
        }
    }
    const int single[] = {1};
    // One point makes no segment, so the call must report failure. The temporary canvas lives
    // until the end of the full expression, which keeps its context valid for the call.
    EXPECT_FALSE(Canvas(10, 10).Dc().PolyPolyline(stems, single, 1)) << "a polyline of one point";
}

TEST(Shapes, RoundRectFramesAndFillsInsideItsBoxWithRoundedCorners) {
    const TColor edge(200, 0, 0);
    const TColor fill(0, 0, 200);
    struct Case {
        int ellipse;
        TColor corner;  // the box's top left pixel
    };
    // A corner ellipse of 2 is too small to cut off the corner pixel, which takes the frame's
    // colour. One of 20 rounds the corner by about 10 pixels and leaves that pixel as paper.
    for (const Case c : {Case{2, edge}, Case{20, TColor::White}}) {
        Canvas canvas(60, 60);
        auto& dc = canvas.Dc();
        owl::TPen pen(edge, 1);
        owl::TBrush brush(fill);
        dc.SelectObject(pen);
        dc.SelectObject(brush);
        dc.RoundRect(10, 12, 50, 40, c.ellipse, c.ellipse);
        EXPECT_EQ(canvas.BoxOf([](TColor p) { return p != TColor::White; }), TRect(10, 12, 50, 40)) << c.ellipse;
        EXPECT_EQ(dc.GetPixel(10, 26), edge) << c.ellipse;
        EXPECT_EQ(dc.GetPixel(49, 26), edge) << c.ellipse;
        EXPECT_EQ(dc.GetPixel(30, 12), edge) << c.ellipse;
        EXPECT_EQ(dc.GetPixel(30, 39), edge) << c.ellipse;
        EXPECT_EQ(dc.GetPixel(11, 26), fill) << c.ellipse;
        EXPECT_EQ(dc.GetPixel(30, 26), fill) << c.ellipse;
        EXPECT_EQ(dc.GetPixel(10, 12), c.corner) << c.ellipse;
    }
}

TEST(Clip, DrawingStaysInsideTheClipRegion) {
    Canvas canvas(60, 60);
    auto& dc = canvas.Dc();
    owl::TRegion region(TRect(10, 10, 30, 30));
    region |= TRect(40, 40, 50, 50);
    EXPECT_EQ(dc.SelectClipRgn(region), COMPLEXREGION);
    owl::TBrush black(TColor::Black);
    dc.FillRect(TRect(0, 0, 60, 60), black);
    EXPECT_EQ(canvas.CountInk(), 20 * 20 + 10 * 10);
    EXPECT_TRUE(dc.RectVisible(TRect(25, 25, 35, 35)));
    // This rectangle lies in the gap between the two squares but inside their common box, so a
    // test against the clip box alone would wrongly find it visible.
    EXPECT_FALSE(dc.RectVisible(TRect(31, 31, 39, 39)));
    EXPECT_TRUE(dc.PtVisible(TPoint(45, 45)));
    TRect box;
    dc.GetClipBox(box);
    EXPECT_EQ(box, TRect(10, 10, 50, 50));

    // The old region has to go first: intersected with it, the 5 x 5 corner would be empty and no
    // red would appear.
    dc.SelectClipRgn(nullptr);
    dc.IntersectClipRect(TRect(0, 0, 5, 5));
    owl::TBrush red(TColor(255, 0, 0));
    dc.FillRect(TRect(0, 0, 60, 60), red);
    EXPECT_EQ(canvas.CountPixels([](TColor c) { return c == TColor(255, 0, 0); }), 25);
}

TEST(Region, RectInRegionFindsAnyOverlap) {
    owl::TRegion region(TRect(100, 100, 200, 150));
    // Right and bottom edges are excluded on both sides. A rectangle ending at 101 reaches the
    // region's first pixel at 100, while one ending at 100 stops just short of it.
    const struct {
        TRect rect;
        bool touches;
    } cases[] = {
        {{150, 120, 160, 130}, true}, {{50, 50, 101, 101}, true},   {{200, 100, 250, 150}, false},
        {{0, 0, 100, 100}, false},    {{199, 149, 300, 300}, true}, {{300, 300, 200, 200}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(region.Touches(c.rect), c.touches) << c.rect.left << "," << c.rect.top;
        EXPECT_EQ(RectInRegion(region, &c.rect), c.touches);
    }
    EXPECT_TRUE(region.Contains(TPoint(100, 100)));
    EXPECT_FALSE(region.Contains(TPoint(200, 100)));

    region |= TRect(300, 0, 310, 10);
    EXPECT_EQ(region.GetRgnBox(), TRect(100, 0, 310, 150));
    region &= TRect(0, 0, 305, 120);
    // The first part is cut to y 100 to 120 and the second to x 300 to 305. The box spans both,
    // including the empty space between them.
    EXPECT_EQ(region.GetRgnBox(), TRect(100, 0, 305, 120));
    EXPECT_FALSE(region.Contains(TPoint(306, 5)));
    region &= TRect(0, 0, 50, 50);
    EXPECT_TRUE(region.IsEmpty());
}

TEST(Copy, BitBltCopiesAndInvertsBetweenContexts) {
    Canvas source(40, 40);
    source.FillWithPattern();
    Canvas target(40, 40);
    // The source and target offsets all differ from a plain same-place copy, so mixing them up
    // would show in the pixel comparison.
    ASSERT_TRUE(target.Dc().BitBlt(5, 5, 20, 10, source.Dc(), 8, 12));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(target.Dc().GetPixel(5 + x, 5 + y), source.Dc().GetPixel(8 + x, 12 + y));
    EXPECT_EQ(target.Dc().GetPixel(4, 4), TColor::White);
    EXPECT_EQ(target.Dc().GetPixel(25, 15), TColor::White);

    // An inverting copy done twice leaves the target as it was.
    const owl::TBitmap before(40, 40);
    owl::TMemoryDC keep(before);
    keep.BitBlt(0, 0, 40, 40, target.Dc(), 0, 0);
    // SRCINVERT combines by exclusive or, and d ^ s ^ s is d. The check between the two copies
    // makes sure that the first one really changed the target.
    target.Dc().BitBlt(0, 0, 40, 40, source.Dc(), 0, 0, SRCINVERT);
    EXPECT_FALSE(target.Bitmap() == before);
    target.Dc().BitBlt(0, 0, 40, 40, source.Dc(), 0, 0, SRCINVERT);
    EXPECT_TRUE(target.Bitmap() == before);
}

// A bitmap made of one colour is that colour throughout, small or as large as a window's back
// buffer, whose memory is mapped apart.
TEST(Copy, ABitmapOfOneColourIsThatColourThroughout) {
    const TColor paper(236, 233, 216);
    for (const auto& [width, height] : {std::pair{7, 3}, std::pair{1200, 650}}) {
        const owl::TBitmap bitmap(width, height, paper);
        ASSERT_EQ(bitmap.Width(), width);
        const auto pixels = bitmap.GetPixels();
        // The width is widened before the multiplication, so the product is computed as long and
        // has the signed type that the count is compared with.
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), paper), static_cast<long>(width) * height)
            << width << " x " << height;
    }
}

TEST(Copy, MemoryContextDrawsIntoTheBitmapItSelects) {
    owl::TBitmap first(10, 10);
    owl::TBitmap second(10, 10);
    owl::TMemoryDC dc;
    EXPECT_EQ(dc.SelectObject(first), nullptr);  // the context's own 1 x 1 picture
    owl::TBrush red(TColor(255, 0, 0));
    dc.FillRect(TRect(0, 0, 10, 10), red);
    // Selecting hands back the bitmap that was selected before. The red drawn earlier stays in the
    // first bitmap, and the second shows nothing of it.
    EXPECT_EQ(dc.SelectObject(second), static_cast<HBITMAP>(first));
    EXPECT_EQ(first.GetPixel(3, 3), TColor(255, 0, 0));
    EXPECT_EQ(second.GetPixel(3, 3), TColor::Black);  // a new bitmap is black
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 10);
}
