#pragma once
// For every page number, the tick range the page shows, so that any page can be laid out
// again from its start tick without keeping more than one page of lines. A cache: entries are
// written when a page is laid out and emptied by ClearFrom.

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
    // One entry for page 0 and each page up to "Limits.MaxNoOfPages" as it is now.
    explicit PageTable(zt::IContext* context);

    void SetPageBuilder(IPageBuilder* builder) { m_builder = builder; }

    // {0, 0} outside 0 .. the page limit.
    [[nodiscard]] PageTableEntry GetPageRange(int page) const;
    // Ignored outside 0 .. the page limit.
    void Store(int page, int startTick, int endTick);
    // Empties every entry after the page.
    void ClearFrom(int page);
    // Lays out every page 1 .. n that is missing or stale; answers the page after the last
    // one handled (0 when no stave is shown) and leaves the current page number there.
    int LayoutPages(int target);
    // The first page whose range reaches beyond the tick, or -1; the current page number is
    // unchanged.
    int FindPage(int tick);

    // The page limit: the setting, but never beyond the table made at the start.
    [[nodiscard]] int GetMaxPages() const;

private:
    [[nodiscard]] int BlockCount() const;

    std::vector<PageTableEntry> m_entries;
    zt::IContext* m_context;
    IPageBuilder* m_builder = nullptr;
};
