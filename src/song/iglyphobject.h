#pragma once
// An object drawn as one character of the music font, read by the lists that count objects
// by what they show (rests apart from other ornaments).

namespace zt {

class IGlyphObject {
public:
    virtual ~IGlyphObject() = default;

    virtual int GetGlyphCode() const = 0;
};

}  // namespace zt
