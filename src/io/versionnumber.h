#pragma once
// A program version a.b.c.d, as recorded under "Configure.VersionNumberOfLastRun" to tell a
// first run, or the first run after a change of version, from the others.

#include <array>
#include <cstdint>
#include <string>

class VersionNumber {
public:
    constexpr VersionNumber(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) : m_parts{a, b, c, d} {}
    // The first four of the text's "."-separated parts, each a decimal number with an optional
    // sign; further parts are ignored. Throws std::invalid_argument ("bad cast") when a part is
    // missing or not a number.
    explicit VersionNumber(const std::string& text);

    [[nodiscard]] std::string ToString() const;
    bool operator==(const VersionNumber&) const = default;

private:
    std::array<std::uint32_t, 4> m_parts;
};

// The version of this program.
inline constexpr VersionNumber kRunningVersion{2, 6, 44, 0};

// Whether the recorded text names the running version; a text that is no version names
// another one.
[[nodiscard]] bool IsRunningVersion(const std::string& recorded);
