#pragma once
// Which bars of a line carry a bar number: the song's bar-number setting, and the custom list
// of bars and ranges such as "1-4, 9, 12-end".

#include <string>
#include <vector>

struct SongLayoutSettings;

// The last bar comes first; "end" is the largest int. A range whose first is above its last
// numbers no bar.
struct BarNumberRange {
    int last = 0;
    int first = 0;

    [[nodiscard]] bool Contains(int barNumber) const { return first <= barNumber && barNumber <= last; }
    friend bool operator==(const BarNumberRange&, const BarNumberRange&) = default;
};

// One token: parts split at "-" and ".", empty parts dropped; a part that is not a whole
// decimal number (or "end") reads as 0. Two or more parts give first and last, one gives a
// single bar, none {0, 0}.
[[nodiscard]] BarNumberRange ParseBarNumberRange(const std::string& token);

struct BarNumberList {
    std::string text;
    std::vector<BarNumberRange> ranges;

    // Replaces the ranges by those read from the text, split at commas, blanks, semicolons,
    // colons and tabs.
    void Parse();
    [[nodiscard]] bool Contains(int barNumber) const;
};

// Whether bar number n (bar index i, from 0) gets a number under the song's settings.
[[nodiscard]] bool IsBarNumbered(const SongLayoutSettings& settings, int barNumber, int barIndex, bool startsLine);
