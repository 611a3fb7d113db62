#pragma once
// An object drawn as one character of the music font, read by the lists that count objects
// by what they show (rests apart from other ornaments).

namespace zt {

class IGlyphObject {
public:
    virtual ~IGlyphObject() = default;

    virtual int GetGlyphCode() const = 0;
};

// The rests' glyph codes, as counted by type 74 ("Rest").
inline constexpr int FirstRestGlyph = 113;
inline constexpr int LastRestGlyph = 126;

constexpr bool IsRestGlyph(int code) {
    return code >= FirstRestGlyph && code <= LastRestGlyph;
}

}  // namespace zt
