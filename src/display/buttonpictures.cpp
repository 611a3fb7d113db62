/*
 * Registers pictures as makers that paint when their bitmap is asked for, and supplies drawing
 * helpers such callbacks can use. The pair functions go through Add, which prepares background,
 * pen and brush before calling draw. The text helpers restore the device context's settings on
 * return.
 */
#include "display/buttonpictures.h"

#include <cstring>
#include <memory>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/bitmapresource.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/font.h"
#include "platform/gdi/memorydc.h"
#include "platform/gdi/pen.h"

namespace zt::pictures {

void Add(int id, int width, int height, COLORREF face, const std::function<void(owl::TDC&)>& draw, COLORREF ink) {
    if (owl::HasBitmapResource(id)) return;
    // Captured by value because the maker runs after Add has returned; whatever draw itself refers
    // to must live as long.
    owl::AddBitmapResource(id, [width, height, face, draw, ink] {
        auto picture = std::make_unique<owl::TBitmap>(width, height);
        owl::TMemoryDC dc(*picture);
        dc.FillRect(owl::TRect(0, 0, width, height), owl::TBrush(owl::TColor(face)));
        const owl::TPen pen{owl::TColor(ink)};
        const owl::TBrush brush{owl::TColor(ink)};
        dc.SelectObject(pen);
        dc.SelectObject(brush);
        draw(dc);
        // Deselects pen and brush before the scope's end destroys them: a GDI object must not be
        // deleted while selected.
        dc.RestoreObjects();
        return picture;
    });
}

void AddPair(int upId, int downId, int width, int height, const std::function<void(owl::TDC&)>& draw) {
    Add(upId, width, height, kFace, draw);
    Add(downId, width, height, kLit, draw);
}

void AddPalettePair(int upId, int downId, const std::function<void(owl::TDC&)>& draw) {
    AddPair(upId, downId, kPalettePictureWidth, kPalettePictureHeight, draw);
}

void MusicGlyph(owl::TDC& dc, int x, int baseline, unsigned char glyph, int em, UINT align) {
    const owl::TFont font("ZTW Symbols", -em);
    // Declared after the font, so destroyed before it: the old font is selected again when this
    // one is deleted.
    const owl::TSelectGuard<HFONT> keep(dc, static_cast<HFONT>(font));
    const owl::TBkModeGuard transparent(dc, TRANSPARENT);
    const owl::TTextAlignGuard aligned(dc, TA_BASELINE | align);
    const char text = static_cast<char>(glyph);
    dc.TextOut(x, baseline, &text, 1);
}

void Line(owl::TDC& dc, int x1, int y1, int x2, int y2) {
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

void Crotchet(owl::TDC& dc, int x, int y, int s) {
    // A tilted head is too fine at these sizes: a round one reads better.
    dc.Ellipse(x, y - 2, x + 5, y + 3);
    dc.MoveTo(x + 4, y);
    // Multiplying before halving keeps the half spacing: s = 5 gives 35 / 2 = 17 pixels, not 14.
    dc.LineTo(x + 4, y - (7 * s) / 2);
}

void Text(owl::TDC& dc, int x, int y, int height, const char* text, bool bold) {
    // A negative height sets the em's height, not the cell's.
    const owl::TFont font("Arial", -height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL);
    const owl::TSelectGuard<HFONT> keep(dc, static_cast<HFONT>(font));
    const owl::TBkModeGuard transparent(dc, TRANSPARENT);
    const owl::TTextAlignGuard top(dc, TA_TOP | TA_LEFT);
    dc.TextOut(x, y, text, static_cast<int>(std::strlen(text)));
}

}  // namespace zt::pictures
