// The music fonts that follow the stave spacing, and the drawing primitives drawn into images
// at the coordinates the layout gives them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "core/appsettings.h"
#include "core/displaysettings.h"
#include "core/font.h"
#include "display/pagewindow.h"
#include "page_window_fixture.h"
#include "platform/dialogs/messagebox.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/clientdc.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/metafiledc.h"
#include "platform/gdi/pen.h"
#include "support/canvas.h"
#include "support/log_capture.h"

using owl::TColor;
using owl::TPoint;
using owl::TRect;

namespace zt::test {
namespace {

// The glyph HeadHeight draws. Its height scales with the font, so the ink on a canvas shows which
// size is selected.
constexpr char kCrotchetHead = 99;

// Reads the description back from GDI, so a test checks the font object itself and not only
// window->fontDescription. EXPECT is used because gtest's ASSERT macros cannot be used in a
// function that returns a value.
LOGFONTA DescriptionOf(HFONT font) {
    LOGFONTA description;
    EXPECT_TRUE(GetLogFont(font, description));
    return description;
}

// Predicate for Canvas::BoxOf. It counts every colour but white, so red, blue and lightened handle
// pixels all fall inside the measured box.
bool NotWhite(TColor c) {
    return c != TColor::White;
}

// A pixel of the picture, whatever mapping its context has now.
TColor DevicePixel(Canvas& canvas, int x, int y) {
    // The guard puts the caller's mapping back on return. Tests check GetMapMode and go on drawing
    // after calling this, so the change must not leak out.
    owl::TDCStateGuard state(canvas.Dc());
    // In MM_TEXT with both origins at zero, a logical point is a device pixel. An origin left by
    // the page mapping would otherwise shift the pixel that is read.
    canvas.Dc().SetMapMode(MM_TEXT);
    canvas.Dc().SetViewportOrg(TPoint(0, 0));
    canvas.Dc().SetWindowOrg(TPoint(0, 0));
    return canvas.Dc().GetPixel(x, y);
}

// The fixture starts at a stave spacing of 100, and the settings text makes the grace font 60
// percent of the normal one. The expected heights below rest on both numbers.
class MusicFonts : public PageWindowFixture {
protected:
    MusicFonts() : PageWindowFixture("Display { GraceFontSize 60 }") {}
};

TEST_F(MusicFonts, TheFontsFollowTheStaveSpacingAndTheGraceSize) {
    const LOGFONTA music = DescriptionOf(window->musicFont);
    // 100 x -5.29 = -529. The grace font is 60 percent of that, -317.4, cut to -317.
    EXPECT_EQ(music.lfHeight, -529);
    EXPECT_EQ(DescriptionOf(window->graceMusicFont).lfHeight, -317);
    EXPECT_EQ(window->fontDescription.lfHeight, -317);  // the font made last
    EXPECT_STREQ(music.lfFaceName, "ZTW Symbols");
    EXPECT_EQ(music.lfCharSet, SYMBOL_CHARSET);
    EXPECT_EQ(music.lfWeight, 100);
    EXPECT_EQ(music.lfQuality, PROOF_QUALITY);
    EXPECT_EQ(music.lfPitchAndFamily, VARIABLE_PITCH);

    // The fonts are built again explicitly after the width changes. The grace height is then 60
    // percent of about -317, which is cut to -190.
    world.context.SetWidth(60);
    window->BuildMusicFonts();
    EXPECT_EQ(DescriptionOf(window->musicFont).lfHeight, -317);  // trunc(60 x -5.29)
    EXPECT_EQ(DescriptionOf(window->graceMusicFont).lfHeight, -190);
}

// SetMusicFontSize takes a factor of the normal size and returns the new font. The factor must not
// reach fontDescription, or each further call would scale an already scaled height.
TEST_F(MusicFonts, AResizedMusicFontLeavesTheDescriptionAtTheNormalSize) {
    const HFONT grace = window->graceMusicFont;
    // 0.1 x -529 = -52.9, cut toward zero to -52 rather than rounded to -53.
    EXPECT_EQ(DescriptionOf(window->SetMusicFontSize(0.1)).lfHeight, -52);
    EXPECT_EQ(window->fontDescription.lfHeight, -529);
    EXPECT_EQ(window->graceMusicFont, grace);
    EXPECT_EQ(DescriptionOf(window->SetMusicFontSize(1.0)).lfHeight, -529);
}

// The height in pixels of a crotchet head drawn with the context's current font.
int HeadHeight(owl::TDC& dc, Canvas& canvas) {
    // Wipes the whole 400 by 400 canvas first, so that InkBox measures only the head about to be
    // drawn and not one from an earlier call. The context passed in must be the canvas's own.
    owl::TBrush white(TColor::White);
    dc.FillRect(TRect(0, 0, 400, 400), white);
    DrawMusicChar(dc, kCrotchetHead, TPoint(100, 300));
    const auto ink = canvas.InkBox();
    return ink ? ink->Height() : 0;
}

// A font still selected in a context must not be freed. SetMusicFontSize therefore replaces
// window->musicFont at once, while the old handle has to live until EndDraw has taken it out of
// the context.
TEST_F(MusicFonts, AFontReplacedDuringADrawingPassStaysUsableUntilThePassEnds) {
    world.context.SetWidth(40);
    window->BuildMusicFonts();
    Canvas canvas(400, 400);
    auto& dc = canvas.Dc();
    // Taken before StartDraw, because EndDraw must bring back exactly this font, background mode
    // and text alignment.
    const HFONT before = dc.GetCurrentFont();
    const int bkMode = dc.GetBkMode();
    const UINT align = dc.GetTextAlign();

    window->StartDraw(dc);
    // This handle is kept because window->musicFont points to other fonts after the resizes below,
    // while the context goes back to this one.
    const HFONT normal = window->musicFont;
    EXPECT_EQ(dc.GetCurrentFont(), normal);
    EXPECT_EQ(dc.GetTextAlign(), TA_BASELINE);
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
    const int full = HeadHeight(dc, canvas);
    EXPECT_NEAR(full, 43, 3);  // 1.08 stave spacings
    {
        // A display object draws one glyph small and puts the font back with a guard.
        owl::TSelectGuard<HFONT> small(dc, window->SetMusicFontSize(0.25));
        // A quarter of the size gives a head of about 11 pixels, well under half of 43.
        EXPECT_LT(HeadHeight(dc, canvas), full / 2);
    }
    // The window now has another font of normal size, but the context still holds the first one.
    // Equal head heights show that the replaced font can still draw.
    window->SetMusicFontSize(1.0);
    EXPECT_EQ(dc.GetCurrentFont(), normal);
    EXPECT_EQ(HeadHeight(dc, canvas), full);
    window->EndDraw(dc);

    EXPECT_EQ(dc.GetCurrentFont(), before);
    EXPECT_EQ(dc.GetBkMode(), bkMode);
    EXPECT_EQ(dc.GetTextAlign(), align);
    // Only a live font fills this in. The lookup is expected to fail, so the contents are not
    // read.
    LOGFONTA gone;
    EXPECT_FALSE(GetLogFont(normal, gone)) << "the replaced font is freed when the pass ends";
}

// Unlike a pass on an ordinary canvas, EndDraw does not put the earlier font back for the metafile
// target. The music font stays selected in the picture.
TEST_F(MusicFonts, AMetafilePassEndsWithTheMusicFontSelected) {
    world.context.SetDrawTarget(zt::kMetafileTarget);
    owl::TMetaFileDC picture("", owl::TSize(21000, 29700));
    window->StartDraw(picture);
    window->EndDraw(picture);
    EXPECT_EQ(picture.GetCurrentFont(), window->musicFont);
}

TEST_F(MusicFonts, DrawingWithoutAMusicFontSaysSoAndLeavesTheContextAlone) {
    // Takes the handle out of the window without freeing it. It is put back at the end of the
    // test, so the window has its own font again before the fixture is torn down.
    const HFONT font = std::exchange(window->musicFont, nullptr);
    std::vector<std::string> shown;
    // Answers message boxes with IDOK while it is in scope, so no real box waits for a user, and
    // records what each one says.
    owl::TMessageBoxDriverScope driver([&](const owl::TMessageBoxRequest& box) {
        shown.push_back(box.caption + ": " + box.text);
        return IDOK;
    });
    Canvas canvas(10, 10);
    const HFONT before = canvas.Dc().GetCurrentFont();
    window->StartDraw(canvas.Dc());
    window->EndDraw(canvas.Dc());
    EXPECT_EQ(canvas.Dc().GetCurrentFont(), before);
    // Comparing the whole list also proves that the message appears once: EndDraw must not repeat
    // what StartDraw has reported.
    EXPECT_EQ(shown, std::vector<std::string>{"Zentavo: Error selecting MusicFont. It is not yet initialised"});
    window->musicFont = font;
}

// Builds the expected size by hand from a font already in page units, then checks that MeasureText
// converts the points itself and adds the spacing to the width only.
TEST_F(MusicFonts, TitlesAreMeasuredInPointsPlusOneStaveSpacing) {
    Canvas canvas(10, 10);
    LOGFONTA title{};
    title.lfHeight = 12;  // points
    SetFaceName(title, "Arial");
    const zt::Font font(title);

    LOGFONTA inUnits = title;
    // A page unit is 1/1270 inch and a point 1/72 inch, so 12 points are 211.67 units, rounded to
    // 212. GDI reads a negative height as character height, without the internal leading.
    inUnits.lfHeight = -212;  // 12 x 1270 / 72
    owl::TFont reference(inUnits);
    canvas.Dc().SelectObject(reference);
    const owl::TSize expected = canvas.Dc().GetTextExtent("Violin");
    // The reference font must be out of the context before the next lines record its state, since
    // that state is what MeasureText has to restore.
    canvas.Dc().RestoreFont();

    const HFONT before = canvas.Dc().GetCurrentFont();
    const UINT align = canvas.Dc().GetTextAlign();
    // The extra 100 is the fixture's stave spacing.
    EXPECT_EQ(window->MeasureText(canvas.Dc(), &font, "Violin"), owl::TSize(expected.cx + 100, expected.cy));
    EXPECT_EQ(canvas.Dc().GetCurrentFont(), before);
    EXPECT_EQ(canvas.Dc().GetTextAlign(), align);

    // An IFont that is not a zt::Font has no description to measure with. The call must return an
    // empty size and write a log line instead of failing.
    struct OtherFont : IFont {};
    OtherFont other;
    LogCapture log;
    EXPECT_EQ(window->MeasureText(canvas.Dc(), &other, "Violin"), owl::TSize(0, 0));
    EXPECT_NE(log.Text().find(" converting to Font"), std::string::npos);
}

TEST(LightenColor, MovesEachPartTowardWhite) {
    struct Case {
        COLORREF colour;
        double f;
        COLORREF want;
    };
    for (const Case& c : {Case{RGB(255, 0, 0), 0.8, RGB(255, 204, 204)}, Case{RGB(0, 0, 0), 0.5, RGB(127, 127, 127)},
                          Case{RGB(10, 20, 30), 0.0, RGB(10, 20, 30)}, Case{RGB(10, 20, 30), 1.5, RGB(255, 255, 255)},
                          Case{RGB(10, 20, 30), -1.0, RGB(10, 20, 30)}}) {
        EXPECT_EQ(LightenColor(c.colour, c.f), c.want) << c.f;
    }
}

class Primitives : public PageWindowFixture {
protected:
    // Page units drawn one to a pixel.
    Canvas canvas{500, 400};
    // A reference into canvas, so it must stay declared after it: members are initialised in the
    // order of declaration.
    owl::TDC& dc = canvas.Dc();
    bool InkAt(int x, int y) { return IsInk(dc.GetPixel(x, y)); }
};

// With a period of 30 each dash is 20 long with a gap of 10. Dashes start at 0, 30 and 60; one at
// 90 would reach 110, past the end at 100, so it is left out.
TEST_F(Primitives, DashesAreTwoThirdsOfThePeriodAndNoneRunsPastTheEnd) {
    // The same line is drawn from either end. The pattern must be counted from the left both
    // times, or the dashes would sit elsewhere in the second run.
    for (auto [from, to] : {std::pair{0, 100}, std::pair{100, 0}}) {
        // The line starts 10 pixels in, so ink before its start or after its end would land on the
        // canvas and be caught.
        Canvas line(120, 10);
        window->DrawDashedLine(line.Dc(), from + 10, 5, to + 10, 1, RGB(0, 0, 0), 30);
        for (int x = 0; x < 120; ++x) {
            const int u = x - 10;
            const bool dash = (u >= 0 && u < 20) || (u >= 30 && u < 50) || (u >= 60 && u < 80);
            EXPECT_EQ(IsInk(line.Dc().GetPixel(x, 5)), dash) << "x " << u << " from " << from;
        }
    }
}

TEST_F(Primitives, ABarLineIsAFilledBarAndAHairlineKeepsAThinOneVisible) {
    // The width is centred on x: 10 around 50 fills 45 to 55.
    window->DrawBarLine(dc, 50, 10, 90, 10);
    EXPECT_EQ(canvas.InkBox(), TRect(45, 10, 55, 90));

    Canvas thin(100, 100);
    window->DrawBarLine(thin.Dc(), 50, 10, 90, 0);
    EXPECT_EQ(thin.InkBox(), TRect(50, 10, 51, 90));
    // With the setting off, a bar of no width has no area and leaves no ink. With it on, as above,
    // the hairline makes it one pixel wide.
    world.context.GetAppSettings()->verticalLineFix = false;
    Canvas bare(100, 100);
    window->DrawBarLine(bare.Dc(), 50, 10, 90, 0);
    EXPECT_EQ(bare.InkBox(), std::nullopt);
}

// Bars stepped 201 units apart, so that x falls on every part of a pixel in turn, at 0.0756
// pixels a unit (96 dpi, zoom 1): each bar of one width is as wide as every other, on the
// screen and on paper, and the page mapping is left as it was.
TEST_F(Primitives, ABarLineIsAsWideWhereverItFalls) {
    struct Case {
        int width;
        int pixels;
    };
    for (int target : {zt::kScreenTarget, zt::kPrinterTarget}) {
        world.context.SetDrawTarget(target);
        // Widths are rounded to whole pixels but never below one: 5 units are 0.38 pixels and give
        // 1, 20 are 1.51 and give 2, 50 are 3.78 and give 4.
        for (const Case& c : {Case{5, 1}, Case{12, 1}, Case{20, 2}, Case{50, 4}}) {
            Canvas page(700, 100);
            auto& d = page.Dc();
            d.SetMapMode(MM_ANISOTROPIC);
            d.SetWindowExt(owl::TSize(10000, 10000));
            d.SetViewportExt(owl::TSize(756, 756));
            std::vector<int> widths;
            for (int i = 0; i < 40; ++i) {
                // 201 units are 15.2 pixels, so each bar starts about a fifth of a pixel further
                // into its pixel than the one before. The last, at 7939, falls near pixel 600 and
                // still fits the canvas.
                const int x = 100 + 201 * i;
                window->DrawBarLine(d, x, 0, 1000, c.width);
                // Finds the bar's own pixel through the context's mapping. This only works because
                // DrawBarLine has put the page mapping back.
                TPoint at(x, 500);
                d.LPtoDP(&at, 1);
                widths.push_back(page.InkRunThrough(at.x, at.y));
            }
            EXPECT_EQ(widths, std::vector<int>(widths.size(), c.pixels))
                << "target " << target << ", width " << c.width;
            EXPECT_EQ(d.GetMapMode(), MM_ANISOTROPIC);
            EXPECT_EQ(d.GetWindowExt(), owl::TSize(10000, 10000));
            EXPECT_EQ(d.GetViewportExt(), owl::TSize(756, 756));
        }
    }
}

// A handle marks its object at every zoom: a small filled square while a note head is no
// bigger, and once the head is bigger a frame round it that leaves the head to be read.
TEST_F(Primitives, AHandleMarksItsObjectAtEveryZoomAndOnlyOnTheScreen) {
    // Page units are 1/1270 inch, so 96 dpi gives 96 / 1270 = 192 / 2540 pixels a unit at zoom 1.
    const double pixelsPerUnit = 192 / 2540.0;
    {
        world.context.SetZoom(1.0);
        world.context.SetWidth(40);  // a stave spacing of three pixels
        Canvas screen(300, 300);
        window->DrawHandle(screen.Dc(), 1000, 1000, false);
        // 1000 units are 75.6 pixels, so the centre is pixel 76 and the square covers 73 to 79.
        const int c = static_cast<int>(std::lround(1000 * pixelsPerUnit));
        EXPECT_EQ(screen.BoxOf(NotWhite), TRect(c - 3, c - 3, c + 3, c + 3));
        EXPECT_EQ(screen.Dc().GetMapMode(), MM_ISOTROPIC);                // the page mapping is back
        EXPECT_EQ(DevicePixel(screen, c, c), TColor(255, 0, 0));          // the handle colour
        EXPECT_EQ(DevicePixel(screen, c - 3, c), TColor(255, 204, 204));  // its lightened edge
        window->DrawHandle(screen.Dc(), 1000, 1000, true);
        EXPECT_EQ(DevicePixel(screen, c, c), TColor(0, 0, 255));  // highlighted
    }
    // A spacing of 100 units is 7.6 pixels at zoom 1 and 45.4 at zoom 6, which is large enough for
    // the frame form at each zoom tried here.
    world.context.SetWidth(100);
    for (double zoom : {1.0, 3.0, 6.0}) {
        world.context.SetZoom(zoom);
        Canvas screen(800, 800);
        window->DrawHandle(screen.Dc(), 1000, 1000, true);
        const int c = static_cast<int>(std::lround(1000 * pixelsPerUnit * zoom));
        const double spacing = world.context.GetWidth() * pixelsPerUnit * zoom;
        const auto box = screen.BoxOf(NotWhite);
        ASSERT_TRUE(box) << zoom;
        // Left plus right is twice the centre, so a tolerance of 2 allows the frame to be one
        // pixel off.
        EXPECT_NEAR(box->left + box->right, 2 * c, 2) << zoom << ": centred on the point";
        EXPECT_NEAR(box->top + box->bottom, 2 * c, 2) << zoom;
        EXPECT_GE(box->Width(), 1.3 * spacing + 2) << zoom << ": wider than a note head";
        EXPECT_GE(box->Height(), 1.3 * spacing + 2) << zoom;
        EXPECT_EQ(DevicePixel(screen, c, c), TColor(255, 255, 255)) << zoom << ": the head inside stays as it is";
        EXPECT_EQ(DevicePixel(screen, box->left, c), TColor(0, 0, 255)) << zoom << ": highlighted";
        EXPECT_EQ(screen.Dc().GetMapMode(), MM_ISOTROPIC) << zoom;
    }
    for (int target : {zt::kPrinterTarget, zt::kMetafileTarget}) {
        world.context.SetDrawTarget(target);
        Canvas page(300, 300);
        // The page mapping is set before the handle here, so the checks below can tell whether
        // DrawHandle changed it even though it draws nothing.
        window->SetWorld(page.Dc());
        const owl::TSize extent = page.Dc().GetWindowExt();
        window->DrawHandle(page.Dc(), 1000, 1000, true);
        EXPECT_EQ(page.BoxOf(NotWhite), std::nullopt) << target;
        // Objects drawn after the handle still land where the page puts them.
        EXPECT_EQ(page.Dc().GetMapMode(), MM_ANISOTROPIC) << target;
        EXPECT_EQ(page.Dc().GetWindowExt(), extent) << target;
    }
}

TEST_F(Primitives, AMetafilePictureOfThePageHasNoHandlesAndKeepsThePageMapping) {
    world.context.SetDrawTarget(zt::kMetafileTarget);
    // Records one page picture and returns it as SVG text, where a colour can be searched for. The
    // mapping is checked after the handle and before the bar, because the bar depends on it.
    auto pictureWith = [&](bool handle, bool blueBar) {
        owl::TMetaFileDC picture("", owl::TSize(21000, 29700));
        window->SetWorld(picture);
        if (handle) window->DrawHandle(picture, 5000, 5000, true);  // the highlight colour, blue
        // The page is 10500 by 14850 units on a picture of 21000 by 29700, so one unit is two
        // picture units and the far corner must map to the full size.
        EXPECT_EQ(picture.GetWindowExt(), owl::TSize(10500, 14850));
        TPoint corner(10500, 14850);
        picture.LPtoDP(&corner, 1);
        EXPECT_EQ(corner, TPoint(21000, 29700));
        if (blueBar) {
            owl::TBrush blue(TColor(0, 0, 255));
            picture.FillRect(TRect(1000, 1000, 2000, 2000), blue);
        }
        return picture.Close().GetSvg();
    };
    EXPECT_EQ(pictureWith(true, false).find("#0000ff"), std::string::npos);
    // The control case: without it, the check above would also pass if the SVG wrote blue in some
    // other way.
    EXPECT_NE(pictureWith(true, true).find("#0000ff"), std::string::npos);  // blue would show
}

// XOR drawing is its own inverse, so drawing a shape a second time erases it. Each shape must
// therefore be repeated with the same coordinates.
TEST_F(Primitives, FeedbackDrawnTwiceLeavesThePictureAsItWas) {
    // Over a pattern, a restore that simply painted white would be noticed. The second canvas gets
    // the same pattern and is never drawn on.
    canvas.FillWithPattern();
    Canvas original(500, 400);
    original.FillWithPattern();
    auto same = [&] {
        // Every third pixel in each direction is enough to notice a line and keeps the number of
        // slow GetPixel calls down.
        for (int y = 0; y < 400; y += 3)
            for (int x = 0; x < 500; x += 3)
                if (dc.GetPixel(x, y) != original.Dc().GetPixel(x, y)) return false;
        return true;
    };
    // Saved because a raster operation left in the context would make later ordinary drawing
    // combine with the picture instead of covering it.
    const int rop = dc.GetROP2();
    const int bkMode = dc.GetBkMode();
    const HPEN pen = dc.GetCurrentPen();
    window->DrawXorLine(dc, 10, 10, 400, 300);
    EXPECT_FALSE(same());
    window->DrawXorLine(dc, 10, 10, 400, 300);
    EXPECT_TRUE(same());
    window->DrawXorRect(dc, TRect(20, 30, 200, 250));
    window->DrawXorDottedLine(dc, TRect(5, 390, 490, 20));
    EXPECT_FALSE(same());
    window->DrawXorDottedLine(dc, TRect(5, 390, 490, 20));
    window->DrawXorRect(dc, TRect(20, 30, 200, 250));
    EXPECT_TRUE(same());
    EXPECT_EQ(dc.GetROP2(), rop);
    EXPECT_EQ(dc.GetBkMode(), bkMode);
    EXPECT_EQ(dc.GetCurrentPen(), pen);
}

TEST_F(Primitives, ATupletBracketLeavesItsMiddleOpen) {
    // The ends are at y 50 and the bar runs ten lower, at y 60. The hooks join the two, so they
    // are tested halfway, at y 55.
    window->DrawTupletBracket(dc, RGB(0, 0, 0), 10, 50, 110, 50, 50, 0, 10, 0);
    EXPECT_TRUE(InkAt(10, 55));   // left hook
    EXPECT_TRUE(InkAt(110, 55));  // right hook
    EXPECT_TRUE(InkAt(40, 60));
    EXPECT_TRUE(InkAt(80, 60));
    EXPECT_FALSE(InkAt(60, 60));  // room for the number
    const auto ink = canvas.InkBox();
    ASSERT_TRUE(ink);
    EXPECT_EQ(ink->top, 50);
    EXPECT_LE(ink->bottom, 62);
}

TEST_F(Primitives, ACurveIsACrescentBetweenItsEnds) {
    // The chord lies at y 100 and the arch rises 40 to y 60. A thickness of 10 spreads the ink
    // there from 55 to 65, which is why the ink box must begin at 55.
    window->DrawCurve(dc, RGB(0, 0, 0), 20, 100, 220, 100, -40, 10, 1.8);
    EXPECT_TRUE(InkAt(120, 60));  // the arch's top, between -45 and -35
    EXPECT_FALSE(InkAt(120, 50));
    EXPECT_FALSE(InkAt(120, 80));  // hollow below it
    EXPECT_TRUE(InkAt(30, 90));    // near the ends it is thin and close to the chord
    EXPECT_FALSE(InkAt(30, 80));
    const auto ink = canvas.InkBox();
    ASSERT_TRUE(ink);
    EXPECT_NEAR(ink->left, 20, 1);
    EXPECT_NEAR(ink->right, 220, 1);
    EXPECT_NEAR(ink->top, 55, 1);

    Canvas clipped(500, 400);
    // The same curve, limited to a rectangle that starts at x 130, so the left half of the arch
    // must be missing.
    window->DrawCurveInRect(clipped.Dc(), RGB(0, 0, 0), 20, 100, 220, 100, 130, 0, 400, 200, -40, 10, 1.8);
    const auto right = clipped.InkBox();
    ASSERT_TRUE(right);
    EXPECT_GE(right->left, 130);

    // An accuracy of zero must draw nothing at all.
    world.context.GetDisplaySettings()->CurveAccuracy = 0;
    Canvas none(500, 400);
    window->DrawCurve(none.Dc(), RGB(0, 0, 0), 20, 100, 220, 100, -40, 10, 1.8);
    EXPECT_EQ(none.InkBox(), std::nullopt);
}

TEST_F(Primitives, ATupletCurveIsOpenOverTheGapEitherWay) {
    // The gap can be made with or without clip regions, depending on this setting. Both ways must
    // leave the same stretch open.
    for (int useClipRegions : {0, 1}) {
        world.context.GetAppSettings()->useClipRegions = useClipRegions;
        Canvas page(500, 300);
        // Page units at real size: 1000 units are 75.6 pixels.
        window->DrawTupletCurve(page.Dc(), RGB(0, 0, 0), 1000, 3000, 5000, 3000, 2500, 3500, -500, 60, 1.8);
        // Searches device rows 150 to 240, which hold the whole arch: its ends are at y 3000,
        // pixel 227, and its top near y 2500, pixel 189.
        auto inkBetween = [&](int from, int to) {
            for (int x = from; x < to; ++x)
                for (int y = 150; y < 240; ++y)
                    if (IsInk(DevicePixel(page, x, y))) return true;
            return false;
        };
        EXPECT_TRUE(inkBetween(80, 185)) << useClipRegions;    // 1000 .. 2450
        EXPECT_FALSE(inkBetween(192, 262)) << useClipRegions;  // 2550 .. 3450
        EXPECT_TRUE(inkBetween(270, 375)) << useClipRegions;   // 3550 .. 4950
        EXPECT_EQ(page.Dc().GetMapMode(), MM_ISOTROPIC);

        Canvas past(500, 300);
        // The gap from 500 to 5500 covers the whole curve from 1000 to 5000, so neither side has
        // anything left to draw.
        window->DrawTupletCurve(past.Dc(), RGB(0, 0, 0), 1000, 3000, 5000, 3000, 500, 5500, -500, 60, 1.8);
        // At most the end pixel of the curve, where it touches the clip region's edge.
        EXPECT_LE(past.CountInk(), 2) << useClipRegions;
    }
}

TEST_F(Primitives, BeamBarsStackAwayFromTheNotes) {
    // The bars are filled with the context's current brush, so the test selects a black one first.
    owl::TBrush black(TColor::Black);
    dc.SelectObject(black);
    // Stems up: bars of s/2 below the beam line, 3s/4 apart, shifted right by half a head.
    window->DrawBeamLines(dc, 0, 100, 400, 100, 2, 0, 400, 1);
    // With a spacing of 100 the bars cover y 100 to 150 and 175 to 225. The samples hit the first
    // bar, the gap and the second bar.
    EXPECT_TRUE(InkAt(200, 120));
    EXPECT_FALSE(InkAt(200, 160));
    EXPECT_TRUE(InkAt(200, 190));
    EXPECT_FALSE(InkAt(30, 120));
    EXPECT_TRUE(InkAt(450, 120));

    Canvas down(500, 400);
    down.Dc().SelectObject(black);
    // Stems down mirrors both directions: the bars stack upward from y 300, and the shift goes
    // left, so x 40 is inked although the beam starts at 100.
    window->DrawBeamLines(down.Dc(), 100, 300, 500, 300, 2, 100, 500, 0);
    EXPECT_TRUE(IsInk(down.Dc().GetPixel(200, 280)));
    EXPECT_FALSE(IsInk(down.Dc().GetPixel(200, 240)));
    EXPECT_TRUE(IsInk(down.Dc().GetPixel(200, 210)));
    EXPECT_TRUE(IsInk(down.Dc().GetPixel(40, 280)));

    Canvas nothing(100, 100);
    // First a beam whose two ends share one x, then a bar whose start and end are the same.
    // Neither has any length, so no ink may appear.
    window->DrawBeamLines(nothing.Dc(), 0, 50, 0, 50, 2, 0, 100, 1);
    window->DrawBeamLines(nothing.Dc(), 0, 50, 100, 50, 2, 30, 30, 1);
    EXPECT_EQ(nothing.InkBox(), std::nullopt);
}

TEST_F(Primitives, TheStemPenThinsAsTheThicknessSettingGrows) {
    struct Case {
        int setting;
        int pixels;  // pen width x 4; the thinnest pen is one pixel
    };
    // Setting 1 gives 5 units, 2 gives 2, and 3 and 5 give 1. Setting 6 falls to the thinnest pen,
    // while zero and negative values act like 1.
    for (const Case& c : {Case{1, 20}, Case{2, 8}, Case{3, 4}, Case{5, 4}, Case{6, 1}, Case{0, 20}, Case{-2, 20}}) {
        world.context.GetDisplaySettings()->StemLineThickness = c.setting;
        Canvas page(2000, 1400);
        auto& d = page.Dc();
        // Four pixels a unit separates a pen of one unit, 4 pixels wide, from the thinnest pen,
        // which stays at one pixel whatever the scale.
        d.SetMapMode(MM_ANISOTROPIC);
        d.SetWindowExt(owl::TSize(1, 1));
        d.SetViewportExt(owl::TSize(4, 4));
        window->DrawBeamStem(d, 0, 0, 400, 0, 200, 300, 1, RGB(0, 0, 0));
        const auto ink = page.InkBox();
        ASSERT_TRUE(ink) << c.setting;
        EXPECT_NEAR(ink->Width(), c.pixels, 1) << c.setting;
        // From the beam line down to a tenth of a spacing short of the note.
        EXPECT_NEAR(ink->bottom, 290 * 4, 12) << c.setting;
        EXPECT_LT(ink->top, 12) << c.setting;
    }
}

// Draws the primitives together for a person to look at. The only check is that the PNG could be
// written to the working directory.
TEST_F(Primitives, APictureOfThePrimitives) {
    Canvas page(600, 400);
    auto& d = page.Dc();
    owl::TBrush black(TColor::Black);
    d.SelectObject(black);
    window->DrawBarLine(d, 20, 50, 250, 6);
    window->DrawDashedLine(d, 40, 30, 560, 3, RGB(0, 0, 0), 30);
    window->DrawTupletBracket(d, RGB(0, 0, 0), 60, 80, 300, 60, 170, 0, 15, 1);
    window->DrawCurve(d, RGB(0, 0, 0), 60, 200, 300, 180, -60, 8, 1.8);
    window->DrawCurve(d, RGB(0, 0, 0), 60, 220, 300, 220, 50, 8, 1.98);
    window->DrawBeamLines(d, 320, 120, 560, 80, 3, 320, 560, 1);
    for (int x : {320, 440, 560}) window->DrawBeamStem(d, 320, 120, 560, 80, x, 330, 1, RGB(0, 0, 0));
    // Drawn last because DrawHandle works in page units and leaves the page mapping on the
    // context, while everything above is placed one unit to a pixel.
    window->DrawHandle(d, 1000, 4000, true);
    EXPECT_TRUE(page.Bitmap().SaveAsPng((std::filesystem::current_path() / "page_window_primitives.png").string()));
}

}  // namespace
}  // namespace zt::test
