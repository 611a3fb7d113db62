// The generated music fonts drawn through the text path: every code of the glyph table has
// its glyph, the boxes the drawing code relies on hold, and the symbol bytes are never taken
// through a code page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/dcguards.h"
#include "platform/gdi/musicfonts.h"
#include "support/canvas.h"
#include "support/source_tree.h"

using owl::TColor;
using owl::TPoint;
using owl::TRect;
using owl::TSize;
using zt::test::Canvas;

namespace {

// The stave spacing in pixels: a page font of height -529 at spacing 100, drawn one page
// unit to a pixel.
constexpr int kSpacing = 100;
constexpr int kMusicHeight = -529;

LOGFONTA MusicFont(int height, const char* face = "ZTW Symbols") {
    LOGFONTA font;
    font.lfHeight = height;
    font.lfWeight = 100;
    font.lfCharSet = SYMBOL_CHARSET;
    font.lfQuality = PROOF_QUALITY;
    font.lfPitchAndFamily = VARIABLE_PITCH;
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

std::vector<int> GlyphTableCodes() {
    const auto table = zt::test::SourceTree() / "scripts/music-font-glyphs.txt";
    std::ifstream in(table);
    std::vector<int> codes;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string first;
        if (!(words >> first) || first == "kern") continue;
        codes.push_back(std::stoi(first));
    }
    return codes;
}

// The ink box of one glyph drawn with its origin at (ox, oy), in stave spacings with y up.
struct Box {
    double left, right, bottom, top;
};

constexpr int kOriginX = 400;
constexpr int kOriginY = 1100;

std::optional<Box> GlyphBox(int code) {
    Canvas canvas(1500, 1400);
    auto& dc = canvas.Dc();
    owl::TFont font(MusicFont(kMusicHeight));
    dc.SelectObject(font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_BASELINE | TA_LEFT);
    const char glyph = static_cast<char>(code);
    dc.TextOut(kOriginX, kOriginY, &glyph, 1);
    const auto ink = canvas.InkBox();
    if (!ink) return std::nullopt;
    return Box{double(ink->left - kOriginX) / kSpacing, double(ink->right - kOriginX) / kSpacing,
               double(kOriginY - ink->bottom) / kSpacing, double(kOriginY - ink->top) / kSpacing};
}

// Whether a glyph leaves any ink: drawn at a fifth of the page size on a small canvas, so
// that going through the whole table takes a fraction of a second.
bool DrawsInk(int code) {
    Canvas canvas(300, 280);
    auto& dc = canvas.Dc();
    owl::TFont font(MusicFont(kMusicHeight / 5));
    dc.SelectObject(font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_BASELINE | TA_LEFT);
    const char glyph = static_cast<char>(code);
    dc.TextOut(kOriginX / 5, kOriginY / 5, &glyph, 1);
    return canvas.InkBox().has_value();
}

// One glyph drawn at a stave spacing of 100 pixels, for looking at its pixels.
struct DrawnGlyph {
    explicit DrawnGlyph(int code, const char* face = "ZTW Symbols", int height = kMusicHeight) : canvas(1500, 1400) {
        auto& dc = canvas.Dc();
        owl::TFont font(MusicFont(height, face));
        dc.SelectObject(font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(TA_BASELINE | TA_LEFT);
        const char glyph = static_cast<char>(code);
        dc.TextOut(kOriginX, kOriginY, &glyph, 1);
        pixels = canvas.Bitmap().GetPixels();
    }
    // Ink at x, y stave spacings right of and above the origin.
    bool InkAt(double x, double y) const {
        const int px = kOriginX + static_cast<int>(std::lround(x * kSpacing));
        const int py = kOriginY - static_cast<int>(std::lround(y * kSpacing));
        return zt::test::IsInk(pixels[static_cast<std::size_t>(py) * canvas.Bitmap().Width() + px]);
    }
    // The longest run of ink along one pixel row, in stave spacings.
    double WidestRow() const {
        const int width = canvas.Bitmap().Width();
        int widest = 0;
        for (int y = 0; y < canvas.Bitmap().Height(); ++y) {
            int run = 0;
            for (int x = 0; x < width; ++x) {
                run = zt::test::IsInk(pixels[static_cast<std::size_t>(y) * width + x]) ? run + 1 : 0;
                widest = std::max(widest, run);
            }
        }
        return double(widest) / kSpacing;
    }
    Canvas canvas;
    std::vector<TColor> pixels;
};

}  // namespace

TEST(MusicFonts, AreRegisteredFromTheBuild) {
    EXPECT_TRUE(owl::RegisterMusicFonts());
    EXPECT_TRUE(std::filesystem::exists(owl::MusicFontFolder() + "/ZTWSymbols.otf"));
}

TEST(MusicFonts, CrotchetHeadIs130PageUnitsWide) {
    // Page units onto a 96-dpi screen at zoom 1 and at a quarter of it: the head is 1.3 stave
    // spacings wide either way.
    for (int shrink : {1, 4}) {
        Canvas canvas(400, 300);
        auto& dc = canvas.Dc();
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(TSize(shrink, shrink));
        dc.SetViewportExt(TSize(1, 1));
        owl::TFont font(MusicFont(kMusicHeight));
        dc.SelectObject(font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(TA_BASELINE);
        dc.TextOut(100 * shrink, 200 * shrink, "c");  // code 99
        const auto ink = canvas.InkBox();
        ASSERT_TRUE(ink);
        EXPECT_NEAR(ink->Width() * shrink, 130, 1.5 * shrink) << shrink;
        EXPECT_NEAR(ink->left * shrink, 100 * shrink, shrink) << shrink;
        TSize extent;
        ASSERT_TRUE(dc.GetTextExtentPoint32("c", 1, extent));
        EXPECT_NEAR(extent.cx, 130, 1);  // the advance is the head's right edge
    }
}

TEST(MusicFonts, EveryCodeOfTheGlyphTableDrawsAndOthersDrawNothing) {
    const auto codes = GlyphTableCodes();
    ASSERT_GT(codes.size(), 100u);
    for (int code : codes) EXPECT_TRUE(DrawsInk(code)) << "code " << code;
    // Codes without a glyph are empty, never a character of another font nor a missing-glyph box.
    for (int code : {0x00, 0x01, 0x1F, 0x21, 0x41, 0x80, 0xAD, 0xAF, 0xFF})
        EXPECT_FALSE(DrawsInk(code)) << "code " << code;
}

TEST(MusicFonts, GlyphBoxesHoldWhereTheDrawingCodeNeedsThem) {
    struct Case {
        int code;
        const char* what;
        double left, right, bottom, top;  // stave spacings; NAN: not checked
    };
    const double any = std::nan("");
    const Case cases[] = {
        {99, "crotchet head", 0, 1.30, -0.04, 1.04},
        {71, "treble clef", any, any, -1.54, 5.78},
        {52, "time-signature 4", 0, 1.2, 0, 2.0},
        {211, "tuplet 1", any, any, 0, 1.31},
        {180, "brace", any, 0.9, 0, 8.0},
        {101, "dot", 1.575, any, any, any},
        {116, "crotchet rest", 0, any, any, any},
        {149, "Ped.", any, any, 0, any},
    };
    constexpr double tolerance = 0.02 + 1.0 / kSpacing;  // 0.02 s, and the pixel's edge
    for (const auto& c : cases) {
        const auto box = GlyphBox(c.code);
        ASSERT_TRUE(box) << c.what;
        if (!std::isnan(c.left)) {
            EXPECT_NEAR(box->left, c.left, tolerance) << c.what;
        }
        if (!std::isnan(c.right)) {
            EXPECT_NEAR(box->right, c.right, tolerance) << c.what;
        }
        if (!std::isnan(c.bottom)) {
            EXPECT_NEAR(box->bottom, c.bottom, tolerance) << c.what;
        }
        if (!std::isnan(c.top)) {
            EXPECT_NEAR(box->top, c.top, tolerance) << c.what;
        }
    }
    // Pedal and octave marks stay clear of the continuation line, 3 s to the right.
    for (int code : {149, 150, 151}) EXPECT_LE(GlyphBox(code)->right, 2.8 + tolerance) << code;
}

TEST(MusicFonts, DrawnShapesHaveTheirForm) {
    // Record marks (34, 35) are outlined flags and play marks (36, 37) filled ones; "from"
    // marks point right of the pole at 1 s, "to" marks left.
    struct Mark {
        int code;
        bool filled;
        double flagX;  // inside the flag, 0.3 s from the pole
    };
    for (const Mark& m : {Mark{34, false, 1.3}, Mark{35, false, 0.7}, Mark{36, true, 1.3}, Mark{37, true, 0.7}}) {
        const DrawnGlyph glyph(m.code);
        EXPECT_EQ(glyph.InkAt(m.flagX, 2.5), m.filled) << m.code;
        EXPECT_TRUE(glyph.InkAt(m.flagX, 2.8)) << m.code;       // the flag's edge
        EXPECT_FALSE(glyph.InkAt(2 - m.flagX, 2.5)) << m.code;  // nothing on the other side
    }
    // The arpeggio stands upright: a tall, narrow wavy line.
    const auto arpeggio = GlyphBox(146);
    ASSERT_TRUE(arpeggio);
    EXPECT_GT(arpeggio->top - arpeggio->bottom, 3.5);
    EXPECT_LT(arpeggio->right - arpeggio->left, 1.0);
    // The brace keeps a stroke that reads at 8 s: its thickest part is wider than a tenth of
    // a spacing per 8 s of height.
    EXPECT_GT(DrawnGlyph(180).WidestRow(), 0.3);
    // The finger dot is solid where the string runs through it.
    const DrawnGlyph dot(0xFE, "ZTW Guitar Tabs", -300);
    const double axis = 0.301 * 3, middle = 0.30 * 3;  // the em is 3 spacings here
    for (double dx : {-0.2, -0.05, 0.0, 0.05, 0.2}) EXPECT_TRUE(dot.InkAt(axis + dx, middle)) << dx;
}

// Bytes 0x80-0x9F differ between Latin-1 and code page 1252; a symbol font must draw its own.
TEST(MusicFonts, SymbolBytesDrawTheirOwnGlyphs) {
    const auto rf = GlyphBox(0x82);
    const auto downBow = GlyphBox(0xA0);
    const auto treble = GlyphBox('G');
    ASSERT_TRUE(rf);
    ASSERT_TRUE(downBow);
    ASSERT_TRUE(treble);
    EXPECT_NEAR(treble->top, 5.78, 0.03);
}

TEST(MusicFonts, GuitarTabStringsRunThroughTheCell) {
    Canvas canvas(300, 300);
    auto& dc = canvas.Dc();
    owl::TFont font(MusicFont(-100, "ZTW Guitar Tabs"));
    dc.SelectObject(font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_BASELINE);
    dc.TextOut(100, 200, "\xB3", 1);  // a plain string
    const auto string = canvas.InkBox();
    ASSERT_TRUE(string);
    EXPECT_NEAR((string->left + string->right) / 2.0, 100 + 30.1, 1.5);  // the axis at 0.301 em
    EXPECT_NEAR(string->top, 200 - 94, 1.5);
    EXPECT_NEAR(string->bottom, 200 + 25, 1.5);

    Canvas nut(300, 300);
    nut.Dc().SelectObject(font);
    nut.Dc().SetTextAlign(TA_BASELINE);
    nut.Dc().SetBkMode(TRANSPARENT);
    nut.Dc().TextOut(100, 200, "\xD5", 1);  // the start of the nut line
    EXPECT_TRUE(nut.InkBox());

    // The finger dot keeps the string running through it.
    Canvas dot(300, 300);
    dot.Dc().SelectObject(font);
    dot.Dc().SetTextAlign(TA_BASELINE);
    dot.Dc().SetBkMode(TRANSPARENT);
    dot.Dc().TextOut(100, 200, "\xFE", 1);
    const auto finger = dot.InkBox();
    ASSERT_TRUE(finger);
    EXPECT_EQ(finger->top, string->top);
    EXPECT_EQ(finger->bottom, string->bottom);
    EXPECT_GT(finger->Width(), 3 * string->Width());
}

// A picture of every code of the music font at its place in a 16-column table, for a person
// to compare with the glyph table.
TEST(MusicFonts, WritesAPictureOfEveryCode) {
    constexpr int cell = 90;
    Canvas canvas(16 * cell, 14 * cell);
    auto& dc = canvas.Dc();
    owl::TFont music(MusicFont(-106));  // stave spacing 20 pixels
    owl::TFont label("Arial", -11);
    owl::TPen grid(TColor::LtGray, 0);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectObject(grid);
    dc.SelectStockObject(NULL_BRUSH);
    for (int code = 0x20; code <= 0xFF; ++code) {
        const int x = ((code - 0x20) % 16) * cell;
        const int y = ((code - 0x20) / 16) * cell;
        dc.Rectangle(x, y, x + cell + 1, y + cell + 1);
        dc.MoveTo(x + 20, y + cell - 25);  // the baseline
        dc.LineTo(x + cell - 5, y + cell - 25);
        {
            owl::TSelectGuard<HFONT> font(dc, static_cast<HFONT>(label));
            owl::TTextAlignGuard align(dc, TA_TOP | TA_LEFT);
            const std::string text = std::to_string(code);
            dc.TextOut(x + 3, y + 2, text.c_str());
        }
        owl::TSelectGuard<HFONT> font(dc, static_cast<HFONT>(music));
        owl::TTextAlignGuard align(dc, TA_BASELINE | TA_LEFT);
        const char glyph = static_cast<char>(code);
        dc.TextOut(x + 30, y + cell - 25, &glyph, 1);
    }
    const auto path = std::filesystem::current_path() / "music-font-table.png";
    EXPECT_TRUE(canvas.Bitmap().SaveAsPng(path.string()));
    EXPECT_TRUE(std::filesystem::exists(path));
}

namespace {

// Where the drawing code puts a glyph's origin, in stave spacings above the stave's bottom
// line, for a picture of each glyph in its place.
double OriginAboveBottomLine(int code) {
    if (code >= 48 && code <= 57) return 2;  // a numerator, on the middle line
    if (code == 69 || (code >= 72 && code <= 112))
        return 1.5;                            // heads and what goes with them: a note on the middle line
    if (code == 113 || code == 115) return 3;  // semibreve rests hang from the fourth line
    if (code == 114 || code == 126) return 2;
    if (code == 130 || code == 131 || (code >= 161 && code <= 171) || code == 149)
        return -2.5;             // dynamics and the pedal below the stave
    if (code == 182) return 2;   // the bracket's top end: the bar ends on the top line, 2 s above the origin
    if (code == 183) return -2;  // and its bottom end, on the bottom line
    if (code == 180) return 0;   // the brace, from the bottom line up, as if the staves touched
    if (code >= 130) return 5;   // ornaments, tuplet digits and marks above it
    return 0;
}

void DrawStave(owl::TDC& dc, int left, int right, int bottomLine, int spacing) {
    for (int line = 0; line < 5; ++line) {
        dc.MoveTo(left, bottomLine - line * spacing);
        dc.LineTo(right, bottomLine - line * spacing);
    }
}

void Label(owl::TDC& dc, int x, int y, const std::string& text) {
    owl::TFont label("Arial", -11);
    owl::TSelectGuard<HFONT> font(dc, static_cast<HFONT>(label));
    owl::TTextAlignGuard align(dc, TA_TOP | TA_LEFT);
    dc.TextOut(x, y, text.c_str());
}

void DrawGlyph(owl::TDC& dc, const owl::TFont& font, int x, int y, int code) {
    owl::TSelectGuard<HFONT> select(dc, static_cast<HFONT>(font));
    owl::TTextAlignGuard align(dc, TA_BASELINE | TA_LEFT);
    const char glyph = static_cast<char>(code);
    dc.TextOut(x, y, &glyph, 1);
}

std::filesystem::path PicturePath(const std::string& name) {
    std::filesystem::create_directories("screenshots");
    return std::filesystem::current_path() / "screenshots" / name;
}

}  // namespace

// The arms of neighbouring fret-line cells overlap; drawn in grey, the overlap must look like
// the rest of the line, not darker where the half-covered edge pixels are laid twice. Symbols
// in another colour still cover what lies under them.
TEST(MusicFonts, OverlappingSymbolsDrawAsOneInk) {
    Canvas canvas(200, 100);
    auto& dc = canvas.Dc();
    owl::TFont tabs(MusicFont(-22, "ZTW Guitar Tabs"));  // an em of 22 pixels: strokes of 1.7
    dc.SelectObject(tabs);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_BASELINE | TA_LEFT);
    dc.SetTextColor(TColor(0x80, 0x80, 0x80));
    constexpr int pitch = 27;  // columns 4/9 s apart at s = 60
    dc.TextOut(40, 50, "\xC4", 1);
    dc.TextOut(40 + pitch, 50, "\xC4", 1);
    const auto pixels = canvas.Bitmap().GetPixels();
    const auto column = [&](int x) {
        std::vector<int> shades;
        for (int y = 30; y < 50; ++y) shades.push_back(pixels[static_cast<std::size_t>(y) * 200 + x].Red());
        return shades;
    };
    const int alone = 40 + static_cast<int>(0.301 * 22) - 12;  // on the first arm only
    const int overlap = 60;                                    // where both arms lie (58.2 to 62)
    const auto single = column(alone), both = column(overlap);
    ASSERT_NE(std::count(single.begin(), single.end(), 255), 20) << "no line at the test column";
    for (std::size_t i = 0; i < single.size(); ++i) EXPECT_NEAR(both[i], single[i], 2) << "row " << i;

    // Ink of another colour is covered as usual: a red head hides the black line under it.
    Canvas head(300, 300);
    owl::TPen line(TColor::Black, 4);
    head.Dc().SelectObject(line);
    head.Dc().MoveTo(0, 150);
    head.Dc().LineTo(300, 150);
    owl::TFont music(MusicFont(kMusicHeight));
    head.Dc().SelectObject(music);
    head.Dc().SetBkMode(TRANSPARENT);
    head.Dc().SetTextAlign(TA_BASELINE | TA_LEFT);
    head.Dc().SetTextColor(TColor(255, 0, 0));
    head.Dc().TextOut(100, 200, "c", 1);  // a crotchet head centred on the line
    const TColor middle = head.Bitmap().GetPixels()[150 * 300 + 165];
    EXPECT_EQ(middle, TColor(255, 0, 0));
}

// A page draws each symbol from a picture kept for its glyphs, size, colour and place within
// a pixel: the same head a quarter pixel on, in another colour or under a clip must still
// come out as drawn there.
TEST(MusicFonts, SymbolsKeepTheirPlaceColourAndClipWhenDrawnAgain) {
    Canvas canvas(400, 160);
    auto& dc = canvas.Dc();
    // Four logical units a pixel, so that heads can stand a quarter pixel apart.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(TSize(4, 4));
    dc.SetViewportExt(TSize(1, 1));
    owl::TFont music(MusicFont(-4 * 40));
    dc.SelectObject(music);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_BASELINE | TA_LEFT);
    // Heads 40 pixels and a quarter pixel apart: the fifth lies one whole pixel further on
    // than the first and must be its picture moved by that.
    for (int i = 0; i < 8; ++i) dc.TextOut(4 * (20 + 40 * i) + i, 4 * 60, "c", 1);
    const auto pixels = canvas.Bitmap().GetPixels();
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * 400 + x]; };
    for (int i = 0; i < 4; ++i) {
        for (int y = 30; y < 70; ++y) {
            for (int x = 15 + 40 * i; x < 55 + 40 * i; ++x)
                ASSERT_EQ(at(x, y), at(x + 161, y)) << "head " << i << " at " << x << ", " << y;
        }
    }

    // The same head and place in another colour is drawn in that colour.
    dc.SetTextColor(TColor(255, 0, 0));
    dc.TextOut(4 * 20, 4 * 130, "c", 1);
    dc.SetTextColor(TColor::Black);
    dc.TextOut(4 * 60, 4 * 130, "c", 1);
    EXPECT_EQ(at(20 + 6, 124), TColor::White) << "drawn before the second round";
    const auto redAndBlack = canvas.Bitmap().GetPixels();
    EXPECT_EQ(redAndBlack[125 * 400 + 26], TColor(255, 0, 0));
    EXPECT_EQ(redAndBlack[125 * 400 + 66], TColor::Black);

    // Under a clip only the part inside it is inked.
    dc.IntersectClipRect(owl::TRect(4 * 100, 4 * 100, 4 * 106, 4 * 160));
    dc.TextOut(4 * 100, 4 * 130, "c", 1);
    const auto clipped = canvas.Bitmap().GetPixels();
    EXPECT_EQ(clipped[125 * 400 + 103], TColor::Black);
    for (int y = 100; y < 160; ++y) {
        for (int x = 106; x < 130; ++x) ASSERT_EQ(clipped[static_cast<std::size_t>(y) * 400 + x], TColor::White);
    }
}

// Every glyph of the glyph table on a stave at the place its origin takes in a score, a page
// of 4 x 12 cells a picture, for a person to look at shapes, sizes and places.
TEST(MusicFonts, WritesEveryGlyphOnAStave) {
    constexpr int s = 16;  // the stave spacing in pixels
    constexpr int columns = 12, rows = 4;
    constexpr int cellWidth = 6 * s, cellHeight = 15 * s;
    const auto codes = GlyphTableCodes();
    ASSERT_FALSE(codes.empty());
    owl::TFont music(MusicFont(-(529 * s + 50) / 100));
    owl::TPen staffPen(TColor(0x80, 0x80, 0x80), 0);
    for (std::size_t first = 0, page = 1; first < codes.size(); first += columns * rows, ++page) {
        Canvas canvas(columns * cellWidth, rows * cellHeight);
        auto& dc = canvas.Dc();
        dc.SetBkMode(TRANSPARENT);
        owl::TSelectGuard<HPEN> pen(dc, static_cast<HPEN>(staffPen));
        for (std::size_t i = first; i < codes.size() && i < first + columns * rows; ++i) {
            const int x = static_cast<int>((i - first) % columns) * cellWidth;
            const int y = static_cast<int>((i - first) / columns) * cellHeight;
            const int bottomLine = y + 10 * s;
            DrawStave(dc, x + 2, x + cellWidth - 2, bottomLine, s);
            Label(dc, x + 2, y + 1, std::to_string(codes[i]));
            const int originY = bottomLine - static_cast<int>(std::lround(OriginAboveBottomLine(codes[i]) * s));
            DrawGlyph(dc, music, x + 2 * s, originY, codes[i]);
        }
        const auto path = PicturePath("music-font-stave-" + std::to_string(page) + ".png");
        EXPECT_TRUE(canvas.Bitmap().SaveAsPng(path.string())) << path;
    }
}

// The brace joining two staves at three sizes, sized as the drawing code sizes it (its 8 s
// span the upper stave's top line to the lower one's bottom line), and the bracket's ends.
TEST(MusicFonts, WritesTheBraceAndBracketOnAGrandStave) {
    Canvas canvas(900, 420);
    auto& dc = canvas.Dc();
    dc.SetBkMode(TRANSPARENT);
    int x = 20;
    for (int s : {6, 10, 16}) {
        const int gap = 3 * s;                // between the staves
        const int bottom = 60 + 8 * s + gap;  // the lower stave's bottom line
        const int span = 8 * s + gap;
        owl::TFont brace(MusicFont(-(529 * span + 400) / 800));
        DrawStave(dc, x + 2 * s, x + 14 * s, bottom - 4 * s - gap, s);
        DrawStave(dc, x + 2 * s, x + 14 * s, bottom, s);
        DrawGlyph(dc, brace, x, bottom, 180);
        owl::TFont music(MusicFont(-(529 * s + 50) / 100));
        const int bracketX = x + 16 * s;
        DrawStave(dc, bracketX + 2 * s, bracketX + 8 * s, bottom - 4 * s - gap, s);
        DrawStave(dc, bracketX + 2 * s, bracketX + 8 * s, bottom, s);
        owl::TBrush bar(TColor::Black);
        dc.FillRect(owl::TRect(bracketX, bottom - span, bracketX + s / 2, bottom), bar);
        DrawGlyph(dc, music, bracketX, bottom - span + 2 * s, 182);
        DrawGlyph(dc, music, bracketX, bottom + 2 * s, 183);
        x += 26 * s;
    }
    EXPECT_TRUE(canvas.Bitmap().SaveAsPng(PicturePath("music-font-brace.png").string()));
}

namespace {

// A chord diagram as the drawing code sets it: one character alone in each cell, rows s/3
// apart, columns 4/9 s apart, in a font whose em is s/3 + 2.
void DrawChord(owl::TDC& dc, int left, int top, int s, const std::vector<std::string>& lines) {
    owl::TFont tabs(MusicFont(-(s / 3 + 2), "ZTW Guitar Tabs"));
    for (std::size_t row = 0; row < lines.size(); ++row) {
        for (std::size_t column = 0; column < lines[row].size(); ++column) {
            const int x = left + static_cast<int>(column) * 4 * s / 9;
            const int y = top + static_cast<int>(row + 1) * s / 3;
            DrawGlyph(dc, tabs, x, y, static_cast<unsigned char>(lines[row][column]));
        }
    }
}

// C major with its three fingers: string marks, the nut, then strings and fret lines.
const std::vector<std::string> kCMajor = {
    "x  o o",
    "\xD5\xD1\xD1\xD1\xD1\xB8",
    "\xB3\xB3\xB3\xB3\xFE\xB3",
    "\xC3\xC5\xC5\xC5\xC5\xB4",
    "\xB3\xB3\xFE\xB3\xB3\xB3",
    "\xC3\xC5\xC5\xC5\xC5\xB4",
    "\xB3\xFE\xB3\xB3\xB3\xB3",
    "\xC0\xC1\xC1\xC1\xC1\xD9",
};

}  // namespace

// Every code of the guitar-tab font in a table, and chord diagrams at three sizes in black
// and in a grey, where overlapping cells must not show darker patches.
TEST(MusicFonts, WritesThePicturesOfTheGuitarTabFont) {
    constexpr int cell = 60;
    Canvas table(16 * cell, 14 * cell);
    auto& dc = table.Dc();
    dc.SetBkMode(TRANSPARENT);
    owl::TFont tabs(MusicFont(-36, "ZTW Guitar Tabs"));
    owl::TPen grid(TColor::LtGray, 0);
    owl::TSelectGuard<HPEN> pen(dc, static_cast<HPEN>(grid));
    for (int code = 0x20; code <= 0xFF; ++code) {
        const int x = ((code - 0x20) % 16) * cell;
        const int y = ((code - 0x20) / 16) * cell;
        dc.MoveTo(x, y);
        dc.LineTo(x + cell, y);
        dc.LineTo(x + cell, y + cell);
        Label(dc, x + 2, y + 1, std::to_string(code));
        DrawGlyph(dc, tabs, x + 18, y + cell - 14, code);
    }
    EXPECT_TRUE(table.Bitmap().SaveAsPng(PicturePath("guitar-tab-font.png").string()));

    Canvas chords(900, 380);
    chords.Dc().SetBkMode(TRANSPARENT);
    int x = 20;
    for (int s : {30, 60, 90}) {
        DrawChord(chords.Dc(), x, 10, s, kCMajor);
        owl::TTextColorGuard grey(chords.Dc(), TColor(0x80, 0x80, 0x80));
        DrawChord(chords.Dc(), x, 10 + 3 * s, s, kCMajor);
        x += 4 * s;
    }
    EXPECT_TRUE(chords.Bitmap().SaveAsPng(PicturePath("guitar-tab-chords.png").string()));
}

// Glyphs are measured and shaped once per font and text: the same byte drawn again on the same
// context after the font or its size changed must draw and measure the new font's glyph.
TEST(MusicFonts, TheSameByteAfterAFontChangeDrawsTheNewFontsGlyph) {
    struct Case {
        const char* name;
        LOGFONTA second;
    };
    const Case cases[] = {
        {"twice the size", MusicFont(2 * kMusicHeight)},
        {"another face", MusicFont(kMusicHeight, "ZTW Guitar Tabs")},
    };
    for (const auto& c : cases) {
        Canvas canvas(1400, 600);
        auto& dc = canvas.Dc();
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(TA_BASELINE | TA_LEFT);
        owl::TFont first(MusicFont(kMusicHeight));
        owl::TFont second(c.second);
        owl::TSelectGuard<HFONT> selected(dc, static_cast<HFONT>(first));
        dc.TextOut(100, 400, "c");
        const TSize firstExtent = dc.GetTextExtent("c");
        dc.SelectObject(static_cast<HFONT>(second));
        dc.TextOut(700, 400, "c");
        const TSize secondExtent = dc.GetTextExtent("c");

        // Each half of the picture holds one glyph; their ink is counted apart.
        const auto pixels = canvas.Bitmap().GetPixels();
        const auto inkIn = [&](int fromX, int toX) {
            int count = 0;
            for (int y = 0; y < 600; ++y) {
                for (int x = fromX; x < toX; ++x)
                    count += zt::test::IsInk(pixels[static_cast<std::size_t>(y) * 1400 + x]) ? 1 : 0;
            }
            return count;
        };
        const int firstInk = inkIn(0, 700);
        const int secondInk = inkIn(700, 1400);
        ASSERT_GT(firstInk, 0) << c.name;
        if (c.second.lfHeight == 2 * kMusicHeight) {
            EXPECT_NEAR(secondExtent.cx, 2 * firstExtent.cx, 2) << c.name;
            EXPECT_NEAR(double(secondInk) / firstInk, 4.0, 0.4) << c.name;  // the area grows as the square
        } else {
            EXPECT_NE(secondInk, firstInk) << c.name;
        }
    }
}
