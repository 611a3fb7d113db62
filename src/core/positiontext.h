#pragma once
// Text forms shared by every dialog: musical positions written bar:beat:tick, pairs of
// integers, signed and value-or-range number texts, and three small file-system helpers.
// None keeps state.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <utility>

// A musical position or length. Bar and beat count from 0 here; the text shows a
// position counting them from 1.
struct BarBeatTick {
    int bar = 0;
    int beat = 0;
    int tick = 0;
    bool relative = false;  // the text was an offset ("+1:0:0"), not a place

    bool IsZero() const { return bar == 0 && beat == 0 && tick == 0; }
};

// Modes of ParseBarBeatTick.
inline constexpr int kBarBeatTickLength = 0;    // "1:0:0" is one bar
inline constexpr int kBarBeatTickPosition = 1;  // "1:1:0" is the first tick

// Reads "bar:beat:tick" (fewer parts allowed). A part that starts with no number raises
// std::invalid_argument("invalid stoi argument"); one beyond int raises
// std::out_of_range("stoi argument out of range").
BarBeatTick ParseBarBeatTick(const std::string& text, int mode);

// "(bar+1):(beat+1):tick"; the relative flag is not shown.
std::string FormatBarBeatTick(const BarBeatTick& position);

// "{first, second}", for log lines.
void WriteIntPair(std::ostream& out, const std::pair<int, int>& value);
// "first,second" without blanks.
std::string FormatIntPair(const std::pair<int, int>& value);
// Reads "a" as (a, 0) and "a,b[,...]" as (a, b). Each part used must be a whole decimal
// integer; anything else raises boost::bad_lexical_cast.
std::pair<int, int> ParseIntPair(const std::string& text);

// "+0", "+7", "-3".
std::string FormatSignedInt(int value);
// The whole text as a decimal integer, or 0 when it is not one. Never raises.
int SafeStringToInt(const std::string& text);

// The velocity text of the note dialogs: "64", "-5", "40-100" or "+40:100".
struct ValueOrRange {
    enum Kind : int { kValue = 0, kRelativeValue = 1, kRange = 2, kSignedRange = 3 };
    int kind = kValue;
    int last = 0;
    int first = 0;  // for the single-value kinds, first and last both hold the value
};

// Raises boost::bad_lexical_cast when a number part is not a whole decimal integer.
ValueOrRange ParseValueOrRange(const std::string& text);

// A unique file name "xxxx-xxxx-xxxx-xxxx.zt" (random lower-case hex) in the temporary
// folder; the file is not created.
std::filesystem::path MakeTempFilePath();
// Makes an empty file when nothing exists at the path; never touches an existing file
// and ignores a failure to create one.
void CreateFileIfMissing(const std::filesystem::path& path);
// Shortens a path longer than 25 characters for menus and captions by dropping the
// folders between the first and the last separator.
std::string ShortenPathForDisplay(const std::string& path);
