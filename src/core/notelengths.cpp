/*
 * Turns lengths in ticks into written notes and names, and back, by way of a relative scale on
 * which a crotchet is 64 whatever the song's own resolution. Tick lengths are scaled to it,
 * rounded by NearestDuration to a key of a DurationTable, and then either looked up there for dots
 * and note value or scaled back to ticks. One array of eight note values feeds the name functions
 * and both tables, which are built once on first use. DurationNameTable holds its entries in
 * ticks, from a second array with the wordings.
 */
#include "core/notelengths.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <stdexcept>

#include "core/settingkeys.h"

namespace {

struct NoteValueInfo {
    const char* name;
    int relativeLength;
};

// Indexed by NoteValue, so the order must stay that of the constants in the header, with 64 at
// index 4.
constexpr std::array<NoteValueInfo, 8> kNoteValues = {{
    {"HemiDemiSemiQuaver", 4},
    {"DemiSemiQuaver", 8},
    {"SemiQuaver", 16},
    {"Quaver", 32},
    {"Crotchet", 64},
    {"Minim", 128},
    {"Semibreve", 256},
    {"Breve", 512},
}};

// NoteValue is a plain int and the array's operator[] checks nothing, so the look-ups below test
// here first.
bool IsNoteValue(NoteValue value) {
    return value >= 0 && value < static_cast<int>(kNoteValues.size());
}

// A dot adds half the length and a second dot a quarter more: 64 gives 96 and 112. The shortest
// length, 4, still divides evenly (6 and 7), so no key is truncated and no two keys meet.
DurationTable BuildDurationTable(bool withDoubleDots) {
    DurationTable table;
    for (NoteValue value = 0; value < static_cast<int>(kNoteValues.size()); ++value) {
        const int length = kNoteValues[value].relativeLength;
        table[length] = {0, value};
        table[length * 3 / 2] = {1, value};
        if (withDoubleDots) {
            table[length * 7 / 4] = {2, value};
        }
    }
    return table;
}

// length × numerator / denominator, truncating, without overflowing on long lengths.
int Scale(int length, int numerator, int denominator) {
    return static_cast<int>(static_cast<std::int64_t>(length) * numerator / denominator);
}

struct NamedLength {
    int numerator;  // length = crotchet × numerator / 16
    const char* us;
    const char* uk;
};

// Relative lengths 6, 7 and 14 have no row, since 1.5, 1.75 and 3.5 sixteenths of a crotchet are
// not whole numerators.
constexpr std::array<NamedLength, 21> kNamedLengths = {{
    {1, "Sixty-fourth Note", "Hemidemisemiquaver"},
    {2, "Thirty-second Note", "Demisemiquaver"},
    {3, "Dotted Thirty-second Note", "Dotted Demisemiquaver"},
    {4, "Sixteenth Note", "Semiquaver"},
    {6, "Dotted Sixteenth Note", "Dotted Semiquaver"},
    {7, "Double-dotted Sixteenth Note", "Double-dotted Semiquaver"},
    {8, "Eighth Note", "Quaver"},
    {12, "Dotted Eighth Note", "Dotted Quaver"},
    {14, "Double-dotted Eighth Note", "Double-dotted Quaver"},
    {16, "Quarter Note", "Crotchet"},
    {24, "Dotted Quarter Note", "Dotted Crotchet"},
    {28, "Double-dotted Quarter Note", "Double-dotted Crotchet"},
    {32, "Half Note", "Minim"},
    {48, "Dotted Half Note", "Dotted Minim"},
    {56, "Doubled-dotted Half Note", "Double-dotted Minim"},
    {64, "Whole Note", "Semibreve"},
    {96, "Dotted Whole Note", "Dotted Semibreve"},
    {112, "Double-dotted Whole Note", "Double-dotted Semibreve"},
    {128, "Double Whole Note", "Breve"},
    {192, "Dotted Double Whole Note", "Dotted Breve"},
    {224, "Double-dotted Double Whole Note", "Double-dotted Breve"},
}};

}  // namespace

NoteValue ParseNoteValueName(const std::string& name) {
    for (NoteValue value = 0; value < static_cast<int>(kNoteValues.size()); ++value) {
        if (name == kNoteValues[value].name) {
            return value;
        }
    }
    return kInvalidNoteValue;
}

std::string GetNoteValueName(NoteValue value) {
    return IsNoteValue(value) ? kNoteValues[value].name : "Invalid";
}

NoteValue NextNoteValue(NoteValue value) {
    if (!IsNoteValue(value) || value == 0) {
        return 7;
    }
    return value - 1;
}

int GetNoteTypeLength(NoteValue value) {
    return IsNoteValue(value) ? kNoteValues[value].relativeLength : 0;
}

const DurationTable& NoteDurationTable::GetShort() {
    static const DurationTable table = BuildDurationTable(false);
    return table;
}

const DurationTable& NoteDurationTable::GetLong() {
    static const DurationTable table = BuildDurationTable(true);
    return table;
}

// Only the first key not below the length and the key before it can be nearest. In the short table
// 70 gives 64 (6 away against 26), and 80, midway between 64 and 96, gives 96.
int NearestDuration(const DurationTable& table, int relativeLength) {
    if (table.empty()) {
        return relativeLength;
    }
    const auto upper = table.lower_bound(relativeLength);
    // Anything past the last key is cut to it: 896 in the long table, 768 in the short.
    if (upper == table.end()) {
        return table.rbegin()->first;
    }
    // The first key has no predecessor for std::prev, so zero and negative lengths come out as the
    // shortest.
    if (upper->first == relativeLength || upper == table.begin()) {
        return upper->first;
    }
    const int above = upper->first;
    const int below = std::prev(upper)->first;
    return relativeLength - below < above - relativeLength ? below : above;
}

// With 480 ticks per crotchet, 180 ticks become 180 × 64 / 480 = 24, the key of a dotted
// semiquaver: {1, 2}. An empty table holds no key to find and gives the invalid value.
NoteLengthEntry GetNoteLengthEntry(const DurationTable& table, int ticksPerCrotchet, int lengthInTicks) {
    if (ticksPerCrotchet <= 0) {
        throw std::invalid_argument("ticks per crotchet must be positive");
    }
    const int relative = Scale(lengthInTicks, kRelativeCrotchetLength, ticksPerCrotchet);
    const auto found = table.find(NearestDuration(table, relative));
    return found == table.end() ? NoteLengthEntry{0, kInvalidNoteValue} : found->second;
}

DurationNameTable::DurationNameTable(int crotchetLength, const std::string& language)
    : m_crotchetLength(crotchetLength) {
    if (crotchetLength <= 0) {
        return;
    }
    const bool us = language == zt::setting::kAmericanLanguage;
    m_entries.reserve(kNamedLengths.size());
    for (const auto& named : kNamedLengths) {
        // Short crotchets truncate: with 8 ticks the numerators 1, 2 and 3 give 0, 1 and 1, so
        // lengths can repeat and GetName answers with the earlier name.
        m_entries.push_back({us ? named.us : named.uk, Scale(crotchetLength, named.numerator, 16)});
    }
}

std::string DurationNameTable::GetName(int length) const {
    for (const auto& entry : m_entries) {
        if (entry.length == length) {
            return entry.name;
        }
    }
    return {};
}

int DurationNameTable::FindDuration(const std::string& name) const {
    for (const auto& entry : m_entries) {
        if (entry.name == name) {
            return entry.length;
        }
    }
    return 0;
}

// At 96 ticks per crotchet, 100 becomes 66, rounds to 64 and returns 96. The result need not match
// an entry: 9 becomes 6, a table key without a named row, and returns 9.
int DurationNameTable::FindByLength(int length) const {
    if (m_entries.empty()) {
        return 0;
    }
    const int relative = Scale(length, kRelativeCrotchetLength, m_crotchetLength);
    const int rounded = NearestDuration(NoteDurationTable::GetLong(), relative);
    return Scale(rounded, m_crotchetLength, kRelativeCrotchetLength);
}
