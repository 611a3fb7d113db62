/*
 * Measures and draws texts that hang from an anchor on their baseline, and hides the page marker
 * while a text is drawn. MeasureText and DrawAnchoredText use the same page font and alignment
 * flags, so the box from AnchoredTextBounds is measured with the settings used for drawing. The
 * changes to the device context sit in local guards, which end in reverse order of declaration.
 * MarkerHidden ties the marker to a scope in the same way.
 */
#include "notation/lyricimpl.h"

#include <cmath>

#include "core/icontext.h"
#include "core/ipageview.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/font.h"
#include "platform/gdi/memorydc.h"

namespace zt::text {

namespace {

// Selects the page font of the stored description for one measuring or drawing.
class PageFontSelected {
public:
    PageFontSelected(owl::TDC& dc, const LOGFONTA& stored)
        : m_font(PageFontOf(stored)), m_guard(dc, static_cast<HFONT>(m_font)) {}

private:
    // Must stay declared before the guard: members are built in this order and destroyed in
    // reverse, so the font outlives its selection.
    owl::TFont m_font;
    owl::TSelectGuard<HFONT> m_guard;
};

owl::TSize MeasureText(owl::TDC& dc, const LOGFONTA& stored, int alignment, const std::string& text) {
    const PageFontSelected font(dc, stored);
    const owl::TTextAlignGuard align(dc, static_cast<UINT>(alignment) | TA_BASELINE);
    return dc.GetTextExtent(text);
}

}  // namespace

LOGFONTA PageFontOf(const LOGFONTA& stored) {
    LOGFONTA font = stored;
    // A stored height of -12 becomes 211.67 and then 212; the sign turns over as well.
    font.lfHeight = static_cast<LONG>(std::lround(stored.lfHeight * -1270.0 / 72.0));
    return font;
}

void DrawAnchoredText(owl::TDC& dc, const LOGFONTA& stored, int alignment, int x, int y, const std::string& text) {
    const owl::TJustificationGuard justification(dc);
    const PageFontSelected font(dc, stored);
    const owl::TBkModeGuard background(dc, TRANSPARENT);
    const owl::TTextAlignGuard align(dc, static_cast<UINT>(alignment) | TA_BASELINE);
    dc.TextOut(x, y, text.c_str(), static_cast<int>(text.size()));
}

owl::TRect AnchoredTextBounds(zt::IPageView* view, const LOGFONTA& stored, int alignment, const std::string& text,
                              int spacing, int xOffset) {
    auto client = view ? view->MakeClientDC() : nullptr;
    owl::TMemoryDC plain;
    const owl::TSize extent = MeasureText(client ? *client : static_cast<owl::TDC&>(plain), stored, alignment, text);
    const int w = extent.cx;
    int left = 0;
    // With a width of 100 and a spacing of 10, left alignment gives -10 to 110, right -110 to 10
    // and centre -60 to 60, before xOffset moves both edges. An unlisted alignment starts at 0.
    switch (alignment) {
    case kAlignLeft:
        left = -spacing;
        break;
    case kAlignRight:
        left = -spacing - w;
        break;
    case kAlignCentre:
        left = -spacing - w / 2;
        break;
    default:
        break;
    }
    left += xOffset;
    return {left, -extent.cy, left + w + 2 * spacing, spacing};
}

void DrawXorOutline(zt::IPageView& view, owl::TDC& dc, const owl::TRect& box) {
    view.DrawXorDottedLine(dc, {box.left, box.top}, {box.right, box.top});
    view.DrawXorDottedLine(dc, {box.right, box.top}, {box.right, box.bottom});
    view.DrawXorDottedLine(dc, {box.right, box.bottom}, {box.left, box.bottom});
    view.DrawXorDottedLine(dc, {box.left, box.bottom}, {box.left, box.top});
}

MarkerHidden::MarkerHidden(zt::IContext* context, owl::TDC& dc) : m_dc(dc) {
    if (!context || context->GetDrawTarget() != zt::kScreenTarget) return;
    m_view = context->GetPageView();
    // Shown again at the end on the screen, also where it was not shown before.
    if (!m_view || !m_view->IsMarkerShown()) return;
    // The same DrawMarker call takes the marker away here and brings it back in ShowAgain, so
    // drawing and flag must change together.
    m_view->DrawMarker(dc);
    m_view->SetMarkerShown(false);
}

void MarkerHidden::ShowAgain() {
    if (!m_view || m_view->IsMarkerShown()) return;
    m_view->DrawMarker(m_dc);
    m_view->SetMarkerShown(true);
    m_view = nullptr;
}

}  // namespace zt::text
