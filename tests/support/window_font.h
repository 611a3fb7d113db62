#pragma once
// The family of the font that a window's text is shown in, as the font system resolved it.

#include <string>

namespace owl {
class TWindow;
}

namespace zt::test {

std::string ShownFontFamily(const owl::TWindow& window);

}  // namespace zt::test
