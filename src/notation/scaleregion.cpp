/*
 * Keeps a spacing override as an editable song object, from its values and undo restore to its
 * dragging, placing and screen mark. Dropping and placing do nothing while the song plays. Placing
 * adds a copy under its own operation, so the carried region never enters the list itself.
 * Placements works out the anchor and rectangle, and Draw paints at the anchor it is handed; both
 * stop unless the target is the screen.
 */
#include "notation/scaleregion.h"

#include "core/displaysettings.h"
#include "core/icontext.h"
#include "core/ipageview.h"
#include "core/isong.h"
#include "core/logsource.h"
#include "notation/inotationeditor.h"
#include "notation/notationdrawing.h"
#include "platform/gdi/dc.h"
#include "song/stave.h"

// The empty second argument leaves the region without a track, and -1 stands where other signs
// pass a tone.
ScaleRegion::ScaleRegion(const zt::ModelServices& services, const std::weak_ptr<Stave>& stave, int tick, int factor,
                         bool relativeToGlobalWidth, int extent, int objectType)
    : NotationObject(services, {}, stave, tick, -1, objectType, NoteFlags{}, false, 0, 0, 0, 0, 0, {}, false),
      m_factor(factor),
      m_relative(relativeToGlobalWidth ? 1 : 0),
      m_extent(extent) {}

void ScaleRegion::SetFactor(int factor) {
    // The request and the value to store are passed separately: -5 is compared as -5 but stored as
    // 0.
    ChangeStoring(m_factor, factor, factor < 1 ? 0 : factor);
}

void ScaleRegion::RestoreBaseUndoData(const zt::IPersistable& snapshot) {
    MusicObjectImpl::RestoreBaseUndoData(snapshot);
    // A snapshot of another type leaves the three values alone. They are assigned directly, so a
    // restore does not go through the setters' Change.
    if (const auto* other = dynamic_cast<const ScaleRegion*>(&snapshot)) {
        m_factor = other->m_factor;
        m_relative = other->m_relative;
        m_extent = other->m_extent;
    }
}

std::shared_ptr<ScaleRegion> CreateScaleRegion(const zt::ModelServices& services, const std::weak_ptr<Stave>& stave,
                                               int tick, int factor, bool relativeToGlobalWidth, int extent) {
    return std::make_shared<ScaleRegion>(services, stave, tick, factor, relativeToGlobalWidth, extent);
}

void ScaleRegion::Activate(int, int, int) {
    if (auto* editor = notation::Editor(m_services->context)) {
        editor->EditScaleRegion(std::static_pointer_cast<ScaleRegion>(GetSelf()));
    }
}

void ScaleRegion::DropAt(const owl::TPoint&, const owl::TPoint&, const std::shared_ptr<Stave>&, int tick, int, int) {
    if (IsSongPlaying()) return;
    // Only the tick is taken from the drop; the stave stays as it was. The page is rebuilt after
    // the tick is set, because the override now starts elsewhere.
    SetTick(tick);
    notation::RebuildPage(m_services->context);
}

void ScaleRegion::Incorporate(int, const std::shared_ptr<Stave>&, const std::shared_ptr<Track>&, int, int) {
    if (IsSongPlaying()) return;
    auto song = LockSongAt(zt::ThisLine());
    if (!song) return;
    // The copy takes its place from this region, not from the arguments. The operation must be
    // started before the copy is added, so that the addition belongs to it.
    auto copy = std::static_pointer_cast<ScaleRegion>(CreateUndoCopy());
    song->StartNewOperation("Add Custom Space");
    copy->AddToSongList(2);
    if (auto* view = PageView()) view->InvalidatePage(true);
}

int ScaleRegion::GetXPosition(int tick) const {
    const auto* view = PageView();
    return view ? notation::BarOrTickX(*view, tick) : -1;
}

owl::TRect ScaleRegion::GetBoundingRect() const {
    // With a spacing of 8 this gives -4, -8, 28, 8: four spaces wide and one space above and below
    // the anchor. Without a context it is empty.
    const int s = m_services->context ? m_services->context->GetWidth() : 0;
    return {-(s / 2), -s, -(s / 2) + 4 * s, s};
}

void ScaleRegion::DrawDragImage(owl::TDC& dc, const owl::TPoint&, int tick, int, const std::shared_ptr<Stave>&, bool) {
    auto* view = PageView();
    const auto line = view ? view->FindLine(tick) : nullptr;
    if (!line) return;
    const int s = m_services->context->GetWidth();
    const int x = GetXPosition(tick);
    int top = line->GetTop();
    int bottom = line->GetTop();
    if (const auto first = line->GetFirstStave()) top += StaveOffsetOn(*line, *first) + s * first->GetSpaceAbove();
    // The added 4 is the height of a stave in spaces. With spacing 8, line top 50, one stave at
    // offset 100 and 3 spaces above, the line runs from 174 to 206.
    if (const auto last = line->GetLastStave()) bottom += StaveOffsetOn(*line, *last) + s * (last->GetSpaceAbove() + 4);
    view->DrawXorDottedLine(dc, {x, top}, {x, bottom});
}

void ScaleRegion::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem&) {
    if (!m_services->context || m_services->context->GetDrawTarget() != zt::kScreenTarget) return;
    const int s = m_services->context->GetWidth();
    dc.TextOut(x, y + s, "(", 1);
    m_handleShown = 0;
    if (IsSelected()) ShowHandleAt(dc, x, y);
}

std::vector<zt::DisplayPlacement> ScaleRegion::Placements() const {
    if (!m_services->context || m_services->context->GetDrawTarget() != zt::kScreenTarget) return {};
    const auto* settings = m_services->context->GetDisplaySettings();
    auto* view = PageView();
    if (!settings || settings->LayoutMarks == 0 || !view) return {};
    const int s = m_services->context->GetWidth();
    const auto line = view->FindLine(m_tick);
    // The -1 never reaches a placement, since a missing line returns empty further down.
    int y = line ? line->GetTop() + s : -1;
    if (const auto stave = GetStave()) {
        const auto position = view->GetObjectPosition(m_tick, -1, stave);
        // A stave with no valid position at the tick gives no mark at all, rather than falling
        // back to the line's top.
        if (!position.valid) return {};
        y = position.y - s * (stave->GetSpaceAbove() + 2);
    }
    if (!line) return {};
    const int x = notation::BarOrTickX(*line, m_tick);
    return {{{x, y}, GetBoundingRect().OffsetBy(x, y), kSpaceDisplayKind, -1}};
}
