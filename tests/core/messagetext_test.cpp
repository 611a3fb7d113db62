/*
 * Checks that FormatMessageText puts a text in place of the first %s of a pattern. The table of
 * cases compares whole results, so the rest of the pattern is pinned as well, and a separate test
 * covers a very long text.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "core/messagetext.h"

namespace {

struct FormatCase {
    const char* pattern;
    // A std::string rather than a C string, because the last case has a null character inside: all
    // three characters of "a\0b" must come through.
    std::string argument;
    std::string expected;
};
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << "\"" << c.pattern << "\" with \"" << c.argument << "\"";
}

class FormatMessageTextTest : public testing::TestWithParam<FormatCase> {};

// A doubled percent sign in the pattern becomes one ("100%% of %s" gives "100% of b"), while one
// in the argument stays doubled.
TEST_P(FormatMessageTextTest, FillsTheFirstPlaceholderWithTheTextAsItIs) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatMessageText(c.pattern, c.argument), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, FormatMessageTextTest,
    testing::Values(FormatCase{"New track \"%s\" created.", "Piano", "New track \"Piano\" created."},
                    FormatCase{"Track \"%s\" set current.", "", "Track \"\" set current."},
                    // Names from files may hold format directives; they are shown, never interpreted.
                    FormatCase{"New track \"%s\" created.", "%s%n%x%%", "New track \"%s%n%x%%\" created."},
                    FormatCase{"%s and %s", "a", "a and %s"}, FormatCase{"100%% of %s", "b", "100% of b"},
                    FormatCase{"ends with %", "c", "ends with %"}, FormatCase{"no placeholder", "d", "no placeholder"},
                    FormatCase{"%s", std::string("a\0b", 3), std::string("a\0b", 3)}));

// A fixed-size buffer would cut a text of 100000 characters.
TEST(FormatMessageText, KeepsAVeryLongNameWhole) {
    const std::string name(100000, 'x');
    const std::string text = FormatMessageText("Track \"%s\" set current.", name);
    EXPECT_EQ(text, "Track \"" + name + "\" set current.");
}

}  // namespace
