/*
 * Orders a song's staves by a number that each stave carries itself, and answers layout questions
 * from that order. AddStave sorts and renumbers at once or, inside an AppendBatch, leaves both to
 * the end of the outermost batch. MoveStaveToY works the other way round: it writes new numbers,
 * then sorts by them. The line queries need SetCurrentLine first and compare stave numbers. Page
 * splitting rests on one walk, WalkBlocks, which runs once to count the blocks and again to find
 * where a page's block begins and ends.
 */
#include "song/stavelist.h"

#include <algorithm>
#include <iterator>

#include "core/actiontype.h"
#include "core/helpers.h"
#include "core/icontext.h"
#include "core/inotifier.h"
#include "core/ipagesize.h"
#include "core/isong.h"
#include "song/keysiglist.h"
#include "song/objectids.h"
#include "song/stave.h"

namespace {

int NumberOf(const std::shared_ptr<Stave>& stave, int fallback) {
    return stave ? stave->GetNumber() : fallback;
}

}  // namespace

StaveList::StaveList(const zt::ModelServices& services)
    : m_context(services.context), m_notifier(services.notifier), m_undoManager(services.undoManager) {}

StaveList::~StaveList() = default;

int StaveList::AddStave(const std::shared_ptr<Stave>& stave) {
    if (!stave) return 0;
    int assigned = 0;
    if (stave->GetId() == 0) {
        assigned = zt::NextObjectId();
        stave->SetId(assigned);
    }
    m_staves.push_back(stave);
    // Inside a batch the stave stays last, and the highest number is carried forward for
    // AppendStave. Added is still fired per stave; StaveListChanged waits for the batch to end.
    if (m_batches > 0) {
        m_batchAdded = true;
        m_batchHighest = std::max(m_batchHighest, stave->GetNumber());
        if (m_notifier) m_notifier->FireAction(zt::ActionType::Added, stave);
        return assigned;
    }
    // The sort is stable and the newcomer sits last, so it lands after a stave of equal number:
    // adding a second 1 to 0, 1, 2 makes the newcomer 2 and the old 2 becomes 3. Listeners are
    // told after both steps and see the final numbers.
    SortByNumber();
    RenumberStaves();
    if (m_notifier) {
        m_notifier->FireEvent(zt::StaveListChanged);
        m_notifier->FireAction(zt::ActionType::Added, stave);
    }
    return assigned;
}

void StaveList::AppendStave(const std::shared_ptr<Stave>& stave) {
    if (!stave) return;
    // Number 0 counts as unnumbered unless the list is empty, where it already suits the first
    // stave. After 0, 1, 2 the stave gets 3; any other number it brings is kept for the sort.
    if (stave->GetNumber() == 0 && !m_staves.empty()) {
        int highest = m_staves.front()->GetNumber();
        if (m_batches > 0)
            highest = m_batchHighest;
        else
            for (const auto& each : m_staves) highest = std::max(highest, each->GetNumber());
        stave->SetNumberUnrecorded(highest + 1);
    }
    AddStave(stave);
}

StaveList::AppendBatch::AppendBatch(StaveList* list) : m_list(list) {
    // Nested scopes raise the counter too, but the batch state is reset by the outermost one
    // alone, with a single walk for the highest number.
    if (!m_list || m_list->m_batches++ > 0) return;
    m_list->m_batchAdded = false;
    m_list->m_batchHighest = 0;
    for (const auto& each : m_list->m_staves) m_list->m_batchHighest = std::max(m_list->m_batchHighest, each->GetNumber());
}

StaveList::AppendBatch::~AppendBatch() {
    // The decrement comes before the test for added staves, so that a batch which added nothing
    // still closes its scope.
    if (!m_list || --m_list->m_batches > 0 || !m_list->m_batchAdded) return;
    m_list->SortByNumber();
    m_list->RenumberStaves();
    if (m_list->m_notifier) m_list->m_notifier->FireEvent(zt::StaveListChanged);
}

void StaveList::SortByNumber() {
    std::stable_sort(m_staves.begin(), m_staves.end(),
                     [](const auto& a, const auto& b) { return a->GetNumber() < b->GetNumber(); });
}

int StaveList::RenumberStaves() {
    int number = 0;
    for (const auto& stave : m_staves) stave->SetNumber(number++);
    return number;
}

void StaveList::RemoveStave(const std::shared_ptr<Stave>& stave) {
    if (!stave) return;
    // Let go before the event, so a listener asking for the current stave does not get the removed
    // one.
    if (m_currentStave.lock() == stave) m_currentStave.reset();
    // A stave that was not in the list causes no event. Removing 1 from 0, 1, 2 leaves the numbers
    // 0, 2.
    const auto removed = std::erase(m_staves, stave);
    if (removed > 0 && m_notifier) m_notifier->FireEvent(zt::StaveListChanged);
}

bool StaveList::MoveStaveToY(const std::shared_ptr<Stave>& stave, int screenOffset) {
    if (!stave) return true;
    // The order is built aside because IsWithinCurrentLine compares numbers, which must stay as
    // they are during the walk. With line staves at offsets 0, 100 and 200, moving the last to 50
    // puts it second.
    Staves order;
    order.reserve(m_staves.size() + 1);
    bool inserted = false;
    for (const auto& each : m_staves) {
        if (each == stave) continue;
        if (!inserted && IsWithinCurrentLine(*each) && each->GetScreenOffset() > screenOffset) {
            order.push_back(stave);
            inserted = true;
        }
        order.push_back(each);
    }
    if (!inserted) order.push_back(stave);
    int number = 0;
    for (const auto& each : order) each->SetNumber(number++);
    SortByNumber();
    return true;
}

std::shared_ptr<Stave> StaveList::FindStaveByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    const std::string wanted = zt::ToLowerCopy(name);
    const auto found = std::find_if(m_staves.begin(), m_staves.end(), [&wanted](const auto& stave) {
        return zt::ToLowerCopy(stave->GetName()) == wanted;
    });
    return found == m_staves.end() ? nullptr : *found;
}

bool StaveList::HasStaveNamed(const std::string& name) const {
    return FindStaveByName(name) != nullptr;
}

std::shared_ptr<Stave> StaveList::SelectStaveByName(const std::string& name) {
    auto stave = FindStaveByName(name);
    // A name without a match leaves the current stave as it was, whereas SetCurrentStaveByNumber
    // clears it in that case.
    if (stave) m_currentStave = stave;
    return stave;
}

std::string StaveList::MakeUniqueStaveName() const {
    // Ends because the list is finite. An existing "untitled stave 2" leads to "Untitled Stave 3",
    // as letter case is ignored.
    for (int n = 2;; ++n) {
        std::string candidate = "Untitled Stave " + std::to_string(n);
        if (!HasStaveNamed(candidate)) return candidate;
    }
}

std::shared_ptr<Stave> StaveList::FindStaveByNumber(int number) const {
    // Searches rather than indexes, since after RemoveStave a stave's number may differ from its
    // position.
    const auto found = std::find_if(m_staves.begin(), m_staves.end(),
                                    [number](const auto& stave) { return stave->GetNumber() == number; });
    return found == m_staves.end() ? nullptr : *found;
}

std::shared_ptr<Stave> StaveList::FindStaveById(int id) const {
    const auto found =
        std::find_if(m_staves.begin(), m_staves.end(), [id](const auto& stave) { return stave->GetId() == id; });
    return found == m_staves.end() ? nullptr : *found;
}

std::shared_ptr<Stave> StaveList::SetCurrentStave(const std::shared_ptr<Stave>& stave) {
    m_currentStave = stave;
    return stave;
}

std::shared_ptr<Stave> StaveList::SetCurrentStaveByNumber(int number) {
    return SetCurrentStave(FindStaveByNumber(number));
}

bool StaveList::IsShown(const Stave& stave) const {
    const int target = m_context ? m_context->GetDrawTarget() : zt::kScreenTarget;
    if (target == zt::kScreenTarget || target == zt::kMetafileTarget) return stave.IsVisible();
    if (target == zt::kPrinterTarget) return stave.IsPrintable();
    return true;
}

std::shared_ptr<Stave> StaveList::GetSingleVisibleStave() const {
    std::shared_ptr<Stave> single;
    for (const auto& stave : m_staves) {
        if (!IsShown(*stave)) continue;
        // A second shown stave settles the answer, so null means either none or several.
        if (single) return nullptr;
        single = stave;
    }
    return single;
}

StaveList::Staves StaveList::GetVisibleStaves() const {
    Staves visible;
    std::copy_if(m_staves.begin(), m_staves.end(), std::back_inserter(visible),
                 [](const auto& stave) { return stave->IsVisible(); });
    return visible;
}

std::vector<std::string> StaveList::GetStaveNames() const {
    std::vector<std::string> names;
    names.reserve(m_staves.size());
    for (const auto& stave : m_staves) names.push_back(stave->GetName());
    return names;
}

void StaveList::SetCurrentLine(const std::shared_ptr<Stave>& first, const std::shared_ptr<Stave>& last) {
    m_hasLine = true;
    m_lineFirst = first;
    m_lineLast = last;
}

void StaveList::ClearCurrentLine() {
    m_hasLine = false;
    m_lineFirst.reset();
    m_lineLast.reset();
}

bool StaveList::IsWithinCurrentLine(const Stave& stave) const {
    if (!m_hasLine) return false;
    const int number = stave.GetNumber();
    return number >= NumberOf(m_lineFirst.lock(), 0) && number <= NumberOf(m_lineLast.lock(), 0);
}

std::shared_ptr<Stave> StaveList::GetNextStaveOnLine(const std::shared_ptr<Stave>& stave) const {
    if (!HasCurrentLine()) return nullptr;
    auto from = std::find(m_staves.begin(), m_staves.end(), stave);
    // A null stave, or one outside the list, starts the search at the top and so gives the line's
    // first shown stave.
    from = from == m_staves.end() ? m_staves.begin() : std::next(from);
    const auto found = std::find_if(from, m_staves.end(),
                                    [this](const auto& each) { return IsWithinCurrentLine(*each) && IsShown(*each); });
    return found == m_staves.end() ? nullptr : *found;
}

std::shared_ptr<Stave> StaveList::GetPreviousVisibleStave(const std::shared_ptr<Stave>& stave) const {
    if (!HasCurrentLine()) return nullptr;
    const int first = NumberOf(m_lineFirst.lock(), 0);
    const int last = NumberOf(m_lineLast.lock(), size());
    std::shared_ptr<Stave> previous;
    for (const auto& each : m_staves) {
        // On reaching the stave, previous holds the nearest shown one above it. A null stave is
        // not met, which gives the line's last shown stave.
        if (each == stave) break;
        const int number = each->GetNumber();
        if (number >= first && number <= last && IsShown(*each)) previous = each;
    }
    return previous;
}

bool StaveList::HasPreviousVisibleStave(const std::shared_ptr<Stave>& stave) const {
    return GetPreviousVisibleStave(stave) != nullptr;
}

int StaveList::GetGapToPreviousStave(const std::shared_ptr<Stave>& stave) const {
    const auto previous = GetPreviousVisibleStave(stave);
    if (!previous || !stave) return 0;
    const int spacing = m_context ? m_context->GetWidth() : 0;
    // Each side is the y of a top line. At spacing 10, offset 100 with 3 spaces above and offset 0
    // with 2 give 130 - 20 = 110.
    return (stave->GetSpaceAbove() * spacing + stave->GetScreenOffset()) -
           (previous->GetSpaceAbove() * spacing + previous->GetScreenOffset());
}

namespace {

// The blocks a split makes that fills each block up to the cap; 0 when a stave is taller.
int CountBlocks(const std::vector<int>& heights, int cap) {
    // Fills greedily: 40, 40, 40 under a cap of 100 makes two blocks, 80 and 40. A sum equal to
    // the cap still fits.
    int count = 0;
    int block = 0;
    for (const int height : heights) {
        if (height > cap) return 0;
        if (count == 0 || block + height > cap) {
            ++count;
            block = 0;
        }
        block += height;
    }
    return count;
}

// The least height a block may take that still needs no more blocks than filling each page
// does: the staves then split into blocks of even height, as an engraver splits them, and no
// page holds a few staves under a mostly empty sheet while the one before it is crammed.
int EvenBlockHeight(const std::vector<int>& heights, int available) {
    const int fewest = CountBlocks(heights, available);
    // A result of 0 means some stave exceeds the page; the full height is returned and WalkBlocks
    // then reports the failure.
    if (fewest <= 1) return available;
    // Starting at the tallest stave keeps CountBlocks from returning 0 in the search, which would
    // pass the <= test below. A larger cap needs no more blocks, so halving works, and high stays
    // a height that is enough. Four staves of 40 on a page of 130 need two blocks; the search ends
    // at 80, for two and two instead of three and one.
    int low = *std::max_element(heights.begin(), heights.end());
    int high = available;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (CountBlocks(heights, middle) <= fewest) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

}  // namespace

// The visitor may already have been called when false comes back, so a caller that keeps what it
// was shown must first know that the walk succeeds, as GetStaveRangeForPage does.
template <typename Visit>
bool StaveList::WalkBlocks(Visit&& visit, int& total, int& count) const {
    total = 0;
    count = 0;
    const auto* pageSize = m_context ? m_context->GetPageSize() : nullptr;
    if (!pageSize) return false;
    const auto paper = pageSize->GetPaperSize();
    const auto margins = pageSize->GetMargins();
    const int spacing = m_context->GetWidth();
    std::vector<int> heights;
    for (const auto& stave : m_staves) {
        // Room above, 4 spacings for the stave itself, room below: 3 above and 2 below at spacing
        // 10 make 90. The walk further down must use the same formula, or its splits would not
        // match the chosen height.
        if (IsShown(*stave)) heights.push_back(spacing * (stave->GetSpaceAbove() + stave->GetSpaceBelow() + 4));
    }
    const int available = heights.empty() ? 0 : EvenBlockHeight(heights, paper.cy - margins.bottom - margins.top);
    int block = 0;
    int lastSplit = -1;
    std::shared_ptr<Stave> previous;
    for (const auto& stave : m_staves) {
        // Hidden staves move previous along too, so a block ends at the entry right before the
        // next opening one and no entry falls between two pages.
        const auto before = previous;
        previous = stave;
        if (!IsShown(*stave)) continue;
        const int height = spacing * (stave->GetSpaceAbove() + stave->GetSpaceBelow() + 4);
        for (;;) {
            count = std::max(count, 1);
            total += height;
            block += height;
            if (block <= available) break;
            // A stave that opens a block and still does not fit: no page can hold it.
            if (stave->GetNumber() == lastSplit) {
                total = 0;
                count = 0;
                return false;
            }
            // Remembers which stave opens the new block, then the loop tries it again there. With
            // heights of 40 and 80 available, the third stave reaches 120, opens block two and
            // fills it to 40.
            lastSplit = stave->GetNumber();
            ++count;
            block = 0;
            visit(stave, before);
        }
    }
    return true;
}

StaveBlocks StaveList::ComputeStaveBlocks() {
    int total = 0;
    int count = 0;
    WalkBlocks([](const auto&, const auto&) {}, total, count);
    m_lastTotalHeight = total;
    m_lastBlockCount = count;
    return {total, count};
}

std::pair<std::shared_ptr<Stave>, std::shared_ptr<Stave>> StaveList::GetStaveRangeForPage(int page) {
    if (m_staves.empty()) return {};
    const auto blocks = ComputeStaveBlocks();
    if (blocks.blockCount <= 0) return {};
    // Pages past the last block start over: with three blocks, page 5 gives 4 % 3 = 1, the second
    // block.
    const int target = (page - 1) % blocks.blockCount;
    std::shared_ptr<Stave> first = m_staves.front();
    std::shared_ptr<Stave> last;
    int index = 0;
    int total = 0;
    int count = 0;
    WalkBlocks(
        [&](const std::shared_ptr<Stave>& opening, const std::shared_ptr<Stave>& before) {
            // The first block gets no visit of its own, so visit n opens the block with index n,
            // and visit n + 1 closes it. The first block therefore starts at front(), and the
            // final one, which no visit closes, ends at back().
            ++index;
            if (index == target) first = opening;
            if (index == target + 1) last = before;
        },
        total, count);
    if (!last) last = m_staves.back();
    return {first, last};
}

SignSpace StaveList::CombineKeySigSpaces(int tick, bool next) const {
    SignSpace space{tick, 0, false};
    const auto song = m_context ? m_context->GetSong() : nullptr;
    const auto* keys = song ? song->GetKeySigList() : nullptr;
    if (!keys) return space;
    const int spacing = m_context->GetWidth();
    bool seen = false;
    for (const auto& stave : m_staves) {
        if (!IsShown(*stave)) continue;
        const auto info = next ? keys->GetNextKeySigInfo(tick, stave) : keys->GetKeySigInfoAt(tick, stave);
        if (!info.valid) continue;
        space.found = true;
        // Signs that meet at one tick need a spacing more than one met first elsewhere.
        const bool beyond = next ? info.tick < space.tick : info.tick > space.tick;
        // Looking ahead at spacing 10, a signature at tick 400 of width 2 gives 20; one at 300 of
        // width 1 replaces it with 10; another at 300 of width 3 raises that to 40.
        if (info.tick == space.tick) {
            space.width = std::max(space.width, spacing * (info.width + 1));
        } else if (beyond || !seen) {
            space.tick = info.tick;
            space.width = spacing * info.width;
        }
        seen = true;
    }
    return space;
}

SignSpace StaveList::GetKeySigSpaceAt(int tick) const {
    return CombineKeySigSpaces(tick, false);
}

SignSpace StaveList::GetNextKeySigSpace(int tick) const {
    return CombineKeySigSpaces(tick, true);
}

SignSpace StaveList::GetNextClefSpace(int tick) const {
    SignSpace space{tick, 0, false};
    const auto song = m_context ? m_context->GetSong() : nullptr;
    const auto* keys = song ? song->GetKeySigList() : nullptr;
    if (!keys) return space;
    bool seen = false;
    for (const auto& stave : m_staves) {
        if (!IsShown(*stave)) continue;
        const auto info = keys->GetNextClef(tick, stave);
        if (!info.valid) continue;
        space.found = true;
        if (info.tick <= space.tick || !seen) space.tick = info.tick;
        seen = true;
    }
    // Set even when no clef follows, so a caller has to look at found before it reserves this
    // width.
    space.width = 3 * m_context->GetWidth();
    return space;
}
