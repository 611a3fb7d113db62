// The page window's mappings for the screen, the printer and metafiles, its zoom commands and
// its paint of paper, margins and page contents.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/ipagesize.h"
#include "display/ipagecontents.h"
#include "display/ruler.h"
#include "display/rulerlist.h"
#include "page_window_fixture.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/clientdc.h"
#include "platform/gdi/memorydc.h"
#include "platform/gdi/metafiledc.h"
#include "platform/kit/scroller.h"
#include "support/canvas.h"
#include "support/score_window.h"

using owl::TPoint;
using owl::TRect;
using owl::TSize;

namespace zt::test {
namespace {

TPoint ToDevice(owl::TDC& dc, TPoint point) {
    dc.LPtoDP(&point, 1);
    return point;
}

class PageMapping : public PageWindowFixture {};

TEST_F(PageMapping, TheScreenShowsThePaperAtRealSizeTimesTheZoom) {
    struct Case {
        double zoom;
        TSize range;
    };
    // A4 is 10500 x 14850 units of 1/50 mm: 793.7 x 1122.5 pixels at 96 dpi.
    for (const Case& c : {Case{1.0, {794, 1123}}, Case{2.0, {1587, 2245}}, Case{0.5, {397, 561}}}) {
        world.context.SetZoom(c.zoom);
        Canvas canvas(10, 10);
        window->SetupDC(canvas.Dc());
        EXPECT_EQ(canvas.Dc().GetMapMode(), MM_ISOTROPIC);
        EXPECT_EQ(canvas.Dc().GetViewportExt(), TSize(794, 1123)) << c.zoom;
        // The paper's far corner, through the rounded viewport extent.
        const TPoint corner = ToDevice(canvas.Dc(), {10500, 14850});
        EXPECT_NEAR(corner.x, c.range.cx, 1) << c.zoom;
        EXPECT_NEAR(corner.y, c.range.cy, 1) << c.zoom;
        EXPECT_EQ(window->Scroller->XRange, c.range.cx) << c.zoom;
        EXPECT_EQ(window->Scroller->YRange, c.range.cy) << c.zoom;
    }
    EXPECT_EQ(window->Scroller->XLine, 10);
    EXPECT_EQ(window->Scroller->YLine, 5);
    EXPECT_TRUE(window->Scroller->TrackMode);
}

TEST_F(PageMapping, TheScreenWorldFollowsTheScrollPositionAndLengthsConvertBothWays) {
    ShowWithClient(300, 200);
    window->Scroller->ScrollTo(40, 70);
    Canvas canvas(10, 10);
    window->SetWorld(canvas.Dc());
    EXPECT_EQ(ToDevice(canvas.Dc(), {0, 0}), TPoint(-40, -70));
    EXPECT_EQ(ToDevice(canvas.Dc(), {10500, 14850}), TPoint(794 - 40, 1123 - 70));

    world.context.SetZoom(2.0);
    int length = 1000;  // units: 1000 x 2 x 96 / 2540 x 2 pixels
    window->LogicalToDeviceLength(canvas.Dc(), length);
    EXPECT_EQ(length, 151);
    window->DeviceToLogicalLength(canvas.Dc(), length);
    EXPECT_NEAR(length, 1000, 7);
}

// A page unit is 1/50 mm on any printer, through its resolution: not through its printable
// width in whole millimetres, which stretched the page (here 2000 pixels at 96 dpi are 529.17
// mm, once taken as 529).
TEST_F(PageMapping, APrinterGetsFiftyUnitsPerMillimetreAtItsResolution) {
    world.context.SetDrawTarget(zt::kPrinterTarget);
    Canvas sheet(2000, 1000);
    ASSERT_EQ(sheet.Dc().GetDeviceCaps(LOGPIXELSX), 96);
    window->SetWorld(sheet.Dc());
    EXPECT_EQ(sheet.Dc().GetMapMode(), MM_ANISOTROPIC);
    EXPECT_EQ(ToDevice(sheet.Dc(), {0, 0}), TPoint(0, 0));
    EXPECT_EQ(ToDevice(sheet.Dc(), {1270, 2540}), TPoint(96, 192)) << "an inch is the printer's dots to the inch";
    EXPECT_EQ(ToDevice(sheet.Dc(), {26458, 13229}), TPoint(2000, 1000));
}

class MetafileMapping : public PageWindowFixture {
protected:
    MetafileMapping() : PageWindowFixture("MetaFile { SizeMethod 0 }") {}
};

TEST_F(MetafileMapping, SizeMethodZeroMapsToTheSettingsMillimetresWhateverThePaper) {
    world.context.GetPageSize()->SetPaperSize({7400, 10500});  // A5
    world.context.SetDrawTarget(zt::kMetafileTarget);
    owl::TMetaFileDC picture("", TSize(21000, 29700));
    window->SetWorld(picture);
    EXPECT_EQ(picture.GetMapMode(), MM_ANISOTROPIC);
    EXPECT_EQ(picture.GetWindowExt(), TSize(210 * 50, 297 * 50));
    // The picture's device units are hundredths of a millimetre.
    EXPECT_EQ(ToDevice(picture, {10500, 14850}), TPoint(21000, 29700));
}

TEST_F(PageMapping, SizeMethodTwoMapsTheMetafileToThePaper) {
    world.context.GetPageSize()->SetPaperSize({7400, 10500});
    world.context.SetDrawTarget(zt::kMetafileTarget);
    owl::TMetaFileDC picture("", TSize(14800, 21000));
    window->SetWorld(picture);
    EXPECT_EQ(picture.GetWindowExt(), TSize(148 * 50, 210 * 50));
    EXPECT_EQ(ToDevice(picture, {7400, 10500}), TPoint(14800, 21000));
}

class PageZoom : public PageWindowFixture {
protected:
    // The part of the page the client area shows, in page units.
    TRect View() {
        owl::TClientDC dc(*window);
        window->SetWorld(dc);
        TRect r = window->GetClientRect();
        dc.DPtoLP(r);
        return r.Normalized();
    }
};

TEST_F(PageZoom, ZoomPageFitsThePaperHeightAndGoesToTheTop) {
    ShowWithClient(500, 600);
    Canvas probe(10, 10);
    window->SetWorld(probe.Dc());  // sets the scroll range
    window->Scroller->ScrollTo(0, 50);
    ASSERT_EQ(window->Scroller->YPos, 50);
    window->ZoomPage();
    EXPECT_DOUBLE_EQ(world.context.GetZoom(), 600.0 / 1123);
    EXPECT_EQ(window->Scroller->YPos, 0);
    window->ZoomPageWidth();
    EXPECT_DOUBLE_EQ(world.context.GetZoom(), 500.0 / 794);
}

TEST_F(PageZoom, ZoomOutShowsTenPercentMoreEachWayAroundTheSameCentreAndStopsAtTheMinimum) {
    ShowWithClient(400, 300);
    world.context.SetZoom(2.0);
    Canvas probe(10, 10);
    window->SetWorld(probe.Dc());
    window->Scroller->ScrollTo(400, 600);

    const TRect before = View();
    window->ZoomOut(4);
    const TRect after = View();
    EXPECT_NEAR(world.context.GetZoom(), 2.0 / 1.1, 0.01);
    EXPECT_NEAR(after.Width(), before.Width() * 1.1, 20);
    EXPECT_NEAR(after.Height(), before.Height() * 1.1, 20);
    EXPECT_NEAR((after.left + after.right) / 2, (before.left + before.right) / 2, 20);
    EXPECT_NEAR((after.top + after.bottom) / 2, (before.top + before.bottom) / 2, 20);

    window->ZoomIn(4);
    EXPECT_NEAR(world.context.GetZoom(), 2.0 / 1.1 * 1.1, 0.03);

    for (int i = 0; i < 40; ++i) window->ZoomOut(4);
    EXPECT_DOUBLE_EQ(world.context.GetZoom(), 0.1);
}

TEST_F(PageZoom, ARectangleZoomedToFillsTheClientAroundItsCentre) {
    ShowWithClient(400, 300);
    {
        owl::TClientDC dc(*window);
        window->SetWorld(dc);
        window->ZoomToRect(dc, TRect(4000, 4000, 2000, 3000));  // corners in either order
    }
    // The wider side decides: 2000 units across 400 pixels.
    EXPECT_NEAR(world.context.GetZoom(), 400.0 / (2000 * 192 / 2540.0), 0.01);
    const TRect shown = View();
    EXPECT_NEAR(shown.Width(), 2000, 30);
    EXPECT_NEAR((shown.left + shown.right) / 2, 3000, 30);
    EXPECT_NEAR((shown.top + shown.bottom) / 2, 3500, 30);

    const double zoom = world.context.GetZoom();
    owl::TClientDC dc(*window);
    window->SetWorld(dc);
    window->ZoomToRect(dc, TRect(3000, 3000, 3000, 3000));
    EXPECT_EQ(world.context.GetZoom(), zoom);
}

// Page contents that record what the paint asked of them.
struct RecordedContents : IPageContents {
    bool rebuild = true;
    int layouts = 0;
    int laidOutPage = 0;
    std::vector<TRect> clips;
    int kept = 0;
    int restored = 0;
    HFONT fontWhileDrawing = nullptr;
    UINT alignWhileDrawing = 0;

    bool IsRebuildNeeded() const override { return rebuild; }
    void LayOutPage(owl::TDC&, int page) override {
        ++layouts;
        laidOutPage = page;
        rebuild = false;
    }
    void DrawPage(owl::TDC& dc, const TRect& clip) override {
        clips.push_back(clip);
        fontWhileDrawing = dc.GetCurrentFont();
        alignWhileDrawing = dc.GetTextAlign();
        // A black square 25 mm in from the paper's corner, the margin's corner.
        owl::TBrush black(owl::TColor::Black);
        dc.FillRect(TRect(1250, 1250, 2500, 2500), black);
    }
    void KeepCurrentLine() override { ++kept; }
    void RestoreCurrentLine() override { ++restored; }
};

class PagePaint : public PageWindowFixture {
protected:
    PagePaint() : PageWindowFixture("Colors { MarginColor { red 200 green 220 blue 240 } }") {}
    RecordedContents contents;

    void PaintNow() {
        window->Invalidate(true);
        window->UpdateWindow();
        owl::TDialogTester::Pump();
    }
    owl::TColor PixelAt(int x, int y) {
        owl::TClientDC dc(*window);
        return dc.GetPixel(x, y);
    }
};

TEST_F(PagePaint, APaintDrawsMarginsAndPageAndLaysThePageOutOnlyWhenAsked) {
    world.context.SetPageCount(3);
    window->SetPageContents(&contents);
    ShowWithClient(400, 300);
    world.context.SetZoom(0.25);  // the whole page fits: 198 x 281 pixels
    PaintNow();

    ASSERT_FALSE(contents.clips.empty());
    EXPECT_EQ(contents.layouts, 1);
    EXPECT_EQ(contents.laidOutPage, 3);
    EXPECT_EQ(contents.fontWhileDrawing, window->musicFont);
    EXPECT_EQ(contents.alignWhileDrawing, TA_BASELINE);
    // The whole client area, in page units: about 21160 x 15870 at a quarter of real size, and
    // a unit more each way.
    const TRect clip = contents.clips.back();
    EXPECT_EQ(clip.TopLeft(), TPoint(-1, -1));
    EXPECT_NEAR(clip.right, 400 * 2540 / 192 * 4, 60);
    EXPECT_NEAR(clip.bottom, 300 * 2540 / 192 * 4, 60);

    const owl::TColor margin(200, 220, 240);
    EXPECT_EQ(PixelAt(5, 5), margin);                  // inside the paper's margin
    EXPECT_EQ(PixelAt(100, 140), owl::TColor::White);  // inside the margins
    EXPECT_EQ(PixelAt(26, 26), owl::TColor::Black);    // the contents' square
    EXPECT_EQ(PixelAt(300, 140), owl::TColor::White);  // beyond the paper: the window's background

    contents.clips.clear();
    const int kept = contents.kept;
    EXPECT_EQ(contents.restored, kept - 1);  // all but the paint that laid the page out
    const int restored = contents.restored;
    PaintNow();
    EXPECT_EQ(contents.layouts, 1);
    // A paint that did not rebuild puts the current line back.
    EXPECT_EQ(contents.kept, kept + 1);
    EXPECT_EQ(contents.restored, restored + 1);

    const auto& notices = world.notifier.notices;
    ASSERT_GE(notices.size(), 2u);
    EXPECT_EQ(notices[notices.size() - 2], std::make_pair(std::string("PageWindow.Paint"), std::string("start")));
    EXPECT_EQ(notices.back(), std::make_pair(std::string("PageWindow.Paint"), std::string("finish")));

    // The picture of the paint, for a person to look at.
    const owl::TRect client = window->GetClientRect();
    Canvas copy(client.Width(), client.Height());
    owl::TClientDC dc(*window);
    copy.Dc().BitBlt(0, 0, client.Width(), client.Height(), dc, 0, 0);
    EXPECT_TRUE(copy.Bitmap().SaveAsPng((std::filesystem::current_path() / "page_window_paint.png").string()));
}

TEST_F(PagePaint, WithoutContentsThePaperAndMarginsAreStillDrawn) {
    ShowWithClient(300, 200);
    world.context.SetZoom(0.25);
    PaintNow();
    EXPECT_EQ(PixelAt(5, 5), owl::TColor(200, 220, 240));
    EXPECT_EQ(PixelAt(100, 100), owl::TColor::White);
}

TEST_F(PagePaint, InvalidatingAPartOfThePageRepaintsThatPart) {
    window->SetPageContents(&contents);
    ShowWithClient(400, 300);
    PaintNow();
    auto nextClip = [&] {
        contents.clips.clear();
        window->UpdateWindow();
        owl::TDialogTester::Pump();
        return contents.clips.empty() ? TRect() : contents.clips.back();
    };
    // At real size a pixel is 13.2 page units.
    window->InvalidateLogicalRect(2000, 3000, 2400, 3300);
    TRect clip = nextClip();
    EXPECT_NEAR(clip.left, 2000, 27);
    EXPECT_NEAR(clip.top, 3000, 27);
    EXPECT_NEAR(clip.right, 2400, 27);
    EXPECT_NEAR(clip.bottom, 3300, 27);

    window->InvalidateRegion(1000, 1000, 500, 200, 300, 100);
    clip = nextClip();
    EXPECT_NEAR(clip.left, 1500, 27);
    EXPECT_NEAR(clip.bottom, 1300, 27);

    {
        owl::TClientDC dc(*window);
        window->InvalidateAround(dc, 3000, 2000);
        EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    }
    // Round the point as far as a handle reaches at this zoom (nine tenths of a stave spacing,
    // 90 page units), and a pixel or two more.
    clip = nextClip();
    for (const auto& [edge, handleEdge] : {std::pair{clip.left, 3000 - 90}, {clip.top, 2000 - 90}}) {
        EXPECT_LE(edge, handleEdge - 13);
        EXPECT_GE(edge, handleEdge - 60);
    }
    EXPECT_GE(clip.right, 3000 + 90 + 13);
    EXPECT_LE(clip.right, 3000 + 90 + 60);
}

TEST_F(PagePaint, GuidesStayInsideTheMarginsAndASecondOneErasesTheFirst) {
    ShowWithClient(400, 300);
    world.context.SetZoom(0.25);
    PaintNow();
    const owl::TRect client = window->GetClientRect();
    auto picture = [&] {
        Canvas copy(client.Width(), client.Height());
        owl::TClientDC dc(*window);
        copy.Dc().BitBlt(0, 0, client.Width(), client.Height(), dc, 0, 0);
        return copy.Bitmap().GetPixels();
    };
    // Margins of 1250 units at a quarter of real size: 23.6 pixels from each edge of the paper.
    const auto before = picture();
    window->DrawXorHorizontalGuide(-5000);  // above the paper: drawn on the top margin
    const auto guide = picture();
    window->DrawXorHorizontalGuide(-5000);
    EXPECT_EQ(picture(), before);
    TRect changed(client.Width(), client.Height(), 0, 0);
    for (int y = 0; y < client.Height(); ++y)
        for (int x = 0; x < client.Width(); ++x)
            if (guide[y * client.Width() + x] != before[y * client.Width() + x])
                changed = TRect(std::min(changed.left, x), std::min(changed.top, y), std::max(changed.right, x + 1),
                                std::max(changed.bottom, y + 1));
    EXPECT_EQ(changed.Height(), 1);
    EXPECT_NEAR(changed.top, 24, 1);
    EXPECT_NEAR(changed.left, 24, 1);
    EXPECT_NEAR(changed.right, 175, 1);
}

// Laying a page out makes each new line current in turn; the ruler then shows the page's first
// line, not its last, and after a later layout the line it showed before.
TEST(PageLines, AfterALayoutTheRulerShowsTheFirstLineOrTheOneItShowedBefore) {
    ScoreWindow score;
    const auto stave = score.AddStave("Treble");
    score.AddNote(stave, 0, 35);
    score.EndAt(40 * 960);
    score.Show(900, 500, 8);
    const RulerList& lines = *score.context.GetPageLayout();
    ASSERT_GE(lines.GetCount(), 3);
    ASSERT_NE(lines.GetCurrentRuler(), nullptr);
    EXPECT_EQ(lines.GetCurrentRuler()->GetStartTick(), 0) << "a fresh page shows its first line";

    const auto second = lines.GetLines()[1];
    score.context.GetPageLayout()->SetCurrentRuler((second->GetTop() + second->GetBottom()) / 2);
    ASSERT_EQ(lines.GetCurrentRuler(), second);
    score.window->GetDisplayList()->RebuildPage();
    score.Repaint();
    ASSERT_NE(lines.GetCurrentRuler(), second) << "the page was laid out anew";
    EXPECT_EQ(lines.GetCurrentRuler()->GetStartTick(), second->GetStartTick());
}

}  // namespace
}  // namespace zt::test
