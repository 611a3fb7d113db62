/*
 * Checks the conversions between numeric codes, their names and their stored form for object
 * types, note heads, accidentals, dots, stem orientation and the note flag word. Unknown input is
 * covered throughout: parsers, formatters and cycles must give a fixed fallback instead of
 * failing. The flag word is tested in both directions and then as a round trip. The last test
 * covers a number writer that must ignore the state of its stream.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "core/enumnames.h"

namespace {

// Every named code with its name and whether the song file may hold it.
const std::map<int, std::pair<const char*, bool>> kNamedTypes = {
    {0, {"Stave", false}},
    {1, {"Key Signature", true}},
    {2, {"Time Signature", true}},
    {3, {"End Note", true}},
    {5, {"Tempo", true}},
    {6, {"Event", true}},
    {7, {"Tie", true}},
    {8, {"Slur", true}},
    {9, {"Beam", true}},
    {10, {"Static", true}},
    {11, {"Text", true}},
    {12, {"Lyric", true}},
    {13, {"Track", true}},
    {14, {"Ornament", true}},
    {15, {"Note", true}},
    {16, {"Marker", true}},
    {17, {"Guitar Tab", true}},
    {18, {"Channel Pressure", true}},
    {19, {"Pitch Wheel", true}},
    {20, {"After Touch", true}},
    {21, {"System Exclusive", true}},
    {22, {"Triplet", true}},
    {30, {"Jump", true}},
    {31, {"EndMark", true}},
    {32, {"Repeat Start", true}},
    {33, {"Repeat End", true}},
    {34, {"Double Line", true}},
    {40, {"Region", true}},
    {41, {"Pedal Region", true}},
    {42, {"Crescendo", true}},
    {43, {"Decrescendo", true}},
    {44, {"Low Octave", true}},
    {45, {"High Octave", true}},
    {46, {"Repeat Region", true}},
    {47, {"Repeat Continue", true}},
    {48, {"Pedal Up Region", true}},
    {50, {"Pad", true}},
    {60, {"Space", true}},
    {70, {"Symbol", true}},
    {71, {"Clef", true}},
    {72, {"MultiBar Rest", true}},
    {74, {"Rest", false}},
    {75, {"Ornament", false}},
};

// Walks through all 65536 codes, so a name or file rule given to the wrong code can't hide. Codes
// missing from the table are named "Stave" and read as 0. A code can have a name and still be
// refused: 74 is "Rest" but is read from a file as 0. The counter is an int because a 16-bit one
// could never exceed 32767 and end the loop.
TEST(ObjectType, EveryCodeOfTheSixteenBitRangeHasItsNameAndFileRule) {
    for (int code = -32768; code <= 32767; ++code) {
        const auto named = kNamedTypes.find(code);
        const char* name = named != kNamedTypes.end() ? named->second.first : "Stave";
        const bool read = named != kNamedTypes.end() && named->second.second;
        ASSERT_EQ(GetObjectTypeName(code), name) << code;
        ASSERT_EQ(ObjectTypeFromFileCode(static_cast<std::int16_t>(code)), read ? code : 0) << code;
    }
}

TEST(ObjectType, SpotChecks) {
    EXPECT_EQ(ObjectTypeFromFileCode(74), 0);
    EXPECT_EQ(ObjectTypeFromFileCode(4), 0);
    EXPECT_EQ(ObjectTypeFromFileCode(72), 72);
    EXPECT_EQ(GetObjectTypeName(4), "Stave");
    EXPECT_EQ(GetObjectTypeName(75), "Ornament");
    // Names are looked up by int, so a code beyond the 16-bit range of the loop above must also
    // get the fallback.
    EXPECT_EQ(GetObjectTypeName(100000), "Stave");
}

// Parsing is case-sensitive, so "drum" counts as unknown and gives 1. Formatting and cycling also
// fall back to type 1 for values outside 1 and 2.
TEST(HeadType, NamesAndCycle) {
    EXPECT_EQ(ParseHeadType("Normal"), 1);
    EXPECT_EQ(ParseHeadType("Drum"), 2);
    EXPECT_EQ(ParseHeadType("drum"), 1);
    EXPECT_EQ(FormatHeadType(1), "Normal");
    EXPECT_EQ(FormatHeadType(2), "Drum");
    EXPECT_EQ(FormatHeadType(0), "Normal");
    EXPECT_EQ(NextHeadType(1), 2);
    EXPECT_EQ(NextHeadType(2), 1);
    EXPECT_EQ(NextHeadType(7), 1);
}

// The kind used in memory and the code stored in a file are numbered differently: a sharp is kind
// 3 but stored as 1.
struct AccidentalCase {
    int kind;
    const char* name;
    int storedCode;
    int next;
};

// Following next from kind 1 gives 1, 3, 6, 2, 5, 4 and back to 1, so repeated steps pass through
// all six kinds.
TEST(Accidental, NamesStoredCodesAndCycle) {
    const AccidentalCase cases[] = {
        {1, "None", 0, 3},    {2, "Flat", 2, 5},       {3, "Sharp", 1, 6},
        {4, "Natural", 3, 1}, {5, "DoubleFlat", 5, 4}, {6, "DoubleSharp", 4, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseAccidental(c.name), c.kind);
        EXPECT_EQ(FormatAccidental(c.kind), c.name);
        EXPECT_EQ(MapFileAccidental(c.storedCode), c.kind);
        EXPECT_EQ(NextAccidental(c.kind), c.next);
    }
    EXPECT_EQ(ParseAccidental("sharp"), 1);
    EXPECT_EQ(FormatAccidental(0), "None");
    EXPECT_EQ(FormatAccidental(7), "None");
    EXPECT_EQ(NextAccidental(0), 1);
    EXPECT_EQ(NextAccidental(9), 1);
    // An unknown stored code gives 0, which is outside the six kinds, whereas an unknown name
    // gives 1. Kind 0 is still shown as "None", and the next step from it leads to 1.
    EXPECT_EQ(MapFileAccidental(6), 0);
    EXPECT_EQ(MapFileAccidental(-1), 0);
}

TEST(DotCountAndOrientation, NamesAndCycle) {
    EXPECT_EQ(ParseDotCount("None"), 0);
    EXPECT_EQ(ParseDotCount("Single"), 1);
    EXPECT_EQ(ParseDotCount("Double"), 2);
    EXPECT_EQ(ParseDotCount("Triple"), 0);
    EXPECT_EQ(FormatDotCount(0), "None");
    EXPECT_EQ(FormatDotCount(1), "Single");
    EXPECT_EQ(FormatDotCount(2), "Double");
    EXPECT_EQ(FormatDotCount(3), "None");
    EXPECT_EQ(NextDotCount(0), 1);
    EXPECT_EQ(NextDotCount(1), 2);
    EXPECT_EQ(NextDotCount(2), 0);
    // A count outside the cycle restarts at 0 instead of being increased, although -1 + 1 would
    // happen to give the same here.
    EXPECT_EQ(NextDotCount(-1), 0);

    EXPECT_EQ(ParseOrientation("Up"), 1);
    EXPECT_EQ(ParseOrientation("Down"), 0);
    // Anything but the exact "Up" counts as down.
    EXPECT_EQ(ParseOrientation("up"), 0);
    EXPECT_EQ(FormatOrientation(1), "Up");
    EXPECT_EQ(FormatOrientation(0), "Down");
    EXPECT_EQ(FormatOrientation(2), "Down");
}

struct FlagBitCase {
    std::uint16_t bit;
    int sharpOrFlat;
};

// Value 1 has no row because it is the absence of all these bits. The order of bits and values
// differs, so neither can be computed from the other by a shift.
constexpr FlagBitCase kFlagBits[] = {
    {0x10, 3}, {0x20, 2}, {0x40, 4}, {0x100, 6}, {0x200, 5}, {0x400, 8}, {0x800, 7},
};

// Each bit is tried alone, with the other flags in the state that an empty word stands for, so
// both directions must give exactly the pair in the table.
TEST(NoteFlagWord, EachSharpOrFlatValueHasItsBit) {
    for (const auto& c : kFlagBits) {
        SCOPED_TRACE(c.sharpOrFlat);
        EXPECT_EQ(DecodeNoteFlags(c.bit), (NoteFlags{c.sharpOrFlat, true, true, true}));
        EXPECT_EQ(EncodeNoteFlags({c.sharpOrFlat, true, true, true}), c.bit);
    }
}

TEST(NoteFlagWord, DecodesVisibilityLaterBitsAndIgnoresOtherOwners) {
    EXPECT_EQ(DecodeNoteFlags(0), (NoteFlags{1, true, true, true}));
    // When several of these bits are set, the later one in the table wins: 0x30 is 0x10 for 3 and
    // 0x20 for 2, and the result is 2. In the same way 0x800 beats 0x10 on the next line.
    EXPECT_EQ(DecodeNoteFlags(0x30).m_sharpOrFlat, 2);
    EXPECT_EQ(DecodeNoteFlags(0x810).m_sharpOrFlat, 7);
    // 0x1000 and 0x2000 work in reverse: a set bit turns its flag off. 0xC08F below consists of
    // bits that belong to neither group, so it decodes like 0.
    EXPECT_EQ(DecodeNoteFlags(0x3000), (NoteFlags{1, false, true, false}));
    EXPECT_EQ(DecodeNoteFlags(0x1000), (NoteFlags{1, false, true, true}));
    EXPECT_EQ(DecodeNoteFlags(0xC08F), (NoteFlags{1, true, true, true}));
}

TEST(NoteFlagWord, EncodesWithoutPrintableAndRoundTrips) {
    EXPECT_EQ(EncodeNoteFlags({1, true, true, true}), 0);
    // The parts are simply combined: 0x800 for value 7 and 0x1000 for not visible make 0x1800.
    EXPECT_EQ(EncodeNoteFlags({7, false, true, true}), 0x1800);
    // The third flag has no bit in the word. Switching it off is lost in encoding, and decoding
    // gives true, which is why the round trip below keeps it true.
    EXPECT_EQ(EncodeNoteFlags({1, true, false, true}), 0);
    EXPECT_EQ(EncodeNoteFlags({1, true, true, false}), 0x2000);
    // Values outside 1 to 8 set no bit, so they would come back as 1.
    EXPECT_EQ(EncodeNoteFlags({0, true, true, true}), 0);
    EXPECT_EQ(EncodeNoteFlags({9, true, true, true}), 0);
    for (int sharpOrFlat = 1; sharpOrFlat <= 8; ++sharpOrFlat) {
        for (const bool visible : {false, true}) {
            for (const bool spare : {false, true}) {
                const NoteFlags flags{sharpOrFlat, visible, true, spare};
                EXPECT_EQ(DecodeNoteFlags(EncodeNoteFlags(flags)), flags);
            }
        }
    }
}

TEST(NormaliseStoredKind, KeepsOneToFour) {
    EXPECT_EQ(NormaliseStoredKind(0), 0);
    EXPECT_EQ(NormaliseStoredKind(1), 1);
    EXPECT_EQ(NormaliseStoredKind(4), 4);
    EXPECT_EQ(NormaliseStoredKind(5), 0);
    EXPECT_EQ(NormaliseStoredKind(-1), 0);
}

// The stream is set up to spoil the output: with its own settings 255 would come out as "ff****".
// The writer has to impose decimal, right alignment and blanks itself. Six is a minimum width, so
// the seven digits of the last number are written in full and not cut.
TEST(WriteIntWidth6, RightAlignsInDecimalWhateverTheStream) {
    std::ostringstream out;
    out << std::hex << std::left;
    out.fill('*');
    WriteIntWidth6(out, 255);
    WriteIntWidth6(out, -42);
    WriteIntWidth6(out, 1234567);
    EXPECT_EQ(out.str(), "   255   -421234567");
}

}  // namespace
