#pragma once
// What the song's lists ask of an ornament: its glyph code, which tells rests from the other
// ornaments and dynamics when objects are counted by type. The ornament class implements it.

namespace zt {

class IOrnament {
public:
    virtual ~IOrnament() = default;

    // The music-font character the ornament draws.
    virtual int GetGlyphCode() const = 0;
};

// The rests' glyph codes, as counted by type 74 ("Rest").
inline constexpr int FirstRestGlyph = 113;
inline constexpr int LastRestGlyph = 126;

constexpr bool IsRestGlyph(int code) { return code >= FirstRestGlyph && code <= LastRestGlyph; }

}  // namespace zt
