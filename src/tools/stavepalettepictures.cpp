/*
 * Registers a clef picture for each stave kind, drawn in code instead of loaded from a file.
 * AddStavePalettePictures passes a drawing function for each id still without a bitmap; that
 * function makes a bitmap, lets Draw paint it through a memory device context and gives the bitmap
 * away.
 */
#include "tools/stavepalettepictures.h"

#include <memory>

#include "core/resourceids.h"
#include "display/buttonpictures.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/bitmapresource.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/font.h"
#include "platform/gdi/memorydc.h"
#include "platform/gdi/pen.h"

namespace zt::pictures {

// Named, not anonymous: the sources are compiled in batches.
namespace stave_palette_pictures {

constexpr int kWidth = kPalettePictureWidth;
constexpr int kHeight = kPalettePictureHeight;
constexpr int kSpacing = 3;  // between stave lines
constexpr int kBottomLine = 16;
// The music font's em is 5.29 stave spacings.
constexpr int kFontHeight = -(529 * kSpacing + 50) / 100;

struct KindPicture {
    int id;
    char glyph;  // the clef the page draws for the stave kind
};

constexpr KindPicture kKinds[] = {{ids::kTrebleClefBitmap, 'G'},
                                  {ids::kBassClefBitmap, 'F'},
                                  {ids::kAltoClefBitmap, 'C'},
                                  {ids::kTenorClefBitmap, 'D'},
                                  {ids::kFifthClefBitmap, 'B'}};

void Draw(owl::TDC& dc, char glyph) {
    dc.FillRect(owl::TRect(0, 0, kWidth, kHeight), owl::TBrush(owl::TColor(255, 255, 255)));
    const owl::TPen pen(owl::TColor(0, 0, 0));
    // Declared after the pen, so it is destroyed first and the pen is deselected before being
    // deleted.
    owl::TSelectGuard<HPEN> selectPen(dc, static_cast<HPEN>(pen));
    // The lines lie at y = 16, 13, 10, 7 and 4, from the bottom up.
    for (int line = 0; line < 5; ++line) {
        dc.MoveTo(0, kBottomLine - line * kSpacing);
        dc.LineTo(kWidth, kBottomLine - line * kSpacing);
    }
    // The height works out as -(1587 + 50) / 100 = -16; a negative height asks for the em size,
    // not the cell height.
    const owl::TFont font("ZTW Symbols", kFontHeight);
    owl::TSelectGuard<HFONT> selectFont(dc, static_cast<HFONT>(font));
    owl::TBkModeGuard transparent(dc, TRANSPARENT);
    // Baseline alignment puts the glyph's origin on the bottom stave line.
    owl::TTextAlignGuard align(dc, TA_BASELINE | TA_LEFT);
    dc.TextOut(owl::TPoint(9, kBottomLine), std::string(1, glyph));
}

}  // namespace stave_palette_pictures

void AddStavePalettePictures() {
    namespace own = stave_palette_pictures;
    for (const own::KindPicture& kind : own::kKinds) {
        if (owl::HasBitmapResource(kind.id)) continue;
        // The glyph is captured by value, so the function does not depend on the loop variable.
        owl::AddBitmapResource(kind.id, [glyph = kind.glyph] {
            auto picture = std::make_unique<owl::TBitmap>(own::kWidth, own::kHeight);
            owl::TMemoryDC dc(*picture);
            own::Draw(dc, glyph);
            return picture;
        });
    }
}

}  // namespace zt::pictures
