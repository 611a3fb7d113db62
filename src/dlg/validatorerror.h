#pragma once
// The message box every dialog validator shows when a finished text fails: over the window
// the edit hands to the error report, the default caption, an exclamation icon and OK.

#include <string>

namespace owl {
class TWindow;
}

namespace zt::dlg {

void ShowValidatorError(owl::TWindow* owner, const std::string& text);

}  // namespace zt::dlg
