// The colour control: bound to its dialog control by window class, it shows its colour in a
// thin frame and shows a new colour at once.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "dlg/colourcontrol.h"
#include "platform/gdi/clientdc.h"
#include "platform/kit/dialog.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "support/canvas.h"

namespace colourcontrol_test {

using namespace owl;
using zt::dlg::TColourControl;

// Shows a colour control inside a small dialog built from a template in code, and reads its pixels
// back to check what was painted. Painting arrives through window messages, so the tests pump
// messages until the expected colour appears instead of reading it straight after a change. Two
// further tests use the control without running the dialog: one calls its Paint on an off-screen
// canvas, the other sets a colour before a window exists.
const TColor kRed(255, 0, 0);
const TColor kBlue(0, 0, 255);

constexpr TControlTemplate kControls[] = {
    CustomControl("ColourControl", 3540, 4, 4, 40, 20),
    DefPushButton("OK", IDOK, 4, 30, 38, 14),
};
constexpr TDialogTemplate kDialog{903, "Colour", 0, 0, 60, 50, "MS Shell Dlg", 8, WS_CAPTION, kControls};

class ColourDlg : public TDialog {
public:
    ColourDlg() : TDialog(nullptr, kDialog) {}
    // Takes the dialog as its parent and starts red, the colour the first pixel check waits for.
    TColourControl colour{this, RGB(255, 0, 0)};
};

// Pumps messages until the condition holds or ten seconds have passed. The condition is asked once
// more at the end, so one that comes true with the last pump still counts.
template <class Done>
bool PumpUntil(Done done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < limit) {
        TDialogTester::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

TColor Pixel(TWindow& window, int x, int y) {
    return TClientDC(window).GetPixel(x, y);
}

TEST(ColourControl, PaintsItsColourInAFrameAndRepaintsANewColour) {
    ColourDlg dialog;
    TDialogDriverScope driver([&](TDialog& d) {
        TColourControl& c = dialog.colour;
        ASSERT_TRUE(c.IsCreated());
        EXPECT_EQ(c.GetId(), 3540);
        EXPECT_EQ(c.GetWindowClassName(), "ColourControl");
        const TRect r = c.GetClientRect();
        // More than four pixels each way leaves room for the frame, the pixels just inside it and
        // a separate middle.
        ASSERT_GT(r.Width(), 4);
        ASSERT_GT(r.Height(), 4);
        const int midX = r.Width() / 2;
        const int midY = r.Height() / 2;
        ASSERT_TRUE(PumpUntil([&] { return Pixel(c, midX, midY) == kRed; }));
        // A one-pixel frame in the current pen (black) round the colour.
        for (const TPoint p : {TPoint(0, 0), TPoint(r.right - 1, r.bottom - 1), TPoint(midX, 0), TPoint(0, midY)})
            EXPECT_EQ(Pixel(c, p.x, p.y), TColor::Black) << p.x << "," << p.y;
        // The pixels diagonally inside two opposite corners already have the fill colour, which
        // limits the frame to one pixel.
        EXPECT_EQ(Pixel(c, 1, 1), kRed);
        EXPECT_EQ(Pixel(c, r.right - 2, r.bottom - 2), kRed);

        c.SetColour(RGB(0, 0, 255));
        EXPECT_EQ(c.GetColour(), RGB(0, 0, 255));
        EXPECT_TRUE(PumpUntil([&] { return Pixel(c, midX, midY) == kBlue; }));
        EXPECT_EQ(Pixel(c, 1, 1), kBlue);
        EXPECT_EQ(Pixel(c, 0, 0), TColor::Black);

        // A repaint of a part inside keeps the frame on the control's edges only.
        c.SetColour(RGB(255, 0, 0));
        ASSERT_TRUE(PumpUntil([&] { return Pixel(c, midX, midY) == kRed; }));
        // The rectangle starts inside the frame and ends before the middle. A frame drawn round
        // the area being repainted, not round the control, would blacken its corners; right and
        // bottom are exclusive, hence the -1 in the points below.
        c.InvalidateRect(TRect(2, 2, midX, midY), true);
        c.UpdateWindow();
        TDialogTester::Pump();
        for (const TPoint p : {TPoint(2, 2), TPoint(midX - 1, 2), TPoint(2, midY - 1), TPoint(midX - 1, midY - 1)})
            EXPECT_EQ(Pixel(c, p.x, p.y), kRed) << p.x << "," << p.y;
        EXPECT_EQ(Pixel(c, 0, 0), TColor::Black);
        TDialogTester(d).Press(IDOK);
    });
    EXPECT_EQ(dialog.Execute(), IDOK);
}

TEST(ColourControl, PaintLeavesTheBrushAsItFoundIt) {
    ColourDlg dialog;
    zt::test::Canvas canvas(20, 10);
    TDC& dc = canvas.Dc();
    // The canvas's brush is noted first, because Paint has to put back whatever it selects into a
    // device context it was handed.
    const HBRUSH before = dc.GetCurrentBrush();
    TRect area(0, 0, 20, 10);
    dialog.colour.Paint(dc, true, area);
    EXPECT_EQ(dc.GetCurrentBrush(), before);
}

TEST(ColourControl, SettingAColourBeforeTheWindowExistsIsKept) {
    ColourDlg dialog;
    // No Execute has run, so the control has to hold the colour itself and cannot rely on a
    // window.
    dialog.colour.SetColour(RGB(1, 2, 3));
    EXPECT_EQ(dialog.colour.GetColour(), RGB(1, 2, 3));
}

}  // namespace colourcontrol_test
