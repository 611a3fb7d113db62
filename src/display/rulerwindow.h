#pragma once
// The thin ruler above the page window: a tick for every mark of the page's current line,
// bar and beat numbers, and a marker line under the mouse. It registers itself with the
// context as the context's ruler window; the context repaints it when the zoom changes.

#include <optional>
#include <string>
#include <vector>

#include "display/rulermark.h"
#include "platform/kit/window.h"

class GlobalList;

namespace zt {
class IContext;
}

// A number the ruler may write over a mark, centred on x (pixels), width pixels wide.
struct RulerLabel {
    int x = 0;
    int width = 0;
    bool barNumber = false;
    std::string text;
};

// Which labels are written: every bar number; a beat number only where it keeps clear of the
// beat number written before it and of the bar numbers on either side, however wide they are.
std::vector<bool> ShownRulerLabels(const std::vector<RulerLabel>& labels);

// What the ruler writes over a mark (its x left 0): a bar line's number, or a beat's number
// within its bar. A line that goes on inside a bar opens with a mark at a beat or division of
// that bar, where no bar line stands: it reads as that beat, or goes unlabelled.
std::optional<RulerLabel> RulerMarkLabel(const GlobalList& global, const RulerMark& mark, int crotchet);

class RulerWindow : public owl::TWindow {
public:
    static constexpr COLORREF kBackground = 0x00E5D6CF;  // RGB(207, 214, 229)

    RulerWindow(owl::TWindow* parent, zt::IContext* context);
    ~RulerWindow() override;

    // Drawn off screen and copied in one go, so that repaints while the mouse moves between
    // lines do not flicker. Painting takes the marker line away.
    void Paint(owl::TDC& dc, bool erase, owl::TRect& rect) override;
    void EvSize(UINT sizeType, const owl::TSize& size) override;

    // Moves the marker line to the division (or position, without snap) under a page x.
    void SetMarker(int pageX);
    // One marker line at a device x; drawing the same line again removes it.
    void DrawMarkerLine(int x);

    [[nodiscard]] bool IsMarkerShown() const { return m_markerShown; }
    [[nodiscard]] int GetMarkerX() const { return m_markerX; }

private:
    void DrawMarks(owl::TDC& dc, const owl::TRect& update);

    zt::IContext* m_context;
    bool m_markerShown = false;
    int m_markerX = 0;
};
