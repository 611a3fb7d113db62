#pragma once
// The clef codes that a stave's type and a clef change's kind share. Song files store them as
// these numbers, so the numbers stay.

namespace zt {

enum class ClefType : int {
    Treble = 0,  // G clef
    Bass = 1,    // F clef
    Alto = 2,    // C clef
    Tenor = 3,   // the music font's "D" sign
    Extra = 4,   // the music font's "B" sign, for staves only
};

inline constexpr ClefType kLastClefType = ClefType::Extra;

[[nodiscard]] constexpr int ClefCode(ClefType type) {
    return static_cast<int>(type);
}

[[nodiscard]] constexpr bool IsClefCode(int code) {
    return code >= 0 && code <= ClefCode(kLastClefType);
}

// A damaged or unknown code counts as a treble clef.
[[nodiscard]] constexpr ClefType ClefTypeOf(int code) {
    return IsClefCode(code) ? static_cast<ClefType>(code) : ClefType::Treble;
}

// How far a clef moves the stave's notes down, in stave spacings: step 35 sits on the middle
// line shifted by this much.
[[nodiscard]] constexpr int ClefOffset(ClefType type) {
    switch (type) {
    case ClefType::Treble:
        return 3;
    case ClefType::Bass:
        return -3;
    case ClefType::Tenor:
        return -1;
    case ClefType::Alto:
    case ClefType::Extra:
        return 0;
    }
    return 0;
}

}  // namespace zt
