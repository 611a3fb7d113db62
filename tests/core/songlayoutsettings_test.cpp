/*
 * Checks how SongLayoutSettings takes its fields from a config when it is constructed. The bar
 * number type gets a table of texts, because it is stored as a word and has to be mapped to an
 * enum; the remaining fields are read once from a config that sets them all. The last test covers
 * the conversion from a stored number to the same enum.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "core/songlayoutsettings.h"
#include "support/config_text.h"

namespace {

struct TypeCase {
    const char* info;
    BarNumberType expected;
};
// googletest finds this by argument-dependent lookup and shows the config text of a failing case
// instead of its raw bytes.
void PrintTo(const TypeCase& c, std::ostream* os) {
    *os << "\"" << c.info << "\"";
}

class BarNumberTypeTest : public testing::TestWithParam<TypeCase> {};

TEST_P(BarNumberTypeTest, TextMapsExactlyOrToNone) {
    auto config = ConfigFromText(GetParam().info);
    EXPECT_EQ(SongLayoutSettings(*config).barNumberType, GetParam().expected);
}

// A missing key gives All, but a text that is not recognised gives None. Matching is exact: everyn
// is known while everyN is not, and the trailing space in "custom " is not trimmed away.
INSTANTIATE_TEST_SUITE_P(Texts, BarNumberTypeTest,
                         testing::Values(TypeCase{"", BarNumberType::All},
                                         TypeCase{"Defaults { BarNumberType none }", BarNumberType::None},
                                         TypeCase{"Defaults { BarNumberType None }", BarNumberType::None},
                                         TypeCase{"Defaults { BarNumberType all }", BarNumberType::All},
                                         TypeCase{"Defaults { BarNumberType first }", BarNumberType::First},
                                         TypeCase{"Defaults { BarNumberType everyn }", BarNumberType::EveryN},
                                         TypeCase{"Defaults { BarNumberType everyN }", BarNumberType::None},
                                         TypeCase{"Defaults { BarNumberType custom }", BarNumberType::Custom},
                                         TypeCase{"Defaults { BarNumberType \"custom \" }", BarNumberType::None}));

// The numbers all differ and the two flags are opposite, so a field read from a neighbour's key
// shows up.
TEST(SongLayoutSettings, ReadsEachFieldFromItsKey) {
    auto config = ConfigFromText(
        "Defaults { StartBarNumber 5\nNumberFromBar 2\nBarNumberInterval 4\nCustomBarNumbers \"1,3-5\"\n"
        "AlwaysShowLeftBarLine false\nAlwaysShowRightBarLine true }\n"
        "Display { StaveFontSize 150\nGraceFontSize 60\nStartPageNumber 3 }");
    const SongLayoutSettings s(*config);
    EXPECT_EQ(s.startBarNumber, 5);
    EXPECT_EQ(s.numberFromBar, 2);
    EXPECT_EQ(s.barNumberInterval, 4);
    EXPECT_EQ(s.GetCustomBarNumbers(), "1,3-5");
    EXPECT_FALSE(s.alwaysShowLeftBarLine);
    EXPECT_TRUE(s.alwaysShowRightBarLine);
    EXPECT_EQ(s.staveFontSize, 150);
    EXPECT_EQ(s.graceFontSize, 60);
    EXPECT_EQ(s.startPageNumber, 3);
}

// 0 and 5 lie just outside the range on either side.
TEST(BarNumberType, StoredNumbersOutsideOneToFourAreNone) {
    EXPECT_EQ(ToBarNumberType(3), BarNumberType::EveryN);
    EXPECT_EQ(ToBarNumberType(0), BarNumberType::None);
    EXPECT_EQ(ToBarNumberType(5), BarNumberType::None);
    EXPECT_EQ(ToBarNumberType(-1), BarNumberType::None);
}

}  // namespace
