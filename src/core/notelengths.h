#pragma once
// The vocabulary of note lengths: the eight written note values, the tables from a relative
// length (a crotchet is 64) to a note value with dots, rounding to the nearest table length,
// and the named lengths of the note and duration dialogs.

#include <map>
#include <string>
#include <utility>
#include <vector>

// 0 hemidemisemiquaver .. 7 breve; 8 is "Invalid".
using NoteValue = int;

inline constexpr NoteValue kHemiDemiSemiQuaverValue = 0;
inline constexpr NoteValue kDemiSemiQuaverValue = 1;
inline constexpr NoteValue kSemiQuaverValue = 2;
inline constexpr NoteValue kQuaverValue = 3;
inline constexpr NoteValue kCrotchetValue = 4;
inline constexpr NoteValue kMinimValue = 5;
inline constexpr NoteValue kSemibreveValue = 6;
inline constexpr NoteValue kBreveValue = 7;
inline constexpr NoteValue kInvalidNoteValue = 8;

// A semibreve or a breve: an open head wider than the others, with neither stem nor flag.
[[nodiscard]] constexpr bool IsStemlessValue(NoteValue value) {
    return value == kSemibreveValue || value == kBreveValue;
}
// The relative length of a crotchet; every relative length below is counted in these units.
inline constexpr int kRelativeCrotchetLength = 64;

// Exact, case-sensitive name ("Crotchet") to value; anything else gives 8.
NoteValue ParseNoteValueName(const std::string& name);
// "Invalid" for any number outside 0..7.
std::string GetNoteValueName(NoteValue value);
// The next shorter value in the cycle 7, 6, .. 0, back to 7; 7 for anything else.
NoteValue NextNoteValue(NoteValue value);
// The relative length (4 .. 512); 0 outside 0..7.
int GetNoteTypeLength(NoteValue value);

// A written length: 0, 1 or 2 dots on a note value.
struct NoteLengthEntry {
    int dots = 0;
    NoteValue value = 0;

    friend bool operator==(const NoteLengthEntry&, const NoteLengthEntry&) = default;
};

// Relative length -> written length.
using DurationTable = std::map<int, NoteLengthEntry>;

class NoteDurationTable {
public:
    // Every note value plain and single-dotted (16 entries).
    static const DurationTable& GetShort();
    // The same with the double-dotted lengths as well (24 entries).
    static const DurationTable& GetLong();
};

// The table length nearest to the relative length; halfway rounds up to the longer.
int NearestDuration(const DurationTable& table, int relativeLength);

// The written form of a length in ticks. Raises std::invalid_argument when ticks per
// crotchet is not positive.
NoteLengthEntry GetNoteLengthEntry(const DurationTable& table, int ticksPerCrotchet, int lengthInTicks);

// The 21 named lengths of the dialogs, in US wording for the language "ztwusa" and UK
// wording otherwise, scaled to the song's crotchet length.
class DurationNameTable {
public:
    struct Entry {
        std::string name;
        int length = 0;  // ticks
    };

    // A crotchet length that is not positive gives an empty table: every look-up then
    // answers "" or 0 rather than dividing by zero.
    DurationNameTable(int crotchetLength, const std::string& language);

    const std::vector<Entry>& GetEntries() const { return m_entries; }
    int GetCrotchetLength() const { return m_crotchetLength; }

    // The name of the first entry of exactly that length; "" when none.
    std::string GetName(int length) const;
    // The length of the first entry named exactly so; 0 when none.
    int FindDuration(const std::string& name) const;
    // The length rounded to the nearest standard length; 0 when the table is empty.
    int FindByLength(int length) const;

private:
    std::vector<Entry> m_entries;
    int m_crotchetLength;
};
