#pragma once
// Message texts of the string table that name an object by %s.

#include <string>

namespace zt::dlg {

// The text with its first %s replaced by the name; nothing else is formatted, so a name
// holding % signs is shown as typed.
[[nodiscard]] inline std::string FormatWithName(std::string text, const std::string& name) {
    if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, name);
    return text;
}

}  // namespace zt::dlg
