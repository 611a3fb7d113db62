// The scroller: page size from the client area, clamped positions, the scroll bar actions,
// and the view that paints and scrolls with the position.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/scroller.h"
#include "platform/kit/systemmetrics.h"
#include "platform/kit/window.h"
#include "platform/kit/windowtester.h"

namespace {

using namespace owl;

// Paints horizontal bands 10 view pixels high, alternating black and white, and keeps the
// rectangles it was asked to paint.
class BandedWindow : public TWindow {
public:
    explicit BandedWindow(DWORD style = 0) : TWindow(nullptr, "view") {
        Attr.Style |= style;
        Attr.W = 200;
        Attr.H = 100;
    }
    std::vector<TRect> painted;
    void Paint(TDC& dc, bool, TRect& rect) override {
        painted.push_back(rect);
        TBrush black(TColor::Black);
        TBrush white(TColor::White);
        for (int y = 0; y < 2000; y += 10) dc.FillRect(TRect(0, y, 1000, y + 10), (y / 10) % 2 == 0 ? black : white);
    }
};

struct ScrollerTest : ::testing::Test {
    BandedWindow window;
    void SetUp() override {
        ASSERT_TRUE(window.Create());
        window.Show(SW_SHOW);
        window.Scroller = std::make_unique<TScroller>(&window, 1, 1, 1000, 500);
        TDialogTester::Pump();
    }
    TScroller& s() { return *window.Scroller; }
};

TEST_F(ScrollerTest, ThePageIsTheClientAreaInUnits) {
    EXPECT_EQ(s().XPage, 200);
    EXPECT_EQ(s().YPage, 100);
    s().SetUnits(10, 30);
    EXPECT_EQ(s().XPage, 20);
    EXPECT_EQ(s().YPage, 3);
    window.MoveWindow(TRect(0, 0, 5, 5));
    EXPECT_EQ(s().XPage, 1);  // never below one unit
    EXPECT_EQ(s().YPage, 1);
}

TEST_F(ScrollerTest, PositionsStayBetweenZeroAndRangeLessPage) {
    struct Case {
        long x, y, wantX, wantY;
    };
    for (const Case& c :
         {Case{50, 60, 50, 60}, Case{900, 450, 800, 400}, Case{-5, -7, 0, 0}, Case{800, 400, 800, 400}}) {
        s().ScrollTo(c.x, c.y);
        EXPECT_EQ(s().XPos, c.wantX) << c.x;
        EXPECT_EQ(s().YPos, c.wantY) << c.y;
    }
    s().SetRange(300, 150);  // a smaller range pulls the position back
    EXPECT_EQ(s().XPos, 100);
    EXPECT_EQ(s().YPos, 50);
    s().SetRange(50, 50);  // smaller than the page: nothing to scroll
    EXPECT_EQ(s().XPos, 0);
    EXPECT_EQ(s().YPos, 0);
}

TEST_F(ScrollerTest, ScrollBarActionsMoveByLinePageAndThumb) {
    s().YLine = 5;
    struct Case {
        UINT code;
        int thumb;
        long want;
    };
    const Case cases[] = {
        {SB_LINEDOWN, 0, 5},        {SB_PAGEDOWN, 0, 105},  {SB_LINEUP, 0, 100},
        {SB_PAGEUP, 0, 0},          {SB_THUMBTRACK, 70, 0},  // not tracking: the thumb alone does not scroll
        {SB_THUMBPOSITION, 70, 70}, {SB_BOTTOM, 0, 400},    {SB_TOP, 0, 0},
    };
    for (const Case& c : cases) {
        window.EvVScroll(c.code, static_cast<UINT>(c.thumb), nullptr);
        EXPECT_EQ(s().YPos, c.want) << "code " << c.code;
    }
    s().TrackMode = true;
    window.EvVScroll(SB_THUMBTRACK, 33, nullptr);
    EXPECT_EQ(s().YPos, 33);
    window.EvHScroll(SB_LINEDOWN, 0, nullptr);
    EXPECT_EQ(s().XPos, s().XLine);
}

TEST_F(ScrollerTest, TheViewScrollsAndOnlyWhatComesIntoViewIsPainted) {
    TWindowTester screen(window);
    EXPECT_EQ(screen.ShownPixel(5, 5), TColor::Black);  // view rows 0..9
    window.painted.clear();
    s().ScrollTo(0, 30);
    // The view moved up by 30 pixels: view rows 30..39 are white, 40..49 black.
    EXPECT_EQ(screen.ShownPixel(5, 5), TColor::White);
    EXPECT_EQ(screen.ShownPixel(5, 15), TColor::Black);
    s().ScrollTo(0, 35);
    EXPECT_EQ(screen.ShownPixel(5, 2), TColor::White);   // view row 37
    EXPECT_EQ(screen.ShownPixel(5, 7), TColor::Black);   // view row 42
    EXPECT_EQ(screen.ShownPixel(5, 99), TColor::White);  // view row 134: drawn after the move
    // Paint rectangles are in view pixels, and only the stripes that came into view.
    ASSERT_FALSE(window.painted.empty());
    for (const TRect& r : window.painted) EXPECT_LE(r.Height(), 30) << r.top << ".." << r.bottom;
    EXPECT_EQ(window.painted.back().bottom, 135);
}

TEST(ScrollBars, TakeTheirPlaceFromTheClientArea) {
    BandedWindow window(WS_VSCROLL | WS_HSCROLL);
    ASSERT_TRUE(window.Create());
    window.Show(SW_SHOW);
    const TRect client = window.GetClientRect();
    EXPECT_EQ(client.Width(), 200 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(client.Height(), 100 - GetSystemMetrics(SM_CYHSCROLL));
    window.Scroller = std::make_unique<TScroller>(&window, 1, 1, 1000, 500);
    EXPECT_EQ(window.Scroller->XPage, client.Width());
}

}  // namespace
