// MIDI events and play marks as the page marks them: the music font's marker glyph beside a
// short label naming the kind.
#include "tools/midieventpalettepictures.h"

#include <cstring>
#include <functional>

#include "display/buttonpictures.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/font.h"

namespace zt::pictures {

// Named, not anonymous: the sources are compiled in batches.
namespace marker_pictures {

constexpr int kWidth = kPalettePictureWidth;

// A MIDI event: the page's marker shape (about 0.3 em tall, its ink centred on the glyph's
// origin) and a label.
constexpr int kEventEm = 28;

void Event(owl::TDC& dc, unsigned char glyph, const char* label) {
    MusicGlyph(dc, 6, 14, glyph, kEventEm);
    Text(dc, 12, 4, 10, label, true);
}

// A tempo change: a crotchet and an equals sign, as a metronome mark reads.
void TempoMark(owl::TDC& dc) {
    Crotchet(dc, 7, 14, 3);
    Text(dc, 15, 3, 13, "=", true);
}

// Text of that height centred between left and right, its cell's top at y.
void CentredText(owl::TDC& dc, int left, int right, int y, int height, const char* label) {
    const owl::TFont font("Arial", -height);
    owl::TSize size;
    {
        const owl::TSelectGuard<HFONT> keep(dc, static_cast<HFONT>(font));
        dc.GetTextExtentPoint32(label, static_cast<int>(std::strlen(label)), size);
    }
    Text(dc, (left + right - size.cx) / 2, y, height, label);
}

// Play and record marks as the page shows them, a pole with a flag at its top (filled for
// play, outlined for record) pointing into the range it bounds, and the range's name on the
// other side. Drawn with the pen: the font's thin pole fades at this size.
void RangeMark(owl::TDC& dc, bool play, bool from, const char* label) {
    const int pole = from ? 4 : kWidth - 5;
    const int tip = from ? pole + 7 : pole - 7;
    dc.MoveTo(pole, 2);
    dc.LineTo(pole, 18);
    const owl::TPoint flag[] = {{pole, 2}, {tip, 5}, {pole, 8}, {pole, 2}};
    if (play)
        dc.Polygon(flag, 3);
    else
        dc.Polyline(flag, 4);
    if (from)
        CentredText(dc, tip + 1, kWidth - 1, 9, 9, label);
    else
        CentredText(dc, 1, tip - 1, 9, 9, label);
}

}  // namespace marker_pictures

void AddMidiEventPalettePictures() {
    const struct {
        int up;
        int down;
        unsigned char glyph;
        const char* label;
    } events[] = {{2097, 2098, 58, "CC"}, {2099, 2100, 59, "PW"}, {2095, 2096, 60, "CP"}, {2101, 2102, 61, "SX"}};
    for (const auto& entry : events)
        AddPalettePair(entry.up, entry.down,
                       [entry](owl::TDC& dc) { marker_pictures::Event(dc, entry.glyph, entry.label); });
    AddPalettePair(2253, 2254, marker_pictures::TempoMark);
}

void AddPlayerPalettePictures() {
    AddPalettePair(2183, 2184, [](owl::TDC& dc) { marker_pictures::RangeMark(dc, true, true, "Play"); });
    AddPalettePair(2181, 2182, [](owl::TDC& dc) { marker_pictures::RangeMark(dc, true, false, "Play"); });
    AddPalettePair(2193, 2194, [](owl::TDC& dc) { marker_pictures::RangeMark(dc, false, true, "Rec"); });
    AddPalettePair(2191, 2192, [](owl::TDC& dc) { marker_pictures::RangeMark(dc, false, false, "Rec"); });
}

}  // namespace zt::pictures
