#pragma once
// A scroll bar control, horizontal (SBS_HORZ) or vertical (SBS_VERT). A move by the user goes
// to the parent's handlers for the bar's id with the scroll code (SB_LINEUP ... SB_ENDSCROLL),
// never as a command.

#include "platform/kit/control.h"

namespace owl {

// The transfer record of a scroll bar.
struct TScrollBarData {
    int lowValue = 0;
    int highValue = 100;
    int position = 0;
};

class TScrollBar : public TControl {
public:
    TScrollBar(TWindow* parent, int id);

    void SetRange(int min, int max);
    void GetRange(int& min, int& max) const;
    // Clamped to the range.
    void SetPosition(int position);
    int GetPosition() const;
    void SetLineMagnitude(int step);
    void SetPageMagnitude(int step);
    int GetLineMagnitude() const { return m_line; }
    int GetPageMagnitude() const { return m_page; }

    // What the user moving the bar causes.
    void UserScroll(int code, int position);

protected:
    void MakeWidget() override;
    void EvLButtonUp(UINT modKeys, const TPoint& point) override;

private:
    void Apply();
    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
    int m_line = 1;
    int m_page = 10;
    bool m_stepped = false;  // an arrow or the trough moved the bar since the button went down
};

}  // namespace owl
