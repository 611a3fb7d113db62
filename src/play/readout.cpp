/*
 * Shows song positions as text and passes a number typed into the field on to a record strip. Each
 * display goes through ShowTick, which converts the tick with the song's own bar table, so without
 * a song the old text stays. Input takes the other way: losing the focus parses the text and posts
 * the result to the strip that last set itself as markerEditTarget.
 */
#include "play/readout.h"

#include <charconv>

#include "core/icontext.h"
#include "core/isong.h"
#include "core/positiontext.h"
#include "play/playmessages.h"
#include "play/playwindow.h"
#include "play/recordwindow.h"
#include "song/globallist.h"
#include "song/playrangemarkers.h"

CZTReadoutWnd::CZTReadoutWnd(PlayWindow* parent, zt::IContext* context)
    : owl::TEdit(parent, kId), m_playWindow(parent), m_context(context) {
    SetPlacement(owl::TRect(0, 0, 70, 28));
}

void CZTReadoutWnd::ShowTick(int tick) {
    if (tick == -1) return;
    const auto song = m_context ? m_context->GetSong() : nullptr;
    if (!song) return;
    SetText(FormatBarBeatTick(song->GetGlobalList()->TimeToPosition(tick, song->GetCrotchetDuration())));
}

void CZTReadoutWnd::ShowPlayFrom() {
    const auto song = m_context ? m_context->GetSong() : nullptr;
    const PlayRangeMarkers* range = song ? song->GetPlayRangeMarkers() : nullptr;
    // A song without a range shows tick 0; with no song at all ShowTick returns before it writes.
    ShowTick(range ? range->GetPlayFrom() : 0);
}

void CZTReadoutWnd::EvKillFocus(owl::TWindow* gainsFocus) {
    owl::TEdit::EvKillFocus(gainsFocus);
    RecordWindow* target = m_playWindow->markerEditTarget;
    if (!target) return;
    // Only a whole number is handed on; the usual bar:beat:tick text is no value for the strip.
    const std::string text = GetText();
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text such as "1:2:0" parses as 1 but stops at the colon, so the end check rejects it.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return;
    // The value is widened before the multiplication; a typed 12 arrives at the strip as 12000.
    target->PostMessage(zt::play::WMSetPosition, 0, static_cast<LPARAM>(value) * 1000);
}
