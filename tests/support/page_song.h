#pragma once
// A song made ready for the page as the program's page window finds it: the page's line list
// and page table in the context, the stave titles' font, staves appended as the Add Stave
// command appends them, and the two-stave song that the page tests start from.

#include <memory>
#include <string>
#include <vector>

#include "core/font.h"
#include "core/icontext.h"
#include "core/isong.h"
#include "song/stave.h"

namespace zt::test {

// The page's line list and page table in the context while this lives.
class PageLayoutScope {
public:
    explicit PageLayoutScope(IContext& context);
    ~PageLayoutScope();
    PageLayoutScope(const PageLayoutScope&) = delete;
    PageLayoutScope& operator=(const PageLayoutScope&) = delete;

private:
    IContext& m_context;
};

// The stave titles in 12-point Arial while this lives.
class StaveTitleFontScope {
public:
    explicit StaveTitleFontScope(IContext& context);
    ~StaveTitleFontScope();
    StaveTitleFontScope(const StaveTitleFontScope&) = delete;
    StaveTitleFontScope& operator=(const StaveTitleFontScope&) = delete;

private:
    IContext& m_context;
    Font m_font;
};

// A stave of the type (0 treble, 1 bass, ...) with `spaces` stave spacings above and below it,
// appended to the song's stave list.
std::shared_ptr<Stave> AppendStave(IContext& context, const std::shared_ptr<ISong>& song, const std::string& title,
                                   int type = 0, int spaces = 2);

// Two treble staves, "Upper" and "Lower", one stave spacing above and below each, and the
// song's end after `bars` bars of 960 ticks.
std::vector<std::shared_ptr<Stave>> BuildTwoStaveSong(IContext& context, const std::shared_ptr<ISong>& song, int bars);

}  // namespace zt::test
