#pragma once
// An object drawn as one character of the music font, read by the lists that count objects
// by what they show (rests apart from other ornaments).

#include <optional>

namespace zt {

class IGlyphObject {
public:
    virtual ~IGlyphObject() = default;

    virtual int GetGlyphCode() const = 0;
};

// The rests' glyph codes of the music font: the rests that count as type 74 ("Rest") and that
// Auto Layout clears. 112, just below, is the double sharp.
inline constexpr int kFirstRestGlyph = 113;
inline constexpr int kLastRestGlyph = 126;
// The semibreve rest, which also writes a whole bar of rest, whatever the bar's length.
inline constexpr int kSemibreveRestGlyph = 115;
// The trill sign ("tr"), which Auto Layout writes over a played trill's note.
inline constexpr int kTrillGlyph = 132;

constexpr bool IsRestGlyph(int code) {
    return code >= kFirstRestGlyph && code <= kLastRestGlyph;
}

// The written length of a rest glyph in ticks (0 for another glyph): 113 a dotted semibreve,
// 115 a semibreve, 114 a minim, 126 a dotted minim, 116 to 120 a crotchet down to a
// hemidemisemiquaver, 121 to 125 the same dotted. A semibreve rest at a bar's start holds the
// whole bar, which its reader decides.
constexpr int RestGlyphLength(int glyph, int crotchet) {
    switch (glyph) {
    case kSemibreveRestGlyph: return 4 * crotchet;
    case 113: return 6 * crotchet;
    case 114: return 2 * crotchet;
    case 126: return 3 * crotchet;
    default: break;
    }
    if (!IsRestGlyph(glyph)) return 0;
    const bool dotted = glyph >= 121;
    const int value = crotchet >> (dotted ? glyph - 121 : glyph - 116);
    return dotted ? value * 3 / 2 : value;
}

// A rest glyph's ink from its origin, in hundredths of a spacing, as the music font draws it:
// its right edge, and how far it reaches above and below the baseline (up positive). Rests
// are placed clear of notes and beams from it, and beams clear of the rests beneath them.
struct RestGlyphInk {
    int right;
    int up;
    int down;
};

// Ink of a rest closer than this to other ink (hundredths of a spacing) counts as touching it.
inline constexpr int kRestClearance = 20;

constexpr std::optional<RestGlyphInk> RestGlyphInkOf(int glyph) {
    switch (glyph) {
    case 113: return RestGlyphInk{220, 72, -62};
    case 114: return RestGlyphInk{150, 62, 0};
    case 115: return RestGlyphInk{150, 0, -62};
    case 116: return RestGlyphInk{106, 358, 72};
    case 117: return RestGlyphInk{101, 282, 96};
    case 118: return RestGlyphInk{130, 282, -4};
    case 119: return RestGlyphInk{152, 382, -4};
    case 120: return RestGlyphInk{167, 382, -104};
    case 121: return RestGlyphInk{176, 358, 72};
    case 122: return RestGlyphInk{171, 282, 96};
    case 123: return RestGlyphInk{200, 282, -4};
    case 124: return RestGlyphInk{222, 382, -4};
    case 125: return RestGlyphInk{237, 382, -104};
    case 126: return RestGlyphInk{220, 72, 0};
    default: return std::nullopt;
    }
}

}  // namespace zt
