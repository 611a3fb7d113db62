// The generated music fonts drawn through the text path: every code of the glyph table has
// its glyph, the boxes the drawing code relies on hold, and the symbol bytes are never taken
// through a code page.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/canvas.h"
#include "support/source_tree.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/musicfonts.h"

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
        if (!(words >> first) || first == "kern")
            continue;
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
    if (!ink)
        return std::nullopt;
    return Box{double(ink->left - kOriginX) / kSpacing, double(ink->right - kOriginX) / kSpacing,
               double(kOriginY - ink->bottom) / kSpacing, double(kOriginY - ink->top) / kSpacing};
}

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
    for (int code : codes)
        EXPECT_TRUE(GlyphBox(code)) << "code " << code;
    // Codes without a glyph are empty, never a character of another font nor a missing-glyph box.
    for (int code : {0x00, 0x01, 0x1F, 0x21, 0x41, 0x80, 0xAD, 0xAF, 0xFF})
        EXPECT_FALSE(GlyphBox(code)) << "code " << code;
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
    for (int code : {149, 150, 151})
        EXPECT_LE(GlyphBox(code)->right, 2.8 + tolerance) << code;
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
