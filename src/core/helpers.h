#pragma once
// Small text and number helpers that every folder uses: case, blanks at the ends, a leading
// sign, division rounding towards minus infinity, and rounding or clamping to int. None keeps
// state.

#include <cstdint>
#include <string>
#include <string_view>

namespace zt {

// Every white-space character of the C locale.
inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
// Blanks and tabs only.
inline constexpr std::string_view kBlanksAndTabs = " \t";

// A-Z lowered and nothing else, whatever the locale; stops at a NUL byte, as the texts
// came from fixed-width fields.
[[nodiscard]] std::string ToLowerCopy(std::string_view text);
// Drops the characters of `blanks` at both ends.
[[nodiscard]] std::string TrimCopy(std::string_view text, std::string_view blanks = kWhiteSpace);
// Drops the characters of `blanks` at the end.
[[nodiscard]] std::string TrimRightCopy(std::string_view text, std::string_view blanks = kBlanksAndTabs);
// True when the text is an amount to add rather than a value to set: it starts with + or -.
[[nodiscard]] bool StartsWithSign(std::string_view text);

// The quotient rounded towards minus infinity, so that -1 / 7 is -1: octaves and steps of
// notes below the reference.
[[nodiscard]] constexpr int FloorDiv(int a, int b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}
// The remainder that goes with FloorDiv: of the divisor's sign, so 0..b-1 for positive b.
[[nodiscard]] constexpr int FloorMod(int a, int b) {
    return a - b * FloorDiv(a, b);
}

// Halves away from zero.
[[nodiscard]] int RoundToInt(double value);
// The nearest int to a wider value.
[[nodiscard]] int ClampToInt(std::int64_t value);

}  // namespace zt
