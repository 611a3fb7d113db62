// A MIDI event's marker: a small music-font glyph under a short label, the same size on the
// screen at every zoom, drawn on the output the page is being drawn on.
#include <cmath>
#include <string>

#include "core/icontext.h"
#include "core/ipageview.h"
#include "notes/eventimpl.h"
#include "notes/notedrawing.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/font.h"

// Named, not anonymous: the sources are compiled in batches.
namespace event_marker {

// Screen pixels of the marker: the label's height and baseline above the event's point, the
// glyph's baseline below it, and the glyph's size as a part of the music font's.
constexpr int kLabelHeight = 10;
constexpr int kLabelRise = 10;
constexpr int kGlyphDrop = 7;
constexpr double kGlyphFactor = 0.1;

}  // namespace event_marker

std::string EventImpl::GetLabel() const {
    return m_data.empty() ? std::string() : std::to_string(m_data.front());
}

void EventImpl::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem&) {
    DrawMarker(dc, x, y, GetLabel());
}

void EventImpl::DrawMarker(owl::TDC& dc, int x, int y, const std::string& label) {
    auto* view = PageView();
    if (!view) return;
    // Pixel sizes become page units at the page's zoom, so the marker keeps its size on the
    // screen whatever the zoom.
    const auto L = [view](int pixels) { return view->DeviceToLogicalLength(pixels); };
    {
        const owl::TFont font("Small Fonts", L(event_marker::kLabelHeight));
        const owl::TSelectGuard<HFONT> selected(dc, static_cast<HFONT>(font));
        const owl::TBkModeGuard background(dc, TRANSPARENT);
        const owl::TTextAlignGuard align(dc, TA_BASELINE | TA_CENTER);
        dc.TextOut({x, y - L(event_marker::kLabelRise)}, label);
    }
    {
        LOGFONTA description = view->GetMusicFont();
        const int pixels = static_cast<int>(std::trunc(std::abs(description.lfHeight) * event_marker::kGlyphFactor));
        description.lfHeight = -L(pixels);
        const owl::TFont font(description);
        const owl::TSelectGuard<HFONT> selected(dc, static_cast<HFONT>(font));
        const owl::TTextAlignGuard align(dc, TA_BASELINE | TA_CENTER);
        const std::string glyph = GetMarkerGlyph();
        if (!glyph.empty())
            notes::DrawGlyph(dc, static_cast<unsigned char>(glyph.front()), {x, y + L(event_marker::kGlyphDrop)});
    }
    m_handleShown = 0;
    if (IsSelected()) ShowHandleAt(dc, x, y);
}
