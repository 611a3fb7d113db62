// Which bars get a number: the custom list's parse and the rule for each bar-number type.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/songlayoutsettings.h"
#include "display/barnumberlist.h"
#include "support/config_text.h"

namespace {

// Checks bar numbering at three levels: one token read as a range, a whole list parsed and asked
// bar by bar, and the rule that decides for each bar-number type. NumberedBars turns a list into
// the bars it numbers, so its callers need not care which ranges were stored. The rule tests
// change one settings object between calls, so a value set for one type is still there when the
// next is tried.
constexpr int End = std::numeric_limits<int>::max();

std::vector<int> NumberedBars(const std::string& text, int upTo = 12) {
    BarNumberList list{text, {}};
    list.Parse();
    std::vector<int> bars;
    for (int bar = 1; bar <= upTo; ++bar) {
        if (list.Contains(bar)) bars.push_back(bar);
    }
    return bars;
}

struct TokenCase {
    std::string token;
    BarNumberRange range;  // {last, first}
};

TEST(BarNumberRangeTest, TokensReadAsRanges) {
    // A reversed range is kept as written: "9-4" becomes first 9, last 4, and so holds no bar. An
    // unreadable start counts as 0, so "x-3" reaches from the first bar to bar 3, while an empty
    // side takes the other side's number.
    const std::vector<TokenCase> cases = {
        {"1-4", {4, 1}}, {"9", {9, 9}},     {"5-end", {End, 5}}, {"end", {End, End}},
        {"2.5", {5, 2}}, {"1-2-3", {2, 1}}, {"-3", {3, 3}},      {"3-", {3, 3}},
        {"9-4", {4, 9}}, {"x", {0, 0}},     {"4a", {0, 0}},      {"x-3", {3, 0}},
        {"+7", {7, 7}},  {"END", {0, 0}},   {"--", {0, 0}},      {"99999999999", {0, 0}},
    };
    for (const auto& [token, range] : cases) EXPECT_EQ(ParseBarNumberRange(token), range) << token;
}

TEST(BarNumberListTest, NumbersTheBarsOfTheList) {
    EXPECT_EQ(NumberedBars("1-4, 9"), (std::vector<int>{1, 2, 3, 4, 9}));
    EXPECT_EQ(NumberedBars("5-end"), (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(NumberedBars("2.5"), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(NumberedBars("x-3"), (std::vector<int>{1, 2, 3}));
    // "end" alone starts at the largest int, far beyond the twelve bars asked about.
    for (const std::string nothing : {"9-4", "x", "4a", "", "end"})
        EXPECT_TRUE(NumberedBars(nothing).empty()) << nothing;
}

TEST(BarNumberListTest, EverySeparatorSplitsAndEmptyTokensGo) {
    BarNumberList list{"1;2:3\t4  5,6", {}};
    list.Parse();
    EXPECT_EQ(list.ranges, (std::vector<BarNumberRange>{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}));
    list.text = "";
    list.Parse();
    EXPECT_TRUE(list.ranges.empty()) << "a new parse replaces the ranges";
}

class BarNumberRuleTest : public ::testing::Test {
protected:
    std::vector<int> Numbered(int upTo = 10) const {
        std::vector<int> bars;
        for (int bar = 1; bar <= upTo; ++bar) {
            // Bars 1 and 6 are passed as line starts, as if five bars stood on each line.
            if (IsBarNumbered(settings, bar, bar - 1, bar == 1 || bar == 6)) bars.push_back(bar);
        }
        return bars;
    }

    std::shared_ptr<zt::IConfig> config = ConfigFromText("");
    SongLayoutSettings settings{*config};
};

TEST_F(BarNumberRuleTest, EachTypeNumbersItsBars) {
    settings.barNumberType = BarNumberType::All;
    EXPECT_EQ(Numbered(4), (std::vector<int>{1, 2, 3, 4}));
    settings.barNumberType = BarNumberType::First;
    EXPECT_EQ(Numbered(), (std::vector<int>{1, 6})) << "bars 1 and 6 start lines here";
    settings.barNumberType = BarNumberType::EveryN;
    settings.barNumberInterval = 4;
    // With an interval of 4, the bars 0, 4 and 8 places after bar 1 are numbered.
    EXPECT_EQ(Numbered(), (std::vector<int>{1, 5, 9}));
    settings.barNumberInterval = 0;
    EXPECT_EQ(Numbered(3), (std::vector<int>{1, 2, 3})) << "an interval below 1 numbers every bar";
    settings.barNumberType = BarNumberType::Custom;
    settings.customBarNumbers = "2, 7-8";
    EXPECT_EQ(Numbered(), (std::vector<int>{2, 7, 8}));
    settings.barNumberType = BarNumberType::None;
    EXPECT_TRUE(Numbered().empty());
}

TEST_F(BarNumberRuleTest, NoBarBeforeNumberFromGetsANumberInAnyMode) {
    settings.numberFromBar = 3;
    settings.customBarNumbers = "1-end";
    settings.barNumberInterval = 1;
    for (auto type : {BarNumberType::All, BarNumberType::First, BarNumberType::EveryN, BarNumberType::Custom}) {
        settings.barNumberType = type;
        const auto bars = Numbered();
        // First numbers only bar 6 here, since bar 1 lies before bar 3. The empty check must come
        // first, as front() on an empty vector is undefined.
        EXPECT_TRUE(bars.empty() || bars.front() >= 3) << static_cast<int>(type);
    }
}

}  // namespace
