#pragma once
// The small owner-drawn picture button of the status line, the tool bar, the palettes and the
// play window. It shows a bitmap resource and, when its state says so, an orange highlight
// behind it. Its look follows only the state its owner sets (a palette shows the current tool,
// the play window that it plays), never the toolkit's pressed or focus looks; a click reaches
// the parent as the usual button command with the control id. A click leaves the keyboard
// focus where it was.

#include <cstdint>
#include <string>

#include "platform/kit/button.h"

namespace owl {
class TDC;
}

namespace zt {

class QRBBitButton : public owl::TButton {
public:
    // The states an owner sets.
    static constexpr int kUp = 0;
    static constexpr int kPressed = 1;
    static constexpr int kAlternate = 2;

    static constexpr COLORREF kBackground = 0x00E5D6CF;  // as the status line's
    static constexpr COLORREF kHighlight = 0x0073C4FC;   // the orange behind a lit button
    static constexpr COLORREF kHighlightEdge = 0x000660CF;

    // x, y, width and height are pixels in the parent's client area; downId and alternateId 0
    // mean none (the up bitmap shows instead). The last argument is accepted and not used.
    QRBBitButton(owl::TWindow* parent, int id, int x, int y, int width, int height, std::uint16_t upId,
                 std::uint16_t downId, int alternateId = 0, int unused = 0);

    // Lights the button as pressed; a button already pressed is left alone (not repainted).
    void SetPressed();

    // The bitmap resource the current state shows.
    int ChosenBitmapId() const;

    std::string GetWindowClassName() const override { return "BUTTON"; }
    void Paint(owl::TDC& dc, bool erase, owl::TRect& rect) override;

    // Owners release a button by writing kUp (or light it with kAlternate) and invalidate it
    // themselves; a click never changes it.
    int state = kUp;

private:
    std::uint16_t m_upId;
    std::uint16_t m_downId;
    int m_alternateId;
    int m_border = 3;
};

}  // namespace zt
