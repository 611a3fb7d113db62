/*
 * Pins down the arithmetic that turns tick counts into written note lengths and their names. Note
 * values run from 0 to 7, with relative length 4 << value, and a table entry pairs a dot count
 * with such a value. Ticks are scaled so that a crotchet is 64, rounded to a length the chosen
 * table holds, and looked up there. DurationNameTable works in real ticks instead, for one
 * resolution and one wording.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/notelengths.h"

namespace {

// 8, one past the last value, stands for an unknown name, and reading the word "Invalid" gives it
// too. Names must match in case.
TEST(NoteValueNames, ReadAndWriteEveryValue) {
    const char* names[] = {"HemiDemiSemiQuaver", "DemiSemiQuaver", "SemiQuaver", "Quaver",
                           "Crotchet",           "Minim",          "Semibreve",  "Breve"};
    for (NoteValue value = 0; value < 8; ++value) {
        EXPECT_EQ(GetNoteValueName(value), names[value]);
        EXPECT_EQ(ParseNoteValueName(names[value]), value);
    }
    EXPECT_EQ(GetNoteValueName(8), "Invalid");
    EXPECT_EQ(GetNoteValueName(-1), "Invalid");
    EXPECT_EQ(ParseNoteValueName("crotchet"), 8);
    EXPECT_EQ(ParseNoteValueName("Invalid"), 8);
    EXPECT_EQ(ParseNoteValueName(""), 8);
}

// Values outside 0 to 7 are not an error here: they restart the cycle at 7, as 0 does.
TEST(NoteValueNames, NextStepsShorterAndWrapsToBreve) {
    EXPECT_EQ(NextNoteValue(7), 6);
    EXPECT_EQ(NextNoteValue(1), 0);
    EXPECT_EQ(NextNoteValue(0), 7);
    EXPECT_EQ(NextNoteValue(8), 7);
    EXPECT_EQ(NextNoteValue(-3), 7);
}

TEST(NoteValueNames, RelativeLengthsDoubleFromFour) {
    for (NoteValue value = 0; value < 8; ++value) {
        EXPECT_EQ(GetNoteTypeLength(value), 4 << value);
    }
    EXPECT_EQ(GetNoteTypeLength(9), 0);
    EXPECT_EQ(GetNoteTypeLength(-1), 0);
}

// The short table has plain and dotted lengths, 8 * 2 = 16 entries; the long one adds double dots,
// 8 * 3 = 24. A dot makes the length 3/2 and two dots 7/4, so value 0 gives 4, 6 and 7. These are
// whole numbers because the smallest length is 4.
TEST(NoteDurationTable, ShortAndLongTablesHoldTheirEntries) {
    const auto& shortTable = NoteDurationTable::GetShort();
    const auto& longTable = NoteDurationTable::GetLong();
    ASSERT_EQ(shortTable.size(), 16u);
    ASSERT_EQ(longTable.size(), 24u);
    for (NoteValue value = 0; value < 8; ++value) {
        const int length = 4 << value;
        EXPECT_EQ(shortTable.at(length), (NoteLengthEntry{0, value}));
        EXPECT_EQ(shortTable.at(length * 3 / 2), (NoteLengthEntry{1, value}));
        EXPECT_EQ(shortTable.count(length * 7 / 4), 0u);
        EXPECT_EQ(longTable.at(length * 7 / 4), (NoteLengthEntry{2, value}));
    }
    EXPECT_EQ(longTable.at(7), (NoteLengthEntry{2, 0}));
    EXPECT_EQ(longTable.at(896), (NoteLengthEntry{2, 7}));
    EXPECT_EQ(shortTable.rbegin()->first, 768);
}

struct NearestCase {
    int length;
    int expected;
};

// Near 104 the neighbours are 96 and 112: 104 is exactly halfway and goes up, 103 goes down.
// Lengths beyond either end, even negative ones, take the first or last entry.
TEST(NearestDuration, RoundsToNearestLongTableLengthHalfwayUp) {
    const NearestCase cases[] = {
        {5, 6},   {10, 12}, {9, 8},     {60, 64},   {1000, 896}, {2, 4},     {-50, 4},
        {64, 64}, {7, 7},   {112, 112}, {104, 112}, {103, 96},   {897, 896},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NearestDuration(NoteDurationTable::GetLong(), c.length), c.expected) << c.length;
    }
}

// Without 112 in the table, the neighbours are 96 and 128, so 112 itself is the halfway point and
// becomes 128.
TEST(NearestDuration, ShortTableSkipsDoubleDots) {
    EXPECT_EQ(NearestDuration(NoteDurationTable::GetShort(), 112), 128);
    EXPECT_EQ(NearestDuration(NoteDurationTable::GetShort(), 111), 96);
    EXPECT_EQ(NearestDuration(NoteDurationTable::GetShort(), 1000), 768);
}

struct LengthEntryCase {
    int ticks;
    bool longTable;
    NoteLengthEntry expected;
};

// With 480 ticks to the crotchet, 840 ticks scale to 840 * 64 / 480 = 112. The long table has that
// as a double-dotted crotchet, {2, 4}; the short one rounds it to 128, a plain minim, {0, 5}.
TEST(GetNoteLengthEntry, ScalesTicksAndRounds) {
    const LengthEntryCase cases[] = {
        {480, true, {0, 4}},   {720, true, {1, 4}},  {840, true, {2, 4}},    {840, false, {0, 5}}, {30, true, {0, 0}},
        {1920, false, {0, 6}}, {3840, true, {0, 7}}, {100000, true, {2, 7}}, {1, false, {0, 0}},
    };
    for (const auto& c : cases) {
        const auto& table = c.longTable ? NoteDurationTable::GetLong() : NoteDurationTable::GetShort();
        EXPECT_EQ(GetNoteLengthEntry(table, 480, c.ticks), c.expected) << c.ticks << (c.longTable ? " long" : " short");
    }
}

// 2000000000 * 64 does not fit a 32-bit int, so the product needs a wider type before the
// division. The result then lands on the longest short entry, 768.
TEST(GetNoteLengthEntry, HugeLengthsDoNotOverflowTheScaling) {
    EXPECT_EQ(GetNoteLengthEntry(NoteDurationTable::GetShort(), 240, 2000000000), (NoteLengthEntry{1, 7}));
}

TEST(GetNoteLengthEntry, RejectsANonPositiveResolution) {
    EXPECT_THROW(GetNoteLengthEntry(NoteDurationTable::GetLong(), 0, 480), std::invalid_argument);
    EXPECT_THROW(GetNoteLengthEntry(NoteDurationTable::GetLong(), -240, 480), std::invalid_argument);
}

TEST(DurationNameTable, UsWordingAtFourHundredEighty) {
    const DurationNameTable table(480, "ztwusa");
    // 21 rows are three fewer than the 24 of the long table, so not every value comes with both
    // dotted forms.
    ASSERT_EQ(table.GetEntries().size(), 21u);
    EXPECT_EQ(table.GetEntries().front().name, "Sixty-fourth Note");
    EXPECT_EQ(table.GetEntries().front().length, 30);
    EXPECT_EQ(table.GetEntries().back().name, "Double-dotted Double Whole Note");
    EXPECT_EQ(table.GetEntries().back().length, 6720);
    EXPECT_EQ(table.GetName(720), "Dotted Quarter Note");
    EXPECT_EQ(table.GetName(1680), "Doubled-dotted Half Note");
    // The name lookup takes exact lengths only; rounding is left to FindByLength.
    EXPECT_EQ(table.GetName(721), "");
    EXPECT_EQ(table.FindDuration("Dotted Quarter Note"), 720);
    EXPECT_EQ(table.FindDuration("Dotted Crotchet"), 0);
    EXPECT_EQ(table.FindDuration("dotted quarter note"), 0);
    EXPECT_EQ(table.FindDuration(""), 0);
}

TEST(DurationNameTable, UkWordingForAnyOtherLanguage) {
    // Only the exact lower-case "ztwusa" selects the US words. Any other text falls back to the UK
    // ones without an error.
    for (const char* language : {"ztwuk", "", "ZTWUSA"}) {
        const DurationNameTable table(480, language);
        EXPECT_EQ(table.GetName(720), "Dotted Crotchet") << language;
        EXPECT_EQ(table.GetName(30), "Hemidemisemiquaver");
        EXPECT_EQ(table.FindDuration("Double-dotted Breve"), 6720);
    }
}

TEST(DurationNameTable, LengthsAreIncreasingAndNamesRoundTrip) {
    const DurationNameTable table(240, "ztwusa");
    int previous = 0;
    // Lengths must rise strictly and names must be unique, or the lookups in the two directions
    // would stop agreeing.
    for (const auto& entry : table.GetEntries()) {
        EXPECT_GT(entry.length, previous) << entry.name;
        EXPECT_EQ(table.FindDuration(entry.name), entry.length);
        EXPECT_EQ(table.GetName(entry.length), entry.name);
        previous = entry.length;
    }
}

// Fractions are cut off, not rounded: 300/16 is 18.75 and is stored as 18, 700/16 is 43.75 and is
// stored as 43.
TEST(DurationNameTable, TruncatesLengthsOfAnOddResolution) {
    const DurationNameTable table(100, "ztwuk");
    EXPECT_EQ(table.GetEntries()[0].length, 6);   // 100/16
    EXPECT_EQ(table.GetEntries()[2].length, 18);  // 300/16
    EXPECT_EQ(table.GetEntries()[5].length, 43);  // 700/16
}

TEST(DurationNameTable, FindByLengthRoundsToAStandardLength) {
    const DurationNameTable table(480, "ztwusa");
    EXPECT_EQ(table.FindByLength(500), 480);
    EXPECT_EQ(table.FindByLength(840), 840);
    // 780 lies halfway between 720 and 840 and goes up.
    EXPECT_EQ(table.FindByLength(780), 840);
    EXPECT_EQ(table.FindByLength(1), 30);
    EXPECT_EQ(table.FindByLength(50000), 6720);
}

// Unlike GetNoteLengthEntry, which throws, the table accepts a resolution of 0 and then answers
// each lookup with 0 or an empty name.
TEST(DurationNameTable, NonPositiveResolutionGivesAnEmptyTable) {
    const DurationNameTable table(0, "ztwusa");
    EXPECT_TRUE(table.GetEntries().empty());
    EXPECT_EQ(table.FindByLength(480), 0);
    EXPECT_EQ(table.GetName(0), "");
    EXPECT_EQ(table.FindDuration("Quarter Note"), 0);
}

}  // namespace
