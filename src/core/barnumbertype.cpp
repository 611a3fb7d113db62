/*
 * Turns the text form or the stored number of a bar number setting into its enum value, with None
 * as the fallback.
 */
#include "core/barnumbertype.h"

#include <array>
#include <utility>

BarNumberType ParseBarNumberType(const std::string& text) {
    static constexpr std::array<std::pair<const char*, BarNumberType>, 5> kNames{{
        {"none", BarNumberType::None},
        {"all", BarNumberType::All},
        {"first", BarNumberType::First},
        {"everyn", BarNumberType::EveryN},
        {"custom", BarNumberType::Custom},
    }};
    for (const auto& [name, type] : kNames) {
        if (text == name) return type;
    }
    return BarNumberType::None;
}

BarNumberType ToBarNumberType(int value) {
    // 0 reaches None through the fallback, and -1 or 5 is never cast.
    return value >= 1 && value <= 4 ? static_cast<BarNumberType>(value) : BarNumberType::None;
}
