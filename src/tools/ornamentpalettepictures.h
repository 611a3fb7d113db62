#pragma once
// The ornament, dynamics and region palettes' button pictures, drawn once with the music font
// and added as bitmap resources under the ids their buttons name; and the glyph drawing they
// share: music-font glyphs fitted into a button and centred on their ink.

#include <cstdint>
#include <span>
#include <string>

namespace owl {
class TDC;
}

namespace zt::pictures {

// A button's up and down pictures showing one glyph of the music font.
struct GlyphPicture {
    std::uint16_t up;
    std::uint16_t down;
    int glyph;
};

// Each glyph as large as its button allows (the ornaments).
void AddGlyphPictures(std::span<const GlyphPicture> pictures);
// All glyphs at one size, the largest at which each fits (the dynamics, letters of one font).
void AddEvenGlyphPictures(std::span<const GlyphPicture> pictures);

// Music-font glyphs as one run, at a font height of at most `height` pixels and no larger
// than fits in a width by height box with a pixel to spare each side.
struct FittedGlyphs {
    std::string glyphs;
    int height = 0;
    // The ink's box relative to the baseline-left origin.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
[[nodiscard]] FittedGlyphs FitGlyphs(const std::string& glyphs, int height, int boxWidth, int boxHeight);
// The same run measured at a given height.
[[nodiscard]] FittedGlyphs MeasureGlyphs(const std::string& glyphs, int height);
// Draws the run with its ink centred on (x, y).
void DrawCentred(owl::TDC& dc, const FittedGlyphs& run, int x, int y);
// Draws the run with its baseline-left origin at (x, y).
void DrawGlyphs(owl::TDC& dc, const std::string& glyphs, int height, int x, int y);

}  // namespace zt::pictures
