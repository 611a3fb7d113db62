#include "tools/notetool.h"

#include <optional>
#include <utility>

#include <boost/log/trivial.hpp>

#include "core/icontext.h"
#include "core/ipagesize.h"
#include "core/isong.h"
#include "core/keyspelling.h"
#include "core/logsource.h"
#include "core/midipitch.h"
#include "core/resmessagebox.h"
#include "core/resourceids.h"
#include "core/tones.h"
#include "display/displaylist.h"
#include "display/pagewindow.h"
#include "notation/inotationeditor.h"
#include "notation/regionimpl.h"
#include "play/noteplayer.h"
#include "song/displayobject.h"
#include "song/keysiglist.h"
#include "song/musicobjectimpl.h"
#include "song/octavelines.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "tools/pointertool.h"

namespace {

constexpr int kPlaceCursor = 1000;

}  // namespace

NoteTool::NoteTool(zt::IContext* context, zt::INotifier* notifier) : MusicToolBase(context, notifier) {
    if (!m_notifier) return;
    m_connections.push_back(m_notifier->Subscribe("PageWindow.Paint", false,
                                                  [this](const std::string& value) { UpdateUserCursor(value); }));
}

NoteTool::~NoteTool() {
    auto* page = GetPageWindow();
    if (!page || !page->IsCreated()) return;
    if (auto dc = MakePageDC()) EraseUserCursor(*dc);
}

void NoteTool::LoadCursor() {
    LoadCursorById(kPlaceCursor);
}

void NoteTool::UpdateUserCursor(const std::string& value) {
    if (value == "start") {
        if (auto dc = MakePageDC()) EraseUserCursor(*dc);
        return;
    }
    if (value != "finish") return;
    if (!m_dragObject) {
        BOOST_LOG_TRIVIAL(warning) << zt::LogAt("musictool.cpp") << " UpdateUserCursor"
                                   << " cannot call ShowUserCursor - m_dragObject is  null";
        return;
    }
    // Before the mouse has been over the page there is no point to show it at.
    if (!m_placed) return;
    if (auto dc = MakePageDC()) ShowUserCursor(*dc, m_currentPoint.x, m_currentPoint.y);
}

NoteTool::Placement NoteTool::PlaceAt(int x, int y) const {
    Placement placement;
    placement.tick = TickAt(x);
    const auto song = m_context->GetSong();
    const auto* staves = song ? song->GetStaveList() : nullptr;
    if (!staves || !m_dragObject) return placement;
    const int lookupTick = m_dragObject->GetClefTick(placement.tick);
    placement.position = staves->YToStavePosition(m_stave, y, lookupTick);
    placement.point = {m_dragObject->GetXPosition(placement.tick),
                       staves->StavePositionToY(placement.position, lookupTick)};
    return placement;
}

bool NoteTool::IsOnRegionEnd(int x, int y) const {
    auto* page = GetPageWindow();
    const auto* list = page ? page->GetDisplayList() : nullptr;
    const auto found = list ? list->ProbeObjectAt(x, y) : nullptr;
    if (!found || !std::dynamic_pointer_cast<RegionImpl>(found->GetMusicObject())) return false;
    return found->GetKind() == RegionImpl::kEndKind || found->GetKind() == RegionImpl::kEndPointKind;
}

bool NoteTool::OnLButtonUp(owl::TDC& dc, const owl::TPoint& point, unsigned keys) {
    if (!m_endDrag) return false;
    const auto drag = std::exchange(m_endDrag, nullptr);
    return drag->OnLButtonUp(dc, point, keys);
}

bool NoteTool::OnMouseMove(owl::TDC& dc, int x, int y, unsigned keys) {
    if (m_endDrag) return m_endDrag->OnMouseMove(dc, x, y, keys);
    if (!m_dragObject) return false;
    if (m_context->GetZoom() != m_zoom) RefreshUserCursor();
    const Placement placement = PlaceAt(x, y);
    if (!CanStandAt(x, y, placement)) {
        EraseUserCursor(dc);
        // Nor does a repaint bring it back where the mouse was last.
        m_placed = false;
        return true;
    }
    m_placed = true;
    if (placement.point == m_currentPoint && m_active) return true;
    EraseUserCursor(dc);
    const ShowCursorAtGuard show(*this, placement.point);
    SoundNote(placement);
    return true;
}

int NoteTool::PitchAt(const Placement& placement) const {
    const auto song = m_context->GetSong();
    const auto* keys = song ? song->GetKeySigList() : nullptr;
    if (!keys) return -1;
    const KeyRecord key = keys->GetKeyAt(placement.tick, placement.position.stave);
    return KeySpelling::ToneToPitch(key, ToneAndSharpOrFlat(placement.position.displayPitch, kNoAccidentalKind));
}

int NoteTool::SoundingPitchAt(const Placement& placement) const {
    const int written = PitchAt(placement);
    const auto song = m_context->GetSong();
    const auto* notes = song ? song->GetNoteList() : nullptr;
    if (written < 0 || !notes || !placement.position.stave) return written;
    return written + zt::OctaveShiftAt(*notes, *placement.position.stave, placement.tick);
}

bool NoteTool::CanStandAt(int x, int y, const Placement& placement) const {
    if (const auto* page = m_context->GetPageSize()) {
        const auto paper = page->GetPaperSize();
        if (x < 0 || y < 0 || x >= paper.cx || y >= paper.cy) return false;
    }
    return !m_dragObject->IsNote() || !placement.position.stave || zt::IsMidiPitch(PitchAt(placement));
}

void NoteTool::SoundNote(const Placement& placement) {
    if (!m_dragObject->IsNote() || !m_context->GetPlayNoteWhenDragging() || !m_notePlayer) return;
    if (placement.position.displayPitch == m_pitch && placement.tick == m_tick) return;
    const auto song = m_context->GetSong();
    auto* tracks = song ? song->GetTrackList() : nullptr;
    const auto track = tracks ? tracks->GetCurrentTrack() : nullptr;
    // Picking a current track may warn, and the cursor on the warning lets the player go.
    if (!track || !m_notePlayer) return;
    const int pitch = SoundingPitchAt(placement);
    if (!zt::IsMidiPitch(pitch)) return;
    m_notePlayer->PlayNote(track->GetChannel(), track->GetPatch(), pitch, track->GetVolume(),
                           m_context->GetDragNotePlayDuration());
}

bool NoteTool::OnLButtonDown(owl::TDC& dc, int x, int y, unsigned keys) {
    if (!m_dragObject) {
        // The tool came from the tool bar or the menu, before any palette gave it something.
        ResMessageBox(m_context->GetMainWindowHandle(), zt::ids::kNothingToPlaceString, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    if (!m_stave) return false;
    if (IsOnRegionEnd(x, y)) {
        EraseUserCursor(dc);
        m_endDrag = std::make_shared<PointerTool>(m_context, m_notifier);
        return m_endDrag->OnLButtonDown(dc, x, y, keys);
    }
    const Placement placement = PlaceAt(x, y);
    // Off the page's lines there is no time to place at, and off the paper or far off the
    // staves no note a musician could mean.
    if (placement.tick < 0 || !placement.position.stave || !CanStandAt(x, y, placement)) return false;
    const auto song = m_context->GetSong();
    auto* tracks = song ? song->GetTrackList() : nullptr;
    if (!tracks) return false;
    const auto track = tracks->GetCurrentTrack();
    EraseUserCursor(dc);

    const auto object = std::dynamic_pointer_cast<MusicObjectImpl>(m_dragObject->CreateUndoCopy());
    if (!object) return false;
    object->SetTick(placement.tick);
    object->SetTrack(track);
    object->SetStave(placement.position.stave);
    bool accepted = false;
    if (auto* editor = m_context->GetNotationEditor()) {
        const auto edited = editor->EditObjectByType(object);
        if (edited.handled && !edited.accepted) return false;
        accepted = edited.accepted;
    }
    // An accepted dialog may have moved the object to another beat or track: it lands there.
    const auto owner = accepted && object->GetTrack() ? object->GetTrack() : track;
    const int tick = accepted ? object->GetTick() : placement.tick;
    object->Incorporate(0, placement.position.stave, owner, tick, placement.position.displayPitch);
    if (auto* page = GetPageWindow()) page->UpdateWindow();
    return true;
}

bool NoteTool::OnRButtonDown(owl::TDC& dc, int, int, unsigned) {
    if (m_dragObject) EraseUserCursor(dc);
    return true;
}

void NoteTool::DrawUserCursorAt(owl::TDC& dc, const owl::TPoint& logical) {
    if (DrawsAsGlyph()) SaveScreenUnderGlyph(dc, logical);
    if (m_displayObject) m_displayObject->DrawPart(dc, logical, m_tick, m_pitch, m_stave, m_partKind);
}

void NoteTool::SetDragObject(std::shared_ptr<MusicObjectImpl> object) {
    // The cursor shown now goes, and the new object's comes back at the same point.
    std::optional<ShowCursorAtCurrentGuard> showAgain;
    if (m_active) {
        if (auto dc = MakePageDC()) {
            EraseUserCursor(*dc);
            showAgain.emplace(*this);
        }
    }
    m_dragObject = std::move(object);
    BOOST_LOG_TRIVIAL(info) << zt::LogAt("musictool.cpp") << " CreateDisplayObjectForDragging"
                            << " id " << (m_dragObject ? m_dragObject->GetId() : 0);
    MakeDisplayObject();
    RefreshUserCursor();
    if (m_dragObject && m_dragObject->IsNote() && m_context->GetPlayNoteWhenDragging() && !m_notePlayer) {
        m_notePlayer = zt::play::NotePlayer::Open(*m_context);
    }
}
