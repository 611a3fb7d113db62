/*
 * Draws the pictures of the stave dialogs in memory and adds them as bitmap resources, which must
 * happen before a template naming their ids is loaded. AddStavePicture prepares a white bitmap and
 * a black pen, lets a callback draw, and registers the result; the clefs and the stave icon build
 * on Lines and StaveGlyph. A static flag limits the work to one run.
 */
#include "dlg/stavepictures.h"

#include "core/resourceids.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/bitmapresource.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/font.h"
#include "platform/gdi/memorydc.h"
#include "platform/gdi/pen.h"
#include "song/stave.h"

namespace zt::dlg {

namespace {

// Pixels: the pictures stand beside radio buttons at the dialog font's size.
constexpr int kStavePictureWidth = 24;
constexpr int kStavePictureHeight = 48;
constexpr int kStavePictureSpacing = 6;  // between stave lines
constexpr int kStavePictureTopLine = 12;
// Five lines have four gaps between them: 12 + 4 * 6 = 36, which leaves 12 pixels free above and
// below.
constexpr int kStavePictureBottomLine = kStavePictureTopLine + 4 * kStavePictureSpacing;
// The music font's em is 5.29 stave spacings.
constexpr int kStavePictureFontHeight = -(529 * kStavePictureSpacing + 50) / 100;

void Lines(owl::TDC& dc, int left, int right) {
    for (int i = 0; i < 5; ++i) {
        dc.MoveTo(left, kStavePictureTopLine + i * kStavePictureSpacing);
        // LineTo leaves its end point undrawn, so a line from 0 to 24 fills exactly the columns 0
        // to 23.
        dc.LineTo(right, kStavePictureTopLine + i * kStavePictureSpacing);
    }
}

// Puts the glyph's baseline at y. A negative height asks for the em height; the default is -(529 *
// 6 + 50) / 100 = -32, where the 50 rounds to the nearest pixel.
void StaveGlyph(owl::TDC& dc, int x, int y, char glyph, int height = kStavePictureFontHeight) {
    owl::TFont font("ZTW Symbols", height);
    dc.SelectObject(font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_BASELINE | TA_LEFT);
    dc.TextOut(x, y, &glyph, 1);
    dc.RestoreObjects();
}

template <class Draw>
void AddStavePicture(int id, Draw draw) {
    owl::TBitmap picture(kStavePictureWidth, kStavePictureHeight);
    {
        // The block destroys the device context, and so lets go of the bitmap, before the bitmap
        // is registered.
        owl::TMemoryDC dc(picture);
        dc.FillRect(owl::TRect(0, 0, kStavePictureWidth, kStavePictureHeight), owl::TBrush(owl::TColor(255, 255, 255)));
        owl::TPen pen(owl::TColor(0, 0, 0));
        dc.SelectObject(pen);
        draw(dc);
        // The pen is destroyed before the device context declared above it, so it has to be
        // deselected while it still exists.
        dc.RestoreObjects();
    }
    owl::AddBitmapResource(id, picture);
}

void AddClef(int id, char glyph) {
    AddStavePicture(id, [glyph](owl::TDC& dc) {
        Lines(dc, 0, kStavePictureWidth);
        StaveGlyph(dc, 3, kStavePictureBottomLine, glyph);
    });
}

}  // namespace

void RegisterStavePictures() {
    // The initialiser of a local static runs once, at the first call, even if several threads
    // arrive together.
    static const bool done = [] {
        // The glyphs the page draws for stave types 0..4.
        AddClef(ids::kTrebleClefBitmap, 'G');
        AddClef(ids::kBassClefBitmap, 'F');
        AddClef(ids::kAltoClefBitmap, 'C');
        AddClef(ids::kTenorClefBitmap, 'D');
        AddClef(ids::kFifthClefBitmap, 'B');
        AddStavePicture(ids::kBraceBitmap, [](owl::TDC& dc) {
            // Two short staves joined at the left.
            constexpr int top = 4;
            constexpr int bottom = kStavePictureHeight - 4;
            // The span is 44 - 4 = 40, so the height is -40 * 529 / 800 = -26. Multiplying first
            // keeps the fraction from being lost in the integer division.
            StaveGlyph(dc, 2, bottom, Stave::kBraceGlyph, -(bottom - top) * 529 / 800);
            // Lines at 4, 10, 16 and 32, 38, 44: two staves of three lines each.
            for (int y : {top, top + 6, top + 12, bottom - 12, bottom - 6, bottom}) {
                dc.MoveTo(12, y);
                dc.LineTo(kStavePictureWidth, y);
            }
        });
        AddStavePicture(ids::kBracketBitmap, [](owl::TDC& dc) {
            constexpr int top = 4;
            constexpr int bottom = kStavePictureHeight - 4;
            owl::TPen thick(owl::TColor(0, 0, 0), 3);
            dc.SelectObject(thick);
            dc.MoveTo(9, top);
            dc.LineTo(9, bottom);
            dc.MoveTo(9, top);
            dc.LineTo(13, top - 2);
            dc.MoveTo(9, bottom);
            dc.LineTo(13, bottom + 2);
            owl::TPen thin(owl::TColor(0, 0, 0));
            dc.SelectObject(thin);
            for (int y : {top, top + 6, top + 12, bottom - 12, bottom - 6, bottom}) {
                // Starts at 14 to stay clear of the 3-pixel bar centred on 9.
                dc.MoveTo(14, y);
                dc.LineTo(kStavePictureWidth, y);
            }
        });
        AddStavePicture(ids::kStaveIconBitmap, [](owl::TDC& dc) {
            Lines(dc, 0, kStavePictureWidth);
            StaveGlyph(dc, 3, kStavePictureBottomLine, 'G');
        });
        return true;
    }();
    (void)done;
}

}  // namespace zt::dlg
