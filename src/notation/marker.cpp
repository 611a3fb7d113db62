/*
 * Turns adding, dropping and undoing one end of a play or record range into calls on the current
 * song and its play state. MoveTo and Incorporate open a named operation on the song; DropAt and
 * Incorporate then pass the tick to MoveRangeMarker, which picks the setter by code, so the object
 * being dragged does not store the new tick itself. Drawing positions come from the page line that
 * holds the tick, and without such a line nothing is placed.
 */
#include "notation/marker.h"

#include "core/icontext.h"
#include "core/ipageview.h"
#include "core/iplaystate.h"
#include "core/isong.h"
#include "core/logsource.h"
#include "core/resourceids.h"
#include "core/resourcestrings.h"
#include "notation/inotationeditor.h"
#include "notation/notationdrawing.h"
#include "platform/gdi/dc.h"
#include "song/playrangemarkers.h"
#include "song/stave.h"

Marker::Marker(const zt::ModelServices& services, int tick, unsigned code, int objectType)
    : NotationObject(services, {}, {}, tick, -1, objectType, NoteFlags{}, false, 0, 0, 0, 0, 0, {}, false),
      m_code(code) {}

void Marker::RestoreBaseUndoData(const zt::IPersistable& snapshot) {
    if (const auto* other = dynamic_cast<const Marker*>(&snapshot)) m_code = other->m_code;
    MusicObjectImpl::RestoreBaseUndoData(snapshot);
}

std::shared_ptr<Marker> CreateMarker(const zt::ModelServices& services, int tick, unsigned code) {
    return std::make_shared<Marker>(services, tick, code);
}

namespace {

// Moves the current song's range marker of the code; other codes move nothing.
void MoveRangeMarker(const zt::IContext* context, unsigned code, int tick) {
    // Holding the song in a local keeps it alive while the plain pointer to its markers is in use.
    auto song = context ? context->GetSong() : nullptr;
    auto* markers = song ? song->GetPlayRangeMarkers() : nullptr;
    if (!markers) return;
    switch (code) {
    case 34:
        markers->SetRecordFrom(tick);
        break;
    case 35:
        markers->SetRecordTo(tick);
        break;
    case 36:
        markers->SetPlayFrom(tick);
        break;
    case 37:
        markers->SetPlayTo(tick);
        break;
    default:
        break;
    }
}

}  // namespace

// Does not go through the base version, so it sets the operation number itself: with operation 8
// current, the marker is put at 7 and the next edit takes a fresh snapshot. The notice to the play
// state comes last, when code and base data are already restored.
void Marker::RestoreUndoData(const zt::IUndoable& snapshot) {
    if (const auto* other = dynamic_cast<const Marker*>(&snapshot)) RestoreBaseUndoData(*other);
    if (m_services->undoManager) m_undoOperation = m_services->undoManager->GetOperationNumber() - 1;
    auto* state = m_services->context ? m_services->context->GetPlayState() : nullptr;
    auto song = m_services->context ? m_services->context->GetSong() : nullptr;
    if (state && song) state->PostMarkerChanged(song->GetLastTime());
}

void Marker::Activate(int, int, int) {
    if (auto* editor = notation::Editor(m_services->context))
        editor->EditMarker(std::static_pointer_cast<Marker>(GetSelf()));
}

std::shared_ptr<ISong> Marker::LockOwnOrCurrentSong(int line) const {
    // The song's own range markers are made without a song; they belong to the current one.
    const std::weak_ptr<ISong> none;
    // Neither weak pointer ordering before the other means that both have no owner. A song that
    // has been destroyed still counts as an owner here, so its marker does not slip over to the
    // current song but goes on to LockSong, which logs the failure.
    const bool madeWithoutSong = !m_services->song.owner_before(none) && !none.owner_before(m_services->song);
    if (madeWithoutSong && m_services->context && m_services->context->GetSong()) return m_services->context->GetSong();
    return notation::LockSong(m_services->song, "marker.cpp", line);
}

// Only opens the operation that the later drop belongs to; the tick changes in DropAt, which opens
// none.
void Marker::MoveTo(const owl::TPoint&, int) {
    if (auto song = LockOwnOrCurrentSong(zt::ThisLine())) {
        song->StartNewOperation(LoadResString(zt::ids::kMoveMarkerString));
    }
}

void Marker::DropAt(const owl::TPoint&, const owl::TPoint&, const std::shared_ptr<Stave>&, int tick, int, int) {
    MoveRangeMarker(m_services->context, m_code, tick);
}

void Marker::Incorporate(int, const std::shared_ptr<Stave>&, const std::shared_ptr<Track>&, int tick, int) {
    auto song = LockOwnOrCurrentSong(zt::ThisLine());
    if (!song) return;
    // The operation must be open before the range marker moves, so that the move is counted under
    // it.
    song->StartNewOperation(LoadResString(zt::ids::kAddMarkerString));
    MoveRangeMarker(m_services->context, m_code, tick);
}

int Marker::GetXPosition(int tick) const {
    auto* view = PageView();
    const auto line = view ? view->FindLine(tick) : nullptr;
    return line ? notation::BarOrTickX(*line, tick) : -1;
}

owl::TRect Marker::GetBoundingRect() const {
    const int s = m_services->context ? m_services->context->GetWidth() : 0;
    // A square of six spacings about the anchor: a spacing of 8 gives -24 to 24 both ways. Without
    // a context it shrinks to nothing.
    return {-3 * s, -3 * s, 3 * s, 3 * s};
}

void Marker::DrawDragImage(owl::TDC& dc, const owl::TPoint&, int tick, int, const std::shared_ptr<Stave>&, bool) {
    auto* view = PageView();
    const auto line = view ? view->FindLine(tick) : nullptr;
    if (!line) return;
    const int s = m_services->context->GetWidth();
    const int x = GetXPosition(tick);
    int y0 = line->GetTop();
    if (const auto first = line->GetFirstStave()) y0 += StaveOffsetOn(*line, *first);
    int y1 = line->GetTop();
    // The pole ends on the bottom line of the last stave, four spacings below its top line. With
    // no stave offset, a space above of 3 and a spacing of 10, that is 70 below the top of the
    // page line.
    if (const auto last = line->GetLastStave()) y1 += StaveOffsetOn(*line, *last) + (last->GetSpaceAbove() + 4) * s;
    // The codes that begin a range flag to the right, the others to the left: at x 100 with a
    // spacing of 10, the flag ends at 120 or at 80.
    const int d = m_code == 34 || m_code == 36 ? s : -s;
    view->DrawXorDottedLine(dc, {x, y0}, {x, y1});
    view->DrawXorDottedLine(dc, {x, y0}, {x + 2 * d, y0});
}

std::vector<zt::DisplayPlacement> Marker::Placements() const {
    auto* view = PageView();
    auto line = view ? view->FindLine(m_tick) : nullptr;
    if (!line) return {};
    const int s = m_services->context->GetWidth();
    int x = line->TickToX(m_tick, zt::kBarMark);
    // -1 means that no bar mark stands at the tick, so the x is interpolated instead.
    if (x == -1) x = line->TickToX(m_tick, zt::kInterpolatedMark);
    const owl::TPoint anchor{x, line->GetTop() + s};
    return {{anchor, GetBoundingRect().OffsetBy(anchor.x, anchor.y), kDisplayKind, -1}};
}

void Marker::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem&) {
    if (!m_services->context || m_services->context->GetDrawTarget() != zt::kScreenTarget) return;
    const int s = m_services->context->GetWidth();
    // The code goes out directly as the character, one spacing left of the anchor and one below
    // it.
    notation::DrawMusicChar(dc, static_cast<int>(m_code), x - s, y + s);
    m_handleShown = 0;
    if (IsSelected()) ShowHandleAt(dc, x, y);
}
