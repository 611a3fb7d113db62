/*
 * Copies the pattern in one pass from left to right, so the inserted argument is never scanned and
 * a "%s" or "%%" inside it comes out unchanged.
 */
#include "core/messagetext.h"

std::string FormatMessageText(const std::string& pattern, const std::string& argument) {
    std::string out;
    out.reserve(pattern.size() + argument.size());
    bool filled = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A lone "%" at the very end sees '\0' here and is copied as it stands.
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (c == '%' && next == '%') {
            out += '%';
            ++i;
        } else if (c == '%' && next == 's' && !filled) {
            out += argument;
            filled = true;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}
