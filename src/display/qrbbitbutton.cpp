#include "display/qrbbitbutton.h"

#include <algorithm>

#include "platform/gdi/bitmapresource.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/memorydc.h"

namespace zt {

namespace {
constexpr DWORD kPushButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kNoFrames = 0xFF3BFFFF;  // without border, dialog frame and thick frame
constexpr DWORD kNoEdges = WS_EX_STATICEDGE | WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME;
}  // namespace

QRBBitButton::QRBBitButton(owl::TWindow* parent, int id, int x, int y, int width, int height, std::uint16_t upId,
                           std::uint16_t downId, int alternateId, int)
    : owl::TButton(parent, id), m_upId(upId), m_downId(downId), m_alternateId(alternateId) {
    SetPlacement(owl::TRect(x, y, x + width, y + height));
    SetStyle((kPushButtonStyle | BS_OWNERDRAW) & kNoFrames);
    SetExStyle(GetExStyle() & ~kNoEdges);
    SetBkgndColor(kBackground);
    SetTakesFocus(false);
}

void QRBBitButton::SetPressed() {
    if (state == kPressed) return;
    state = kPressed;
    Invalidate(false);
}

int QRBBitButton::ChosenBitmapId() const {
    int chosen = m_upId;
    if (state == kPressed)
        chosen = m_downId;
    else if (state == kAlternate)
        chosen = m_alternateId;
    return chosen != 0 ? chosen : m_upId;
}

void QRBBitButton::Paint(owl::TDC& dc, bool, owl::TRect&) {
    // Always the whole button: a selection change is drawn exactly as the full item.
    const owl::TRect client = GetClientRect();
    const owl::TBrush background{owl::TColor(kBackground)};
    dc.FillRect(client, background);
    if (state != kUp) {
        const owl::TBrush highlight{owl::TColor(kHighlight)};
        const owl::TPen edge{owl::TColor(kHighlightEdge), 1};
        dc.FillRect(client, highlight);
        owl::TSelectGuard<HPEN> keepPen(dc, edge);
        owl::TSelectGuard<HBRUSH> keepBrush(dc, highlight);
        dc.RoundRect(m_border - 2, m_border - 2, client.Width() - m_border + 2, client.Height() - m_border + 2, 2, 2);
    }
    // A missing picture leaves the background (and highlight) as drawn.
    const auto bitmap = owl::LoadBitmapResource(ChosenBitmapId());
    if (!bitmap) return;
    owl::TMemoryDC memory(dc);
    memory.SelectObject(*bitmap);
    // Only the picture's own pixels are copied; whatever lies past the client area is clipped.
    const int width = std::min(client.Width(), bitmap->Width());
    const int height = std::min(client.Height(), bitmap->Height());
    dc.BitBlt(m_border, m_border, width, height, memory, 0, 0, SRCCOPY);
    memory.RestoreBitmap();
}

}  // namespace zt
