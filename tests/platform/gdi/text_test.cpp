// Text: alignment on the baseline, fonts from logical descriptions, extents and metrics.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/dcguards.h"
#include "support/canvas.h"

using owl::TColor;
using owl::TPoint;
using owl::TRect;
using owl::TSize;
using zt::test::Canvas;

namespace {

LOGFONTA Describe(const char* face, LONG height, LONG weight = FW_NORMAL) {
    LOGFONTA font;
    font.lfHeight = height;
    font.lfWeight = weight;
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

}  // namespace

// "H" has no descender: on a baseline alignment its ink ends just above the point's y.
TEST(Text, AlignmentPlacesTheTextAroundThePoint) {
    struct Case {
        const char* name;
        UINT align;
        int inkBottom;  // expected bottom of the ink box; -1: checked through the metrics
    };
    const Case cases[] = {
        {"baseline", TA_BASELINE | TA_LEFT, 100},
        {"baseline centre", TA_BASELINE | TA_CENTER, 100},
        {"baseline right", TA_BASELINE | TA_RIGHT, 100},
        {"top", TA_TOP | TA_LEFT, -1},
        {"bottom", TA_BOTTOM | TA_LEFT, -1},
    };
    owl::TFont font("Arial", -40);
    for (const auto& c : cases) {
        Canvas canvas(300, 200);
        auto& dc = canvas.Dc();
        dc.SelectObject(font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(c.align);
        TEXTMETRICA metrics;
        ASSERT_TRUE(dc.GetTextMetrics(metrics));
        const TSize extent = dc.GetTextExtent("HHH");
        ASSERT_TRUE(dc.TextOut(150, 100, "HHH"));
        const auto box = canvas.InkBox();
        ASSERT_TRUE(box) << c.name;
        int expectedBottom = c.inkBottom;
        if ((c.align & TA_BASELINE) == TA_TOP)
            expectedBottom = 100 + metrics.tmAscent;
        else if ((c.align & TA_BASELINE) == TA_BOTTOM)
            expectedBottom = 100 - metrics.tmDescent;
        EXPECT_NEAR(box->bottom, expectedBottom, 1) << c.name;
        // Cap height of Arial is 0.716 em.
        EXPECT_NEAR(box->Height(), 0.716 * 40, 1.5) << c.name;
        const int inkMiddle = (box->left + box->right) / 2;
        switch (c.align & TA_CENTER) {
        case TA_CENTER:
            EXPECT_NEAR(inkMiddle, 150, 2) << c.name;
            break;
        case TA_RIGHT:
            EXPECT_NEAR(box->right, 150, 4) << c.name;
            break;
        default:
            EXPECT_NEAR(box->left, 150, 4) << c.name;
            break;
        }
        EXPECT_NEAR(box->Width(), extent.cx, 8) << c.name;
    }
}

TEST(Text, BaselineAlignmentHoldsUnderAPageMapping) {
    // Page units onto the screen at a quarter: the baseline at y = 400 units is pixel 100.
    Canvas canvas(300, 200);
    auto& dc = canvas.Dc();
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(TSize(4, 4));
    dc.SetViewportExt(TSize(1, 1));
    owl::TFont font("Times New Roman", -160);  // 40 pixels
    dc.SelectObject(font);
    dc.SetTextAlign(TA_BASELINE);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(200, 400, "EH");
    const auto box = canvas.InkBox();
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->bottom, 100, 1);
    EXPECT_NEAR(box->left, 50, 3);
    EXPECT_NEAR(box->Height(), 0.662 * 40, 1.5);  // cap height of Times
}

TEST(Text, HeightsNegativeForTheEmPositiveForTheCell) {
    Canvas canvas(10, 10);
    auto& dc = canvas.Dc();
    for (int height : {-12, -50, -529, 20, 100}) {
        owl::TFont font(Describe("Arial", height));
        EXPECT_EQ(font.GetObject().lfHeight, height);  // the description is kept as given
        owl::TSelectGuard<HFONT> selected(dc, static_cast<HFONT>(font));
        TEXTMETRICA metrics;
        ASSERT_TRUE(dc.GetTextMetrics(metrics));
        if (height < 0) {
            EXPECT_NEAR(metrics.tmHeight - metrics.tmInternalLeading, -height, 1) << height;
        } else {
            EXPECT_NEAR(metrics.tmHeight, height, 1) << height;
        }
        EXPECT_NEAR(dc.GetTextExtent("x").cy, metrics.tmHeight, 1) << height;
    }
    // A height read from a damaged file is held to a size a font can have.
    owl::TFont wild(Describe("Arial", -2147483647));
    owl::TSelectGuard<HFONT> selected(dc, static_cast<HFONT>(wild));
    TEXTMETRICA metrics;
    ASSERT_TRUE(dc.GetTextMetrics(metrics));
    EXPECT_GT(metrics.tmHeight, 10000);  // Arial's cell is 1.15 em
    EXPECT_LT(metrics.tmHeight, 12000);
}

// The Windows faces resolve to metric-compatible fonts: their widths are the published ones.
TEST(Text, FacesResolveToMetricCompatibleFonts) {
    struct Case {
        const char* face;
        LONG weight;
        int widthOfHello;  // at an em of 1000 units
    };
    const Case cases[] = {
        {"Times New Roman", FW_NORMAL, 2222},  // H 722, e 444, l 278, l 278, o 500
        {"Arial", FW_NORMAL, 2278},            // H 722, e 556, l 222, l 222, o 556
        {"MS Shell Dlg", FW_NORMAL, 2278},
        {"Arial", FW_BOLD, 2445},  // H 722, e 556, l 278, l 278, o 611
    };
    Canvas canvas(10, 10);
    auto& dc = canvas.Dc();
    for (const auto& c : cases) {
        owl::TFont font(Describe(c.face, -1000, c.weight));
        owl::TSelectGuard<HFONT> selected(dc, static_cast<HFONT>(font));
        EXPECT_NEAR(dc.GetTextExtent("Hello").cx, c.widthOfHello, 10) << c.face << " " << c.weight;
    }
}

TEST(Text, ItalicUnderlineAndEscapementShowOnThePicture) {
    auto inkOf = [](LOGFONTA description) {
        Canvas canvas(200, 200);
        owl::TFont font(description);
        canvas.Dc().SelectObject(font);
        canvas.Dc().SetTextAlign(TA_BASELINE);
        canvas.Dc().TextOut(100, 100, "IIII");
        return canvas.InkBox().value_or(TRect());
    };
    const LOGFONTA plain = Describe("Arial", -30);
    const TRect upright = inkOf(plain);

    LOGFONTA underlined = plain;
    underlined.lfUnderline = 1;
    EXPECT_GT(inkOf(underlined).bottom, upright.bottom);  // the line runs under the baseline

    LOGFONTA italic = plain;
    italic.lfItalic = 1;
    EXPECT_GT(inkOf(italic).Width(), upright.Width());  // slanted strokes reach further

    LOGFONTA rotated = plain;
    rotated.lfEscapement = 900;  // a quarter turn anticlockwise: the text runs upwards
    const TRect up = inkOf(rotated);
    EXPECT_NEAR(up.Height(), upright.Width(), 2);
    EXPECT_NEAR(up.bottom, 100, 4);  // less the side bearing of the first I
    EXPECT_LE(up.right, 101);
}

TEST(Text, OpaqueBackgroundFillsTheCellAndTransparentDoesNot) {
    for (int mode : {OPAQUE, TRANSPARENT}) {
        Canvas canvas(100, 50, TColor(0, 0, 255));
        auto& dc = canvas.Dc();
        owl::TFont font("Arial", -20);
        dc.SelectObject(font);
        dc.SetBkMode(mode);
        dc.SetBkColor(TColor(255, 255, 0));
        dc.TextOut(10, 10, ".");
        const int filled = canvas.CountPixels([](TColor c) { return c == TColor(255, 255, 0); });
        if (mode == OPAQUE) {
            EXPECT_GT(filled, 50);
        } else {
            EXPECT_EQ(filled, 0);
        }
    }
}

TEST(Text, ExtTextOutClipsToItsRectangle) {
    Canvas canvas(200, 60);
    auto& dc = canvas.Dc();
    owl::TFont font("Arial", -40);
    dc.SelectObject(font);
    dc.SetBkMode(TRANSPARENT);
    const TRect clip(10, 0, 40, 60);
    dc.ExtTextOut(10, 5, ETO_CLIPPED, &clip, "MMMMM");
    const auto box = canvas.InkBox();
    ASSERT_TRUE(box);
    EXPECT_GE(box->left, 10);
    EXPECT_LE(box->right, 40);

    // An opaque rectangle is filled with the background colour first, text or not.
    const TRect band(100, 10, 180, 50);
    dc.SetBkColor(TColor(0, 255, 0));
    dc.ExtTextOut(100, 10, ETO_OPAQUE | ETO_CLIPPED, &band, "", 0);
    EXPECT_EQ(canvas.BoxOf([](TColor c) { return c == TColor(0, 255, 0); }), band);
}

TEST(Text, JustificationSpreadsTheExtraOverTheBreaks) {
    Canvas canvas(400, 60);
    auto& dc = canvas.Dc();
    owl::TFont font("Arial", -20);
    dc.SelectObject(font);
    const int plain = dc.GetTextExtent("a b c").cx;
    dc.SetTextJustification(31, 2);
    EXPECT_EQ(dc.GetTextExtent("a b c").cx, plain + 31);
    dc.SetTextAlign(TA_BASELINE);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(10, 40, "a b c");
    const auto box = canvas.InkBox();
    ASSERT_TRUE(box);
    EXPECT_GT(box->Width(), plain + 20);
    dc.SetTextJustification(0, 0);
    EXPECT_EQ(dc.GetTextExtent("a b c").cx, plain);
}

TEST(Text, UpdateCurrentPositionMovesOnAfterEachText) {
    Canvas canvas(200, 60);
    auto& dc = canvas.Dc();
    owl::TFont font("Arial", -20);
    dc.SelectObject(font);
    dc.SetTextAlign(TA_UPDATECP | TA_BASELINE);
    dc.MoveTo(10, 40);
    const int width = dc.GetTextExtent("ab").cx;
    dc.TextOut(0, 0, "ab");
    EXPECT_EQ(dc.GetCurrentPosition(), TPoint(10 + width, 40));
}
