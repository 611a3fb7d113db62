// The guitar tab definition file: the reader's clean lines and the definitions built from them.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "io/tabfilereader.h"
#include "support/message_boxes.h"
#include "support/source_tree.h"

namespace {

using zt::GuitarTabDefinition;

// Feeds tab file text from memory to the reader, checks the cleaned lines, and then checks the
// definitions built from them. Read ties together the stream, the reader and the errors it
// reports. The rows are put together from the two constants below, so a drawing can be compared
// byte by byte. The last test sends the shipped file down the same path.
const std::string kN = "\xD5\xD1\xD1\xD1\xD1\xB8";  // nut row
const std::string kS = "\xB3";                      // plain string

struct Read {
    explicit Read(const std::string& text)
        : in(text), reader(in, [this](const std::string& e) { errors.push_back(e); }) {}
    std::vector<std::string> Lines() const { return {reader.Begin(), reader.End()}; }
    std::istringstream in;
    // Must stay declared before reader: members are built in the order of declaration, and the
    // reader can already report an error while it is being constructed.
    std::vector<std::string> errors;
    zt::io::TabFileReader reader;
};

TEST(TabFileReader, DropsCommentsAndEmptyLinesAndCutsEachBlockAtItsNut) {
    // The title is accepted in other letter case and with a carriage return after it.
    Read read(
        "ZENTAVO guitar tab file\r\n"
        "; comment\n"
        "   ; indented comment\n"
        " \t \n"
        "    [C]  \n"
        "    C\n"
        "    x..o.o\t\n"
        "    " +
        kN +
        "\n"
        "    " +
        kS + "o" + kS + kS + kS +
        " \n"      // the blank at the end goes
        "  [D]\n"  // no nut of its own: cut at the column of the last one
        "    D\n"
        "  x\n");  // shorter than the cut column: left out
    EXPECT_TRUE(read.errors.empty());
    // The first nut starts at column 4, so four characters go from each line of its block, and the
    // same cut serves the lines after it. "  [D]" is left with "]", "    D" with "D", and "  x"
    // has only three characters and vanishes.
    EXPECT_EQ(read.Lines(), (std::vector<std::string>{"[C]", "C", "x..o.o", kN, kS + "o" + kS + kS + kS, "]", "D"}));
}

TEST(TabFileReader, AWrongTitleReportsAndReadsNothing) {
    // The blank after the title is enough to refuse the file, and the [C] line after it is not
    // read.
    Read read("Zentavo Guitar Tab File \n[C]\n");
    EXPECT_EQ(read.errors, std::vector<std::string>{"invalid guitar tab file "});
    EXPECT_TRUE(read.Lines().empty());

    zt::test::MessageBoxRecorder boxes;
    ReportTabFileError("invalid guitar tab file ");
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "error: zt_tabs.lst invalid guitar tab file ");
    EXPECT_EQ(boxes.Shown()[0].caption, "Zentavo");
}

TEST(BuildGuitarTabDefinitions, MakesOneDefinitionPerNameWithItsRows) {
    Read read(
        "Zentavo Guitar Tab File\n"
        "[Am]\nAm\nxo...o\n" +
        kN + "\n" + kS + "o" + kS + kS + " " + kS + "\n" + kS + kS + kS + kS + kS +
        "*\n"
        "[E]\n"  // no glyph line: keeps the glyph before
        "o..ooo\n" +
        kN + "\n" + kS + kS + kS + kS + kS + kS + "\n" + kN + "\n" + kS + "q" + kS + kS + kS + kS +
        "\n"  // a second grid adds to the first
        "[G\nG\n...ooo\n" +
        kN + "\n");
    const auto list = BuildGuitarTabDefinitions(read.reader);
    ASSERT_EQ(list.size(), 3u);

    const auto& am = *list[0];
    EXPECT_EQ(am.GetName(), "Am");
    EXPECT_EQ(am.GetGlyphText(), "Am");
    EXPECT_EQ(am.GetStringMarks(), "xo...o");
    EXPECT_EQ(am.GetNutRow(), kN);
    EXPECT_EQ(am.GetRowCount(), 2);
    // A cell's number holds the row in its upper four bits and the string in its lower four: the
    // star in row 1 on string 5 is 0x15. Plain string characters make no cell, but a blank does.
    EXPECT_EQ(am.GetCells(), (std::vector<GuitarTabDefinition::Cell>{{0x01, 'o'}, {0x04, ' '}, {0x15, '*'}}));

    const auto& e = *list[1];
    EXPECT_EQ(e.GetName(), "E");
    EXPECT_EQ(e.GetGlyphText(), "Am");
    EXPECT_EQ(e.GetRowCount(), 2);
    // The second nut is not counted as a row and numbering runs on, so the q below it is in row 1
    // on string 1, giving 0x11.
    EXPECT_EQ(e.GetCells(), (std::vector<GuitarTabDefinition::Cell>{{0x11, 'q'}}));

    // The header "[G" has no closing bracket and still gives the whole name.
    EXPECT_EQ(list[2]->GetName(), "G");
    // A nut with no rows below it is enough to make a definition.
    EXPECT_EQ(list[2]->GetRowCount(), 0);
}

TEST(BuildGuitarTabDefinitions, RowsBeforeAnyNutAreIgnored) {
    Read read("Zentavo Guitar Tab File\n" + kS + "o\n[C]\nC\nx.....\n" + kS + kS + "\n");
    const auto list = BuildGuitarTabDefinitions(read.reader);
    // The block named C has marks and a row but no nut, so it makes no definition either.
    EXPECT_TRUE(list.empty());
}

TEST(BuildGuitarTabDefinitions, TheShippedFileGivesEveryChordWithoutAnError) {
    std::ifstream in(zt::test::SourceTree() / "resources" / "support" / "zt_tabs.lst", std::ios::binary);
    std::vector<std::string> errors;
    const zt::io::TabFileReader reader(in, [&](const std::string& e) { errors.push_back(e); });
    const auto list = BuildGuitarTabDefinitions(reader);
    EXPECT_TRUE(errors.empty());
    // 60 is twelve roots times five kinds of chord.
    EXPECT_GE(list.size(), 60u);
    for (const char* name : {"C", "F#m", "Bb7", "Ebm7", "Amaj7"}) {
        const auto chord = zt::FindGuitarTabDefinition(list, name);
        // Fatal, because the pointer is used in the checks that follow.
        ASSERT_NE(chord, nullptr) << name;
        EXPECT_EQ(chord->GetGlyphText(), name);
        EXPECT_EQ(chord->GetNutRow()[0], GuitarTabDefinition::kNut);
        EXPECT_GT(chord->GetRowCount(), 0);
    }
    EXPECT_EQ(zt::FindGuitarTabDefinition(list, "c"), nullptr) << "names compare exactly";
}

}  // namespace
