// The ornament and dynamics palettes' pictures: each button's glyph as the page draws it,
// fitted into the button and centred on its ink.
#include "tools/ornamentpalettepictures.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "display/buttonpictures.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/bitmapresource.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/font.h"
#include "platform/gdi/memorydc.h"

namespace zt::pictures {

namespace {

// A scratch sheet large enough for any glyph run at button sizes, with the origin well inside.
constexpr int kGlyphSheet = 160;
constexpr int kGlyphSheetX = 40;
constexpr int kGlyphSheetY = 100;

// The music font's em is 5.29 stave spacings; these heights are pixels of the em.
constexpr int kOrnamentHeight = 32;  // about 6 pixels a spacing, less where a glyph needs it
constexpr int kDynamicHeight = 30;

}  // namespace

void DrawGlyphs(owl::TDC& dc, const std::string& glyphs, int height, int x, int y) {
    const owl::TFont font("ZTW Symbols", -height);
    const owl::TSelectGuard<HFONT> keep(dc, static_cast<HFONT>(font));
    const owl::TBkModeGuard transparent(dc, TRANSPARENT);
    const owl::TTextAlignGuard baseline(dc, TA_BASELINE | TA_LEFT);
    dc.TextOut(x, y, glyphs.data(), static_cast<int>(glyphs.size()));
}

namespace {

// Measures on a sheet the caller keeps, so that fitting a run at one height after another
// draws on the same pixels instead of making and touching a new sheet for each.
FittedGlyphs MeasureOn(owl::TBitmap& sheet, const std::string& glyphs, int height) {
    {
        owl::TMemoryDC dc(sheet);
        dc.FillRect(owl::TRect(0, 0, kGlyphSheet, kGlyphSheet), owl::TBrush(owl::TColor(255, 255, 255)));
        const owl::TTextColorGuard black(dc, owl::TColor(0, 0, 0));
        DrawGlyphs(dc, glyphs, height, kGlyphSheetX, kGlyphSheetY);
    }
    // Half-tone fringes count too: the ink is what reads as dark.
    const owl::TRect ink = sheet.GetBoundsBelow(128);
    if (ink.Width() <= 0) return FittedGlyphs{glyphs, height};
    return FittedGlyphs{glyphs,
                        height,
                        ink.left - kGlyphSheetX,
                        ink.top - kGlyphSheetY,
                        ink.right - kGlyphSheetX,
                        ink.bottom - kGlyphSheetY};
}

FittedGlyphs FitOn(owl::TBitmap& sheet, const std::string& glyphs, int height, int boxWidth, int boxHeight) {
    FittedGlyphs run = MeasureOn(sheet, glyphs, height);
    // Ink grows with the font about in proportion: scale down by the larger overshoot, then
    // step down while rounding still leaves it too large.
    while (height > 6) {
        const int width = run.right - run.left;
        const int tall = run.bottom - run.top;
        if (width <= boxWidth - 2 && tall <= boxHeight - 2) break;
        const double scale = std::min(static_cast<double>(boxWidth - 2) / std::max(width, 1),
                                      static_cast<double>(boxHeight - 2) / std::max(tall, 1));
        height = std::max(6, std::min(height - 1, static_cast<int>(height * scale)));
        run = MeasureOn(sheet, glyphs, height);
    }
    return run;
}

}  // namespace

FittedGlyphs MeasureGlyphs(const std::string& glyphs, int height) {
    owl::TBitmap sheet(kGlyphSheet, kGlyphSheet);
    return MeasureOn(sheet, glyphs, height);
}

FittedGlyphs FitGlyphs(const std::string& glyphs, int height, int boxWidth, int boxHeight) {
    owl::TBitmap sheet(kGlyphSheet, kGlyphSheet);
    return FitOn(sheet, glyphs, height, boxWidth, boxHeight);
}

void DrawCentred(owl::TDC& dc, const FittedGlyphs& run, int x, int y) {
    // Rounded so that a run one pixel narrower than the box keeps its spare pixel on the right.
    const int originX = x - (run.left + run.right) / 2;
    const int originY = y - (run.top + run.bottom) / 2;
    DrawGlyphs(dc, run.glyphs, run.height, originX, originY);
}

namespace {

std::string GlyphRun(std::initializer_list<int> codes) {
    std::string text;
    for (int code : codes) text.push_back(static_cast<char>(code));
    return text;
}

// The pair's pictures are drawn when first shown, and the glyphs fitted then, once for both.
void AddCentredPair(int up, int down, std::function<FittedGlyphs()> fit) {
    auto fitted = std::make_shared<std::optional<FittedGlyphs>>();
    AddPair(up, down, kPalettePictureWidth, kPalettePictureHeight, [fitted, fit = std::move(fit)](owl::TDC& dc) {
        if (!*fitted) *fitted = fit();
        DrawCentred(dc, **fitted, kPalettePictureWidth / 2, kPalettePictureHeight / 2);
    });
}

}  // namespace

void AddGlyphPictures(std::span<const GlyphPicture> pictures) {
    for (const GlyphPicture& each : pictures) {
        // Added once: a palette made again finds its pictures there.
        if (owl::HasBitmapResource(each.up)) continue;
        AddCentredPair(each.up, each.down, [glyph = each.glyph] {
            return FitGlyphs(GlyphRun({glyph}), kOrnamentHeight, kPalettePictureWidth, kPalettePictureHeight);
        });
    }
}

void AddEvenGlyphPictures(std::span<const GlyphPicture> pictures) {
    if (pictures.empty() || owl::HasBitmapResource(pictures.front().up)) return;
    // One height for all, the largest that fits every glyph: found when the first is drawn.
    auto even = std::make_shared<std::optional<int>>();
    std::vector<int> glyphs;
    for (const GlyphPicture& each : pictures) glyphs.push_back(each.glyph);
    const auto height = [even, glyphs] {
        if (*even) return **even;
        owl::TBitmap sheet(kGlyphSheet, kGlyphSheet);
        int fitting = kDynamicHeight;
        for (int glyph : glyphs)
            fitting = std::min(
                fitting,
                FitOn(sheet, GlyphRun({glyph}), fitting, kPalettePictureWidth, kPalettePictureHeight).height);
        *even = fitting;
        return fitting;
    };
    for (const GlyphPicture& each : pictures)
        AddCentredPair(each.up, each.down,
                       [height, glyph = each.glyph] { return MeasureGlyphs(GlyphRun({glyph}), height()); });
}

}  // namespace zt::pictures
