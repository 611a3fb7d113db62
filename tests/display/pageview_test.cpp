// The page window as the model's page view: it lays the page out when painted, answers lines,
// positions and stave neighbours from that layout, and rebuilds a line after an edit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "display/displaylist.h"
#include "display/pagetable.h"
#include "display/ruler.h"
#include "display/rulerlist.h"
#include "notation/clef.h"
#include "notation/keysig.h"
#include "notation/pad.h"
#include "page_window_fixture.h"
#include "platform/gdi/clientdc.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/font.h"
#include "song/displayobjecttype.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "support/page_song.h"

namespace zt::test {
namespace pageview_test {

using Kind = zt::DisplayObjectType;

constexpr int kS = 100;

class PageView : public PageWindowFixture {
protected:
    PageView() : PageWindowFixture("Debug { ResizeRulers false }") {
        BuildTwoStaveSong(world.context, world.song, 40);
        world.context.SetPageCount(1);
    }
    ~PageView() override { window.reset(); }

    void Paint() {
        window->Invalidate(true);
        window->UpdateWindow();
        owl::TDialogTester::Pump();
    }
    const RulerList::Lines& Lines() { return world.context.GetPageLayout()->GetLines(); }
    std::shared_ptr<Stave> StaveAt(int i) { return world.song->GetStaveList()->GetStaves().at(i); }
    // The number of stave-line objects on each line.
    std::map<int, int> StavesPerLine() {
        std::map<int, int> count;
        window->GetDisplayList()->ForEach([&](const zt::IDisplayable& item) {
            if (item.GetKind() == Kind::Stave) ++count[item.GetFirstIndexOfLine()];
        });
        return count;
    }

    PageLayoutScope layout{world.context};
};

TEST_F(PageView, ThePaintLaysThePageOutAndTheModelReadsIt) {
    zt::IPageView* view = world.context.GetPageView();
    ASSERT_EQ(view, window.get());
    ShowWithClient(400, 300);
    Paint();
    ASSERT_GE(Lines().size(), 3u);
    EXPECT_FALSE(window->GetDisplayList()->NeedsRebuild());

    const auto& second = Lines().at(1);
    const int tick = second->GetStartTick() + 480;
    EXPECT_EQ(view->FindLine(tick), second);
    EXPECT_EQ(view->FindLine(-5), nullptr);
    EXPECT_EQ(view->TickToX(tick, 1), second->TickToX(tick, 1));
    EXPECT_EQ(view->GetLineTop(tick), second->GetTop());
    EXPECT_EQ(view->FindLine(tick)->GetFirstStave(), StaveAt(0));

    const auto lower = StaveAt(1);
    const auto position = view->GetObjectPosition(tick, 35, lower);
    EXPECT_TRUE(position.valid);
    EXPECT_EQ(position.y, second->GetTop() + lower->GetScreenOffset() + 3 * kS + 3 * kS)
        << "pitch 35 three spacings below the middle line under a G clef";
    // The first line's titles stand over each stave and give the lower one more room above.
    EXPECT_EQ(view->GetGapToPreviousStave(*lower), lower->GetScreenOffset() - StaveAt(0)->GetScreenOffset());
    EXPECT_GE(view->GetGapToPreviousStave(*lower), 6 * kS);
    EXPECT_EQ(view->GetPreviousVisibleStave(*lower), StaveAt(0));
    EXPECT_EQ(view->GetNextStaveOnLine(*StaveAt(0)), lower);

    for (const auto& [start, count] : StavesPerLine()) EXPECT_EQ(count, 2) << "line at " << start;
    EXPECT_EQ(static_cast<int>(StavesPerLine().size()), static_cast<int>(Lines().size()));

    // What ties and beams read while they make their display objects.
    EXPECT_EQ(view->GetCurrentLine(), world.context.GetPageLayout()->GetCurrentRuler());
    const auto page = world.context.GetBarLayoutTable()->GetPageRange(1);
    EXPECT_EQ(view->GetPageTickRange().start, page.startTick);
    EXPECT_EQ(view->GetPageTickRange().end, page.endTick);
    int pixels = view->DeviceToLogicalLength(60);
    EXPECT_GT(pixels, 60) << "a page unit is far smaller than a pixel";
    owl::TClientDC dc(*window);
    window->LogicalToDeviceLength(dc, pixels);
    EXPECT_NEAR(pixels, 60, 1);

    // A rebuild is asked for and done by the next paint only.
    view->RebuildPage();
    EXPECT_TRUE(window->GetDisplayList()->NeedsRebuild());
    Paint();
    EXPECT_FALSE(window->GetDisplayList()->NeedsRebuild());
}

// The width of a music glyph, which every rest of a page asks for, is what a client context
// measures in the page's music font, measured again once the font grows with the spacing.
TEST_F(PageView, AMusicGlyphsWidthIsTheClientsMeasureInThePagesFont) {
    ShowWithClient(400, 300);
    const std::string rest(1, static_cast<char>(116));
    const auto measured = [&] {
        const auto dc = window->MakeClientDC();
        const owl::TFont music(window->GetMusicFont());
        const owl::TSelectGuard<HFONT> font(*dc, static_cast<HFONT>(music));
        return static_cast<int>(dc->GetTextExtent(rest).cx);
    };
    const int narrow = measured();
    EXPECT_GT(narrow, 0);
    EXPECT_EQ(window->MusicTextWidth(rest), narrow);
    world.context.SetWidth(2 * kS);
    const int wide = measured();
    EXPECT_GT(wide, narrow);
    EXPECT_EQ(window->MusicTextWidth(rest), wide);
}

// A pad widened in the first line's second bar pushes that line's last bar onto the next line;
// the lines after it follow, each with its own furniture once.
TEST_F(PageView, RebuildingTheLineOfAnObjectMovesTheFollowingLines) {
    auto pad = CreatePad(world.Services(), 960 + 240, 0);
    world.song->AddToList(pad);
    ShowWithClient(400, 300);
    Paint();
    const auto first = Lines().at(0);
    const int oldEnd = first->GetEndTick();
    const int lineCount = static_cast<int>(Lines().size());
    const int secondStart = Lines().at(1)->GetStartTick();

    pad->SetWidth(40);
    std::shared_ptr<zt::IDisplayable> kept;
    for (const auto& each : window->GetDisplayList()->GetObjects()) {
        if (!kept && each->GetLineRuler() == first) kept = each;
    }
    ASSERT_NE(kept, nullptr);
    window->RebuildLineOfObject(static_cast<const zt::IDisplayItem&>(*kept));

    EXPECT_LT(first->GetEndTick(), oldEnd);
    EXPECT_EQ(Lines().at(1)->GetStartTick(), first->GetEndTick());
    EXPECT_NE(Lines().at(1)->GetStartTick(), secondStart);
    EXPECT_EQ(static_cast<int>(Lines().size()), lineCount) << "no line added or removed";
    for (const auto& [start, count] : StavesPerLine()) EXPECT_EQ(count, 2) << "line at " << start;
    EXPECT_EQ(world.context.GetBarLayoutTable()->GetPageRange(1).endTick, Lines().back()->GetEndTick());

    // Rebuilding answers where the line now ends, and the next line starts there.
    const int end = window->RebuildLineOfObject(first);
    EXPECT_EQ(end, first->GetEndTick());
    EXPECT_EQ(Lines().at(1)->GetStartTick(), end);
    EXPECT_EQ(world.context.GetBarLayoutTable()->GetPageRange(1).endTick, Lines().back()->GetEndTick());

    EXPECT_EQ(window->RebuildLineOfObject(std::shared_ptr<Ruler>()), 0);
    EXPECT_TRUE(window->GetDisplayList()->NeedsRebuild());
}

// A line laid out again after an edit, and the lines it pushes on, look as the next full
// layout draws them: their staves begin at the page's stave start, not after their opening
// signs, and their clefs and key signatures stay.
TEST_F(PageView, ALineRebuiltAfterAnEditMatchesTheFullLayout) {
    auto pad = CreatePad(world.Services(), 960 + 240, 0);
    world.song->AddToList(pad);
    world.song->AddToList(CreateKeySig(world.Services(), StaveAt(1), 0, KeyRecord{2, 0, 0}));
    world.song->AddToList(CreateClef(world.Services(), StaveAt(0), 480, 1));
    ShowWithClient(400, 300);
    Paint();
    const auto layout = [this] {
        std::vector<std::tuple<int, int, std::vector<RulerMark>>> lines;
        for (const auto& line : Lines()) lines.emplace_back(line->GetStartTick(), line->GetEndTick(), line->GetMarks());
        return lines;
    };
    const auto entries = [this] {
        std::multiset<std::tuple<const void*, int, int, int, int>> all;
        window->GetDisplayList()->ForEach([&](const zt::IDisplayable& item) {
            const auto line = item.GetLineRuler();
            const auto at = item.GetPosition();
            all.emplace(item.GetMusicObject().get(), item.GetKind(), line ? line->GetStartTick() : -1, at.x, at.y);
        });
        return all;
    };

    pad->SetWidth(40);
    window->RebuildLineOfObject(Lines().at(0));
    const auto rebuilt = layout();
    const auto rebuiltEntries = entries();
    window->RebuildPage();
    Paint();
    const auto full = layout();
    ASSERT_EQ(rebuilt.size(), full.size());
    for (std::size_t i = 0; i < full.size(); ++i) {
        EXPECT_EQ(std::get<0>(rebuilt[i]), std::get<0>(full[i])) << "line " << i;
        EXPECT_EQ(std::get<1>(rebuilt[i]), std::get<1>(full[i])) << "line " << i;
        EXPECT_TRUE(std::get<2>(rebuilt[i]) == std::get<2>(full[i])) << "marks of line " << i;
    }
    EXPECT_TRUE(rebuiltEntries == entries()) << "the same objects in the same places";
}

// An object at a line's end tick lies at the next line's start: rebuilding either line leaves
// each of its entries in the list once.
TEST_F(PageView, RebuildingALineAddsNoEntryTwice) {
    ShowWithClient(400, 300);
    Paint();
    const int boundary = Lines().at(1)->GetStartTick();
    world.song->AddToList(CreatePad(world.Services(), boundary, 0));
    window->RebuildPage();
    Paint();
    const auto entries = [this] {
        std::map<std::tuple<const void*, int, const void*, int, int>, int> count;
        window->GetDisplayList()->ForEach([&](const zt::IDisplayable& item) {
            if (!item.GetMusicObject()) return;
            const auto at = item.GetPosition();
            ++count[{item.GetMusicObject().get(), item.GetKind(), item.GetLineRuler().get(), at.x, at.y}];
        });
        return count;
    };
    const auto before = entries();
    ASSERT_FALSE(before.empty());
    for (const int line : {0, 1}) {
        window->RebuildLineOfObject(Lines().at(line));
        const auto after = entries();
        for (const auto& [key, count] : after) EXPECT_EQ(count, 1) << "kind " << std::get<1>(key) << " line " << line;
        EXPECT_EQ(after.size(), before.size()) << "rebuilt line " << line;
    }
}

TEST_F(PageView, TheMusicFontFollowsTheSpacingAskedFor) {
    owl::TClientDC dc(*window);
    window->SelectMusicFont(dc, 50);
    EXPECT_EQ(dc.GetCurrentFont(), window->musicFont);
    EXPECT_EQ(window->fontDescription.lfHeight, -264);
    EXPECT_EQ(window->GetMusicFont().lfHeight, -529) << "the page's own size";
}

}  // namespace pageview_test
}  // namespace zt::test
