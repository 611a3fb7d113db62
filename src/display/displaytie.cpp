#include "display/displaytie.h"

#include "core/ipageview.h"
#include "notes/tieimpl.h"

void zt::DisplayTie::DrawPart(owl::TDC& dc, const owl::TPoint& point, int, std::int16_t, const std::shared_ptr<Stave>&,
                              int kind) {
    const auto tie = std::dynamic_pointer_cast<TieImpl>(GetMusicObject());
    auto* view = PageView();
    if (!tie || !view) return;
    const CurveShape guide = tie->ComputeCurve(point.x, point.y, kind, true);
    view->DrawXorDottedLine(dc, guide.startControl, guide.top);
    view->DrawXorDottedLine(dc, guide.top, guide.endControl);
}
