#include "platform/kit/textcompare.h"

#include <algorithm>
#include <cctype>

namespace owl {

namespace {

// Texts are in the Windows ANSI code page (1252): its accented capitals have their small
// letters as the system's own comparison does, whatever the C locale says.
char Lower(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80) return static_cast<char>(std::tolower(u));
    if ((u >= 0xC0 && u <= 0xDE && u != 0xD7) || u == 0x8A || u == 0x8C || u == 0x8E) {
        return static_cast<char>(u + (u >= 0xC0 ? 0x20 : 0x10));
    }
    if (u == 0x9F) return static_cast<char>(0xFF);
    return c;
}

}  // namespace

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && EqualIgnoringCase(text.substr(0, prefix.size()), prefix);
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
    const bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                   [](char x, char y) { return Lower(x) < Lower(y); });
    if (less || EqualIgnoringCase(a, b) == false) return less;
    return a < b;
}

}  // namespace owl
