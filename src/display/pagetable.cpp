#include "display/pagetable.h"

#include <algorithm>

#include <boost/log/trivial.hpp>

#include "core/appsettings.h"
#include "core/icontext.h"
#include "core/isong.h"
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
    // The setting may grow while the program runs; the table keeps the size it was made with.
    return std::min(MaxPagesSetting(m_context), static_cast<int>(m_entries.size()) - 1);
}

PageTableEntry PageTable::GetPageRange(int page) const {
    if (page < 0 || page > GetMaxPages()) return {};
    return m_entries[static_cast<std::size_t>(page)];
}

void PageTable::Store(int page, int startTick, int endTick) {
    if (page < 0 || page > GetMaxPages()) return;
    m_entries[static_cast<std::size_t>(page)] = {startTick, endTick};
}

void PageTable::ClearFrom(int page) {
    const int limit = GetMaxPages();
    for (int each = std::max(0, page + 1); each <= limit; ++each) m_entries[static_cast<std::size_t>(each)] = {};
}

int PageTable::BlockCount() const {
    const auto song = m_context ? m_context->GetSong() : nullptr;
    auto* staves = song ? song->GetStaveList() : nullptr;
    return staves ? staves->ComputeStaveBlocks().blockCount : 0;
}

int PageTable::LayoutPages(int target) {
    const int limit = GetMaxPages();
    target = target <= 0 ? 0 : std::min(target, limit);
    const int blockCount = BlockCount();
    if (blockCount == 0) return 0;
    if (!m_builder) {
        BOOST_LOG_TRIVIAL(error) << "pagetable.cpp " << __LINE__ << " LayoutPages: no page builder installed";
        return 0;
    }
    int expectedStart = 0;
    int previousStart = 0;
    int page = 1;
    for (; page <= limit; ++page) {
        m_context->SetPageCount(page);
        auto entry = GetPageRange(page);
        // The pages of one cycle of stave blocks share the first page's range.
        const bool cycleStart = blockCount == 1 || page % blockCount == 1;
        const int wantedStart = cycleStart ? expectedStart : previousStart;
        if (entry.startTick != wantedStart || entry.endTick <= entry.startTick) {
            m_builder->ConstructRulers(page, wantedStart);
            entry = GetPageRange(page);
        }
        expectedStart = entry.endTick;
        previousStart = entry.startTick;
        if (page >= target) return page + 1;
    }
    return page;
}

int PageTable::FindPage(int tick) {
    const int saved = m_context ? m_context->GetPageCount() : 1;
    const int limit = GetMaxPages();
    int previousEnd = -1;
    int result = -1;
    for (int page = 1; page <= limit; ++page) {
        LayoutPages(page);
        const int end = GetPageRange(page).endTick;
        bool found = tick < end;
        if (end == previousEnd) {
            const int blockCount = BlockCount();
            // The later pages of a block cycle share their range and are no end.
            if (blockCount <= 1 || page % blockCount == 1) {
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
