#include "support/page_drawing.h"

#include <string>

#include "platform/gdi/dcguards.h"

namespace zt::test {

void DrawTestPage(owl::TDC& dc, int page) {
    owl::TDCStateGuard state(dc);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(1250, 1250, kPageWidthUnits - 1250, kPageHeightUnits - 1250);
    const owl::TBrush black(owl::TColor(0, 0, 0));
    dc.FillRect(owl::TRect(1250, 1250, 2500, 2500), black);
    const owl::TFont font("Liberation Serif", -500);
    dc.SelectObject(static_cast<HFONT>(font));
    dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    dc.TextOut(owl::TPoint(kPageWidthUnits / 2, kPageHeightUnits / 2), "Page " + std::to_string(page));
}

}  // namespace zt::test
