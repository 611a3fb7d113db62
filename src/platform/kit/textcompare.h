#pragma once
// Text comparisons of list controls: letter case is ignored, as the user sees no difference.

#include <string>

namespace owl {

bool EqualIgnoringCase(const std::string& a, const std::string& b);
bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix);
// Sort order of sorted lists: case ignored, ties broken by the bytes so the order is total.
bool LessIgnoringCase(const std::string& a, const std::string& b);

}  // namespace owl
