#pragma once
// The song position bar of the play window: a horizontal scroll bar whose thumb is the play
// position. Scrolling by lines or pages moves the thumb and the readout; ending a scroll or
// dropping the thumb moves a running playback there.

#include "platform/kit/scrollbar.h"

namespace zt {
class IContext;
class INotifier;
}  // namespace zt

class PlayWindow;

class PlayBar : public owl::TScrollBar {
public:
    static constexpr int kId = 150;
    // The range never exceeds this many units; longer songs take more ticks per unit.
    static constexpr int kMaxUnits = 32000;

    PlayBar(PlayWindow* parent, zt::IContext* context, zt::INotifier* notifier, int left);

    // Range, steps and thumb from the song's last time and the Play From marker.
    void UpdateRange();
    // The same with the song's last time (GetLastTime) as the caller has it.
    void UpdateRange(int lastTime);
    // A scroll notification (SB_...) the parent received for the bar.
    void OnScroll(int code);
    // The thumb to a tick, unless the user holds it.
    void ShowTick(int tick);

    bool IsDragging() const { return m_dragging; }
    int GetTicksPerUnit() const { return m_ticksPerUnit; }
    int GetSongEnd() const { return m_songEnd; }

    // The button held on the bar is the user's hold on the thumb, from down (the second press
    // of a double click too) to up.
    void EvLButtonDown(UINT modKeys, const owl::TPoint& point) override;
    void EvLButtonDblClk(UINT modKeys, const owl::TPoint& point) override;
    void EvLButtonUp(UINT modKeys, const owl::TPoint& point) override;

private:
    PlayWindow* m_playWindow;
    zt::IContext* m_context;
    zt::INotifier* m_notifier;
    int m_ticksPerUnit = 1;
    int m_songEnd = 0;
    bool m_dragging = false;
};
