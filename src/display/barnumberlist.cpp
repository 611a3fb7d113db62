/*
 * Decides whether a bar shows its number, under a setting that numbers all bars, line starts,
 * every nth bar or a custom list. One helper splits the list's text twice, first into tokens and
 * then into range ends. A part that cannot be read becomes 0 instead of an error, so parsing has
 * no failure path.
 */
#include "display/barnumberlist.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

#include "core/songlayoutsettings.h"

namespace {

constexpr int kBarNumbersToEnd = std::numeric_limits<int>::max();

std::vector<std::string_view> Split(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // After a trailing separator start equals the size: substr then gives an empty part, which is
    // dropped, and the loop ends.
    while (start <= text.size()) {
        const auto stop = text.find_first_of(separators, start);
        const auto part = text.substr(start, stop == std::string_view::npos ? std::string_view::npos : stop - start);
        if (!part.empty()) parts.push_back(part);
        if (stop == std::string_view::npos) break;
        start = stop + 1;
    }
    return parts;
}

int ReadBarNumber(std::string_view part) {
    if (part == "end") return kBarNumbersToEnd;
    if (!part.empty() && part.front() == '+') part.remove_prefix(1);
    int value = 0;
    const auto* end = part.data() + part.size();
    const auto [stop, error] = std::from_chars(part.data(), end, value);
    // The digits must fill the part: "12a" stops early and a number too large for int reports an
    // error, so both give 0.
    return error == std::errc{} && stop == end ? value : 0;
}

}  // namespace

BarNumberRange ParseBarNumberRange(const std::string& token) {
    const auto parts = Split(token, "-.");
    if (parts.empty()) return {};
    const int first = ReadBarNumber(parts[0]);
    const int last = parts.size() >= 2 ? ReadBarNumber(parts[1]) : first;
    // "1-4" gives {4, 1}; "5-" leaves one part and gives {5, 5}.
    return {last, first};
}

void BarNumberList::Parse() {
    std::vector<BarNumberRange> parsed;
    for (const auto token : Split(text, ", ;:\t")) parsed.push_back(ParseBarNumberRange(std::string(token)));
    ranges = std::move(parsed);
}

bool BarNumberList::Contains(int barNumber) const {
    return std::any_of(ranges.begin(), ranges.end(),
                       [barNumber](const auto& range) { return range.Contains(barNumber); });
}

bool IsBarNumbered(const SongLayoutSettings& settings, int barNumber, int barIndex, bool startsLine) {
    if (barNumber < settings.numberFromBar) return false;
    switch (settings.barNumberType) {
    case BarNumberType::All:
        return true;
    case BarNumberType::First:
        return startsLine;
    // An interval below 1 numbers every bar rather than dividing by zero.
    case BarNumberType::EveryN:
        // Counts by index, not by number: with interval 4, indexes 0, 4 and 8 match.
        return barIndex % std::max(1, settings.barNumberInterval) == 0;
    case BarNumberType::Custom: {
        BarNumberList list{settings.GetCustomBarNumbers(), {}};
        list.Parse();
        return list.Contains(barNumber);
    }
    default:
        return false;
    }
}
