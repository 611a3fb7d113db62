// The region palette's pictures, drawn with lines and the music font's glyphs.
#include "tools/regionpalettepictures.h"

#include <algorithm>
#include <functional>
#include <string>

#include "display/buttonpictures.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/pen.h"
#include "tools/ornamentpalettepictures.h"

// Named, so that its helpers never meet those of the other picture files in one unit.
namespace zt::pictures::regions {

namespace {

constexpr int kW = kPalettePictureWidth;
constexpr int kH = kPalettePictureHeight;

// A five-line stave across the picture, lines 3 pixels apart from y 4 to 16.
constexpr int kTop = 4;
constexpr int kGap = 3;
constexpr int kBottom = kTop + 4 * kGap;

enum RegionGlyph : int { kPed = 149, kEightVe = 150, kEightVa = 151, kDigitOne = 211, kDigitTwo = 212 };

void Stave(owl::TDC& dc, int from = 2, int to = kW - 2) {
    for (int i = 0; i < 5; ++i) Line(dc, from, kTop + i * kGap, to, kTop + i * kGap);
}

void Thin(owl::TDC& dc, int x) {
    Line(dc, x, kTop, x, kBottom + 1);
}

void Thick(owl::TDC& dc, int x) {
    dc.FillRect(owl::TRect(x, kTop, x + 3, kBottom + 1), owl::TBrush(owl::TColor(kInk)));
}

// The two dots of a repeat, in the second and third spaces.
void RepeatDots(owl::TDC& dc, int x) {
    for (int y : {kTop + kGap + kGap / 2, kTop + 2 * kGap + kGap / 2})
        dc.FillRect(owl::TRect(x, y - 1, x + 2, y + 1), owl::TBrush(owl::TColor(kInk)));
}

std::string GlyphText(int code) {
    return std::string(1, static_cast<char>(code));
}

// A glyph as large as fits a box of width by height, its ink centred on (x, y).
void GlyphAt(owl::TDC& dc, int code, int width, int height, int x, int y) {
    DrawCentred(dc, FitGlyphs(GlyphText(code), 2 * kH, width, height), x, y);
}

// A dashed line from x1 to x2 at y, as the octave marks continue.
void Dashed(owl::TDC& dc, int x1, int x2, int y) {
    for (int x = x1; x < x2; x += 4) Line(dc, x, y, std::min(x + 2, x2), y);
}

void Hairpin(owl::TDC& dc, bool opening) {
    const int narrow = opening ? 3 : kW - 3;
    const int wide = opening ? kW - 3 : 3;
    Line(dc, narrow, kH / 2, wide, kH / 2 - 5);
    Line(dc, narrow, kH / 2, wide, kH / 2 + 5);
}

// An ending's bracket: a line over the bars with a hook down at the start, and the number.
void Ending(owl::TDC& dc, bool startHook, int digit) {
    // A continued ending has no start of its own: its line runs in from the left edge.
    Line(dc, startHook ? 3 : 1, 3, kW - 3, 3);
    if (startHook) Line(dc, 3, 3, 3, 17);
    GlyphAt(dc, digit, 10, 12, startHook ? 10 : 8, 10);
}

void Pedal(owl::TDC& dc, bool up) {
    GlyphAt(dc, kPed, 18, 11, 10, 7);
    const int y = 16;
    if (up) {
        // A release: the line lifts in a peak and goes on.
        Line(dc, 2, y, 14, y);
        Line(dc, 14, y, 18, y - 5);
        Line(dc, 18, y - 5, 22, y);
        Line(dc, 22, y, kW - 3, y);
        Line(dc, kW - 3, y, kW - 3, y - 4);
        return;
    }
    Line(dc, 20, 11, kW - 3, 11);
    Line(dc, kW - 3, 11, kW - 3, 6);
}

void Octave(owl::TDC& dc, bool high) {
    const int textY = high ? 11 : 9;
    GlyphAt(dc, high ? kEightVa : kEightVe, 16, 12, 9, textY);
    const int lineY = high ? 5 : 15;
    Dashed(dc, 18, kW - 3, lineY);
    Line(dc, kW - 3, lineY, kW - 3, high ? lineY + 5 : lineY - 5);
}

// Space made wider: two bar lines with an arrow each way between them.
void Space(owl::TDC& dc, bool custom) {
    const int y = kH / 2;
    Line(dc, 3, 4, 3, 17);
    Line(dc, kW - 4, 4, kW - 4, 17);
    Line(dc, 5, y, kW - 6, y);
    const owl::TPoint left[] = {{5, y}, {9, y - 3}, {9, y + 3}};
    const owl::TPoint right[] = {{kW - 6, y}, {kW - 10, y - 3}, {kW - 10, y + 3}};
    dc.Polygon(left, 3);
    dc.Polygon(right, 3);
    // The custom space scales the bar: a percent sign tells it from the pad.
    if (custom) Text(dc, 11, 0, 9, "%", true);
}

void MultiBarRest(owl::TDC& dc) {
    const int y = kTop + 2 * kGap;
    Stave(dc);
    dc.FillRect(owl::TRect(6, y - 2, kW - 6, y + 2), owl::TBrush(owl::TColor(kInk)));
    Line(dc, 6, y - 5, 6, y + 5);
    Line(dc, kW - 7, y - 5, kW - 7, y + 5);
}

void AddRegionPair(int up, int down, const std::function<void(owl::TDC&)>& draw) {
    AddPair(up, down, kW, kH, draw);
}

}  // namespace

void AddAll() {
    AddRegionPair(2207, 2208, [](owl::TDC& dc) { Pedal(dc, false); });
    AddRegionPair(2209, 2210, [](owl::TDC& dc) { Pedal(dc, true); });
    AddRegionPair(2211, 2212, [](owl::TDC& dc) {
        Stave(dc, 2, 20);
        Thin(dc, 16);
        Thin(dc, 19);
    });
    AddRegionPair(2213, 2214, [](owl::TDC& dc) {
        Stave(dc, 2, 21);
        Thin(dc, 14);
        Thick(dc, 18);
    });
    AddRegionPair(2215, 2216, [](owl::TDC& dc) {
        Stave(dc, 8);
        Thick(dc, 8);
        Thin(dc, 13);
        RepeatDots(dc, 16);
    });
    AddRegionPair(2217, 2218, [](owl::TDC& dc) {
        Stave(dc, 2, 21);
        RepeatDots(dc, 10);
        Thin(dc, 14);
        Thick(dc, 18);
    });
    AddRegionPair(2219, 2220, [](owl::TDC& dc) { Hairpin(dc, true); });
    AddRegionPair(2221, 2222, [](owl::TDC& dc) { Hairpin(dc, false); });
    AddRegionPair(2223, 2224, [](owl::TDC& dc) { Octave(dc, false); });
    AddRegionPair(2197, 2198, [](owl::TDC& dc) { Octave(dc, true); });
    AddRegionPair(2199, 2200, [](owl::TDC& dc) { Ending(dc, true, kDigitOne); });
    AddRegionPair(2201, 2202, [](owl::TDC& dc) { Ending(dc, false, kDigitTwo); });
    AddRegionPair(2203, 2204, [](owl::TDC& dc) { Space(dc, false); });
    AddRegionPair(2205, 2206, [](owl::TDC& dc) { Space(dc, true); });
    AddRegionPair(2294, 2295, MultiBarRest);
}

}  // namespace zt::pictures::regions

namespace zt::pictures {

void AddRegionPalettePictures() {
    regions::AddAll();
}

}  // namespace zt::pictures
