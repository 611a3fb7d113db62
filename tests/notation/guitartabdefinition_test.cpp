// Guitar chord definitions: their fixed-width fields, grid cells and lookup by name.

#include <gtest/gtest.h>

#include "notation/guitartabdefinition.h"
#include "notation/symboldefinition.h"

namespace {

using zt::GuitarTabDefinition;

const std::string kN = "\xD5\xD1\xD1\xD1\xD1\xB8";
const std::string kS = "\xB3";

TEST(GuitarTabDefinition, PadsMarksAndNutToSixAndPlacesCellsByRowAndColumn) {
    GuitarTabDefinition chord("C", "C", "x.", "\xD5\xD1\xD1\xD1\xD1\xB8\xB8");
    EXPECT_EQ(chord.GetStringMarks(), "x.    ");
    EXPECT_EQ(chord.GetNutRow(), kN);
    chord.ParseGridRow(kS + "o" + kS + kS + kS + " ");
    EXPECT_EQ(chord.GetRowCount(), 1);
    chord.ParseGridRow(kS + kS + "*");
    EXPECT_EQ(chord.GetRowCount(), 2);
    EXPECT_EQ(chord.GetCells(), (std::vector<GuitarTabDefinition::Cell>{{0x01, 'o'}, {0x05, ' '}, {0x12, '*'}}));

    zt::GuitarTabDefinitions list;
    EXPECT_TRUE(zt::AddGuitarTabDefinition(list, chord));
    EXPECT_FALSE(zt::AddGuitarTabDefinition(list, GuitarTabDefinition("C", "other", "", "")));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->GetGlyphText(), "C");
    EXPECT_EQ(list[0]->GetCells().size(), 3u) << "the copy keeps the cells";
}

// A cell's row and column share a byte: a 17th row would draw over the first, and a cell past
// the sixth string lies off the diagram; the packed form's signed row count then read back as
// no rows at all.
TEST(GuitarTabDefinition, AGridKeepsSixStringsAndSixteenRows) {
    GuitarTabDefinition chord("C", "C", "x..o.o", kN);
    chord.ParseGridRow(kS + kS + kS + kS + kS + kS + "\xFE\xFE");
    for (int row = 1; row < 200; ++row) chord.ParseGridRow(kS + "\xFE" + kS + kS + kS + kS);
    EXPECT_EQ(chord.GetRowCount(), 16);
    ASSERT_EQ(chord.GetCells().size(), 15u);
    EXPECT_EQ(chord.GetCells().front(), (GuitarTabDefinition::Cell{0x11, '\xFE'}));
    EXPECT_EQ(chord.GetCells().back(), (GuitarTabDefinition::Cell{0xF1, '\xFE'}));
    const auto read = GuitarTabDefinition::FromBytes(chord.ToBytes());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetRowCount(), 16);
    EXPECT_EQ(read->GetCells(), chord.GetCells());
}

TEST(GuitarTabDefinition, LookupComparesNamesExactlyAndTakesTheFirst) {
    zt::GuitarTabDefinitions list{std::make_shared<GuitarTabDefinition>("Am", "first", "", ""),
                                  std::make_shared<GuitarTabDefinition>("Am", "second", "", "")};
    EXPECT_EQ(zt::FindGuitarTabDefinition(list, "am"), nullptr);
    EXPECT_EQ(zt::FindGuitarTabDefinition(list, "Am"), list[0]);
}

TEST(GuitarTabDefinition, PackedFormRoundTripsAndSizesAsStored) {
    GuitarTabDefinition empty("G7", "G7", "xo", kN);
    empty.ParseGridRow(kS + kS + kS + kS + kS + kS);
    const auto bare = empty.ToBytes();
    ASSERT_EQ(bare.size(), 2u + 2u + 18u);
    EXPECT_EQ(bare[16 + 4], 0) << "count byte";
    EXPECT_EQ(bare.back(), 1) << "row count";
    std::size_t used = 0;
    const auto back = GuitarTabDefinition::FromBytes(bare, &used);
    ASSERT_TRUE(back);
    EXPECT_EQ(used, bare.size());
    EXPECT_TRUE(back->GetCells().empty());
    EXPECT_EQ(back->GetRowCount(), 1);
    EXPECT_EQ(back->GetStringMarks(), "xo    ");

    GuitarTabDefinition chord("Am", "A\x80m", "xo...o", kN);
    chord.ParseGridRow(kS + kS + kS + kS + "\xFE" + kS);
    chord.ParseGridRow(kS + kS + "\xFE\xFE" + kS + kS);
    auto bytes = chord.ToBytes();
    EXPECT_EQ(bytes.size(), 2u + 3u + 2u * 3u + 18u);
    bytes.push_back(0x77);  // what follows in the record is not read
    const auto read = GuitarTabDefinition::FromBytes(bytes, &used);
    ASSERT_TRUE(read);
    EXPECT_EQ(used, bytes.size() - 1);
    EXPECT_EQ(read->GetName(), "Am");
    EXPECT_EQ(read->GetGlyphText(), "A\x80m");
    EXPECT_EQ(read->GetNutRow(), kN);
    EXPECT_EQ(read->GetCells(), chord.GetCells());
    EXPECT_EQ(read->GetRowCount(), 2);
}

TEST(GuitarTabDefinition, PackedFormsFromFilesAreBoundsChecked) {
    GuitarTabDefinition chord("Am", "Am", "xo...o", kN);
    chord.ParseGridRow(kS + "\xFE" + kS);
    const auto bytes = chord.ToBytes();
    // Every record cut short has a length or count that runs past its end.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        EXPECT_FALSE(GuitarTabDefinition::FromBytes(std::span(bytes.data(), size))) << "cut at " << size;
    }
    // A name length of 200 in a record of 12 bytes is refused, not read.
    std::vector<std::uint8_t> lying{200, 'A', 'm', 2, 'A', 'm', 6, 'x', 'o', '.', '.', '.'};
    EXPECT_FALSE(GuitarTabDefinition::FromBytes(lying));
    // A marks field of nine bytes fills six characters and the rest are passed over.
    std::vector<std::uint8_t> wide{1, 'C', 1, 'C', 9, 'x', 'o', 'o', 'o', 'o', 'o', '!', '!', '!', 0, 0, 0};
    const auto read = GuitarTabDefinition::FromBytes(wide);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetStringMarks(), "xooooo");
    EXPECT_EQ(read->GetNutRow(), "      ");
    EXPECT_EQ(read->GetRowCount(), 0);
}

TEST(SymbolDefinition, LookupIgnoresLetterCaseAndTakesTheFirst) {
    std::vector<std::shared_ptr<SymbolDefinition>> list{
        std::make_shared<SymbolDefinition>("Segno", "F", 20, "S", -4, 7),
        std::make_shared<SymbolDefinition>("SEGNO", "F", 1, "S", 0, 0)};
    EXPECT_EQ(FindSymbolDefinition(list, "segno"), list[0]);
    EXPECT_EQ(FindSymbolDefinition(list, ""), nullptr);
    EXPECT_EQ(FindSymbolDefinition(list, "Seg"), nullptr);
}

// Names are in the ANSI code page: its accented letters match across case as plain ones do,
// and letters that differ only by their accent stay apart.
TEST(SymbolDefinition, LookupIgnoresTheCaseOfAccentedLetters) {
    std::vector<std::shared_ptr<SymbolDefinition>> list{
        std::make_shared<SymbolDefinition>("Caf\xC9", "F", 20, "S", 0, 0),         // CafÉ
        std::make_shared<SymbolDefinition>("\xC6olian \x8A", "F", 20, "S", 0, 0),  // Æolian Š
        std::make_shared<SymbolDefinition>("\xD7", "F", 20, "S", 0, 0)};           // × (no case)
    EXPECT_EQ(FindSymbolDefinition(list, "caf\xE9"), list[0]);
    EXPECT_EQ(FindSymbolDefinition(list, "CAF\xE9"), list[0]);
    EXPECT_EQ(FindSymbolDefinition(list, "\xE6OLIAN \x9A"), list[1]);
    EXPECT_EQ(FindSymbolDefinition(list, "caf\xE8"), nullptr) << "another accent is another letter";
    EXPECT_EQ(FindSymbolDefinition(list, "\xF7"), nullptr) << "the division sign is no small multiplication sign";
}

}  // namespace
