#include "display/ruler.h"

#include <algorithm>
#include <cmath>

#include "core/icontext.h"
#include "core/ipagesize.h"
#include "core/isong.h"
#include "display/displaylist.h"
#include "display/pagewindow.h"
#include "display/rulerlist.h"
#include "notation/verticalclearance.h"
#include "song/globallist.h"
#include "song/musicobjectimpl.h"
#include "song/stave.h"
#include "song/stavelist.h"

Ruler::Ruler(zt::IContext* context, std::shared_ptr<Stave> first, std::shared_ptr<Stave> last)
    : m_context(context), m_first(std::move(first)), m_last(std::move(last)) {}

int Ruler::Spacing() const {
    return m_context ? m_context->GetWidth() : 0;
}

void Ruler::AddMark(const RulerMark& mark) {
    const auto at = std::upper_bound(m_marks.begin(), m_marks.end(), mark.x,
                                     [](int x, const RulerMark& each) { return x < each.x; });
    m_marks.insert(at, mark);
    Relaid();
}

void Ruler::ClipAfterBar(int tick) {
    auto from = std::find_if(m_marks.begin(), m_marks.end(), [tick](const auto& mark) { return mark.tick >= tick; });
    const auto bar = std::find_if(from, m_marks.end(), [](const auto& mark) { return mark.kind == MarkType::Bar; });
    if (bar != m_marks.end()) m_marks.erase(std::next(bar), m_marks.end());
    Relaid();
}

void Ruler::ClipFrom(int tick) {
    std::erase_if(m_marks, [tick](const RulerMark& mark) { return mark.tick >= tick; });
    Relaid();
}

void Ruler::StretchTo(int target) {
    if (m_marks.empty()) return;
    Relaid();
    // The line's opening bar line and signs keep their places: they stand right after the
    // clef however wide the bars grow. Everything after the right-most mark at the line's
    // first tick moves away from that mark in proportion, so that the last one lands on the
    // target.
    const int firstTick = m_marks.front().tick;
    const auto opening = std::find_if(m_marks.begin(), m_marks.end(),
                                      [firstTick](const RulerMark& mark) { return mark.tick != firstTick; });
    if (opening == m_marks.end()) return;
    const int anchor = std::prev(opening)->x;
    const int last = m_marks.back().x;
    if (anchor == last) return;
    // A line squeezed to the target keeps the room after each sign within it (a clef, key or
    // time signature before the notes of its tick) whole: squeezed with the stretches, the
    // sign's glyph, which keeps its width, would run into the heads after it.
    const auto isSign = [](MarkType kind) {
        return kind == MarkType::Clef || kind == MarkType::KeySig || kind == MarkType::TimeSig;
    };
    const auto keeps = [&isSign](const RulerMark& before, const RulerMark& mark) {
        return isSign(before.kind) && before.tick == mark.tick;
    };
    int kept = 0;
    if (target < last) {
        for (auto mark = opening; mark != m_marks.end(); ++mark) {
            if (keeps(*std::prev(mark), *mark)) kept += mark->x - std::prev(mark)->x;
        }
        if (kept >= last - anchor) kept = 0;
    }
    // Rounded, so that the last mark lands on the target exactly.
    const double factor = static_cast<double>(target - anchor - kept) / static_cast<double>(last - anchor - kept);
    // The rooms kept so far, up to the mark as it stood.
    int keptBefore = 0;
    int before = anchor;
    for (auto mark = opening; mark != m_marks.end(); ++mark) {
        if (kept > 0 && keeps(*std::prev(mark), *mark)) keptBefore += mark->x - before;
        before = mark->x;
        const double stretched = static_cast<double>(mark->x - anchor - keptBefore) * factor;
        mark->x = anchor + keptBefore + static_cast<int>(std::lround(stretched));
    }
}

int Ruler::TickToX(int tick, int kind) const {
    if (!zt::IsInterpolatingKind(kind)) {
        const auto found = std::find_if(m_marks.begin(), m_marks.end(), [tick, kind](const auto& mark) {
            return mark.tick == tick && static_cast<int>(mark.kind) == kind;
        });
        return found == m_marks.end() ? -1 : found->x;
    }
    if (m_marks.empty()) return -1;
    // The last mark at or before the tick: of several at the tick, the right-most, so that a
    // note at a bar's tick stands after the bar line and its signs.
    auto after = std::upper_bound(m_marks.begin(), m_marks.end(), tick,
                                  [](int value, const RulerMark& mark) { return value < mark.tick; });
    const auto m = after == m_marks.begin() ? m_marks.begin() : std::prev(after);
    if (m->tick == tick || std::next(m) == m_marks.end()) return m->x;
    const auto n = std::next(m);
    if (n->tick == m->tick) return m->x;
    const double share = static_cast<double>(tick - m->tick) / static_cast<double>(n->tick - m->tick);
    return m->x + static_cast<int>(std::round(share * static_cast<double>(n->x - m->x)));
}

int Ruler::XToTick(int x, int mode) const {
    if (m_marks.empty()) return -1;
    auto n = std::lower_bound(m_marks.begin(), m_marks.end(), x,
                                    [](const RulerMark& mark, int value) { return mark.x < value; });
    if (n == m_marks.end()) return m_marks.back().tick - 1;
    if (n == m_marks.begin()) return n->tick;
    auto p = std::prev(n);
    int result = 0;
    if (mode == 1) {
        // Clicks snap to divisions, bars and signs, not to the starts of notes between them, nor
        // to where a bar's room or a pad's space ends: the room of a bar's last note may end close
        // after its head, and a click just right of that head means its beat, not the next bar.
        const auto passes = [](const RulerMark& mark) { return mark.kind == MarkType::Start || mark.kind == MarkType::Pad; };
        while (p != m_marks.begin() && passes(*p)) --p;
        while (std::next(n) != m_marks.end() && passes(*n)) ++n;
        const auto* lines = m_context ? m_context->GetPageLayout() : nullptr;
        const auto current = lines ? lines->GetCurrentRuler() : nullptr;
        const int lineEnd = current ? current->GetEndTick() : -1;
        result = (x - p->x < n->x - x || n->tick == lineEnd) ? p->tick : n->tick;
    } else {
        const double share = n->x == p->x ? 0.0 : static_cast<double>(x - p->x) / static_cast<double>(n->x - p->x);
        result = p->tick + static_cast<int>(static_cast<double>(n->tick - p->tick) * share);
    }
    // A position never maps to the next line's first tick.
    return result == m_endTick ? result - 1 : result;
}

std::optional<int> Ruler::GetStaveOffset(const Stave& stave) const {
    for (const auto& each : m_staveOffsets) {
        if (each.address == &stave && !each.stave.expired()) return each.offset;
    }
    return std::nullopt;
}

int Ruler::RestatedSharpOrFlat(const MusicObjectImpl& note) const {
    if (!m_restated) {
        const auto song = m_context ? m_context->GetSong() : nullptr;
        m_restated = song ? RestatedSigns(*song, m_startTick, m_endTick)
                          : std::unordered_map<const MusicObjectImpl*, int>{};
    }
    const auto found = m_restated->find(&note);
    return found == m_restated->end() ? kNoAccidentalKind : found->second;
}

const Ruler::InsideBarEnds& Ruler::InsideBar() const {
    if (m_insideBar) return *m_insideBar;
    m_insideBar = InsideBarEnds{};
    const auto song = m_context ? m_context->GetSong() : nullptr;
    const auto* global = song ? song->GetGlobalList() : nullptr;
    if (!global) return *m_insideBar;
    const int crotchet = song->GetCrotchetDuration();
    const auto insideBar = [&](int tick) { return global->BarStartAt(tick, crotchet) != tick; };
    m_insideBar->start = m_startTick > 0 && insideBar(m_startTick);
    // The song's last line ends where the song does, wherever that falls.
    const int songEnd = song->GetLayoutEndTime();
    m_insideBar->end = m_endTick > m_startTick && (songEnd == -1 || m_endTick < songEnd) && insideBar(m_endTick);
    return *m_insideBar;
}

bool Ruler::ContainsStave(const Stave& stave) const {
    if (!m_first || !m_last) return false;
    return m_first->GetNumber() <= stave.GetNumber() && stave.GetNumber() <= m_last->GetNumber();
}

int Ruler::PitchToLineOffset(const Stave& stave, int displayPitch, int tick) const {
    if (!ContainsStave(stave)) return -1;
    const int s = Spacing();
    const int base = StaveOffsetOn(*this, stave) + s * (stave.GetSpaceAbove() + 2);
    const int clef = stave.GetClefOffsetAt(tick) * s;
    return static_cast<int>(std::round(s * (35 - displayPitch) * 0.5 + base + clef));
}

int Ruler::DisplayPitchToY(const Stave& stave, int displayPitch, int tick) const {
    const int offset = PitchToLineOffset(stave, displayPitch, tick);
    return offset == -1 ? -1 : m_top + offset;
}

int Ruler::YToDisplayPitch(const Stave& stave, int y, int clefTick) const {
    const int s = Spacing();
    if (s == 0) return 5;
    const int base = StaveOffsetOn(*this, stave) + m_top + s * (stave.GetSpaceAbove() + 2);
    const int clef = stave.GetClefOffsetAt(clefTick) * s;
    const int value = static_cast<int>(std::round((clef - y + base) * 2.0 / s + 35));
    return std::max(value, 5);
}

int Ruler::DisplayPitchToY(const std::shared_ptr<Stave>& stave, int displayPitch, int tick) const {
    return stave ? DisplayPitchToY(*stave, displayPitch, tick) : -1;
}

int Ruler::YToDisplayPitch(const std::shared_ptr<Stave>& stave, int y, int clefTick) const {
    return stave ? YToDisplayPitch(*stave, y, clefTick) : 5;
}

zt::DisplayObjectList Ruler::CreateDisplayObjects(const TextMeasurer& measurer) {
    if (!m_context) return {};
    auto self = shared_from_this();
    auto objects = ComputeStavesInRuler(*m_context, self, measurer);
    const auto keys = GetKeySigObjectsOfLine(*m_context, *this);
    objects.insert(objects.end(), keys.begin(), keys.end());
    const auto inRange = GetDisplayObjectsInRange(*m_context, m_startTick, m_endTick);
    objects.insert(objects.end(), inRange.begin(), inRange.end());
    // Notes held into the line from the line before draw their parts here when this line alone
    // is built again.
    for (const auto& part : GetHeldPartsFromBefore(*m_context, *this, m_startTick)) {
        if (part && part->GetLineRuler().get() == this) objects.push_back(part);
    }
    // An octave line carried on from an earlier line shows its part here when this line alone
    // is built again.
    if (const auto song = m_context->GetSong()) {
        notation::ForEachRegionCarriedInto(*song, *this, [&](MusicObjectImpl& region) {
            for (const auto& part : region.CreateDisplayObjects()) {
                if (part && part->GetLineRuler().get() == this) objects.push_back(part);
            }
        });
    }
    auto* window = m_context->GetPageWindow();
    if (auto* list = window ? window->GetDisplayList() : nullptr) list->AddMissingObjects(objects);

    const auto* pageSize = m_context->GetPageSize();
    const auto song = m_context->GetSong();
    auto* staves = song ? song->GetStaveList() : nullptr;
    if (!window || !pageSize || !staves) return objects;
    const int s = Spacing();
    const owl::TSize paper = pageSize->GetPaperSize();
    const owl::TRect margins = pageSize->GetMargins();
    int top = margins.top;
    int bottom = paper.cy - margins.bottom;
    // With one block every line shows every stave: the band reaches into the neighbours' space.
    if (staves->ComputeStaveBlocks().blockCount <= 1) {
        top = m_last ? m_top - m_last->GetSpaceBelow() * s : m_top;
        bottom = m_first ? m_bottom + m_first->GetSpaceAbove() * s : m_bottom;
    }
    window->InvalidateLogicalRect(margins.left, top, paper.cx - margins.right, bottom);
    return objects;
}
