// The recording device context: each drawing call's ink as the box that a raster picture of
// the same call inks (a glyph's outline, not its text cell), and a line as its ends and width.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "platform/gdi/dcguards.h"
#include "platform/gdi/inkrecorder.h"
#include "support/canvas.h"

using owl::TColor;
using owl::TInkMark;
using owl::TPoint;
using zt::test::Canvas;

namespace {

LOGFONTA RecorderFont(const char* face, LONG height, BYTE charSet = ANSI_CHARSET) {
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfCharSet = charSet;
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

void DrawText(owl::TDC& dc, const LOGFONTA& description, const char* text) {
    owl::TFont font(description);
    owl::TSelectGuard<HFONT> selected(dc, static_cast<HFONT>(font));
    owl::TTextAlignGuard align(dc, TA_BASELINE);
    owl::TBkModeGuard background(dc, TRANSPARENT);
    dc.TextOut(150, 260, text, static_cast<int>(std::strlen(text)));
}

struct InkCase {
    const char* name;
    std::function<void(owl::TDC&)> draw;
    TInkMark::Shape shape;
};

const InkCase kCases[] = {
    {"a black note head", [](owl::TDC& dc) { DrawText(dc, RecorderFont("ZTW Symbols", -220, SYMBOL_CHARSET), "c"); },
     TInkMark::Shape::Text},
    {"a sharp reaching left of its origin",
     [](owl::TDC& dc) { DrawText(dc, RecorderFont("ZTW Symbols", -220, SYMBOL_CHARSET), "\x6d"); },
     TInkMark::Shape::Text},
    {"a treble clef far above and below its cell",
     [](owl::TDC& dc) { DrawText(dc, RecorderFont("ZTW Symbols", -120, SYMBOL_CHARSET), "&"); },
     TInkMark::Shape::Text},
    {"a word of lower-case letters", [](owl::TDC& dc) { DrawText(dc, RecorderFont("Times New Roman", -90), "sun"); },
     TInkMark::Shape::Text},
    {"a wide pen's stem",
     [](owl::TDC& dc) {
         owl::TPen pen(TColor::Black, 9);
         owl::TSelectGuard<HPEN> selected(dc, static_cast<HPEN>(pen));
         dc.MoveTo(120, 60);
         dc.LineTo(120, 250);
     },
     TInkMark::Shape::Line},
    {"a filled beam",
     [](owl::TDC& dc) {
         const TPoint points[] = {{40, 120}, {300, 60}, {300, 100}, {40, 160}};
         owl::TBrush brush(TColor::Black);
         owl::TSelectGuard<HBRUSH> selected(dc, static_cast<HBRUSH>(brush));
         dc.Polygon(points, 4);
     },
     TInkMark::Shape::Outline},
};

}  // namespace

// Drawn on a picture and on the recorder alike, each call's recorded box is the picture's ink
// box, within the two pixels that smoothing adds round an outline.
TEST(InkRecordingDC, RecordsTheBoxThatEachCallInks) {
    for (const InkCase& call : kCases) {
        SCOPED_TRACE(call.name);
        Canvas canvas(400, 400);
        call.draw(canvas.Dc());
        const auto ink = canvas.BoxOf([](TColor c) { return c != TColor::White; });
        ASSERT_TRUE(ink);

        owl::TInkRecordingDC recorder(8, 8, 50);
        call.draw(recorder);
        const auto marks = recorder.TakeMarks();
        ASSERT_EQ(marks.size(), 1u);
        const TInkMark& mark = marks.front();
        EXPECT_EQ(mark.shape, call.shape);
        EXPECT_NEAR(mark.left, ink->left, 2.5);
        EXPECT_NEAR(mark.top, ink->top, 2.5);
        EXPECT_NEAR(mark.right, ink->right, 2.5);
        EXPECT_NEAR(mark.bottom, ink->bottom, 2.5);
        EXPECT_TRUE(recorder.TakeMarks().empty()) << "taken marks stay taken";
    }
}

// What a layout check needs besides the box: a text's characters and font kind, a line's
// ends and pen, and whether the ink shows at all (white and inverting drawing do not).
TEST(InkRecordingDC, KeepsTextLineEndsAndWhetherTheInkShows) {
    owl::TInkRecordingDC recorder(210, 297, 50);
    DrawText(recorder, RecorderFont("ZTW Symbols", -220, SYMBOL_CHARSET), "cm");
    {
        owl::TPen pen(TColor::White, 9);
        owl::TSelectGuard<HPEN> selected(recorder, static_cast<HPEN>(pen));
        owl::TRop2Guard inverting(recorder, R2_NOTXORPEN);
        recorder.MoveTo(10, 20);
        recorder.LineTo(110, 70);
    }
    const auto marks = recorder.TakeMarks();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].text, "cm");
    EXPECT_TRUE(marks[0].symbolFont);
    EXPECT_TRUE(marks[0].plain);
    ASSERT_EQ(marks[1].points.size(), 2u);
    EXPECT_DOUBLE_EQ(marks[1].points[0].x, 10);
    EXPECT_DOUBLE_EQ(marks[1].points[1].y, 70);
    EXPECT_DOUBLE_EQ(marks[1].penWidth, 9);
    EXPECT_EQ(marks[1].colour, RGB(255, 255, 255));
    EXPECT_FALSE(marks[1].plain);
}

// A printer of the sheet at the resolution: the page's mapping (page units of 1/50 mm) is one
// to one at 50 pixels to the millimetre.
TEST(InkRecordingDC, AnswersAsAPrinterOfTheSheet) {
    owl::TInkRecordingDC recorder(210, 297, 50);
    EXPECT_EQ(recorder.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(recorder.GetDeviceCaps(HORZRES), 10500);
    EXPECT_EQ(recorder.GetDeviceCaps(VERTRES), 14850);
    EXPECT_EQ(recorder.GetDeviceCaps(HORZSIZE), 210);
    EXPECT_EQ(recorder.GetDeviceCaps(VERTSIZE), 297);
}
