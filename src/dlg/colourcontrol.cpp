#include "dlg/colourcontrol.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/dcguards.h"

namespace zt::dlg {

TColourControl::TColourControl(owl::TWindow* parent, COLORREF colour)
    : owl::TControl(parent, kControlId), m_colour(colour) {}

void TColourControl::SetColour(COLORREF colour) {
    m_colour = colour;
    if (IsCreated()) Invalidate(true);
}

void TColourControl::Paint(owl::TDC& dc, bool, owl::TRect&) {
    // The context is clipped to the part to paint; the frame always follows the control's
    // edges, so a partial repaint never draws a frame through the middle.
    owl::TBrush brush{owl::TColor(m_colour)};
    owl::TSelectGuard<HBRUSH> keepBrush(dc, brush);
    dc.Rectangle(GetClientRect());
}

}  // namespace zt::dlg
