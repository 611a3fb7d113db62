/*
 * Draws the zoom band by XOR, so the same rectangle drawn a second time removes it. A press fixes
 * one corner and captures the mouse, moves redraw the band, and the release zooms. m_bandShown
 * tells whether a band is on screen and must be erased.
 */
#include "tools/zoomtool.h"

#include "display/pagewindow.h"
#include "platform/kit/window.h"

namespace {

constexpr int kZoomCursor = 1006;

}  // namespace

ZoomInTool::~ZoomInTool() {
    // Without a press there is no capture of this tool's to give back.
    if (m_buttonDown) ReleaseMouse();
}

void ZoomInTool::LoadCursor() {
    LoadCursorById(kZoomCursor);
}

void ZoomInTool::ReleaseMouse() {
    auto* page = GetPageWindow();
    // Releases only a capture the page holds, leaving another window's alone.
    if (page && owl::TWindow::GetCapture() == page) page->ReleaseCapture();
}

void ZoomInTool::EraseBand(owl::TDC& dc) {
    if (!m_bandShown) return;
    // Must use exactly the points last drawn, hence before m_currentPoint changes.
    if (auto* page = GetPageWindow()) page->DrawXorRect(dc, m_pressPoint, m_currentPoint);
    m_bandShown = false;
}

bool ZoomInTool::OnLButtonDown(owl::TDC&, int x, int y, unsigned) {
    m_pressPoint = m_currentPoint = owl::TPoint(x, y);
    m_buttonDown = true;
    if (auto* page = GetPageWindow()) page->SetCapture();
    return true;
}

bool ZoomInTool::OnMouseMove(owl::TDC& dc, int x, int y, unsigned) {
    if (!m_buttonDown) return false;
    auto* page = GetPageWindow();
    if (!page) return false;
    EraseBand(dc);
    page->DrawXorRect(dc, m_pressPoint, owl::TPoint(x, y));
    m_currentPoint = owl::TPoint(x, y);
    m_bandShown = true;
    return true;
}

bool ZoomInTool::OnLButtonUp(owl::TDC& dc, const owl::TPoint& point, unsigned keys) {
    return OnLButtonUpAt(dc, point.x, point.y, keys);
}

bool ZoomInTool::OnLButtonUpAt(owl::TDC& dc, int, int, unsigned) {
    ReleaseMouse();
    auto* page = GetPageWindow();
    if (m_bandShown && page) {
        // Erased before zooming, while the page still has the scale it was drawn at.
        EraseBand(dc);
        // A band without width or height has no shape to fill the window with.
        if (m_currentPoint.x != m_pressPoint.x && m_currentPoint.y != m_pressPoint.y) {
            page->ZoomToRect(dc, owl::TRect(m_pressPoint.x, m_pressPoint.y, m_currentPoint.x, m_currentPoint.y));
            page->Invalidate(false);
        }
    }
    m_buttonDown = false;
    m_bandShown = false;
    return true;
}

bool ZoomInTool::OnRButtonDown(owl::TDC& dc, int, int, unsigned) {
    ReleaseMouse();
    EraseBand(dc);
    m_buttonDown = false;
    m_bandShown = false;
    return true;
}
