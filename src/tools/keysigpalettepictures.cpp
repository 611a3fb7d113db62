// Key signatures, clefs and time signatures as a musician reads them: the page's glyphs on a
// small treble stave, at the stave steps the page uses.
#include "tools/keysigpalettepictures.h"
#include "core/helpers.h"

#include <cstdlib>
#include <functional>
#include <string>

#include "display/buttonpictures.h"
#include "notation/keysig.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/pen.h"

namespace zt::pictures {

// Named, not anonymous: the sources are compiled in batches.
namespace stave_pictures {

constexpr int kWidth = kPalettePictureWidth;
// Stave lines a little lighter than the signs, so that small accidentals stay readable.
constexpr COLORREF kStaveLine = 0x00808080;

// Glyph codes of the music font.
enum Glyph : unsigned char {
    kCutTime = 45,
    kCommonTime = 47,
    kAltoClefGlyph = 67,
    kTenorClefGlyph = 68,
    kBassClefGlyph = 70,
    kTrebleClefGlyph = 71,
};

// The music font's em is 5.29 stave spacings: its size in pixels for a spacing.
int EmFor(int spacing) {
    return (529 * spacing + 50) / 100;
}

// A five-line stave with its lines `spacing` apart, the bottom line at y.
void Stave(owl::TDC& dc, int bottom, int spacing, int left = 1, int right = kWidth - 2) {
    const owl::TPen pen{owl::TColor(kStaveLine)};
    const owl::TSelectGuard<HPEN> keep(dc, static_cast<HPEN>(pen));
    for (int line = 0; line < 5; ++line) {
        dc.MoveTo(left, bottom - line * spacing);
        dc.LineTo(right + 1, bottom - line * spacing);
    }
}

// Key signatures: a treble stave of spacing 3 with its middle line at y 12.
constexpr int kKeySpacing = 3;
constexpr int kKeyMiddle = 12;

void KeySignature(owl::TDC& dc, int key) {
    Stave(dc, kKeyMiddle + 2 * kKeySpacing, kKeySpacing);
    const int count = std::abs(key);
    const auto steps = AccidentalPositions(key < 0 ? kFlatKind : kSharpKind, count, 0);
    // The page sets them one spacing apart; a picture this small reads better a little wider.
    const int pitch = count <= 3 ? 6 : count <= 5 ? 5 : 4;
    // The accidentals' ink is about 4 pixels wide and starts a pixel left of the glyph's origin.
    const int inkWidth = 4;
    int x = (kWidth - ((count - 1) * pitch + inkWidth)) / 2 + 1;
    const unsigned char glyph = static_cast<unsigned char>(key < 0 ? kFlatGlyph : kSharpGlyph);
    for (int step : steps) {
        // The glyph's origin is half a spacing below the centre of its step.
        const int baseline = kKeyMiddle + FloorDiv((step + 1) * kKeySpacing + 1, 2);
        MusicGlyph(dc, x, baseline, glyph, EmFor(kKeySpacing));
        x += pitch;
    }
}

// Clefs: a stave of spacing 3 with its bottom line at y 16, each clef with its reference line
// (the G, C or F line) on the stave's line it names. A treble clef of the stave's size would
// not fit the picture: it is drawn a little smaller.
constexpr int kClefSpacing = 3;
constexpr int kClefBottom = 16;
constexpr int kTrebleClefEm = 13;

// glyph: the clef's character; line: its reference line counted from the bottom line (0);
// rise: the spacings the font raises the reference above the glyph's origin.
void Clef(owl::TDC& dc, unsigned char glyph, int line, int rise, int x, int em = EmFor(kClefSpacing)) {
    Stave(dc, kClefBottom, kClefSpacing);
    const int reference = kClefBottom - line * kClefSpacing;
    // The glyph's own spacing is the em over 5.29.
    const int baseline = reference + (rise * em * 100 + 264) / 529;
    MusicGlyph(dc, x, baseline, glyph, em);
}

// Time signatures: a stave of spacing 4, bottom line at y 18, the numerator between the top
// and the middle line, the denominator between the middle and the bottom line, the group
// centred. The music font's narrow digits blur at this size: bold sans-serif digits of the
// same height read better.
constexpr int kTimeSpacing = 4;
constexpr int kTimeBottom = 18;
constexpr int kTimeCentre = kWidth / 2;
constexpr int kDigitEm = 11;      // Arial's digits are 0.716 em tall: two spacings
constexpr int kDigitAdvance = 6;  // 0.556 em
constexpr int kDigitTopGap = 2;   // from the cell's top to the digits' top

// text: digits or a sign standing on the line at y.
void StandingText(owl::TDC& dc, const std::string& text, int y) {
    const int width = static_cast<int>(text.size()) * kDigitAdvance;
    Text(dc, kTimeCentre - width / 2, y - 2 * kTimeSpacing - kDigitTopGap, kDigitEm, text.c_str(), true);
}

void TimeSignature(owl::TDC& dc, int numerator, int denominator) {
    Stave(dc, kTimeBottom, kTimeSpacing);
    StandingText(dc, std::to_string(numerator), kTimeBottom - 2 * kTimeSpacing);
    StandingText(dc, std::to_string(denominator), kTimeBottom);
}

// The common or cut time symbol: its origin on the bottom line at the signature's centre.
void TimeSymbol(owl::TDC& dc, unsigned char glyph) {
    Stave(dc, kTimeBottom, kTimeSpacing);
    MusicGlyph(dc, kTimeCentre, kTimeBottom, glyph, EmFor(kTimeSpacing));
}

// The signature the user writes in the Edit Time Signature dialog: a question in each half.
void AskedTimeSignature(owl::TDC& dc) {
    Stave(dc, kTimeBottom, kTimeSpacing);
    StandingText(dc, "?", kTimeBottom - 2 * kTimeSpacing);
    StandingText(dc, "?", kTimeBottom);
}

}  // namespace stave_pictures

void AddKeySigPalettePictures() {
    const struct {
        int up;
        int down;
        int key;
    } keys[] = {{2082, 2083, -1}, {2064, 2065, -2}, {2076, 2077, -3}, {2060, 2061, -4}, {2072, 2073, -5},
                {2084, 2085, -6}, {2068, 2069, -7}, {2086, 2087, 1},  {2074, 2075, 2},  {2062, 2063, 3},
                {2078, 2079, 4},  {2066, 2067, 5},  {2080, 2081, 6},  {2070, 2071, 7}};
    for (const auto& entry : keys)
        AddPalettePair(entry.up, entry.down,
                       [key = entry.key](owl::TDC& dc) { stave_pictures::KeySignature(dc, key); });
}

void AddClefPalettePictures() {
    using stave_pictures::Clef;
    AddPalettePair(2267, 2268, [](owl::TDC& dc) {
        Clef(dc, stave_pictures::kTrebleClefGlyph, 1, 1, 11, stave_pictures::kTrebleClefEm);
    });
    AddPalettePair(2015, 2016, [](owl::TDC& dc) { Clef(dc, stave_pictures::kBassClefGlyph, 3, 3, 10); });
    AddPalettePair(2012, 2013, [](owl::TDC& dc) { Clef(dc, stave_pictures::kAltoClefGlyph, 2, 2, 10); });
    AddPalettePair(2255, 2256, [](owl::TDC& dc) { Clef(dc, stave_pictures::kTenorClefGlyph, 3, 3, 10); });
}

void AddTimeSigPalettePictures() {
    const struct {
        int up;
        int down;
        int numerator;
        int denominator;
    } fractions[] = {{2271, 2272, 2, 2}, {2273, 2274, 2, 4}, {2275, 2276, 2, 8}, {2277, 2278, 3, 2}, {2279, 2280, 3, 4},
                     {2281, 2282, 3, 8}, {2283, 2284, 4, 2}, {2285, 2286, 4, 4}, {2287, 2288, 4, 8}};
    for (const auto& entry : fractions)
        AddPalettePair(entry.up, entry.down, [entry](owl::TDC& dc) {
            stave_pictures::TimeSignature(dc, entry.numerator, entry.denominator);
        });
    AddPalettePair(2296, 2299, stave_pictures::AskedTimeSignature);
    AddPalettePair(2297, 2300, [](owl::TDC& dc) { stave_pictures::TimeSymbol(dc, stave_pictures::kCommonTime); });
    AddPalettePair(2298, 2301, [](owl::TDC& dc) { stave_pictures::TimeSymbol(dc, stave_pictures::kCutTime); });
}

}  // namespace zt::pictures
