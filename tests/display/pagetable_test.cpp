// Pages laid out by tick range: the cache of ranges, finding the page of a tick, the page
// limit, and pages of stave blocks.
#include <gtest/gtest.h>

#include "core/appsettings.h"
#include "core/ipagesize.h"
#include "notation/endofsong.h"
#include "support/layout_world.h"

using namespace zt::test;

namespace {

class PageTableTest : public ::testing::Test {
protected:
    PageTableTest() { world.AddStave("Piano"); }

    LayoutWorld world;
};

TEST_F(PageTableTest, LayingOutPagesFillsTheCacheOnce) {
    EXPECT_EQ(world.Table().LayoutPages(3), 4);
    EXPECT_EQ(world.pages.built, 3);
    EXPECT_EQ(world.context.GetPageCount(), 3);
    const auto first = world.Table().GetPageRange(1);
    EXPECT_EQ(first.startTick, 0);
    EXPECT_GT(first.endTick, 0);
    EXPECT_EQ(world.Table().GetPageRange(2).startTick, first.endTick);
    EXPECT_EQ(world.Table().GetPageRange(3).startTick, world.Table().GetPageRange(2).endTick);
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
    EXPECT_GT(world.Table().GetPageRange(260).endTick, world.Table().GetPageRange(260).startTick);
    EXPECT_EQ(world.Table().FindPage(world.Table().GetPageRange(230).startTick), 230);
    EXPECT_EQ(world.Table().GetPageRange(261), PageTableEntry{});
    EXPECT_EQ(world.Table().GetPageRange(-1), PageTableEntry{});
    world.Table().Store(PageTable::kPageLimit + 1, 1, 2);
    EXPECT_EQ(world.Table().GetPageRange(PageTable::kPageLimit + 1), PageTableEntry{});
}

TEST_F(PageTableTest, ClearingEmptiesTheLaterPages) {
    world.Table().LayoutPages(3);
    const auto second = world.Table().GetPageRange(2);
    world.Table().ClearFrom(2);
    EXPECT_EQ(world.Table().GetPageRange(2), second);
    EXPECT_EQ(world.Table().GetPageRange(3), PageTableEntry{});
    world.Table().ClearFrom(260);
    EXPECT_EQ(world.Table().GetPageRange(2), second);
}

TEST_F(PageTableTest, FindingAPageKeepsThePageInView) {
    world.context.SetPageCount(7);
    EXPECT_EQ(world.Table().FindPage(0), 1);
    world.Table().LayoutPages(3);
    world.context.SetPageCount(7);
    const auto third = world.Table().GetPageRange(3);
    EXPECT_EQ(world.Table().FindPage(third.startTick + 1), 3);
    EXPECT_EQ(world.context.GetPageCount(), 7);
}

TEST_F(PageTableTest, BeyondTheEndOfTheSongTheLastPageWithLinesIsFound) {
    world.song->AddToList(CreateEndOfSong(world.Services(), 200 * 960));
    EXPECT_EQ(world.Table().FindPage(1000000), world.Table().FindPage(200 * 960 - 1));
    const int last = world.Table().FindPage(1000000);
    EXPECT_GT(last, 1);
    EXPECT_EQ(world.Table().GetPageRange(last).endTick, 200 * 960);
}

TEST_F(PageTableTest, WithoutShownStavesNothingIsLaidOut) {
    world.song->GetStaveList()->GetStaves().front()->SetHidden(true);
    world.context.SetPageCount(5);
    EXPECT_EQ(world.Table().LayoutPages(3), 0);
    EXPECT_EQ(world.pages.built, 0);
    EXPECT_EQ(world.context.GetPageCount(), 5);
    EXPECT_EQ(world.Table().GetPageRange(1), PageTableEntry{});
}

TEST_F(PageTableTest, PagesOfOneStaveBlockCycleShareTheirTicks) {
    Stave::Layout tall;
    tall.spaceAbove = tall.spaceBelow = 58;
    world.AddStave("Tall", tall);  // 12000 units: a block of its own on A4
    world.Table().LayoutPages(3);
    EXPECT_EQ(world.Table().GetPageRange(1), world.Table().GetPageRange(2));
    EXPECT_EQ(world.Table().GetPageRange(3).startTick, world.Table().GetPageRange(2).endTick);
    EXPECT_EQ(world.Table().FindPage(0), 1);
    EXPECT_EQ(world.Table().FindPage(world.Table().GetPageRange(3).startTick), 3);
}

}  // namespace
