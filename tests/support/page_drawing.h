#pragma once
// A recognisable A4 page drawn in the score's page units (1/50 mm, 10500 x 14850): a frame at
// 25 mm margins, a black 25 mm square in the top left corner inside them, and "Page n" in the
// middle. The caller sets the mapping, as the page window does for each output.

#include "platform/gdi/dc.h"

namespace zt::test {

constexpr int kPageWidthUnits = 10500;
constexpr int kPageHeightUnits = 14850;

void DrawTestPage(owl::TDC& dc, int page);

}  // namespace zt::test
