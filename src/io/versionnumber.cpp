/*
 * Converts dotted version text to unsigned 32-bit parts and back, and tells whether a recorded
 * version is the running one. Text that cannot be parsed makes the constructor throw, which
 * IsRunningVersion turns into a plain no.
 */
#include "io/versionnumber.h"

#include <charconv>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

std::uint32_t ParsePart(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    const bool negative = begin != end && *begin == '-';
    if (begin != end && (*begin == '+' || *begin == '-')) ++begin;
    std::uint32_t value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // Refuses a lone sign, trailing characters and values above 4294967295.
    if (begin == end || error != std::errc() || stop != end) throw std::invalid_argument("bad cast");
    // A signed part wraps into the unsigned field as a conversion to unsigned would.
    return negative ? static_cast<std::uint32_t>(0u - value) : value;
}

}  // namespace

VersionNumber::VersionNumber(const std::string& text) : m_parts{} {
    std::vector<std::string> parts;
    std::string part;
    // The added dot closes the last part. Empty parts are skipped, so "1..2" yields 1 and 2, and
    // text after the last needed part is ignored.
    for (const char c : text + ".") {
        if (c != '.') {
            part += c;
        } else if (!part.empty()) {
            parts.push_back(std::move(part));
            part.clear();
        }
        if (parts.size() == m_parts.size()) break;
    }
    if (parts.size() < m_parts.size()) throw std::invalid_argument("bad cast");
    for (std::size_t i = 0; i < m_parts.size(); ++i) m_parts[i] = ParsePart(parts[i]);
}

std::string VersionNumber::ToString() const {
    return std::to_string(m_parts[0]) + "." + std::to_string(m_parts[1]) + "." + std::to_string(m_parts[2]) + "." +
           std::to_string(m_parts[3]);
}

bool IsRunningVersion(const std::string& recorded) {
    try {
        return VersionNumber(recorded) == kRunningVersion;
    } catch (const std::invalid_argument&) {
        // Unreadable text counts as another version.
        return false;
    }
}
