#pragma once
// A control that shows one colour inside a thin frame (the track colour of the Edit Track
// dialog). It is the dialog's control 3540, declared in the template with the window class
// "ColourControl".

#include <string>

#include "core/resourceids.h"
#include "platform/kit/control.h"

namespace zt::dlg {

class TColourControl : public owl::TControl {
public:
    static constexpr int kControlId = zt::ids::kEditTrackColour;
    static constexpr const char* kWindowClass = "ColourControl";

    TColourControl(owl::TWindow* parent, COLORREF colour);

    COLORREF GetColour() const { return m_colour; }
    // Stores the colour and repaints the whole control.
    void SetColour(COLORREF colour);

    std::string GetWindowClassName() const override { return kWindowClass; }
    void Paint(owl::TDC& dc, bool erase, owl::TRect& rect) override;

private:
    COLORREF m_colour;
};

}  // namespace zt::dlg
