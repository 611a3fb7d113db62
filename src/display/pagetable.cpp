/*
 * Lays out a song's pages in order and remembers the tick range of each. A walk begins at page 1
 * and tick 0, and compares each stored range with the start that the pages before it imply. A
 * missing or stale range goes to the page builder, which has to write the new one back through
 * Store, because the walk reads the entry again to go on. Both walks move the context's page
 * number; FindPage puts it back, LayoutPages does not.
 */
#include "display/pagetable.h"

#include <algorithm>

#include <boost/log/trivial.hpp>

#include "core/appsettings.h"
#include "core/icontext.h"
#include "core/isong.h"
#include "core/logsource.h"
#include "display/ipagebuilder.h"
#include "song/stavelist.h"

namespace {

int MaxPagesSetting(const zt::IContext* context) {
    const auto* settings = context ? context->GetAppSettings() : nullptr;
    return settings ? std::max(0, settings->maxNumberOfPages) : 0;
}

}  // namespace

PageTable::PageTable(zt::IContext* context)
    : m_entries(static_cast<std::size_t>(MaxPagesSetting(context)) + 1), m_context(context) {}

int PageTable::GetMaxPages() const {
    return std::min(MaxPagesSetting(m_context), kPageLimit);
}

PageTableEntry PageTable::GetPageRange(int page) const {
    if (page < 0 || page >= static_cast<int>(m_entries.size())) return {};
    return m_entries[static_cast<std::size_t>(page)];
}

void PageTable::Store(int page, int startTick, int endTick) {
    if (page < 0 || page > kPageLimit) return;
    if (page >= static_cast<int>(m_entries.size())) m_entries.resize(static_cast<std::size_t>(page) + 1);
    m_entries[static_cast<std::size_t>(page)] = {startTick, endTick};
}

void PageTable::ClearFrom(int page) {
    // A page of -1 or less empties the table from page 0 on; its size stays as it is.
    for (std::size_t each = static_cast<std::size_t>(std::max(0, page + 1)); each < m_entries.size(); ++each)
        m_entries[each] = {};
}

std::vector<PageTableEntry> PageTable::SwapEntries(std::vector<PageTableEntry> entries) {
    m_entries.swap(entries);
    return entries;
}

int PageTable::BlockCount() const {
    const auto song = m_context ? m_context->GetSong() : nullptr;
    auto* staves = song ? song->GetStaveList() : nullptr;
    return staves ? staves->ComputeStaveBlocks().blockCount : 0;
}

int PageTable::PagesPerCycle() const {
    return std::max(1, BlockCount());
}

int PageTable::LastPageOfCycle(int page) const {
    const int pages = PagesPerCycle();
    if (page < 1) return page;
    // With 3 blocks, page 4 gives (3 / 3 + 1) * 3 = 6, and page 3 gives (2 / 3 + 1) * 3 = 3,
    // itself.
    return ((page - 1) / pages + 1) * pages;
}

void PageTable::LayoutPage(int page, Walk& walk) {
    // Needs a context: both callers come here only with a block count other than 0, which
    // BlockCount does not give without one.
    m_context->SetPageCount(page);
    auto entry = GetPageRange(page);
    // The pages of one cycle of stave blocks share the first page's range.
    const bool cycleStart = walk.blockCount == 1 || page % walk.blockCount == 1;
    // With 2 blocks, page 2 repeats page 1's start and page 3 starts at the end they share. A
    // single block needs its own test above, since page % 1 is 0.
    const int wantedStart = cycleStart ? walk.expectedStart : walk.previousStart;
    // An empty entry counts as missing even on page 1, where its start of 0 is the one wanted.
    if (entry.startTick != wantedStart || entry.endTick <= entry.startTick) {
        m_builder->ConstructRulers(page, wantedStart);
        entry = GetPageRange(page);
    }
    walk.expectedStart = entry.endTick;
    walk.previousStart = entry.startTick;
}

int PageTable::LayoutPages(int target) {
    const int limit = kPageLimit;
    target = target <= 0 ? 0 : std::min(target, limit);
    Walk walk{BlockCount()};
    if (walk.blockCount == 0) return 0;
    if (!m_builder) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("pagetable.cpp") << " LayoutPages: no page builder installed";
        return 0;
    }
    int page = 1;
    for (; page <= limit; ++page) {
        LayoutPage(page, walk);
        // A target of 0 or less still lays out page 1 and answers 2.
        if (page >= target) return page + 1;
    }
    return page;
}

int PageTable::FindPage(int tick, int lastPage) {
    const int saved = m_context ? m_context->GetPageCount() : 1;
    const int limit = std::clamp(lastPage, 1, kPageLimit);
    Walk walk{BlockCount()};
    const bool canLayout = walk.blockCount != 0 && m_builder;
    if (walk.blockCount != 0 && !m_builder)
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("pagetable.cpp") << " FindPage: no page builder installed";
    // Lies below the 0 of an empty entry, so page 1 does not look like a repeat.
    int previousEnd = -1;
    int result = -1;
    // One walk along the pages, each laid out as the walk from page 1 to it would.
    for (int page = 1; page <= limit; ++page) {
        if (canLayout) LayoutPage(page, walk);
        const int end = GetPageRange(page).endTick;
        bool found = tick < end;
        if (end == previousEnd) {
            // The later pages of a block cycle share their range and are no end.
            if (walk.blockCount <= 1 || page % walk.blockCount == 1) {
                // A range that ends where the last one did adds nothing, so the pages have run
                // out. The answer steps back to the page before, and a tick past the song's end
                // finds its last page.
                found = true;
                page = std::max(page - 1, 1);
            }
        } else if (end < previousEnd) {
            found = true;
            page = std::max(page - 1, 1);
        }
        previousEnd = GetPageRange(page).endTick;
        if (found) {
            result = page;
            break;
        }
    }
    if (m_context) m_context->SetPageCount(saved);
    return result;
}
