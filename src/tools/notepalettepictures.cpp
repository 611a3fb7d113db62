// The note and rest palettes' pictures: the glyphs the page draws, at a small stave spacing.
#include "tools/notepalettepictures.h"

#include <functional>

#include "core/notelengths.h"
#include "display/buttonpictures.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/font.h"

namespace zt::pictures {

namespace {

// Stave spacings of the pictures, in pixels: the short values' flags and rests need a smaller
// one to fit.
constexpr int kNormalSpacing = 4;
constexpr int kSmallSpacing = 3;
constexpr int kLargeSpacing = 5;

// Glyph codes of the music font.
enum NoteGlyphCode : unsigned char {
    kStaccato = 72,
    kStaccatissimo = 73,
    kMartelato = 74,
    kTenuto = 75,
    kMarcato = 69,
    kBreveHead = 96,
    kSemibreveHead = 97,
    kMinimHead = 98,
    kCrotchetHead = 99,
    kDrumHead = 100,
    kDot = 101,
    kFirstUpFlag = 103,
    kSharp = 109,
    kFlat = 110,
    kNatural = 111,
    kDoubleSharp = 112,
};

// Draws glyphs with their origin on the baseline at the left, as the page does.
void NoteGlyph(owl::TDC& dc, int x, int y, unsigned char glyph, int spacing) {
    // The music font's em is 5.29 stave spacings.
    const owl::TFont font("ZTW Symbols", -(529 * spacing + 50) / 100);
    const owl::TSelectGuard<HFONT> keep(dc, static_cast<HFONT>(font));
    const owl::TBkModeGuard transparent(dc, TRANSPARENT);
    const owl::TTextAlignGuard baseline(dc, TA_BASELINE | TA_LEFT);
    const char text = static_cast<char>(glyph);
    dc.TextOut(x, y, &text, 1);
}

// A note head with its centre at (x, centreY); the glyph's baseline is half a spacing lower.
void Head(owl::TDC& dc, int x, int centreY, unsigned char glyph, int spacing) {
    NoteGlyph(dc, x, centreY + spacing / 2, glyph, spacing);
}

// The head's right edge, where an up stem stands (1.3 spacings).
int StemX(int x, int spacing) {
    return x + (13 * spacing) / 10 - 1;
}

// A note of the value 0 (hemidemisemiquaver) .. 7 (breve), centred in the picture, with the
// page's stem reach for each value.
void Note(owl::TDC& dc, int value) {
    if (IsStemlessValue(value)) {
        Head(dc, 12, 10, value == kBreveValue ? kBreveHead : kSemibreveHead, kLargeSpacing);
        return;
    }
    const int s = value <= kSemiQuaverValue ? kSmallSpacing : kNormalSpacing;
    const int x = 12;
    const int centreY = 16;
    Head(dc, x, centreY, value == kMinimValue ? kMinimHead : kCrotchetHead, s);
    int reach = 7 * s / 2;
    if (value == kSemiQuaverValue) reach = 4 * s;
    if (value == kDemiSemiQuaverValue) reach = 9 * s / 2;
    if (value == kHemiDemiSemiQuaverValue) reach = 5 * s;
    Line(dc, StemX(x, s), centreY, StemX(x, s), centreY - reach);
    if (value <= kQuaverValue) NoteGlyph(dc, x, centreY + s / 2, static_cast<unsigned char>(kFirstUpFlag + kQuaverValue - value), s);
}

// An articulation over a crotchet head.
void Articulation(owl::TDC& dc, unsigned char glyph) {
    const int x = 11;
    const int centreY = 15;
    Head(dc, x, centreY, kCrotchetHead, kLargeSpacing);
    NoteGlyph(dc, x, centreY + kLargeSpacing / 2 - 2 * kLargeSpacing, glyph, kLargeSpacing);
}

void Accidental(owl::TDC& dc, unsigned char glyph, int count = 1) {
    const int x = count == 1 ? 13 : 9;
    for (int i = 0; i < count; ++i) NoteGlyph(dc, x + i * 7, 13, glyph, kLargeSpacing);
}

void Dotted(owl::TDC& dc, int dots) {
    const int x = 7;
    const int centreY = 10;
    Head(dc, x, centreY, kCrotchetHead, kLargeSpacing);
    for (int i = 0; i < dots; ++i)
        NoteGlyph(dc, x + i * kLargeSpacing, centreY + kLargeSpacing / 2, kDot, kLargeSpacing);
}

// A stem up turning into a stem down.
void Stems(owl::TDC& dc) {
    Head(dc, 2, 14, kCrotchetHead, kNormalSpacing);
    Line(dc, StemX(2, kNormalSpacing), 14, StemX(2, kNormalSpacing), 2);
    Head(dc, 21, 6, kCrotchetHead, kNormalSpacing);
    Line(dc, 21, 6, 21, 18);
    const owl::TPoint arrow[] = {{15, 10}, {12, 7}, {12, 13}};
    dc.Polygon(arrow, 3);
    Line(dc, 9, 10, 13, 10);
}

void AddLit(int id, const std::function<void(owl::TDC&)>& draw) {
    Add(id, kPalettePictureWidth, kPalettePictureHeight, kLit, draw);
}

void AddNote(int upId, int downId, const std::function<void(owl::TDC&)>& draw) {
    AddPair(upId, downId, kPalettePictureWidth, kPalettePictureHeight, draw);
}

// A rest on a short line of the stave: the semibreve hangs from it, the minim sits on it.
void Rest(owl::TDC& dc, unsigned char glyph, int lineY, int spacing = kNormalSpacing) {
    if (lineY > 0) Line(dc, 7, lineY, 23, lineY);
    // The short rests stand about two spacings above their origin: centred in the picture.
    NoteGlyph(dc, 12, lineY > 0 ? lineY : 10 + 2 * spacing, glyph, spacing);
}

}  // namespace

void AddNotePalettePictures() {
    const struct {
        int up;
        int down;
        int value;
    } values[] = {{2106, 2107, 7}, {2110, 2111, 6}, {2112, 2113, 5}, {2116, 2117, 4},
                  {2120, 2121, 3}, {3000, 3001, 2}, {2114, 2115, 1}, {2118, 2119, 0}};
    for (const auto& entry : values)
        AddNote(entry.up, entry.down, [value = entry.value](owl::TDC& dc) { Note(dc, value); });
    AddNote(2123, 2124, [](owl::TDC& dc) { Dotted(dc, 1); });
    AddLit(2122, [](owl::TDC& dc) { Dotted(dc, 2); });
    AddNote(2029, 2030, [](owl::TDC& dc) { Head(dc, 12, 10, kDrumHead, kLargeSpacing); });
    AddNote(2241, 2242, [](owl::TDC& dc) { Accidental(dc, kSharp); });
    AddLit(2020, [](owl::TDC& dc) { Accidental(dc, kDoubleSharp); });
    AddNote(2053, 2054, [](owl::TDC& dc) { Accidental(dc, kFlat); });
    AddLit(2019, [](owl::TDC& dc) { Accidental(dc, kFlat, 2); });
    AddNote(2103, 2104, [](owl::TDC& dc) { Accidental(dc, kNatural); });
    const struct {
        int up;
        int down;
        unsigned char glyph;
    } articulations[] = {{2000, 2001, kStaccato},
                         {2002, 2003, kStaccatissimo},
                         {2004, 2005, kMartelato},
                         {2008, 2009, kMarcato},
                         {2006, 2007, kTenuto}};
    for (const auto& entry : articulations)
        AddNote(entry.up, entry.down, [glyph = entry.glyph](owl::TDC& dc) { Articulation(dc, glyph); });
    AddNote(2127, 2128, Stems);
}

void AddRestPalettePictures() {
    AddNote(2225, 2226, [](owl::TDC& dc) { Rest(dc, 115, 6); });
    AddNote(2227, 2228, [](owl::TDC& dc) { Rest(dc, 114, 12); });
    const struct {
        int up;
        int down;
        unsigned char glyph;
        int spacing;
    } rests[] = {{2229, 2230, 116, kNormalSpacing},
                 {2231, 2232, 117, kNormalSpacing},
                 {2233, 2234, 118, kNormalSpacing},
                 {2235, 2236, 119, kSmallSpacing},
                 {2237, 2238, 120, kSmallSpacing}};
    for (const auto& entry : rests)
        AddNote(entry.up, entry.down, [entry](owl::TDC& dc) { Rest(dc, entry.glyph, 0, entry.spacing); });
    // The dot button is the note palette's.
    AddNote(2123, 2124, [](owl::TDC& dc) { Dotted(dc, 1); });
}

}  // namespace zt::pictures
