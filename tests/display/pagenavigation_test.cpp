// Moving about the page: page steps, the wheel, and the keyboard marker that follows the keys
// from division to division and from page to page.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "core/ipagesize.h"
#include "core/iselectlist.h"
#include "display/displaylist.h"
#include "display/pagetable.h"
#include "display/ruler.h"
#include "display/rulerlist.h"
#include "notation/ornament.h"
#include "page_window_fixture.h"
#include "platform/gdi/clientdc.h"
#include "platform/kit/scroller.h"
#include "platform/kit/systemmetrics.h"
#include "platform/kit/windefs.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "support/canvas.h"
#include "support/page_song.h"

namespace zt::test {
namespace pagenavigation_test {

constexpr int kBars = 40;
constexpr int kEnd = kBars * 960;

class PageNavigation : public PageWindowFixture {
protected:
    PageNavigation() : PageWindowFixture("Debug { ResizeRulers false }") {
        BuildTwoStaveSong(world.context, world.song, kBars);
        world.context.SetPageCount(1);
        ShowWithClient(840, 600);
        Paint();
    }
    ~PageNavigation() override { window.reset(); }

    void Paint() {
        window->Invalidate(true);
        window->UpdateWindow();
        owl::TDialogTester::Pump();
    }
    void PlaceMarker(int tick) {
        owl::TClientDC dc(*window);
        window->SetWorld(dc);
        window->SetMarkerPos(dc, tick, 35, 0, true);
    }
    // The page laid out afresh, the marker at the start: its ticks after three steps forward,
    // one by one, and one back.
    std::vector<int> MarkerSteps(const std::function<void()>& forward, const std::function<void()>& back) {
        window->GetDisplayList()->SetNeedsRebuild(true);
        Paint();
        PlaceMarker(0);
        std::vector<int> ticks;
        for (int i = 0; i < 3; ++i) {
            forward();
            ticks.push_back(world.context.GetMarkerTick());
        }
        back();
        ticks.push_back(world.context.GetMarkerTick());
        return ticks;
    }
    const RulerList::Lines& Lines() { return world.context.GetPageLayout()->GetLines(); }
    int PageEnd() { return world.context.GetBarLayoutTable()->GetPageRange(world.context.GetPageCount()).endTick; }
    owl::TScroller& Scroller() { return *window->Scroller; }
    std::size_t NoticeIndex(const std::string& name, const std::string& value = "") {
        const auto& notices = world.notifier.notices;
        for (std::size_t i = 0; i < notices.size(); ++i) {
            if (notices[i].first == name && (value.empty() || notices[i].second == value)) return i;
        }
        return notices.size();
    }

    PageLayoutScope layout{world.context};
};

TEST_F(PageNavigation, PageStepsStopAtTheEdgesAndSayWhetherTheyMoved) {
    auto& scroller = Scroller();
    ASSERT_GT(scroller.YRange, scroller.YPage);
    EXPECT_FALSE(window->PgUp());
    EXPECT_TRUE(window->PgDn());
    EXPECT_EQ(scroller.YPos, std::min(scroller.YPage, scroller.YRange - scroller.YPage)) << "not past the bottom";
    scroller.YPos = scroller.YRange - scroller.YPage;
    EXPECT_FALSE(window->PgDn()) << "at the bottom";
    EXPECT_EQ(scroller.YPos, scroller.YRange - scroller.YPage);
    EXPECT_TRUE(window->PgUp());

    scroller.XPos = scroller.XRange;
    EXPECT_FALSE(window->PgRight());
    EXPECT_TRUE(window->PgLeft());
    scroller.XPos = 0;
    EXPECT_FALSE(window->PgLeft());
}

TEST_F(PageNavigation, TheWheelScrollsByLinesAndWithCtrlZooms) {
    UINT lines = 0;
    ASSERT_TRUE(owl::SystemParametersInfo(owl::SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
    auto& scroller = Scroller();
    world.notifier.notices.clear();
    window->EvMouseWheel(0, -WHEEL_DELTA, {0, 0});
    EXPECT_EQ(scroller.YPos, 20 * static_cast<long>(lines) * scroller.YLine) << "a notch down";
    EXPECT_LT(NoticeIndex("PageWindow.Scroll", "start"), NoticeIndex("PageWindow.Scroll", "finish"));
    EXPECT_NE(NoticeIndex("PageWindow.Scroll", "finish"), world.notifier.notices.size());

    const double zoom = world.context.GetZoom();
    window->EvMouseWheel(MK_CONTROL, WHEEL_DELTA, {0, 0});
    // 30 steps of the zoom step 20 show 75 % less of the page each way: a quarter of the width.
    EXPECT_NEAR(world.context.GetZoom() / zoom, 4.0, 0.1);
    window->EvMouseWheel(MK_CONTROL, -WHEEL_DELTA, {0, 0});
    EXPECT_LT(world.context.GetZoom(), 4.0 * zoom);
}

TEST_F(PageNavigation, TheMarkerCrossIsDrawnInvertingAndShownOnce) {
    PlaceMarker(960);
    // The client area's size: the marker was scrolled into view.
    Canvas canvas(840, 600);
    canvas.FillWithPattern();
    const auto before = canvas.Bitmap().GetPixels();
    window->DrawMarker(canvas.Dc());
    EXPECT_NE(canvas.Bitmap().GetPixels(), before);
    window->DrawMarker(canvas.Dc());
    EXPECT_EQ(canvas.Bitmap().GetPixels(), before) << "a second cross takes the first away";

    EXPECT_TRUE(window->IsMarkerShown());
    window->ShowMarker(canvas.Dc());
    EXPECT_EQ(canvas.Bitmap().GetPixels(), before) << "already shown: not drawn again";
}

TEST_F(PageNavigation, PlacingTheMarkerPutsItOnTheStaveAtTheTicksX) {
    world.notifier.notices.clear();
    PlaceMarker(960);
    const auto* lines = world.context.GetPageLayout();
    const auto line = lines->FindRuler(960);
    ASSERT_TRUE(line);
    EXPECT_EQ(window->GetMarkerPoint().x, line->TickToX(960, 1));
    const auto first = world.song->GetStaveList()->GetStaves().front();
    // Pitch 35 under the treble clef: a ledger line below the first stave.
    EXPECT_EQ(window->GetMarkerPoint().y, line->GetTop() + first->GetScreenOffset() + 100 * (1 + 2) + 3 * 100);
    EXPECT_EQ(window->GetMarkerPoint().y, line->DisplayPitchToY(*first, 35, 960));
    EXPECT_EQ(world.context.GetMarkerTick(), 960);
    EXPECT_EQ(world.context.GetMarkerPitch(), 35);
    EXPECT_NE(NoticeIndex("PageWindow.MarkerPos"), world.notifier.notices.size());
}

TEST_F(PageNavigation, TheMarkerStaysBeforeTheEndMarkAndAtTickZero) {
    world.context.SetSnap(0);
    PlaceMarker(kEnd - 1);
    ASSERT_EQ(world.context.GetMarkerTick(), kEnd - 1);
    window->Right();
    EXPECT_EQ(world.context.GetMarkerTick(), kEnd - 1) << "never at the end mark";

    PlaceMarker(0);
    window->StepMarkerBack();
    EXPECT_EQ(world.context.GetMarkerTick(), 0);
}

// Tab counts from the ruler mark nearest to the marker. With the marks further apart than a
// division the step goes from mark to mark: a division alone would be taken back at the next
// Tab, and the marker would stand still between two marks.
TEST_F(PageNavigation, TabAndShiftTabGoForwardAndBackAtEveryDivisionFactor) {
    const int division = world.context.GetTicksPerDivision();
    ASSERT_GT(division, 0);
    const std::pair<double, int> cases[] = {{1.0, division}, {0.5, division}, {2.0, 2 * division}};
    for (const auto& [factor, step] : cases) {
        world.context.SetDivisionFactor(factor);
        const auto ticks = MarkerSteps([this] { window->StepMarkerForward(); }, [this] { window->StepMarkerBack(); });
        EXPECT_EQ(ticks, (std::vector<int>{step, 2 * step, 3 * step, 2 * step})) << "factor " << factor;
    }
}

// Left and Right step from division to division as Tab does: with triplets on, from triplet
// mark to triplet mark, so that a triplet's notes are written by keys where they belong, and at
// a division factor of two from mark to mark both ways.
TEST_F(PageNavigation, LeftAndRightStepToTheNextMarkWithTripletsAndEveryDivisionFactor) {
    const int division = world.context.GetTicksPerDivision();
    ASSERT_EQ(division % 3, 0);
    struct Case {
        bool triplets;
        double factor;
        int step;
    };
    for (const auto& [triplets, factor, step] : {Case{true, 1.0, 2 * division / 3}, Case{false, 2.0, 2 * division},
                                                 Case{false, 1.0, division}}) {
        SCOPED_TRACE(step);
        world.context.SetUseTriplets(triplets);
        world.context.SetDivisionFactor(factor);
        const auto ticks = MarkerSteps([this] { window->Right(); }, [this] { window->Left(); });
        EXPECT_EQ(ticks, (std::vector<int>{step, 2 * step, 3 * step, 2 * step}));
    }
}

TEST_F(PageNavigation, TabPastThePagesLastLineLaysOutAndPaintsTheNextPageFirst) {
    const int end = PageEnd();
    ASSERT_LT(end, kEnd) << "the song needs more than one page";
    const int division = world.context.GetTicksPerDivision();
    PlaceMarker(end - division);
    ASSERT_EQ(world.context.GetPageCount(), 1);
    world.notifier.notices.clear();

    window->StepMarkerForward();
    EXPECT_EQ(world.context.GetPageCount(), 2);
    EXPECT_EQ(world.context.GetMarkerTick(), end);
    EXPECT_FALSE(window->GetDisplayList()->NeedsRebuild()) << "the new page was painted";
    EXPECT_EQ(Lines().front()->GetStartTick(), end);
    EXPECT_LT(NoticeIndex("PageWindow.Paint", "finish"), NoticeIndex("PageWindow.MarkerPos"));
}

// On a paper that holds one stave at a time, pages 1 and 2 show the same bars, each with its
// own stave: the marker leaving the bars of page 1 goes on to the next bars of its stave on
// page 3, and back.
TEST_F(PageNavigation, WithTheStavesInBlocksTheMarkerTurnsToItsStaveInTheNextBars) {
    world.context.GetPageSize()->SetPaperSize({world.context.GetPageSize()->GetPaperSize().cx, 3400});
    world.context.GetBarLayoutTable()->ClearFrom(0);
    ASSERT_EQ(world.song->GetStaveList()->ComputeStaveBlocks().blockCount, 2);
    window->GetDisplayList()->SetNeedsRebuild(true);
    Paint();
    const int end = PageEnd();
    const int division = world.context.GetTicksPerDivision();
    PlaceMarker(end - division);
    ASSERT_EQ(world.context.GetPageCount(), 1);

    window->StepMarkerForward();
    EXPECT_EQ(world.context.GetPageCount(), 3);
    EXPECT_EQ(world.context.GetMarkerTick(), end);
    EXPECT_EQ(Lines().front()->GetStartTick(), end);
    window->Left();
    EXPECT_EQ(world.context.GetPageCount(), 1) << "back to the bars before";
    EXPECT_EQ(world.context.GetMarkerTick(), end - division);
}

TEST_F(PageNavigation, ThePlayPositionTakesTheMarkerAlongAndTurnsThePage) {
    const int end = PageEnd();
    window->FollowPlayPosition(960);
    EXPECT_TRUE(window->IsMarkerShown());
    EXPECT_EQ(world.context.GetMarkerTick(), 960);
    EXPECT_EQ(world.context.GetMarkerPitch(), 35);

    window->FollowPlayPosition(end + 960);
    EXPECT_EQ(world.context.GetPageCount(), 2);
    EXPECT_EQ(world.context.GetMarkerTick(), end + 960);
    EXPECT_TRUE(window->IsMarkerShown());
}

TEST_F(PageNavigation, RemovingATrackHasThePageRebuilt) {
    auto track = MakeTrack(zt::ModelServices{&world.context, {}, &world.notifier, &world.Manager()}, "Gone", 1, 0,
                           "Piano", 0, 0, 100, 0, TrackFlags(1, true, true, true));
    world.song->GetTrackList()->AddTrack(track);
    Paint();
    ASSERT_FALSE(window->GetDisplayList()->NeedsRebuild());
    world.song->GetTrackList()->RemoveTrack(track);
    EXPECT_TRUE(window->GetDisplayList()->NeedsRebuild());
}

// Two fermatas on the first stave, the first selected, with the handles shown and the marker
// on the second bar of the lower stave.
TEST_F(PageNavigation, APictureOfHandlesAndTheMarker) {
    auto track = MakeTrack(zt::ModelServices{&world.context, {}, &world.notifier, &world.Manager()}, "Flute", 1, 0,
                           "Flute", RGB(0, 90, 200), 0, 100, 0, TrackFlags(1, true, true, true));
    world.song->GetTrackList()->AddTrack(track);
    const auto staves = world.song->GetStaveList()->GetStaves();
    std::vector<std::shared_ptr<Ornament>> fermatas;
    for (int tick : {0, 480}) {
        fermatas.push_back(CreateOrnament(world.Services(), track, staves.front(), tick, 42, 148, 0));
        fermatas.back()->AddToSongList(0);
    }
    world.song->GetSelectList()->Add(fermatas.front(), false);
    world.context.SetShowHandles(true);
    // A stave spacing of 8 pixels.
    world.context.SetZoom(8.0 * 2540 / (2 * 96 * 100));
    window->GetDisplayList()->SetNeedsRebuild(true);
    Paint();
    {
        owl::TClientDC dc(*window);
        window->SetWorld(dc);
        window->SetMarkerPos(dc, 960 + 240, 33, staves.back()->GetNumber(), true);
    }
    Paint();
    EXPECT_TRUE(window->IsMarkerShown());

    const owl::TRect client = window->GetClientRect();
    Canvas copy(client.Width(), client.Height());
    owl::TClientDC dc(*window);
    copy.Dc().BitBlt(0, 0, client.Width(), client.Height(), dc, 0, 0);
    EXPECT_TRUE(copy.Bitmap().SaveAsPng("page_handles_marker.png"));
    const auto highlight = owl::TColor(world.context.GetHighlightColor());
    EXPECT_GT(copy.CountPixels([&](owl::TColor c) { return c == highlight; }), 0) << "the selected handle";
}

}  // namespace pagenavigation_test
}  // namespace zt::test
