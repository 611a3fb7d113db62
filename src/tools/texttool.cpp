/*
 * Starts and ends free text entries, leaving the typing itself to LyricTool. m_textObject marks an
 * entry in progress: CreateTextObject sets it, and OnEnterKey does nothing without it.
 */
#include "tools/texttool.h"

#include "core/icontext.h"
#include "core/isong.h"
#include "notation/sharedfont.h"
#include "notation/text.h"
#include "song/tracklist.h"

namespace {

constexpr int kTextCursor = 1008;

}  // namespace

void TextTool::LoadCursor() {
    LoadCursorById(kTextCursor);
}

void TextTool::CreateTextObject() {
    // An entry still open is finished first, before its pointer is replaced; this happens even
    // when there is no song for a new one.
    if (m_textObject) FinishEntry();
    const auto song = m_context ? m_context->GetSong() : nullptr;
    if (!song) return;
    const auto track = song->GetTrackList() ? song->GetTrackList()->GetCurrentTrack() : nullptr;
    m_textObject = CreateText(zt::ModelServices{m_context, song, m_notifier, m_context->GetUndoManager()}, track,
                              {m_pressPoint.x, m_pressPoint.y}, CurrentPage, "",
                              SharedFont(m_context->GetCurrentFont()), zt::text::kAlignLeft);
    m_drawnWidth = 0;
    m_editText.clear();
}

void TextTool::OnEnterKey() {
    if (!m_textObject) return;
    FinishEntry();
    AnnounceEditText("end");
    // The marker is still followed: a click elsewhere starts the next text at its point.
    m_charConnection.disconnect();
}
