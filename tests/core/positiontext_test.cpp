/*
 * Covers the helpers that turn typed text into positions, number pairs, velocity values or ranges
 * and back, and those that shorten, invent and create file paths. Several parsers read similar
 * text with different strictness: ParseBarBeatTick accepts leading spaces and trailing characters
 * in a part, while the pair and range parsers demand clean numbers and raise a conversion error.
 * Only SafeStringToInt turns a failure into 0. The larger tables run as parameterised tests, each
 * row being one case.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <climits>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <boost/lexical_cast.hpp>

#include "core/positiontext.h"

namespace {

struct BarBeatTickCase {
    const char* text;
    int mode;
    int bar;
    int beat;
    int tick;
    bool relative;
};
// GoogleTest finds this by overload and prints the text and mode of a failing row instead of its
// raw bytes.
void PrintTo(const BarBeatTickCase& c, std::ostream* os) {
    *os << "\"" << c.text << "\" in mode " << c.mode;
}

class ParseBarBeatTickTable : public ::testing::TestWithParam<BarBeatTickCase> {};

TEST_P(ParseBarBeatTickTable, ReadsBarBeatAndTick) {
    const auto& c = GetParam();
    const auto result = ParseBarBeatTick(c.text, c.mode);
    EXPECT_EQ(result.bar, c.bar);
    EXPECT_EQ(result.beat, c.beat);
    EXPECT_EQ(result.tick, c.tick);
    EXPECT_EQ(result.relative, c.relative);
}

// Typed bars and beats count from 1 and are stored from 0, so "5:3:120" becomes 4, 2, 120; ticks
// stay as they are. A written 0 stays 0 and does not become -1. Missing or empty parts give 0 but
// keep their place, as in "1::3", and a fourth part is dropped.
INSTANTIATE_TEST_SUITE_P(Positions, ParseBarBeatTickTable,
                         ::testing::Values(BarBeatTickCase{"1:1:0", kBarBeatTickPosition, 0, 0, 0, false},
                                           BarBeatTickCase{"3", kBarBeatTickPosition, 2, 0, 0, false},
                                           BarBeatTickCase{"3:2", kBarBeatTickPosition, 2, 1, 0, false},
                                           BarBeatTickCase{"", kBarBeatTickPosition, 0, 0, 0, false},
                                           BarBeatTickCase{"0:0:5", kBarBeatTickPosition, 0, 0, 5, false},
                                           BarBeatTickCase{"2:1:0", kBarBeatTickPosition, 1, 0, 0, false},
                                           BarBeatTickCase{"5:3:120", kBarBeatTickPosition, 4, 2, 120, false},
                                           BarBeatTickCase{"1::3", kBarBeatTickPosition, 0, 0, 3, false},
                                           BarBeatTickCase{"2x:3", kBarBeatTickPosition, 1, 2, 0, false},
                                           BarBeatTickCase{" 4: 2:7", kBarBeatTickPosition, 3, 1, 7, false},
                                           BarBeatTickCase{"1:2:3:9", kBarBeatTickPosition, 0, 1, 3, false}));

// A sign in any part makes the whole text an offset. Nothing is subtracted then: "+1:0:0" means
// one bar further, and "1:-1:0" keeps its 1 as well.
INSTANTIATE_TEST_SUITE_P(Offsets, ParseBarBeatTickTable,
                         ::testing::Values(BarBeatTickCase{"+1:0:0", kBarBeatTickPosition, 1, 0, 0, true},
                                           BarBeatTickCase{"+2:0:0", kBarBeatTickPosition, 2, 0, 0, true},
                                           BarBeatTickCase{"1:-1:0", kBarBeatTickPosition, 1, -1, 0, true},
                                           BarBeatTickCase{"-0:0:30", kBarBeatTickPosition, 0, 0, 30, true}));

// A length counts bars and beats instead of naming them, so "1:0:0" stays one bar.
INSTANTIATE_TEST_SUITE_P(Lengths, ParseBarBeatTickTable,
                         ::testing::Values(BarBeatTickCase{"1:0:0", kBarBeatTickLength, 1, 0, 0, false},
                                           BarBeatTickCase{"0:2:0", kBarBeatTickLength, 0, 2, 0, false},
                                           BarBeatTickCase{"2", kBarBeatTickLength, 2, 0, 0, false}));

// An empty part counts as 0, but a part with a space or a lone sign has no digits and raises. The
// surplus fourth part is still read, so "1:2:3:x" fails where "1:2:3:9" passes.
TEST(ParseBarBeatTick, PartWithoutNumberRaisesInvalidArgument) {
    for (const char* text : {"1:2:x", "x", "1: :0", "+", "1:2:3:x"}) {
        SCOPED_TRACE(text);
        try {
            ParseBarBeatTick(text, kBarBeatTickPosition);
            ADD_FAILURE() << "no error raised";
        } catch (const std::invalid_argument& error) {
            // The wording is checked as well as the type. The text std::stoi itself gives differs
            // between standard libraries.
            EXPECT_STREQ(error.what(), "invalid stoi argument");
        }
    }
}

TEST(ParseBarBeatTick, NumberBeyondIntRaisesOutOfRange) {
    try {
        ParseBarBeatTick("1:99999999999:0", kBarBeatTickPosition);
        ADD_FAILURE() << "no error raised";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "stoi argument out of range");
    }
    // The lowest int is still accepted, as no 1 is taken off in this mode.
    EXPECT_EQ(ParseBarBeatTick("-2147483648", kBarBeatTickLength).bar, INT_MIN);
}

// One is added to bar and beat even for a relative value, so -3 shows as -2, and the flag leaves
// no trace in the text. The sum for INT_MAX is formed in a type wider than int, giving 2147483648.
TEST(FormatBarBeatTick, ShowsBarAndBeatFromOne) {
    EXPECT_EQ(FormatBarBeatTick({0, 0, 0, false}), "1:1:0");
    EXPECT_EQ(FormatBarBeatTick({4, 2, 120, false}), "5:3:120");
    EXPECT_EQ(FormatBarBeatTick({-3, 0, -5, true}), "-2:1:-5");
    EXPECT_EQ(FormatBarBeatTick({INT_MAX, 0, 0, false}), "2147483648:1:0");
}

// This holds for bars and beats from 0 up: {7, 3, 239} is written "8:4:239" and read back. A minus
// sign in the text would make it come back as an offset.
TEST(FormatBarBeatTick, ReadsBackAsTheSamePosition) {
    for (const BarBeatTick position : {BarBeatTick{0, 0, 0}, BarBeatTick{7, 3, 239}, BarBeatTick{120, 0, 1}}) {
        const auto back = ParseBarBeatTick(FormatBarBeatTick(position), kBarBeatTickPosition);
        EXPECT_EQ(back.bar, position.bar);
        EXPECT_EQ(back.beat, position.beat);
        EXPECT_EQ(back.tick, position.tick);
        EXPECT_FALSE(back.relative);
    }
}

TEST(BarBeatTick, IsZeroIgnoresTheRelativeFlag) {
    EXPECT_TRUE((BarBeatTick{0, 0, 0, true}).IsZero());
    EXPECT_FALSE((BarBeatTick{0, 0, 1, false}).IsZero());
    EXPECT_FALSE((BarBeatTick{0, 1, 0, false}).IsZero());
}

TEST(IntPair, WritesAndFormats) {
    std::ostringstream out;
    // With the stream set to hexadecimal, 12 would print as "c" if the writer relied on the
    // stream's number base.
    out << std::hex;
    WriteIntPair(out, {12, -3});
    EXPECT_EQ(out.str(), "{12, -3}");
    EXPECT_EQ(FormatIntPair({12, -3}), "12,-3");
}

// A missing second number is 0 and numbers after the second are ignored.
TEST(IntPair, Parses) {
    EXPECT_EQ(ParseIntPair("12"), std::make_pair(12, 0));
    EXPECT_EQ(ParseIntPair("3,4,5"), std::make_pair(3, 4));
    EXPECT_EQ(ParseIntPair("-7,+8"), std::make_pair(-7, 8));
    EXPECT_EQ(ParseIntPair(FormatIntPair({-40, 2000})), std::make_pair(-40, 2000));
}

// Leaving out the comma is allowed, but "3," announces a second number that is empty, and that
// raises. So does a space after the comma.
TEST(IntPair, UnreadablePartRaisesConversionError) {
    for (const char* text : {"3, 4", "", "3,", "3,4x", "a,1", "99999999999,1"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ParseIntPair(text), boost::bad_lexical_cast);
    }
}

TEST(TextHelpers, SignedNumbers) {
    EXPECT_EQ(FormatSignedInt(0), "+0");
    EXPECT_EQ(FormatSignedInt(7), "+7");
    EXPECT_EQ(FormatSignedInt(-3), "-3");
}

// The whole text must be a number that fits an int. The result 0 can mean either a real 0 or
// unreadable text, so a caller cannot tell the two apart.
TEST(TextHelpers, SafeStringToIntNeverRaises) {
    EXPECT_EQ(SafeStringToInt("42"), 42);
    EXPECT_EQ(SafeStringToInt("-1"), -1);
    EXPECT_EQ(SafeStringToInt("+3"), 3);
    for (const char* text : {"", "4x", " 4", "x", "99999999999", "+"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(SafeStringToInt(text), 0);
    }
}

struct ValueOrRangeCase {
    const char* text;
    int kind;
    int first;
    int last;
};
void PrintTo(const ValueOrRangeCase& c, std::ostream* os) {
    *os << "\"" << c.text << "\"";
}

class ParseValueOrRangeTable : public ::testing::TestWithParam<ValueOrRangeCase> {};

TEST_P(ParseValueOrRangeTable, ReadsKindAndNumbers) {
    const auto& c = GetParam();
    const auto result = ParseValueOrRange(c.text);
    EXPECT_EQ(result.kind, c.kind);
    EXPECT_EQ(result.first, c.first);
    EXPECT_EQ(result.last, c.last);
}

// A single number fills both first and last. Without a leading sign only '-' and '+' separate a
// range; with one, characters such as '/', ':' and ',' do as well. In a signed range the leading
// sign marks the kind and is not part of the number: "-40-100" gives 40 and 100, whereas "-5"
// alone stays -5. INT_MIN can be read only together with its sign, since 2147483648 does not fit
// an int.
INSTANTIATE_TEST_SUITE_P(Velocities, ParseValueOrRangeTable,
                         ::testing::Values(ValueOrRangeCase{"64", ValueOrRange::kValue, 64, 64},
                                           ValueOrRangeCase{"-5", ValueOrRange::kRelativeValue, -5, -5},
                                           ValueOrRangeCase{"+10", ValueOrRange::kRelativeValue, 10, 10},
                                           ValueOrRangeCase{"-2147483648", ValueOrRange::kRelativeValue, INT_MIN,
                                                            INT_MIN},
                                           ValueOrRangeCase{"10-20", ValueOrRange::kRange, 10, 20},
                                           ValueOrRangeCase{"40+100", ValueOrRange::kRange, 40, 100},
                                           ValueOrRangeCase{"+10/20", ValueOrRange::kSignedRange, 10, 20},
                                           ValueOrRangeCase{"+40:100", ValueOrRange::kSignedRange, 40, 100},
                                           ValueOrRangeCase{"-40-100", ValueOrRange::kSignedRange, 40, 100},
                                           ValueOrRangeCase{"-1 5", ValueOrRange::kSignedRange, 1, 5},
                                           ValueOrRangeCase{"+7\\9", ValueOrRange::kSignedRange, 7, 9},
                                           ValueOrRangeCase{"+7|9", ValueOrRange::kSignedRange, 7, 9},
                                           ValueOrRangeCase{"+7,9", ValueOrRange::kSignedRange, 7, 9}));

// "10:20" fails although "+10:20" would be a range, because ':' separates only after a leading
// sign.
TEST(ParseValueOrRange, UnreadableNumberRaisesConversionError) {
    for (const char* text : {"10:20", "", "abc", "10-", "+-5", "+10:x"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ParseValueOrRange(text), boost::bad_lexical_cast);
    }
}

// 25 characters are kept whole. A longer text without separators becomes "..." and its last 22
// characters, 25 again. With folders, the part up to the first separator and the file name stay,
// so a long name can push the result past 25.
TEST(ShortenPathForDisplay, KeepsShortPathsAndDropsMiddleFolders) {
    EXPECT_EQ(ShortenPathForDisplay("abcdefghijklmnopqrstuvwxy"), "abcdefghijklmnopqrstuvwxy");
    EXPECT_EQ(ShortenPathForDisplay("abcdefghijklmnopqrstuvwxyz"), "...efghijklmnopqrstuvwxyz");
    EXPECT_EQ(ShortenPathForDisplay("C:\\dir1\\dir2\\dir3\\song.ztw"), "C:\\...\\song.ztw");
    EXPECT_EQ(ShortenPathForDisplay("/home/someone/Music/scores/song.ztw"), "/.../song.ztw");
    EXPECT_EQ(ShortenPathForDisplay("C:\\a/b\\c/d\\some-rather-long-song-name.ztw"),
              "C:\\...\\some-rather-long-song-name.ztw");
}

// The first and the last separator are the same one here, so there is no middle to drop and the
// path stays over the limit.
TEST(ShortenPathForDisplay, SingleSeparatorLeavesThePathWhole) {
    EXPECT_EQ(ShortenPathForDisplay("C:\\a-rather-long-song-name.ztw"), "C:\\a-rather-long-song-name.ztw");
}

TEST(MakeTempFilePath, UniqueHexNameInTheTemporaryFolder) {
    const auto first = MakeTempFilePath();
    const auto second = MakeTempFilePath();
    EXPECT_NE(first, second);
    EXPECT_EQ(first.parent_path(), std::filesystem::temp_directory_path());
    const std::string name = first.filename().string();
    // 16 hex digits in four groups, three dashes and ".zt" make 4 * 4 + 3 + 3 = 22 characters. The
    // loop indexes the name, so the size is asserted first.
    ASSERT_EQ(name.size(), 22u);
    for (std::size_t i = 0; i < 19; ++i) {
        if (i == 4 || i == 9 || i == 14) {
            EXPECT_EQ(name[i], '-');
        } else {
            EXPECT_NE(std::string("0123456789abcdef").find(name[i]), std::string::npos) << name;
        }
    }
    EXPECT_EQ(name.substr(19), ".zt");
    // Only a name is made; creating the file is up to the caller.
    EXPECT_FALSE(std::filesystem::exists(first));
}

TEST(CreateFileIfMissing, CreatesAnEmptyFileAndLeavesAnExistingOneAlone) {
    const auto path = MakeTempFilePath();
    CreateFileIfMissing(path);
    ASSERT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);

    // The temporary stream closes at the end of this statement, so the 4 bytes are on disk before
    // the size is read.
    std::ofstream(path) << "kept";
    CreateFileIfMissing(path);
    EXPECT_EQ(std::filesystem::file_size(path), 4u);
    std::filesystem::remove(path);

    // A folder that does not exist: the failure is ignored.
    EXPECT_NO_THROW(CreateFileIfMissing(path / "missing" / "file.zt"));
}

}  // namespace
