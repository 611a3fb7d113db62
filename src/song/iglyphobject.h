#pragma once
// An object drawn as one character of the music font, read by the lists that count objects
// by what they show (rests apart from other ornaments).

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

constexpr bool IsRestGlyph(int code) {
    return code >= kFirstRestGlyph && code <= kLastRestGlyph;
}

}  // namespace zt
