#include "tools/palette.h"

#include <boost/log/trivial.hpp>

#include "core/icontext.h"
#include "core/musictooltype.h"
#include "display/pagewindow.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/font.h"
#include "tools/paletteframe.h"
#include "tools/workwindow.h"

namespace {

void Trace(const char* what, const owl::TPoint& point) {
    BOOST_LOG_TRIVIAL(trace) << what << " X " << point.x << " Y " << point.y;
}

}  // namespace

Palette::Palette(owl::TWindow* parent, const std::string& caption, zt::IContext* context, zt::INotifier* notifier)
    : owl::TWindow(parent, caption), m_context(context), m_notifier(notifier) {
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER;
    Attr.X = 0;
    Attr.Y = 0;
}

void Palette::SetupWindow() {
    owl::TWindow::SetupWindow();
    SetBkgndColor(kBackground);
}

Palette::~Palette() {
    DropConnections();
}

owl::TPoint Palette::CellPlace(double column, double row) {
    return owl::TPoint(static_cast<int>(column * kCellWidth), static_cast<int>(kCaptionHeight + row * kCellHeight));
}

owl::TSize Palette::GridSize(double columns, double rows) {
    return owl::TSize(static_cast<int>(columns * kCellWidth) + 2,
                      static_cast<int>(kCaptionHeight + rows * kCellHeight) + 2);
}

IPaletteFrame* Palette::GetFrame() const {
    if (!m_context) return nullptr;
    return dynamic_cast<IPaletteFrame*>(m_context->GetMainWindowHandle());
}

bool Palette::IsCurrent() const {
    const IPaletteFrame* frame = GetFrame();
    return frame && frame->GetCurrentPalette() == this;
}

void Palette::MakeCurrent(bool current) {
    if (IPaletteFrame* frame = GetFrame()) frame->SetCurrentPalette(current ? this : nullptr);
}

void Palette::DropConnections() {
    for (auto& connection : m_connections) connection.disconnect();
    m_connections.clear();
}

void Palette::OnCurrentPaletteChanged(const std::string& caption) {
    if (caption == GetText()) return;
    ResetButtons();
    DropConnections();
}

void Palette::OnMusicToolSelected(const std::string& toolName) {
    if (MusicToolTypeFromName(toolName) != kNoteToolType) MakeCurrent(false);
}

void Palette::OnClose() {
    IPaletteFrame* frame = GetFrame();
    if (frame && m_previousPalette) frame->SetCurrentPalette(m_previousPalette);
}

void Palette::Paint(owl::TDC& dc, bool, owl::TRect&) {
    const owl::TRect client = GetClientRect();
    dc.FillRect(owl::TRect(0, 0, client.Width(), kCaptionHeight), owl::TBrush(owl::TColor(kCaptionColour)));
    const owl::TFont font("Arial", 16, 0, 0, 0, FW_NORMAL);
    owl::TSelectGuard<HFONT> selectFont(dc, static_cast<HFONT>(font));
    owl::TBkModeGuard transparent(dc, TRANSPARENT);
    owl::TTextAlignGuard align(dc, TA_LEFT | TA_TOP);
    owl::TTextColorGuard white(dc, owl::TColor(0x00FFFFFF));
    dc.TextOut(owl::TPoint(4, 0), GetText());
}

void Palette::EvLButtonDown(UINT, const owl::TPoint& point) {
    Trace("EvLButtonDown", point);
    SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetCapture();
    m_dragging = true;
    m_pressPoint = point;
    const owl::TRect rect = GetWindowRect();
    m_originAtPress = owl::TPoint(rect.left, rect.top);
}

void Palette::EvMouseMove(UINT, const owl::TPoint& point) {
    Trace("EvMouseMove", point);
    if (!m_dragging || !GetParent()) return;
    owl::TPoint cursor = point;
    ClientToScreen(cursor);
    GetParent()->ScreenToClient(cursor);
    // The client area starts inside the border: the window goes that far up and left of
    // where the press point's client origin lands.
    owl::TPoint clientOrigin(0, 0);
    ClientToScreen(clientOrigin);
    GetParent()->ScreenToClient(clientOrigin);
    const owl::TRect rect = GetWindowRect();
    const int borderX = clientOrigin.x - rect.left;
    const int borderY = clientOrigin.y - rect.top;
    SetWindowPos(HWND_TOP, cursor.x - m_pressPoint.x - borderX, cursor.y - m_pressPoint.y - borderY, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void Palette::EvLButtonUp(UINT, const owl::TPoint& point) {
    Trace("EvLButtonUp", point);
    const owl::TRect rect = GetWindowRect();
    if (rect.left == m_originAtPress.x && rect.top == m_originAtPress.y) {
        // A click, not a drag.
        if (IPaletteFrame* frame = GetFrame()) {
            m_previousPalette = frame->GetCurrentPalette();
            frame->SetCurrentPalette(this);
        }
    } else if (auto* work = dynamic_cast<WorkWindow*>(GetParent())) {
        work->PaletteMovedByUser(*this);
    }
    ReleaseCapture();
    m_dragging = false;
}

void Palette::EvLButtonDblClk(UINT, const owl::TPoint&) {
    OnClose();
}

void Palette::EvShowWindow(bool, UINT) {
    if (IsCurrent()) MakeCurrent(false);
}

void Palette::FocusPage() {
    auto* work = dynamic_cast<WorkWindow*>(GetParent());
    if (PageWindow* page = work ? work->GetPageWindow() : nullptr; page && page->IsCreated()) page->SetFocus();
}
