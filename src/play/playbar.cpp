#include "play/playbar.h"

#include <algorithm>

#include "core/icontext.h"
#include "core/isong.h"
#include "platform/kit/windefs.h"
#include "play/playwindow.h"
#include "play/readout.h"
#include "song/playrangemarkers.h"

PlayBar::PlayBar(PlayWindow* parent, zt::IContext* context, zt::INotifier* notifier, int left)
    : owl::TScrollBar(parent, kId), m_playWindow(parent), m_context(context), m_notifier(notifier) {
    SetStyle(WS_CHILD | WS_VISIBLE | SBS_HORZ);
    SetPlacement(owl::TRect(left, 0, left, 16));
}

void PlayBar::UpdateRange() {
    const auto song = m_context ? m_context->GetSong() : nullptr;
    UpdateRange(song ? song->GetLastTime() : 0);
}

void PlayBar::UpdateRange(int lastTime) {
    int oldMin = 0;
    int oldMax = 0;
    GetRange(oldMin, oldMax);
    const auto song = m_context ? m_context->GetSong() : nullptr;
    m_songEnd = song ? std::max(lastTime, 0) : 0;
    m_ticksPerUnit = m_songEnd / kMaxUnits + 1;
    const int units = m_songEnd / m_ticksPerUnit;
    SetRange(0, units);
    const int line = std::max(units / 200, 1);
    SetLineMagnitude(line);
    SetPageMagnitude(10 * line);
    const PlayRangeMarkers* range = song ? song->GetPlayRangeMarkers() : nullptr;
    const int p = (range ? range->GetPlayFrom() : 0) / m_ticksPerUnit;
    if (p == oldMin || oldMax == oldMin)
        SetPosition(0);
    else
        SetPosition(static_cast<int>(static_cast<double>(p - oldMin) / (oldMax - oldMin) * units));
    Invalidate();
}

void PlayBar::ShowTick(int tick) {
    if (m_dragging) return;
    SetPosition(tick / m_ticksPerUnit);
    Invalidate(false);
}

void PlayBar::EvLButtonDown(UINT modKeys, const owl::TPoint& point) {
    // Set before the bar moves, so that the position reports of the play do not take back
    // what the press does while the button stays down.
    m_dragging = true;
    owl::TScrollBar::EvLButtonDown(modKeys, point);
}

void PlayBar::EvLButtonDblClk(UINT modKeys, const owl::TPoint& point) {
    m_dragging = true;
    owl::TScrollBar::EvLButtonDblClk(modKeys, point);
}

void PlayBar::EvLButtonUp(UINT modKeys, const owl::TPoint& point) {
    owl::TScrollBar::EvLButtonUp(modKeys, point);
    // A press that moved nothing ends no scroll: the reports move the thumb again all the same.
    m_dragging = false;
}

void PlayBar::OnScroll(int code) {
    switch (code) {
    case SB_LINEUP:
    case SB_LINEDOWN:
    case SB_PAGEUP:
    case SB_PAGEDOWN: {
        const int tick = GetPosition() * m_ticksPerUnit;
        if (!m_dragging) SetPosition(tick / m_ticksPerUnit);
        m_playWindow->GetReadout()->ShowTick(tick);
        return;
    }
    case SB_THUMBTRACK:
        // The thumb is held: position reports leave it alone until the scroll ends.
        m_dragging = true;
        return;
    case SB_TOP:
    case SB_BOTTOM:
    case SB_ENDSCROLL: {
        const int tick = std::min(GetPosition() * m_ticksPerUnit, m_songEnd);
        m_dragging = false;
        m_playWindow->Seek(tick);
        return;
    }
    default:
        return;
    }
}
