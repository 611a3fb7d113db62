#pragma once
// The eight drawing colours the context keeps, stored under "Colors." + name + ".red",
// ".green" and ".blue", each 0..255. The values below stand where the store has none.

#include "platform/wintypes.h"

namespace zt {

class Context;

struct ContextColors {
    COLORREF page = RGB(255, 255, 255);
    COLORREF margin = RGB(252, 252, 252);
    COLORREF handle = RGB(255, 0, 0);
    COLORREF highlight = RGB(0, 0, 255);
    COLORREF rulerDivision = RGB(0, 0, 0);
    COLORREF rulerTriplet = RGB(0, 255, 0);
    COLORREF rulerBar = RGB(255, 0, 0);
    COLORREF rulerMarker = RGB(0, 0, 0);
};

// Reads the eight colours from the context's settings store, each part cut to 8 bits.
void LoadColors(Context& context);
// Writes the eight colours back, in the same order, red, green and blue each.
void SaveColors(Context& context);

}  // namespace zt
