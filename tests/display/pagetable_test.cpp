// Pages laid out by tick range: the cache of ranges, finding the page of a tick, the page
// limit, and pages of stave blocks.
#include <gtest/gtest.h>

#include "core/appsettings.h"
#include "core/ipagesize.h"
#include "notation/endofsong.h"
#include "song/stave.h"
#include "support/layout_world.h"

using namespace zt::test;

namespace {

// Each test gets a fresh world with one shown stave, the least that layout needs, so the count of
// built pages starts at nothing and no cached range carries over from another test.
class PageTableTest : public ::testing::Test {
protected:
    PageTableTest() { world.AddStave("Piano"); }

    LayoutWorld world;
};

TEST_F(PageTableTest, LayingOutPagesFillsTheCacheOnce) {
    // The answer is the number of the page after the last one laid out, so three pages give 4,
    // while the context's page count is left at 3.
    EXPECT_EQ(world.Table().LayoutPages(3), 4);
    EXPECT_EQ(world.pages.built, 3);
    EXPECT_EQ(world.context.GetPageCount(), 3);
    const auto first = world.Table().GetPageRange(1);
    EXPECT_EQ(first.startTick, 0);
    EXPECT_GT(first.endTick, 0);
    // A page ends at the tick where the next one starts, and that tick belongs to the later page;
    // FindPage relies on this at the boundaries.
    EXPECT_EQ(world.Table().GetPageRange(2).startTick, first.endTick);
    EXPECT_EQ(world.Table().GetPageRange(3).startTick, world.Table().GetPageRange(2).endTick);
    // A page not yet laid out reads as a default entry, which is how the tests tell an empty slot
    // from a filled one.
    EXPECT_EQ(world.Table().GetPageRange(4), PageTableEntry{});

    EXPECT_EQ(world.Table().LayoutPages(3), 4);
    EXPECT_EQ(world.pages.built, 3) << "valid entries are never recomputed";
    EXPECT_EQ(world.Table().LayoutPages(0), 2) << "page 1 at least";
}

// A long song's pages lie beyond the table's first size: the table grows to reach them, up
// to a bound no song meets.
TEST_F(PageTableTest, TheTableGrowsPastItsFirstSize) {
    EXPECT_EQ(world.Table().GetMaxPages(), 199) << "Next Page past a song's end";
    EXPECT_EQ(world.Table().LayoutPages(260), 261);
    EXPECT_EQ(world.Table().GetPageRange(260).startTick, world.Table().GetPageRange(259).endTick);
    // Page 260 must span some ticks of its own; meeting its neighbour's end would not show that.
    EXPECT_GT(world.Table().GetPageRange(260).endTick, world.Table().GetPageRange(260).startTick);
    EXPECT_EQ(world.Table().FindPage(world.Table().GetPageRange(230).startTick), 230);
    EXPECT_EQ(world.Table().GetPageRange(261), PageTableEntry{});
    // Page numbers outside the table, negative ones too, read as an empty entry.
    EXPECT_EQ(world.Table().GetPageRange(-1), PageTableEntry{});
    // Storing past the limit is ignored: the table does not grow and the entry stays empty.
    world.Table().Store(PageTable::kPageLimit + 1, 1, 2);
    EXPECT_EQ(world.Table().GetPageRange(PageTable::kPageLimit + 1), PageTableEntry{});
}

TEST_F(PageTableTest, ClearingEmptiesTheLaterPages) {
    world.Table().LayoutPages(3);
    const auto second = world.Table().GetPageRange(2);
    // The page named is kept and clearing starts with the one after it, so ClearFrom(2) empties
    // page 3 but not page 2.
    world.Table().ClearFrom(2);
    EXPECT_EQ(world.Table().GetPageRange(2), second);
    EXPECT_EQ(world.Table().GetPageRange(3), PageTableEntry{});
    // A start beyond the filled pages leaves the earlier entries alone.
    world.Table().ClearFrom(260);
    EXPECT_EQ(world.Table().GetPageRange(2), second);
}

TEST_F(PageTableTest, FindingAPageKeepsThePageInView) {
    world.context.SetPageCount(7);
    EXPECT_EQ(world.Table().FindPage(0), 1);
    world.Table().LayoutPages(3);
    // LayoutPages moves the context's page count, so it is set to 7 again; otherwise the last
    // check could not tell whether FindPage had kept it.
    world.context.SetPageCount(7);
    const auto third = world.Table().GetPageRange(3);
    EXPECT_EQ(world.Table().FindPage(third.startTick + 1), 3);
    EXPECT_EQ(world.context.GetPageCount(), 7);
}

TEST_F(PageTableTest, BeyondTheEndOfTheSongTheLastPageWithLinesIsFound) {
    world.song->AddToList(CreateEndOfSong(world.Services(), 200 * 960));
    // Nothing has been laid out yet, so FindPage has to lay out pages itself until it meets the
    // tick or the song's end at 192000. Tick 1000000 lies far beyond and gets the same page as
    // 191999, the last tick inside the song.
    EXPECT_EQ(world.Table().FindPage(1000000), world.Table().FindPage(200 * 960 - 1));
    const int last = world.Table().FindPage(1000000);
    EXPECT_GT(last, 1);
    EXPECT_EQ(world.Table().GetPageRange(last).endTick, 200 * 960);
}

TEST_F(PageTableTest, WithoutShownStavesNothingIsLaidOut) {
    world.song->GetStaveList()->GetStaves().front()->SetHidden(true);
    world.context.SetPageCount(5);
    // With the only stave hidden the answer is 0, not the 2 that even a request for no pages gives
    // otherwise, and the page count stays as it was.
    EXPECT_EQ(world.Table().LayoutPages(3), 0);
    EXPECT_EQ(world.pages.built, 0);
    EXPECT_EQ(world.context.GetPageCount(), 5);
    EXPECT_EQ(world.Table().GetPageRange(1), PageTableEntry{});
}

TEST_F(PageTableTest, PagesOfOneStaveBlockCycleShareTheirTicks) {
    Stave::Layout tall;
    // 58 spaces above, 58 below and 4 for the stave itself make 120 spaces, or 12000 units at 100
    // a space. That leaves no room for the first stave on the same page, so pages 1 and 2 show the
    // same ticks for different staves and page 3 moves on.
    tall.spaceAbove = tall.spaceBelow = 58;
    world.AddStave("Tall", tall);  // 12000 units: a block of its own on A4
    world.Table().LayoutPages(3);
    EXPECT_EQ(world.Table().GetPageRange(1), world.Table().GetPageRange(2));
    EXPECT_EQ(world.Table().GetPageRange(3).startTick, world.Table().GetPageRange(2).endTick);
    // Two pages hold tick 0; the first of the cycle is the one found.
    EXPECT_EQ(world.Table().FindPage(0), 1);
    EXPECT_EQ(world.Table().FindPage(world.Table().GetPageRange(3).startTick), 3);
}

// Twenty staves fit no page: they split into two blocks of ten, and each block's staves spread
// over its page, where they would stand at its top over a third of a page of blank paper.
TEST_F(PageTableTest, EachBlockOfStavesFillsItsPage) {
    std::vector<std::shared_ptr<Stave>> staves;
    Stave::Layout spaced;
    spaced.spaceAbove = spaced.spaceBelow = 2;
    // Nineteen staves join the fixture's one to make twenty.
    for (int i = 1; i < 20; ++i) staves.push_back(world.AddStave("Stave " + std::to_string(i), spaced));
    ASSERT_EQ(world.song->GetStaveList()->ComputeStaveBlocks().blockCount, 2);
    const auto margins = world.context.GetPageSize()->GetMargins();
    const int pageBottom = world.context.GetPageSize()->GetPaperSize().cy - margins.bottom;
    const int available = pageBottom - margins.top;
    const int s = world.context.GetWidth();
    for (const int page : {1, 2}) {
        SCOPED_TRACE(page);
        // The lines of the previous page go first, so that the count below sees only this page's
        // line.
        world.Lines().Clear();
        world.builder.ConstructRulers(page, 0);
        const auto& lines = world.Lines().GetLines();
        ASSERT_EQ(lines.size(), 1u) << "a block's page holds one line";
        const auto& line = *lines.front();
        const auto [first, last] = world.song->GetStaveList()->GetStaveRangeForPage(page);
        ASSERT_TRUE(first && last);
        // The y of a stave's top line: the line's top, the stave's offset on it, then the room
        // above the stave in spacings.
        const auto topLine = [&](const Stave& stave) {
            return line.GetTop() + StaveOffsetOn(line, stave) + s * stave.GetSpaceAbove();
        };
        // The stave's bottom line, four spacings below its top one, has to reach the lowest tenth
        // of the usable height, while the next check keeps the room below it within the margin.
        EXPECT_GT(topLine(*last) + 4 * s, pageBottom - available / 10) << "the last stave stands at the page's foot";
        EXPECT_LE(topLine(*last) + s * (4 + last->GetSpaceBelow()), pageBottom);
        EXPECT_LT(topLine(*first), margins.top + available / 10) << "the first at its head";
    }
}

}  // namespace
