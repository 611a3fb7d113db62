// The tool bar's twenty pictures.
#include "tools/toolbarpictures.h"

#include <cmath>
#include <vector>

#include "display/buttonpictures.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/pen.h"

namespace zt::pictures {

// Named, not anonymous: the sources are compiled in batches.
namespace toolbar_pictures {

// These two sizes go with every picture here; the coordinates in the drawings below are fixed
// numbers and do not scale with them.
constexpr int kWidth = kPalettePictureWidth;
constexpr int kHeight = kPalettePictureHeight;

COLORREF Rgb(int r, int g, int b) {
    return RGB(r, g, b);
}

// Runs the drawing with a brush of the given colour in the context. The brush is declared before
// the guard, so the guard goes first at the end of the call and the brush is no longer in use when
// it is destroyed.
void Filled(owl::TDC& dc, COLORREF fill, const std::function<void()>& draw) {
    const owl::TBrush brush{owl::TColor(fill)};
    const owl::TSelectGuard<HBRUSH> keep(dc, static_cast<HBRUSH>(brush));
    draw();
}

// A sheet of paper with its top right corner turned down.
void Sheet(owl::TDC& dc, int left, int top, int right, int bottom) {
    const owl::TPoint outline[] = {{left, top}, {right - 4, top}, {right, top + 4}, {right, bottom}, {left, bottom}};
    Filled(dc, Rgb(255, 255, 255), [&] { dc.Polygon(outline, 5); });
    const owl::TPoint ear[] = {{right - 4, top}, {right - 4, top + 4}, {right, top + 4}};
    dc.Polyline(ear, 3);
}

// A lens with its handle to the bottom right, and a sign in it.
void Magnifier(owl::TDC& dc, char sign) {
    {
        const owl::TPen handle{owl::TColor(kInk), 3};
        // The inner block ends the three-wide pen's selection here, so the lens and its sign are
        // drawn with the pen that was there before.
        const owl::TSelectGuard<HPEN> keep(dc, static_cast<HPEN>(handle));
        Line(dc, 17, 13, 21, 17);
    }
    // Drawn after the handle, so that the white lens covers the handle's inner end where they
    // overlap. Its box runs from 7 to 19 and 2 to 14, which puts the middle at 13, 8, where the
    // strokes of the sign cross.
    Filled(dc, Rgb(255, 255, 255), [&] { dc.Ellipse(7, 2, 19, 14); });
    // A plus is the minus stroke and an upright one; another character leaves the lens empty.
    if (sign == '+' || sign == '-') Line(dc, 10, 8, 16, 8);
    if (sign == '+') Line(dc, 13, 5, 13, 11);
}

// The direction is 1 for a head pointing right and -1 for one pointing left, and it places the
// base three pixels behind the tip. Tip 28 at height 10 with direction 1 has its base at x 25,
// from y 7 to y 13.
void Arrow(owl::TDC& dc, int tipX, int y, int direction) {
    const owl::TPoint head[] = {{tipX, y}, {tipX - 3 * direction, y - 3}, {tipX - 3 * direction, y + 3}};
    dc.Polygon(head, 3);
}

// An arc through three points, drawn as a short polyline.
void Curve(owl::TDC& dc, int x1, int y1, int x2, int y2, int bulge) {
    std::vector<owl::TPoint> points;
    for (int i = 0; i <= 12; ++i) {
        const double t = i / 12.0;
        const double x = x1 + (x2 - x1) * t;
        // The added term is 0 at both ends and exactly the bulge at t = 0.5, so the curve starts
        // and ends on the given points. From 7, 11 to 23, 11 with bulge 5 the middle lies at 15,
        // 16: a positive bulge hangs down, a negative one rises.
        const double y = y1 + (y2 - y1) * t + bulge * 4 * t * (1 - t);
        points.emplace_back(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    }
    dc.Polyline(points.data(), static_cast<int>(points.size()));
}

// Note heads drawn as small filled ellipses where the glyph would be too small.
void Head(owl::TDC& dc, int x, int y) {
    // x is the left edge and y the middle row. Upward stems are drawn at x + 5, inside the right
    // edge of this box.
    dc.Ellipse(x, y - 2, x + 6, y + 3);
}

void Ruler(owl::TDC& dc, int spacing, const char* label) {
    Line(dc, 3, 15, 27, 15);
    // The spacing must be above 0 or the loop would not end. Both spacings in use divide the 24
    // pixels of the base line, so the last mark falls on its end: 3 gives nine marks, 6 gives
    // five.
    for (int x = 3; x <= 27; x += spacing) Line(dc, x, 11, x, 15);
    Text(dc, 9, 1, 10, label, true);
}

// Five lines stand for the stave between x 9 and 21. The wider picture has its arrow tips at the
// outer edges, pointing away; the narrower one has them at 8 and 22, pointing at the stave.
void StaveWidth(owl::TDC& dc, bool wider) {
    for (int y = 6; y <= 14; y += 2) Line(dc, 9, y, 21, y);
    if (wider) {
        Arrow(dc, 1, 10, -1);
        Arrow(dc, 28, 10, 1);
        Line(dc, 1, 10, 8, 10);
        Line(dc, 22, 10, 28, 10);
    } else {
        Arrow(dc, 8, 10, 1);
        Arrow(dc, 22, 10, -1);
        Line(dc, 1, 10, 8, 10);
        Line(dc, 22, 10, 29, 10);
    }
}

// Add takes one id and a face colour, AddPair two ids that share a drawing. The drawings capture
// nothing, so they do not depend on when they are run.
void AddAll() {
    Add(132, kWidth, kHeight, kFace, [](owl::TDC& dc) { Sheet(dc, 9, 2, 21, 18); });
    Add(2088, kWidth, kHeight, kFace, [](owl::TDC& dc) {
        const owl::TPoint back[] = {{5, 4}, {11, 4}, {13, 6}, {23, 6}, {23, 17}, {5, 17}};
        // The back goes first because the front, from y 9 down, is painted over it.
        Filled(dc, Rgb(230, 180, 60), [&] { dc.Polygon(back, 6); });
        const owl::TPoint front[] = {{5, 17}, {8, 9}, {26, 9}, {23, 17}};
        Filled(dc, Rgb(250, 210, 90), [&] { dc.Polygon(front, 4); });
    });
    Add(2240, kWidth, kHeight, kFace, [](owl::TDC& dc) {
        Filled(dc, Rgb(40, 60, 140), [&] { dc.Rectangle(7, 2, 23, 18); });
        Filled(dc, Rgb(255, 255, 255), [&] { dc.Rectangle(10, 2, 20, 9); });
        Filled(dc, Rgb(180, 180, 190), [&] { dc.Rectangle(11, 12, 19, 18); });
    });
    Add(2190, kWidth, kHeight, kFace, [](owl::TDC& dc) {
        // The order gives the depth: the grey body covers the foot of the upper sheet, and the
        // lower sheet then covers part of the body.
        Filled(dc, Rgb(255, 255, 255), [&] { dc.Rectangle(10, 2, 20, 9); });
        Filled(dc, Rgb(160, 160, 170), [&] { dc.Rectangle(5, 8, 25, 15); });
        Filled(dc, Rgb(255, 255, 255), [&] { dc.Rectangle(9, 13, 21, 19); });
        Line(dc, 11, 16, 19, 16);
    });
    AddPair(2187, 2188, kWidth, kHeight, [](owl::TDC& dc) {
        const owl::TPoint arrow[] = {{11, 1}, {11, 16}, {14, 13}, {17, 19}, {19, 18}, {16, 12}, {20, 12}};
        dc.Polygon(arrow, 7);
    });
    AddPair(2129, 2130, kWidth, kHeight, [](owl::TDC& dc) {
        Head(dc, 11, 15);
        Line(dc, 16, 15, 16, 2);
    });
    AddPair(2017, 2018, kWidth, kHeight, [](owl::TDC& dc) {
        Head(dc, 6, 15);
        Head(dc, 17, 13);
        Line(dc, 11, 15, 11, 3);
        Line(dc, 22, 13, 22, 2);
        // The beam's upper edge runs through the tops of both stems, 11, 3 and 22, 2, so it has to
        // move with them.
        const owl::TPoint beam[] = {{11, 3}, {22, 2}, {22, 5}, {11, 6}};
        dc.Polygon(beam, 4);
    });
    AddPair(2259, 2260, kWidth, kHeight, [](owl::TDC& dc) {
        Head(dc, 4, 7);
        Head(dc, 20, 7);
        Curve(dc, 7, 11, 23, 11, 5);
        // One pixel shorter at each end and one flatter than the curve before it: they lie a pixel
        // apart in the middle, at y 16 and 15, and the arc looks thicker there.
        Curve(dc, 8, 11, 22, 11, 4);
    });
    AddPair(2243, 2244, kWidth, kHeight, [](owl::TDC& dc) {
        Head(dc, 5, 15);
        Head(dc, 19, 11);
        Line(dc, 5, 15, 5, 19);
        Line(dc, 19, 11, 19, 19);
        // The bulge is negative, so this arc rises above its ends: halfway between 9 and 5 is 7,
        // less 5 gives y 2. The second arc passes at 3 and thickens it.
        Curve(dc, 5, 9, 25, 5, -5);
        Curve(dc, 6, 9, 24, 5, -4);
    });
    AddPair(2269, 2270, kWidth, kHeight, [](owl::TDC& dc) {
        const owl::TPoint left[] = {{4, 7}, {4, 3}, {11, 3}};
        const owl::TPoint right[] = {{19, 3}, {26, 3}, {26, 7}};
        dc.Polyline(left, 3);
        dc.Polyline(right, 3);
        Text(dc, 12, -2, 11, "3", true);
        for (int x : {3, 12, 21}) Head(dc, x, 15);
    });
    AddPair(2091, 2092, kWidth, kHeight, [](owl::TDC& dc) {
        Crotchet(dc, 3, 9, 3);
        Text(dc, 12, 4, 14, "la", true);
    });
    AddPair(2257, 2258, kWidth, kHeight, [](owl::TDC& dc) { Text(dc, 2, 2, 14, "Abc", true); });
    AddPair(2289, 2290, kWidth, kHeight, [](owl::TDC& dc) { Magnifier(dc, '+'); });
    Add(2291, kWidth, kHeight, kFace, [](owl::TDC& dc) { Magnifier(dc, '-'); });
    Add(2293, kWidth, kHeight, kFace, [](owl::TDC& dc) {
        Filled(dc, Rgb(255, 255, 255), [&] { dc.Rectangle(3, 4, 27, 16); });
        Line(dc, 7, 10, 23, 10);
        Arrow(dc, 6, 10, -1);
        Arrow(dc, 24, 10, 1);
    });
    Add(2292, kWidth, kHeight, kFace, [](owl::TDC& dc) {
        Sheet(dc, 9, 1, 21, 19);
        for (int y : {6, 9, 12, 15}) Line(dc, 11, y, 19, y);
    });
    // Same ruler, with marks twice as dense as in the next picture.
    Add(2024, kWidth, kHeight, kFace, [](owl::TDC& dc) { Ruler(dc, 3, "x2"); });
    Add(2022, kWidth, kHeight, kFace, [](owl::TDC& dc) { Ruler(dc, 6, "/2"); });
    Add(2262, kWidth, kHeight, kFace, [](owl::TDC& dc) { StaveWidth(dc, false); });
    Add(2090, kWidth, kHeight, kFace, [](owl::TDC& dc) { StaveWidth(dc, true); });
}

}  // namespace toolbar_pictures

void AddToolBarPictures() {
    toolbar_pictures::AddAll();
}

}  // namespace zt::pictures
