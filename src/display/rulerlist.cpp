/*
 * Keeps the laid-out lines sorted by start tick and answers questions about them by tick or by
 * page y. One line at a time is current, and a change of it is passed to the song's stave list, so
 * both must always change together. Lookups by tick take the first line in list order that holds
 * the tick, which is why overlapping older lines have to be taken off. A point's line is found
 * from bands of y, then corrected by which staves lie nearer. After an edit the later lines are
 * laid out again in a chain, each starting at the tick where the one before it ended.
 */
#include "display/rulerlist.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "core/icontext.h"
#include "core/isong.h"
#include "display/pagetable.h"
#include "display/ruler.h"
#include "display/rulerbuilder.h"
#include "display/rulerwindow.h"
#include "song/stave.h"
#include "song/stavelist.h"

namespace {

// The page y of a line's first stave's top line and of its last stave's bottom line.
struct StaveSpan {
    int top;
    int bottom;
};

// Gives nothing when the line has no staves or the stave spacing s is not positive, so callers
// need no check of their own. A stave is four spacings high: with line top 100, stave offset 0, s
// = 8 and space above 5, a single stave runs from 140 to 172.
std::optional<StaveSpan> StavesOf(const Ruler& line, int s) {
    const auto first = line.GetFirstStave();
    const auto last = line.GetLastStave();
    if (!first || !last || s <= 0) return std::nullopt;
    return StaveSpan{line.GetTop() + StaveOffsetOn(line, *first) + s * first->GetSpaceAbove(),
                     line.GetTop() + StaveOffsetOn(line, *last) + s * (last->GetSpaceAbove() + 4)};
}

}  // namespace

RulerList::RulerList(zt::IContext* context) : m_context(context) {}

void RulerList::AddRuler(const std::shared_ptr<Ruler>& line) {
    if (!line) return;
    // upper_bound puts the line behind those with an equal start tick and keeps the list sorted,
    // as PutBack's merge needs.
    const auto at = std::upper_bound(m_rulers.begin(), m_rulers.end(), line->GetStartTick(),
                                     [](int tick, const auto& each) { return tick < each->GetStartTick(); });
    m_rulers.insert(at, line);
    ++m_count;
    m_current = line;
    // Tells the staves directly instead of going through MakeCurrent, so adding a line does not
    // repaint the ruler window.
    TellStavesOfCurrentLine();
}

void RulerList::Clear() {
    m_current.reset();
    m_rulers.clear();
    m_count = 0;
    TellStavesOfCurrentLine();
}

void RulerList::RemoveRuler(const std::shared_ptr<Ruler>& line) {
    const auto found = std::find(m_rulers.begin(), m_rulers.end(), line);
    if (!line || found == m_rulers.end()) return;
    // Copied before the erase, which invalidates the iterator. It is null when the first line
    // goes, and then no line is current, even if others remain.
    const auto before = found == m_rulers.begin() ? nullptr : *std::prev(found);
    m_rulers.erase(found);
    --m_count;
    if (m_current == line) MakeCurrent(before);
}

namespace {

// Lines of a score too tall for a page hold the same ticks for blocks of staves that share
// no stave. Compared by number: a line left from the song before holds staves that are gone.
bool SharesStaves(const Ruler& a, const Ruler& b) {
    // Two ranges of stave numbers overlap when each begins no later than the other ends. Staves 0
    // to 3 and 4 to 7 share none, since 4 <= 3 fails.
    const auto number = [](const std::shared_ptr<Stave>& stave) { return stave ? stave->GetNumber() : -1; };
    return number(a.GetFirstStave()) <= number(b.GetLastStave()) &&
           number(b.GetFirstStave()) <= number(a.GetLastStave());
}

}  // namespace

void RulerList::RemoveLinesUnder(const Ruler& line) {
    // Collected first, because RemoveRuler erases from the list this loop walks.
    std::vector<std::shared_ptr<Ruler>> stale;
    for (const auto& each : m_rulers) {
        if (each.get() == &line || !SharesStaves(*each, line)) continue;
        // End ticks are exclusive: a line from 0 to 1920 and one from 1920 to 3840 merely touch,
        // so neither removes the other.
        if (each->GetStartTick() < line.GetEndTick() && line.GetStartTick() < each->GetEndTick()) stale.push_back(each);
    }
    for (const auto& each : stale) RemoveRuler(each);
}

RulerList::Lines RulerList::TakeLines() {
    Lines taken = std::move(m_rulers);
    // Brings the moved-from list to a known empty state and resets the count and the current line
    // with it.
    Clear();
    return taken;
}

// The lines given must be sorted by start tick, as TakeLines answers them, for the merge to be
// valid.
void RulerList::PutBack(Lines lines) {
    const auto replaced = [this](const std::shared_ptr<Ruler>& old) {
        return std::any_of(m_rulers.begin(), m_rulers.end(), [&old](const std::shared_ptr<Ruler>& line) {
            return line == old || (SharesStaves(*old, *line) && old->GetStartTick() < line->GetEndTick() &&
                                   line->GetStartTick() < old->GetEndTick());
        });
    };
    // Done before the count is raised below, so that only lines really put back are counted.
    std::erase_if(lines, replaced);
    if (lines.empty()) return;
    Lines merged;
    merged.reserve(lines.size() + m_rulers.size());
    // The lines put back stand before the lines now here that start at the same tick, as
    // lines added later do.
    std::merge(lines.begin(), lines.end(), m_rulers.begin(), m_rulers.end(), std::back_inserter(merged),
               [](const auto& a, const auto& b) { return a->GetStartTick() < b->GetStartTick(); });
    m_count += static_cast<int>(lines.size());
    m_rulers = std::move(merged);
}

std::shared_ptr<Ruler> RulerList::FindRuler(int tick) const {
    const auto found =
        std::find_if(m_rulers.begin(), m_rulers.end(), [tick](const auto& line) { return line->HoldsTick(tick); });
    return found == m_rulers.end() ? nullptr : *found;
}

int RulerList::GetLineTop(int tick) const {
    const auto line = FindRuler(tick);
    return line ? line->GetTop() : -1;
}

int RulerList::TickToX(int tick, int kind) const {
    const auto line = FindRuler(tick);
    return line ? line->TickToX(tick, kind) : -1;
}

// Only the top of the band is stretched; the y of the line itself stays as laid out.
int RulerList::BandTop(const Ruler& line) const {
    // The page's top line reaches up to the paper's edge, over the margin and over the room the
    // song's title takes above it.
    const bool highest = std::none_of(m_rulers.begin(), m_rulers.end(),
                                      [&line](const auto& each) { return each->GetTop() < line.GetTop(); });
    return highest ? 0 : line.GetTop();
}

void RulerList::RestoreCurrentRuler(const std::shared_ptr<Ruler>& line) {
    if (line == m_current) return;
    m_current = line;
    TellStavesOfCurrentLine();
}

// Tries the current line first, so a point where widened bands overlap does not flip between
// lines. When no band holds y, the current line stays.
void RulerList::SetCurrentRuler(int y) {
    if (m_current) {
        int top = BandTop(*m_current);
        int bottom = m_current->GetBottom();
        const auto song = m_context ? m_context->GetSong() : nullptr;
        const auto* staves = song ? song->GetStaveList() : nullptr;
        const auto first = m_current->GetFirstStave();
        const auto last = m_current->GetLastStave();
        // A line showing every stave reaches into the buffer space of its neighbours.
        if (staves && !staves->empty() && first && last && first == staves->GetStaves().front() &&
            last == staves->GetStaves().back()) {
            // The line above ends with the last stave's space below, and the line below begins
            // with the first stave's space above, so each edge moves by the neighbour's space.
            // With s = 8 and a space below of 3, a top of 400 becomes 376.
            const int s = m_context->GetWidth();
            top -= last->GetSpaceBelow() * s;
            bottom += first->GetSpaceAbove() * s;
        }
        if (top <= y && y < bottom && NearerNeighbour(m_current, y) == m_current) return;
    }
    const auto found = std::find_if(m_rulers.begin(), m_rulers.end(), [this, y](const auto& line) {
        return BandTop(*line) <= y && y < line->GetBottom();
    });
    if (found != m_rulers.end()) MakeCurrent(NearerNeighbour(*found, y));
}

// A mark written under a line's lowest stave is that line's: neither the current line's band,
// which reaches a stave's buffer space into its neighbours', nor where the page builder ended
// a line's room gives the point to a line whose staves lie farther away.
std::shared_ptr<Ruler> RulerList::NearerNeighbour(const std::shared_ptr<Ruler>& line, int y) const {
    // Without a context the spacing is 0, StavesOf gives nothing and the line is answered
    // unchanged.
    const int s = m_context ? m_context->GetWidth() : 0;
    const auto at = std::find(m_rulers.begin(), m_rulers.end(), line);
    const auto own = line ? StavesOf(*line, s) : std::nullopt;
    if (at == m_rulers.end() || !own) return line;
    if (y < own->top && at != m_rulers.begin()) {
        const auto& above = *std::prev(at);
        const auto theirs = StavesOf(*above, s);
        if (theirs && theirs->bottom <= y && y - theirs->bottom < own->top - y) return above;
    }
    if (y > own->bottom && std::next(at) != m_rulers.end()) {
        const auto& below = *std::next(at);
        const auto theirs = StavesOf(*below, s);
        // With own staves ending at 300 and the next line's beginning at 360, y = 340 goes to the
        // next line (20 against 40). At 330 the distances are equal and the line keeps the point.
        if (theirs && y <= theirs->top && theirs->top - y < y - own->bottom) return below;
    }
    return line;
}

bool RulerList::SelectRulerAtTick(int tick) {
    if (m_rulers.empty()) return false;
    // Asked before FindRuler, since lines with other staves may hold the same tick and the first
    // of them would otherwise take over.
    if (m_current && m_current->HoldsTick(tick)) return true;
    if (auto line = FindRuler(tick)) MakeCurrent(line);
    // True even when no line holds the tick; the current line is then unchanged.
    return true;
}

void RulerList::MakeCurrent(const std::shared_ptr<Ruler>& line) {
    if (line == m_current) return;
    m_current = line;
    // The staves are told before the repaint is requested, so they already match the new line when
    // the window draws.
    TellStavesOfCurrentLine();
    auto* rulerWindow = m_context ? m_context->GetRulerWindow() : nullptr;
    if (rulerWindow && rulerWindow->IsWindowVisible()) rulerWindow->Invalidate(false);
}

void RulerList::TellStavesOfCurrentLine() const {
    const auto song = m_context ? m_context->GetSong() : nullptr;
    auto* staves = song ? song->GetStaveList() : nullptr;
    if (!staves) return;
    if (m_current) {
        staves->SetCurrentLine(m_current->GetFirstStave(), m_current->GetLastStave());
    } else {
        staves->ClearCurrentLine();
    }
}

ObjectPosition RulerList::GetObjectPosition(int tick, short displayPitch, const Stave& stave, bool useTick) const {
    const auto line = FindRuler(tick);
    if (!line) return {};
    const int target = m_context ? m_context->GetDrawTarget() : zt::kScreenTarget;
    // Hidden staves give no position on screen or in a metafile, while the printer goes by the
    // printable flag alone.
    if ((target == zt::kScreenTarget || target == zt::kMetafileTarget) && !stave.IsVisible()) return {};
    if (target == zt::kPrinterTarget && !stave.IsPrintable()) return {};
    const int x = line->TickToX(tick, zt::kInterpolatedMark);
    int y = 0;
    if (displayPitch < 0) {
        const int s = m_context ? m_context->GetWidth() : 0;
        // A negative pitch stands for no pitch: the position is the stave's middle line, two
        // spacings below its top line.
        y = line->GetTop() + StaveOffsetOn(*line, stave) + s * (stave.GetSpaceAbove() + 2);
    } else {
        y = line->DisplayPitchToY(stave, displayPitch, useTick ? tick : -1);
    }
    return {x, y, x >= 0 && y >= 0};
}

void RulerList::RebuildFollowingLines(const std::shared_ptr<Ruler>& line, const RulerBuilder& builder,
                                      const LineHook& removeObjects, const LineHook& createObjects) {
    if (!line || m_rulers.empty()) return;
    auto at = std::find_if(m_rulers.begin(), m_rulers.end(),
                           [&line](const auto& each) { return each->GetStartTick() == line->GetStartTick(); });
    if (at == m_rulers.end()) return;
    int tick = (*at)->GetEndTick();
    for (auto next = std::next(at); next != m_rulers.end(); ++next) {
        const auto& following = *next;
        // The old objects go while the line still has its old layout, and new ones are made only
        // after it has been filled again.
        if (removeObjects) removeObjects(following);
        const int end = builder.ReconstructRuler(following, tick);
        // Past the end of the song: the remaining lines have nothing to show.
        if (end < 0) break;
        tick = end;
        if (createObjects) createObjects(following);
    }
    auto* table = m_context ? m_context->GetBarLayoutTable() : nullptr;
    if (!table) return;
    const int page = m_context->GetPageCount();
    // The page keeps its start tick; only its end moves.
    table->Store(page, table->GetPageRange(page).startTick, tick);
    table->ClearFrom(page);
}
