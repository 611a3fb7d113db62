#pragma once
// Message boxes whose caption is always the product name (the string-table text of zt::ids::kProductNameString).

#include <string>

#include "platform/wintypes.h"

namespace owl {
class TWindow;
}

// Shows the string-table text of id (at most 254 characters) with the given box style and
// returns the id of the button pressed. A null owner shows it over no window.
int ResMessageBox(owl::TWindow* owner, int id, UINT style);
// The same with a literal text.
int ResMessageBoxText(owl::TWindow* owner, const std::string& text, UINT style);
