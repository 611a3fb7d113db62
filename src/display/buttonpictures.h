#pragma once
// Drawing the pictures of the picture buttons (tool bar, status line, player bar), once when
// first shown, as bitmap resources under the ids the buttons name. An up picture has the button's
// own background, a down picture the orange of a lit button, so that the picture fills the
// button's face seamlessly.

#include <functional>

#include "platform/wintypes.h"

namespace owl {
class TDC;
}

namespace zt::pictures {

constexpr COLORREF kFace = 0x00E5D6CF;  // the button's background
constexpr COLORREF kLit = 0x0073C4FC;   // a lit button's highlight
constexpr COLORREF kInk = 0x00000000;

// Adds a picture of that size under the id unless one is there already, drawn when first
// loaded on the face colour with a pen and brush of the ink selected; draw must hold what it
// draws from.
void Add(int id, int width, int height, COLORREF face, const std::function<void(owl::TDC&)>& draw, COLORREF ink = kInk);
// The same twice: an up picture on the face and a down picture on the lit colour.
void AddPair(int upId, int downId, int width, int height, const std::function<void(owl::TDC&)>& draw);

// The palettes', tool bar's and transport's buttons (36 by 26 with a border of 3) show pictures
// of 30 by 20; a palette's an up and a down one each.
constexpr int kPalettePictureWidth = 30;
constexpr int kPalettePictureHeight = 20;
void AddPalettePair(int upId, int downId, const std::function<void(owl::TDC&)>& draw);

// A music-font glyph of an em of that many pixels, its origin on the baseline; align is the
// horizontal text alignment (TA_LEFT, TA_CENTER, TA_RIGHT).
void MusicGlyph(owl::TDC& dc, int x, int baseline, unsigned char glyph, int em, UINT align = 0);

// A one-pixel line in the selected pen from (x1, y1) to (x2, y2).
void Line(owl::TDC& dc, int x1, int y1, int x2, int y2);

// A crotchet with the stem up 3.5 stave spacings s: its head's left edge at x, its centre at y.
void Crotchet(owl::TDC& dc, int x, int y, int s);
// Text in a plain sans-serif font, its cell's top at y.
void Text(owl::TDC& dc, int x, int y, int height, const char* text, bool bold = false);

}  // namespace zt::pictures
