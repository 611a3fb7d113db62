// Guitar chord definitions: their fixed-width fields, grid cells and lookup by name.

#include <gtest/gtest.h>

#include "notation/guitartabdefinition.h"
#include "notation/symboldefinition.h"

namespace {

using zt::GuitarTabDefinition;

const std::string N = "\xD5\xD1\xD1\xD1\xD1\xB8";
const std::string S = "\xB3";

TEST(GuitarTabDefinition, PadsMarksAndNutToSixAndPlacesCellsByRowAndColumn) {
    GuitarTabDefinition chord("C", "C", "x.", "\xD5\xD1\xD1\xD1\xD1\xB8\xB8");
    EXPECT_EQ(chord.GetStringMarks(), "x.    ");
    EXPECT_EQ(chord.GetNutRow(), N);
    chord.ParseGridRow(S + "o" + S + S + S + " ");
    EXPECT_EQ(chord.GetRowCount(), 1);
    chord.ParseGridRow(S + S + "*");
    EXPECT_EQ(chord.GetRowCount(), 2);
    EXPECT_EQ(chord.GetCells(), (std::vector<GuitarTabDefinition::Cell>{{0x01, 'o'}, {0x05, ' '}, {0x12, '*'}}));

    zt::GuitarTabDefinitions list;
    EXPECT_TRUE(zt::AddGuitarTabDefinition(list, chord));
    EXPECT_FALSE(zt::AddGuitarTabDefinition(list, GuitarTabDefinition("C", "other", "", "")));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->GetGlyphText(), "C");
    EXPECT_EQ(list[0]->GetCells().size(), 3u) << "the copy keeps the cells";
}

TEST(GuitarTabDefinition, LookupComparesNamesExactlyAndTakesTheFirst) {
    zt::GuitarTabDefinitions list{std::make_shared<GuitarTabDefinition>("Am", "first", "", ""),
                                  std::make_shared<GuitarTabDefinition>("Am", "second", "", "")};
    EXPECT_EQ(zt::FindGuitarTabDefinition(list, "am"), nullptr);
    EXPECT_EQ(zt::FindGuitarTabDefinition(list, "Am"), list[0]);
}

TEST(SymbolDefinition, LookupIgnoresLetterCaseAndTakesTheFirst) {
    std::vector<std::shared_ptr<SymbolDefinition>> list{
        std::make_shared<SymbolDefinition>("Segno", "F", 20, "S", -4, 7),
        std::make_shared<SymbolDefinition>("SEGNO", "F", 1, "S", 0, 0)};
    EXPECT_EQ(FindSymbolDefinition(list, "segno"), list[0]);
    EXPECT_EQ(FindSymbolDefinition(list, ""), nullptr);
    EXPECT_EQ(FindSymbolDefinition(list, "Seg"), nullptr);
}

}  // namespace
