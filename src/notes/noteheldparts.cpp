// A note held across the break of a bar too wide for one line: drawn on each line as the part
// held there, the parts tied over the break as engravers write it. The song keeps one note.
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "core/icontext.h"
#include "core/isong.h"
#include "core/ipagesize.h"
#include "core/ipageview.h"
#include "core/notelengths.h"
#include "notes/note.h"
#include "notes/notelayout.h"
#include "notes/notedrawing.h"
#include "notes/tie.h"
#include "notes/tieimpl.h"
#include "song/displayobject.h"
#include "song/displayobjecttype.h"
#include "song/globallist.h"
#include "song/notelist.h"

namespace held_parts {

// The tie halves' display objects tell the outgoing half from the incoming one by their index.
constexpr int kOutgoing = 0;
constexpr int kIncoming = 1;

}  // namespace held_parts

bool Note::DrawnInParts() const {
    return IsGraceNote() == 0 && GetTripletNote() == 0;
}

bool Note::DrawnInPartsAcross(int breakTick) const {
    if (!DrawnInParts() || GetTick() >= breakTick || GetEndTick() <= breakTick) return false;
    const auto song = m_services->song.lock();
    const auto* global = song ? song->GetGlobalList() : nullptr;
    const auto* notes = song ? song->GetNoteList() : nullptr;
    const auto stave = GetStave();
    if (!global || !notes || !stave) return false;
    // Parts shorter than a crotchet would take flags the room of their staves was not measured
    // for: such a note stays whole.
    const int crotchet = song->GetCrotchetDuration();
    if (breakTick - GetTick() < crotchet || GetEndTick() - breakTick < crotchet) return false;
    // A chord's parts would stand as its heads do only where nothing else crowds them; it stays
    // whole.
    if (StruckWithAny([](const Note& other) { return other.IsVisible() && other.IsGraceNote() == 0; })) return false;
    // A note struck on the stave at the break stands where the part would.
    bool struck = false;
    notes->ForEachNoteAt(breakTick, *stave, [&](const NoteList::Entry& entry) {
        const auto* other = AsNotationObject(entry.get());
        struck = other && other->IsVisible() && other->IsGraceNote() == 0;
        return !struck;
    });
    if (struck) return false;
    const int barStart = global->BarStartAt(breakTick, song->GetCrotchetDuration());
    bool alone = true;
    notes->ForEachNoteTick(*stave, barStart, breakTick - 1, false, [&](int tick) {
        if (tick == GetTick()) return true;
        notes->ForEachNoteAt(tick, *stave, [&](const NoteList::Entry& entry) {
            const auto* other = AsNotationObject(entry.get());
            alone = !other || other->GetTick() + other->GetDuration() <= breakTick || other->IsGraceNote() != 0;
            return alone;
        });
        return alone;
    });
    return alone;
}

int Note::DrawnDurationOn(const zt::IPageLine& line) const {
    if (!DrawnInParts()) return m_duration;
    const int end = GetEndTick();
    const bool heldIn = line.StartsInsideBar() && DrawnInPartsAcross(line.GetStartTick());
    const bool heldOn = line.EndsInsideBar() && DrawnInPartsAcross(line.GetEndTick());
    const int from = heldIn ? line.GetStartTick() : GetTick();
    const int to = heldOn ? line.GetEndTick() : end;
    return to > from ? to - from : m_duration;
}

int Note::DrawnDuration() const {
    auto* view = PageView();
    const auto line = view ? view->FindLine(GetTick()) : nullptr;
    return line ? DrawnDurationOn(*line) : m_duration;
}

bool Note::StartPartLayout(Layout& layout, const std::shared_ptr<zt::IPageLine>& line) const {
    auto* view = PageView();
    const auto stave = GetStave();
    if (!view || !stave) return false;
    layout.line = line;
    layout.tick = line->GetStartTick();
    const auto at = view->GetObjectPosition(layout.tick, GetTone(), stave);
    if (!at.valid) return false;
    layout.x = at.x + GetXOffset();
    layout.y = at.y;
    layout.up = HasTail();
    layout.u0 = layout.u = m_services->context->GetWidth();
    return FindStaveLines(layout) && PlaceOnLine(layout);
}

zt::DisplayObjectList Note::CreateHeldPartObjects(int from) {
    zt::DisplayObjectList pieces;
    auto* view = PageView();
    if (!view || !IsVisible() || !DrawnInParts()) return pieces;
    const int end = GetEndTick();
    for (int tick = from; tick < end;) {
        const auto line = view->FindLine(tick);
        if (!line || line->GetStartTick() != tick || !line->StartsInsideBar() || !DrawnInPartsAcross(tick)) break;
        Layout layout;
        if (!StartPartLayout(layout, line)) break;
        AddLedgerLines(layout);
        AddHead(layout);
        AddDots(layout);
        AddStemAndTail(layout);
        AddHeldTie(layout, true);
        const bool goesOn = line->EndsInsideBar() && DrawnInPartsAcross(line->GetEndTick());
        if (goesOn) AddHeldTie(layout, false);
        pieces.insert(pieces.end(), layout.pieces.begin(), layout.pieces.end());
        if (!goesOn) break;
        tick = line->GetEndTick();
    }
    return pieces;
}

std::optional<owl::TPoint> Note::PartCurveEnd(const zt::IPageLine& line, int flip) const {
    const int w = m_services->context->GetWidth();
    if (line.GetStartTick() <= GetTick()) return CurveEndAtHead(*this, flip, w, m_services->context->GetHorizontalScale());
    auto* view = PageView();
    const auto at = view ? view->GetObjectPosition(line.GetStartTick(), GetTone(), GetStave()) : zt::PagePosition{};
    if (!at.valid) return std::nullopt;
    int x = at.x + GetXOffset();
    if (IsHeadFlipped()) x += HasTail() ? m_services->context->GetHorizontalScale() : -m_services->context->GetHorizontalScale();
    return owl::TPoint{x, flip == 1 ? at.y - w / 2 : at.y + w / 2};
}

std::optional<owl::TPoint> Note::HeldPartCurveEnd(const zt::IPageLine& line, int flip) const {
    if (!m_services->context || !line.StartsInsideBar() || !DrawnInPartsAcross(line.GetStartTick())) return std::nullopt;
    return PartCurveEnd(line, flip);
}

std::optional<CurveStretch> Note::HeldTie(const zt::IPageLine& line, bool incoming) const {
    if (!m_services->context) return std::nullopt;
    const int flip = HeldTieFlip();
    auto head = PartCurveEnd(line, flip);
    if (!head) return std::nullopt;
    const int w = m_services->context->GetWidth();
    // Out of the note's own head it starts clear of its dots and stem, as a tie to a next note
    // does; a part's head has neither in its way.
    if (!incoming && line.GetStartTick() <= GetTick()) {
        const int height = flip == 1 ? -w * kToolTieCurvature / 10 : w * kToolTieCurvature / 10;
        head = CurveEndsClearOfInk(*head, *this, *head, *this, w, height, true, false).first;
    }
    // The ends rise from the head toward the bend, as the tie tool's ties do.
    const int rise = w * kToolTieExtension / 10;
    const owl::TPoint end{head->x, flip == 1 ? head->y - rise : head->y + rise};
    if (incoming) {
        // From just before the line's first note, as a tie over a line break comes in.
        const int x = line.TickToX(line.GetFirstTick(), zt::kInterpolatedMark) - 3 * w / 2;
        return CurveStretch{{std::min(x, end.x), end.y}, end};
    }
    const auto* pageSize = m_services->context->GetPageSize();
    const int rightEdge = pageSize ? pageSize->GetPaperSize().cx - pageSize->GetMargins().right : end.x;
    return CurveStretch{end, {std::max(rightEdge, end.x), end.y}};
}

void Note::AddHeldTie(Layout& layout, bool incoming) {
    const auto stretch = HeldTie(*layout.line, incoming);
    if (!stretch) return;
    const int w = layout.u0;
    const int height = w * kToolTieCurvature / 10;
    const int y = stretch->from.y;
    const owl::TPoint anchor{(stretch->from.x + stretch->to.x) / 2, HeldTieFlip() == 1 ? y - height : y + height};
    const owl::TRect rect{stretch->from.x - w, y - height - 2 * w, stretch->to.x + w, y + height + 2 * w};
    layout.pieces.push_back(CreateDisplayObject(anchor, rect, GetSelf(), zt::DisplayObjectType::TieExtra, layout.line,
                                                incoming ? held_parts::kIncoming : held_parts::kOutgoing));
}

std::vector<owl::TRect> Note::HeldTieInk(const zt::IPageLine& line) const {
    std::vector<owl::TRect> ink;
    if (!m_services->context || !IsVisible() || !DrawnInParts()) return ink;
    // On its own line the note ties on to its next part unless a tie to the next note crosses
    // the break; on a line it is held into, its part is tied in and, where it goes on, out.
    const bool own = line.GetStartTick() <= GetTick();
    if (!own && !DrawsHeldPartOn(line)) return ink;
    const int w = m_services->context->GetWidth();
    const int height = w * kToolTieCurvature / 10;
    const auto add = [&](bool incoming) {
        const auto stretch = HeldTie(line, incoming);
        if (!stretch) return;
        const int y = stretch->from.y;
        const int crown = HeldTieFlip() == 1 ? y - height : y + height;
        ink.push_back({std::min(stretch->from.x, stretch->to.x), std::min(y, crown) - w / 4,
                       std::max(stretch->from.x, stretch->to.x), std::max(y, crown) + w / 4});
    };
    if (!own) add(true);
    if (line.EndsInsideBar() && DrawnInPartsAcross(line.GetEndTick()) && (!own || !GetTieRight())) add(false);
    return ink;
}

void Note::DrawHeldTie(owl::TDC& dc, const zt::IDisplayItem& item) const {
    const auto* shown = dynamic_cast<const zt::IDisplayable*>(&item);
    const auto line = shown ? shown->GetLineRuler() : nullptr;
    auto* view = PageView();
    if (!line || !view) return;
    const auto stretch = HeldTie(*line, item.GetIndex() == held_parts::kIncoming);
    if (!stretch) return;
    const int w = m_services->context->GetWidth();
    const int height = HeldTieFlip() == 1 ? -w * kToolTieCurvature / 10 : w * kToolTieCurvature / 10;
    view->DrawCurve(dc, notes::DisplayColour(*this), stretch->from.x, stretch->from.y, stretch->to.x, stretch->to.y,
                    height, w / 4, kTieArc);
}
