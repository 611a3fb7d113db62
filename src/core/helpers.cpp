/*
 * Copies text views into new strings, trimmed or lowered, so that a result outlives its view, and
 * narrows doubles and 64-bit values to int.
 */
#include "core/helpers.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace zt {

std::string ToLowerCopy(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c == '\0') break;
        result.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return result;
}

std::string TrimCopy(std::string_view text, std::string_view blanks) {
    const auto first = text.find_first_not_of(blanks);
    // Empty or all-blank text ends here, so the search from the end is sure to find a character.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

std::string TrimRightCopy(std::string_view text, std::string_view blanks) {
    const auto last = text.find_last_not_of(blanks);
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

bool StartsWithSign(std::string_view text) {
    return !text.empty() && (text[0] == '+' || text[0] == '-');
}

int RoundToInt(double value) {
    return static_cast<int>(std::lround(value));
}

int ClampToInt(std::int64_t value) {
    // The named type widens both int limits to 64 bits, since clamp compares values of one type;
    // the cast then loses nothing.
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

}  // namespace zt
