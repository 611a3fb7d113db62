// Mapping modes: page units (1/50 mm) onto the screen, the printer and back.
#include <gtest/gtest.h>

#include "platform/gdi/dcguards.h"
#include "support/canvas.h"

using owl::TPoint;
using owl::TRect;
using owl::TSize;
using zt::test::Canvas;

namespace {

struct MappedPoint {
    TPoint logical;
    TPoint device;
};

// An A4 page (10500 x 14850 page units) at real size on a 96-dpi screen: 794 x 1123 pixels,
// scrolled by (30, 40) pixels.
void MapA4Anisotropic(owl::TDC& dc) {
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(TSize(10500, 14850));
    dc.SetViewportExt(TSize(794, 1123));
    dc.SetViewportOrg(TPoint(-30, -40));
}

}  // namespace

TEST(Mapping, AnisotropicPageUnitsMapBothWays) {
    Canvas canvas(10, 10);
    auto& dc = canvas.Dc();
    MapA4Anisotropic(dc);
    const MappedPoint cases[] = {
        {{0, 0}, {-30, -40}},       {{10500, 14850}, {764, 1083}},
        {{5250, 7425}, {367, 522}},  // 396.999.. - 30 and 561.5 - 40 (halves round away from zero)
        {{1270, 1270}, {66, 56}},    // one inch: 96.03 and 96.04 pixels
        {{-500, 100}, {-68, -32}},
    };
    for (const auto& c : cases) {
        TPoint p = c.logical;
        ASSERT_TRUE(dc.LPtoDP(&p));
        EXPECT_EQ(p, c.device) << c.logical.x << "," << c.logical.y;
        // Back to page units, within the rounding of one device pixel (about 13 page units).
        ASSERT_TRUE(dc.DPtoLP(&p));
        EXPECT_NEAR(p.x, c.logical.x, 7) << c.logical.x;
        EXPECT_NEAR(p.y, c.logical.y, 7) << c.logical.y;
    }
    TPoint devicePoints[] = {{0, 0}, {794, 1123}};
    ASSERT_TRUE(dc.DPtoLP(devicePoints, 2));
    EXPECT_EQ(devicePoints[0], TPoint(397, 529));
    EXPECT_EQ(devicePoints[1], TPoint(10897, 15379));
}

TEST(Mapping, IsotropicKeepsTheSmallerScaleOnBothAxes) {
    Canvas canvas(10, 10);
    auto& dc = canvas.Dc();
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(TSize(10500, 14850));
    dc.SetViewportExt(TSize(794, 1123));
    EXPECT_EQ(dc.GetViewportExt(), TSize(794, 1123));  // the A4 page at real size stays as asked

    dc.SetViewportExt(TSize(2000, 1123));  // too wide: x takes y's scale
    EXPECT_EQ(dc.GetViewportExt(), TSize(794, 1123));
    dc.SetViewportExt(TSize(794, -5000));  // too tall, y upwards: y takes x's scale, keeps its sign
    EXPECT_EQ(dc.GetViewportExt(), TSize(794, -1123));
}

TEST(Mapping, TextModeIgnoresExtentsAndOriginsShift) {
    Canvas canvas(10, 10);
    auto& dc = canvas.Dc();
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    dc.SetWindowExt(TSize(100, 100));
    dc.SetViewportExt(TSize(5, 5));
    dc.SetWindowOrg(TPoint(10, 20));
    dc.SetViewportOrg(TPoint(1, 2));
    TPoint p(15, 25);
    dc.LPtoDP(&p);
    EXPECT_EQ(p, TPoint(6, 7));
    TRect r(10, 20, 30, 40);
    dc.LPtoDP(r);
    EXPECT_EQ(r, TRect(1, 2, 21, 22));
}

TEST(Mapping, PrinterPageMapsFiftyUnitsPerMillimetre) {
    // A 300-dpi printer, 2480 x 3508 pixels on 210 x 297 mm, mapped as the printed page is.
    Canvas canvas(10, 10);
    auto& dc = canvas.Dc();
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(TSize(210 * 50, 297 * 50));
    dc.SetViewportExt(TSize(2480, 3508));
    TPoint corner(10500, 14850);
    dc.LPtoDP(&corner);
    EXPECT_EQ(corner, TPoint(2480, 3508));
    TPoint pixel(236, 236);  // 20 mm at 300 dpi is 236.2 pixels
    dc.DPtoLP(&pixel);
    EXPECT_EQ(pixel, TPoint(999, 999));
}

TEST(Mapping, DrawingFollowsTheMapping) {
    Canvas canvas(100, 100);
    auto& dc = canvas.Dc();
    // Ten logical units to a pixel, y upwards from the bottom left corner.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(TSize(1000, 1000));
    dc.SetViewportExt(TSize(100, -100));
    dc.SetViewportOrg(TPoint(0, 100));
    owl::TBrush black(owl::TColor::Black);
    dc.FillRect(TRect(100, 300, 400, 200), black);
    EXPECT_EQ(canvas.InkBox(), TRect(10, 70, 40, 80));
}

TEST(Mapping, DeviceCapabilitiesOfAMemoryPicture) {
    Canvas canvas(960, 480);
    auto& dc = canvas.Dc();
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 960);
    EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 480);
    EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 254);  // ten inches
    EXPECT_EQ(dc.GetDeviceCaps(VERTSIZE), 127);
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASDISPLAY);
}

TEST(Mapping, MetricModeUsesTheDeviceSize) {
    Canvas canvas(960, 480);
    auto& dc = canvas.Dc();
    dc.SetMapMode(MM_LOMETRIC);  // 0.1 mm, y upwards
    TPoint p(254, -254);         // one inch right, one inch down
    dc.LPtoDP(&p);
    EXPECT_EQ(p, TPoint(96, 96));
}

TEST(Mapping, StateGuardPutsTheWholeMappingBack) {
    Canvas canvas(10, 10);
    auto& dc = canvas.Dc();
    MapA4Anisotropic(dc);
    {
        owl::TDCStateGuard guard(dc);
        dc.SetMapMode(MM_TEXT);
        dc.SetViewportOrg(TPoint(0, 0));
    }
    EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
    EXPECT_EQ(dc.GetWindowExt(), TSize(10500, 14850));
    EXPECT_EQ(dc.GetViewportExt(), TSize(794, 1123));
    EXPECT_EQ(dc.GetViewportOrg(), TPoint(-30, -40));
}

// Each setter of the mapping hands back the old value; extents take effect only in the two
// scalable modes, and a zero extent is refused there.
TEST(Mapping, SettersGiveTheOldValueAndExtentsFollowTheMode) {
    using ExtentSetter = bool (owl::TDC::*)(const TSize&, TSize*);
    using ExtentGetter = TSize (owl::TDC::*)() const;
    const std::pair<ExtentSetter, ExtentGetter> extents[] = {
        {&owl::TDC::SetWindowExt, &owl::TDC::GetWindowExt},
        {&owl::TDC::SetViewportExt, &owl::TDC::GetViewportExt},
    };
    for (const auto& [set, get] : extents) {
        Canvas canvas(10, 10);
        auto& dc = canvas.Dc();
        TSize old;
        EXPECT_TRUE((dc.*set)(TSize(7, 9), &old));  // MM_TEXT: accepted and ignored
        EXPECT_EQ((dc.*get)(), TSize(1, 1));
        dc.SetMapMode(MM_ANISOTROPIC);
        EXPECT_TRUE((dc.*set)(TSize(7, 9), &old));
        EXPECT_TRUE((dc.*set)(TSize(3, 4), &old));
        EXPECT_EQ(old, TSize(7, 9));
        EXPECT_FALSE((dc.*set)(TSize(0, 4), nullptr));
        EXPECT_FALSE((dc.*set)(TSize(3, 0), nullptr));
        EXPECT_EQ((dc.*get)(), TSize(3, 4));
    }
    Canvas canvas(10, 10);
    auto& dc = canvas.Dc();
    TPoint old;
    dc.SetWindowOrg(TPoint(5, 6));
    dc.SetWindowOrg(TPoint(-1, 2), &old);
    EXPECT_EQ(old, TPoint(5, 6));
    dc.SetViewportOrg(TPoint(8, 9));
    dc.SetViewportOrg(TPoint(0, 0), &old);
    EXPECT_EQ(old, TPoint(8, 9));
    EXPECT_EQ(dc.GetWindowOrg(), TPoint(-1, 2));
}
