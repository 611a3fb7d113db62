/*
 * Checks how a context takes its colours from a settings store and puts them back. Each test
 * builds a store from text and a context over it, then compares colours or stored keys; changes
 * reach the store through SaveColors.
 */
#include <gtest/gtest.h>

#include "core/colors.h"
#include "core/context.h"
#include "support/config_text.h"

namespace colors_test {

std::unique_ptr<zt::Context> ContextOver(std::shared_ptr<zt::IConfig> config) {
    return std::make_unique<zt::Context>(nullptr, std::move(config));
}

TEST(Colors, AnEmptyStoreGivesTheDefaultsAndSavingWritesTwentyFourKeys) {
    auto config = ConfigFromText("");
    auto context = ContextOver(config);
    EXPECT_EQ(context->GetColors().page, RGB(255, 255, 255));
    EXPECT_EQ(context->GetColors().margin, RGB(252, 252, 252));
    EXPECT_EQ(context->GetColors().rulerTriplet, RGB(0, 255, 0));
    EXPECT_EQ(context->GetRulerBarColor(), RGB(255, 0, 0));

    context->SaveColors();
    std::vector<std::string> colorKeys;
    for (const auto& key : WrittenKeys(*config)) {
        if (key.rfind("Colors.", 0) == 0) colorKeys.push_back(key);
    }
    // Three parts, red, green and blue, for each of 8 colours make 24 keys.
    ASSERT_EQ(colorKeys.size(), 24u);
    EXPECT_EQ(colorKeys[0], "Colors.PageColor.red");
    EXPECT_EQ(colorKeys[2], "Colors.PageColor.blue");
    EXPECT_EQ(colorKeys[23], "Colors.RulerMarkerColor.blue");
    EXPECT_EQ(config->GetString("Colors.MarginColor.green", ""), "252");
}

TEST(Colors, EachPartIsCutToEightBits) {
    // 300 keeps its low eight bits: 300 - 256 = 44. Green and blue are not stored, so they stay at
    // the default 255.
    auto context = ContextOver(ConfigFromText("Colors { PageColor { red 300 } }"));
    EXPECT_EQ(context->GetColors().page, RGB(44, 255, 255));
}

TEST(Colors, SavedColoursComeBackOnTheNextLoad) {
    auto config = ConfigFromText("");
    auto context = ContextOver(config);
    context->GetColors().handle = RGB(1, 2, 3);
    context->SetRulerDivisionColor(RGB(200, 100, 50));
    context->SaveColors();

    // A second context over the same store can learn of the changes only through the saved keys.
    auto again = ContextOver(config);
    EXPECT_EQ(again->GetColors().handle, RGB(1, 2, 3));
    EXPECT_EQ(again->GetRulerDivisionColor(), RGB(200, 100, 50));
}

}  // namespace colors_test
