#pragma once
// How a log record that names a place in the code begins: a source name, a blank and a line,
// as in "note 644 CreateDisplayObjects id 12". Log readers and support notes search for them.
// A record whose text is fixed keeps the name and number it is known by, wherever it is
// written; any other record takes the line it is written on (LogAt without a number, or
// ThisLine where a helper writes the record). Every record begins through LogAt, and none
// counts a line by hand or with the preprocessor's macro (scripts/check-sources holds that).

#include <ostream>
#include <source_location>
#include <string_view>

namespace zt {

// The line the call is written on, for a record whose number is not fixed that passes its line
// on to the function that writes it.
[[nodiscard]] constexpr int ThisLine(std::source_location where = std::source_location::current()) {
    return static_cast<int>(where.line());
}

class LogLine {
public:
    // The number a fixed record is known by.
    constexpr LogLine(int fixed) : m_number(fixed) {}
    // The line of the call; as a default argument, the caller's line.
    constexpr LogLine(std::source_location where = std::source_location::current())
        : m_number(static_cast<int>(where.line())) {}

    [[nodiscard]] constexpr int Number() const { return m_number; }

private:
    int m_number;
};

struct LogSource {
    std::string_view name;
    LogLine line;
};

// "name line"; without a line, the line the call is written on.
[[nodiscard]] constexpr LogSource LogAt(std::string_view name, LogLine line = {}) {
    return {name, line};
}

inline std::ostream& operator<<(std::ostream& out, const LogSource& source) {
    return out << source.name << ' ' << source.line.Number();
}

}  // namespace zt
