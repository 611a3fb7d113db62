/*
 * Pins down the edge cases of the text and number helpers: which characters are trimmed or
 * lowered, and how division, rounding and narrowing behave at signs and limits.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "core/helpers.h"

namespace {

using zt::ClampToInt;
using zt::FloorDiv;
using zt::FloorMod;
using zt::RoundToInt;
using zt::StartsWithSign;
using zt::ToLowerCopy;
using zt::TrimCopy;
using zt::TrimRightCopy;

TEST(TextHelpers, CaseAndWhiteSpace) {
    // The byte C9 lies outside ASCII and passes through unchanged.
    EXPECT_EQ(ToLowerCopy("Play From\xC9Z"), "play from\xC9z");
    // The length 5 carries the zero byte into the argument; the result stops before it.
    EXPECT_EQ(ToLowerCopy(std::string("AB\0CD", 5)), "ab");
    EXPECT_EQ(TrimRightCopy("  name \t "), "  name");
    // Without a named set the right trim takes blanks and tabs but keeps a line end, unlike
    // TrimCopy.
    EXPECT_EQ(TrimRightCopy("name\n"), "name\n");
    EXPECT_EQ(TrimCopy(" \t\r\n\v\fname x\r\n"), "name x");
    EXPECT_EQ(TrimCopy(" \t "), "");
}

TEST(TextHelpers, TrimKeepsWhatIsNotNamed) {
    // MIDI titles lose blanks only; a tab or line end written into one stays.
    EXPECT_EQ(TrimCopy(" \tTitle\r ", " "), "\tTitle\r");
    EXPECT_EQ(TrimCopy("   ", " "), "");
    EXPECT_EQ(TrimRightCopy("row \t\r", " \t\r"), "row");
    EXPECT_EQ(TrimRightCopy(" \r", " \t\r"), "");
}

TEST(TextHelpers, LeadingSign) {
    EXPECT_TRUE(StartsWithSign("+1"));
    EXPECT_TRUE(StartsWithSign("-"));
    EXPECT_FALSE(StartsWithSign(""));
    EXPECT_FALSE(StartsWithSign(" +1"));
    EXPECT_FALSE(StartsWithSign("1-2"));
}

// One division with a == b * quotient + remainder, the remainder taking the sign of b: -300 is 256
// * -2 + 212.
struct DivisionCase {
    int a;
    int b;
    int quotient;
    int remainder;
};

TEST(NumberHelpers, FloorDivisionRoundsTowardsMinusInfinity) {
    static constexpr DivisionCase kCases[] = {
        {14, 7, 2, 0},  {13, 7, 1, 6},  {0, 7, 0, 0},         {-1, 7, -1, 6},  {-7, 7, -1, 0},
        {-8, 7, -2, 6}, {-1, 2, -1, 1}, {-300, 256, -2, 212}, {5, -2, -3, -1}, {-5, -2, 2, -1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.a) + " / " + std::to_string(c.b));
        EXPECT_EQ(FloorDiv(c.a, c.b), c.quotient);
        EXPECT_EQ(FloorMod(c.a, c.b), c.remainder);
    }
    static_assert(FloorMod(-1, 12) == 11, "usable in constant tables");
}

TEST(NumberHelpers, RoundingAndClamping) {
    // Halves go away from zero, so -2.5 gives -3 and not -2.
    EXPECT_EQ(RoundToInt(2.5), 3);
    EXPECT_EQ(RoundToInt(-2.5), -3);
    EXPECT_EQ(RoundToInt(2.49), 2);
    EXPECT_EQ(RoundToInt(-0.4), 0);
    // Widened before the addition, since INT_MAX + 1 would overflow an int.
    EXPECT_EQ(ClampToInt(std::int64_t{INT_MAX} + 1), INT_MAX);
    EXPECT_EQ(ClampToInt(std::int64_t{INT_MIN} - 1), INT_MIN);
    EXPECT_EQ(ClampToInt(std::int64_t{32767} * 32767), 32767 * 32767);
    EXPECT_EQ(ClampToInt(std::int64_t{-5}), -5);
}

}  // namespace
