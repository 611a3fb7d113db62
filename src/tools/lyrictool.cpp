#include "tools/lyrictool.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include <boost/lexical_cast.hpp>
#include <boost/log/trivial.hpp>

#include "core/icontext.h"
#include "core/ipageview.h"
#include "core/isong.h"
#include "core/logsource.h"
#include "core/positiontext.h"
#include "display/pagewindow.h"
#include "display/ruler.h"
#include "display/rulerlist.h"
#include "notation/lyric.h"
#include "notation/sharedfont.h"
#include "notation/text.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "song/displayobject.h"
#include "song/notelist.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"

namespace {

constexpr int kLyricCursor = 1007;

// A syllable clicked a step above or below a row of syllables already on its stave's line joins
// that row. Rows stand at the height of their syllables' steps, and the stave moves down as the
// room under its notes grows: a click at the same height a bar later lands a step off, where
// it would start a row of its own under the verse.
int RowStepNear(const ISong& song, const zt::IContext& context, const std::shared_ptr<Stave>& stave, int tick,
                int step) {
    const auto* view = context.GetPageView();
    const auto line = view ? view->FindLine(tick) : nullptr;
    const auto* list = song.GetNoteList();
    if (!line || !list || !stave) return step;
    std::optional<int> nearest;
    list->ForEachNearTicks(line->GetStartTick(), line->GetEndTick() - 1, [&](const NoteList::Entry& entry) {
        const auto* lyric = dynamic_cast<const Lyric*>(entry.get());
        if (!lyric || lyric->GetStave() != stave) return;
        const int row = lyric->GetTone();
        if (std::abs(row - step) > 1) return;
        if (!nearest || std::abs(row - step) < std::abs(*nearest - step)) nearest = row;
    });
    return nearest.value_or(step);
}

}  // namespace

LyricTool::LyricTool(zt::IContext* context, zt::INotifier* notifier) : MusicToolBase(context, notifier) {}

LyricTool::~LyricTool() {
    // A tool that goes mid-entry leaves neither the entry nor an open text field behind.
    try {
        DropEntry();
    } catch (const std::exception& error) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("lyrictool.cpp") << " " << error.what();
    }
    ReleaseConnections();
}

void LyricTool::LoadCursor() {
    LoadCursorById(kLyricCursor);
}

// ---------------------------------------------------------------- the mouse

bool LyricTool::OnLButtonDown(owl::TDC& dc, int x, int y, unsigned) {
    if (!m_notifier) return false;
    // The marker's point is the entry's point, also when Tab moves the marker on.
    m_markerConnection.disconnect();
    m_markerConnection = m_notifier->Subscribe("PageWindow.MarkerPos", true, [this](const std::string& value) {
        try {
            const auto [px, py] = ParseIntPair(value);
            m_pressPoint = owl::TPoint(px, py);
        } catch (const boost::bad_lexical_cast&) {
            BOOST_LOG_TRIVIAL(warning) << zt::LogAt("lyrictool.cpp") << " marker position '" << value << "'";
        }
    });
    if (auto* page = GetPageWindow()) {
        // The stave under the click takes the marker; between staves the last one keeps it.
        const auto song = m_context->GetSong();
        const auto* staves = song ? song->GetStaveList() : nullptr;
        if (auto* lines = m_context->GetPageLayout()) lines->SetCurrentRuler(y);
        const auto under = staves ? staves->GetStaveAtY(m_stave, y) : nullptr;
        if (under) SetCurrentStave(under);
        page->SetMarkerPosXY(dc, m_stave ? m_stave->GetNumber() : page->GetMarkerStave(), true, x, y);
    }
    CreateTextObject();
    AnnounceEditText("begin");
    m_charConnection.disconnect();
    m_charConnection = SubscribeToField();
    return true;
}

bool LyricTool::OnLButtonUp(owl::TDC&, const owl::TPoint&, unsigned) {
    return true;
}

bool LyricTool::OnLButtonUpAt(owl::TDC&, int, int, unsigned) {
    return true;
}

bool LyricTool::OnRButtonDown(owl::TDC&, int, int, unsigned) {
    if (m_textObject) OnEnterKey();
    return true;
}

zt::INotifier::Connection LyricTool::SubscribeToField() {
    return m_notifier->Subscribe("StatusEdit.Char", false, [this](const std::string& text) { TextChanged(text); });
}

// ---------------------------------------------------------------- the entry

void LyricTool::CreateTextObject() {
    if (m_textObject) FinishEntry();
    auto* page = GetPageWindow();
    if (page && page->IsCreated()) page->RedrawMarker();
    const auto song = m_context ? m_context->GetSong() : nullptr;
    if (!song) return;
    const auto* staves = song->GetStaveList();
    const auto stave = staves ? staves->GetCurrentStave() : nullptr;
    const int clicked = staves && stave ? staves->YToDisplayPitch(stave, m_pressPoint.y).displayPitch : 0;
    const int pitch = RowStepNear(*song, *m_context, stave, m_context->GetMarkerTick(), clicked);
    const auto track = song->GetTrackList() ? song->GetTrackList()->GetCurrentTrack() : nullptr;
    m_textObject = CreateLyric(zt::ModelServices{m_context, song, m_notifier, m_context->GetUndoManager()}, track,
                               stave, m_context->GetMarkerTick(), pitch, 0, "", SharedFont(m_context->GetCurrentFont()),
                               zt::text::kAlignLeft);
    m_drawnWidth = 0;
    m_editText.clear();
}

void LyricTool::SetEntryText(const std::string& text) {
    if (const auto lyric = std::dynamic_pointer_cast<Lyric>(m_textObject)) lyric->SetText(text);
    if (const auto free = std::dynamic_pointer_cast<Text>(m_textObject)) free->SetText(text);
}

void LyricTool::TextChanged(const std::string& text) {
    auto* page = GetPageWindow();
    if (!page || !page->IsCreated()) return;
    const auto dc = MakePageDC();
    if (!dc) return;
    // Painting the longer entry's box white hid the music under it: the page paints that
    // box again, so that a shorter word shows just as if typed so.
    if (!text.starts_with(m_editText)) RepaintUnderEntry(*page);
    m_editText = text;
    if (text.empty() || !m_textObject) return;
    SetEntryText(text);
    EraseEntry(*dc);
    const owl::TRect box = m_textObject->GetBoundingRect().OffsetBy(m_pressPoint.x, m_pressPoint.y);
    const auto shown = ::MakeDisplayObject(m_pressPoint.x, m_pressPoint.y, box.left, box.top, box.right, box.bottom,
                                           m_textObject, m_textObject->GetDisplayObjectType(), nullptr, -1);
    shown->Draw(*dc);
}

namespace {

// Takes the keyboard marker off the screen; the caller's guard brings it back.
void HideEntryMarker(zt::IContext* context, owl::TDC& dc) {
    auto* view = context ? context->GetPageView() : nullptr;
    if (!view || context->GetDrawTarget() != zt::kScreenTarget || !view->IsMarkerShown()) return;
    view->DrawMarker(dc);
    view->SetMarkerShown(false);
}

}  // namespace

void LyricTool::EraseEntry(owl::TDC& dc) {
    if (!m_textObject) return;
    const KeyboardMarkerGuard marker(m_context);
    HideEntryMarker(m_context, dc);
    const owl::TRect box = m_textObject->GetBoundingRect().OffsetBy(m_pressPoint.x, m_pressPoint.y);
    dc.FillRect(box, owl::TBrush(owl::TColor::White));
    m_drawnWidth = std::max(m_drawnWidth, box.Width());
}

void LyricTool::InvalidateEntry() {
    if (m_drawnWidth == 0) return;
    auto* page = GetPageWindow();
    if (!page || !page->IsCreated()) return;
    const KeyboardMarkerGuard marker(m_context);
    if (const auto dc = MakePageDC()) HideEntryMarker(m_context, *dc);
    if (!m_textObject) return;
    // The widest entry drawn, which a shorter text no longer covers, goes as well.
    const owl::TRect box = m_textObject->GetBoundingRect();
    page->InvalidateRegion(m_pressPoint.x, m_pressPoint.y, box.left, box.top, std::max(box.Width(), m_drawnWidth),
                           box.Height());
}

void LyricTool::RepaintUnderEntry(PageWindow& page) {
    InvalidateEntry();
    page.UpdateWindow();
    m_drawnWidth = 0;
}

bool LyricTool::CanAdd() const {
    return m_textObject && m_textObject->GetStave() && m_textObject->GetTrack();
}

void LyricTool::FinishEntry() {
    auto* page = GetPageWindow();
    if (!page || !page->IsCreated()) return;
    InvalidateEntry();
    const KeyboardMarkerGuard marker(m_context);
    if (const auto dc = MakePageDC()) HideEntryMarker(m_context, *dc);
    // An empty entry, or a lyric with no stave to go on, is dropped without a word.
    if (!m_editText.empty() && CanAdd()) {
        SetEntryText(m_editText);
        m_textObject->Incorporate(0, m_textObject->GetStave(), m_textObject->GetTrack(), m_textObject->GetTick(),
                                  m_textObject->GetTone());
    }
    m_textObject.reset();
}

void LyricTool::DropEntry() {
    if (!m_textObject && !m_charConnection.connected()) return;
    InvalidateEntry();
    if (const auto dc = MakePageDC(); dc && GetPageWindow()->IsCreated()) EraseEntry(*dc);
    m_textObject.reset();
    m_editText.clear();
    m_drawnWidth = 0;
    AnnounceEditText("end");
    ReleaseConnections();
}

void LyricTool::AnnounceEditText(const char* value) {
    if (m_notifier) m_notifier->Notify("LyricTool.EditText", value);
}

void LyricTool::ReleaseConnections() {
    m_charConnection.disconnect();
    m_markerConnection.disconnect();
}

// ---------------------------------------------------------------- the keys of the text field

void LyricTool::OnEnterKey() {
    FinishEntry();
    AnnounceEditText("end");
    ReleaseConnections();
}

void LyricTool::OnEscapeKey() {
    DropEntry();
}

void LyricTool::NextSyllable(int direction) {
    FinishEntry();
    auto* page = GetPageWindow();
    if (!page || !page->IsCreated()) return;
    if (direction > 0)
        page->StepMarkerForward();
    else
        page->StepMarkerBack();
    CreateTextObject();
}

void LyricTool::OnTabKey() {
    NextSyllable(1);
}

void LyricTool::OnShiftTabKey() {
    NextSyllable(-1);
}
