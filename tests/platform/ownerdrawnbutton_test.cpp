// A push button made in code with the owner-drawn style: it shows only its own painting, and
// clicks reach the parent as commands.
#include <gtest/gtest.h>

#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/kit/button.h"
#include "platform/kit/windowtester.h"

namespace {

using owl::TColor;

class GreenButton : public owl::TButton {
public:
    GreenButton(owl::TWindow* parent, int id) : owl::TButton(parent, id) {
        SetPlacement(owl::TRect(5, 5, 35, 25));
        SetStyle(WS_CHILD | WS_VISIBLE | BS_OWNERDRAW);
    }
    void Paint(owl::TDC& dc, bool, owl::TRect&) override {
        dc.FillRect(GetClientRect(), owl::TBrush(TColor(0, 180, 0)));
    }
};

TEST(OwnerDrawnButton, ShowsItsPaintingAtItsPlaceAndSendsClicks) {
    owl::TWindow frame(nullptr, "frame");
    GreenButton button(&frame, 77);
    int clicks = 0;
    frame.SetCommandHandler(77, [&] { ++clicks; });
    owl::TWindowTester tester(button);
    EXPECT_EQ(tester.ShownPixel(0, 0), TColor::Black);  // nothing before it is made

    ASSERT_TRUE(frame.Create());
    frame.Show(SW_SHOW);
    EXPECT_EQ(button.GetWindowRect(), owl::TRect(5, 5, 35, 25));
    EXPECT_EQ(button.GetText(), "");

    owl::TWindowTester mouse(button);
    mouse.PressMouse(owl::TPoint(10, 10));
    // Held down, it still shows only its own painting, edges included.
    for (const owl::TPoint p : {owl::TPoint(0, 0), owl::TPoint(15, 10), owl::TPoint(29, 19)})
        EXPECT_EQ(mouse.ShownPixel(p.x, p.y), TColor(0, 180, 0)) << p.x << "," << p.y;
    EXPECT_EQ(mouse.ShownPixel(30, 20), TColor::Black);  // outside the button
    EXPECT_EQ(clicks, 0);
    mouse.ReleaseMouse(owl::TPoint(10, 10));
    EXPECT_EQ(clicks, 1);

    // Released outside, the press is no click.
    mouse.PressMouse(owl::TPoint(10, 10));
    mouse.ReleaseMouse(owl::TPoint(100, 100));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
