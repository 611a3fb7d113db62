#pragma once
// Lays one page's lines out from a start tick, adds them to the page's line list and stores
// the page's range in the page table. The page window does it with its own device context
// for measuring the stave titles; the page table asks it for pages not yet laid out.

class IPageBuilder {
public:
    virtual ~IPageBuilder() = default;
    virtual void ConstructRulers(int page, int startTick) = 0;
};
