#pragma once
// For every page number, the tick range the page shows, so that any page can be laid out
// again from its start tick without keeping more than one page of lines. A cache: entries are
// written when a page is laid out and emptied by ClearFrom. The table starts with room for
// "Limits.MaxNoOfPages" pages and grows as a long song's later pages are laid out.

#include <vector>

class IPageBuilder;

namespace zt {
class IContext;
}

struct PageTableEntry {
    int startTick = 0;
    int endTick = 0;

    friend bool operator==(const PageTableEntry&, const PageTableEntry&) = default;
};

class PageTable {
public:
    // Beyond any song: a bound for the walks that look for a page.
    static constexpr int kPageLimit = 9999;

    // One entry for page 0 and each page up to "Limits.MaxNoOfPages" as it is now.
    explicit PageTable(zt::IContext* context);

    void SetPageBuilder(IPageBuilder* builder) { m_builder = builder; }
    [[nodiscard]] IPageBuilder* GetPageBuilder() const { return m_builder; }
    // Without a builder no page can be laid out, so no page can be found.
    [[nodiscard]] bool CanLayOutPages() const { return m_builder != nullptr; }

    // {0, 0} outside 0 .. the page limit and for pages not laid out.
    [[nodiscard]] PageTableEntry GetPageRange(int page) const;
    // Ignored outside 0 .. the page limit; grows the table as far as the page.
    void Store(int page, int startTick, int endTick);
    // Empties every entry after the page.
    void ClearFrom(int page);
    // Ranges laid out on other terms (a print job's, with the printer's staves and marks) stand
    // in for the table's own until swapped back; answers the entries they replace.
    std::vector<PageTableEntry> SwapEntries(std::vector<PageTableEntry> entries);
    // Lays out every page 1 .. n that is missing or stale; answers the page after the last
    // one handled (0 when no stave is shown) and leaves the current page number there.
    int LayoutPages(int target);
    // The first page whose range reaches beyond the tick, or -1; the current page number is
    // unchanged. The walk stops after lastPage.
    int FindPage(int tick, int lastPage = kPageLimit);

    // How many pages show the same bars: one for each block of staves that fits a page.
    [[nodiscard]] int PagesPerCycle() const;
    // The last page of the block cycle that holds the page: when the staves are split into
    // blocks, the cycle's pages show the same bars, each with its own staves.
    [[nodiscard]] int LastPageOfCycle(int page) const;

    // How far Next Page goes past a song's end: "Limits.MaxNoOfPages" (the walks that look
    // for a song's pages go on to PageLimit).
    [[nodiscard]] int GetMaxPages() const;

private:
    [[nodiscard]] int BlockCount() const;
    // Where the walk over the pages stands: the next page's expected start.
    struct Walk {
        int blockCount = 0;
        int expectedStart = 0;
        int previousStart = 0;
    };
    // Lays the page out when its entry is missing or stale, as the walk from page 1 expects.
    void LayoutPage(int page, Walk& walk);

    std::vector<PageTableEntry> m_entries;
    zt::IContext* m_context;
    IPageBuilder* m_builder = nullptr;
};
