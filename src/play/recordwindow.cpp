/*
 * Draws the record range as two triangles and turns mouse drags into new range ticks. The song's
 * range is the source: UpdateMarkers converts its ticks to x when the strip is resized, when a
 * marker is added or changed, or when called directly. A drag goes the other way, moving only a
 * triangle's x until the button is released, when both positions are converted back and stored.
 * The triangle dragged last stays active, and a number posted by the readout moves that one. A
 * song end of 0 means there is nothing to draw.
 */
#include "play/recordwindow.h"

#include <algorithm>
#include <cstdlib>

#include <boost/signals2/connection.hpp>

#include "core/icontext.h"
#include "core/inotifier.h"
#include "core/ipersistable.h"
#include "core/isong.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/gdi.h"
#include "platform/kit/systemmetrics.h"
#include "play/playmessages.h"
#include "play/playwindow.h"
#include "play/readout.h"
#include "song/imarker.h"
#include "song/objectkinds.h"
#include "song/playrangemarkers.h"

namespace {

constexpr int kRecordStripHeight = 10;

// The result is borrowed from the song, whose local reference ends here, so it is good only while
// something else keeps the song alive.
PlayRangeMarkers* StripRange(const zt::IContext* context) {
    const auto song = context ? context->GetSong() : nullptr;
    return song ? song->GetPlayRangeMarkers() : nullptr;
}

}  // namespace

RecordWindow::RecordWindow(PlayWindow* parent, zt::IContext* context, zt::INotifier* notifier, int x, int y)
    : owl::TWindow(parent, "record"),
      m_playWindow(parent),
      m_context(context),
      m_notifier(notifier),
      m_margin(3 * owl::GetSystemMetrics(owl::SM_CXHSCROLL) / 2) {
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP;
    Attr.X = x;
    Attr.Y = y;
    Attr.H = kRecordStripHeight;
    SetBkgndColor(0x00C0C0C0);
    // The readout posts this message while it is losing the focus, so it is handled later, from
    // the message loop.
    SetMessageHandler(zt::play::WMSetPosition, [this](WPARAM, LPARAM value) {
        SetPosition(value);
        return LRESULT{0};
    });
}

// Defined here because the header only forward-declares the connection type, and destroying the
// pointer to it needs the full type.
RecordWindow::~RecordWindow() = default;

// With width 220, margin 10 and song end 1000 the span is 200, so tick 250 gives 10 + 50 = 60. The
// product is formed in double because tick times span could overflow an int in a long song. The
// cast drops the fraction, so tick 253 lands on 60 too.
int RecordWindow::TickToX(int tick, int songEnd, int width, int margin) {
    const int span = width - 2 * margin;
    if (span <= 0 || songEnd <= 0) return margin;
    return margin + static_cast<int>(static_cast<double>(tick) * span / songEnd);
}

// The inverse of TickToX: in the same strip x 60 gives 50 * 1000 / 200 = 250. An x left of the
// margin gives a negative tick, so callers pass positions already kept between the margins.
int RecordWindow::XToTick(int x, int songEnd, int width, int margin) {
    const int span = width - 2 * margin;
    if (span <= 0) return 0;
    return static_cast<int>(static_cast<double>(x - margin) * songEnd / span);
}

void RecordWindow::SetupWindow() {
    owl::TWindow::SetupWindow();
    if (!m_notifier) return;
    // The callback captures this; the scoped connection ends it when the window is destroyed.
    m_markerConnection = std::make_unique<boost::signals2::scoped_connection>(
        m_notifier->ConnectAction([this](zt::ActionType action, const std::shared_ptr<const zt::IPersistable>& object) {
            // Every object of a song passes here as a load attaches it: the kind answers at once.
            const bool marker = object && object->GetKind() == zt::kMarkerKind &&
                                dynamic_cast<const zt::IMarker*>(object.get()) != nullptr;
            if (marker && (action == zt::ActionType::Added || action == zt::ActionType::Changed)) UpdateMarkers();
        }));
}

int RecordWindow::Width() const {
    return GetClientRect().Width();
}

void RecordWindow::UpdateMarkers() {
    const auto song = m_context ? m_context->GetSong() : nullptr;
    UpdateMarkers(song ? song->GetLastTime() : 0);
}

void RecordWindow::UpdateMarkers(int lastTime) {
    const auto song = m_context ? m_context->GetSong() : nullptr;
    // Without a song the caller's last time is ignored, and the 0 sends both triangles to the
    // margin and keeps Paint from drawing.
    m_songEnd = song ? lastTime : 0;
    const PlayRangeMarkers* range = StripRange(m_context);
    if (m_songEnd < 1 || !range) {
        m_fromMarker.x = m_toMarker.x = m_margin;
    } else {
        m_fromMarker.x = TickToX(range->GetRecordFrom(), m_songEnd, Width(), m_margin);
        m_toMarker.x = TickToX(range->GetRecordTo(), m_songEnd, Width(), m_margin);
    }
    Invalidate();
}

void RecordWindow::EvSize(UINT sizeType, const owl::TSize& size) {
    owl::TWindow::EvSize(sizeType, size);
    // The x positions depend on the width, so they are computed anew from the range's ticks.
    UpdateMarkers();
}

void RecordWindow::EvLButtonDown(UINT, const owl::TPoint& point) {
    MarkerTriangle* picked = nullptr;
    double value = 0;
    // To is tested first, so where the triangles overlap the click takes To. With To at x 100, a
    // click at 103 still picks it and one at 104 does not.
    if (std::abs(point.x - m_toMarker.x) <= kPickDistance) {
        picked = &m_toMarker;
        value = m_valueTo;
    } else if (std::abs(point.x - m_fromMarker.x) <= kPickDistance) {
        picked = &m_fromMarker;
        value = m_valueFrom;
    }
    if (!picked) return;
    picked->picked = true;
    // With the capture held, moves and the button's release still arrive when the mouse leaves the
    // strip.
    SetCapture();
    if (!m_playWindow->IsPlaying() && !m_playWindow->IsRecording())
        m_playWindow->GetReadout()->ShowTick(static_cast<int>(value));
}

void RecordWindow::EvMouseMove(UINT, const owl::TPoint& point) {
    const int width = Width();
    // Keeps the triangle between the margins: at width 220 and margin 10, x 230 becomes 210 and -5
    // becomes 10. The margin is applied last, so it also wins in a strip too narrow for both
    // margins.
    const int x = std::max(m_margin, std::min(point.x, width - m_margin));
    const int height = GetClientRect().Height();
    MarkerTriangle* moved = m_fromMarker.picked ? &m_fromMarker : m_toMarker.picked ? &m_toMarker : nullptr;
    if (moved) {
        InvalidateRect(owl::TRect(moved->x - height / 3, 0, moved->x + height / 3 + 1, height - 1), true);
        moved->x = x;
        // Kept after the button is released, so that SetPosition knows which triangle a typed
        // number is for.
        m_active = moved;
        Invalidate();
    }
    if (!m_playWindow->IsPlaying() && !m_playWindow->IsRecording()) m_playWindow->GetReadout()->ShowTick(0);
    // Set by any move over the strip, even without a drag; until a triangle has been dragged, a
    // posted number moves neither.
    m_playWindow->markerEditTarget = this;
}

void RecordWindow::EvLButtonUp(UINT, const owl::TPoint&) {
    if (owl::TWindow::GetCapture() == this) ReleaseCapture();
    m_fromMarker.picked = m_toMarker.picked = false;
    PlayRangeMarkers* range = StripRange(m_context);
    if (!range) return;
    // Both ticks are read before either is stored, because a marker change can run UpdateMarkers,
    // which overwrites both x values.
    const int tickA = XToTick(m_fromMarker.x, m_songEnd, Width(), m_margin);
    const int tickB = XToTick(m_toMarker.x, m_songEnd, Width(), m_margin);
    // Each announces only a tick that differs.
    range->SetRecordFrom(std::min(tickA, tickB));
    // The smaller tick becomes From whichever triangle was dragged: with From dropped at tick 750
    // and To at 500, the range is stored as 500 to 750.
    range->SetRecordTo(std::max(tickA, tickB));
}

void RecordWindow::SetPosition(LPARAM value) {
    if (m_songEnd <= 0) return;
    const int tick = static_cast<int>(value);
    if (m_active == &m_fromMarker) {
        m_valueFrom = static_cast<double>(value);
        m_fromMarker.x = TickToX(tick, m_songEnd, Width(), m_margin);
    } else if (m_active == &m_toMarker) {
        m_valueTo = static_cast<double>(value);
        m_toMarker.x = TickToX(tick, m_songEnd, Width(), m_margin);
    }
    Invalidate();
}

void RecordWindow::DrawTriangle(owl::TDC& dc, int x, int height) const {
    // At the strip height of 10 this is 3, so the base runs from x - 3 to x + 3 and matches the
    // pick distance. The first point is repeated to close the outline.
    const int half = height / 3;
    const owl::TPoint outline[] = {{x, 0}, {x + half, height - 1}, {x - half, height - 1}, {x, 0}};
    dc.Polyline(outline, 4);
    // A white edge one pixel right and down lifts the triangle off the strip.
    const owl::TDCStateGuard keep(dc);
    dc.SelectStockObject(WHITE_PEN);
    const owl::TPoint edge[] = {{x + 1, 1}, {x + 1 + half, height}, {x + 1 - half, height}, {x + 1, 1}};
    dc.Polyline(edge, 4);
}

void RecordWindow::Paint(owl::TDC& dc, bool, owl::TRect&) {
    if (m_songEnd <= 0) return;
    const int height = GetClientRect().Height();
    // The picked triangle is drawn last, over the other.
    if (m_fromMarker.picked) {
        DrawTriangle(dc, m_toMarker.x, height);
        DrawTriangle(dc, m_fromMarker.x, height);
    } else {
        DrawTriangle(dc, m_fromMarker.x, height);
        DrawTriangle(dc, m_toMarker.x, height);
    }
}
