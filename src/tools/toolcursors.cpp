#include "tools/toolcursors.h"

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/font.h"
#include "platform/gdi/memorydc.h"
#include "platform/gdi/pen.h"
#include "platform/kit/cursor.h"

namespace zt::tools {

namespace {

constexpr int kSize = 32;
// The cross's centre is the hot spot of the placing tools.
constexpr int kHot = 10;

using Figure = std::function<void(owl::TDC&)>;

void Cross(owl::TDC& dc) {
    dc.MoveTo(kHot, 1);
    dc.LineTo(kHot, 2 * kHot);
    dc.MoveTo(1, kHot);
    dc.LineTo(2 * kHot, kHot);
}

// The figure in black with a white rim, so that it shows on the paper and on dark margins:
// the mask takes the figure drawn wider, the picture the figure itself.
void AddCursor(int id, const owl::TPoint& hotSpot, const Figure& figure) {
    owl::TBitmap picture(kSize, kSize);
    owl::TBitmap mask(kSize, kSize);
    const owl::TRect all(0, 0, kSize, kSize);
    for (int pass = 0; pass < 2; ++pass) {
        owl::TMemoryDC dc(pass == 0 ? mask : picture);
        dc.FillRect(all, owl::TBrush(owl::TColor::White));
        owl::TPen pen(owl::TColor::Black, pass == 0 ? 3 : 1);
        owl::TBrush ink(owl::TColor::Black);
        dc.SelectObject(pen);
        dc.SelectObject(ink);
        dc.SetBkMode(TRANSPARENT);
        figure(dc);
        dc.RestoreObjects();
    }
    owl::AddCursorResource(id, picture, mask, hotSpot);
}

// The upper half of the ellipse in the box, as a line of short strokes.
void UpperArc(owl::TDC& dc, int left, int top, int right, int bottom) {
    constexpr int kSteps = 12;
    const double cx = (left + right) / 2.0;
    const double cy = (top + bottom) / 2.0;
    std::vector<owl::TPoint> points;
    for (int i = 0; i <= kSteps; ++i) {
        const double a = 3.14159265358979 * i / kSteps;
        points.emplace_back(static_cast<int>(std::lround(cx - std::cos(a) * (right - left) / 2.0)),
                            static_cast<int>(std::lround(cy - std::sin(a) * (bottom - top) / 2.0)));
    }
    dc.Polyline(points.data(), static_cast<int>(points.size()));
}

void Letters(owl::TDC& dc, int x, int y, const char* text, int height) {
    owl::TFont font("DejaVu Sans", -height, 0, 0, 0, FW_BOLD);
    dc.SelectObject(font);
    dc.SetTextAlign(TA_BASELINE | TA_LEFT);
    dc.TextOut(x, y, text);
    dc.RestoreFont();
}

void Caret(owl::TDC& dc, int x) {
    dc.MoveTo(x, 4);
    dc.LineTo(x, 24);
    dc.MoveTo(x - 3, 3);
    dc.LineTo(x + 4, 3);
    dc.MoveTo(x - 3, 24);
    dc.LineTo(x + 4, 24);
}

// The figures by id, drawn only when their cursor is first asked for.
const std::map<int, std::pair<owl::TPoint, Figure>>& Figures() {
    static const auto figures = [] {
        std::map<int, std::pair<owl::TPoint, Figure>> table;
        const auto add = [&table](int id, const owl::TPoint& hotSpot, Figure figure) {
            table.emplace(id, std::make_pair(hotSpot, std::move(figure)));
        };
        const owl::TPoint cross(kHot, kHot);
        // Note and marker: a head with its stem beside the cross.
        add(1000, cross, [](owl::TDC& dc) {
            Cross(dc);
            dc.Ellipse(16, 22, 24, 28);
            dc.MoveTo(23, 25);
            dc.LineTo(23, 12);
        });
        // Tie: a short flat arc.
        add(1001, cross, [](owl::TDC& dc) {
            Cross(dc);
            UpperArc(dc, 13, 17, 30, 27);
        });
        // Slur: a longer, higher arc.
        add(1002, cross, [](owl::TDC& dc) {
            Cross(dc);
            UpperArc(dc, 8, 14, 31, 30);
        });
        // Tuplet: the figure three.
        add(1004, cross, [](owl::TDC& dc) {
            Cross(dc);
            Letters(dc, 17, 30, "3", 14);
        });
        // Beam: a thick slanted bar over two stems.
        add(1005, cross, [](owl::TDC& dc) {
            Cross(dc);
            const owl::TPoint bar[] = {{15, 18}, {29, 14}, {29, 17}, {15, 21}};
            dc.Polygon(bar, 4);
            dc.MoveTo(15, 21);
            dc.LineTo(15, 30);
            dc.MoveTo(29, 17);
            dc.LineTo(29, 28);
        });
        // Zoom: a lens, the hot spot in its middle.
        add(1006, owl::TPoint(12, 12), [](owl::TDC& dc) {
            dc.SelectStockObject(NULL_BRUSH);
            dc.Ellipse(3, 3, 22, 22);
            dc.MoveTo(10, 12);
            dc.LineTo(15, 12);
            dc.MoveTo(12, 9);
            dc.LineTo(12, 16);
            const owl::TPoint handle[] = {{19, 21}, {21, 19}, {30, 28}, {28, 30}};
            dc.SelectStockObject(BLACK_BRUSH);
            dc.Polygon(handle, 4);
        });
        // Lyric: a text caret with a syllable beside it.
        add(1007, owl::TPoint(8, 14), [](owl::TDC& dc) {
            Caret(dc, 8);
            Letters(dc, 14, 30, "la", 11);
        });
        // Text: a text caret with a capital T.
        add(1008, owl::TPoint(8, 14), [](owl::TDC& dc) {
            Caret(dc, 8);
            Letters(dc, 15, 30, "T", 13);
        });
        return table;
    }();
    return figures;
}

}  // namespace

void RegisterToolCursor(int id) {
    static std::set<int> drawn;
    const auto& figures = Figures();
    const auto found = figures.find(id);
    if (found == figures.end() || !drawn.insert(id).second) return;
    AddCursor(id, found->second.first, found->second.second);
}

}  // namespace zt::tools
