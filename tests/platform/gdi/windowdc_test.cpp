// Drawing on a window: its paint and its client device contexts share the window's back
// buffer; a paint redraws only what is invalid, drawing outside a paint is shown at once.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/gdi/clientdc.h"
#include "platform/gdi/dcguards.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/window.h"
#include "platform/kit/windowtester.h"
#include "support/canvas.h"

using owl::TColor;
using owl::TPoint;
using owl::TRect;
using owl::TSize;

namespace windowdc_test {

constexpr int kWidth = 200;
constexpr int kHeight = 100;
const TColor kRed(255, 0, 0);
const TColor kBlue(0, 0, 255);

template <class Done>
void PumpUntil(Done done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < limit) {
        owl::TDialogTester::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

struct PaintCall {
    bool erase;
    TRect rect;
    TRect clipBox;
    TColor cornerBefore;  // the pixel at the rectangle's top left when the paint began
};

// A window that fills what it is asked to paint with its current colour.
class FilledWindow : public owl::TWindow {
public:
    FilledWindow() : owl::TWindow(nullptr, "page") {}
    TColor colour = kRed;
    std::vector<PaintCall> paints;
    std::function<void()> alsoWhilePainting;

    void Paint(owl::TDC& dc, bool erase, TRect& rect) override {
        TRect clip;
        dc.GetClipBox(clip);
        paints.push_back({erase, rect, clip, dc.GetPixel(rect.left, rect.top)});
        owl::TBrush brush(colour);
        dc.FillRect(rect, brush);
        if (alsoWhilePainting) alsoWhilePainting();
    }
};

// A blue line from x 20 to 120 at height y, through a client context of the window.
TColor DrawBlueLine(owl::TWindow& window, int y) {
    owl::TClientDC dc(window);
    owl::TPen pen(kBlue);
    dc.SelectObject(pen);
    dc.MoveTo(20, y);
    dc.LineTo(120, y);
    return dc.GetPixel(20, y);
}

class WindowDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.Create());
        window.MoveWindow(TRect(0, 0, kWidth, kHeight));
        window.Show(SW_SHOW);
        window.UpdateWindow();
        PumpUntil([&] { return !window.paints.empty(); });
        ASSERT_FALSE(window.paints.empty());
        window.paints.clear();
    }

    // What the window's back buffer holds now.
    owl::TBitmap Buffer() {
        zt::test::Canvas copy(kWidth, kHeight);
        owl::TClientDC dc(window);
        copy.Dc().BitBlt(0, 0, kWidth, kHeight, dc, 0, 0);
        owl::TBitmap result(kWidth, kHeight);
        owl::TMemoryDC out(result);
        out.BitBlt(0, 0, kWidth, kHeight, copy.Dc(), 0, 0);
        return result;
    }

    FilledWindow window;
};

TEST_F(WindowDrawing, TheFirstPaintFillsTheWholeBufferThroughTheDeviceContext) {
    owl::TBitmap buffer = Buffer();
    const auto pixels = buffer.GetPixels();
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kRed), kWidth * kHeight);

    // Showing again without invalidating only puts the buffer back on the screen.
    window.Show(SW_HIDE);
    window.Show(SW_SHOW);
    owl::TDialogTester::Pump();
    EXPECT_TRUE(window.paints.empty());
}

TEST_F(WindowDrawing, AResizedWindowIsPaintedWholeOnAFreshBuffer) {
    window.MoveWindow(TRect(0, 0, 300, 150));
    window.UpdateWindow();
    PumpUntil([&] { return !window.paints.empty(); });
    ASSERT_EQ(window.paints.size(), 1u);
    EXPECT_TRUE(window.paints[0].erase);
    EXPECT_EQ(window.paints[0].rect, TRect(0, 0, 300, 150));
    owl::TClientDC dc(window);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 300);
    EXPECT_EQ(dc.GetPixel(299, 149), kRed);
}

struct InvalidCase {
    const char* name;
    std::vector<TRect> invalid;
    TRect paintRect;  // the box of the invalid region
};

TEST_F(WindowDrawing, APaintRedrawsOnlyTheInvalidRegion) {
    const InvalidCase cases[] = {
        {"one rectangle", {TRect(10, 20, 30, 40)}, TRect(10, 20, 30, 40)},
        {"two apart", {TRect(10, 20, 30, 40), TRect(150, 60, 170, 90)}, TRect(10, 20, 170, 90)},
        {"reaching outside", {TRect(180, 90, 260, 160)}, TRect(180, 90, kWidth, kHeight)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.colour = kRed;
        window.Invalidate(false);
        window.UpdateWindow();
        window.paints.clear();

        window.colour = kBlue;
        int area = 0;
        for (const TRect& r : c.invalid) {
            window.InvalidateRect(r, false);
            const TRect inside(r.left, r.top, std::min(r.right, kWidth), std::min(r.bottom, kHeight));
            area += inside.Width() * inside.Height();
        }
        window.UpdateWindow();
        ASSERT_EQ(window.paints.size(), 1u);
        EXPECT_FALSE(window.paints[0].erase);
        EXPECT_EQ(window.paints[0].rect, c.paintRect);
        EXPECT_EQ(window.paints[0].clipBox, c.paintRect);

        // The handler filled the whole box; only the invalid region took it.
        owl::TBitmap buffer = Buffer();
        int blue = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const bool invalid = std::any_of(c.invalid.begin(), c.invalid.end(),
                                                 [&](const TRect& r) { return r.Contains(TPoint(x, y)); });
                const TColor pixel = buffer.GetPixel(x, y);
                EXPECT_EQ(pixel, invalid ? kBlue : kRed) << x << "," << y;
                blue += pixel == kBlue ? 1 : 0;
                if (pixel != (invalid ? kBlue : kRed)) return;
            }
        }
        EXPECT_EQ(blue, area);
    }
}

TEST_F(WindowDrawing, AnErasingPaintStartsFromTheBackground) {
    window.SetBkgndColor(RGB(0, 128, 0));
    window.paints.clear();
    window.InvalidateRect(TRect(40, 10, 60, 30), true);
    window.UpdateWindow();
    ASSERT_EQ(window.paints.size(), 1u);
    EXPECT_TRUE(window.paints[0].erase);
    EXPECT_EQ(window.paints[0].cornerBefore, TColor(0, 128, 0));

    window.InvalidateRect(TRect(40, 10, 60, 30), false);
    window.UpdateWindow();
    ASSERT_EQ(window.paints.size(), 2u);
    EXPECT_FALSE(window.paints[1].erase);
    EXPECT_EQ(window.paints[1].cornerBefore, window.colour);  // what the last paint left
}

TEST_F(WindowDrawing, AClientDcDrawsIntoTheBufferAndTheWindowShowsItWithoutPainting) {
    owl::TWindowTester screen(window);
    DrawBlueLine(window, 50);
    EXPECT_EQ(Buffer().GetPixel(20, 50), kBlue);
    EXPECT_EQ(Buffer().GetPixel(119, 50), kBlue);
    EXPECT_EQ(Buffer().GetPixel(120, 50), kRed);  // a line leaves its end point out
    PumpUntil([&] { return screen.ShownCovers(TRect(20, 50, 120, 51)); });
    EXPECT_TRUE(screen.ShownCovers(TRect(20, 50, 120, 51)));
    EXPECT_TRUE(window.paints.empty());

    // A window that has no toolkit window yet takes the drawing harmlessly.
    owl::TWindow unmade(nullptr, "later");
    owl::TClientDC nowhere(unmade);
    nowhere.MoveTo(0, 0);
    nowhere.LineTo(50, 50);
    EXPECT_TRUE(unmade.Create());
}

// A paint draws through one painter held on the buffer: another context on the same buffer
// still draws and reads during the paint, and after it ends drawing goes on as before.
TEST_F(WindowDrawing, AClientDcDrawsDuringAPaintAndAfterIt) {
    TColor readDuring;
    window.alsoWhilePainting = [&] { readDuring = DrawBlueLine(window, 50); };
    window.Invalidate(false);
    window.UpdateWindow();
    PumpUntil([&] { return !window.paints.empty(); });
    ASSERT_EQ(window.paints.size(), 1u);
    window.alsoWhilePainting = nullptr;
    EXPECT_EQ(readDuring, kBlue);
    EXPECT_EQ(Buffer().GetPixel(20, 50), kBlue);
    EXPECT_EQ(Buffer().GetPixel(20, 51), kRed);
    DrawBlueLine(window, 70);
    EXPECT_EQ(Buffer().GetPixel(60, 70), kBlue);
}

// What a paint finds it must paint beyond its own rectangle is painted by the next paint.
TEST_F(WindowDrawing, AnInvalidationDuringAPaintIsPaintedByTheNextOne) {
    window.alsoWhilePainting = [&] {
        window.alsoWhilePainting = nullptr;
        window.colour = kBlue;
        window.InvalidateRect(TRect(150, 60, 170, 90), false);
    };
    window.InvalidateRect(TRect(10, 20, 30, 40), false);
    PumpUntil([&] { return window.paints.size() >= 2; });
    ASSERT_EQ(window.paints.size(), 2u);
    EXPECT_EQ(window.paints[1].rect, TRect(150, 60, 170, 90));
    EXPECT_EQ(Buffer().GetPixel(160, 70), kBlue);
}

struct FeedbackCase {
    const char* name;
    int penStyle;
    int penWidth;       // logical units
    int unitsPerPixel;  // of the mapping the client DC is given
};

TEST_F(WindowDrawing, FeedbackDrawnTwiceWithNotXorRestoresTheBufferExactly) {
    // Something of many colours under the feedback.
    {
        owl::TClientDC dc(window);
        for (int i = 0; i < 10; ++i) {
            owl::TBrush brush(TColor(25 * i, 255 - 20 * i, (90 * i) % 256));
            dc.FillRect(TRect(i * 20, 0, i * 20 + 20, kHeight - i * 5), brush);
        }
        owl::TFont font("Arial", -14);
        dc.SelectObject(font);
        dc.TextOut(10, 60, "Feedback");
    }
    const owl::TBitmap before = Buffer();
    const FeedbackCase cases[] = {
        {"thin", PS_SOLID, 0, 1},
        {"dotted", PS_DOT, 0, 1},
        {"wide, under a page mapping", PS_SOLID, 40, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto drawFeedback = [&] {
            owl::TClientDC dc(window);
            dc.SetMapMode(MM_ANISOTROPIC);
            dc.SetWindowExt(TSize(c.unitsPerPixel, c.unitsPerPixel));
            dc.SetViewportExt(TSize(1, 1));
            dc.SetROP2(R2_NOTXORPEN);
            owl::TPen pen(TColor::Black, c.penWidth, c.penStyle);
            dc.SelectObject(pen);
            dc.SelectStockObject(NULL_BRUSH);
            const int u = c.unitsPerPixel;
            dc.MoveTo(5 * u, 5 * u);
            dc.LineTo(190 * u, 93 * u);
            dc.Rectangle(30 * u, 15 * u, 170 * u, 80 * u);
        };
        drawFeedback();
        EXPECT_FALSE(Buffer() == before);
        drawFeedback();
        EXPECT_TRUE(Buffer() == before);
    }
    owl::TDialogTester::Pump();
    EXPECT_TRUE(window.paints.empty());  // removing feedback needs no repaint
}

}  // namespace windowdc_test
