/*
 * Edits a pad under undo and shows it on screen as two marks, a body and an end, that can be
 * dragged separately. Placements gives each mark its anchor and kind, and the kind decides what
 * DropAt changes and what Draw paints. A drag begins in MoveTo, which opens the undo operation and
 * notes the part for DrawDragImage; DropAt then makes the change and has the layout redone.
 */
#include "notation/pad.h"

#include "core/displaysettings.h"
#include "core/icontext.h"
#include "core/ipageview.h"
#include "core/isong.h"
#include "core/logsource.h"
#include "notation/notationdrawing.h"
#include "platform/gdi/dc.h"

// Belongs to no track or stave, and its tone is -1. The width is stored as given; the lower bound
// of 1 is applied in SetWidth.
Pad::Pad(const zt::ModelServices& services, int tick, int width)
    : NotationObject(services, {}, {}, tick, -1, ObjectType, NoteFlags{}, false, 0, 0, 0, 0, 0, {}, false),
      m_width(width) {}

void Pad::SetWidth(int width) {
    ChangeStoring(m_width, width, width < 2 ? 1 : width);
}

void Pad::RestoreBaseUndoData(const zt::IPersistable& snapshot) {
    if (const auto* other = dynamic_cast<const Pad*>(&snapshot)) m_width = other->m_width;
    MusicObjectImpl::RestoreBaseUndoData(snapshot);
}

std::shared_ptr<Pad> CreatePad(const zt::ModelServices& services, int tick, int width) {
    return std::make_shared<Pad>(services, tick, width);
}

void Pad::MoveTo(const owl::TPoint&, int partKind) {
    m_draggedPart = partKind;
    if (auto song = LockSongAt(zt::ThisLine())) song->StartNewOperation("Move Pad Space");
}

void Pad::DropAt(const owl::TPoint& from, const owl::TPoint& to, const std::shared_ptr<Stave>&, int tick, int,
                 int partKind) {
    if (IsSongPlaying()) return;
    if (partKind == kBodyKind) {
        // The snapshot comes before the change so that it holds the old tick.
        BuildUndoObject();
        SetTick(tick);
    } else {
        const int half = m_services->context->GetWidth() / 2;
        // Whole half spacings count, truncated toward zero: with a spacing of 8, half is 4, so 10
        // to the right adds 2 and 3 to the left adds 0. A spacing below 2 would make the divisor
        // zero.
        if (half != 0) SetWidth(m_width + (to.x - from.x) / half);
    }
    auto* view = PageView();
    if (!view) return;
    // The line of the dragged part is laid out again; a part no longer on the page repaints all.
    bool rebuilt = false;
    view->ForEachDisplayItem([&](const zt::IDisplayItem& item) {
        if (rebuilt || item.GetKind() != partKind || item.GetObject().get() != this) return;
        view->RebuildLineOfObject(item);
        rebuilt = true;
    });
    if (!rebuilt) view->RebuildPage();
}

void Pad::Incorporate(int, const std::shared_ptr<Stave>&, const std::shared_ptr<Track>&, int tick, int) {
    if (IsSongPlaying()) return;
    auto song = LockSongAt(zt::ThisLine());
    if (!song) return;
    // The new pad takes nothing from this one's tick or width.
    auto pad = CreatePad(Services(), tick, 2);
    song->StartNewOperation("Add Pad Space");
    pad->AddToSongList(2);
    // The room is made by the layout: a repaint alone would show the mark without it.
    if (auto* view = PageView()) view->RebuildPage();
}

int Pad::GetXPosition(int tick) const {
    auto* view = PageView();
    return view ? view->TickToX(tick, zt::kInterpolatedMark) : -1;
}

owl::TRect Pad::GetBoundingRect() const {
    const int s = m_services->context ? m_services->context->GetWidth() : 0;
    // Relative to the anchor; Placements shifts it into place.
    return {-2 * s, -s, 2 * s, s};
}

void Pad::DrawDragImage(owl::TDC& dc, const owl::TPoint& point, int tick, int, const std::shared_ptr<Stave>&, bool) {
    auto* view = PageView();
    const auto line = view ? view->FindLine(tick) : nullptr;
    if (!line) return;
    const int s = m_services->context->GetWidth();
    const int y = line->GetTop() + s;
    // An end drag stretches the box from the pad's own tick to the mouse. A body drag keeps the
    // width and follows the tick: width 3 at a spacing of 8 gives a box 12 wide.
    if (m_draggedPart == kEndKind) {
        view->DrawXorRect(dc, {GetXPosition(m_tick), y - s}, {point.x, y + s});
        return;
    }
    const int x = GetXPosition(tick);
    view->DrawXorRect(dc, {x, y - s}, {x + m_width * (s / 2), y + s});
}

std::vector<zt::DisplayPlacement> Pad::Placements() const {
    if (!m_services->context || m_services->context->GetDrawTarget() != zt::kScreenTarget) return {};
    const auto* settings = m_services->context->GetDisplaySettings();
    if (!settings || settings->LayoutMarks == 0) return {};
    auto* view = PageView();
    auto line = view ? view->FindLine(m_tick) : nullptr;
    if (!line) return {};
    const int s = m_services->context->GetWidth();
    const owl::TPoint anchor{line->TickToX(m_tick, zt::kInterpolatedMark), line->GetTop() + s};
    const auto rect = GetBoundingRect().OffsetBy(anchor.x, anchor.y);
    // The end mark is pressed on its own picture, right of the body's anchor: sharing that
    // anchor, the body would always be found first and the width could never be dragged.
    const owl::TPoint endAnchor{anchor.x + s, anchor.y};
    return {{anchor, rect, kBodyKind, -1}, {endAnchor, rect, kEndKind, -1}};
}

void Pad::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) {
    if (!m_services->context || m_services->context->GetDrawTarget() != zt::kScreenTarget) return;
    const int s = m_services->context->GetWidth();
    if (item.GetKind() == kBodyKind) {
        notation::DrawMusicChar(dc, 38, x - 2 * s, y + s);
    } else {
        // The end anchor lies one spacing right of the body's, so measured from the anchors this
        // glyph starts at the tick's x, two spacings right of the body glyph.
        notation::DrawMusicChar(dc, 39, x - s, y + s);
    }
    m_handleShown = 0;
    if (IsSelected() && item.GetKind() == kBodyKind) ShowHandleAt(dc, x, y);
}
